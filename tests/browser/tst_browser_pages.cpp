/*
 * Exercises MiniBrowser through BrowserLauncher against pages that LocalSite serves on 127.0.0.1.
 * init gives each test a fresh site and a program whose folder holds help/blank.html. It also
 * creates three line edits, handed to the launcher in the order address, user, password, and puts
 * known text on the clipboard. The helpers open an address through the first box, check the loaded
 * page, and press toolbar buttons by index. Page loads run asynchronously in the engine, so most
 * waits are QTRY checks with a 20-second limit rather than fixed sleeps.
 */
#include "app/entry_area.h"
#include "app/login_browser.h"
#include "app/main_window.h"
#include "browser/browser_launcher.h"
#include "browser/chrome_widgets.h"
#include "browser/mini_browser.h"
#include "platform/clipboard.h"

#include "local_site.h"
#include "scripted.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEngineView>

// The browser on real pages served on 127.0.0.1: the first load, the credentials, the login address.
class TestBrowserPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before any test, so every engine profile the tests create lives under test-mode
    // paths.
    void initTestCase();
    void init();
    void cleanup();
    void credentialsWaitForTheFirstPage();
    void stopReleasesTheCredentialsAtOnce();
    void copiesTheCapturedCredentials();
    void clearedCredentialsCopyNothing();
    void secondCreditorWhileOpen();
    void refreshGoesToTheCurrentLoginAddress();
    void addressBoxKeepsTheOpenedAddress();
    void refusedAddressesOpenNothing_data();
    void refusedAddressesOpenNothing();
    void refusedAddressLeavesTheOpenPage();
    void refusedCertificateShowsNoPadlock();
    void mainWindowOpensTheLoginPageFromTheKeyboard_data();
    void mainWindowOpensTheLoginPageFromTheKeyboard();

private:
    MiniBrowser& open(const QString& address);
    QWebEngineView* view() const;
    bool pageIs(const QString& path) const;
    void click(int button);
    void waitForFirstLoad();

    std::unique_ptr<LocalSite> m_site;
    std::unique_ptr<TestProgram> m_program;
    std::array<std::unique_ptr<QLineEdit>, 3> m_boxes;
    std::unique_ptr<BrowserLauncher> m_launcher;
};

void TestBrowserPages::initTestCase() {
    // The engine keeps its profile in the test's own folders, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

// A site that failed to listen fails the test at once, before any browser is opened.
void TestBrowserPages::init() {
    m_site = std::make_unique<LocalSite>();
    QVERIFY(m_site->listening());
    m_program = std::make_unique<TestProgram>();
    QDir().mkpath(m_program->folder() + QStringLiteral("/help"));
    QFile blank(m_program->folder() + QStringLiteral("/help/blank.html"));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    blank.write("<!DOCTYPE html><html><body></body></html>");
    blank.close();
    // Index 0 is the login address, 1 the user name and 2 the password, matching what the tests
    // set and copy.
    m_boxes = {std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>()};
    m_boxes[1]->setText(QStringLiteral("alice@bank"));
    // Spaces and symbols go to the clipboard exactly as the box holds them.
    m_boxes[2]->setText(QStringLiteral(" pa$$ w0rd "));
    // The empty callback means the launcher reports nothing back to the test.
    m_launcher = std::make_unique<BrowserLauncher>(
        std::array<QLineEdit*, 3>{m_boxes[0].get(), m_boxes[1].get(), m_boxes[2].get()}, m_program->services, [] {});
    // A known value, so tests can tell whether the browser emptied the clipboard or left it alone.
    Clipboard::putText(QStringLiteral("what the user had"));
}

void TestBrowserPages::cleanup() {
    // The launcher goes first; it was created from the program's services and loads pages from the
    // site.
    m_launcher.reset();
    m_site.reset();
    m_program.reset();
}

// Calling this while a browser is open reuses that window, as secondCreditorWhileOpen checks. If
// no window opens, qFatal aborts the whole run, not just the test.
MiniBrowser& TestBrowserPages::open(const QString& address) {
    m_boxes[0]->setText(address);
    m_launcher->OpenLoginPage();
    if (!m_launcher->window())
        qFatal("the browser did not open");
    return *m_launcher->window();
}

// Null before a browser window exists, so pageIs can be polled safely.
QWebEngineView* TestBrowserPages::view() const {
    return m_launcher->window() ? m_launcher->window()->findChild<QWebEngineView*>() : nullptr;
}

// The URL must match and the control must not be busy, so a page still loading does not count as
// shown.
bool TestBrowserPages::pageIs(const QString& path) const {
    return view() && view()->url() == m_site->url(path) && !m_launcher->window()->control().Busy();
}

// Indices as the tests use them: 2 and 3 walk the history, 4 reloads the login address, 5 stops, 7
// and 8 copy the user and password, 10 clears them.
void TestBrowserPages::click(int button) {
    MiniBrowser* window = m_launcher->window();
    QTest::mouseClick(window->Toolbar1->widgetForAction(window->button(button)), Qt::LeftButton);
}

// Timer1 stays active until the first page has finished or been stopped.
void TestBrowserPages::waitForFirstLoad() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_launcher->window()->Timer1->isActive(), 20000);
}

void TestBrowserPages::credentialsWaitForTheFirstPage() {
    // /slow holds its answer, so the first load cannot finish. Meanwhile both copy buttons stay
    // disabled and the clipboard keeps the user's text.
    MiniBrowser& window = open(m_site->url(QStringLiteral("/slow")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requests().contains(QStringLiteral("/slow")), 20000);
    QVERIFY(!window.button(7)->isEnabled());
    QVERIFY(!window.button(8)->isEnabled());
    QCOMPARE(Clipboard::text(), QStringLiteral("what the user had"));

    // Once the page arrives, the copy buttons are enabled, the clipboard is emptied and Timer1
    // stops.
    m_site->releaseSlow();
    QTRY_VERIFY_WITH_TIMEOUT(window.button(7)->isEnabled(), 20000);
    QVERIFY(window.button(8)->isEnabled());
    QVERIFY(Clipboard::text().isEmpty());
    QVERIFY(!window.Timer1->isActive());

    // Only the first page empties the clipboard: later pages leave it alone.
    Clipboard::putText(QStringLiteral("copied later"));
    // A second navigation, used to show that only the first load touches the clipboard.
    view()->setUrl(m_site->url(QStringLiteral("/next")));
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/next")), 20000);
    QCOMPARE(Clipboard::text(), QStringLiteral("copied later"));
    QVERIFY(window.button(7)->isEnabled());
}

void TestBrowserPages::stopReleasesTheCredentialsAtOnce() {
    MiniBrowser& window = open(m_site->url(QStringLiteral("/slow")).toString());
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requests().contains(QStringLiteral("/slow")), 20000);
    QVERIFY(!window.button(7)->isEnabled());

    // Stop enables both copy buttons at once, without waiting for the held page.
    click(5);
    QVERIFY(window.button(7)->isEnabled());
    QVERIFY(window.button(8)->isEnabled());
    QVERIFY(!window.control().Busy());
    // The clipboard is still emptied once the first load ends, as it is when the page arrives
    // normally.
    waitForFirstLoad();
    QVERIFY(Clipboard::text().isEmpty());
    QVERIFY(window.button(7)->isEnabled());
}

void TestBrowserPages::copiesTheCapturedCredentials() {
    // The typed form without a scheme must still load the page over http.
    MiniBrowser& window = open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();
    QVERIFY(pageIs(QStringLiteral("/a")));

    click(7);
    QCOMPARE(Clipboard::text(), QStringLiteral("alice@bank"));
    QVERIFY(Clipboard::isMarkedSecret());
    // The tray label shows the copied text with a 20-second count, and the clipboard entry is
    // marked secret.
    QCOMPARE(window.Label2->text(), QStringLiteral(" alice@bank  20 s  "));

    // The test site is plain http: the password goes after a question.
    m_program->prompter.expect(Prompt::Answer::Yes);
    click(8);
    QCOMPARE(Clipboard::text(), QStringLiteral(" pa$$ w0rd "));
    QVERIFY(Clipboard::isMarkedSecret());
    QCOMPARE(window.Label2->text(), QStringLiteral("  pa$$ w0rd   20 s  "));
}

void TestBrowserPages::clearedCredentialsCopyNothing() {
    MiniBrowser& window = open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();
    click(7);

    // Clearing empties the clipboard, shows " nothing " in the tray and removes both tooltips.
    // Later copies then put nothing on the clipboard.
    click(10);
    QVERIFY(Clipboard::text().isEmpty());
    QCOMPARE(window.Label2->text(), QStringLiteral(" nothing  "));
    QVERIFY(window.button(7)->toolTip().isEmpty());
    QVERIFY(window.button(8)->toolTip().isEmpty());

    click(7);
    click(8);
    QVERIFY(Clipboard::text().isEmpty());
    QCOMPARE(window.Label2->text(), QStringLiteral(" nothing  "));
}

void TestBrowserPages::secondCreditorWhileOpen() {
    // The pointer is kept to prove that the second open reuses this window.
    MiniBrowser* first = &open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();

    m_program->prompter.expect(Prompt::Answer::Yes);
    click(8);
    QCOMPARE(Clipboard::text(), QStringLiteral(" pa$$ w0rd "));

    m_boxes[1]->setText(QStringLiteral("bob"));
    m_boxes[2]->setText(QStringLiteral("hunter2"));
    // Opening another address reuses the window, and Text1 changes to the new typed address.
    QCOMPARE(&open(m_site->typed(QStringLiteral("/b"))), first);
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/b")), 20000);
    QCOMPARE(first->Text1->text(), m_site->typed(QStringLiteral("/b")));

    // The second creditor's page offers the second creditor's credentials; the first one's password is off
    // the clipboard and the tray.
    QCOMPARE(Clipboard::text(), QString());
    QCOMPARE(first->Label2->text(), QStringLiteral(" empty  "));
    click(7);
    QCOMPARE(Clipboard::text(), QStringLiteral("bob"));
    m_program->prompter.expect(Prompt::Answer::Yes);
    click(8);
    QCOMPARE(Clipboard::text(), QStringLiteral("hunter2"));
}

void TestBrowserPages::refreshGoesToTheCurrentLoginAddress() {
    MiniBrowser& window = open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();
    // The view navigates directly, so the login address in Text1 stays at /a.
    view()->setUrl(m_site->url(QStringLiteral("/next")));
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/next")), 20000);

    // Refresh loads whatever the address box now holds, /b, while Text1 keeps showing /a.
    m_boxes[0]->setText(m_site->url(QStringLiteral("/b")).toString());
    click(4);
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/b")), 20000);
    QCOMPARE(window.Text1->text(), m_site->typed(QStringLiteral("/a")));

    // Back and forward walk the history; with nothing further they do nothing.
    // (The engine decides which earlier entries "back" may skip.)
    click(2);
    // Either page is accepted, because the engine may skip /next when going back.
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/next")) || pageIs(QStringLiteral("/a")), 20000);
    click(3);
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/b")), 20000);
    // The history size is taken before a forward press with nothing ahead; after 50 ms both the
    // page and the count must be unchanged.
    const int entries = view()->history()->count();
    click(3);
    QTest::qWait(50);
    QVERIFY(pageIs(QStringLiteral("/b")));
    QCOMPARE(view()->history()->count(), entries);
}

void TestBrowserPages::addressBoxKeepsTheOpenedAddress() {
    MiniBrowser& window = open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();
    // A click inside the page moves to /next, but Text1 keeps the address that was opened.
    view()->page()->runJavaScript(QStringLiteral("document.getElementById('next').click()"));
    QTRY_VERIFY_WITH_TIMEOUT(pageIs(QStringLiteral("/next")), 20000);
    QCOMPARE(window.Text1->text(), m_site->typed(QStringLiteral("/a")));
}

void TestBrowserPages::refusedAddressesOpenNothing_data() {
    // For each of these five addresses, OpenLoginPage must open no window.
    QTest::addColumn<QString>("address");
    QTest::newRow("no dot") << "localhost/a";
    QTest::newRow("only dot first") << ".localhost";
    QTest::newRow("file") << "file:///etc/hosts";
    QTest::newRow("local path") << "/etc/hosts.allow";
    QTest::newRow("javascript") << "javascript:document.title='x.y'";
}

void TestBrowserPages::refusedAddressesOpenNothing() {
    QFETCH(QString, address);
    m_boxes[0]->setText(address);
    m_launcher->OpenLoginPage();
    QVERIFY(!m_launcher->window());
}

void TestBrowserPages::refusedAddressLeavesTheOpenPage() {
    MiniBrowser& window = open(m_site->typed(QStringLiteral("/a")));
    waitForFirstLoad();
    // With a window already open, a refused address changes nothing. The refresh after it fetches
    // nothing either: the site log still holds only the first /a.
    m_boxes[0]->setText(QStringLiteral("file:///etc/hosts"));
    m_launcher->OpenLoginPage();
    click(4);
    QTest::qWait(100);
    QVERIFY(pageIs(QStringLiteral("/a")));
    QCOMPARE(window.Text1->text(), m_site->typed(QStringLiteral("/a")));
    QCOMPARE(m_site->requests(), QStringList({"/a"}));
}

void TestBrowserPages::refusedCertificateShowsNoPadlock() {
    // Only this site is secure, and this test does not set the engine to ignore certificate
    // errors, so the self-signed certificate is refused.
    LocalSite secure(true);
    if (!secure.listening())
        QSKIP("no TLS support in this Qt build");
    MiniBrowser& window = open(secure.url(QStringLiteral("/a")).toString());
    waitForFirstLoad();
    // The engine refuses the self-signed certificate: no page, no padlock, and a page that says why.
    QVERIFY(secure.requests().isEmpty());
    QVERIFY(!window.Image4->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(view()->title(), QStringLiteral("Certificate refused"), 20000);
    QVERIFY(!window.Image4->isVisible());
    QVERIFY(secure.requests().isEmpty());
}

// Go and the globe are pictures for the mouse; the keyboard has Enter in the address box and Ctrl+G.
void TestBrowserPages::mainWindowOpensTheLoginPageFromTheKeyboard_data() {
    // The keyboard rows: Enter in the address box, or Ctrl+G with focus in the entry combo box.
    QTest::addColumn<bool>("enterInTheBox");
    QTest::newRow("Enter in the login address box") << true;
    QTest::newRow("Ctrl+G in the window") << false;
}

void TestBrowserPages::mainWindowOpensTheLoginPageFromTheKeyboard() {
    QFETCH(bool, enterInTheBox);
    // An empty data file, so the main window loads with no records.
    m_program->writeData(QStringLiteral("db.db"), QByteArray());
    MainWindow window(m_program->services);
    window.Form_Load();
    // Attaching makes the launcher a child of the window, which is how findChild locates it below.
    attachLoginBrowser(window, m_program->services);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* launcher = window.findChild<BrowserLauncher*>();
    QVERIFY(launcher);
    // Text2[0] of the details panel is the login address box that the launcher reads.
    QLineEdit* address = window.details()->Text2[0];
    address->setText(m_site->url(QStringLiteral("/a")).toString());
    if (enterInTheBox)
        QTest::keyClick(address, Qt::Key_Return);
    else
        QTest::keyClick(window.entry()->Combo1, Qt::Key_G, Qt::ControlModifier);
    // The browser window exists as soon as the key has been handled; only the page request is
    // waited for.
    QVERIFY(launcher->window());
    QTRY_VERIFY_WITH_TIMEOUT(m_site->requests().contains(QStringLiteral("/a")), 20000);
    // Closed before the local MainWindow goes out of scope at the end of the test.
    launcher->window()->close();
}

QTEST_MAIN(TestBrowserPages)
#include "tst_browser_pages.moc"
