/*
 * Tests the browser window's chrome alone: the launcher gets a factory that builds a FakeControl
 * in place of the web engine, and the fake records every command as text such as "navigate
 * <address>" or "back". The fake also plays the engine's side by setting busy, reporting security
 * levels and emitting page address changes, which the window must follow. Geometry is checked in
 * twips, the design's unit, fifteen to a pixel by the arithmetic here. The clipboard tray is
 * driven by ticking the shared SecretClipboard by hand, and the program's clock is set directly,
 * so no test has to wait for real time.
 */
#include "browser/browser_launcher.h"
#include "browser/chrome_widgets.h"
#include "browser/mini_browser.h"
#include "platform/clipboard.h"
#include "widgets/twips.h"

#include "fake_control.h"
#include "scripted.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

// The browser window's chrome, driven through its widgets, with a stand-in for the web engine: no page is
// loaded here.
class TestBrowserWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensMaximisedOnTheLoginPage();
    void closingDiscardsTheWindowButKeepsItsFlags();
    void titleDoubleClickFillsAndRestores();
    void gripSnapsTo910OnTheWindow();
    void timer2HidesTheGrip();
    void bareSurfaceClickRestoresTheDefaultGeometry();
    void hiddenTrayStillFollowsTheCopies();
    void passwordShownOnlyWhereAllowed_data();
    void passwordShownOnlyWhereAllowed();
    void trayCountsDownToEmpty();
    void statusClockTakesTheProgramClock();
    void padlockFollowsTheBrowser();
    void toolbarDispatch();
    void addressBoxClickSelectsAll();
    void everyControlHasAName();
    void trayTextReachesAScreenReader();
    void clockIsNeverCut_data();
    void clockIsNeverCut();
    void hostLabelNamesWhereThePageIs_data();
    void hostLabelNamesWhereThePageIs();

private:
    // Opening again while the window exists reuses it; the default address is a full https one.
    MiniBrowser& open(const QString& address = QStringLiteral("https://bank.example/login"));
    MiniBrowser& openNormal();
    void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons);
    void click(QAction* action);
    // The primary screen's geometry, which a maximised or filled window is compared against.
    QRect screen() const { return QGuiApplication::primaryScreen()->geometry(); }

    std::unique_ptr<TestProgram> m_program;
    std::array<std::unique_ptr<QLineEdit>, 3> m_boxes;
    std::unique_ptr<BrowserLauncher> m_launcher;
    // Set by the factory when the window builds its control; the window owns the fake, so this
    // pointer is only valid while the window exists.
    FakeControl* m_control = nullptr;
    // How many times the window asked to show the main screen.
    int m_mainShown = 0;
};

void TestBrowserWindow::init() {
    m_program = std::make_unique<TestProgram>();
    // The window navigates to help/blank.html first; an empty file is enough, and closing the
    // QFile at scope end leaves it on disk.
    QDir().mkpath(m_program->folder() + QStringLiteral("/help"));
    QFile blank(m_program->folder() + QStringLiteral("/help/blank.html"));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    m_boxes = {std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>(), std::make_unique<QLineEdit>()};
    m_boxes[1]->setText(QStringLiteral("alice"));
    m_boxes[2]->setText(QStringLiteral("s3cret"));
    m_mainShown = 0;
    // The fourth argument is null here; the factory keeps a raw pointer to the fake before handing
    // its ownership over.
    m_launcher = std::make_unique<BrowserLauncher>(
        std::array<QLineEdit*, 3>{m_boxes[0].get(), m_boxes[1].get(), m_boxes[2].get()}, m_program->services,
        [this] { ++m_mainShown; }, nullptr,
        [this](QWidget* parent) {
            auto control = std::make_unique<FakeControl>(parent);
            m_control = control.get();
            return control;
        });
    // Each test starts with an empty clipboard, so copies and clears can be seen.
    Clipboard::clear();
}

void TestBrowserWindow::cleanup() {
    // The launcher and its window go before the program whose services they use.
    m_launcher.reset();
    m_program.reset();
}

MiniBrowser& TestBrowserWindow::open(const QString& address) {
    // With the fake control nothing loads, so any address is accepted as typed.
    m_boxes[0]->setText(address);
    m_launcher->OpenLoginPage();
    MiniBrowser* window = m_launcher->window();
    if (!window)
        qFatal("the browser did not open");
    return *window;
}

// The window restored to its design geometry by its own restore button.
MiniBrowser& TestBrowserWindow::openNormal() {
    MiniBrowser& window = open();
    // Image5 is the restore button; if the window stays maximised, later geometry checks would
    // mean nothing, so the run aborts.
    QTest::mouseClick(window.Image5, Qt::LeftButton);
    if (window.isMaximized())
        qFatal("the browser did not restore");
    return window;
}

void TestBrowserWindow::send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Move events carry no button of their own, while presses and releases name the left one;
    // buttons is the state after the event, so a release passes NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void TestBrowserWindow::click(QAction* action) {
    MiniBrowser* window = m_launcher->window();
    QTest::mouseClick(window->Toolbar1->widgetForAction(action), Qt::LeftButton);
}

void TestBrowserWindow::opensMaximisedOnTheLoginPage() {
    // The tray clock shows the program clock as hh:mm:ss, checked below.
    m_program->clock.set(QDateTime(QDate(2026, 1, 2), QTime(10, 55, 7)));
    MiniBrowser& window = open();
    QVERIFY(window.isMaximized());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!window.parentWidget());
    QCOMPARE(window.Label1->text(), QStringLiteral("Skimora"));
    QCOMPARE(window.Text1->text(), QStringLiteral("https://bank.example/login"));
    QVERIFY(window.Text1->isReadOnly());
    const QString blank = QUrl::fromLocalFile(m_program->folder() + QStringLiteral("/help/blank.html")).toString();
    // Two navigations in order: the blank help page first, then the login address.
    QCOMPARE(m_control->calls,
             QStringList({QStringLiteral("navigate ") + blank, QStringLiteral("navigate https://bank.example/login")}));

    // Twelve buttons: their keys, and the credentials captured from the main window's boxes.
    QStringList keys;
    // Buttons 1 to 12: a separator with no name prints as "|", while the named one, "sep", keeps
    // its name.
    for (int i = 1; i <= 12; ++i)
        keys << (window.button(i)->isSeparator() && window.button(i)->objectName().isEmpty()
                     ? QStringLiteral("|")
                     : window.button(i)->objectName());
    QCOMPARE(keys.join(u' '), QStringLiteral("| back forward refresh stop sep user pass | trash | quorv"));
    QCOMPARE(window.button(2)->toolTip(), QStringLiteral("Go Back"));
    QCOMPARE(window.button(10)->toolTip(), QStringLiteral("Clear User/Pass Captions"));
    QCOMPARE(window.button(12)->toolTip(), QStringLiteral("Show Quorvane Screen"));
    QCOMPARE(window.button(7)->toolTip(), QStringLiteral("alice"));
    QCOMPARE(window.button(8)->toolTip(), QStringLiteral("s3cret"));
    // The password is in the action's data as well as its tooltip.
    QCOMPARE(window.button(8)->data().toString(), QStringLiteral("s3cret"));

    // The layout of a maximised window, in pixels of the design's twips.
    QTRY_COMPARE(window.size(), screen().size());
    // Pixels to twips: a 1920-pixel screen is 28800 twips wide, so the close button sits at 28500
    // twips, that is 1900 pixels.
    const int width = window.width() * 15;
    const int height = window.height() * 15;
    // The three title buttons are anchored to the right edge, each 240 twips wide.
    QCOMPARE(window.closebtn->geometry(), twipsRect(width - 300, 30, 240, 210));
    QCOMPARE(window.Image5->geometry(), twipsRect(width - 560, 30, 240, 210));
    QCOMPARE(window.minBtn->geometry(), twipsRect(width - 800, 30, 240, 210));
    QVERIFY(window.Image5->isVisible());
    QVERIFY(!window.Image7->isVisible());
    // The page frame starts 600 twips (40 pixels) down; the control sits 45 twips inside it.
    QCOMPARE(window.Frame1->geometry(), twipsRect(0, 600, width, height - 580));
    QCOMPARE(m_control->widget()->geometry(), twipsRect(45, 45, width - 100, height - 680));
    // The page's host stands right of the padlock; the address box keeps its right edge and makes room.
    QCOMPARE(window.HostLabel->text(), QStringLiteral("bank.example"));
    QVERIFY(window.HostLabel->isVisible());
    QVERIFY(window.HostLabel->width() >= window.HostLabel->sizeHint().width());
    // The label may overlap the padlock by up to two pixels.
    QVERIFY(window.HostLabel->x() >= window.Image4->geometry().right() - 2);
    QVERIFY(window.HostLabel->geometry().right() < window.Label3->x());
    QVERIFY(window.Label3->geometry().right() < window.Text1->x());
    // The address box's design rectangle with its left edge moved right by the label's width.
    QCOMPARE(window.Text1->geometry(),
             twipsRect(2325, 5, width - 800 - 2325 - 400, 285).adjusted(window.HostLabel->width(), 0, 0, 0));
    QVERIFY(!window.Picture2->isVisible());
    // The padlock stays hidden until the control reports a security level.
    QVERIFY(!window.Image4->isVisible());
    QCOMPARE(window.Label2->text(), QStringLiteral(" empty"));
    QCOMPARE(window.ClipStatLbl->text(), QStringLiteral("10:55:07"));
    // Either the first load is still running or it has already ended and enabled the copy button.
    QVERIFY(window.Timer1->isActive() || window.button(7)->isEnabled());
    QVERIFY(window.Timer2->isActive());
    QCOMPARE(window.closebtn->accessibleName(), QStringLiteral("Exit Browser"));
}

void TestBrowserWindow::closingDiscardsTheWindowButKeepsItsFlags() {
    MiniBrowser* first = &open();
    QTest::mouseDClick(first->lblbar, Qt::LeftButton);
    // A double click on the title bar fills the screen, and the launcher records this in its
    // flags.
    QVERIFY(m_launcher->flags().ScreenFilled);

    // Another creditor while the window is open: its page and its credentials, in the same window.
    m_boxes[1]->setText(QStringLiteral("bob"));
    // Opening while the window exists returns the same window; an address without a scheme is
    // navigated as http.
    QCOMPARE(&open(QStringLiteral("b.example")), first);
    QCOMPARE(m_control->calls.last(), QStringLiteral("navigate http://b.example"));
    // The reused window takes the boxes' current user name.
    QCOMPARE(first->button(7)->toolTip(), QStringLiteral("bob"));
    // Changed after the last open: only a new window will see it.
    m_boxes[1]->setText(QStringLiteral("carol"));

    QTest::mouseClick(first->closebtn, Qt::LeftButton);
    QTRY_VERIFY(!m_launcher->window());

    MiniBrowser& second = open(QStringLiteral("b.example"));
    // A new window captures the boxes as they are now.
    QCOMPARE(second.button(7)->toolTip(), QStringLiteral("carol"));
    // The flag survived the close, and Timer3 runs again in the new window.
    QVERIFY(second.Timer3->isActive());
    QVERIFY(m_launcher->flags().ScreenFilled);
}

void TestBrowserWindow::titleDoubleClickFillsAndRestores() {
    MiniBrowser& window = openNormal();
    // The design rectangle: 1950, 975, 8070 and 6435 twips are 130, 65, 538 and 429 pixels.
    QCOMPARE(window.geometry(), twipsRect(1950, 975, 8070, 6435));
    QVERIFY(window.Image7->isVisible());

    QTest::mouseDClick(window.lblbar, Qt::LeftButton);
    // Filled means the full screen width and the screen height less 400 twips.
    QCOMPARE(window.geometry(), QRect(0, 0, screen().width(), twips(screen().height() * 15 - 400)));
    QVERIFY(window.Image7->isVisible());
    QVERIFY(!window.Image5->isVisible());
    QVERIFY(!window.Timer3->isActive());
    // While filled, Timer3 stops and the clock is blank.
    QVERIFY(window.ClipStatLbl->text().isEmpty());
    QCOMPARE(window.Frame1->height(), twips(window.chrome().window().height() - 580));

    QTest::mouseDClick(window.Label1, Qt::LeftButton);
    // The restored window, in pixels.
    QCOMPARE(window.geometry(), QRect(129, 64, 540, 431));
    QCOMPARE(window.closebtn->x(), twips(7785));
    QCOMPARE(window.Image5->x(), twips(7485));
    QVERIFY(window.Image5->isVisible());
    QVERIFY(!m_launcher->flags().ScreenFilled);

    // "Path:" toggles too; the maximised window only flips the flag.
    QTest::mouseDClick(window.Label3, Qt::LeftButton);
    QCOMPARE(window.pos(), QPoint(0, 0));
    window.mnuMaximize->trigger();
    QVERIFY(window.isMaximized());
    const QRect maximised = window.geometry();
    QTest::mouseDClick(window.lblbar, Qt::LeftButton);
    // A maximised window keeps its size; only the flag is cleared.
    QCOMPARE(window.geometry(), maximised);
    QVERIFY(!m_launcher->flags().ScreenFilled);
}

void TestBrowserWindow::gripSnapsTo910OnTheWindow() {
    MiniBrowser& window = openNormal();
    // setGeometry takes pixels.
    window.setGeometry(100, 100, 400, 60); // 6000 x 900 twips
    QCOMPARE(window.chrome().window().size(), QSize(6000, 900));

    // Moving the mouse over the frame shows the grip 315 twips from the right edge and 360 from
    // the bottom.
    send(window.Frame1, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    QVERIFY(window.Picture2->isVisible());
    QCOMPARE(window.Picture2->pos(), QPoint(twips(6000 - 315), twips(900 - 360)));

    send(window.Picture2, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    send(window.Picture2, QEvent::MouseMove, QPoint(2, 2), Qt::LeftButton);
    // Pressing the grip and moving it sets the height to 910 twips, with the width kept.
    QCOMPARE(window.geometry(), QRect(100, 100, 400, twips(910)));
    QCOMPARE(window.Picture2->y(), twips(910 - 225));
    // No layout until the grip is let go.
    QCOMPARE(window.Frame1->height(), twips(900 - 580));

    send(window.Picture2, QEvent::MouseMove, QPoint(15, 30), Qt::LeftButton);
    // The window's twip size follows the drag.
    QCOMPARE(window.chrome().window().size(), QSize(6040, 950));
    send(window.Picture2, QEvent::MouseButtonRelease, QPoint(15, 30), Qt::NoButton);
    QVERIFY(!window.Picture2->isVisible());
    // Releasing the grip hides it and lays out the frame and title buttons for the new size.
    QCOMPARE(window.Frame1->height(), twips(950 - 580));
    QCOMPARE(window.closebtn->x(), twips(6040 - 300));

    // A maximised window shows no grip.
    window.mnuMaximize->trigger();
    send(window.Frame1, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    // The grip does not show over a maximised window.
    QVERIFY(!window.Picture2->isVisible());
}

void TestBrowserWindow::timer2HidesTheGrip() {
    MiniBrowser& window = openNormal();
    send(window.Frame1, QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    QVERIFY(window.Picture2->isVisible());
    // Timer2 hides the grip within five seconds with no further mouse movement.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Picture2->isVisible(), 5000);
}

void TestBrowserWindow::bareSurfaceClickRestoresTheDefaultGeometry() {
    MiniBrowser& window = openNormal();
    window.setGeometry(10, 10, 700, 500);
    // (5, 30) has no child widget, so the click lands on the window's bare surface.
    QVERIFY(!window.childAt(5, 30));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 30));
    QCOMPARE(window.geometry(), QRect(129, 64, 540, 431));
    // The default layout puts the frame 585 twips down, 15 higher than in the maximised window.
    QCOMPARE(window.Frame1->geometry(), twipsRect(0, 585, 8100, 6465 - 600));
    QCOMPARE(window.Text1->geometry(), twipsRect(2325, 5, 3600, 285).adjusted(window.HostLabel->width(), 0, 0, 0));

    // Clicking the strip's own parts does not.
    window.setGeometry(10, 10, 700, 500);
    // A click on the clock label is not a click on the bare surface.
    QTest::mouseClick(window.ClipStatLbl, Qt::LeftButton);
    QCOMPARE(window.geometry(), QRect(10, 10, 700, 500));

    window.mnuMaximize->trigger();
    const QRect maximised = window.geometry();
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 30));
    // A maximised window ignores the bare-surface click.
    QCOMPARE(window.geometry(), maximised);
}

void TestBrowserWindow::hiddenTrayStillFollowsTheCopies() {
    MiniBrowser& window = open();
    QTRY_VERIFY(window.button(7)->isEnabled());
    // The menu item hides the tray and unchecks itself.
    window.mnuClipbtray->trigger();
    QVERIFY(!window.Picture1->isVisible());
    QVERIFY(!window.mnuClipbtray->isChecked());

    click(window.button(7));
    QCOMPARE(Clipboard::text(), QStringLiteral("alice"));
    // The hidden tray still shows the copy and its 20-second countdown.
    QCOMPARE(window.Label2->text(), QStringLiteral(" alice  20 s  "));

    window.mnuClipbtray->trigger();
    QVERIFY(window.Picture1->isVisible());
    QVERIFY(window.mnuClipbtray->isChecked());
    // The tray's design width is the label's width in twips plus 375, 750 and 160.
    QCOMPARE(window.chrome().Picture1.width(), window.Label2->width() * 15 + 375 + 750 + 160);

    // Image3 clears the clipboard.
    QTest::mouseClick(window.Image3, Qt::LeftButton);
    QVERIFY(Clipboard::text().isEmpty());
    QCOMPARE(window.Label2->text(), QStringLiteral(" empty  "));
}

// "Never Show Passwords" on: the key button's tooltip and the tray show a row of dots, as long whatever the
// password; the clipboard still gets the password itself.
void TestBrowserWindow::passwordShownOnlyWhereAllowed_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("shown");
    QTest::newRow("shown") << false << "s3cret";
    // Eight dots, whatever the password's length.
    QTest::newRow("never shown") << true << "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";
}

void TestBrowserWindow::passwordShownOnlyWhereAllowed() {
    QFETCH(bool, hidden);
    QFETCH(QString, shown);
    // The launcher asks this function whether passwords are hidden.
    m_launcher->setPasswordsHidden([hidden] { return hidden; });
    MiniBrowser& window = open();
    QTRY_VERIFY(window.button(8)->isEnabled());
    QCOMPARE(window.button(8)->toolTip(), shown);
    // The tool button carries the same tooltip as its action.
    QCOMPARE(window.Toolbar1->widgetForAction(window.button(8))->toolTip(), shown);
    click(window.button(8));
    QCOMPARE(Clipboard::text(), QStringLiteral("s3cret"));
    // The copied password is marked as secret on the clipboard.
    QVERIFY(Clipboard::isMarkedSecret());
    QCOMPARE(window.Label2->text(), u' ' + shown + QStringLiteral("  20 s  "));
    QCOMPARE(window.Label2->text().contains(u"s3cret"), !hidden);
    // A tick updates the countdown without showing the password.
    SecretClipboard::shared().tick();
    QCOMPARE(window.Label2->text().contains(u"s3cret"), !hidden);
    // Another creditor in the open window: its password is hidden alike.
    m_boxes[2]->setText(QStringLiteral("another"));
    // Reopening updates the captured password in the same window.
    open();
    QCOMPARE(window.button(8)->toolTip().contains(u"another"), !hidden);
    // The user name is no password: it shows.
    QCOMPARE(window.button(7)->toolTip(), QStringLiteral("alice"));
}

void TestBrowserWindow::trayCountsDownToEmpty() {
    MiniBrowser& window = open();
    QTRY_VERIFY(window.button(7)->isEnabled());
    SecretClipboard& secrets = SecretClipboard::shared();
    click(window.button(7));
    QCOMPARE(window.Label2->text(), QStringLiteral(" alice  20 s  "));
    // Each tick takes one second off the countdown, from 20 down to 1.
    for (int left = 19; left >= 1; --left) {
        secrets.tick();
        QCOMPARE(window.Label2->text(), QStringLiteral(" alice  %1 s  ").arg(left));
    }
    // The twentieth tick empties the clipboard, and the tray says so.
    secrets.tick();
    QCOMPARE(Clipboard::text(), QString());
    QCOMPARE(window.Label2->text(), QStringLiteral(" empty  "));

    // Replaced by another program: the tray says the secret is gone, and what replaced it stays.
    click(window.button(8));
    // Another program replaces the copied secret; the tray reports empty at once.
    Clipboard::putText(QStringLiteral("from the editor"));
    QCOMPARE(window.Label2->text(), QStringLiteral(" empty  "));
    // Thirty ticks, more than the countdown, still leave the other program's text alone.
    for (int i = 0; i < 30; ++i)
        secrets.tick();
    QCOMPARE(Clipboard::text(), QStringLiteral("from the editor"));
}

void TestBrowserWindow::statusClockTakesTheProgramClock() {
    m_program->clock.set(QDateTime(QDate(2026, 1, 2), QTime(9, 5, 3)));
    MiniBrowser& window = open();
    QCOMPARE(window.ClipStatLbl->text(), QStringLiteral("09:05:03"));
    m_program->clock.set(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59)));
    // The clock picks up the changed time by itself, so the test polls for it.
    QTRY_COMPARE(window.ClipStatLbl->text(), QStringLiteral("23:59:59"));
}

void TestBrowserWindow::padlockFollowsTheBrowser() {
    MiniBrowser& window = open();
    // The value 6 shows the padlock and 0 hides it.
    m_control->reportSecurity(6);
    QVERIFY(window.Image4->isVisible());
    m_control->reportSecurity(0);
    QVERIFY(!window.Image4->isVisible());
}

void TestBrowserWindow::toolbarDispatch() {
    MiniBrowser& window = open();
    m_control->busy = true;
    // While the control is busy, both copy buttons are disabled.
    QTRY_VERIFY(!window.button(7)->isEnabled());
    QVERIFY(!window.button(8)->isEnabled());
    m_control->calls.clear();

    // Button 5 is stop: it sends "stop" and enables the copy buttons at once.
    click(window.button(5));
    QVERIFY(window.button(7)->isEnabled());
    QVERIFY(window.button(8)->isEnabled());
    click(window.button(2));
    click(window.button(3));
    // Commands reach the control in click order.
    QCOMPARE(m_control->calls, QStringList({"stop", "back", "forward"}));

    // Keys from the keyboard too.
    window.activateWindow();
    // Alt+Left goes back, like button 2.
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(m_control->calls.last(), QStringLiteral("back"));

    click(window.button(12));
    // Button 12 calls the main-screen callback once and leaves the browser open.
    QCOMPARE(m_mainShown, 1);
    QVERIFY(window.isVisible());

    // An unknown key does nothing.
    m_control->calls.clear();
    // Keys are matched exactly, so "Back" is not "back".
    window.Toolbar1_ButtonClick(QStringLiteral("Back"));
    QVERIFY(m_control->calls.isEmpty());
}

void TestBrowserWindow::addressBoxClickSelectsAll() {
    MiniBrowser& window = open();
    QTest::mouseClick(window.Text1, Qt::LeftButton, {}, QPoint(10, 5));
    // One click selects the whole address.
    QCOMPARE(window.Text1->selectedText(), QStringLiteral("https://bank.example/login"));
}

void TestBrowserWindow::everyControlHasAName() {
    MiniBrowser& window = open();
    QStringList names;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // The tray label and the padlock count as controls even though they take no focus.
        const bool control = (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton*>(widget) ||
                             widget == window.Label2 || widget == window.Image4;
        if (!control || !widget->isVisibleTo(&window) || widget == m_control->widget())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
        names.append(name);
    }
    // What a screen reader reads out for the browser's controls; the tray reads what it shows.
    for (const char* expected : {"Menu", "Path", "Minimize", "Restore", "Exit Browser", "Go Back", "Go Forward",
                                 "Refresh", "Stop", "Copy User Name", "Copy Password", "Clear User/Pass Captions",
                                 "Show Quorvane Screen", "Clear Clipboard content", " empty"})
        QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
}

// The tray says what the clipboard holds: a screen reader reads the same text, whenever it changes.
void TestBrowserWindow::trayTextReachesAScreenReader() {
    MiniBrowser& window = open();
    QTRY_VERIFY(window.button(7)->isEnabled());
    QAccessibleInterface* tray = QAccessible::queryAccessibleInterface(window.Label2);
    QVERIFY(tray);
    const auto heard = [tray] { return tray->text(QAccessible::Name); };
    // On opening the tray reads " empty" with no trailing spaces; after a clear it reads " empty
    // ".
    QCOMPARE(heard(), QStringLiteral(" empty"));
    m_boxes[1]->setText(QStringLiteral("jdoe"));
    // Reopening captures the new user name.
    open();
    click(window.button(7));
    QCOMPARE(heard(), QStringLiteral(" jdoe  20 s  "));
    QTest::mouseClick(window.Image3, Qt::LeftButton);
    QCOMPARE(heard(), QStringLiteral(" empty  "));
    // Button 10 clears the captions, and the tray then reads " nothing  ".
    click(window.button(10));
    QCOMPARE(heard(), QStringLiteral(" nothing  "));
    QCOMPARE(heard(), window.Label2->text());
}

// The site label follows the page, not the address box, and a screen reader hears the same name.
void TestBrowserWindow::hostLabelNamesWhereThePageIs_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("shown");
    QTest::newRow("redirected") << "https://login.bank.example/x"
                                << "login.bank.example";
    // The part before "@" is user info; the host is the one after it.
    QTest::newRow("user part") << "https://bank.example@evil.example/x"
                               << "evil.example";
    // The look-alike letter makes a different host, shown in its ASCII xn-- form.
    QTest::newRow("look-alike") << QStringLiteral("https://b\u0430nk.example/") << "xn--bnk-6cd.example";
    QTest::newRow("no host") << "about:blank"
                             << "";
}

void TestBrowserWindow::hostLabelNamesWhereThePageIs() {
    QFETCH(QString, page);
    QFETCH(QString, shown);
    MiniBrowser& window = open();
    QCOMPARE(window.HostLabel->text(), QStringLiteral("bank.example"));
    // The address box's right edge must not move when the label changes width.
    const int addressRight = window.Text1->geometry().right();
    // The fake announces a new page address, as the engine would after a redirect.
    Q_EMIT m_control->pageUrlChanged(QUrl(page));
    QCOMPARE(window.HostLabel->text(), shown);
    QCOMPARE(window.HostLabel->isVisible(), !shown.isEmpty());
    // The address box keeps the address that was opened.
    QCOMPARE(window.Text1->text(), QStringLiteral("https://bank.example/login"));
    QCOMPARE(window.Text1->geometry().right(), addressRight);
    QVERIFY(window.HostLabel->geometry().right() < window.Text1->x());
    if (!shown.isEmpty()) {
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(window.HostLabel);
        QVERIFY(label);
        QCOMPARE(label->text(QAccessible::Name), shown);
    }
}

// The tray moves the clock's label by its own width, which put the clock under the toolbar ("01:55:(").
void TestBrowserWindow::clockIsNeverCut_data() {
    QTest::addColumn<QString>("userName");
    QTest::newRow("short") << QStringLiteral("jdoe");
    QTest::newRow("long") << QStringLiteral("jane.doe.with.a.long.name@mail.example.com");
}

void TestBrowserWindow::clockIsNeverCut() {
    QFETCH(QString, userName);
    m_program->clock.set(QDateTime(QDate(2026, 1, 2), QTime(1, 55, 7)));
    m_boxes[1]->setText(userName);
    MiniBrowser& window = open();
    QTRY_VERIFY(window.button(7)->isEnabled());
    // QVERIFY2 returns only from this lambda, so after each call the test checks currentTestFailed
    // and stops itself.
    const auto whole = [&window](const char* step) {
        const QLabel* clock = window.ClipStatLbl;
        const QRect place = clock->geometry();
        // The clock must lie wholly inside the strip.
        QVERIFY2(window.PictureBar->rect().contains(place), step);
        // The text must fit the label, in both width and height.
        QVERIFY2(clock->fontMetrics().horizontalAdvance(clock->text()) <= clock->contentsRect().width(), step);
        QVERIFY2(clock->fontMetrics().height() <= clock->contentsRect().height(), step);
        // Nothing lies over it.
        QVERIFY2(!place.intersects(window.Toolbar1->geometry()), step);
        QVERIFY2(!window.Picture1->isVisible() || !place.intersects(window.Picture1->geometry()), step);
    };
    whole("opened");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(window.ClipStatLbl->text(), QStringLiteral("01:55:07"));
    click(window.button(7));
    whole("user name copied");
    if (QTest::currentTestFailed())
        return;
    QTest::mouseClick(window.Image3, Qt::LeftButton);
    whole("clipboard cleared");
    if (QTest::currentTestFailed())
        return;
    // The default geometry puts the (stopped) clock below the strip.
    QTest::mouseClick(window.Image5, Qt::LeftButton);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 30));
    whole("default geometry");
    // The rules' own layout is kept: only where the label is shown differs.
    QCOMPARE(window.chrome().ClipStatLbl, QRect(120, 360, 750, 195));
}

QTEST_MAIN(TestBrowserWindow)
#include "tst_browser_window.moc"
