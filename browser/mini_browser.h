#pragma once

#include "browser/browser_chrome.h"
#include "browser/browser_control.h"

#include <array>
#include <functional>
#include <memory>
#include <QUrl>
#include <QWidget>

class AddressBox;
class BrowserFrame;
class Clock;
class Prompter;
class ImageButton;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class ResizeGrip;
class TitleLabel;

// What the browser window takes from the program around it.
struct BrowserHooks {
    BrowserFlags* flags = nullptr;         // outlives the window
    Clock* clock = nullptr;                // the status clock's time
    QUrl startPage;                        // shown before the login page
    std::function<QString()> loginAddress; // the main window's Login URL box as it reads now
    std::function<void()> showMainWindow;  // brings the main window back to its normal state
    BrowserControlFactory makeControl;     // the embedded browser
    std::function<bool()> passwordsHidden; // "Never Show Passwords": the password is shown nowhere
    Prompter* prompter = nullptr;          // asks before credentials go where they may not belong
};

// The mini browser: a borderless window with its own title bar, which names the host of the page shown, a
// toolbar that goes back, forward, back to the login page and stops, hands the creditor's user name and
// password to the clipboard or fills them into the page's form, and below it the page. The credentials go
// without a question only to the host of the creditor's login address. Closing the window discards it and
// everything the page left behind; the next opening builds it afresh.
class MiniBrowser final : public QWidget {
    Q_OBJECT

public:
    // The load step: the start page, the credentials as the main window holds them now, the timers.
    MiniBrowser(const BrowserHooks& hooks, const QString& userName, const QString& password);
    ~MiniBrowser() override;

    // Shows the window maximised, its design geometry kept for when it is restored.
    void showLoaded();
    // The address box shows `text` as the user typed it; the page goes to `address`.
    void openLoginPage(const QString& text, const QUrl& address);
    // The user name and password the buttons offer.
    void setCredentials(const QString& userName, const QString& password);

    void ReloadLoginPage();
    void Toolbar1_ButtonClick(const QString& key);
    void WatchFirstLoad();
    void CopyUserName();
    void CopyPassword();
    void FillLogin();
    void ClearCredentials();
    void ShowInTray(const QString& text);
    void ClearTray();
    void DragWindow();
    void SetSecureLockIcon(int level);

    // The host label's text for the page shown now.
    void showPageHost(const QUrl& url);

    // Toolbar buttons by their index, 1 to 12, and 13, Fill, which stands beside the password.
    QAction* button(int index) const { return m_buttons.at(size_t(index - 1)); }
    BrowserChrome& chrome() { return m_chrome; }
    BrowserControl& control() { return *m_control; }

    TitleLabel* lblbar;
    TitleLabel* Label1;
    ImageButton* Image2;
    QLabel* Image4;
    QLabel* HostLabel;
    TitleLabel* Label3;
    AddressBox* Text1;
    ImageButton* minBtn;
    ImageButton* Image7;
    ImageButton* Image5;
    ImageButton* closebtn;
    QWidget* PictureBar;
    QToolBar* Toolbar1;
    QLabel* ClipStatLbl;
    QWidget* Picture1;
    ImageButton* Image3;
    QLabel* Label2;
    BrowserFrame* Frame1;
    ResizeGrip* Picture2;
    QMenu* TmnuMenu;
    QAction* mnuRestoreSize;
    QAction* mnuMinimize;
    QAction* mnuMaximize;
    QAction* mnuClipbtray;
    QAction* mnuExit;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildTitleBar();
    void buildToolbar();
    void buildTray();
    void buildMenu();
    void buildShortcuts();
    void connectChrome();
    // Runs a rule of the chrome, then shows its result.
    void withChrome(const std::function<void(BrowserChrome&)>& rule);
    void applyChrome();
    void placeClock();
    void setTrayCaption(const QString& caption);
    // The tray follows the secret this window put on the clipboard: its seconds left, then " empty".
    void showSecretInTray(const QString& shown);
    void secretCountdown(int seconds);
    void secretReleased();
    void showMenuAt(const QPoint& globalPosition);
    // Whether the credential named `what` may go to the page shown now: yes on the creditor's host, after a
    // question elsewhere; for the password, after a question on a page that is not https.
    bool mayCopyTo(const QString& what, bool isPassword);
    bool ask(const QString& question);
    void Timer3Tick();

    BrowserHooks m_hooks;
    BrowserChrome m_chrome;
    std::unique_ptr<BrowserControl> m_control;
    std::array<QAction*, 13> m_buttons{};
    QUrl m_loginUrl;     // the creditor's login address, whose host the credentials belong to
    QString m_trayShown; // what the tray shows of the secret this window put on the clipboard, while it is there
};
