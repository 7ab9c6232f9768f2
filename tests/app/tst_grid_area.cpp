/*
 * Drives the main window against a scripted TestProgram to check record removal, column sorting,
 * cell copying, cursor limits, and the detail captions' copy and hover marking. Each test starts
 * from a fresh program whose log holds three records. The window opens only on the first call to
 * window(), so preferences, palette or log contents set before that call are what it loads. Grid
 * rows count from 1 while the view's model rows start at 0, and focusGridAt and column() translate
 * between them. Every queued prompter answer must be used by the end of a test, or cleanup fails.
 */
#include "app/caption_label.h"
#include "app/detail_captions.h"
#include "app/entry_area.h"
#include "app/grid_area.h"
#include "app/main_window.h"
#include "platform/clipboard.h"
#include "prefs/preferences.h"

#include "scripted.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

// Removing, sorting and copying records, and the detail captions, driven through the real window.
class TestGridArea final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void removeNeedsTheGrid();
    void removeRow_data();
    void removeRow();
    void removeWithDeleteDisabled();
    void removalThatCannotBeWrittenIsUndone();
    void removeKeepsUnreadLines();
    void sortAlternatesPerColumn();
    void sortKeepsRowCountAndMovesEmptyRowsDown();
    void copyCurrentCell();
    void cursorStaysInTheFourColumns_data();
    void cursorStaysInTheFourColumns();
    void captionCopies_data();
    void captionCopies();
    void hoverMarking();
    void unmarkedCaptionsTakeThePaletteText();
    void dateCaptionOpensOnlyWebAddresses();

private:
    MainWindow& window();
    void focusGridAt(int row, int column);
    QStringList column(int c) const;

    std::unique_ptr<TestProgram> m_program;
    // Created on demand by window() and destroyed before m_program in cleanup, since it was opened
    // with that program's services.
    std::unique_ptr<MainWindow> m_window;
    // Three records of four '|'-separated fields, each line ending in CRLF; the lower-case "bank"
    // and "c10", and amounts whose text order differs from their numeric order, are what the sort
    // tests rely on.
    const QByteArray m_log = "Visa|01/02/2026|12.00|C3\r\nbank|12/30/2025|5.00|c10\r\nAmex|01/15/2026|100.00|C2\r\n";
};

void TestGridArea::init() {
    // A new program per test function, so the rows of a data-driven test never share a log or a
    // window.
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", m_log);
}

void TestGridArea::cleanup() {
    // Fails the test if an answer queued with expect() was never asked for, such as a confirmation
    // the code under test skipped.
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestGridArea::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestGridArea::focusGridAt(int row, int column) {
    QTableView* view = window().FlexGr;
    // The view's model row is one less than the grid row; the column index is the same in both.
    const QRect cell = view->visualRect(view->model()->index(row - 1, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(view->hasFocus());
    QCOMPARE(window().grid().currentRow(), row);
}

QStringList TestGridArea::column(int c) const {
    QStringList cells;
    // Row 0 is skipped, and every later grid row is read, including the empty rows below the
    // records.
    for (int row = 1; row < m_window->grid().rows(); ++row)
        cells.append(m_window->grid().cell(row, c));
    // Trailing empty cells are dropped so only the records remain; with 12 grid rows and three
    // records, the eight empty rows 4 to 11 are removed here.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

void TestGridArea::removeNeedsTheGrid() {
    // Focus is in an entry field rather than the grid, so removal must neither prompt nor change
    // any row.
    window().entry()->Text1[2]->setFocus();
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    QCOMPARE(column(0), (QStringList{"Visa", "bank", "Amex"}));
}

void TestGridArea::removeRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("first") << 1 << QStringList{"bank", "Amex"}
                           << QByteArray("bank|12/30/2025|5.00|c10\r\nAmex|01/15/2026|100.00|C2\r\n");
    QTest::newRow("last") << 3 << QStringList{"Visa", "bank"}
                          << QByteArray("Visa|01/02/2026|12.00|C3\r\nbank|12/30/2025|5.00|c10\r\n");
    // Row 5 holds no record: the confirmation and the Item Removed message still appear, yet the
    // log stays byte for byte as written.
    QTest::newRow("an empty row") << 5 << QStringList{"Visa", "bank", "Amex"} << m_log;
}

void TestGridArea::removeRow() {
    QFETCH(int, row);
    QFETCH(QStringList, left);
    QFETCH(QByteArray, file);
    focusGridAt(row, 1);
    // Queued in the order the prompts arrive: Yes answers the confirmation, Ok answers the
    // completion message.
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts(),
             (QStringList{"Are you sure you want to permanently remove the entry?", "Item Removed"}));
    QCOMPARE(m_program->prompter.messages().first().title, QStringLiteral("Removal Confirmation"));
    QCOMPARE(column(0), left);
    // The row count stays at 12 whether or not a record was removed.
    QCOMPARE(window().grid().rows(), 12);
    QCOMPARE(m_program->readData("db.db"), file);
}

void TestGridArea::removeWithDeleteDisabled() {
    // Stored before focusGridAt first opens the window, so the window reads the preference at
    // start.
    m_program->storePreferences({{PrefItems::DBdl, "1"}});
    focusGridAt(2, 0);
    m_program->prompter.expect(Prompt::Answer::Yes);
    window().RemovePaymentRecord();
    // With this preference the grid loses the record, but the log keeps all three lines and only
    // the confirmation is shown.
    QCOMPARE(column(0), (QStringList{"Visa", "Amex"}));
    QCOMPARE(m_program->readData("db.db"), m_log);
    QCOMPARE(m_program->prompter.messages().size(), 1);
}

void TestGridArea::removalThatCannotBeWrittenIsUndone() {
    // Focusing first opens the window and loads the log before the file is moved aside.
    focusGridAt(2, 0);
    // A folder where the new log would have to go: the rewrite fails whoever runs the test.
    const QString log = m_program->dataFile("db.db");
    QVERIFY(QFile::rename(log, log + ".keep"));
    QVERIFY(QDir().mkpath(log));
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QCOMPARE(m_program->prompter.messages().last().title, QStringLiteral("Disk Access Error 02"));
    // After the failed write the removed record is back, so all three rows show in their loaded
    // order.
    QCOMPARE(column(0), (QStringList{"Visa", "bank", "Amex"}));
    QCOMPARE(window().grid().rows(), 12);
    QVERIFY(QFileInfo(log).isDir());
}

void TestGridArea::removeKeepsUnreadLines() {
    // A line the grid cannot show stops the loading; a removal must not drop it or anything after it.
    m_program->writeData("db.db", "Visa|01/02/2026|12.00|C3\r\nBank|12/30/2025|5.00|c10\r\nbroken line\r\n"
                                  "Amex|01/15/2026|100.00|C2\r\n");
    // Row 1 is Visa; the expected file drops only that line and keeps both the broken line and the
    // Amex line, which was never loaded.
    focusGridAt(1, 0);
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->readData("db.db"),
             QByteArray("Bank|12/30/2025|5.00|c10\r\nbroken line\r\nAmex|01/15/2026|100.00|C2\r\n"));
}

void TestGridArea::sortAlternatesPerColumn() {
    QHeaderView* header = window().FlexGr->horizontalHeader();
    // Clicks five pixels into the section at half the header's height, so the press lands inside
    // the intended section and not on its edge.
    const auto clickHeader = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(0);
    // The first click sorts ascending and ignores case: "bank" falls between "Amex" and "Visa".
    QCOMPARE(column(0), (QStringList{"Amex", "bank", "Visa"}));
    clickHeader(0);
    QCOMPARE(column(0), (QStringList{"Visa", "bank", "Amex"}));
    // Another column starts ascending, whatever the first one did, and compares numbers by value.
    clickHeader(2);
    // Compared as numbers; compared as text, "100.00" would come before "12.00".
    QCOMPARE(column(2), (QStringList{"5.00", "12.00", "100.00"}));
    clickHeader(1);
    // Dates order by calendar: 12/30/2025 comes before 01/02/2026, though as text it would come
    // after.
    QCOMPARE(column(1), (QStringList{"12/30/2025", "01/02/2026", "01/15/2026"}));
    clickHeader(3);
    // Confirmations that are not numbers order as text, without regard to case.
    QCOMPARE(column(3), (QStringList{"c10", "C2", "C3"}));
    // One flag per column, true when its last sort was ascending: column 0 was clicked twice, the
    // others once.
    QCOMPARE(window().gridArea()->SortAscendingDone(), (std::array<bool, 4>{false, true, true, true}));
    QCOMPARE(window().grid().currentRow(), 1);
    // Records and file are untouched by sorting.
    QCOMPARE(m_program->readData("db.db"), m_log);
}

void TestGridArea::sortKeepsRowCountAndMovesEmptyRowsDown() {
    window().gridArea()->sortByColumn(0);
    window().gridArea()->sortByColumn(0); // descending: the empty rows would lead
    QCOMPARE(window().grid().rows(), 12);
    // A record, not one of the empty rows, stays in row 1 after the descending sort, and all three
    // records remain.
    QVERIFY(window().grid().holdsRecord(1));
    QCOMPARE(column(0).size(), 3);
}

void TestGridArea::copyCurrentCell() {
    focusGridAt(3, 2);
    window().gridArea()->copyCurrentCell();
    // Grid row 3, column 2 is the Amex amount.
    QCOMPARE(Clipboard::text(), QStringLiteral("100.00"));
}

void TestGridArea::cursorStaysInTheFourColumns_data() {
    QTest::addColumn<int>("column"); // where the cursor starts, in row 2
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("row"); // where it ends; -1 for the grid's last row
    QTest::addColumn<int>("endColumn");
    // Ctrl+End reaches the grid's last row even though that row holds no record, yet it stays in
    // column 3.
    QTest::newRow("Ctrl+End") << 0 << int(Qt::Key_End) << true << -1 << 3;
    QTest::newRow("End") << 1 << int(Qt::Key_End) << false << 2 << 3;
    QTest::newRow("Right from the last column") << 3 << int(Qt::Key_Right) << false << 2 << 3;
    QTest::newRow("Ctrl+Home") << 3 << int(Qt::Key_Home) << true << 1 << 0;
}

void TestGridArea::cursorStaysInTheFourColumns() {
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(int, row);
    QFETCH(int, endColumn);
    focusGridAt(2, column);
    QTest::keyClick(window().FlexGr, Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(window().grid().currentColumn(), endColumn);
    // A row of -1 in the data stands for rows() - 1, so the case does not depend on the grid's
    // size.
    QCOMPARE(window().grid().currentRow(), row < 0 ? window().grid().rows() - 1 : row);
    QCOMPARE(window().FlexGr->currentIndex().column(), endColumn);
    // Nor does a click in the empty column go there: Copy still takes a record's cell.
    QTableView* view = window().FlexGr;
    // Model column 4 is the empty fifth column; the click lands in model row 0, which is grid row
    // 1.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 4)).center());
    QCOMPARE(window().grid().currentColumn(), endColumn);
}

void TestGridArea::captionCopies_data() {
    QTest::addColumn<int>("caption");
    QTest::addColumn<bool>("hidePasswords");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("secret");
    // Captions 4 to 6 copy the address, user name and password fields; only the user name and
    // password are marked secret on the clipboard.
    QTest::newRow("address") << 4 << false << "https://visa.example" << false;
    QTest::newRow("user name") << 5 << false << "jane" << true;
    QTest::newRow("password") << 6 << false << "pa55" << true;
    // With passwords hidden, the password caption empties the clipboard, marks nothing secret, and
    // its ink is System instead of Red.
    QTest::newRow("password hidden") << 6 << true << "" << false;
}

void TestGridArea::captionCopies() {
    QFETCH(int, caption);
    QFETCH(bool, hidePasswords);
    QFETCH(QString, clipboard);
    QFETCH(bool, secret);
    // Must come before window(), which loads the preferences when it opens the window.
    if (hidePasswords)
        m_program->storePreferences({{PrefItems::NPas, "1"}});
    MainWindow& w = window();
    w.details()->Text2[0]->setText("https://visa.example");
    w.details()->Text2[1]->setText("jane");
    w.details()->Text2[2]->setText("pa55");
    // A known prior content, so an expected empty clipboard proves the click cleared it rather
    // than leaving it alone.
    Clipboard::putText("something else");
    // Caption numbers 4 to 6 map to Label1 indices 0 to 2.
    QTest::mouseClick(w.details()->Label1[size_t(caption - 4)], Qt::LeftButton);
    QCOMPARE(Clipboard::text(), clipboard);
    QCOMPARE(Clipboard::isMarkedSecret(), secret);
    for (int i = 4; i < 7; ++i) {
        // Red when the clicked caption copied text, System when it copied nothing, and Plain for
        // the other two.
        const auto expected = i == caption && !clipboard.isEmpty() ? DetailCaptions::Ink::Red
                              : i == caption                       ? DetailCaptions::Ink::System
                                                                   : DetailCaptions::Ink::Plain;
        QCOMPARE(w.captions()->ink(i), expected);
    }
    // A click on the frame's background empties the clipboard and unmarks all three.
    QTest::mouseClick(w.details()->Frame1, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(Clipboard::text(), QString());
    QCOMPARE(w.captions()->ink(caption), DetailCaptions::Ink::Plain);
}

void TestGridArea::hoverMarking() {
    DetailCaptions* captions = window().captions();
    window().details()->Text2[1]->setText("jane");
    // Copying caption 5 first gives it the Red mark that the hovers below must leave in place.
    captions->captionClicked(5);
    captions->captionHovered(5);
    captions->captionHovered(4);
    // Hovering caption 4 does not clear caption 5's hovered flag; only removeHover does.
    QVERIFY(captions->hovered(5));
    QCOMPARE(captions->ink(5), DetailCaptions::Ink::Red); // the copied mark outlasts the hover
    // A hovered caption without a copy mark shows White.
    QCOMPARE(captions->ink(4), DetailCaptions::Ink::White);
    captions->removeHover();
    QVERIFY(!captions->hovered(4) && !captions->hovered(5));
    // Removing the hover restores Plain only where there is no copy mark; caption 5 stays Red.
    QCOMPARE(captions->ink(4), DetailCaptions::Ink::Plain);
    QCOMPARE(captions->ink(5), DetailCaptions::Ink::Red);
}

// On a dark palette black text cannot be read: a caption whose marking is taken off shows the palette's own
// text colour, as it did before it was marked.
void TestGridArea::unmarkedCaptionsTakeThePaletteText() {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(dark);
    // Restores the original palette when the function returns, including the early return of a
    // failed QCOMPARE, so later tests see the palette they expect.
    const auto restore = qScopeGuard([before] { QApplication::setPalette(before); });
    // The window opens after the dark palette is set, so its labels inherit it.
    MainWindow& w = window();
    CaptionLabel* login = w.details()->Label1[0];
    CaptionLabel* user = w.details()->Label1[1];
    const auto text = [](const QWidget* label) { return label->palette().color(QPalette::WindowText); };
    QCOMPARE(text(login), dark.color(QPalette::WindowText));

    // The mouse over the caption, then over the frame's background.
    QTest::mouseMove(login);
    // Waits until the event loop has delivered the hover before the colour is read.
    QTRY_VERIFY(w.captions()->hovered(4));
    QCOMPARE(text(login), QColor(Qt::white));
    QTest::mouseMove(w.details()->Frame1, QPoint(2, 2));
    QTRY_VERIFY(!w.captions()->hovered(4));
    QCOMPARE(text(login), dark.color(QPalette::WindowText));

    // A copy marks one caption and unmarks the others; a click on the frame unmarks them all.
    w.details()->Text2[1]->setText("jane");
    // The user-name field is non-empty, so this click copies "jane" and gives the caption the Red
    // mark.
    QTest::mouseClick(user, Qt::LeftButton);
    QCOMPARE(text(user), QColor(Qt::red));
    QCOMPARE(text(login), dark.color(QPalette::WindowText));
    QTest::mouseClick(w.details()->Frame1, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(text(user), dark.color(QPalette::WindowText));
}

void TestGridArea::dateCaptionOpensOnlyWebAddresses() {
    MainWindow& w = window();
    w.details()->Text2[0]->setText("file:///etc/passwd");
    // Double-clicking the entry area's first label passes the details address to the scripted
    // shell, which records every URL it is asked to open.
    QTest::mouseDClick(w.entry()->Label1[0], Qt::LeftButton);
    // A file URL is refused, so nothing reaches the shell.
    QVERIFY(m_program->shell.opened.isEmpty());
    w.details()->Text2[0]->setText("bank.example/login");
    QTest::mouseDClick(w.entry()->Label1[0], Qt::LeftButton);
    QCOMPARE(m_program->shell.opened, QList<QUrl>{QUrl("http://bank.example/login")});
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestGridArea)
#include "tst_grid_area.moc"
