#include "app/find_bar.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "app/unread_note.h"
#include "widgets/twips.h"

#include "scripted.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The note above the grid that tells of log lines the grid cannot show, driven through the real window.
class TestUnreadNote final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noteNamesTheLine_data();
    void noteNamesTheLine();
    void closingGivesTheGridItsPlaceBack();
    void aRemovalMovesTheNamedLine();
    void storedCopiesHaveTheirOwnNote();

private:
    MainWindow& window();
    UnreadNote* note();
    QString noteText();
    // Where the grid stands without the note: right below the find box, down to its designed bottom.
    QRect gridPlace();
    void recover(const QString& path);
    void removeFirstRecord();

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestUnreadNote::init() {
    m_program = std::make_unique<TestProgram>();
}

void TestUnreadNote::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestUnreadNote::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

UnreadNote* TestUnreadNote::note() {
    return window().findChild<UnreadNote*>();
}

// What the user sees: the note's text while it shows, nothing otherwise.
QRect TestUnreadNote::gridPlace() {
    QRect place = twipsRect(75, 3210, 7080, 2835);
    place.setTop(window().findBar()->geometry().bottom() + 3);
    return place;
}

QString TestUnreadNote::noteText() {
    UnreadNote* shown = note();
    return shown && shown->isVisible() ? shown->text()->text() : QString();
}

// Store > Recover from the keyboard, the file dialog answered with `path`.
void TestUnreadNote::recover(const QString& path) {
    m_program->prompter.expectFile(path);
    QTest::keyClick(&window(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_E);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
}

// The first record, removed with the mouse: a click in the grid, then "Remove" on the menu bar.
void TestUnreadNote::removeFirstRecord() {
    QTableView* grid = window().FlexGr;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QMenuBar* bar = window().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window().menus()->Rmovemnu).center());
}

void TestUnreadNote::noteNamesTheLine_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("text");
    const QByteArray visa = "Visa|01/02/2026|12.00|C3\r\n";
    QTest::newRow("every line a record") << visa + "\r\n" << QStringList{"Visa"} << QString();
    QTest::newRow("one line after it")
        << visa + "broken line\r\nAmex|01/15/2026|100.00|C2\r\n"
        << QStringList{"Visa"}
        << "Line 2 of the payment log could not be read; it and the 1 line after it are kept unchanged but not shown.";
    QTest::newRow("the last line")
        << "\r\n" + visa + "Amex|01/15" << QStringList{"Visa"}
        << "Line 3 of the payment log could not be read; it is kept unchanged but not shown.";
    QTest::newRow("the first of several")
        << QByteArray("no record\r\n") + visa + "\r\n" + visa << QStringList{}
        << "Line 1 of the payment log could not be read; it and the 3 lines after it are kept unchanged but not "
           "shown.";
}

void TestUnreadNote::noteNamesTheLine() {
    QFETCH(QByteArray, log);
    QFETCH(QStringList, shown);
    QFETCH(QString, text);
    m_program->writeData("db.db", log);
    MainWindow& w = window();
    QCOMPARE(noteText(), text);
    QStringList creditors;
    for (int row = 1; w.grid().holdsRecord(row); ++row)
        creditors.append(w.grid().cell(row, 0));
    QCOMPARE(creditors, shown);
    if (text.isEmpty())
        return;
    // Above the grid, which keeps its width and gives up only the note's height.
    const QRect grid = w.FlexGr->geometry();
    QVERIFY(note()->geometry().bottom() < grid.top());
    QCOMPARE(note()->y(), gridPlace().y());
    QCOMPARE(grid.bottom(), twipsRect(75, 3210, 7080, 2835).bottom());
    // A screen reader finds the note by its name and reads its text.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(note());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Lines not shown"));
    QCOMPARE(accessible->text(QAccessible::Description), text);
    QCOMPARE(QAccessible::queryAccessibleInterface(note()->closeButton())->text(QAccessible::Name),
             QStringLiteral("Close the note"));
    QCOMPARE(m_program->readData("db.db"), log);
}

void TestUnreadNote::closingGivesTheGridItsPlaceBack() {
    const QByteArray log = "Visa|01/02/2026|12.00|C3\r\nbroken line\r\n";
    m_program->writeData("db.db", log);
    MainWindow& w = window();
    QVERIFY(!noteText().isEmpty());
    QVERIFY(w.FlexGr->y() > gridPlace().y());
    QTest::mouseClick(note()->closeButton(), Qt::LeftButton);
    QCOMPARE(noteText(), QString());
    QCOMPARE(w.FlexGr->geometry(), gridPlace());
    const int findBar = gridPlace().y() - twips(3210);
    QCOMPARE(w.GridBack->geometry(), twipsRect(15, 3510, 7200, 2595).adjusted(0, findBar, 0, 0));
    QCOMPARE(w.SortBack->geometry(), twipsRect(15, 3225, 7200, 280).translated(0, findBar));
    QCOMPARE(m_program->readData("db.db"), log);
}

// A removal rewrites the log: the lines not shown stay, right after the records, and the note follows them.
void TestUnreadNote::aRemovalMovesTheNamedLine() {
    m_program->writeData("db.db", "\r\nVisa|01/02/2026|12.00|C3\r\nBank|12/30/2025|5.00|c10\r\n\r\nbroken line\r\n"
                                  "Amex|01/15/2026|100.00|C2\r\n");
    window();
    QCOMPARE(noteText(), QStringLiteral("Line 5 of the payment log could not be read; it and the 1 line after it are "
                                        "kept unchanged but not shown."));
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    removeFirstRecord();
    QTRY_COMPARE(m_program->prompter.texts().last(), QStringLiteral("Item Removed"));
    QCOMPARE(m_program->readData("db.db"),
             QByteArray("Bank|12/30/2025|5.00|c10\r\nbroken line\r\nAmex|01/15/2026|100.00|C2\r\n"));
    QCOMPARE(noteText(), QStringLiteral("Line 2 of the payment log could not be read; it and the 1 line after it are "
                                        "kept unchanged but not shown."));
}

// A recovered copy with a line it cannot read has the same note, naming the copy; a good file takes the note
// away, and a closed note comes back with the next file that needs it.
void TestUnreadNote::storedCopiesHaveTheirOwnNote() {
    m_program->writeData("db.db", "Visa|01/02/2026|12.00|C3\r\nbroken line\r\n");
    m_program->writeData("good.db", "Bank|12/30/2025|5.00|c10\r\n");
    const QByteArray bad = "Amex|01/15/2026|100.00|C2\r\nCard|01/16/2026|9.00|C4\r\nAmex\r\n";
    m_program->writeData("bad.db", bad);
    window();
    QVERIFY(!noteText().isEmpty());

    recover(m_program->dataFile("good.db"));
    QCOMPARE(window().grid().cell(1, 0), QStringLiteral("Bank"));
    QCOMPARE(noteText(), QString());
    QCOMPARE(window().FlexGr->geometry(), gridPlace());

    recover(m_program->dataFile("bad.db"));
    QCOMPARE(noteText(), QStringLiteral("Line 3 of the stored copy bad.db could not be read; it is kept unchanged but "
                                        "not shown."));
    QTest::mouseClick(note()->closeButton(), Qt::LeftButton);
    QCOMPARE(noteText(), QString());
    recover(m_program->dataFile("bad.db"));
    QVERIFY(!noteText().isEmpty());

    // Removing a record writes the copy's records and its unread line into the log, the log being kept first.
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    m_program->prompter.expect(Prompt::Answer::Ok);
    removeFirstRecord();
    QTRY_COMPARE(m_program->prompter.texts().last(), QStringLiteral("Item Removed"));
    QCOMPARE(m_program->readData("db.db"), QByteArray("Card|01/16/2026|9.00|C4\r\nAmex\r\n"));
    QCOMPARE(m_program->readData("bad.db"), bad);
    QCOMPARE(noteText(), QStringLiteral("Line 2 of the payment log could not be read; it is kept unchanged but not "
                                        "shown."));
}

QTEST_MAIN(TestUnreadNote)
#include "tst_unread_note.moc"
