#include "app/bills_commands.h"
#include "app/creditor_commands.h"
#include "app/creditor_dialog.h"
#include "app/due_notifier.h"
#include "app/due_panel.h"
#include "app/entry_area.h"
#include "app/find_bar.h"
#include "app/housekeeping.h"
#include "app/main_menus.h"
#include "app/main_rules.h"
#include "app/main_window.h"
#include "prefs/pref_items.h"
#include "store/date_text.h"
#include "store/scramble.h"

#include "menus.h"
#include "scripted.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

QByteArray legacyLines(const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries)
        bytes += ScrambleText(entry.toLatin1(), CreditorListKey()) + "\r\n";
    return bytes;
}

// A due date as the panel and the grid show it.
QString shown(const QDate& date) {
    return MainRules::padDateCell(DateText::format(date));
}

QByteArray record(const char* creditor, const QDate& date, const char* amount, const char* confirmation) {
    return QByteArray(creditor) + '|' + DateText::format(date).toLatin1() + '|' + amount + '|' + confirmation + "\r\n";
}

// Visa on the 15th, Gas on the 20th (40.00 expected), Water every 3 months on the 31st from March, Rent on
// the 1st with no reminder days.
const QByteArray Rules = "Visa|month|15|1|2026-01|120.00|5\r\n"
                         "Gas|month|20|1|2026-01|40.00|5\r\n"
                         "Water|months|31|3|2026-03||5\r\n"
                         "Rent|month|1|1|2026-01|900.00|0\r\n";

class RecordingNotifier final : public DueNotifier {
public:
    explicit RecordingNotifier(bool tray)
        : m_tray(tray) {}
    bool available() const override { return m_tray; }
    void notify(const QString& title, const QString& text) override { told.append(title + u'\n' + text); }
    QStringList told;

private:
    bool m_tray;
};

} // namespace

// The Due panel as a person meets it: the bills of the day, overdue first; Window > Bills; Pay filling the
// entry area; the recorded payment taking its line away; the day changing while the program runs.
class TestBills final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void panelShowsTheDaysBills_data();
    void panelShowsTheDaysBills();
    void billsMenuShowsEveryRule();
    void payFillsTheEntryAndRecordingTakesTheLineAway();
    void removedPaymentBringsTheBillBack();
    void goOpensTheLoginPage();
    void dayChangesAtMidnight_data();
    void dayChangesAtMidnight();
    void newDayWaitsForAnOpenMessage();
    void logStoredAtTheNewYear();
    void storedCopyShownKeepsTheLogsBills();
    void ruleSetInTheChangeDialog();
    void removedCreditorTakesItsRule();

private:
    MainWindow& window();
    void setToday(const QDate& date, const QTime& time = QTime(10, 0));

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestBills::init() {
    m_program = std::make_unique<TestProgram>();
    // January's Visa bill paid a day late; Gas paid in December for its December bill.
    m_program->writeData(QStringLiteral("db.db"), record("Visa", QDate(2026, 1, 16), "120.00", "V-1") +
                                                      record("Gas", QDate(2025, 12, 19), "40.00", "G-1") +
                                                      record("Rent", QDate(2026, 1, 1), "900.00", "R-1"));
    m_program->writeData(QStringLiteral("creditors.dat"),
                         legacyLines({QStringLiteral("Visa|jane|pa55|https://visa.example"),
                                      QStringLiteral("Gas| | |https://gas.example"), QStringLiteral("Water| | |"),
                                      QStringLiteral("Rent| | |")}));
    m_program->writeData(QStringLiteral("bills.dat"), Rules);
    // No storage of the log at the turn of the year: January is where these bills fall.
    m_program->storePreferences({{PrefItems::Jan1, "0"}});
    setToday(QDate(2026, 2, 12));
}

void TestBills::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestBills::window() {
    if (!m_window) {
        m_window = openMainWindow(m_program->services);
        // The first look through the log waits for the window to show its records.
        if (!QTest::qWaitFor([this] { return m_window->bills()->ready(); }))
            qWarning("the bills were not looked at");
    }
    return *m_window;
}

void TestBills::setToday(const QDate& date, const QTime& time) {
    m_program->clock.set(QDateTime(date, time));
}

void TestBills::panelShowsTheDaysBills_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("creditors");
    QTest::addColumn<QStringList>("firstLine");

    // On 12 February: Gas unpaid since 20 January, Rent since 1 February, Visa's February bill in 3 days.
    QTest::newRow("overdue first") << QDate(2026, 2, 12) << QStringList{"Gas", "Rent", "Visa"}
                                   << QStringList{"Gas", shown(QDate(2026, 1, 20)), "40.00", "23 days late"};
    // On 20 January: Gas today; Visa's January bill is paid, Rent's February bill has no reminder days.
    QTest::newRow("due today") << QDate(2026, 1, 20) << QStringList{"Gas"}
                               << QStringList{"Gas", shown(QDate(2026, 1, 20)), "40.00", "Due today"};
    // On 2 January nothing is due: Rent was paid on the 1st, Visa's January bill is paid, Gas's is 18 days away.
    QTest::newRow("nothing due") << QDate(2026, 1, 2) << QStringList() << QStringList();
}

void TestBills::panelShowsTheDaysBills() {
    QFETCH(QDate, today);
    QFETCH(QStringList, creditors);
    QFETCH(QStringList, firstLine);
    setToday(today);
    MainWindow& w = window();
    DuePanel* panel = w.duePanel();
    QCOMPARE(panel->isVisible(), !creditors.isEmpty());
    QCOMPARE(panel->creditors(), creditors);
    if (creditors.isEmpty())
        return;
    QCOMPARE(panel->title()->text(), QStringLiteral("Due"));
    QCOMPARE(panel->lineTexts(creditors.first()), firstLine);
    // The panel takes its room from the grid and covers nothing of it.
    QVERIFY(panel->geometry().bottom() < w.FlexGr->geometry().top());
    QVERIFY(panel->geometry().top() >= w.details()->geometry().bottom());
}

void TestBills::billsMenuShowsEveryRule() {
    setToday(QDate(2026, 1, 2));
    MainWindow& w = window();
    DuePanel* panel = w.duePanel();
    QVERIFY(!panel->isVisible());
    const int gridHeight = w.FlexGr->height();
    const int windowHeight = w.height();

    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuBills, MenuWay::Keys);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->title()->text(), QStringLiteral("Bills"));
    QCOMPARE(panel->creditors(), (QStringList{"Gas", "Rent", "Visa", "Water"}));
    QCOMPARE(panel->lineTexts(QStringLiteral("Water")),
             (QStringList{"Water", shown(QDate(2026, 3, 31)), "", "88 days left"}));
    QCOMPARE(panel->lineTexts(QStringLiteral("Rent")).at(1), shown(QDate(2026, 2, 1)));
    // The window grows by the panel, so that the grid keeps its rows, and Expand keeps the panel's room.
    QCOMPARE(w.FlexGr->height(), gridHeight);
    QCOMPARE(w.height(), windowHeight + panel->room());
    QVERIFY(panel->room() >= panel->height());
    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuShrink, MenuWay::Mouse);
    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuExpand, MenuWay::Mouse);
    QCOMPARE(w.height(), windowHeight + panel->room());

    // Closed, it shows only what is due: nothing, so it hides and the window is as it was.
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(w.height(), windowHeight);
}

void TestBills::payFillsTheEntryAndRecordingTakesTheLineAway() {
    MainWindow& w = window();
    DuePanel* panel = w.duePanel();
    QCOMPARE(panel->creditors(), (QStringList{"Gas", "Rent", "Visa"}));
    EntryArea* entry = w.entry();
    entry->DTPicker1->setDate(QDate(2025, 6, 1));
    entry->Text1[3]->setText(QStringLiteral("old"));

    // The lines' buttons are in the tab order between the creditor details and the find box.
    w.findBar()->FindBox->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.findBar()->FindBox, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), panel->goButton(QStringLiteral("Visa")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.findBar()->FindBox);

    QPushButton* pay = panel->payButton(QStringLiteral("Gas"));
    QVERIFY(pay);
    QTest::mouseClick(pay, Qt::LeftButton);
    QCOMPARE(entry->Combo1->currentText(), QStringLiteral("Gas"));
    QCOMPARE(entry->DTPicker1->date(), QDate(2026, 2, 12));
    QCOMPARE(entry->Text1[1]->text(), DateText::format(QDate(2026, 2, 12)));
    QCOMPARE(entry->Text1[2]->text(), QStringLiteral("40.00"));
    QCOMPARE(entry->Text1[3]->text(), QString());
    QCOMPARE(w.details()->Text2[0]->text(), QStringLiteral("https://gas.example"));
    QTRY_COMPARE(QApplication::focusWidget(), entry->Text1[3]);

    // The confirmation typed and the box left: the payment is recorded and its line leaves the panel.
    QTest::keyClicks(entry->Text1[3], QStringLiteral("G-2"));
    QTest::keyClick(entry->Text1[3], Qt::Key_Tab);
    // The tests' locale writes month/day/year; the add command pads the date's parts.
    QVERIFY(m_program->readData(QStringLiteral("db.db")).endsWith("Gas|02/12/2026|40.00|G-2\r\n"));
    QTRY_COMPARE(panel->creditors(), (QStringList{"Rent", "Visa"}));

    // The amount left from the last payment gives way to the next bill's.
    QTest::mouseClick(panel->payButton(QStringLiteral("Visa")), Qt::LeftButton);
    QCOMPARE(entry->Text1[2]->text(), QStringLiteral("120.00"));
    QTest::keyClicks(entry->Text1[3], QStringLiteral("V-2"));
    QTest::keyClick(entry->Text1[3], Qt::Key_Tab);
    QTRY_COMPARE(panel->creditors(), QStringList{"Rent"});
}

// The payment that paid a bill removed, the bill is unpaid again; Undo Remove pays it again.
void TestBills::removedPaymentBringsTheBillBack() {
    MainWindow& w = window();
    DuePanel* panel = w.duePanel();
    QCOMPARE(panel->lineTexts(QStringLiteral("Visa")).last(), QStringLiteral("3 days left"));
    QTest::mouseClick(w.FlexGr->viewport(), Qt::LeftButton, {},
                      w.FlexGr->visualRect(w.FlexGr->model()->index(0, 0)).center());
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    w.RemovePaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Item Removed"));
    QTRY_COMPARE(panel->lineTexts(QStringLiteral("Visa")).last(), QStringLiteral("28 days late"));

    w.FlexGr->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w.FlexGr, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(panel->lineTexts(QStringLiteral("Visa")).last(), QStringLiteral("3 days left"));
}

void TestBills::goOpensTheLoginPage() {
    MainWindow& w = window();
    QTest::mouseClick(w.duePanel()->goButton(QStringLiteral("Visa")), Qt::LeftButton);
    QCOMPARE(w.entry()->Combo1->currentText(), QStringLiteral("Visa"));
    QCOMPARE(m_program->shell.opened, QList<QUrl>{QUrl(QStringLiteral("https://visa.example"))});
}

void TestBills::dayChangesAtMidnight_data() {
    QTest::addColumn<bool>("tray");
    QTest::newRow("with a system tray") << true;
    // No tray, no notification: the panel is the same.
    QTest::newRow("without one") << false;
}

void TestBills::dayChangesAtMidnight() {
    QFETCH(bool, tray);
    // 9 January: Visa's bill of the 15th is six days away, outside its five days of reminder.
    setToday(QDate(2026, 1, 9), QTime(23, 59, 59));
    m_program->writeData(QStringLiteral("db.db"), {});
    m_program->writeData(QStringLiteral("bills.dat"),
                         "Visa|month|15|1|2026-01|120.00|5\r\nGas|month|20|1|2026-01|40.00|5\r\n");
    MainWindow& w = window();
    auto notifier = std::make_unique<RecordingNotifier>(tray);
    RecordingNotifier* told = notifier.get();
    w.bills()->setNotifier(std::move(notifier));
    DuePanel* panel = w.duePanel();
    QVERIFY(!panel->isVisible());

    w.housekeeping()->Timer1_Timer();
    QVERIFY(!panel->isVisible());
    QVERIFY(told->told.isEmpty());

    setToday(QDate(2026, 1, 10), QTime(0, 0, 1));
    w.housekeeping()->Timer1_Timer();
    QCOMPARE(panel->creditors(), QStringList{"Visa"});
    QCOMPARE(panel->lineTexts(QStringLiteral("Visa")).last(), QStringLiteral("5 days left"));
    if (!tray) {
        QVERIFY(told->told.isEmpty());
        return;
    }
    QCOMPARE(told->told, QStringList{"A bill is due\nVisa: 5 days left"});
    // A click on the notification brings the window back.
    w.showMinimized();
    QVERIFY(told->clicked);
    told->clicked();
    QVERIFY(!w.isMinimized());

    // Once per bill and day: the next ticks of the same day tell nothing more.
    setToday(QDate(2026, 1, 10), QTime(0, 0, 2));
    w.housekeeping()->Timer1_Timer();
    QCOMPARE(told->told.size(), 1);
    // The next day tells again, with the bill that came due since.
    setToday(QDate(2026, 1, 15), QTime(0, 0, 1));
    w.housekeeping()->Timer1_Timer();
    QCOMPARE(told->told.size(), 2);
    QCOMPARE(told->told.last(), QStringLiteral("Bills are due\nVisa: Due today\nGas: 5 days left"));
}

// A message box open (perhaps from a click on a line's button): the lines are not made anew under it.
void TestBills::newDayWaitsForAnOpenMessage() {
    setToday(QDate(2026, 1, 9));
    m_program->writeData(QStringLiteral("bills.dat"), "Visa|month|15|1|2026-01|120.00|5\r\n");
    m_program->writeData(QStringLiteral("db.db"), {});
    MainWindow& w = window();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Quorvane"), QStringLiteral("Busy"), QMessageBox::Ok, &w);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    QTRY_VERIFY(QApplication::activeModalWidget());
    setToday(QDate(2026, 1, 10));
    w.housekeeping()->Timer1_Timer();
    QVERIFY(!w.duePanel()->isVisible());
    box.close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    w.housekeeping()->Timer1_Timer();
    QCOMPARE(w.duePanel()->creditors(), QStringList{"Visa"});
}

// The log stored away at the start of the year and begun anew holds none of last year's payments: the bills of
// last year are not shown as a year of overdue bills.
void TestBills::logStoredAtTheNewYear() {
    QByteArray log;
    for (int month = 1; month <= 12; ++month)
        log += record("Visa", QDate(2025, month, 14), "120.00", "V");
    m_program->writeData(QStringLiteral("db.db"), log);
    m_program->writeData(QStringLiteral("bills.dat"), "Visa|month|15|1|2025-01|120.00|5\r\n");
    m_program->storePreferences({{PrefItems::Jan1, "1"}});
    setToday(QDate(2026, 1, 2));
    MainWindow& w = window();
    QVERIFY(!w.duePanel()->isVisible());

    m_program->prompter.expect(Prompt::Answer::Ok); // "Data Base Stored as ..."
    w.housekeeping()->Timer1_Timer();
    QVERIFY(w.housekeeping()->annualStorageDone());
    QCOMPARE(w.grid().recordCount(), 0);
    QTRY_VERIFY(!w.bills()->refreshPending());
    QVERIFY(!w.duePanel()->isVisible());
    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuBills, MenuWay::Keys);
    QCOMPARE(w.duePanel()->lineTexts(QStringLiteral("Visa")).at(1), shown(QDate(2026, 1, 15)));
}

// Store > Recover shows an old copy in the grid: the bills are still the log's, the copy's payments pay none.
void TestBills::storedCopyShownKeepsTheLogsBills() {
    MainWindow& w = window();
    const QStringList due{"Gas", "Rent", "Visa"};
    QCOMPARE(w.duePanel()->creditors(), due);
    m_program->writeData(QStringLiteral("01-15-2026.db"), record("Gas", QDate(2026, 2, 1), "40.00", "G-2") +
                                                              record("Rent", QDate(2026, 2, 2), "900.00", "R-2") +
                                                              record("Visa", QDate(2026, 2, 10), "120.00", "V-2"));
    m_program->prompter.expectFile(m_program->dataFile(QStringLiteral("01-15-2026.db")));
    chooseFromMenuBar(w, w.menus()->saveCleanmnu, w.menus()->Rcovermnu, MenuWay::Keys);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    QCOMPARE(w.grid().cell(1, 3), QStringLiteral("G-2"));
    QTRY_VERIFY(!w.bills()->refreshPending());
    QCOMPARE(w.duePanel()->creditors(), due);
    // Window > Bills and the day's change work from the log's payments too.
    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuBills, MenuWay::Keys);
    QCOMPARE(w.duePanel()->lineTexts(QStringLiteral("Visa")).at(1), shown(QDate(2026, 2, 15)));
    setToday(QDate(2026, 2, 13));
    w.housekeeping()->Timer1_Timer();
    QCOMPARE(w.duePanel()->lineTexts(QStringLiteral("Gas")).last(), QStringLiteral("24 days late"));
}

void TestBills::ruleSetInTheChangeDialog() {
    m_program->writeData(QStringLiteral("bills.dat"), "Gas|month|20|1|2026-01|40.00|5\r\n");
    MainWindow& w = window();
    QComboBox* combo = w.entry()->Combo1;
    combo->setCurrentIndex(combo->findText(QStringLiteral("Water")));
    Q_EMIT combo->activated(combo->currentIndex());
    chooseFromMenuBar(w, w.menus()->Addmnu, w.menus()->mnuCreditorChange, MenuWay::Mouse);
    CreditorDialog* dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->dueKind->currentText(), QStringLiteral("None"));
    QVERIFY(!dialog->dueAmount->isEnabled());
    QCOMPARE(dialog->dueRemind->value(), 5);

    dialog->dueKind->setCurrentIndex(2); // every N months
    QVERIFY(dialog->dueEvery->isEnabled());
    dialog->dueDate->setDate(QDate(2026, 3, 31));
    dialog->dueEvery->setValue(3);
    // An amount the log could not hold is refused as the amount box refuses it.
    QTest::keyClicks(dialog->dueAmount, QStringLiteral("1,234.5"));
    m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QCOMPARE(m_program->prompter.texts(), QStringList{"Only numbers can be on this field"});
    QVERIFY(dialog->isVisible());
    dialog->dueAmount->clear();
    QTest::keyClicks(dialog->dueAmount, QStringLiteral("61.5"));
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QTRY_VERIFY(!w.creditorCommands()->dialog());
    QCOMPARE(m_program->readData(QStringLiteral("bills.dat")),
             "Gas|month|20|1|2026-01|40.00|5\r\nWater|months|31|3|2026-03|61.50|5\r\n");

    // Opened again, the dialog shows the rule as it is kept; kept as it is, the file stays.
    chooseFromMenuBar(w, w.menus()->Addmnu, w.menus()->mnuCreditorChange, MenuWay::Mouse);
    dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->dueKind->currentText(), QStringLiteral("Every N months"));
    QCOMPARE(dialog->dueDate->date(), QDate(2026, 3, 31));
    QCOMPARE(dialog->dueAmount->text(), QStringLiteral("61.50"));
    dialog->dueKind->setCurrentIndex(0);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QTRY_VERIFY(!w.creditorCommands()->dialog());
    QCOMPARE(m_program->readData(QStringLiteral("bills.dat")), "Gas|month|20|1|2026-01|40.00|5\r\n");
}

void TestBills::removedCreditorTakesItsRule() {
    MainWindow& w = window();
    QComboBox* combo = w.entry()->Combo1;
    combo->setCurrentIndex(combo->findText(QStringLiteral("Gas")));
    Q_EMIT combo->activated(combo->currentIndex());
    m_program->prompter.expect(Prompt::Answer::Yes);
    chooseFromMenuBar(w, w.menus()->Addmnu, w.menus()->mnuCreditorRemove, MenuWay::Mouse);
    QByteArray expected = Rules;
    expected.replace("Gas|month|20|1|2026-01|40.00|5\r\n", "");
    QCOMPARE(m_program->readData(QStringLiteral("bills.dat")), expected);
    QCOMPARE(w.duePanel()->creditors(), (QStringList{"Rent", "Visa"}));
}

QTEST_MAIN(TestBills)
#include "tst_bills.moc"
