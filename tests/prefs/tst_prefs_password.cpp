/*
 * Tests the password request: the PassReq dialog, the RequestPassword call that returns its
 * answer, the breach log that each wrong password is appended to, and the password asked at
 * start-up by Startup. RequestPassword returns only once its dialog is answered, so each test
 * first queues its actions with whenShown, which runs them from the event loop after the dialog is
 * up. Logs are compared byte for byte against entry() records that carry the test clock's stamp.
 * Each test starts from a fresh TestProgram; cleanup requires every scripted prompt to have been
 * used and no request left waiting.
 */
#include "app/startup.h"
#include "prefs/pass_req.h"
#include "prefs/password_lock.h"
#include "prefs/password_request.h"
#include "prefs/preferences.h"
#include "store/breach_log.h"
#include "store/data_folder.h"

#include "scripted.h"

#include <functional>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The stored password; answers that differ only in case or by a trailing space count as wrong.
const QString Stored = QStringLiteral("Secret");

// Returns the one visible password dialog. It returns null when there is none or when two are
// visible, so whenShown fails in either case.
PassReq* openDialog() {
    PassReq* found = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == u"PassReq" && window->isVisible()) {
            if (found)
                return nullptr; // two at once: never right
            found = qobject_cast<PassReq*>(window);
        }
    }
    return found;
}

// Counts every top-level PassReq, visible or not. A dialog that is hidden but not yet destroyed
// still counts, so a zero means each one was really deleted.
int passReqCount() {
    int count = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        count += window->objectName() == u"PassReq" ? 1 : 0;
    return count;
}

// Acts on the password dialog once the waiting caller has shown it. A dialog left without an answer is closed,
// so that a failing test ends instead of waiting.
void whenShown(std::function<void(PassReq*)> act) {
    // A zero-delay timer fires only once the event loop runs, that is, after RequestPassword or
    // Startup has shown the dialog and begun waiting.
    QTimer::singleShot(0, [act = std::move(act)] {
        // The action may delete the dialog.
        const QPointer<PassReq> dialog = openDialog();
        if (!dialog) {
            QTest::qFail("no password dialog to answer", __FILE__, __LINE__);
            return;
        }
        act(dialog);
        // Auth() is empty while no answer is given. A visible dialog still without one would hold
        // the caller forever, so it is closed after the failure is recorded.
        if (dialog && dialog->isVisible() && !dialog->Auth()) {
            QTest::qFail("the password dialog was left waiting", __FILE__, __LINE__);
            dialog->close();
        }
    });
}

// Types the text, then presses Return in the field to submit it as an attempt.
void typeAndPressEnter(PassReq* dialog, const QString& typed) {
    QTest::keyClicks(dialog->Text1, typed);
    QTest::keyClick(dialog->Text1, Qt::Key_Return);
}

// Readable and writable by its owner, by nobody else.
bool ownerOnly(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return !(permissions & others) && permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The record for one attempt, as written at the test clock's starting time.
// breachLogAppendsAndHides shows the first entry carries that stamp.
QByteArray entry(const QByteArray& typed) {
    return "[ 01-02-2026 ]   [ 10:55:00 ]     > " + typed + " < \r\n\r\n";
}

} // namespace

class TestPrefsPassword final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void breachEntryLayout_data();
    void breachEntryLayout();
    void breachLogAppendsAndHides();
    void breachLogThatCannotBeWritten();

    void dialogAsShown();
    void rightPasswordAnswersOk_data();
    void rightPasswordAnswersOk();
    void wrongPasswordsAreLoggedAndTheThirdRefuses();
    void givingUpAnswersCancel_data();
    void givingUpAnswersCancel();
    void oneRequestAtATime();

    void startWithoutStoredPassword_data();
    void startWithoutStoredPassword();
    void startPassword_data();
    void startPassword();

private:
    // Saves design defaults with the given password and PssL state, which decides whether Startup
    // asks for the password.
    void storePreferences(const QString& password, int passwordAtStart);

    // Rebuilt for every test in init and dropped in cleanup.
    std::unique_ptr<TestProgram> m_program;
};

void TestPrefsPassword::init() {
    m_program = std::make_unique<TestProgram>();
}

void TestPrefsPassword::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    QVERIFY(!passwordRequestWaiting());
    m_program.reset();
}

void TestPrefsPassword::storePreferences(const QString& password, int passwordAtStart) {
    PrefItems values = PrefItems::designDefaults();
    values.setPassword(password);
    values.setState(PrefItems::PssL, passwordAtStart);
    QVERIFY(SavePreferences(m_program->settings, values));
}

// Rows cover plain text; an empty answer, which leaves nothing between the markers; spaces kept as
// typed; characters written in a single-byte code page; and characters outside it written as '?'.
// The last row shows the month comes first and every field keeps two digits, as in 23:05:09.
void TestPrefsPassword::breachEntryLayout_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");

    const QDateTime morning(QDate(2026, 1, 2), QTime(10, 55));
    QTest::newRow("typed text") << morning << QStringLiteral("secret") << entry("secret");
    QTest::newRow("empty") << morning << QString() << entry("");
    QTest::newRow("spaces kept") << morning << QStringLiteral(" a b ") << entry(" a b ");
    QTest::newRow("code page") << morning << QStringLiteral("€ü") << entry("\x80\xFC");
    QTest::newRow("outside the code page") << morning << QStringLiteral("pΩ") << entry("p?");
    QTest::newRow("late, two digits each") << QDateTime(QDate(2025, 12, 31), QTime(23, 5, 9)) << QStringLiteral("x")
                                           << QByteArray("[ 12-31-2025 ]   [ 23:05:09 ]     > x < \r\n\r\n");
}

// The entry is built under a foreign default locale, so any locale-dependent digits or date order
// would show in the bytes. The locale is restored before the comparison, so a failing row cannot
// leave it set for later tests.
void TestPrefsPassword::breachEntryLayout() {
    QFETCH(QDateTime, when);
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    // The regional settings must not show through.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QByteArray made = securityBreachEntry(typed, when);
    QLocale::setDefault(before);
    QCOMPARE(made, bytes);
}

// Two records are appended to one file, and the clock is moved between them, so each carries its
// own stamp. On Windows the log is marked hidden; elsewhere it is made owner-only.
void TestPrefsPassword::breachLogAppendsAndHides() {
    // No data folder yet, as at a start-up before the folder is made sure of.
    const ProgramFiles files(m_program->folder());
    QVERIFY(LogSecurityBreach(files, QStringLiteral("one"), m_program->clock.now()));
    m_program->clock.set(QDateTime(QDate(2026, 2, 3), QTime(7, 8, 9)));
    QVERIFY(LogSecurityBreach(files, QString(), m_program->clock.now()));

    QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")),
             entry("one") + "[ 02-03-2026 ]   [ 07:08:09 ]     >  < \r\n\r\n");
#ifdef Q_OS_WIN
    QVERIFY(QFileInfo(files.breachLog()).isHidden());
#else
    QVERIFY(ownerOnly(files.breachLog()));
    // Even a log that someone opened up is closed again by the next entry.
    QFile::setPermissions(files.breachLog(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ReadGroup);
    // The permissions were just widened to group and others; appending narrows them again.
    QVERIFY(LogSecurityBreach(files, QStringLiteral("three"), m_program->clock.now()));
    QVERIFY(ownerOnly(files.breachLog()));
#endif
}

void TestPrefsPassword::breachLogThatCannotBeWritten() {
    const ProgramFiles files(m_program->folder());
    // A directory created at the log's path makes writing the log fail, and LogSecurityBreach
    // reports this by returning false.
    QVERIFY(QDir().mkpath(files.breachLog())); // a folder where the log should be
    QVERIFY(!LogSecurityBreach(files, QStringLiteral("x"), m_program->clock.now()));

    // The attempt still counts, and nothing is shown.
    PassReq dialog(m_program->services, Stored);
    dialog.show();
    typeAndPressEnter(&dialog, QStringLiteral("x"));
    QCOMPARE(dialog.FailedAttempts(), 2);
    QVERIFY(m_program->prompter.messages().isEmpty());
    QVERIFY(QFileInfo(files.breachLog()).isDir());
}

// FailedAttempts starts at 1 before any try. The field masks input, so three typed characters show
// as three asterisks. Cancel gives the cancel result, and the dialog is destroyed before
// RequestPassword returns.
void TestPrefsPassword::dialogAsShown() {
    whenShown([](PassReq* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Password Required"));
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->Label1->text(), QStringLiteral("Password"));
        QCOMPARE(dialog->Text1->accessibleName(), QStringLiteral("Password"));
        QCOMPARE(dialog->Command2->text(), QStringLiteral("Ok"));
        QCOMPARE(dialog->Command1->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("Text1")), dialog->Text1);
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("Command2")), dialog->Command2);
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), dialog->Command1);
        QCOMPARE(dialog->focusWidget(), dialog->Text1);
        QCOMPARE(dialog->FailedAttempts(), 1);
        QTest::keyClicks(dialog->Text1, QStringLiteral("abc"));
        QCOMPARE(dialog->Text1->displayText(), QStringLiteral("***"));
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::cancel));
    QCOMPARE(passReqCount(), 0);
}

// 0 clicks Ok, 1 presses Return, and 2 presses the keypad's Enter, which carries KeypadModifier.
void TestPrefsPassword::rightPasswordAnswersOk_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("click Ok") << 0;
    QTest::newRow("Return") << 1;
    QTest::newRow("keypad Enter") << 2;
}

void TestPrefsPassword::rightPasswordAnswersOk() {
    QFETCH(int, how);
    whenShown([how](PassReq* dialog) {
        QTest::keyClicks(dialog->Text1, Stored);
        if (how == 0)
            QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        else
            QTest::keyClick(dialog->Text1, how == 1 ? Qt::Key_Return : Qt::Key_Enter,
                            how == 1 ? Qt::NoModifier : Qt::KeypadModifier);
    });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::Ok));
    // A right answer writes no log file at all and shows no message.
    QVERIFY(!QFileInfo::exists(m_program->dataFile(QStringLiteral("seqbreach.log"))));
    QVERIFY(m_program->prompter.messages().isEmpty());
}

// Traces the three tries. "secret" moves the count from 1 to 2 and clears the field. Auto-repeated
// Returns are ignored. An empty Ok makes 3 with still no message. "Secret " with its trailing
// space is the third wrong answer: it ends the request with WRNG and one critical message, which
// the scripted Ok answers. All three answers are logged, the empty one included.
void TestPrefsPassword::wrongPasswordsAreLoggedAndTheThirdRefuses() {
    m_program->prompter.expect(Prompt::Answer::Ok);
    whenShown([this](PassReq* dialog) {
        typeAndPressEnter(dialog, QStringLiteral("secret")); // case differs: wrong
        QCOMPARE(dialog->Text1->text(), QString());
        QCOMPARE(dialog->FailedAttempts(), 2);
        QVERIFY(!dialog->Auth());
        QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), entry("secret"));
        // Enter held down repeats its key: the repeats try nothing.
        for (int i = 0; i < 3; ++i) {
            // The final true marks the event as an auto-repeat of a key held down.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(dialog->Text1, &repeat);
        }
        QCOMPARE(dialog->FailedAttempts(), 2);
        QTest::mouseClick(dialog->Command2, Qt::LeftButton); // empty: wrong as well
        QCOMPARE(dialog->FailedAttempts(), 3);
        QVERIFY(m_program->prompter.messages().isEmpty());
        typeAndPressEnter(dialog, QStringLiteral("Secret "));
    });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::WRNG));
    QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), entry("secret") + entry("") + entry("Secret "));
    QCOMPARE(m_program->prompter.messages().size(), 1);
    const Prompt::Message& message = m_program->prompter.messages().constFirst();
    QCOMPARE(message.text, QStringLiteral("Access Forbiden"));
    QCOMPARE(message.title, QStringLiteral("Access Error"));
    QCOMPARE(message.icon, Prompt::Icon::Critical);
    QCOMPARE(message.buttons, Prompt::Buttons::Ok);
}

// Five ways to leave without submitting. Deleting the dialog returns at once, because Auth()
// cannot be asked of a destroyed dialog.
void TestPrefsPassword::givingUpAnswersCancel_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("window closed") << 2;
    QTest::newRow("hidden from outside") << 3;
    QTest::newRow("destroyed") << 4;
}

void TestPrefsPassword::givingUpAnswersCancel() {
    QFETCH(int, how);
    whenShown([how](PassReq* dialog) {
        QTest::keyClicks(dialog->Text1, QStringLiteral("wrong"));
        switch (how) {
        case 0:
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(dialog->Text1, Qt::Key_Escape);
            break;
        case 2:
            dialog->close();
            break;
        case 3:
            dialog->hide();
            break;
        default:
            delete dialog;
            return;
        }
        // The cancel answer is already set before the action returns, whichever way the dialog was
        // left.
        QCOMPARE(dialog->Auth(), std::optional(PasswordResult::cancel));
    });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::cancel));
    // The typed text was never submitted, so no log exists.
    QVERIFY(!QFileInfo::exists(m_program->dataFile(QStringLiteral("seqbreach.log"))));
    QCOMPARE(passReqCount(), 0);
}

void TestPrefsPassword::oneRequestAtATime() {
    // Starts as Ok, so the later comparison proves the nested call really returned nullopt.
    std::optional<PasswordResult> second = PasswordResult::Ok;
    whenShown([this, &second](PassReq* dialog) {
        QVERIFY(passwordRequestWaiting());
        // A request made while another is waiting returns at once with nullopt and opens no second
        // dialog.
        second = RequestPassword(m_program->services, Stored);
        QCOMPARE(passReqCount(), 1);
        typeAndPressEnter(dialog, Stored);
    });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::Ok));
    QCOMPARE(second, std::nullopt);
    // Once answered, the next request is shown again.
    whenShown([](PassReq* dialog) { QTest::mouseClick(dialog->Command1, Qt::LeftButton); });
    QCOMPARE(RequestPassword(m_program->services, Stored), std::optional(PasswordResult::cancel));
}

// Neither row asks: the first has no stored password, and the second has a password but PssL off.
void TestPrefsPassword::startWithoutStoredPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("passwordAtStart");
    QTest::newRow("asked at start, none stored") << QString() << 1;
    QTest::newRow("stored, not asked at start") << Stored << 0;
}

// Startup goes on without a dialog, shows the splash, requests no exit and shows no message.
void TestPrefsPassword::startWithoutStoredPassword() {
    QFETCH(QString, password);
    QFETCH(int, passwordAtStart);
    storePreferences(password, passwordAtStart);
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    QCOMPARE(passReqCount(), 0);
    QVERIFY(startup.splash() && startup.splash()->isVisible());
    QVERIFY(!m_program->exit.requested());
    QVERIFY(m_program->prompter.messages().isEmpty());
}

// Each row lists the answers in order, whether start-up continues, the message texts and the log
// bytes. With three wrong answers, two messages follow: the access error, then a quitting message
// titled "Unauthorized Access".
void TestPrefsPassword::startPassword_data() {
    QTest::addColumn<QStringList>("typed"); // "<cancel>" clicks Cancel
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("log");

    QTest::newRow("right at the first try") << QStringList{Stored} << true << QStringList() << QByteArray();
    QTest::newRow("wrong, wrong, right") << QStringList{QStringLiteral("guess"), QStringLiteral("SECRET"), Stored}
                                         << true << QStringList() << entry("guess") + entry("SECRET");
    QTest::newRow("three wrong") << QStringList{QStringLiteral("a"), QStringLiteral("secret"), QStringLiteral("c")}
                                 << false
                                 << QStringList{QStringLiteral("Access Forbiden"),
                                                QStringLiteral("Access Forbiden - Quitting")}
                                 << entry("a") + entry("secret") + entry("c");
    QTest::newRow("wrong, then cancel") << QStringList{QStringLiteral("a"), QStringLiteral("<cancel>")} << false
                                        << QStringList() << entry("a");
}

void TestPrefsPassword::startPassword() {
    QFETCH(QStringList, typed);
    QFETCH(bool, starts);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, log);

    storePreferences(Stored, 1);
    // One scripted Ok per expected message.
    for (int i = 0; i < messages.size(); ++i)
        m_program->prompter.expect(Prompt::Answer::Ok);
    whenShown([typed](PassReq* dialog) {
        for (const QString& text : typed) {
            // Each answer must find the dialog still unanswered, so a request that ends too early
            // fails here.
            QVERIFY(!dialog->Auth());
            if (text == u"<cancel>")
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            else
                typeAndPressEnter(dialog, text);
        }
    });

    Startup startup(m_program->services);
    // Main returns whether start-up continues, and a refusal asks the program to exit.
    QCOMPARE(startup.Main(), starts);
    QCOMPARE(m_program->exit.requested(), !starts);
    QCOMPARE(m_program->prompter.texts(), messages);
    for (const Prompt::Message& message : m_program->prompter.messages()) {
        QCOMPARE(message.icon, Prompt::Icon::Critical);
        QCOMPARE(message.title, message.text.endsWith(u"Quitting") ? QStringLiteral("Unauthorized Access")
                                                                   : QStringLiteral("Access Error"));
    }
    QCOMPARE(m_program->readData(QStringLiteral("seqbreach.log")), log);
    QCOMPARE(passReqCount(), 0);
    // Refused: the program ends before the splash, with no file changed but the breach log.
    QCOMPARE(startup.splash() != nullptr, starts);
    // The database file exists only when start-up went on past the password.
    QCOMPARE(QFileInfo::exists(m_program->dataFile(QStringLiteral("db.db"))), starts);
}

QTEST_MAIN(TestPrefsPassword)
#include "tst_prefs_password.moc"
