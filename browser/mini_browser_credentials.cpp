/*
 * Decides where the creditor's user name and password may go, puts them on the shared secret
 * clipboard or fills them into the page, and keeps the tray caption in step. The user name lives
 * in button 7's tool tip; the password lives in button 8's data, and button 8's tool tip is what
 * the tray shows of it. Copying passes through mayCopyTo, which questions the user through ask.
 * m_trayShown is set only while the secret clipboard counts down, and secretCountdown and
 * secretReleased act only while it is set.
 */
#include "browser/mini_browser.h"

#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "store/web_address.h"

#include <QAction>
#include <QLabel>
#include <QPointer>

// The mini browser's credentials: where they may go, the clipboard and the tray that follows it, and Fill.

void MiniBrowser::CopyUserName() {
    const QString userName = button(7)->toolTip();
    // An empty user name puts nothing on the clipboard and asks no question.
    if (userName.isEmpty() || !mayCopyTo(QStringLiteral("user name"), false))
        return;
    SecretClipboard::shared().put(userName);
    showSecretInTray(userName);
}

void MiniBrowser::CopyPassword() {
    const QString password = button(8)->data().toString();
    if (password.isEmpty() || !mayCopyTo(QStringLiteral("password"), true))
        return;
    SecretClipboard::shared().put(password);
    // The tray gets the tool tip, not the password itself.
    showSecretInTray(button(8)->toolTip());
}

namespace {

QString hostOrNone(const QUrl& url) {
    const QString host = shownHost(url);
    return host.isEmpty() ? QStringLiteral("no web site") : host;
}

bool secure(const QUrl& url) {
    return url.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
}

} // namespace

bool MiniBrowser::ask(const QString& question) {
    // Without a prompter every question counts as No, so nothing goes off-site or over http.
    if (!m_hooks.prompter)
        return false;
    return m_hooks.prompter->ask({question, Prompt::programTitle(), Prompt::Buttons::YesNo,
                                  Prompt::Icon::Exclamation}) == Prompt::Answer::Yes;
}

bool MiniBrowser::mayCopyTo(const QString& what, bool isPassword) {
    const QUrl page = m_control->pageUrl();
    // The off-site question comes first: an off-site http page gets only that one question, never
    // the http one as well.
    if (!onSiteOf(page, m_loginUrl))
        return ask(QStringLiteral("This page is on %1, not on %2. Copy the %3 anyway?")
                       .arg(hostOrNone(page), hostOrNone(m_loginUrl), what));
    if (isPassword && !secure(page))
        return ask(QStringLiteral("This page on %1 is not encrypted (http): anyone on the way can read what is "
                                  "typed into it. Copy the password anyway?")
                       .arg(hostOrNone(page)));
    return true;
}

void MiniBrowser::FillLogin() {
    const QString userName = button(7)->toolTip();
    const QString password = button(8)->data().toString();
    if (password.isEmpty())
        return;
    const QUrl page = m_control->pageUrl();
    // Fill asks nothing off-site; it refuses and says so in the tray.
    if (!onSiteOf(page, m_loginUrl)) {
        // Cleared so a running countdown does not overwrite the message.
        m_trayShown.clear();
        ShowInTray(QStringLiteral("not filled: this page is on %1").arg(hostOrNone(page)));
        return;
    }
    const bool overHttp = !secure(page);
    if (overHttp && !ask(QStringLiteral("This page on %1 is not encrypted (http): anyone on the way can read what "
                                        "is typed into it. Fill in the password anyway?")
                             .arg(hostOrNone(page))))
        return;
    m_control->fillLogin(
        m_loginUrl, overHttp, userName, password,
        [self = QPointer<MiniBrowser>(this)](BrowserControl::FillResult result) {
            // The script answers later; by then the window may be closed and gone.
            if (!self)
                return;
            self->m_trayShown.clear();
            switch (result) {
            case BrowserControl::FillResult::Filled:
                self->ShowInTray(QStringLiteral("filled, not sent"));
                break;
            case BrowserControl::FillResult::NoForm:
                self->ShowInTray(QStringLiteral("no login form on this page"));
                break;
            case BrowserControl::FillResult::OffSite:
                self->ShowInTray(
                    QStringLiteral("not filled: this page is on %1").arg(hostOrNone(self->m_control->pageUrl())));
                break;
            }
        });
}

void MiniBrowser::showSecretInTray(const QString& shown) {
    const SecretClipboard& secrets = SecretClipboard::shared();
    // For example, with "jsmith" and 30 seconds left, the tray reads " jsmith  30 s  ". If the
    // clipboard is not counting, there is no countdown to follow, so nothing is remembered.
    m_trayShown = secrets.counting() ? shown : QString();
    ShowInTray(secrets.counting() ? shown + QStringLiteral("  %1 s").arg(secrets.secondsLeft()) : shown);
}

void MiniBrowser::secretCountdown(int seconds) {
    // The tray follows the countdown only while it shows this window's secret.
    if (!m_trayShown.isEmpty())
        ShowInTray(m_trayShown + QStringLiteral("  %1 s").arg(seconds));
}

void MiniBrowser::secretReleased() {
    // A secret released after a Fill message or another caption leaves that caption alone.
    if (m_trayShown.isEmpty())
        return;
    m_trayShown.clear();
    setTrayCaption(QStringLiteral(" empty  "));
    const int width = Label2->width() * 15;
    withChrome([width](BrowserChrome& c) { c.ClearTray(width); });
}

void MiniBrowser::ClearCredentials() {
    button(7)->setToolTip(QString());
    button(8)->setToolTip(QString());
    button(8)->setData(QString());
    Clipboard::putText(button(7)->toolTip());
    setTrayCaption(QStringLiteral(" nothing  "));
}

void MiniBrowser::ShowInTray(const QString& text) {
    setTrayCaption(u' ' + text + QStringLiteral("  "));
    const int width = Label2->width() * 15;
    withChrome([width](BrowserChrome& c) { c.ShowInTray(width); });
}

void MiniBrowser::ClearTray() {
    Clipboard::clear();
    setTrayCaption(QStringLiteral(" empty  "));
    const int width = Label2->width() * 15;
    withChrome([width](BrowserChrome& c) { c.ClearTray(width); });
}

// The label sizes to its text; the tray around it follows only where a rule says so.
void MiniBrowser::setTrayCaption(const QString& caption) {
    Label2->setText(caption);
    // Only the width follows the text; the height stays.
    Label2->resize(Label2->sizeHint().width(), Label2->height());
    m_chrome.setTrayLabelWidth(Label2->width() * 15);
}
