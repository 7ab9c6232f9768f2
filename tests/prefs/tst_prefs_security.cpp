/*
 * Drives the preferences dialog, Prefs, as a user would, and checks what it writes. This covers
 * the stored password, the creditor list's encryption, the clipboard seconds, the upgrade of an
 * unhashed password slot, and the breach log entry for a wrong password. storeRecord puts a
 * starting record in the settings, and dialog() builds and shows the dialog on first use with
 * FakeListForm as its list. storedItems loads whatever the dialog saved. Answers to password
 * prompts are queued with whenAsked before the click that causes them, and message answers go
 * through the prompter, which cleanup checks for leftovers.
 */
#include "prefs/pass_req.h"
#include "prefs/password_request.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"
#include "store/data_folder.h"
#include "store/password_hash.h"

#include "scripted.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Stands in for the main window's creditor list: notes what the dialog asked of it.
class FakeListForm final : public CreditorListForm {
public:
    bool encrypted() const override { return isEncrypted; }
    // Each call is noted with its password. encrypt and decrypt set the list's state from succeed,
    // so a failed decrypt leaves the list encrypted.
    bool encrypt(const QString& password) override {
        calls.append(QStringLiteral("encrypt ") + password);
        isEncrypted = succeed;
        return succeed;
    }
    bool decrypt(const QString& password) override {
        calls.append(QStringLiteral("decrypt ") + password);
        isEncrypted = !succeed;
        return succeed;
    }
    // A key change records the new password but leaves the encrypted state as it was.
    bool changeKey(const QString& newPassword) override {
        calls.append(QStringLiteral("key ") + newPassword);
        return succeed;
    }

    bool isEncrypted = false;
    // Set per row to make every list change succeed or fail.
    bool succeed = true;
    QStringList calls;
};

// Types into both password boxes. An empty password types nothing and leaves both boxes empty.
void typeTwice(PasswordSection* section, const QString& password) {
    QTest::keyClicks(section->Text3, password);
    QTest::keyClicks(section->Text4, password);
}

QByteArray entry(const QByteArray& typed) {
    // The expected breach log entry for one wrong password: the log's date and time fields, the
    // typed text between "> " and " <", and two CRLF line ends.
    return "[ 01-02-2026 ]   [ 10:55:00 ]     > " + typed + " < \r\n\r\n";
}

} // namespace

class TestPrefsSecurity final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void settingThePassword_data();
    void settingThePassword();
    void listFollowsThePassword_data();
    void listFollowsThePassword();
    void clipboardSeconds_data();
    void clipboardSeconds();
    void oldRecordIsUpgradedAfterTheRightPassword();
    void breachLogKeepsNoTextWhileEncrypted_data();
    void breachLogKeepsNoTextWhileEncrypted();

private:
    void storeRecord(const QString& password, bool atStart);
    PrefItems storedItems() const;
    Prefs& dialog();

    std::unique_ptr<TestProgram> m_program;
    // Built lazily by dialog() and reset in cleanup.
    std::unique_ptr<Prefs> m_dialog;
    // A plain member, so init assigns a fresh one to keep calls and flags from carrying over
    // between rows.
    FakeListForm m_list;
};

void TestPrefsSecurity::init() {
    m_program = std::make_unique<TestProgram>();
    m_list = FakeListForm();
}

void TestPrefsSecurity::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    // The dialog goes first, while the services it was built with still exist.
    m_dialog.reset();
    m_program.reset();
}

void TestPrefsSecurity::storeRecord(const QString& password, bool atStart) {
    PrefItems items = PrefItems::designDefaults();
    items.setState(PrefItems::PssL, atStart ? 1 : 0);
    items.setState(PrefItems::Pass, password.isEmpty() ? 0 : 1);
    // The slot holds the hash, never the password itself. An empty password leaves the slot empty
    // and Pass off.
    items.setPassword(password.isEmpty() ? QString() : hashPassword(password));
    QVERIFY(SavePreferences(m_program->settings, items));
}

PrefItems TestPrefsSecurity::storedItems() const {
    PrefItems items;
    LoadPreferences(m_program->settings, items);
    return items;
}

Prefs& TestPrefsSecurity::dialog() {
    if (!m_dialog) {
        // No parent widget. The fake list stands in for the main window's list.
        m_dialog = std::make_unique<Prefs>(m_program->services, nullptr, &m_list);
        m_dialog->show();
    }
    return *m_dialog;
}

void TestPrefsSecurity::settingThePassword_data() {
    QTest::addColumn<QString>("stored");       // empty: none
    QTest::addColumn<QString>("typed");        // the new password, typed twice; "<off>" takes off both checks
    QTest::addColumn<QString>("confirmed");    // what the second box holds, when it differs
    QTest::addColumn<QStringList>("oldGiven"); // answers to the prompt for the password in force
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("inForce"); // the password that opens afterwards; empty: none

    QTest::newRow("first password") << ""
                                    << "n3w pass"
                                    << "" << QStringList() << true << "n3w pass";
    QTest::newRow("boxes differ") << ""
                                  << "n3w pass"
                                  << "n3w pas" << QStringList() << false << "";
    QTest::newRow("changed with the old one") << "old"
                                              << "n3w"
                                              << "" << QStringList{"old"} << true << "n3w";
    QTest::newRow("old one wrong, then given up") << "old"
                                                  << "n3w"
                                                  << "" << QStringList{"guess", "<cancel>"} << false << "old";
    QTest::newRow("removed with the old one") << "old"
                                              << "<off>"
                                              << "" << QStringList{"old"} << true << "";
    QTest::newRow("kept as it is") << "old"
                                   << ""
                                   << "" << QStringList() << true << "old";
}

void TestPrefsSecurity::settingThePassword() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, confirmed);
    QFETCH(QStringList, oldGiven);
    QFETCH(bool, saved);
    QFETCH(QString, inForce);
    storeRecord(stored, true);

    Prefs& d = dialog();
    PasswordSection* section = d.password;
    // Never shown: the boxes start empty whatever is stored.
    QVERIFY(section->Text3->text().isEmpty());
    if (typed == u"<off>") {
        section->Check13->setChecked(false);
        section->Check10->setChecked(false);
    } else {
        section->Check13->setChecked(true);
        QTest::keyClicks(section->Text3, typed);
        // When the second box differs, the dialog shows one message, answered Ok below, and does
        // not save.
        QTest::keyClicks(section->Text4, confirmed.isEmpty() ? typed : confirmed);
    }
    if (!confirmed.isEmpty())
        m_program->prompter.expect(Prompt::Answer::Ok);
    // The prompt for the password in force comes during the click, so its answers are queued
    // first. "<cancel>" gives up.
    if (!oldGiven.isEmpty())
        whenAsked(oldGiven);
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // The dialog closes only on a save; it stays open after a mismatch or a cancelled prompt.
    QCOMPARE(!d.isVisible(), saved);

    const QString slot = storedItems().password();
    if (inForce.isEmpty()) {
        QVERIFY(slot.isEmpty());
    } else {
        // A stored password must be a hash that verifies against the password expected to be in
        // force.
        QVERIFY(isPasswordHash(slot));
        QVERIFY(verifyPassword(slot, inForce));
    }
    // Neither the settings' bytes nor the record they scramble hold the password itself. (A hash never has a
    // space, so a password with one cannot turn up there by chance.)
    if (typed.contains(u' ')) {
        const QByteArray bytes = m_program->settings.value(Preferences::section(), Preferences::settingKey());
        QVERIFY(!bytes.contains(typed.toLatin1()));
        QVERIFY(!Preferences::readItems(m_program->settings).join(u'|').contains(typed));
    }
    // A wrong old password is a wrong password like any other.
    if (oldGiven.size() > 1)
        QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), entry(oldGiven.constFirst().toLatin1()));
}

void TestPrefsSecurity::listFollowsThePassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("typed");     // a new password, typed twice
    QTest::addColumn<bool>("encrypt");      // the box as the user leaves it
    QTest::addColumn<QStringList>("asked"); // answers to the prompt for the password in force
    QTest::addColumn<bool>("succeed");      // what the list's change gives
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("inForce");

    QTest::newRow("on with a new password")
        << "" << false << "pw" << true << QStringList() << true << QStringList{"encrypt pw"} << "pw";
    QTest::newRow("on with the password in force")
        << "pw" << false << "" << true << QStringList{"pw"} << true << QStringList{"encrypt pw"} << "pw";
    // Giving up at the prompt leaves the list alone, so no call is made at all.
    QTest::newRow("on, then given up") << "pw" << false << "" << true << QStringList{"<cancel>"} << true
                                       << QStringList() << "pw";
    QTest::newRow("off") << "pw" << true << "" << false << QStringList{"pw"} << true << QStringList{"decrypt pw"}
                         << "pw";
    // A failed decrypt still leaves the password as it was.
    QTest::newRow("off, the list not written")
        << "pw" << true << "" << false << QStringList{"pw"} << false << QStringList{"decrypt pw"} << "pw";
    // With the list already encrypted, a new password changes the list's key instead of encrypting
    // it again.
    QTest::newRow("new password, new key")
        << "pw" << true << "n3w" << true << QStringList{"pw"} << true << QStringList{"key n3w"} << "n3w";
    // The list still opens with the old password only: that one stays in force.
    QTest::newRow("new password, key not changed")
        << "pw" << true << "n3w" << true << QStringList{"pw"} << false << QStringList{"key n3w"} << "pw";
    QTest::newRow("unchanged") << "pw" << true << "" << true << QStringList() << true << QStringList() << "pw";
}

void TestPrefsSecurity::listFollowsThePassword() {
    QFETCH(QString, stored);
    QFETCH(bool, encrypted);
    QFETCH(QString, typed);
    QFETCH(bool, encrypt);
    QFETCH(QStringList, asked);
    QFETCH(bool, succeed);
    QFETCH(QStringList, calls);
    QFETCH(QString, inForce);
    storeRecord(stored, true);
    // The fake list starts in the row's state and answers every change with the row's succeed.
    m_list.isEncrypted = encrypted;
    m_list.succeed = succeed;

    Prefs& d = dialog();
    QCheckBox* box = d.security->EncryptList;
    // The box opens showing the list's current state.
    QCOMPARE(box->isChecked(), encrypted);
    // No start password, no encryption.
    d.password->Check13->setChecked(false);
    QVERIFY(!box->isEnabled() || !box->isChecked());
    d.password->Check13->setChecked(true);
    // With no stored password and none typed, there is nothing to encrypt with, so the box stays
    // disabled.
    if (stored.isEmpty() && typed.isEmpty())
        QVERIFY(!box->isEnabled());
    typeTwice(d.password, typed);
    // Once a password is stored or typed, the box can be used.
    QVERIFY(box->isEnabled());
    box->setChecked(encrypt);
    if (!asked.isEmpty())
        whenAsked(asked);
    QTest::mouseClick(d.Command3, Qt::LeftButton);

    // The list gets exactly the calls of the row, each with the password it was given.
    QCOMPARE(m_list.calls, calls);
    const QString slot = storedItems().password();
    // Every row leaves a password in force, and the stored hash verifies against it.
    QVERIFY(verifyPassword(slot, inForce));
}

void TestPrefsSecurity::clipboardSeconds_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("items"); // in the stored record
    // At the default of 20 seconds the record keeps its 18 items; any other value adds a 19th.
    QTest::newRow("default, the record as it always was") << 20 << 18;
    QTest::newRow("never") << 0 << 19;
    QTest::newRow("a minute") << 60 << 19;
}

void TestPrefsSecurity::clipboardSeconds() {
    QFETCH(int, seconds);
    QFETCH(int, items);
    Prefs& d = dialog();
    d.security->ClipboardSeconds->setValue(seconds);
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    QCOMPARE(Preferences::readItems(m_program->settings).size(), items);
    QCOMPARE(storedItems().clipboardSeconds(), seconds);
    // A new dialog must show the stored value, not its own default.
    m_dialog.reset();
    QCOMPARE(dialog().security->ClipboardSeconds->value(), seconds);
}

void TestPrefsSecurity::oldRecordIsUpgradedAfterTheRightPassword() {
    // A record from before hashes: the password itself in its slot.
    PrefItems items = PrefItems::designDefaults();
    items.setState(PrefItems::PssL, 1);
    items.setPassword(QStringLiteral("Funf Pw"));
    QVERIFY(SavePreferences(m_program->settings, items));

    QString given;
    whenAsked({QStringLiteral("Funf Pw")});
    // The check accepts the unhashed slot and hands back the password typed, which the upgrade
    // needs to make the hash.
    QCOMPARE(StartPasswordCheck(items, m_program->services, &given), PasswordResult::Ok);
    QCOMPARE(given, QStringLiteral("Funf Pw"));
    // The upgrade writes the hash both into items and into the store.
    QVERIFY(UpgradePasswordSlot(items, m_program->services, given));
    const PrefItems stored = storedItems();
    QVERIFY(isPasswordHash(stored.password()));
    QCOMPARE(items.password(), stored.password());
    // Nothing else in the record moved.
    QCOMPARE(stored.passwordAtStart(), true);
    QCOMPARE(stored.backupPath(), items.backupPath());

    // The hash answers the next start as the password did.
    whenAsked({QStringLiteral("funf Pw"), QStringLiteral("Funf Pw")});
    // The first answer differs only in case, and the check still ends Ok with the second answer.
    QCOMPARE(StartPasswordCheck(stored, m_program->services), PasswordResult::Ok);
}

void TestPrefsSecurity::breachLogKeepsNoTextWhileEncrypted_data() {
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("plain list") << false << entry("Secrex");
    QTest::newRow("encrypted list") << true << QByteArray("[ 01-02-2026 ]   [ 10:55:00 ]     wrong password\r\n\r\n");
}

void TestPrefsSecurity::breachLogKeepsNoTextWhileEncrypted() {
    QFETCH(bool, encrypted);
    QFETCH(QByteArray, logged);
    if (encrypted)
        m_program->writeData(QStringLiteral("creditors.qvx"), "QVX");
    whenAsked({QStringLiteral("Secrex"), QStringLiteral("<cancel>")});
    // The hash is of a different password, so the first answer is wrong. The second answer
    // cancels, and the result is cancel.
    QCOMPARE(RequestPassword(m_program->services, hashPassword(QStringLiteral("Secret"))),
             std::optional<PasswordResult>(PasswordResult::cancel));
    QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), logged);
}

QTEST_MAIN(TestPrefsSecurity)
#include "tst_prefs_security.moc"
