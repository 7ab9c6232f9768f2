/*
 * Drives payment entry through the main window's real widgets and checks what reaches the grid and
 * the log file db.db. Each test starts from a three-record log with the clock fixed at 4 March
 * 2026, 9:00, so added records are dated 03/04/2026. The window opens lazily, after any
 * preferences or creditor lines a test stores. Some tests call AddPaymentRecord directly, while
 * others reach the add through menus, the toolbar, focus changes or keys via typePayment and
 * addFrom. Messages are answered from the prompter's queue in order, and cleanup fails any test
 * that left an answer unused.
 */
#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "app/record_entry.h"
#include "prefs/preferences.h"
#include "store/creditor_list.h"

#include "menus.h"
#include "scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// Record entry driven through the real widgets: keys, focus and the add command.
class TestRecordEntry final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void emptyAmountDoesNothing();
    void emptyCreditorTakesTheFocus();
    void duplicateAskedForEveryMatch();
    void duplicatesAllowed();
    void addThenLeaveAddsTwice();
    void leavingConfirmationAdds();
    void amountLeftAsTyped_data();
    void amountLeftAsTyped();
    void zeroAmountNoKeepsFocus();
    void amountThatIsNotANumberIsNotAdded_data();
    void amountThatIsNotANumberIsNotAdded();
    void amountCheckedWhenAddedFromItsBox_data();
    void amountCheckedWhenAddedFromItsBox();
    void firstLetterCompletes_data();
    void firstLetterCompletes();
    void leavingCreditorCasesAndFills_data();
    void leavingCreditorCasesAndFills();
    void loginBoxStartsWithScheme();
    void datePickerSetsDateText();
    void passwordsHiddenByPreference();
    void maskBox();

private:
    MainWindow& window();
    // Creditor, confirmation and, last, the amount, typed as a person types them; the focus stays in the
    // amount box.
    void typePayment(const QString& amount);
    // Adds from where the focus is: a menu, the toolbar, or back to the confirmation box with Shift+Tab.
    void addFrom(const QString& way);
    // Sets the creditor, amount (Text1[2]) and confirmation (Text1[3]) boxes directly, with no key
    // or focus events.
    void fillEntry(const QString& creditor, const QString& amount, const QString& confirmation);
    // Appends one line to creditors.dat and fails the test if that does not succeed. Tests call it
    // before window() so that the list includes the line.
    void addCreditorEntry(const QString& plain);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestRecordEntry::init() {
    m_program = std::make_unique<TestProgram>();
    // Visa and Amex share confirmation A1, so adding A1 again meets two matching records, in rows
    // 1 and 3.
    m_program->writeData("db.db", "Visa|01/02/2026|5.00|A1\r\nBank|01/03/2026|6.00|B2\r\nAmex|01/04/2026|7.00|A1\r\n");
    m_program->clock.set(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
}

void TestRecordEntry::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestRecordEntry::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestRecordEntry::fillEntry(const QString& creditor, const QString& amount, const QString& confirmation) {
    EntryArea* entry = window().entry();
    entry->Combo1->setEditText(creditor);
    entry->Text1[2]->setText(amount);
    entry->Text1[3]->setText(confirmation);
}

void TestRecordEntry::addCreditorEntry(const QString& plain) {
    QVERIFY(appendCreditorLine(m_program->dataFile("creditors.dat"), plain));
}

// With every box empty, adding keeps the focus in the amount box and puts nothing in row 4, where
// the next record would land after the three loaded ones.
void TestRecordEntry::emptyAmountDoesNothing() {
    fillEntry("", "", "");
    window().entry()->Text1[2]->setFocus();
    window().AddPaymentRecord();
    QVERIFY(window().entry()->Text1[2]->hasFocus());
    QCOMPARE(window().grid().cell(4, 0), QString());
}

// An empty creditor stops the add even with an amount and a confirmation, and the log keeps its
// three lines.
void TestRecordEntry::emptyCreditorTakesTheFocus() {
    fillEntry("", "12.00", "Z9");
    window().FlexGr->setFocus();
    window().AddPaymentRecord();
    QVERIFY(window().entry()->Combo1->hasFocus());
    // The creditor box taking the focus empties the amount and confirmation.
    QCOMPARE(window().entry()->Text1[2]->text(), QString());
    QCOMPARE(window().entry()->Text1[3]->text(), QString());
    QCOMPARE(m_program->readData("db.db").count('\n'), 3);
}

// The answers are taken in order: Ok to the match in Visa's row goes on to the next match, and
// Cancel at Amex's row stops the add, so neither the log nor the grid gains a record.
void TestRecordEntry::duplicateAskedForEveryMatch() {
    const QByteArray before = m_program->readData("db.db");
    fillEntry("Visa", "12.00", "A1");
    m_program->prompter.expect(Prompt::Answer::Ok);
    m_program->prompter.expect(Prompt::Answer::Cancel);
    window().AddPaymentRecord();
    QCOMPARE(m_program->prompter.texts(),
             (QStringList{"Do you want to add the record anyway?", "Do you want to add the record anyway?"}));
    QCOMPARE(m_program->prompter.messages().first().title, QStringLiteral("Duplicate Confirmation Number"));
    QCOMPARE(m_program->prompter.messages().first().buttons, Prompt::Buttons::OkCancel);
    // The second match was the current cell when the question came.
    QCOMPARE(window().grid().currentRow(), 3);
    QCOMPARE(m_program->readData("db.db"), before);
    QVERIFY(!window().grid().holdsRecord(4));
}

void TestRecordEntry::duplicatesAllowed() {
    // With Dupl stored as 1, no answer is queued, and the repeated A1 is appended under the
    // clock's date.
    m_program->storePreferences({{PrefItems::Dupl, "1"}});
    fillEntry("Visa", "12.00", "A1");
    window().AddPaymentRecord();
    QCOMPARE(window().grid().cell(4, 3), QStringLiteral("A1"));
    QVERIFY(m_program->readData("db.db").endsWith("Visa|03/04/2026|12.00|A1\r\n"));
}

void TestRecordEntry::addThenLeaveAddsTwice() {
    m_program->storePreferences({{PrefItems::Dupl, "1"}});
    fillEntry("Visa", "12.00", "N7");
    // The focus sits in the confirmation box during the add, so moving it to FlexGr afterwards
    // counts as leaving that box.
    window().entry()->Text1[3]->setFocus();
    window().AddPaymentRecord();
    // Leaving the filled confirmation box adds the same payment again, as the user asked twice.
    window().FlexGr->setFocus();
    QCOMPARE(window().grid().cell(4, 3), QStringLiteral("N7"));
    QCOMPARE(window().grid().cell(5, 3), QStringLiteral("N7"));
    QCOMPARE(m_program->readData("db.db").count("N7"), 2);
}

void TestRecordEntry::leavingConfirmationAdds() {
    fillEntry("Visa", "12.00", "");
    QLineEdit* confirmation = window().entry()->Text1[3];
    confirmation->setFocus();
    // The amount is filled but the confirmation is typed key by key, and Tab out of the box alone
    // makes the add, with no add command.
    QTest::keyClicks(confirmation, "Q-55");
    QTest::keyClick(confirmation, Qt::Key_Tab);
    QCOMPARE(window().grid().cell(4, 0), QStringLiteral("Visa"));
    QCOMPARE(window().grid().cell(4, 1), QStringLiteral("03/04/2026"));
    QCOMPARE(window().grid().rows(), 13);
    // The boxes keep their text after the add.
    QCOMPARE(window().entry()->Text1[2]->text(), QStringLiteral("12.00"));
}

// shown is the amount box's text after the focus leaves it, and message is the one text expected
// from the prompter. A decimal comma is taken as a point and padded to two places, so 7,5 becomes
// 7.50. 1,234.5 becomes 1.234.5 and is refused, while 0 and a lone point both become 0.00 and
// bring the $0 question.
void TestRecordEntry::amountLeftAsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << "7,5"
                            << "7.50"
                            << "";
    QTest::newRow("grouped") << "1,234.5"
                             << "1.234.5"
                             << "Only numbers can be on this field";
    QTest::newRow("zero") << "0"
                          << "0.00"
                          << "Are you sure the amount is $0 ?";
    QTest::newRow("point") << "."
                           << "0.00"
                           << "Are you sure the amount is $0 ?";
}

void TestRecordEntry::amountLeftAsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QLineEdit* amount = window().entry()->Text1[2];
    amount->setFocus();
    QTest::keyClicks(amount, typed);
    if (!message.isEmpty())
        m_program->prompter.expect(message.startsWith("Are") ? Prompt::Answer::Yes : Prompt::Answer::Ok);
    window().FlexGr->setFocus();
    QCOMPARE(amount->text(), shown);
    QCOMPARE(m_program->prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // After a refusal the box takes the focus back, with its whole text selected so that the next
    // keys replace it.
    if (message.startsWith("Only")) {
        QTRY_VERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), shown);
    }
}

void TestRecordEntry::zeroAmountNoKeepsFocus() {
    QLineEdit* amount = window().entry()->Text1[2];
    amount->setFocus();
    QTest::keyClicks(amount, "0");
    m_program->prompter.expect(Prompt::Answer::No);
    window().FlexGr->setFocus();
    QCOMPARE(m_program->prompter.messages().first().buttons, Prompt::Buttons::YesNo);
    QTRY_VERIFY(amount->hasFocus());
    QCOMPARE(amount->selectedText(), QStringLiteral("0.00"));
}

void TestRecordEntry::typePayment(const QString& amount) {
    EntryArea* entry = window().entry();
    for (const auto& [box, text] :
         {std::pair<QWidget*, QString>{entry->Combo1, "Bank"}, {entry->Text1[3], "Q-55"}, {entry->Text1[2], amount}}) {
        // Each box is clicked and must hold the focus before its text is typed. The amount comes
        // last, so the focus ends there.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QVERIFY(box->hasFocus());
        // Keys go to whichever widget holds the focus, as the desktop would send them.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
}

void TestRecordEntry::addFrom(const QString& way) {
    MainMenus* menus = window().menus();
    if (way == u"menu bar, mouse")
        chooseFromMenuBar(window(), menus->Addmnu, menus->mnuRecordAdd, MenuWay::Mouse);
    else if (way == u"menu bar, Alt keys")
        chooseFromMenuBar(window(), menus->Addmnu, menus->mnuRecordAdd, MenuWay::Keys);
    else if (way == u"toolbar drop-down")
        chooseFromDropDown(menus->button("add"), menus->item("record"));
    else if (way == u"back to the confirmation box")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QFAIL(qPrintable("no such way: " + way));
}

// Six malformed amounts are added from the menu by mouse, and the exponent and two-points rows
// repeat through the other ways. The grouped row shows the comma turned into a point before the
// refusal.
void TestRecordEntry::amountThatIsNotANumberIsNotAdded_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("way");
    const QString mouse = "menu bar, mouse";
    QTest::newRow("exponent") << "1e5"
                              << "1e5" << mouse;
    QTest::newRow("two points") << "12.3.4"
                                << "12.3.4" << mouse;
    QTest::newRow("currency sign") << "$5"
                                   << "$5" << mouse;
    QTest::newRow("grouped thousands") << "1,234.5"
                                       << "1.234.5" << mouse;
    QTest::newRow("space inside") << "12 34"
                                  << "12 34" << mouse;
    QTest::newRow("two signs") << "--5"
                               << "--5" << mouse;
    for (const char* way : {"menu bar, Alt keys", "toolbar drop-down", "back to the confirmation box"}) {
        QTest::addRow("exponent, %s", way) << "1e5"
                                           << "1e5" << QString::fromLatin1(way);
    }
    QTest::newRow("two points, back to the confirmation box") << "12.3.4"
                                                              << "12.3.4"
                                                              << "back to the confirmation box";
}

void TestRecordEntry::amountThatIsNotANumberIsNotAdded() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, way);
    const QByteArray before = m_program->readData("db.db");
    typePayment(typed);
    // A single Ok answers the refusal. A second message would find no answer queued, and the texts
    // check expects exactly one.
    m_program->prompter.expect(Prompt::Answer::Ok);
    addFrom(way);
    QCOMPARE(m_program->prompter.texts(), QStringList{"Only numbers can be on this field"});
    QCOMPARE(m_program->prompter.messages().first().icon, Prompt::Icon::Information);
    QCOMPARE(m_program->prompter.messages().first().title, Prompt::programTitle());
    QLineEdit* amount = window().entry()->Text1[2];
    // The focus comes back once the event that refused the amount is over.
    QTRY_COMPARE(amount->selectedText(), shown);
    QVERIFY(amount->hasFocus());
    QCOMPARE(amount->text(), shown);
    QCOMPARE(m_program->readData("db.db"), before);
    QVERIFY(!window().grid().holdsRecord(4));
}

void TestRecordEntry::amountCheckedWhenAddedFromItsBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer"); // to the $0 question; empty when none is asked
    QTest::addColumn<QString>("stored"); // the amount appended; empty when nothing is
    QTest::newRow("whole number") << "12"
                                  << ""
                                  << "12.00";
    QTest::newRow("decimal comma") << "7,5"
                                   << ""
                                   << "7.50";
    QTest::newRow("zero, yes") << "0"
                               << "Yes"
                               << "0.00";
    QTest::newRow("zero, no") << "0"
                              << "No"
                              << "";
}

// Except for zero, no, each row must append exactly one line, Bank|03/04/2026|<stored>|Q-55. A No
// leaves the log as it was and selects 0.00 in the amount box.
void TestRecordEntry::amountCheckedWhenAddedFromItsBox() {
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    const QByteArray before = m_program->readData("db.db");
    typePayment(typed);
    if (!answer.isEmpty())
        m_program->prompter.expect(answer == u"Yes" ? Prompt::Answer::Yes : Prompt::Answer::No);
    addFrom("menu bar, mouse");
    QCOMPARE(m_program->prompter.texts(),
             answer.isEmpty() ? QStringList() : QStringList{"Are you sure the amount is $0 ?"});
    QLineEdit* amount = window().entry()->Text1[2];
    if (stored.isEmpty()) {
        QCOMPARE(m_program->readData("db.db"), before);
        QTRY_COMPARE(amount->selectedText(), QStringLiteral("0.00"));
        QVERIFY(amount->hasFocus());
    } else {
        QCOMPARE(m_program->readData("db.db"), before + "Bank|03/04/2026|" + stored.toLatin1() + "|Q-55\r\n");
        QCOMPARE(amount->text(), stored);
    }
}

// With Amex, Acme and Northwind listed in that order, the first typed letter completes to the
// first listed name starting with it, in either case, and the rest of that name is selected. Later
// letters get no completion, so Nor stays Nor. A whole name in any case takes the listed spelling,
// and a name not in the list stays as typed with no user.
void TestRecordEntry::firstLetterCompletes_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("user"); // the user name shown once the box is left
    QTest::newRow("first letter") << "A"
                                  << "Amex"
                                  << "mex"
                                  << "amx";
    QTest::newRow("first letter, small") << "n"
                                         << "Northwind"
                                         << "orthwind"
                                         << "nw";
    QTest::newRow("whole name") << "Northwind"
                                << "Northwind"
                                << ""
                                << "nw";
    QTest::newRow("whole name, small") << "northwind"
                                       << "Northwind"
                                       << ""
                                       << "nw";
    QTest::newRow("start of the name") << "Nor"
                                       << "Nor"
                                       << ""
                                       << "";
    QTest::newRow("another name, same letter") << "Nova Bank"
                                               << "Nova Bank"
                                               << ""
                                               << "";
    QTest::newRow("no name with that letter") << "Zeta"
                                              << "Zeta"
                                              << ""
                                              << "";
}

void TestRecordEntry::firstLetterCompletes() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    QFETCH(QString, user);
    // The lines are appended before window() opens, so the creditor list holds all three.
    addCreditorEntry("Amex|amx|p|");
    addCreditorEntry("Acme|acm|p|");
    addCreditorEntry("Northwind|nw|p|https://northwind.example");
    QComboBox* combo = window().entry()->Combo1;
    combo->setFocus();
    // Where the desktop sends the keys: to the focus widget, the combo box, not to its line edit.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(combo->lineEdit()->selectedText(), selected);
    // Tab leaves the combo box, and a matched name fills the user box Text2[1] from its line's
    // second field, for example nw for Northwind.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(window().details()->Text2[1]->text(), user);
}

// Leaving the creditor box capitalises what was typed, so amex platinum becomes Amex Platinum and
// ibm becomes IBM. Only the listed name fills the user box, with plat.
void TestRecordEntry::leavingCreditorCasesAndFills_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::newRow("words") << "amex platinum"
                           << "Amex Platinum"
                           << "plat";
    QTest::newRow("three letters") << "ibm"
                                   << "IBM"
                                   << "";
    QTest::newRow("unknown keeps boxes empty") << "visa"
                                               << "Visa"
                                               << "";
}

void TestRecordEntry::leavingCreditorCasesAndFills() {
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, user);
    addCreditorEntry("Amex Platinum|plat| |https://amex.example");
    QComboBox* combo = window().entry()->Combo1;
    combo->setFocus();
    // Typed whole: letter by letter, the first letter would complete to a listed name.
    combo->setEditText(typed);
    window().FlexGr->setFocus();
    QCOMPARE(combo->currentText(), name);
    QCOMPARE(window().details()->Text2[1]->text(), user);
    // The password box stays empty in every row.
    QCOMPARE(window().details()->Text2[2]->text(), QString());
}

void TestRecordEntry::loginBoxStartsWithScheme() {
    QLineEdit* url = window().details()->Text2[0];
    url->setText("https://old.example");
    url->setFocus();
    QCOMPARE(url->text(), QStringLiteral("http://"));
    QCOMPARE(url->selectedText(), QStringLiteral("http://"));
    // Tab from the address goes on to the user name.
    QTest::keyClick(url, Qt::Key_Tab);
    QVERIFY(window().details()->Text2[1]->hasFocus());
}

void TestRecordEntry::datePickerSetsDateText() {
    // The default locale is set to US English so the date text reads month/day/year with no zero
    // padding, as in 3/4/2026 for the fixed clock. The system locale is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindow& w = window();
    QCOMPARE(w.entry()->Text1[1]->text(), QStringLiteral("3/4/2026"));
    // Picking a date in DTPicker1 rewrites the date box Text1[1] in the same format.
    w.entry()->DTPicker1->setDate(QDate(2026, 12, 7));
    QCOMPARE(w.entry()->Text1[1]->text(), QStringLiteral("12/7/2026"));
    QLocale::setDefault(QLocale::system());
}

void TestRecordEntry::passwordsHiddenByPreference() {
    // NPas is stored before window() opens. With it set to 1, the password box Text2[2] is hidden,
    // Text3 is shown, and Check1 is disabled.
    m_program->storePreferences({{PrefItems::NPas, "1"}});
    MainWindow& w = window();
    QVERIFY(!w.details()->Text2[2]->isVisible());
    QVERIFY(w.details()->Text3->isVisible());
    QVERIFY(!w.details()->Check1->isEnabled());
}

void TestRecordEntry::maskBox() {
    QLineEdit* password = window().details()->Text2[2];
    // Check1 switches the password box between masked and plain echo, both ways.
    window().details()->Check1->setChecked(true);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    window().details()->Check1->setChecked(false);
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
}

QTEST_MAIN(TestRecordEntry)
#include "tst_record_entry.moc"
