/*
 * Drives the Settings command (mnuprefs_Click) from a real main window and checks what surrounds
 * the preferences dialog. This covers the password asked first, the main window hidden while the
 * dialog is open and shown again afterwards, at most one dialog at a time, and a saved record that
 * closes the command for good. Each test writes its settings with storePreferences before window()
 * first opens the main window, so the stored values are in place when it opens. runCommand hands
 * the command callbacks that count refreshes and drop-on-top calls, which the tests then compare.
 */
#include "app/entry_area.h"
#include "app/main_window.h"
#include "prefs/pass_req.h"
#include "prefs/password_request.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"
#include "prefs/settings_command.h"

#include "scripted.h"

#include <functional>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The password that the rows store; the wrong answers "secret" and "a" differ from it.
const QString Stored = QStringLiteral("Secret");

// Collects the visible top-level widgets that carry the given object name. qobject_cast gives null
// for a widget of another type, so such a widget still adds an entry to the count.
template <typename Window> QList<Window*> shown(const QString& name) {
    QList<Window*> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == name && window->isVisible())
            found.append(qobject_cast<Window*>(window));
    }
    return found;
}

// One breach-log record as written, stamped with the test clock's time. The log is compared byte
// for byte, so the expected file is these records joined in order.
QByteArray entry(const QByteArray& typed) {
    return "[ 01-02-2026 ]   [ 10:55:00 ]     > " + typed + " < \r\n\r\n";
}

// Clicks a check box where the user does: on its box, not on the empty space its row may stretch to.
void clickBox(QCheckBox* box) {
    // Clicks at x 8, half-way down the box's height.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

} // namespace

// The Settings command from the main window's side: the password, the window hidden and shown again, and
// what a saved record changes there.
class TestPrefsDialogCommand final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void passwordBeforeTheDialog_data();
    void passwordBeforeTheDialog();
    void closedForGood();
    void oneDialogAtATime();
    void savedRecordTakesEffectInTheMainWindow();

private:
    MainWindow& window();
    Prefs* runCommand();
    void storePreferences(const PrefItems& values);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    int m_refreshes = 0;
    int m_dropsOnTop = 0;
};

// Each test gets a fresh program and zeroed counters. The window stays unopened until window() is
// first called.
void TestPrefsDialogCommand::init() {
    m_program = std::make_unique<TestProgram>();
    m_refreshes = 0;
    m_dropsOnTop = 0;
}

// The order matters. Scripted prompts and waiting requests are checked first, then the window
// goes. Posted deferred deletes are then delivered, so a dialog already closed has really gone
// before the check that none is shown. The program goes last, after everything built on its
// services.
void TestPrefsDialogCommand::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    QVERIFY(!passwordRequestWaiting());
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shown<Prefs>(QStringLiteral("Prefs")).isEmpty());
    m_program.reset();
}

// Opens the main window on first use only, so a test can store preferences before it exists.
MainWindow& TestPrefsDialogCommand::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

// Runs the command against the window's current items. The refresh callback counts calls and
// reapplies the window's preferences, so a test can tell a save (one refresh) from leaving without
// one (none). The third callback counts drop-on-top calls.
Prefs* TestPrefsDialogCommand::runCommand() {
    MainWindow& w = window();
    return mnuprefs_Click(
        m_program->services, w.prefItems(), &w,
        [this] {
            ++m_refreshes;
            m_window->ApplyWindowPreferences();
        },
        [] { return true; }, [this] { ++m_dropsOnTop; });
}

void TestPrefsDialogCommand::storePreferences(const PrefItems& values) {
    PrefItems stored = values;
    QVERIFY(SavePreferences(m_program->settings, stored));
}

// Each row gives the Pass state, the stored password, the answers fed to the password dialog,
// whether the dialog opens, the prompt texts expected and the exact log bytes. "required, none
// stored" opens without asking, because the password is empty.
void TestPrefsDialogCommand::passwordBeforeTheDialog_data() {
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("typed"); // empty: no prompt expected
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("log");

    QTest::newRow("not required") << 0 << Stored << QStringList() << true << QStringList() << QByteArray();
    QTest::newRow("required, none stored") << 1 << QString() << QStringList() << true << QStringList() << QByteArray();
    QTest::newRow("right password") << 1 << Stored << QStringList{Stored} << true << QStringList() << QByteArray();
    QTest::newRow("wrong, then right") << 1 << Stored << QStringList{"secret", Stored} << true << QStringList()
                                       << entry("secret");
    QTest::newRow("three wrong") << 1 << Stored << QStringList{"a", "b", "c"} << false << QStringList{"Access Forbiden"}
                                 << entry("a") + entry("b") + entry("c");
    QTest::newRow("wrong, then cancelled")
        << 1 << Stored << QStringList{"a", "<cancel>"} << false << QStringList() << entry("a");
}

void TestPrefsDialogCommand::passwordBeforeTheDialog() {
    QFETCH(int, pass);
    QFETCH(QString, password);
    QFETCH(QStringList, typed);
    QFETCH(bool, opens);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, log);

    PrefItems values = PrefItems::designDefaults();
    values.setState(PrefItems::Pass, pass);
    values.setPassword(password);
    // No yearly storage while the password is checked: this is about the password alone.
    values.setState(PrefItems::Jan1, 0);
    storePreferences(values);
    // One scripted Ok per expected message, so cleanup finds no prompt left pending.
    for (qsizetype i = 0; i < messages.size(); ++i)
        m_program->prompter.expect(Prompt::Answer::Ok);
    MainWindow& w = window();
    if (!typed.isEmpty())
        whenAsked(typed);

    // A QPointer, so the later checks see null once the dialog has deleted itself.
    const QPointer<Prefs> dialog = runCommand();
    // The drop-on-top callback runs once in every row, whether the password is refused or
    // accepted.
    QCOMPARE(m_dropsOnTop, 1);
    QCOMPARE(dialog != nullptr, opens);
    QCOMPARE(shown<Prefs>(QStringLiteral("Prefs")).size(), opens ? 1 : 0);
    QVERIFY(shown<PassReq>(QStringLiteral("PassReq")).isEmpty());
    // The main window is hidden exactly while the dialog is open; when the dialog is refused, the
    // window stays visible.
    QCOMPARE(w.isVisible(), !opens);
    QCOMPARE(m_program->prompter.texts(), messages);
    QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), log);

    // Command4 shows the window again and the dialog deletes itself later. No refresh runs, so
    // nothing was saved.
    if (dialog) {
        QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_refreshes, 0);
    }
}

// With Nprf stored on, the command returns null before dropping anything on top and leaves the
// window shown.
void TestPrefsDialogCommand::closedForGood() {
    PrefItems values = PrefItems::designDefaults();
    values.setState(PrefItems::Nprf, 1);
    storePreferences(values);
    QCOMPARE(runCommand(), nullptr);
    QVERIFY(window().isVisible());
    QCOMPARE(m_dropsOnTop, 0);
}

// A second call while the first dialog is open returns that same dialog instead of making another.
void TestPrefsDialogCommand::oneDialogAtATime() {
    Prefs* first = runCommand();
    QVERIFY(first);
    QCOMPARE(runCommand(), first);
    QCOMPARE(shown<Prefs>(QStringLiteral("Prefs")).size(), 1);
    // Closed here so that cleanup finds no Prefs shown.
    first->close();
}

// Traces a save. The first two Command5 clicks take the scripted colours. The two checks change
// options, with Check9 raising a warning that the scripted Ok answers. Command3 then saves: one
// refresh, the window shown again and the new values applied.
void TestPrefsDialogCommand::savedRecordTakesEffectInTheMainWindow() {
    MainWindow& w = window();
    QCOMPARE(w.focusColor(), 65280);
    QCOMPARE(w.noFocusColor(), 255);
    QVERIFY(!w.prefItems().isOn(PrefItems::Nprf));

    const QPointer<Prefs> dialog = runCommand();
    QVERIFY(dialog);
    QVERIFY(!w.isVisible());
    // Command5[0] sets the no-focus colour and Command5[1] the focus colour, as the comparisons
    // after the save show.
    m_program->prompter.expectColor(0x00FFFF);
    QTest::mouseClick(dialog->focusAids->Command5[0], Qt::LeftButton);
    m_program->prompter.expectColor(0xFF0000);
    QTest::mouseClick(dialog->focusAids->Command5[1], Qt::LeftButton);
    clickBox(dialog->options->Check8);
    m_program->prompter.expect(Prompt::Answer::Ok); // the warning
    clickBox(dialog->Check9);
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);

    QVERIFY(w.isVisible());
    QCOMPARE(m_refreshes, 1);
    QCOMPARE(w.noFocusColor(), 0x00FFFF);
    QCOMPARE(w.focusColor(), 0xFF0000);
    QVERIFY(w.prefItems().isOn(PrefItems::NPas));
    // The details panel follows the saved record: Text2[2] is hidden and Text3 is shown.
    QVERIFY(!w.details()->Text2[2]->isVisible());
    QVERIFY(w.details()->Text3->isVisible());
    QVERIFY(w.prefItems().isOn(PrefItems::Nprf));
    // With Nprf saved, the window's Settings action, found by object name, is disabled.
    const QAction* settings = w.findChild<QAction*>(QStringLiteral("mnuprefs"));
    QVERIFY(settings);
    QVERIFY(!settings->isEnabled());
    QTRY_VERIFY(!dialog);

    // Never again.
    QCOMPARE(runCommand(), nullptr);
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestPrefsDialogCommand)
#include "tst_prefs_dialog_command.moc"
