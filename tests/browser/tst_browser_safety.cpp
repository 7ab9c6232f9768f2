/*
 * Checks where the saved user name and password may travel once the login browser opens a real
 * page from a local test site. Each test gets a fresh site, program, launcher and three boxes from
 * init, and cleanup tears them down. The helpers drive the window much as a user would: open types
 * an address into the first box and asks the launcher for the window, click presses toolbar
 * buttons by index, and evaluate runs page script and waits for its answer. Questions to the user
 * go to the program's scripted prompter, which must be told each answer in advance with expect.
 */
#include "browser/browser_launcher.h"
#include "browser/chrome_widgets.h"
#include "browser/mini_browser.h"
#include "platform/clipboard.h"

#include "local_site.h"
#include "scripted.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Records every address handed to the desktop instead of opening it.
class LaunchRecorder final : public QObject {
    Q_OBJECT

public:
    // Every address passed to open, in call order; the link test expects it to stay empty.
    QList<QUrl> launched;

public Q_SLOTS:
    // Reached by its name "open" through QDesktopServices::setUrlHandler, so renaming it breaks
    // the registration without a compile error.
    void open(const QUrl& url) { launched.append(url); }
};

} // namespace

// Where the credentials may go: the host the window names, the questions before they go elsewhere, the form
// filled in place, and the engine's locks, on pages served on 127.0.0.1 ("localhost" being another host).
class TestBrowserSafety final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void redirectsDecideWhereCredentialsGo_data();
    void redirectsDecideWhereCredentialsGo();
    void filledFormReachesTheServerOnlyWhenSubmitted();
    void formInASameHostFrameIsFilled();
    void noFormSaysSoInTheTray();
    void linksToOtherSchemesLaunchNothing_data();
    void linksToOtherSchemesLaunchNothing();
    void deviceLocationAndNotificationsAreRefusedWithoutAQuestion();
    void cookiesGoWithTheWindow();
    void pagesOpenNoWindowsAndStartNoDownloads();

private:
    MiniBrowser& open(const QUrl& loginAddress);
    QWebEngineView* view() const;
    QVariant evaluate(const QString& script) const;
    void click(int button);
    void waitForFirstLoad();

    std::unique_ptr<LocalSite> m_site;
    std::unique_ptr<TestProgram> m_program;
    std::array<std::unique_ptr<QLineEdit>, 3> m_boxes;
    std::unique_ptr<BrowserLauncher> m_launcher;
};

void TestBrowserSafety::initTestCase() {
    // Qt's test mode sends the standard writable locations to test folders, so profiles and
    // downloads made here stay out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestBrowserSafety::init() {
    m_site = std::make_unique<LocalSite>();
    // If the site could not bind, the test stops here instead of waiting out every timeout below.
    QVERIFY(m_site->listening());
    m_program = std::make_unique<TestProgram>();
    // Box 0 takes the login address, which open sets; box 1 holds the user name and box 2 the
    // password.
    m_boxes = {std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>()};
    m_boxes[1]->setText(QStringLiteral("alice@bank.example"));
    // Quotes and a backslash: the values reach the form as they are, never as script.
    m_boxes[2]->setText(QStringLiteral(" pa$$ 'w0rd\"\\ "));
    // The launcher keeps raw pointers to the three boxes, which stay alive until the next init
    // replaces them. The empty callback receives the request to show the main screen, which these
    // tests never make.
    m_launcher = std::make_unique<BrowserLauncher>(
        std::array<QLineEdit*, 3>{m_boxes[0].get(), m_boxes[1].get(), m_boxes[2].get()}, m_program->services, [] {});
    // The tests below expect an empty clipboard once the window is open, so this seeded text must
    // be gone by the time they check.
    Clipboard::putText(QStringLiteral("what the user had"));
}

void TestBrowserSafety::cleanup() {
    // The launcher and its window go first, while the site and the program's services they use
    // still exist.
    m_launcher.reset();
    m_site.reset();
    m_program.reset();
}

// The Login URL box opens nothing without a dot after its first character; "localhost" has none, so the
// address gets one in a query that the pages ignore.
MiniBrowser& TestBrowserSafety::open(const QUrl& loginAddress) {
    QUrl address = loginAddress;
    QUrlQuery query(address);
    // addQueryItem keeps any query already there: "/go?to=…" becomes "/go?to=…&x=.html".
    query.addQueryItem(QStringLiteral("x"), QStringLiteral(".html"));
    address.setQuery(query);
    m_boxes[0]->setText(address.toString());
    m_launcher->OpenLoginPage();
    // The helper returns a reference and has no null to give, so a missing window aborts the whole
    // run.
    if (!m_launcher->window())
        qFatal("the browser did not open");
    return *m_launcher->window();
}

QWebEngineView* TestBrowserSafety::view() const {
    // Null only before the first open or after the window closes; the other helpers call it
    // without checking.
    return m_launcher->window() ? m_launcher->window()->findChild<QWebEngineView*>() : nullptr;
}

// Runs in the page's own world, as the page's scripts would see it.
QVariant TestBrowserSafety::evaluate(const QString& script) const {
    QVariant result;
    bool done = false;
    // runJavaScript answers asynchronously; the callback sets done, and qWaitFor keeps the event
    // loop turning until then.
    view()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // On a timeout the helper only warns and returns an empty QVariant, so the caller's comparison
    // reports the failure.
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("the page gave no answer to %s", qPrintable(script));
    return result;
}

void TestBrowserSafety::click(int button) {
    MiniBrowser* window = m_launcher->window();
    // button(n) is a toolbar action; clicking its tool button goes through the same path as a
    // mouse click.
    QTest::mouseClick(window->Toolbar1->widgetForAction(window->button(button)), Qt::LeftButton);
}

void TestBrowserSafety::waitForFirstLoad() {
    // The first load is over only when Timer1 has stopped and the control no longer reports Busy;
    // each gets up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_launcher->window()->Timer1->isActive(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_launcher->window()->control().Busy(), 20000);
}

void TestBrowserSafety::redirectsDecideWhereCredentialsGo_data() {
    QTest::addColumn<QString>("host");  // where the redirect leads
    QTest::addColumn<QString>("shown"); // what the host label shows
    QTest::addColumn<bool>("onSite");   // the credentials' own site: no question for the user name, filled
    QTest::newRow("same host") << "localhost"
                               << "localhost" << true;
    QTest::newRow("subdomain") << "login.localhost"
                               << "login.localhost" << true;
    QTest::newRow("another host") << "127.0.0.1"
                                  << "127.0.0.1" << false;
    QTest::newRow("user part naming the site") << "localhost@127.0.0.1"
                                               << "127.0.0.1" << false;
}

void TestBrowserSafety::redirectsDecideWhereCredentialsGo() {
    QFETCH(QString, host);
    QFETCH(QString, shown);
    QFETCH(bool, onSite);
    ScriptedPrompter& prompter = m_program->prompter;
    QUrl target = m_site->url(QStringLiteral("/login"));
    target.setAuthority(host + QStringLiteral(":%1").arg(target.port()));
    QUrl login = m_site->url(QStringLiteral("localhost"), QStringLiteral("/go"));
    // The /go page redirects to the percent-encoded "to" address, so the window starts on
    // localhost and ends on the row's host.
    login.setQuery(QStringLiteral("to=") + QString::fromLatin1(QUrl::toPercentEncoding(target.toString())));
    MiniBrowser& window = open(login);
    waitForFirstLoad();
    QTRY_COMPARE_WITH_TIMEOUT(view()->url().path(), QStringLiteral("/login"), 20000);
    // The label follows the page after the redirect, while the address box still shows the /go
    // address that was opened.
    QCOMPARE(window.HostLabel->text(), shown);
    QVERIFY(window.HostLabel->isVisible());
    QVERIFY(window.Text1->text().contains(QStringLiteral("/go")));

    // The user name: a question only off the site; No leaves the clipboard alone.
    if (!onSite)
        prompter.expect(Prompt::Answer::No);
    // Button 7 copies the user name.
    click(7);
    QCOMPARE(Clipboard::text(), onSite ? QStringLiteral("alice@bank.example") : QString());
    if (!onSite) {
        // The question names both the page's host and the credentials' host.
        QCOMPARE(prompter.texts().constLast(),
                 QStringLiteral("This page is on 127.0.0.1, not on localhost. Copy the user name anyway?"));
        prompter.expect(Prompt::Answer::Yes);
        click(7);
        QCOMPARE(Clipboard::text(), QStringLiteral("alice@bank.example"));
    }

    // The password over http: always a question, the other host's first.
    prompter.clear();
    prompter.expect(Prompt::Answer::No);
    // Button 8 copies the password, and the answer is No.
    click(8);
    // One question only: off the site the host question comes first, and after No the http
    // question is never asked.
    QCOMPARE(prompter.messages().size(), 1);
    QVERIFY(prompter.texts().constLast().contains(onSite ? QStringLiteral("not encrypted (http)")
                                                         : QStringLiteral("not on localhost")));
    // The refused password left the user name copied before in place.
    QCOMPARE(Clipboard::text(), QStringLiteral("alice@bank.example"));

    // Fill: off the site refused without a question; on it, after the http question.
    prompter.clear();
    if (onSite)
        prompter.expect(Prompt::Answer::Yes);
    // Ctrl+Shift+L asks for the fill from the keyboard.
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    if (onSite) {
        QTRY_COMPARE_WITH_TIMEOUT(window.Label2->text(), QStringLiteral(" filled, not sent  "), 20000);
        // Compared exactly, so the quotes, backslash and outer spaces of the password must reach
        // the field unchanged.
        QCOMPARE(evaluate(QStringLiteral("document.querySelector('[name=user]').value")).toString(),
                 m_boxes[1]->text());
        QCOMPARE(evaluate(QStringLiteral("document.querySelector('[name=pass]').value")).toString(),
                 m_boxes[2]->text());
    } else {
        QCOMPARE(window.Label2->text(), QStringLiteral(" not filled: this page is on 127.0.0.1  "));
        QVERIFY(prompter.messages().isEmpty());
        // A short wait lets a late fill show up before the field is checked as empty.
        QTest::qWait(200);
        QCOMPARE(evaluate(QStringLiteral("document.querySelector('[name=pass]').value")).toString(), QString());
    }
    // Every queued answer was used; a leftover means a question the test expected was never asked.
    QCOMPARE(prompter.pending(), 0);
    // Filling must not submit: the site recorded no sign-in.
    QVERIFY(m_site->signIns().isEmpty());
}

void TestBrowserSafety::filledFormReachesTheServerOnlyWhenSubmitted() {
    MiniBrowser& window = open(m_site->url(QStringLiteral("localhost"), QStringLiteral("/login")));
    waitForFirstLoad();
    // The one Yes answers the question asked before the fill.
    m_program->prompter.expect(Prompt::Answer::Yes);
    QVERIFY(window.button(13)->isEnabled());
    click(13);
    QTRY_COMPARE_WITH_TIMEOUT(window.Label2->text(), QStringLiteral(" filled, not sent  "), 20000);
    // The wait gives an unwanted submission time to reach the site.
    QTest::qWait(300);
    QVERIFY(m_site->signIns().isEmpty());
    // The clipboard never saw them.
    QCOMPARE(Clipboard::text(), QString());

    // The trailing "true" gives the script a plain value to return; the page's own button sends
    // the form.
    evaluate(QStringLiteral("document.getElementById('go').click(); true"));
    QTRY_COMPARE_WITH_TIMEOUT(m_site->signIns().size(), 1, 20000);
    // A form sends a space as "+".
    const QUrlQuery sent = m_site->signIns().constFirst();
    // Form encoding sends the password as "+pa%24%24+%27w0rd%22%5C+": each "+" is turned into %20
    // before decoding, and a literal plus would arrive as %2B, so the two cannot be confused.
    const auto field = [&sent](const char* name) {
        QString value = sent.queryItemValue(QLatin1String(name), QUrl::FullyEncoded);
        value.replace(u'+', QStringLiteral("%20"));
        return QUrl::fromPercentEncoding(value.toLatin1());
    };
    QCOMPARE(field("user"), m_boxes[1]->text());
    QCOMPARE(field("pass"), m_boxes[2]->text());
    // The search and trap fields must stay empty: only the user and password fields are filled.
    QCOMPARE(field("search"), QString());
    QCOMPARE(field("trap"), QString());
}

void TestBrowserSafety::formInASameHostFrameIsFilled() {
    MiniBrowser& window = open(m_site->url(QStringLiteral("localhost"), QStringLiteral("/framed")));
    waitForFirstLoad();
    // contentDocument is readable only for a frame of the same origin; the fill waits until the
    // frame's password field exists.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("!!document.querySelector('iframe').contentDocument.querySelector('[name=pass]')"))
            .toBool(),
        20000);
    m_program->prompter.expect(Prompt::Answer::Yes);
    click(13);
    QTRY_COMPARE_WITH_TIMEOUT(window.Label2->text(), QStringLiteral(" filled, not sent  "), 20000);
    QCOMPARE(evaluate(QStringLiteral("document.querySelector('iframe').contentDocument.querySelector('[name=pass]')."
                                     "value"))
                 .toString(),
             m_boxes[2]->text());
}

void TestBrowserSafety::noFormSaysSoInTheTray() {
    MiniBrowser& window = open(m_site->url(QStringLiteral("localhost"), QStringLiteral("/plain")));
    waitForFirstLoad();
    m_program->prompter.expect(Prompt::Answer::Yes);
    click(13);
    // The tray tells the user that nothing was filled.
    QTRY_COMPARE_WITH_TIMEOUT(window.Label2->text(), QStringLiteral(" no login form on this page  "), 20000);
}

void TestBrowserSafety::linksToOtherSchemesLaunchNothing_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("followed");
    // The web link shows that the click reaches the link.
    QTest::newRow("web page") << "/next" << true;
    QTest::newRow("mailto") << "mailto:alice@bank.example" << false;
    QTest::newRow("ssh") << "ssh://root@127.0.0.1" << false;
    QTest::newRow("file") << "file:///etc/hosts" << false;
    QTest::newRow("data") << "data:text/html,<title>data</title>" << false;
    QTest::newRow("javascript") << "javascript:void(0)" << false;
    // None of these may reach a desktop handler or change the page.
    QTest::newRow("custom scheme") << "quorvanetest://open?x=1" << false;
}

void TestBrowserSafety::linksToOtherSchemesLaunchNothing() {
    QFETCH(QString, target);
    QFETCH(bool, followed);
    LaunchRecorder recorder;
    // Handlers for http and https too, so even a web address handed to the desktop would be
    // recorded instead of opened.
    const QStringList schemes{"mailto", "ssh", "file", "data", "javascript", "quorvanetest", "http", "https"};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    QUrl page = m_site->url(QStringLiteral("/link"));
    // The /link page shows one link, with id "l", to the row's target.
    page.setQuery(QStringLiteral("to=") + QString::fromLatin1(QUrl::toPercentEncoding(target)));
    MiniBrowser& window = open(page);
    waitForFirstLoad();
    // The focus proxy is the engine's input widget, the one the click must reach.
    QTRY_VERIFY_WITH_TIMEOUT(view()->focusProxy(), 20000);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A slow machine (or a sanitizer build) may not have laid the page out yet: the click must land on the link.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("document.getElementById('l').getBoundingClientRect().height > 0")).toBool(), 20000);
    QTest::qWait(300);
    // The point (60, 60) is where the test expects the laid-out link to be.
    QTest::mouseClick(view()->focusProxy(), Qt::LeftButton, {}, QPoint(60, 60));
    if (followed) {
        QTRY_COMPARE_WITH_TIMEOUT(view()->url().path(), QStringLiteral("/next"), 20000);
    } else {
        // A link that should go nowhere gets 1.5 seconds to prove it.
        QTest::qWait(1500);
        QCOMPARE(view()->url().path(), QStringLiteral("/link"));
    }
    // Unregistered before the comparison, since a failing QCOMPARE returns at once and would leave
    // the handlers pointing at a destroyed recorder.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.launched, QList<QUrl>());
}

void TestBrowserSafety::deviceLocationAndNotificationsAreRefusedWithoutAQuestion() {
    // The /camera page puts three space-separated answers in its title.
    open(m_site->url(QStringLiteral("/camera")));
    waitForFirstLoad();
    // Two spaces mean all three answers are in.
    QTRY_VERIFY_WITH_TIMEOUT(view()->title().count(u' ') == 2, 20000);
    // Without a camera the engine may fail before it asks; with one it is refused. Never granted.
    const QStringList answers = view()->title().split(u' ');
    QVERIFY2(answers[0] == u"NotAllowedError" || answers[0] == u"NotFoundError", qPrintable(answers[0]));
    QCOMPARE(answers[1], QStringLiteral("code1")); // PERMISSION_DENIED
    // The third answer must be "denied".
    QCOMPARE(answers[2], QStringLiteral("denied"));
    // Refused without asking the user.
    QVERIFY(m_program->prompter.messages().isEmpty());
}

void TestBrowserSafety::cookiesGoWithTheWindow() {
    MiniBrowser* window = &open(m_site->url(QStringLiteral("/a")));
    waitForFirstLoad();
    QWebEngineProfile* profile = view()->page()->profile();
    // A private profile of its own, not the engine's default one, so nothing is written to disk.
    QVERIFY(profile->isOffTheRecord());
    QVERIFY(profile != QWebEngineProfile::defaultProfile());
    // max-age makes a persistent cookie, and only the profile's lifetime can drop it.
    evaluate(QStringLiteral("document.cookie = 'kept=yes; max-age=3600'; true"));
    QCOMPARE(evaluate(QStringLiteral("document.cookie")).toString(), QStringLiteral("kept=yes"));

    window->close();
    QTRY_VERIFY(!m_launcher->window());
    window = &open(m_site->url(QStringLiteral("/a")));
    waitForFirstLoad();
    // The reopened window gets a new profile, so the cookie set before is gone.
    QVERIFY(view()->page()->profile() != profile);
    QCOMPARE(evaluate(QStringLiteral("document.cookie")).toString(), QString());
}

void TestBrowserSafety::pagesOpenNoWindowsAndStartNoDownloads() {
    open(m_site->url(QStringLiteral("/a")));
    waitForFirstLoad();
    // window.open returns null when the page may not open a window.
    QCOMPARE(evaluate(QStringLiteral("window.open('/next') === null")).toBool(), true);
    QTest::qWait(300);
    QCOMPARE(view()->url().path(), QStringLiteral("/a"));
    // The blocked window never requested /next from the site.
    QVERIFY(!m_site->requests().contains(QStringLiteral("/next")));

    QList<QPointer<QWebEngineDownloadRequest>> downloads;
    // Connected before the navigation, so the request cannot be missed; QPointer goes null if the
    // request object is deleted.
    connect(view()->page()->profile(), &QWebEngineProfile::downloadRequested, this,
            [&downloads](QWebEngineDownloadRequest* download) { downloads.append(download); });
    evaluate(QStringLiteral("location.href = '/file'; true"));
    QTRY_COMPARE_WITH_TIMEOUT(downloads.size(), 1, 20000);
    // Deleted or cancelled count the same; checked again after a pause to show it did not resume.
    QVERIFY(!downloads.constFirst() || downloads.constFirst()->state() == QWebEngineDownloadRequest::DownloadCancelled);
    QTest::qWait(300);
    QVERIFY(!downloads.constFirst() || downloads.constFirst()->state() == QWebEngineDownloadRequest::DownloadCancelled);
    // Nothing named statement.bin was written to the profile's download folder.
    QVERIFY(!QFile::exists(view()->page()->profile()->downloadPath() + QStringLiteral("/statement.bin")));
}

QTEST_MAIN(TestBrowserSafety)
#include "tst_browser_safety.moc"
