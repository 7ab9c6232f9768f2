/*
 * A frameless browser window whose chrome is laid out by BrowserChrome rules in their own units,
 * where pixel values reach the rules multiplied by 15 and their rectangles come back through
 * pixels(). Every action on the chrome goes through withChrome: the rules get the screen size, one
 * rule runs, and applyChrome places every widget and carries out any window state or geometry the
 * rules asked for. Resize, move and state events report the real window back to the rules. The
 * page is a BrowserControl inside Frame1, and three timers watch the first load, tick the rules
 * and run the clock.
 */
#include "browser/mini_browser.h"

#include "browser/browser_icons.h"
#include "browser/chrome_widgets.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "store/web_address.h"
#include "widgets/panel_fill.h"
#include "widgets/twips.h"

#include <algorithm>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

// Converts a rectangle in the chrome's units to pixels; every geometry taken from m_chrome goes
// through here.
QRect pixels(const QRect& r) {
    return twipsRect(r.x(), r.y(), r.width(), r.height());
}

// The window palette's active highlight, used as the fill of the title bar and of the resize grip.
QColor titleBarColour(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::Highlight);
}

// Sets the text colour, for the labels drawn on the coloured title bar.
void ink(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

// hooks.flags is dereferenced here, and makeControl and clock are called later without a check, so
// each must be set. With no parent and WA_DeleteOnClose the window is a top level of its own and
// is destroyed when closed.
MiniBrowser::MiniBrowser(const BrowserHooks& hooks, const QString& userName, const QString& password)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_hooks(hooks)
    , m_chrome(*hooks.flags) {
    setObjectName(QStringLiteral("MiniBrowser"));
    setWindowTitle(QStringLiteral("Skimora"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The chrome is designed for a small 8-point font; anything larger would not fit its bars.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    Frame1 = new BrowserFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The control is made inside Frame1 before any layout, since applyChrome sizes its widget from
    // the rules.
    m_control = m_hooks.makeControl(Frame1);
    connect(m_control.get(), &BrowserControl::SetSecureLockIcon, this, &MiniBrowser::SetSecureLockIcon);
    connect(m_control.get(), &BrowserControl::pageUrlChanged, this, &MiniBrowser::showPageHost);

    // The strip must exist before the toolbar and tray, which are built as its children; its mouse
    // events do not travel on to the window itself.
    PictureBar = new QWidget(this);
    PictureBar->setObjectName(QStringLiteral("PictureBar"));
    PictureBar->setAttribute(Qt::WA_NoMousePropagation);
    buildToolbar();
    buildTray();
    buildTitleBar();

    Picture2 = new ResizeGrip(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    fillPanel(Picture2, titleBarColour(this));

    buildMenu();
    buildShortcuts();
    connectChrome();

    // The shared secret clipboard's countdown and release reach the window through secretCountdown
    // and secretReleased.
    SecretClipboard& secrets = SecretClipboard::shared();
    connect(&secrets, &SecretClipboard::secondsLeftChanged, this, &MiniBrowser::secretCountdown);
    connect(&secrets, &SecretClipboard::released, this, &MiniBrowser::secretReleased);

    // The load step.
    m_control->Navigate(m_hooks.startPage);
    // Set only once the toolbar exists, since the credentials live in the user and password
    // buttons' tooltips and data.
    setCredentials(userName, password);

    // Timer1 polls every millisecond until the first page stops being busy; see WatchFirstLoad.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &MiniBrowser::WatchFirstLoad);
    // Timer2 lets the rules advance every 10 ms, with a relayout after each tick.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, [this] { withChrome([](BrowserChrome& c) { c.Timer2Tick(); }); });
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    // The clock shows seconds: a quarter-second tick keeps it true without waking the processor a thousand
    // times a second.
    Timer3->setInterval(250);
    connect(Timer3, &QTimer::timeout, this, &MiniBrowser::Timer3Tick);
    // Must be true before applyChrome, which stops Timer3 and clears the clock whenever the rules
    // say the clock is not running.
    m_chrome.clockRunning = true;
    Timer1->start();
    Timer2->start();
    Timer3->start();
    // Run at once, so the clock shows a time before the first quarter-second tick.
    Timer3Tick();
    // The first layout; every widget must exist by now, as applyChrome places each one.
    applyChrome();
}

MiniBrowser::~MiniBrowser() = default;

void MiniBrowser::buildTitleBar() {
    const QColor white(Qt::white);
    QFont bold = font();
    bold.setBold(true);

    // lblbar carries the title bar's fill and, like Label1, starts a window drag or the
    // double-click rule (see connectChrome).
    lblbar = new TitleLabel(QString(), this);
    lblbar->setObjectName(QStringLiteral("lblbar"));
    fillPanel(lblbar, titleBarColour(this));

    Label1 = new TitleLabel(QStringLiteral("Skimora"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    ink(Label1, white);

    Image2 = new ImageButton(BrowserIcons::titleIcon(BrowserIcons::Glyph::Menu, white), QStringLiteral("Menu"),
                             ImageButton::Hover::Light, this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setIconSize(QSize(14, 14));

    // The padlock stays hidden until SetSecureLockIcon reports a non-zero level.
    Image4 = new QLabel(this);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setAccessibleName(QStringLiteral("Secure page"));
    Image4->setAttribute(Qt::WA_NoMousePropagation);
    Image4->setAlignment(Qt::AlignCenter);
    Image4->setPixmap(BrowserIcons::icon(BrowserIcons::Glyph::Padlock).pixmap(QSize(16, 16), devicePixelRatioF()));
    Image4->hide();

    // Where the page shown now really is, whatever the address box says: after a redirect or a link, the
    // host the user name and password would go to. No name of its own: a screen reader reads the host.
    HostLabel = new QLabel(this);
    HostLabel->setObjectName(QStringLiteral("HostLabel"));
    HostLabel->setAccessibleDescription(QStringLiteral("Site of the page shown"));
    HostLabel->setAttribute(Qt::WA_NoMousePropagation);
    HostLabel->setFont(bold);
    HostLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ink(HostLabel, white);

    Label3 = new TitleLabel(QStringLiteral("Path:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(bold);
    ink(Label3, QColor(224, 224, 224));

    // The address box shows the text the login page was opened from, in light blue on navy.
    Text1 = new AddressBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Path"));
    Label3->setBuddy(Text1);
    QPalette box = Text1->palette();
    box.setColor(QPalette::Base, QColor(0, 0, 128));
    box.setColor(QPalette::Text, QColor(128, 128, 255));
    Text1->setPalette(box);

    // Builds each caption button with a white glyph at 12 pixels; only the hover style differs,
    // Danger for the close button.
    const auto titleButton = [&](BrowserIcons::Glyph glyph, const QString& name, const QString& tip,
                                 ImageButton::Hover hover) {
        auto* button = new ImageButton(BrowserIcons::titleIcon(glyph, white), tip, hover, this);
        button->setObjectName(name);
        button->setIconSize(QSize(12, 12));
        return button;
    };
    minBtn = titleButton(BrowserIcons::Glyph::Minimize, QStringLiteral("minBtn"), QStringLiteral("Minimize"),
                         ImageButton::Hover::Light);
    // Maximize and Restore are both built; applyChrome shows each only as the rules' Image7Visible
    // and Image5Visible say.
    Image7 = titleButton(BrowserIcons::Glyph::Maximize, QStringLiteral("Image7"), QStringLiteral("Maximize"),
                         ImageButton::Hover::Light);
    Image5 = titleButton(BrowserIcons::Glyph::Restore, QStringLiteral("Image5"), QStringLiteral("Restore"),
                         ImageButton::Hover::Light);
    closebtn = titleButton(BrowserIcons::Glyph::Close, QStringLiteral("closebtn"), QStringLiteral("Exit Browser"),
                           ImageButton::Hover::Danger);
}

void MiniBrowser::buildToolbar() {
    // Created before Toolbar1, so as siblings the toolbar is stacked above the clock's label.
    ClipStatLbl = new QLabel(PictureBar);
    ClipStatLbl->setObjectName(QStringLiteral("ClipStatLbl"));

    Toolbar1 = new QToolBar(PictureBar);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setAccessibleName(QStringLiteral("Browser toolbar"));
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    // Opaque: the clock's label, which the tray may move under the toolbar, never shows through its buttons.
    Toolbar1->setAutoFillBackground(true);

    using BrowserIcons::Glyph;
    struct Button {
        const char* key;
        const char* toolTip; // empty for the credentials: they carry the user's own texts
        Glyph glyph;
    };
    // Index 1 to 12; a null key is a separator.
    const std::array<std::optional<Button>, 12> layout{{
        std::nullopt,
        Button{"back", "Go Back", Glyph::Back},
        Button{"forward", "Go Forward", Glyph::Forward},
        Button{"refresh", "Refresh", Glyph::Refresh},
        Button{"stop", "Stop", Glyph::Stop},
        Button{"sep", nullptr, Glyph::Back},
        Button{"user", "", Glyph::User},
        Button{"pass", "", Glyph::Password},
        std::nullopt,
        Button{"trash", "Clear User/Pass Captions", Glyph::Trash},
        std::nullopt,
        Button{"quorv", "Show Quorvane Screen", Glyph::MainWindow},
    }};
    // An empty slot or a null tooltip, as for "sep", becomes a separator, and "sep" keeps its
    // name. The credentials' tooltips are empty but not null, so they still make buttons.
    for (size_t i = 0; i < layout.size(); ++i) {
        const std::optional<Button>& entry = layout[i];
        if (!entry || !entry->toolTip) {
            m_buttons[i] = Toolbar1->addSeparator();
            if (entry)
                m_buttons[i]->setObjectName(QString::fromLatin1(entry->key));
            continue;
        }
        // Each button reports its key, so Toolbar1_ButtonClick chooses the action by name rather
        // than by position.
        const QString key = QString::fromLatin1(entry->key);
        const QString tip = QString::fromLatin1(entry->toolTip);
        QAction* action = Toolbar1->addAction(BrowserIcons::icon(entry->glyph), tip);
        action->setObjectName(key);
        action->setToolTip(tip);
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        m_buttons[i] = action;
    }
    // Fill stands beside the password, in words: it is the one button that puts something into the page.
    QAction* fill = new QAction(QStringLiteral("Fill"), Toolbar1);
    fill->setObjectName(QStringLiteral("fill"));
    fill->setToolTip(QStringLiteral("Fill the Login Form (Ctrl+Shift+L)"));
    fill->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    Toolbar1->insertAction(button(9), fill);
    if (auto* fillButton = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(fill)))
        fillButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(fill, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("fill")); });
    m_buttons[12] = fill;
    // The user name and the password are their buttons' tooltips; the buttons are named for what they do.
    Toolbar1->widgetForAction(button(7))->setAccessibleName(QStringLiteral("Copy User Name"));
    Toolbar1->widgetForAction(button(8))->setAccessibleName(QStringLiteral("Copy Password"));
}

// The tray is a panel in the base colour inside the strip, holding the clear-clipboard button and
// the caption of what the clipboard holds.
void MiniBrowser::buildTray() {
    Picture1 = new QWidget(PictureBar);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    fillPanel(Picture1, palette().color(QPalette::Base));

    Image3 = new ImageButton(BrowserIcons::icon(BrowserIcons::Glyph::ClearClipboard),
                             QStringLiteral("Clear Clipboard content"), ImageButton::Hover::Light, Picture1);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setIconSize(QSize(16, 16));
    // Only the top of the picture's place shows inside the strip.
    Image3->setIconTop(1);

    Label2 = new QLabel(Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // No name of its own: a screen reader reads the label's text, which says what the clipboard holds, and
    // is told each time it changes.
    Label2->setAccessibleDescription(QStringLiteral("Clipboard"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTrayCaption(QStringLiteral(" empty"));
}

// Each size item runs one chrome rule through withChrome, so the layout is redone after it.
void MiniBrowser::buildMenu() {
    TmnuMenu = new QMenu(QStringLiteral("Menu"), this);
    TmnuMenu->setObjectName(QStringLiteral("TmnuMenu"));
    TmnuMenu->addSeparator();
    mnuRestoreSize = TmnuMenu->addAction(QStringLiteral("&Restore"), this,
                                         [this] { withChrome([](BrowserChrome& c) { c.menuRestoreSize(); }); });
    mnuRestoreSize->setObjectName(QStringLiteral("mnuRestoreSize"));
    mnuMinimize = TmnuMenu->addAction(QStringLiteral("Mi&nimize"), this,
                                      [this] { withChrome([](BrowserChrome& c) { c.menuMinimize(); }); });
    mnuMinimize->setObjectName(QStringLiteral("mnuMinimize"));
    mnuMaximize = TmnuMenu->addAction(QStringLiteral("Ma&ximize"), this,
                                      [this] { withChrome([](BrowserChrome& c) { c.menuMaximize(); }); });
    mnuMaximize->setObjectName(QStringLiteral("mnuMaximize"));
    TmnuMenu->addSeparator();
    // Checked from the start; afterwards applyChrome and showMenuAt set the check from the rules'
    // Picture1Visible.
    mnuClipbtray = TmnuMenu->addAction(QStringLiteral("Clipboard Tray"));
    mnuClipbtray->setObjectName(QStringLiteral("mnuClipbtray"));
    mnuClipbtray->setCheckable(true);
    mnuClipbtray->setChecked(true);
    // The item's check follows the tray, not the other way round.
    connect(mnuClipbtray, &QAction::triggered, this, [this] { withChrome([](BrowserChrome& c) { c.toggleTray(); }); });
    TmnuMenu->addSeparator();
    // The text only shows the key; Alt+F4 itself is bound in buildShortcuts.
    mnuExit = TmnuMenu->addAction(QStringLiteral("&Close        Alt+F4"), this, &QWidget::close);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
}

void MiniBrowser::buildShortcuts() {
    // Buttons 2, 3 and 4 are Back, Forward and Refresh; F5 therefore reloads the main window's
    // current address, not the page's own.
    button(2)->setShortcut(QKeySequence::Back);
    button(3)->setShortcut(QKeySequence::Forward);
    button(4)->setShortcut(QKeySequence(Qt::Key_F5));
    // Without a system caption, the window's own menu and closing keys are the window's business.
    auto* menuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    // Alt+Space opens the menu just under the menu button, where a keyboard user would expect it.
    connect(menuKey, &QShortcut::activated, this,
            [this] { showMenuAt(Image2->mapToGlobal(Image2->rect().bottomLeft())); });
    auto* closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void MiniBrowser::connectChrome() {
    const auto doubleClick = [this] { withChrome([](BrowserChrome& c) { c.titleDoubleClicked(); }); };
    // Dragging starts only from lblbar and Label1; Label3 joins them only for the double-click
    // rule.
    for (TitleLabel* label : {lblbar, Label1, Label3})
        connect(label, &TitleLabel::doubleClicked, this, doubleClick);
    connect(lblbar, &TitleLabel::dragStarted, this, &MiniBrowser::DragWindow);
    connect(Label1, &TitleLabel::dragStarted, this, &MiniBrowser::DragWindow);
    connect(Image2, &QAbstractButton::clicked, this, [this] { showMenuAt(QCursor::pos()); });
    connect(minBtn, &QAbstractButton::clicked, this,
            [this] { withChrome([](BrowserChrome& c) { c.minimizeClicked(); }); });
    connect(Image7, &QAbstractButton::clicked, this,
            [this] { withChrome([](BrowserChrome& c) { c.maximizeClicked(); }); });
    connect(Image5, &QAbstractButton::clicked, this,
            [this] { withChrome([](BrowserChrome& c) { c.restoreClicked(); }); });
    connect(closebtn, &QAbstractButton::clicked, this, &QWidget::close);
    connect(Image3, &QAbstractButton::clicked, this, &MiniBrowser::ClearTray);
    connect(Frame1, &BrowserFrame::borderHovered, this,
            [this] { withChrome([](BrowserChrome& c) { c.mouseMovedOverFrame(); }); });
    connect(Frame1, &BrowserFrame::borderClicked, this,
            [this] { withChrome([](BrowserChrome& c) { c.ResetLayout(); }); });
    connect(Picture2, &ResizeGrip::pressed, this, [this] { withChrome([](BrowserChrome& c) { c.gripPressed(); }); });
    // The grip reports pixels and the rules get them multiplied by 15, so a move of (4, 2) arrives
    // as (60, 30).
    connect(Picture2, &ResizeGrip::moved, this,
            [this](QPoint at) { withChrome([at](BrowserChrome& c) { c.gripMoved(at * 15); }); });
    connect(Picture2, &ResizeGrip::released, this, [this] { withChrome([](BrowserChrome& c) { c.gripReleased(); }); });
}

void MiniBrowser::showLoaded() {
    // The design geometry is where the window goes when it is restored from maximised.
    const QRect design = pixels(BrowserChrome::DesignGeometry);
    setGeometry(design);
    withChrome([design](BrowserChrome& c) {
        c.windowMoved(design.topLeft() * 15);
        c.windowResized(design.size() * 15);
    });
    showMaximized();
    raise();
    activateWindow();
    // Keyboard focus goes to the page, not to the chrome.
    m_control->widget()->setFocus();
}

// Reuses the window for each login page: it is brought back from minimised while keeping any
// maximised flag, and the address box shows its text from the start.
void MiniBrowser::openLoginPage(const QString& text, const QUrl& address) {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    Text1->setText(text);
    Text1->setCursorPosition(0);
    m_loginUrl = address;
    m_control->Navigate(address);
}

// Called from the constructor, and by the launcher when the open window is reused for another
// creditor.
void MiniBrowser::setCredentials(const QString& userName, const QString& password) {
    button(7)->setToolTip(userName);
    // The tray shows the button's tooltip: with passwords never shown, both show a row of dots, as long
    // whatever the password.
    const bool hidden = m_hooks.passwordsHidden && m_hooks.passwordsHidden() && !password.isEmpty();
    button(8)->setToolTip(hidden ? QString(8, QChar(0x2022)) : password);
    // The action's data keeps the real password, whatever its tooltip shows.
    button(8)->setData(password);
}

void MiniBrowser::ReloadLoginPage() {
    // The address the main window holds now, which may be another creditor's than the one opened.
    const QString text = m_hooks.loginAddress ? m_hooks.loginAddress() : QString();
    if (const std::optional<QUrl> address = webAddress(text))
        m_control->Navigate(*address);
}

void MiniBrowser::Toolbar1_ButtonClick(const QString& key) {
    // Keys are the object names given in buildToolbar plus "fill"; any other key does nothing.
    if (key == u"back") {
        m_control->GoBack();
    } else if (key == u"forward") {
        m_control->GoForward();
    } else if (key == u"refresh") {
        ReloadLoginPage();
    } else if (key == u"stop") {
        // A page that never finishes must not keep the credentials locked.
        button(7)->setEnabled(true);
        button(8)->setEnabled(true);
        button(13)->setEnabled(true);
        m_control->Stop();
    } else if (key == u"user") {
        CopyUserName();
    } else if (key == u"pass") {
        CopyPassword();
    } else if (key == u"fill") {
        FillLogin();
    } else if (key == u"trash") {
        ClearCredentials();
    } else if (key == u"quorv") {
        if (m_hooks.showMainWindow)
            m_hooks.showMainWindow();
    }
}

void MiniBrowser::WatchFirstLoad() {
    // While the control is busy, each tick keeps the user, password and Fill buttons disabled. The
    // first tick it is not busy, the clipboard is emptied, Timer1 stops and the three buttons are
    // enabled; nothing here starts the timer again.
    if (m_control->Busy()) {
        button(7)->setEnabled(false);
        button(8)->setEnabled(false);
        button(13)->setEnabled(false);
        return;
    }
    Clipboard::clear();
    Timer1->stop();
    Clipboard::putText(QString());
    button(7)->setEnabled(true);
    button(8)->setEnabled(true);
    button(13)->setEnabled(true);
}

void MiniBrowser::DragWindow() {
    // Only a normal window is dragged; the window system carries out the move, and moveEvent
    // reports where it ends to the rules.
    if (m_chrome.state() != BrowserWindowState::Normal)
        return;
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

void MiniBrowser::showPageHost(const QUrl& url) {
    // Shows the host of each page the control reports and lays out again, since the host label's
    // width shifts the Path label and the address box.
    HostLabel->setText(shownHost(url));
    applyChrome();
}

void MiniBrowser::SetSecureLockIcon(int level) {
    Image4->setVisible(level != 0);
}

void MiniBrowser::showMenuAt(const QPoint& globalPosition) {
    // The tray item's check is refreshed before each popup, as the rules may have changed the tray
    // since.
    mnuClipbtray->setChecked(m_chrome.Picture1Visible);
    TmnuMenu->popup(globalPosition);
}

void MiniBrowser::Timer3Tick() {
    // Every quarter second the time comes from the injected clock and the label is placed again,
    // as its width may change with the text.
    ClipStatLbl->setText(m_hooks.clock->now().time().toString(QStringLiteral("HH:mm:ss")));
    placeClock();
}

// The rules put the clock's label where they compute it, which can be under the toolbar or the tray (both
// lie over it) or below the strip. It is shown there when it can be seen whole; otherwise it moves just
// left of the toolbar, into the strip, and it is always as large as its text.
void MiniBrowser::placeClock() {
    // A 40-pixel place with a widest text of 52 becomes 54 wide; if it crosses a toolbar starting
    // at x 100, its right edge moves to 99 and its left to 46, and a left beyond the strip's width
    // minus 54 is clamped back.
    const QFontMetrics metrics = ClipStatLbl->fontMetrics();
    QRect place = pixels(m_chrome.ClipStatLbl);
    // The width of "00:00:00" is a floor, so the label does not shrink and shift as the digits
    // change.
    const int textWidth =
        std::max(metrics.horizontalAdvance(ClipStatLbl->text()), metrics.horizontalAdvance(QStringLiteral("00:00:00")));
    place.setWidth(std::max(place.width(), textWidth + 2));
    place.setHeight(std::max(place.height(), metrics.height()));
    const QRect toolbar = Toolbar1->geometry();
    const bool covered =
        place.intersects(toolbar) || (m_chrome.Picture1Visible && place.intersects(Picture1->geometry()));
    if (covered)
        place.moveRight(toolbar.left() - 1);
    const QRect strip = PictureBar->rect();
    // Clamped into the strip; a label wider than the strip is put at 0.
    place.moveLeft(std::clamp(place.left(), 0, std::max(0, strip.width() - place.width())));
    place.moveTop(std::clamp(place.top(), 0, std::max(0, strip.height() - place.height())));
    ClipStatLbl->setGeometry(place);
}

void MiniBrowser::withChrome(const std::function<void(BrowserChrome&)>& rule) {
    // Each rule sees the current screen size in its units before it runs; with no screen the size
    // is not updated.
    if (const QScreen* display = screen())
        m_chrome.setScreen(display->geometry().size() * 15);
    rule(m_chrome);
    applyChrome();
}

void MiniBrowser::applyChrome() {
    // Places every widget where the rules say and only then carries out a window state, then a
    // geometry, that the rules have asked for.
    const BrowserChrome& c = m_chrome;
    lblbar->setGeometry(pixels(c.lblbar));
    Label1->setGeometry(pixels(c.Label1));
    Label1->resize(Label1->sizeHint().width(), Label1->height());
    Image2->setGeometry(pixels(c.Image2));
    Image4->setGeometry(pixels(c.Image4));
    // The host stands right of the padlock; the "Path:" label and the address box make room for it.
    QRect host = pixels(c.Image4);
    // An empty host takes no room and is hidden; otherwise it takes its natural width plus 6
    // pixels.
    const int hostWidth = HostLabel->text().isEmpty() ? 0 : HostLabel->sizeHint().width() + 6;
    // A padlock at x 100 and 20 wide has its right edge at 119, so the host starts at 117, and the
    // Path label and the address box move right by the host's width, the box also losing that
    // width.
    host.moveLeft(host.right() - 2);
    host.setWidth(hostWidth);
    HostLabel->setGeometry(host);
    HostLabel->setVisible(hostWidth > 0);
    Label3->setGeometry(pixels(c.Label3).translated(hostWidth, 0));
    QRect address = pixels(c.Text1).translated(hostWidth, 0);
    address.setWidth(std::max(0, address.width() - hostWidth));
    Text1->setGeometry(address);
    minBtn->setGeometry(pixels(c.minBtn));
    Image7->setGeometry(pixels(c.Image7));
    Image5->setGeometry(pixels(c.Image5));
    closebtn->setGeometry(pixels(c.closebtn));
    Image7->setVisible(c.Image7Visible);
    Image5->setVisible(c.Image5Visible);
    PictureBar->setGeometry(pixels(c.PictureBar));
    Toolbar1->setGeometry(pixels(c.Toolbar1));
    // The tray may reach past the window's edge; only the part inside is given to the widget to draw.
    QRect tray = pixels(c.Picture1);
    // A window 800 wide, with the strip at x 10 and a tray at x 700 that is 200 wide, leaves the
    // tray 90 pixels.
    tray.setWidth(std::max(0, std::min(tray.width(), width() - PictureBar->x() - tray.x())));
    Picture1->setGeometry(tray);
    Picture1->setVisible(c.Picture1Visible);
    placeClock();
    Image3->setGeometry(pixels(c.Image3));
    Label2->move(pixels(c.Label2).topLeft());
    Frame1->setGeometry(pixels(c.Frame1));
    m_control->widget()->setGeometry(pixels(c.WebBrowser1));
    Picture2->setGeometry(pixels(c.Picture2));
    Picture2->setVisible(c.Picture2Visible);
    mnuClipbtray->setChecked(c.Picture1Visible);
    // Once the rules stop the clock, the timer stops and the label is emptied; nothing here starts
    // it again.
    if (!c.clockRunning && Timer3->isActive()) {
        Timer3->stop();
        ClipStatLbl->clear();
    }

    // The show call raises a state change, which changeEvent reports back to the rules.
    if (m_chrome.takeStateRequest()) {
        const BrowserWindowState wanted = m_chrome.state();
        if (wanted == BrowserWindowState::Minimized)
            showMinimized();
        else if (wanted == BrowserWindowState::Maximized)
            showMaximized();
        else
            showNormal();
    }
    // Applied last; the resize it causes matches the rules' window, so resizeEvent does not run
    // the rules again.
    if (m_chrome.takeGeometryRequest()) {
        setGeometry(pixels(m_chrome.window()));
    }
}

// A resize the rules did not ask for, such as one made through the window system, is passed to
// them in their units and the layout is redone.
void MiniBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect& wanted = m_chrome.window();
    // A size the rules asked for has been laid out already, to the twip.
    if (event->size() == QSize(twips(wanted.width()), twips(wanted.height())))
        return;
    withChrome([size = event->size() * 15](BrowserChrome& c) { c.windowResized(size); });
}

void MiniBrowser::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    const QRect& wanted = m_chrome.window();
    // A position other than the one the rules asked for is reported to them without a relayout.
    if (pos() != QPoint(twips(wanted.left()), twips(wanted.top())))
        m_chrome.windowMoved(pos() * 15);
}

void MiniBrowser::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates states = windowState();
    // Minimised wins over any other flag; full screen counts as maximised, and any other state as
    // normal.
    if (states & Qt::WindowMinimized)
        m_chrome.windowStateChanged(BrowserWindowState::Minimized);
    else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        m_chrome.windowStateChanged(BrowserWindowState::Maximized);
    else
        m_chrome.windowStateChanged(BrowserWindowState::Normal);
}

// A click on the bare window surface, where no part of the chrome lies.
void MiniBrowser::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release over no child widget resets the layout; the base class still
    // receives the event.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        withChrome([](BrowserChrome& c) { c.ResetLayout(); });
    QWidget::mouseReleaseEvent(event);
}
