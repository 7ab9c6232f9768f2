/*
 * Exercises the find bar above the grid through the real window. The tests cover filtering as text
 * is typed, the "n of m payments" count, Esc and Ctrl+F, the extra choices panel (creditor, date
 * range and amount bounds), and grid commands on a filtered view. shown() reads the cells the
 * view's model gives, skipping empty ones. Removal, sorting, copying and adding are checked
 * against the records the user sees, while db.db is checked against the whole log.
 */
#include "app/entry_area.h"
#include "app/find_bar.h"
#include "app/grid_area.h"
#include "app/main_window.h"
#include "platform/clipboard.h"

#include "scripted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The find box above the grid, driven through the real window: typing filters, Esc shows everything, and the
// grid's commands act on the record the user sees.
class TestFind final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typingFilters_data();
    void typingFilters();
    void escAndCtrlF();
    void moreChoices_data();
    void moreChoices();
    void removeOnFilteredViewRemovesTheShownRecord();
    void sortAndCopyOnFilteredView();
    void addingWhileFilteredWritesTheNewRecord();

private:
    MainWindow& window();
    QStringList shown(int column = 0) const;
    void typeFind(const QString& text);
    void clickShownRow(int viewRow, int column);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    // Five records. The fourth has a "|" inside its confirmation, which a search for "b|c" must
    // match.
    const QByteArray m_log = "Visa|01/02/2026|12.00|C3\r\n"
                             "bank|12/30/2025|5.00|c10\r\n"
                             "Amex|01/15/2026|100.00|V-77\r\n"
                             "Visa|02/01/2026|7.50|ab|cd\r\n"
                             "City Water|03/04/2026|61.27|W-5531\r\n";
};

void TestFind::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", m_log);
}

void TestFind::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestFind::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

QStringList TestFind::shown(int column) const {
    QStringList cells;
    // Reads through the view's model, so filtering and sorting are reflected. Empty cells are
    // skipped because the grid also holds empty rows. m_window must already exist.
    const QAbstractItemModel* model = m_window->FlexGr->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString cell = model->index(row, column).data().toString();
        if (!cell.isEmpty())
            cells.append(cell);
    }
    return cells;
}

void TestFind::typeFind(const QString& text) {
    QLineEdit* box = window().findBar()->FindBox;
    box->setFocus();
    box->selectAll();
    // The old text is selected and erased first, so the new text replaces it.
    QTest::keyClick(box, Qt::Key_Backspace);
    // Key clicks carry ASCII only; anything else comes as an input method would give it.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

void TestFind::clickShownRow(int viewRow, int column) {
    QTableView* view = window().FlexGr;
    // The click lands at the centre of the cell's place in the view, so the row is a view row
    // after filtering and sorting.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(viewRow, column)).center());
    QVERIFY(view->hasFocus());
}

void TestFind::typingFilters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("creditors");
    QTest::addColumn<QString>("count");
    // Matching ignores case and looks in the creditor, date, amount and confirmation fields,
    // including partial text such as "61.2".
    QTest::newRow("creditor, any case") << "VISA" << QStringList{"Visa", "Visa"} << "2 of 5 payments";
    QTest::newRow("in a confirmation") << "v-7" << QStringList{"Amex"} << "1 of 5 payments";
    QTest::newRow("date") << "12/30" << QStringList{"bank"} << "1 of 5 payments";
    QTest::newRow("amount") << "61.2" << QStringList{"City Water"} << "1 of 5 payments";
    QTest::newRow("a | within a confirmation") << "b|c" << QStringList{"Visa"} << "1 of 5 payments";
    // A "|" between two fields is no text of a record.
    QTest::newRow("across fields") << "Visa|01" << QStringList{} << "0 of 5 payments";
    QTest::newRow("nothing") << "zzz" << QStringList{} << "0 of 5 payments";
    // A character outside the records' code page matches nothing.
    QTest::newRow("not in the code page") << QString::fromUtf8("\u4e2d") << QStringList{} << "0 of 5 payments";
}

void TestFind::typingFilters() {
    QFETCH(QString, text);
    QFETCH(QStringList, creditors);
    QFETCH(QString, count);
    typeFind(text);
    QCOMPARE(shown(), creditors);
    QCOMPARE(window().findBar()->CountLabel->text(), count);
    // The box is found by its name.
    QCOMPARE(window().findBar()->FindBox->accessibleName(), QStringLiteral("Find"));
    // Nothing typed: every record and the empty rows again, and no count.
    typeFind(QString());
    QCOMPARE(shown(), (QStringList{"Visa", "bank", "Amex", "Visa", "City Water"}));
    // With no filter, the view shows every grid row but one, empty rows included.
    QCOMPARE(window().FlexGr->model()->rowCount(), window().grid().rows() - 1);
    QCOMPARE(window().findBar()->CountLabel->text(), QString());
    QCOMPARE(m_program->readData("db.db"), m_log);
}

void TestFind::escAndCtrlF() {
    MainWindow& w = window();
    w.entry()->Text1[3]->setFocus();
    // Ctrl+F from an entry box moves the focus to the find box.
    QTest::keyClick(w.entry()->Text1[3], Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w.findBar()->FindBox->hasFocus());
    QTest::keyClicks(w.findBar()->FindBox, "amex");
    QCOMPARE(shown(), QStringList{"Amex"});
    // Ctrl+F again takes the whole text, so that typing replaces it.
    QTest::keyClick(w.findBar()->FindBox, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(w.findBar()->FindBox->selectedText(), QStringLiteral("amex"));
    QTest::keyClick(w.findBar()->FindBox, Qt::Key_Escape);
    QCOMPARE(w.findBar()->FindBox->text(), QString());
    QCOMPARE(shown().size(), 5);
    QVERIFY(w.findBar()->FindBox->hasFocus());
    // Giving the view focus also counts as focus in the grid area.
    w.FlexGr->setFocus(Qt::MouseFocusReason);
    QVERIFY(w.FlexGr->hasFocus());
    QVERIFY(w.gridArea()->GridHasFocus());
}

void TestFind::moreChoices_data() {
    QTest::addColumn<QString>("creditor");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("least");
    QTest::addColumn<QString>("most");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("amounts");
    // Date bounds include both end dates. Amount bounds include both ends and accept a decimal
    // comma. A least amount of 10 together with "visa" leaves only 12.00, and a bound that is no
    // number is ignored.
    QTest::newRow("creditor") << "Visa" << QDate() << QDate() << ""
                              << ""
                              << "" << QStringList{"12.00", "7.50"};
    QTest::newRow("dates, both ends in") << "" << QDate(2026, 1, 2) << QDate(2026, 2, 1) << ""
                                         << ""
                                         << "" << QStringList{"12.00", "100.00", "7.50"};
    QTest::newRow("from a date on") << "" << QDate(2026, 2, 1) << QDate() << ""
                                    << ""
                                    << "" << QStringList{"7.50", "61.27"};
    QTest::newRow("amounts, both ends in") << "" << QDate() << QDate() << "7.5"
                                           << "61,27"
                                           << "" << QStringList{"12.00", "7.50", "61.27"};
    QTest::newRow("amount and text") << "" << QDate() << QDate() << "10"
                                     << ""
                                     << "visa" << QStringList{"12.00"};
    QTest::newRow("amount that is no number is no bound")
        << "" << QDate() << QDate() << "abc"
        << ""
        << "" << QStringList{"12.00", "5.00", "100.00", "7.50", "61.27"};
}

void TestFind::moreChoices() {
    QFETCH(QString, creditor);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, least);
    QFETCH(QString, most);
    QFETCH(QString, text);
    QFETCH(QStringList, amounts);
    FindBar* bar = window().findBar();
    // The grid's top is recorded to check that opening the panel pushes the grid down and closing
    // it puts the grid back.
    const int gridTop = window().FlexGr->y();
    QTest::mouseClick(bar->MoreButton, Qt::LeftButton);
    QVERIFY(bar->CreditorChoice->isVisible());
    // The choices take their room from the grid, which keeps its bottom.
    QVERIFY(window().FlexGr->y() > gridTop);
    QVERIFY(bar->geometry().bottom() < window().FlexGr->y());
    QCOMPARE(bar->CreditorChoice->count(), 5); // "(any)" and the log's four creditors
    if (!creditor.isEmpty())
        bar->CreditorChoice->setCurrentText(creditor);
    if (from.isValid())
        bar->FromDate->setDate(from);
    if (to.isValid())
        bar->ToDate->setDate(to);
    QTest::keyClicks(bar->LeastAmount, least);
    QTest::keyClicks(bar->MostAmount, most);
    QTest::keyClicks(bar->FindBox, text);
    QCOMPARE(shown(2), amounts);
    // Esc in any of the boxes shows everything again.
    QTest::keyClick(bar->LeastAmount, Qt::Key_Escape);
    QCOMPARE(shown(2).size(), 5);
    QCOMPARE(bar->CreditorChoice->currentIndex(), 0);
    QTest::mouseClick(bar->MoreButton, Qt::LeftButton);
    QCOMPARE(window().FlexGr->y(), gridTop);
}

void TestFind::removeOnFilteredViewRemovesTheShownRecord() {
    typeFind("visa");
    // View row 1 is the second Visa record, the log's fourth line, which the grid holds at row 4.
    clickShownRow(1, 3);
    QCOMPARE(window().grid().currentRow(), 4);
    // Yes confirms the removal and Ok closes the "Item Removed" message.
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Item Removed"));
    QCOMPARE(m_program->readData("db.db"), QByteArray("Visa|01/02/2026|12.00|C3\r\n"
                                                      "bank|12/30/2025|5.00|c10\r\n"
                                                      "Amex|01/15/2026|100.00|V-77\r\n"
                                                      "City Water|03/04/2026|61.27|W-5531\r\n"));
    QCOMPARE(shown(3), QStringList{"C3"});
    // QTRY_COMPARE waits because the count label is updated later.
    QTRY_COMPARE(window().findBar()->CountLabel->text(), QStringLiteral("1 of 4 payments"));
    // The view's current record is the one left, and the next removal takes it.
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(m_program->readData("db.db"), QByteArray("bank|12/30/2025|5.00|c10\r\n"
                                                      "Amex|01/15/2026|100.00|V-77\r\n"
                                                      "City Water|03/04/2026|61.27|W-5531\r\n"));
    QCOMPARE(shown(), QStringList{});
    // Nothing shown: a removal takes nothing.
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    window().RemovePaymentRecord();
    QCOMPARE(window().grid().recordCount(), 3);
}

void TestFind::sortAndCopyOnFilteredView() {
    // "c" matches four records, every one but Amex.
    typeFind("c");
    QHeaderView* header = window().FlexGr->horizontalHeader();
    // Clicking the amount header sorts the shown records by value, so 12.00 comes after 7.50.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    QCOMPARE(shown(2), (QStringList{"5.00", "7.50", "12.00", "61.27"}));
    QCOMPARE(window().findBar()->CountLabel->text(), QStringLiteral("4 of 5 payments"));
    // After the sort, view row 2 holds 12.00, which the copy puts on the clipboard.
    clickShownRow(2, 2);
    window().gridArea()->copyCurrentCell();
    QCOMPARE(Clipboard::text(), QStringLiteral("12.00"));
    // Clearing the filter keeps the sort, so 100.00 comes last.
    typeFind(QString());
    QCOMPARE(shown(2), (QStringList{"5.00", "7.50", "12.00", "61.27", "100.00"}));
}

void TestFind::addingWhileFilteredWritesTheNewRecord() {
    typeFind("amex");
    MainWindow& w = window();
    w.entry()->Combo1->setEditText("Gas Co");
    w.entry()->Text1[2]->setText("30.00");
    w.entry()->Text1[3]->setText("G-1");
    // The new record is appended to the log as grid record 6, but it does not match "amex", so the
    // view still shows only Amex and the count grows to 6.
    w.AddPaymentRecord();
    QCOMPARE(m_program->readData("db.db"), m_log + w.grid().recordLine(6));
    QVERIFY(m_program->readData("db.db").endsWith("|30.00|G-1\r\n"));
    QCOMPARE(shown(), QStringList{"Amex"});
    QTRY_COMPARE(w.findBar()->CountLabel->text(), QStringLiteral("1 of 6 payments"));
    // A record that matches comes into view at once.
    w.entry()->Combo1->setEditText("Amex");
    w.entry()->Text1[3]->setText("A-2");
    w.entry()->Text1[2]->setText("1.00");
    w.AddPaymentRecord();
    QCOMPARE(shown(3), (QStringList{"V-77", "A-2"}));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
