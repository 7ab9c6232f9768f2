/*
 * Drives the real main window and preferences dialog to check that the creditor list moves between
 * the plain creditors.dat and the encrypted creditors.qvx, taking the due rules of bills.dat with
 * it, and that a damaged encrypted file is refused at start. init gives each test a fresh
 * TestProgram with an empty db.db and one plain creditor line. Answers to prompts are queued with
 * prompter.expect or whenAsked before the action that raises them, and cleanup checks that each
 * was used. openPreferences finds the dialog among the top-level widgets, since it is opened from
 * the menu bar and not handed back to the test.
 */
#include "app/bills_commands.h"
#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"
#include "store/creditor_list.h"
#include "store/creditor_vault.h"
#include "store/password_hash.h"

#include "menus.h"
#include "scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString Password = QStringLiteral("c0rrect horse");
// One plain creditor record in the bar-separated form the list stores; init writes it, and tests
// compare both the vault and the plain file against it.
const QString Visa = QStringLiteral("Visa|jdoe|s3cret|https://visa.example/");
// One due rule line with its CRLF ending, written raw into bills.dat; vault sections are compared
// against it byte for byte, so the line ending matters.
const QByteArray VisaRule = "Visa|month|15|1|2026-01|120.00|5\r\n";

// Item texts of the creditor combo in display order; the combo is found by object name anywhere
// under the window.
QStringList comboItems(MainWindow& window) {
    QStringList names;
    const QComboBox* combo = window.findChild<QComboBox*>(QStringLiteral("Combo1"));
    for (int i = 0; i < combo->count(); ++i)
        names.append(combo->itemText(i));
    return names;
}

// Returns the first visible Prefs among the top-level widgets, or null. A dialog that is hidden
// but not yet deleted does not count, so waiting on this sees only a newly opened one.
Prefs* shownPrefs() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* prefs = qobject_cast<Prefs*>(window); prefs && prefs->isVisible())
            return prefs;
    }
    return nullptr;
}

} // namespace

class TestListEncryption final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void encryptedThroughThePreferencesAndBack();
    void dueRulesMoveWithTheList();
    void opensAtStartWithTheStartPassword_data();
    void opensAtStartWithTheStartPassword();

private:
    void storePassword(const QString& password);
    QString vaultPath() const { return m_program->dataFile(QStringLiteral("creditors.qvx")); }
    QString legacyPath() const { return m_program->dataFile(QStringLiteral("creditors.dat")); }
    Prefs& openPreferences(MainWindow& window);

    std::unique_ptr<TestProgram> m_program;
};

void TestListEncryption::init() {
    m_program = std::make_unique<TestProgram>();
    // Each test starts from an empty payment log and, on the next line, a plain list holding Visa
    // only.
    m_program->writeData(QStringLiteral("db.db"), {});
    QVERIFY(appendCreditorLine(legacyPath(), Visa));
}

void TestListEncryption::cleanup() {
    // Fails the test if any answer queued with expect was never taken by a prompt.
    QCOMPARE(m_program->prompter.pending(), 0);
    m_program.reset();
}

// Writes preferences straight to the settings, so the program can be started as if a start
// password had been set earlier; it stores what hashPassword returns, not the password.
void TestListEncryption::storePassword(const QString& password) {
    PrefItems items = PrefItems::designDefaults();
    items.setState(PrefItems::MnBK, 0);
    items.setState(PrefItems::ontp, 0);
    items.setState(PrefItems::Jan1, 0);
    items.setState(PrefItems::PssL, 1);
    items.setState(PrefItems::Pass, 1);
    items.setPassword(hashPassword(password));
    QVERIFY(SavePreferences(m_program->settings, items));
}

Prefs& TestListEncryption::openPreferences(MainWindow& window) {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the main window is not active");
    QTest::mouseClick(window.details()->Text2[1], Qt::LeftButton);
    chooseFromMenuBar(window, window.menus()->mnupreferences, window.menus()->mnuprefs, MenuWay::Keys);
    // The wait's result is ignored and the dialog is looked up again. qFatal is used because
    // QVERIFY returns void and cannot leave a function that returns a reference.
    QTest::qWaitFor([] { return shownPrefs() != nullptr; }, 2000);
    Prefs* prefs = shownPrefs();
    if (!prefs)
        qFatal("the preferences did not open");
    return *prefs;
}

void TestListEncryption::encryptedThroughThePreferencesAndBack() {
    m_program->storePreferences({{PrefItems::Jan1, "0"}});
    const std::unique_ptr<MainWindow> window = openMainWindow(m_program->services);
    QCOMPARE(comboItems(*window), QStringList{QStringLiteral("Visa")});

    // A start password, typed twice, and the list encrypted with it.
    QPointer<Prefs> prefs = &openPreferences(*window);
    // Clicked at x = 8, over the indicator, because the default click at the centre of a wide
    // checkbox can miss the area that toggles it.
    QTest::mouseClick(prefs->password->Check13, Qt::LeftButton, {}, QPoint(8, prefs->password->Check13->height() / 2));
    QTest::keyClicks(prefs->password->Text3, Password);
    QTest::keyClicks(prefs->password->Text4, Password);
    QCheckBox* encrypt = prefs->security->EncryptList;
    QVERIFY(encrypt->isEnabled());
    QTest::mouseClick(encrypt, Qt::LeftButton, {}, QPoint(8, encrypt->height() / 2));
    m_program->prompter.expect(Prompt::Answer::Ok); // earlier copies keep the old form
    QTest::mouseClick(prefs->Command3, Qt::LeftButton);
    // The QPointer turns null if the dialog is deleted on closing, so both a deleted and a merely
    // hidden dialog end the wait.
    QTRY_VERIFY(!prefs || !prefs->isVisible());
    QCOMPARE(m_program->prompter.texts(), QStringList{vaultMovedNote()});

    // The move removes the plain file rather than leaving a copy beside the vault.
    QVERIFY(!QFile::exists(legacyPath()));
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book.entries, QStringList{Visa});
    // The raw vault bytes must not contain the Visa record's password text.
    QVERIFY(!m_program->readData(QStringLiteral("creditors.qvx")).contains("s3cret"));

    // A creditor added now goes into the encrypted list, not into a new plain one.
    EntryArea* entry = window->entry();
    QVERIFY(entry);
    entry->Combo1->setEditText(QStringLiteral("Bank"));
    window->AddCreditor();
    QVERIFY(!QFile::exists(legacyPath()));
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book.entries.size(), 2);

    // Turned off, after the password: the plain list is back with both creditors, the encrypted one gone.
    // The preferences now ask for the password, and take it for the change too.
    m_program->prompter.clear();
    whenAsked({Password});
    prefs = &openPreferences(*window);
    // The box shows the current encrypted state, so the click below turns encryption off.
    QVERIFY(prefs->security->EncryptList->isChecked());
    QTest::mouseClick(prefs->security->EncryptList, Qt::LeftButton, {},
                      QPoint(8, prefs->security->EncryptList->height() / 2));
    QTest::mouseClick(prefs->Command3, Qt::LeftButton);
    QTRY_VERIFY(!prefs || !prefs->isVisible());
    QVERIFY(!QFile::exists(vaultPath()));
    QCOMPARE(readCreditorFile(legacyPath()).size(), 2);
    QCOMPARE(readCreditorFile(legacyPath()).constFirst(), Visa);
}

// While the list is encrypted, the due rules are in it and in no plain file; turned off, they are back in
// bills.dat as they were.
void TestListEncryption::dueRulesMoveWithTheList() {
    m_program->storePreferences({{PrefItems::Jan1, "0"}});
    m_program->writeData(QStringLiteral("bills.dat"), VisaRule);
    const std::unique_ptr<MainWindow> window = openMainWindow(m_program->services);

    QPointer<Prefs> prefs = &openPreferences(*window);
    QTest::mouseClick(prefs->password->Check13, Qt::LeftButton, {}, QPoint(8, prefs->password->Check13->height() / 2));
    QTest::keyClicks(prefs->password->Text3, Password);
    QTest::keyClicks(prefs->password->Text4, Password);
    QTest::mouseClick(prefs->security->EncryptList, Qt::LeftButton, {},
                      QPoint(8, prefs->security->EncryptList->height() / 2));
    m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(prefs->Command3, Qt::LeftButton);
    QTRY_VERIFY(!prefs || !prefs->isVisible());
    QVERIFY(!QFile::exists(m_program->dataFile(QStringLiteral("bills.dat"))));
    // The rules sit in the vault as one section tagged BILL whose bytes equal the old bills.dat
    // exactly.
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book.otherSections, (QList<VaultSection>{{"BILL", VisaRule}}));

    // A rule set now goes into the encrypted list too.
    Bills::Rule gas{QStringLiteral("Gas"), Bills::Kind::Month, 20, 1, QDate(2026, 1, 1), QString(), 5};
    QVERIFY(window->bills()->setRule(QStringLiteral("Gas"), gas));
    QVERIFY(!QFile::exists(m_program->dataFile(QStringLiteral("bills.dat"))));
    // The Gas rule is written after the Visa line: the empty QString gives an empty field between
    // two bars, and the QDate keeps only its year and month.
    const QByteArray both = VisaRule + "Gas|month|20|1|2026-01||5\r\n";
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book.otherSections, (QList<VaultSection>{{"BILL", both}}));

    m_program->prompter.clear();
    whenAsked({Password});
    prefs = &openPreferences(*window);
    QTest::mouseClick(prefs->security->EncryptList, Qt::LeftButton, {},
                      QPoint(8, prefs->security->EncryptList->height() / 2));
    QTest::mouseClick(prefs->Command3, Qt::LeftButton);
    QTRY_VERIFY(!prefs || !prefs->isVisible());
    QVERIFY(!QFile::exists(vaultPath()));
    // Turned off, bills.dat gets back both rules byte for byte, in the order they were set.
    QCOMPARE(m_program->readData(QStringLiteral("bills.dat")), both);
    QCOMPARE(window->bills()->rule(QStringLiteral("Gas")), gas);
}

void TestListEncryption::opensAtStartWithTheStartPassword_data() {
    QTest::addColumn<QString>("damage"); // what happens to the file before the start
    QTest::addColumn<QStringList>("shown");
    // Intact, the list opens and shows its one creditor; damaged either way, the combo is empty.
    QTest::newRow("as written") << "" << QStringList{QStringLiteral("Visa")};
    QTest::newRow("a byte changed") << "flip" << QStringList();
    QTest::newRow("cut short") << "cut" << QStringList();
}

void TestListEncryption::opensAtStartWithTheStartPassword() {
    QFETCH(QString, damage);
    QFETCH(QStringList, shown);
    storePassword(Password);
    // Encrypts the plain list that init wrote, before the program has started.
    QVERIFY(moveToEncrypted(legacyPath(), vaultPath(), Password).result);
    QByteArray bytes = m_program->readData(QStringLiteral("creditors.qvx"));
    // Flips the lowest bit of the fifth byte from the end; for a 100-byte file that is index 95.
    // The cut row instead drops the last 7 bytes.
    if (damage == u"flip")
        bytes[bytes.size() - 5] = char(bytes.at(bytes.size() - 5) ^ 0x01);
    else if (damage == u"cut")
        bytes.chop(7);
    m_program->writeData(QStringLiteral("creditors.qvx"), bytes);

    // A damaged vault raises one message to acknowledge, so its answer is queued before the start;
    // whenAsked supplies the start password in every row.
    if (!damage.isEmpty())
        m_program->prompter.expect(Prompt::Answer::Ok);
    whenAsked({Password});
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    QTest::mouseClick(startup.splash(), Qt::LeftButton, {}, QPoint(10, 10));
    MainWindow* main = startup.mainWindow();
    QVERIFY(main);
    QCOMPARE(comboItems(*main), shown);
    if (damage.isEmpty())
        return;

    // Refused with its own words, left as it is, and nothing grows beside it.
    QCOMPARE(m_program->prompter.messages().size(), 1);
    QCOMPARE(m_program->prompter.messages().constFirst().icon, Prompt::Icon::Critical);
    QCOMPARE(m_program->readData(QStringLiteral("creditors.qvx")), bytes);
    // Adding a creditor while the vault cannot be read raises one more prompt to acknowledge.
    m_program->prompter.expect(Prompt::Answer::Ok);
    main->entry()->Combo1->setEditText(QStringLiteral("Bank"));
    main->AddCreditor();
    QVERIFY(!QFile::exists(legacyPath()));
    QCOMPARE(m_program->readData(QStringLiteral("creditors.qvx")), bytes);
}

QTEST_MAIN(TestListEncryption)
#include "tst_list_encryption.moc"
