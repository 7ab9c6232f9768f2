/*
 * Drives the Change Creditor and Remove Creditor commands of the main window through its Add menu,
 * against a scripted program whose data folder holds a payment log and a creditor list in its
 * scrambled line form. Each test opens the window lazily through window(), selects a creditor in
 * the entry combo with pick(), then chooses a menu item with choose(). Dialogs and message boxes
 * are answered by the scripted prompter, whose queued answers must all be used by the time cleanup
 * runs, and cleanup also checks that the log bytes are untouched. Results are read back both from
 * the list file and from the window's entries, combo and detail fields.
 */
#include "app/creditor_commands.h"
#include "app/creditor_dialog.h"
#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "store/creditor_list.h"
#include "store/creditor_store.h"
#include "store/scramble.h"

#include "menus.h"
#include "scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// Registers MenuWay with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(MenuWay)

namespace {

// Two payment records of pipe-separated fields, each ending in CRLF; cleanup compares db.db with
// these bytes exactly.
const QByteArray Log = "Visa|03/04/2026|120.00|A-1001\r\nGas|03/05/2026|40.00|G-7\r\n";

// Builds the bytes of a creditor list as the plain store keeps it: each entry is taken as Latin-1,
// scrambled with CreditorListKey, and followed by CRLF. An empty list gives an empty array.
QByteArray legacyLines(const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : entries)
        bytes += ScrambleText(entry.toLatin1(), CreditorListKey()) + "\r\n";
    return bytes;
}

// Typed as a person types, characters beyond ASCII too.
void type(QWidget* box, const QString& text) {
    // Each character is sent as a key press and a key release with no key code and the character
    // as the event text, so the widget handles it as typed text however it is encoded.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

} // namespace

// "Change Creditor..." and "Remove Creditor", chosen from the Add menu as a person chooses them: the list is
// written whole in its own form, the creditor box and the details follow, the payment log stays as it was.
class TestCreditorCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void changeWritesTheWholeList_data();
    void changeWritesTheWholeList();
    void changeCancelledChangesNothing();
    void changeRefusesWhatTheFileCannotCarry();
    void removeAsksFirst_data();
    void removeAsksFirst();
    void noCreditorChosenIsTold_data();
    void noCreditorChosenIsTold();
    void failedWriteLeavesListAndBox();
    void encryptedListGoesThroughItsVault();

private:
    MainWindow& window();
    // Menus are driven by mouse unless a test asks for keys.
    void choose(QAction* item, MenuWay way = MenuWay::Mouse);
    void pick(const QString& name);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    // Plain entries of the form name|user|password|address, where a single space stands for an
    // empty field. Tests refer to them by index, so their order matters.
    const QStringList m_entries{QStringLiteral("Visa|jane|pa55|https://visa.example"), QStringLiteral("Gas| | |"),
                                QStringLiteral("Bank|bob|b0b|https://bank.example")};
};

// Fresh files before every test, so each one starts from the same list and the same log.
void TestCreditorCommands::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData(QStringLiteral("db.db"), Log);
    m_program->writeData(QStringLiteral("creditors.dat"), legacyLines(m_entries));
}

void TestCreditorCommands::cleanup() {
    // Any answer still queued means a prompt the test expected never appeared.
    QCOMPARE(m_program->prompter.pending(), 0);
    // The window is destroyed before the log is read, so anything it does on closing is done
    // before the check.
    m_window.reset();
    // The payment records keep their creditor names, whatever happened to the list.
    QCOMPARE(m_program->readData(QStringLiteral("db.db")), Log);
    m_program.reset();
}

MainWindow& TestCreditorCommands::window() {
    // The window is made on first use, so a test can set m_window itself first, as the vault test
    // does.
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestCreditorCommands::choose(QAction* item, MenuWay way) {
    // Every command in these tests is chosen from the Add menu.
    chooseFromMenuBar(window(), window().menus()->Addmnu, item, way);
}

void TestCreditorCommands::pick(const QString& name) {
    QComboBox* combo = window().entry()->Combo1;
    // findText gives -1 for an absent name, which clears the selection. activated is emitted by
    // hand because QComboBox emits it only on user interaction, not on setCurrentIndex.
    combo->setCurrentIndex(combo->findText(name));
    Q_EMIT combo->activated(combo->currentIndex());
}

void TestCreditorCommands::changeWritesTheWholeList_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("stored");
    // Each row gives the menu way, the three new field values, and the line expected in the list
    // afterwards.
    QTest::newRow("new password, by mouse") << int(MenuWay::Mouse) << "jane"
                                            << "n3w pa55"
                                            << "https://visa.example"
                                            << "Visa|jane|n3w pa55|https://visa.example";
    // Accented letters go through type() and are expected back unchanged from the list file.
    QTest::newRow("all three, by keys") << int(MenuWay::Keys) << "j.doe"
                                        << "\u00e9t\u00e9"
                                        << "https://visa.example/new"
                                        << "Visa|j.doe|\u00e9t\u00e9|https://visa.example/new";
    // Emptied fields are stored as a single space each, as in the existing "Gas" entry.
    QTest::newRow("emptied") << int(MenuWay::Mouse) << ""
                             << ""
                             << ""
                             << "Visa| | |";
}

void TestCreditorCommands::changeWritesTheWholeList() {
    QFETCH(int, way);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, address);
    QFETCH(QString, stored);
    MainWindow& w = window();
    pick(QStringLiteral("Visa"));
    // Detail field 2 holds the password; fields 0 and 1 hold the address and the user, as checked
    // at the end.
    QCOMPARE(w.details()->Text2[2]->text(), QStringLiteral("pa55"));
    choose(w.menus()->mnuCreditorChange, MenuWay(way));
    // dialog() is non-null only while the dialog is open; the test later waits for it to return
    // null.
    CreditorDialog* dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    // QTRY_VERIFY waits because the dialog may be shown only once the event loop runs.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->creditorName->text(), QStringLiteral("Visa"));
    QCOMPARE(dialog->userName->text(), QStringLiteral("jane"));
    QCOMPARE(dialog->password->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog->loginUrl->text(), QStringLiteral("https://visa.example"));
    // Each box is first selected whole and deleted, so the typed text replaces the old value
    // instead of adding to it.
    for (const auto& [box, text] : {std::pair{dialog->userName, user}, std::pair{dialog->password, password},
                                    std::pair{dialog->loginUrl, address}}) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        type(box, text);
    }
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QTRY_VERIFY(!w.creditorCommands()->dialog());

    // Only the first entry changes; the other two keep their text and their places in the
    // rewritten list.
    const QStringList expected{stored, m_entries[1], m_entries[2]};
    QCOMPARE(readCreditorFile(m_program->dataFile(QStringLiteral("creditors.dat"))), expected);
    QCOMPARE(w.creditorEntries(), expected);
    // A change adds no creditor, so the combo still holds three names.
    QCOMPARE(w.entry()->Combo1->count(), 3);
    QCOMPARE(w.details()->Text2[0]->text(), address);
    QCOMPARE(w.details()->Text2[1]->text(), user);
    QCOMPARE(w.details()->Text2[2]->text(), password);
}

// Escape closes the dialog without saving: the list bytes and the window's entries stay as they
// were, even after typing.
void TestCreditorCommands::changeCancelledChangesNothing() {
    const QByteArray before = m_program->readData(QStringLiteral("creditors.dat"));
    MainWindow& w = window();
    pick(QStringLiteral("Bank"));
    choose(w.menus()->mnuCreditorChange);
    CreditorDialog* dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    QTest::keyClicks(dialog->password, QStringLiteral("xyz"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!w.creditorCommands()->dialog());
    QCOMPARE(m_program->readData(QStringLiteral("creditors.dat")), before);
    QCOMPARE(w.creditorEntries(), m_entries);
}

// Each refused character is typed after an "a". The prompt must appear during the typing, so its
// Ok answer is queued first. The "a" is kept and the refused character dropped, so three rounds
// leave "aaa", which OK then saves.
void TestCreditorCommands::changeRefusesWhatTheFileCannotCarry() {
    MainWindow& w = window();
    pick(QStringLiteral("Visa"));
    choose(w.menus()->mnuCreditorChange);
    CreditorDialog* dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    dialog->password->clear();
    for (const QString& refused : {QStringLiteral("|"), QStringLiteral(","), QStringLiteral("\u4e2d")}) {
        m_program->prompter.expect(Prompt::Answer::Ok);
        type(dialog->password, QStringLiteral("a") + refused);
        QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Character not permited"));
    }
    QCOMPARE(dialog->password->text(), QStringLiteral("aaa"));
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QTRY_VERIFY(!w.creditorCommands()->dialog());
    // fromPlain splits the saved plain line back into its fields.
    QCOMPARE(CreditorEntry::fromPlain(w.creditorEntries().first()).password, QStringLiteral("aaa"));
}

void TestCreditorCommands::removeAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The removal must ask first, with a Yes/No prompt titled "Remove Creditor" that names the
// creditor in quotes. On No nothing is written. On Yes the rewritten list matches legacyLines byte
// for byte, so it is still in the scrambled form, and the combo loses the name and is left empty.
void TestCreditorCommands::removeAsksFirst() {
    QFETCH(bool, yes);
    const QByteArray before = m_program->readData(QStringLiteral("creditors.dat"));
    MainWindow& w = window();
    pick(QStringLiteral("Gas"));
    m_program->prompter.expect(yes ? Prompt::Answer::Yes : Prompt::Answer::No);
    choose(w.menus()->mnuCreditorRemove, MenuWay::Keys);
    const Prompt::Message asked = m_program->prompter.messages().last();
    QCOMPARE(asked.title, QStringLiteral("Remove Creditor"));
    QCOMPARE(asked.buttons, Prompt::Buttons::YesNo);
    QVERIFY(asked.text.contains(u"\"Gas\""));
    if (!yes) {
        QCOMPARE(m_program->readData(QStringLiteral("creditors.dat")), before);
        QCOMPARE(w.entry()->Combo1->count(), 3);
        return;
    }
    const QStringList expected{m_entries[0], m_entries[2]};
    QCOMPARE(m_program->readData(QStringLiteral("creditors.dat")), legacyLines(expected));
    QCOMPARE(w.creditorEntries(), expected);
    QCOMPARE(w.entry()->Combo1->count(), 2);
    QCOMPARE(w.entry()->Combo1->findText(QStringLiteral("Gas")), -1);
    QCOMPARE(w.entry()->Combo1->currentText(), QString());
    // Back again under the same name: the list takes it as a new creditor.
    w.entry()->Combo1->setEditText(QStringLiteral("Gas"));
    w.AddCreditor();
    QCOMPARE(readCreditorFile(m_program->dataFile(QStringLiteral("creditors.dat"))).last(), QStringLiteral("Gas| | |"));
}

// An empty box, an unknown name and a name in the wrong case all count as no choice, since the
// match is exact.
void TestCreditorCommands::noCreditorChosenIsTold_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("nothing") << "";
    QTest::newRow("a name not in the list") << "Water";
    QTest::newRow("another case") << "visa";
}

void TestCreditorCommands::noCreditorChosenIsTold() {
    QFETCH(QString, typed);
    const QByteArray before = m_program->readData(QStringLiteral("creditors.dat"));
    MainWindow& w = window();
    // setEditText, unlike pick(), selects nothing and emits no activated signal.
    w.entry()->Combo1->setEditText(typed);
    m_program->prompter.expect(Prompt::Answer::Ok);
    // Change opens no dialog, and Remove shows the same message, so the prompter holds exactly two
    // texts.
    choose(w.menus()->mnuCreditorChange);
    QVERIFY(!w.creditorCommands()->dialog());
    m_program->prompter.expect(Prompt::Answer::Ok);
    choose(w.menus()->mnuCreditorRemove);
    QCOMPARE(m_program->prompter.texts(),
             QStringList(2, QStringLiteral("Choose the creditor in the Creditor box first.")));
    QCOMPARE(m_program->readData(QStringLiteral("creditors.dat")), before);
}

// The Yes answer confirms the removal and the Ok answer closes the failure message. After the
// failed write, the window's entries, the combo count and the current name "Visa" are all
// unchanged.
void TestCreditorCommands::failedWriteLeavesListAndBox() {
    MainWindow& w = window();
    pick(QStringLiteral("Visa"));
    // A folder in the list's place: the rewrite cannot replace it.
    QVERIFY(QFile::remove(m_program->dataFile(QStringLiteral("creditors.dat"))));
    // The folder is given a child so that it is not empty.
    QVERIFY(QDir().mkpath(m_program->dataFile(QStringLiteral("creditors.dat/inside"))));
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    choose(w.menus()->mnuCreditorRemove);
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QCOMPARE(w.creditorEntries(), m_entries);
    QCOMPARE(w.entry()->Combo1->count(), 3);
    QCOMPARE(w.entry()->Combo1->currentText(), QStringLiteral("Visa"));
}

// Moves the plain list into a vault file with a password, then builds the window by hand so the
// vault-backed store is set before Form_Load reads the list. Remove, add and change then run
// through that store.
void TestCreditorCommands::encryptedListGoesThroughItsVault() {
    const QString vaultPath = m_program->dataFile(QStringLiteral("creditors.qvx"));
    const QString password = QStringLiteral("start");
    VaultMove moved =
        moveToEncrypted(m_program->dataFile(QStringLiteral("creditors.dat")), vaultPath, password, KdfCost{1, 8192});
    QVERIFY(moved.result);
    CreditorVault::Opened opened = CreditorVault::open(vaultPath, password);
    QCOMPARE(opened.status, VaultStatus::Opened);
    // window() is not used here because it would load the list from the default store.
    m_window = std::make_unique<MainWindow>(m_program->services);
    m_window->setCreditorStore(
        std::make_unique<VaultCreditorStore>(vaultPath, std::move(*opened.vault), std::move(opened.book)));
    m_window->Form_Load();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    MainWindow& w = *m_window;
    QCOMPARE(w.entry()->Combo1->count(), 3);

    pick(QStringLiteral("Visa"));
    m_program->prompter.expect(Prompt::Answer::Yes);
    choose(w.menus()->mnuCreditorRemove);
    w.entry()->Combo1->setEditText(QStringLiteral("Water"));
    w.details()->Text2[1]->setText(QStringLiteral("w"));
    w.AddCreditor();
    pick(QStringLiteral("Bank"));
    choose(w.menus()->mnuCreditorChange);
    CreditorDialog* dialog = w.creditorCommands()->dialog();
    QVERIFY(dialog);
    dialog->password->setText(QStringLiteral("n3w"));
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    QTRY_VERIFY(!w.creditorCommands()->dialog());

    // Expected order: Gas stays, Bank is changed in place, Water is appended.
    const QStringList expected{m_entries[1], QStringLiteral("Bank|bob|n3w|https://bank.example"),
                               QStringLiteral("Water|w| |")};
    // Reopening the vault with the password shows that every command wrote through it.
    QCOMPARE(CreditorVault::open(vaultPath, password).book.entries, expected);
    // The move leaves no plain list file behind.
    QVERIFY(!QFileInfo::exists(m_program->dataFile(QStringLiteral("creditors.dat"))));
    // The new password must not appear as plain bytes in the vault file.
    QVERIFY(!m_program->readData(QStringLiteral("creditors.qvx")).contains("n3w"));
}

QTEST_MAIN(TestCreditorCommands)
#include "tst_creditor_commands.moc"
