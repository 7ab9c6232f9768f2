/*
 * Drives the preferences dialog through Qt Test the way a person would, with clicks, key presses
 * and tab order. It checks what the dialog shows, what it asks through the scripted prompter, and
 * the record it writes to the settings. Each test gets a fresh TestProgram from init. The dialog
 * is built lazily by dialog(), which shows it, waits for it to become active and counts each saved
 * signal in m_refreshes. Prompt answers are queued with expect before the action that raises them,
 * and cleanup requires that none is left pending. Stored results are read back as the record's
 * items split at '|' and compared by position, often against recordOf of a PrefItems value.
 */
#include "platform/windows_rgb.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_rules.h"
#include "prefs/prefs_sections.h"
#include "prefs/prefs_widgets.h"
#include "store/breach_log.h"
#include "store/data_folder.h"
#include "store/password_hash.h"

#include "scripted.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A record with every value away from its design default.
PrefItems unusualValues() {
    // Each setter below overwrites one field of the design defaults.
    // storedRecordComesBackUnchanged saves this record and expects the dialog to hand back an
    // identical one.
    PrefItems values = PrefItems::designDefaults();
    values.setState(PrefItems::Jan1, 2); // grey: never made by the dialog, kept when the record holds it
    values.setState(PrefItems::UsYr, 0);
    values.setText(PrefItems::JanN, QStringLiteral("archive"));
    values.setState(PrefItems::MnBK, 0);
    values.setText(PrefItems::MBKF, QStringLiteral("/mnt/safe/log.bak"));
    values.setState(PrefItems::DBdl, 1);
    values.setState(PrefItems::Shut, 1);
    values.setText(PrefItems::ShTm, QStringLiteral("45"));
    values.setState(PrefItems::Dupl, 0);
    values.setState(PrefItems::NPas, 1);
    values.setState(PrefItems::ontp, 0);
    values.setState(PrefItems::Nprf, 1);
    values.setState(PrefItems::Pass, 1);
    values.setState(PrefItems::Aids, 0);
    values.setColour(PrefItems::NoFo, 16711680);
    values.setColour(PrefItems::SiFo, 65535);
    values.setState(PrefItems::PssL, 1);
    // The password holds a space and a character outside ASCII, so the round trip also covers text
    // that is not plain ASCII.
    values.setPassword(QStringLiteral("pa ss€"));
    return values;
}

QStringList recordOf(const PrefItems& values) {
    // If buildRecord yields nothing, the record is empty, chop does nothing and the result is a
    // one-item list holding an empty string, which fails any comparison against a real record.
    QString record = Preferences::buildRecord(values).value_or(QString());
    record.chop(1); // the end mark
    return record.split(u'|');
}

// The colour a button shows, away from its caption.
QColor shownColor(QPushButton* button) {
    // grab renders the button into a pixmap; the pixel at (6, 6) lies on the button's face near
    // its corner, clear of the caption text, so it samples the fill colour.
    return button->grab().toImage().pixelColor(6, 6);
}

// Types any text, characters beyond Latin-1 included, one key event per character.
void typeText(QWidget* widget, const QString& text) {
    // Each event carries Qt::Key_unknown with the character as its text, so the widget receives
    // characters that have no key constant of their own, one press and release per character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Focus comes first so that a later Tab leaves this box and runs its on-leave handling. Select-all
// then Delete empties the box, so an empty typed string leaves it empty.
void replaceText(QLineEdit* box, const QString& typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
}

// Clicks a check box where the user does: on its box, not on the empty space its row may stretch to.
void clickBox(QCheckBox* box) {
    // x = 8 sits on the indicator at the left edge of the check box, and y is the vertical middle
    // of the widget.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

} // namespace

// Each slot is one Qt Test case, and a slot ending in _data supplies the rows for the case of the
// same name. init and cleanup run around every row, so no state passes from one test to the next.
class TestPrefsDialog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void designDefaultsWithNoRecord();
    void keyboardOrder();
    void storedRecordComesBackUnchanged();
    void fillGoesByKeyInRecordOrder_data();
    void fillGoesByKeyInRecordOrder();
    void defaultBackupPath_data();
    void defaultBackupPath();

    void okWithoutStorageName_data();
    void okWithoutStorageName();
    void endingTheDialog_data();
    void endingTheDialog();
    void recordThatCannotBeStoredKeepsTheDialog();

    void minutesBoxOnLeaving_data();
    void minutesBoxOnLeaving();
    void minutesBoxNotLeftForAnotherWindow();
    void passwordBoxesFollowTheirChecks();
    void passwordBoxKeepsOutSeparators_data();
    void passwordBoxKeepsOutSeparators();
    void neverShowAgainWarnsOnEveryClick();
    void colourButtons_data();
    void colourButtons();
    void browseButtons_data();
    void browseButtons();

    void deleteBreachLog_data();
    void deleteBreachLog();
    void showBreachLog_data();
    void showBreachLog();

private:
    // Builds the dialog only on the first call. A mainWindow passed later is ignored because the
    // existing dialog is returned.
    Prefs& dialog(QWidget* mainWindow = nullptr);
    // Reads back the items of the stored record. okWithoutStorageName expects an empty list when
    // nothing has been written.
    QStringList stored() const { return Preferences::readItems(m_program->settings); }
    void store(const QStringList& items);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<QWidget> m_mainWindow; // outlives the dialog it parents
    std::unique_ptr<Prefs> m_dialog;
    // Counts the dialog's saved signals since init; each successful OK adds one.
    int m_refreshes = 0;
};

void TestPrefsDialog::init() {
    m_program = std::make_unique<TestProgram>();
    m_refreshes = 0;
}

void TestPrefsDialog::cleanup() {
    // Checked before anything is destroyed, so a queued answer the dialog never asked for fails
    // the test that queued it.
    QCOMPARE(m_program->prompter.pending(), 0);
    // The dialog is destroyed first, then the window that may parent it, then the program whose
    // services the dialog was built with.
    m_dialog.reset();
    m_mainWindow.reset();
    m_program.reset();
}

Prefs& TestPrefsDialog::dialog(QWidget* mainWindow) {
    if (!m_dialog) {
        m_dialog = std::make_unique<Prefs>(m_program->services, mainWindow);
        // Every emission of saved is counted, so tests can tell an OK that stored from one that
        // stopped at a prompt or a failed write.
        connect(m_dialog.get(), &Prefs::saved, this, [this] { ++m_refreshes; });
        m_dialog->show();
        m_dialog->activateWindow();
        // A window that never becomes active only warns, so tests that do not rely on focus still
        // run.
        if (!QTest::qWaitForWindowActive(m_dialog.get()))
            qWarning("the preferences dialog did not become active");
    }
    return *m_dialog;
}

void TestPrefsDialog::store(const QStringList& items) {
    // The items are joined with '|' as in a stored record, so a test can write keys in any order,
    // repeat them, or include keys the dialog does not know.
    QVERIFY(Preferences::storeRecord(m_program->settings, items.join(u'|')));
}

void TestPrefsDialog::designDefaultsWithNoRecord() {
    Prefs& d = dialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Preferences - Quorvane"));
    QVERIFY(!d.isModal());

    // Each entry pairs a check box with its expected caption and its state with no stored record.
    const QList<std::tuple<QCheckBox*, const char*, Qt::CheckState>> checks = {
        {d.storage->Check1, "Automatically Store Data Base on Jan 1st", Qt::Checked},
        {d.storage->Check2, "Use Year as Filename for DB Storage", Qt::Checked},
        {d.backup->Check3, "Back Up Data Base monthly", Qt::Checked},
        {d.options->Check4, "Auto Shut Down", Qt::Unchecked},
        {d.options->Check5, "Disable Delete", Qt::Unchecked},
        {d.options->Check6, "Always On Top At Launch", Qt::Checked},
        {d.options->Check7, "Allow Duplicated Confirmation Numbers", Qt::Checked},
        {d.options->Check8, "Never Show Passwords", Qt::Unchecked},
        {d.Check9, "Never Show This Screen Again", Qt::Unchecked},
        {d.password->Check10, "Preferences Requires Password", Qt::Unchecked},
        {d.password->Check11, "mask", Qt::Checked},
        {d.focusAids->Check12, "Use focus aids", Qt::Checked},
        {d.password->Check13, "Password Required to Start Quorvane", Qt::Unchecked},
    };
    for (const auto& [box, text, state] : checks) {
        QCOMPARE(box->text(), QString::fromUtf8(text));
        QCOMPARE(box->checkState(), state);
    }
    QCOMPARE(d.options->Text1->text(), QStringLiteral("10"));
    QCOMPARE(d.options->Label2->text(), QStringLiteral("min"));
    QCOMPARE(d.password->Label4->text(), QStringLiteral("Security breach log"));
    // The documents folder is the default; what is shown is the file the backup is written to.
    const QString documents = GetSpecialFolderPath(SpecialFolder::Documents);
    // The label shows the backup file, the folder plus "/db.bak", while the record built at OK
    // holds only the folder with a trailing separator.
    QCOMPARE(d.backup->Label1->text(), documents + QStringLiteral("/db.bak"));
    QCOMPARE(d.storage->Text2->text(), QString());
    QCOMPARE(d.password->Text3->text(), QString());

    // Dependent controls agree with their boxes.
    QVERIFY(!d.storage->Text2->isEnabled());
    // Check2 is checked by default, so the storage name box and its browse button start disabled.
    QVERIFY(!d.storage->Command2->isEnabled());
    // Neither password check is set, so the password box and its mask check start disabled.
    QVERIFY(!d.password->Text3->isEnabled());
    QVERIFY(!d.password->Check11->isEnabled());
    QCOMPARE(d.password->Text3->echoMode(), QLineEdit::Password);
    QVERIFY(d.options->Text1->isEnabled());
    QVERIFY(d.focusAids->Command5[0]->isEnabled() && d.focusAids->Command5[1]->isEnabled());
    // BackColor returns the stored integer colour; shownColor is compared through fromWindowsRgb,
    // so each button must paint the colour it holds.
    QCOMPARE(d.focusAids->BackColor(0), 255);
    QCOMPARE(d.focusAids->BackColor(1), 49152);
    QCOMPARE(shownColor(d.focusAids->Command5[0]), fromWindowsRgb(255));
    QCOMPARE(shownColor(d.focusAids->Command5[1]), fromWindowsRgb(49152));

    // Every control answers to its design name; every box to its caption.
    for (const char* name :
         {"Check1",   "Check2",      "Check3",          "Check4",      "Check5",   "Check6",   "Check7",
          "Check8",   "Check9",      "Check10",         "Check11",     "Check12",  "Check13",  "Text1",
          "Text2",    "Text3",       "Label1",          "Label2",      "Label4",   "Command1", "Command2",
          "Command3", "Command4",    "Command5(0)",     "Command5(1)", "Command6", "Command7", "Text4",
          "Label5",   "EncryptList", "ClipboardSeconds"})
        QVERIFY2(d.findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(d.options->Text1->accessibleName(), QStringLiteral("Auto Shut Down minutes"));
    QCOMPARE(d.storage->Text2->accessibleName(), QStringLiteral("File name"));
    QCOMPARE(d.password->Text3->accessibleName(), QStringLiteral("New password"));
    QCOMPARE(d.password->Text4->accessibleName(), QStringLiteral("Confirm password"));
    QCOMPARE(d.password->Label5->text(), QStringLiteral("No password is set."));
    // Encryption needs the start password.
    QVERIFY(!d.security->EncryptList->isEnabled());
    QCOMPARE(d.security->ClipboardSeconds->value(), 20);
    QVERIFY(d.Command3->isDefault());
    QCOMPARE(d.Command3->text(), QStringLiteral("&Ok"));
    QCOMPARE(d.Command4->text(), QStringLiteral("&Cancel"));

    // OK at once stores the design defaults.
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // The expected record is the design defaults with MBKF set to the documents folder plus a
    // separator, as defaultBackupPath produces it.
    PrefItems defaults = PrefItems::designDefaults();
    defaults.setText(PrefItems::MBKF, documents + u'/');
    QCOMPARE(stored(), recordOf(defaults));
    // A single OK gives exactly one saved signal, and the dialog then hides.
    QCOMPARE(m_refreshes, 1);
    QVERIFY(!d.isVisible());
}

void TestPrefsDialog::keyboardOrder() {
    Prefs& d = dialog();
    // Unchecking Check2 and checking Check10 enable the storage and password boxes, so they join
    // the tab chain that the expected list walks through.
    d.storage->Check2->setChecked(false);
    d.password->Check10->setChecked(true);
    const QList<QWidget*> expected = {d.storage->Check1,
                                      d.storage->Check2,
                                      d.storage->Text2,
                                      d.storage->Command2,
                                      d.backup->Check3,
                                      d.backup->Command1,
                                      d.options->Check5,
                                      d.options->Check7,
                                      d.options->Check8,
                                      d.options->Check6,
                                      d.options->Check4,
                                      d.options->Text1,
                                      d.password->Check13,
                                      d.password->Check10,
                                      d.password->Text3,
                                      d.password->Check11,
                                      d.password->Text4,
                                      d.password->Command6,
                                      d.password->Command7,
                                      d.security->ClipboardSeconds,
                                      d.focusAids->Check12,
                                      d.focusAids->Command5[0],
                                      d.focusAids->Command5[1],
                                      d.Check9,
                                      d.Command3,
                                      d.Command4};
    d.storage->Check1->setFocus();
    QList<QWidget*> visited = {QApplication::focusWidget()};
    // Tabbing starts from Check1, which is already in visited, so it runs expected.size() - 1
    // times; a shorter chain that wraps around shows up as a mismatch in the comparison.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget());
    }
    QCOMPARE(visited, expected);
}

void TestPrefsDialog::storedRecordComesBackUnchanged() {
    PrefItems values = unusualValues();
    // SavePreferences writes the record directly, without the dialog, so the dialog's reading of
    // it is tested apart from its writing.
    QVERIFY(SavePreferences(m_program->settings, values));
    const QStringList before = stored();

    Prefs& d = dialog();
    // Comparing built records checks every field the dialog loaded, including the grey Jan1 state
    // and the password, which no widget shows.
    QCOMPARE(Preferences::buildRecord(d.values()), Preferences::buildRecord(unusualValues()));
    QVERIFY(d.storage->Text2->isEnabled());
    QCOMPARE(d.storage->Text2->text(), QStringLiteral("archive"));
    QVERIFY(d.password->Text3->isEnabled());
    QCOMPARE(d.password->Text3->echoMode(), QLineEdit::Password);
    // Aids=0 disables the colour buttons, yet the first still shows its stored colour.
    QVERIFY(!d.focusAids->Command5[0]->isEnabled());
    QCOMPARE(shownColor(d.focusAids->Command5[0]), fromWindowsRgb(16711680));
    // Shown from the record, the "never again" box warns of nothing.
    QVERIFY(m_program->prompter.messages().isEmpty());

    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // OK with nothing changed rewrites the same items, but still emits saved once.
    QCOMPARE(stored(), before);
    QCOMPARE(m_refreshes, 1);
}

void TestPrefsDialog::fillGoesByKeyInRecordOrder_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("storageName");
    QTest::addColumn<bool>("storageNameEnabled");
    QTest::addColumn<bool>("shutDown");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("passwordEnabled");
    QTest::addColumn<bool>("colourButtonsEnabled");

    // UsYr=1 keeps Check2 checked, so the name is loaded into a disabled box.
    QTest::newRow("name after the dated check")
        << QStringList{"UsYr=1", "JanN=archive"} << "archive" << false << false << "" << false << true;
    // Setting a box to the state it already has runs no rule: the name stays, in a disabled box.
    QTest::newRow("name before the dated check, already checked")
        << QStringList{"JanN=archive", "UsYr=1"} << "archive" << false << false << "" << false << true;
    // UsYr=0 unchecks the box, the name is loaded, and UsYr=1 then checks it again, which clears
    // the name and disables the box.
    QTest::newRow("name before the dated check")
        << QStringList{"UsYr=0", "JanN=archive", "UsYr=1"} << "" << false << false << "" << false << true;
    QTest::newRow("undated name") << QStringList{"UsYr=0", "JanN=archive"} << "archive" << true << false << "" << false
                                  << true;
    // "yes" is not a number, so filling stops there. Shut=1 is already applied, but the later
    // UsYr=0 and JanN are never read, and the default checked box leaves the name empty and
    // disabled.
    QTest::newRow("stops at a check that is no number")
        << QStringList{"Shut=1", "UsYr=yes", "UsYr=0", "JanN=archive"} << "" << false << true << "" << false << true;
    // Keys must match exactly: "shut" and the unknown key are skipped without stopping, and the
    // UsYr=0 after them is still applied.
    QTest::newRow("unknown and differently cased keys left out")
        << QStringList{"shut=1", "ABCD=1", "UsYr=0"} << "" << true << false << "" << false << true;
    // With neither password check set, the stored password is still kept in the values, while the
    // box stays disabled.
    QTest::newRow("password with neither check")
        << QStringList{"1asdrtyuh=pw"} << "" << false << false << "pw" << false << true;
    // Clearing Pass after the password runs the rule that drops it when no check wants a password.
    QTest::newRow("password check cleared after the password")
        << QStringList{"Pass=1", "1asdrtyuh=pw", "Pass=0"} << "" << false << false << "" << false << true;
    // PssL=1 still wants a password, so clearing Pass neither drops it nor disables the box.
    QTest::newRow("start password keeps the box")
        << QStringList{"PssL=1", "1asdrtyuh=pw", "Pass=0"} << "" << false << false << "pw" << true << true;
    QTest::newRow("focus aids off") << QStringList{"Aids=0"} << "" << false << false << "" << false << false;
    QTest::newRow("focus aids back on") << QStringList{"Aids=0", "Aids=1"} << "" << false << false << "" << false
                                        << true;
}

void TestPrefsDialog::fillGoesByKeyInRecordOrder() {
    QFETCH(QStringList, items);
    QFETCH(QString, storageName);
    QFETCH(bool, storageNameEnabled);
    QFETCH(bool, shutDown);
    QFETCH(QString, password);
    QFETCH(bool, passwordEnabled);
    QFETCH(bool, colourButtonsEnabled);

    // The record must be stored before dialog() is called, because the dialog reads it when built.
    store(items);
    Prefs& d = dialog();
    QCOMPARE(d.storage->Text2->text(), storageName);
    QCOMPARE(d.storage->Text2->isEnabled(), storageNameEnabled);
    QCOMPARE(d.storage->Command2->isEnabled(), storageNameEnabled);
    QCOMPARE(d.options->Check4->isChecked(), shutDown);
    // The stored password is kept, or dropped with both checks, and never shown.
    QCOMPARE(d.values().password(), password);
    QVERIFY(d.password->Text3->text().isEmpty());
    QCOMPARE(d.password->Text3->isEnabled(), passwordEnabled);
    QCOMPARE(d.focusAids->Command5[0]->isEnabled(), colourButtonsEnabled);
    QCOMPARE(d.focusAids->Command5[1]->isEnabled(), colourButtonsEnabled);
}

void TestPrefsDialog::defaultBackupPath_data() {
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("path");
    // A missing separator is added to the documents folder.
    QTest::newRow("documents folder") << "/home/ann/Documents"
                                      << "/home/ann/Documents/";
    // A folder that already ends with a separator does not get a second one.
    QTest::newRow("already ends with a separator") << "/home/ann/Documents/"
                                                   << "/home/ann/Documents/";
    // An empty documents folder gives an empty path.
    QTest::newRow("no documents folder") << ""
                                         << "";
    // A folder with characters outside the code page gives an empty path.
    QTest::newRow("outside the code page") << QStringLiteral("/home/Дмитрий/Documents") << "";
    // A folder holding '|' would split the record, so it too gives an empty path.
    QTest::newRow("record separator") << "/home/a|b/Documents"
                                      << "";
}

void TestPrefsDialog::defaultBackupPath() {
    QFETCH(QString, documents);
    QFETCH(QString, path);
    QCOMPARE(PrefsRules::defaultBackupPath(documents), path);
}

void TestPrefsDialog::okWithoutStorageName_data() {
    QTest::addColumn<Prompt::Answer>("answer");
    QTest::newRow("Ok keeps the default name") << Prompt::Answer::Ok;
    QTest::newRow("Cancel goes back") << Prompt::Answer::Cancel;
}

void TestPrefsDialog::okWithoutStorageName() {
    QFETCH(Prompt::Answer, answer);
    Prefs& d = dialog();
    // Check2 starts checked, so this click unchecks it and leaves an empty, enabled name box.
    clickBox(d.storage->Check2);
    QVERIFY(d.storage->Text2->isEnabled());
    // The answer is queued before the click because the prompt is raised and answered during the
    // click.
    m_program->prompter.expect(answer);
    QTest::mouseClick(d.Command3, Qt::LeftButton);

    QCOMPARE(m_program->prompter.messages().size(), 1);
    const Prompt::Message& message = m_program->prompter.messages().constFirst();
    QCOMPARE(message.text,
             QStringLiteral("No value assigned for Storage Filename. Click Ok to keep the default filename"));
    QCOMPARE(message.title, QStringLiteral("Configuration Error"));
    QCOMPARE(message.buttons, Prompt::Buttons::OkCancel);
    QCOMPARE(message.icon, Prompt::Icon::None);

    if (answer == Prompt::Answer::Ok) {
        QVERIFY(!d.isVisible());
        const QStringList items = stored();
        // With Ok, the year naming is checked again and the name is stored empty, as items 1 and 2
        // of the record.
        QCOMPARE(items.value(1), QStringLiteral("UsYr=1"));
        QCOMPARE(items.value(2), QStringLiteral("JanN="));
        QCOMPARE(m_refreshes, 1);
    } else {
        QVERIFY(d.isVisible());
        // With Cancel, nothing is written, no saved signal fires, and the dialog stays open with
        // Check2 still unchecked.
        QVERIFY(stored().isEmpty());
        QCOMPARE(m_refreshes, 0);
        QVERIFY(!d.storage->Check2->isChecked());
    }
}

void TestPrefsDialog::endingTheDialog_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Ok") << "ok" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("window closed") << "close" << false;
    QTest::newRow("destroyed") << "destroy" << false;
}

void TestPrefsDialog::endingTheDialog() {
    QFETCH(QString, how);
    QFETCH(bool, saves);

    m_mainWindow = std::make_unique<QWidget>();
    QWidget& mainWindow = *m_mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // Showing the dialog hides the main window passed as its parent, as the next line checks.
    Prefs& d = dialog(&mainWindow);
    QVERIFY(!mainWindow.isVisible());
    // Check5 starts unchecked, so toggling it makes a save show as DBdl=1 at item 5.
    clickBox(d.options->Check5);

    if (how == u"ok")
        QTest::mouseClick(d.Command3, Qt::LeftButton);
    else if (how == u"enter")
        QTest::keyClick(d.options->Check5, Qt::Key_Return);
    else if (how == u"cancel")
        QTest::mouseClick(d.Command4, Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(d.options->Check5, Qt::Key_Escape);
    else if (how == u"close")
        d.close();
    else
        m_dialog.reset();

    // Destroying the dialog leaves m_dialog null; every other way of ending only hides it.
    QVERIFY(!m_dialog || !m_dialog->isVisible());
    // In every way of ending, the main window is shown again.
    QVERIFY(mainWindow.isVisible());
    QCOMPARE(m_refreshes, saves ? 1 : 0);
    // value(5) gives an empty string when nothing has been stored, which is the expectation for
    // every way that does not save.
    QCOMPARE(stored().value(5), saves ? QStringLiteral("DBdl=1") : QString());
}

void TestPrefsDialog::recordThatCannotBeStoredKeepsTheDialog() {
    Prefs& d = dialog();
    // The settings file's place is taken by a folder: nothing can be written there.
    QVERIFY(QDir().mkpath(m_program->dir.filePath(QStringLiteral("settings.ini"))));
    m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // texts lists the text of each prompt raised; here only the failure message is shown.
    QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("Failed to Save Preferences")});
    QVERIFY(d.isVisible());
    // Nothing new to apply: the main window keeps the record it has.
    QCOMPARE(m_refreshes, 0);
}

void TestPrefsDialog::minutesBoxOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A value below 2, an empty box or text that is not a number is shown as 2 on leaving; 2 and
    // above are kept as typed.
    QTest::newRow("one") << "1"
                         << "2";
    QTest::newRow("empty") << ""
                           << "2";
    QTest::newRow("not a number") << "soon"
                                  << "2";
    QTest::newRow("two") << "2"
                         << "2";
    QTest::newRow("fifteen") << "15"
                             << "15";
}

void TestPrefsDialog::minutesBoxOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Prefs& d = dialog();
    replaceText(d.options->Text1, typed);
    // Typing alone changes nothing; the check runs only when focus leaves the box.
    QCOMPARE(d.options->Text1->text(), typed);
    // Tab moves focus to the next control, which makes the box run its leaving check.
    QTest::keyClick(d.options->Text1, Qt::Key_Tab);
    QVERIFY(!d.options->Text1->hasFocus());
    QCOMPARE(d.options->Text1->text(), shown);
}

void TestPrefsDialog::minutesBoxNotLeftForAnotherWindow() {
    Prefs& d = dialog();
    replaceText(d.options->Text1, "1");
    QVERIFY(d.options->Text1->hasFocus());
    // Another window in front and back again: the person never left the box.
    QWidget other;
    // Focus leaving for another window and coming back is not leaving the box, so the "1" stays
    // until the Tab below.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QVERIFY(d.options->Text1->hasFocus());
    QCOMPARE(d.options->Text1->text(), QStringLiteral("1"));
    QTest::keyClick(d.options->Text1, Qt::Key_Tab);
    QCOMPARE(d.options->Text1->text(), QStringLiteral("2"));
}

void TestPrefsDialog::passwordBoxesFollowTheirChecks() {
    Prefs& d = dialog();
    // Checking Check13 also checks Check10 and enables the password box and its mask check.
    clickBox(d.password->Check13);
    QVERIFY(d.password->Check10->isChecked());
    QVERIFY(d.password->Text3->isEnabled());
    QVERIFY(d.password->Check11->isEnabled());
    QTest::keyClicks(d.password->Text3, QStringLiteral("pw"));

    // The start password still needs the box.
    clickBox(d.password->Check10);
    QVERIFY(!d.password->Check10->isChecked());
    QVERIFY(d.password->Text3->isEnabled());
    QCOMPARE(d.password->Text3->text(), QStringLiteral("pw"));

    // Neither wants a password any more: the box empties; the mask box keeps its state.
    clickBox(d.password->Check13);
    QVERIFY(!d.password->Text3->isEnabled());
    QCOMPARE(d.password->Text3->text(), QString());
    QVERIFY(d.password->Check11->isEnabled());

    clickBox(d.password->Check10);
    QVERIFY(d.password->Text3->isEnabled());
    QTest::keyClicks(d.password->Text3, QStringLiteral("abc"));
    // Check11 is checked by default, so the box shows masked characters; clicking it off shows the
    // plain text.
    QCOMPARE(d.password->Text3->displayText(), QStringLiteral("***"));
    clickBox(d.password->Check11);
    QCOMPARE(d.password->Text3->displayText(), QStringLiteral("abc"));
    // Clearing the last check that wants a password empties the box and disables both it and the
    // mask check.
    clickBox(d.password->Check10);
    QVERIFY(!d.password->Text3->isEnabled());
    QVERIFY(!d.password->Check11->isEnabled());
    QCOMPARE(d.password->Text3->text(), QString());
}

void TestPrefsDialog::passwordBoxKeepsOutSeparators_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("messages");
    // ':' and '|' are dropped silently wherever they appear, whether typed or pasted.
    QTest::newRow("typed at the end") << "ab:c|" << false << "abc" << QStringList();
    QTest::newRow("pasted") << "x|y:z" << true << "xyz" << QStringList();
    // A character outside the code page is dropped and a message is raised for it.
    QTest::newRow("outside the code page")
        << QStringLiteral("pΩ") << false << "p" << QStringList{"Character not permited"};
}

void TestPrefsDialog::passwordBoxKeepsOutSeparators() {
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    QFETCH(QStringList, messages);
    // One Ok is queued for each message the row expects.
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_program->prompter.expect(Prompt::Answer::Ok);

    Prefs& d = dialog();
    clickBox(d.password->Check10);
    d.password->Text3->setFocus();
    if (pasted) {
        QApplication::clipboard()->setText(typed);
        // Ctrl+V pastes the clipboard text into the focused password box.
        QTest::keyClick(d.password->Text3, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(d.password->Text3, typed);
    }
    QCOMPARE(d.password->Text3->text(), kept);
    QCOMPARE(m_program->prompter.texts(), messages);

    // Confirmed, what is kept is the password's hash, never the password.
    typeText(d.password->Text4, kept);
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // Item 17 holds the password; mid(10) drops the nine-character key and its '=' to leave the
    // stored hash, which must verify against the kept text.
    const QString item = stored().value(17);
    QVERIFY(item.startsWith(QStringLiteral("1asdrtyuh=$argon2id$")));
    QVERIFY(verifyPassword(item.mid(10), kept));
}

void TestPrefsDialog::neverShowAgainWarnsOnEveryClick() {
    // Two clicks and one Space press each warn, checking and unchecking alike, so three Ok answers
    // are queued.
    for (int i = 0; i < 3; ++i)
        m_program->prompter.expect(Prompt::Answer::Ok);
    Prefs& d = dialog();
    clickBox(d.Check9);
    clickBox(d.Check9);
    QVERIFY(!d.Check9->isChecked());
    d.Check9->setFocus();
    // Space toggles the focused check box, so the keyboard raises the warning just as a click
    // does.
    QTest::keyClick(d.Check9, Qt::Key_Space);
    QVERIFY(d.Check9->isChecked());

    QCOMPARE(m_program->prompter.messages().size(), 3);
    for (const Prompt::Message& message : m_program->prompter.messages()) {
        QCOMPARE(message.text,
                 QStringLiteral("If you mark this option you will not be able to modify settings in the future\r\n"
                                "In the event you need to make changes, a new installation will be needed to reset "
                                "this mark"));
        QCOMPARE(message.title, QStringLiteral("Warning!!!"));
        QCOMPARE(message.icon, Prompt::Icon::Exclamation);
        QCOMPARE(message.buttons, Prompt::Buttons::Ok);
    }
}

void TestPrefsDialog::colourButtons_data() {
    QTest::addColumn<int>("index");
    // An empty optional stands for a colour dialog that was cancelled.
    QTest::addColumn<std::optional<int>>("chosen");
    QTest::addColumn<int>("colour");
    QTest::newRow("no focus chosen") << 0 << std::optional<int>(0x00FFFF) << 0x00FFFF;
    QTest::newRow("focus chosen") << 1 << std::optional<int>(0xFF0000) << 0xFF0000;
    // A cancelled choice keeps the design default that designDefaultsWithNoRecord expects for
    // button 1.
    QTest::newRow("cancelled keeps the colour") << 1 << std::optional<int>() << 49152;
}

void TestPrefsDialog::colourButtons() {
    QFETCH(int, index);
    QFETCH(std::optional<int>, chosen);
    QFETCH(int, colour);

    Prefs& d = dialog();
    // Queues the colour picker's answer; the picker shows up in texts as "<colour>".
    m_program->prompter.expectColor(chosen);
    QTest::mouseClick(d.focusAids->Command5[size_t(index)], Qt::LeftButton);
    QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("<colour>")});
    QCOMPARE(d.focusAids->BackColor(index), colour);
    QCOMPARE(shownColor(d.focusAids->Command5[size_t(index)]), fromWindowsRgb(colour));

    // Without focus aids the buttons choose nothing.
    clickBox(d.focusAids->Check12);
    QTest::mouseClick(d.focusAids->Command5[size_t(index)], Qt::LeftButton);
    QCOMPARE(m_program->prompter.messages().size(), 1);

    QTest::mouseClick(d.Command3, Qt::LeftButton);
    // Items 14 and 15 hold the two colours; keys() gives the item prefix at each position.
    QCOMPARE(stored().value(14 + index), Preferences::keys().at(14 + index) + QString::number(colour));
}

void TestPrefsDialog::browseButtons_data() {
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown"); // empty: unchanged
    QTest::addColumn<QStringList>("messages");
    // The backup label shows the full chosen path, while the storage box shows only the file name.
    QTest::newRow("back-up file") << true << "/mnt/safe/quorvane.bak"
                                  << "/mnt/safe/quorvane.bak" << QStringList{"<save file>"};
    QTest::newRow("back-up cancelled") << true << ""
                                       << "" << QStringList{"<save file>"};
    // A path the record cannot hold is refused with a message, and the label stays as it was.
    QTest::newRow("back-up path the record cannot hold")
        << true << QStringLiteral("/mnt/Ωmega/log.bak") << "" << QStringList{"<save file>", "Character not permited"};
    QTest::newRow("storage name") << false << "/elsewhere/archive.db"
                                  << "archive.db" << QStringList{"<open file>"};
    QTest::newRow("storage cancelled") << false << ""
                                       << "" << QStringList{"<open file>"};
}

void TestPrefsDialog::browseButtons() {
    QFETCH(bool, backup);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);

    Prefs& d = dialog();
    // Unchecking Check2 and typing a name gives the storage box a non-empty value, so OK raises no
    // missing-name prompt.
    clickBox(d.storage->Check2);
    QTest::keyClicks(d.storage->Text2, QStringLiteral("typed"));
    const QString before = backup ? d.backup->Label1->text() : d.storage->Text2->text();
    // The record value is read apart from the label, because the backup label shows a file while
    // the record holds a folder.
    const QString storedBefore = backup ? d.values().backupPath() : d.values().storageName();
    m_program->prompter.expectFile(chosen);
    // A second prompt, the refusal, needs its own Ok.
    if (messages.size() > 1)
        m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(backup ? d.backup->Command1 : d.storage->Command2, Qt::LeftButton);

    QCOMPARE(m_program->prompter.texts(), messages);
    QCOMPARE(backup ? d.backup->Label1->text() : d.storage->Text2->text(), shown.isEmpty() ? before : shown);
    QTest::mouseClick(d.Command3, Qt::LeftButton);
    const QStringList items = stored();
    // Items 4 and 2 hold the backup path and the storage name.
    QCOMPARE(backup ? items.value(4) : items.value(2),
             (backup ? QStringLiteral("MBKF=") : QStringLiteral("JanN=")) + (shown.isEmpty() ? storedBefore : shown));
}

void TestPrefsDialog::deleteBreachLog_data() {
    QTest::addColumn<QString>("log"); // "none", "hidden", "folder"
    QTest::addColumn<QString>("message");
    QTest::addColumn<Prompt::Icon>("icon");
    QTest::newRow("no log") << "none"
                            << "Failed to delete" << Prompt::Icon::Critical;
    QTest::newRow("hidden log") << "hidden"
                                << "Action successful" << Prompt::Icon::None;
    QTest::newRow("a folder in its place") << "folder"
                                           << "Failed to delete" << Prompt::Icon::Critical;
}

void TestPrefsDialog::deleteBreachLog() {
    QFETCH(QString, log);
    QFETCH(QString, message);
    QFETCH(Prompt::Icon, icon);

    // ProgramFiles gives the breach log's path inside the test program's folder.
    const ProgramFiles files(m_program->folder());
    if (log == u"hidden")
        QVERIFY(LogSecurityBreach(files, QStringLiteral("guess"), m_program->clock.now()));
    if (log == u"folder") {
        // A folder at the log's path, with a file put inside it, makes the delete fail.
        QVERIFY(QDir().mkpath(files.breachLog()));
        m_program->writeData(QStringLiteral("seqbreach.log/kept"), "x");
    }
    m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(dialog().password->Command6, Qt::LeftButton);

    QCOMPARE(m_program->prompter.texts(), QStringList{message});
    const Prompt::Message& shown = m_program->prompter.messages().constFirst();
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.title, QStringLiteral("Quorvane"));
    QCOMPARE(shown.buttons, Prompt::Buttons::Ok);
    // The log is gone afterwards in every row except the one where a folder takes its place.
    QCOMPARE(QFileInfo::exists(files.breachLog()), log == u"folder");
}

void TestPrefsDialog::showBreachLog_data() {
    QTest::addColumn<bool>("logged");
    QTest::newRow("no log") << false;
    QTest::newRow("log") << true;
}

void TestPrefsDialog::showBreachLog() {
    QFETCH(bool, logged);
    const ProgramFiles files(m_program->folder());
    // With a breach logged, the shell is asked to open the log and no prompt is raised, so no
    // answer is queued.
    if (logged)
        QVERIFY(LogSecurityBreach(files, QStringLiteral("guess"), m_program->clock.now()));
    else
        m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::mouseClick(dialog().password->Command7, Qt::LeftButton);

    if (logged) {
        QCOMPARE(m_program->shell.opened, QList<QUrl>{QUrl::fromLocalFile(files.breachLog())});
        QVERIFY(m_program->prompter.messages().isEmpty());
    } else {
        QVERIFY(m_program->shell.opened.isEmpty());
        QCOMPARE(m_program->prompter.texts(), QStringList{QStringLiteral("Failed to open")});
        QCOMPARE(m_program->prompter.messages().constFirst().icon, Prompt::Icon::Information);
    }
}

// QTEST_MAIN creates the QApplication the widgets need and runs every test slot.
QTEST_MAIN(TestPrefsDialog)
#include "tst_prefs_dialog.moc"
