#include "browser/web_engine_control.h"

#include "store/web_address.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A login page may open its links in a new window; this browser has one window, so they open in it.
class LoginWebView final : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

// Only web pages are followed. The program's own requests (the start page, the login address already
// checked, the page that explains a refused certificate) and the history's entries, which were accepted
// once, go through; a link, a redirect or a script that leads to any other scheme (mailto:, ssh:, file:, a
// program's own scheme) goes nowhere, and nothing outside the program is started for it.
class LoginPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override {
        const QString scheme = url.scheme().toLower();
        if (scheme == u"http" || scheme == u"https")
            return true;
        return type == NavigationTypeTyped || type == NavigationTypeBackForward || type == NavigationTypeReload;
    }
};

// Every rule set here, none left to the engine's defaults: what a login page needs and nothing more.
void lockDown(QWebEngineSettings* settings) {
    using S = QWebEngineSettings;
    settings->setAttribute(S::JavascriptEnabled, true);
    settings->setAttribute(S::JavascriptCanOpenWindows, false);
    settings->setAttribute(S::JavascriptCanAccessClipboard, false);
    settings->setAttribute(S::JavascriptCanPaste, false);
    settings->setAttribute(S::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(S::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(S::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(S::AllowRunningInsecureContent, false);
    settings->setAttribute(S::AllowGeolocationOnInsecureOrigins, false);
    settings->setAttribute(S::PluginsEnabled, false);
    settings->setAttribute(S::PdfViewerEnabled, false);
    settings->setAttribute(S::FullScreenSupportEnabled, false);
    settings->setAttribute(S::ScreenCaptureEnabled, false);
    settings->setAttribute(S::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(S::HyperlinkAuditingEnabled, false);
    settings->setAttribute(S::DnsPrefetchEnabled, false);
    settings->setAttribute(S::NavigateOnDropEnabled, false);
    settings->setAttribute(S::ErrorPageEnabled, true);
    settings->setUnknownUrlSchemePolicy(S::DisallowUnknownUrlSchemes);
}

QString certificatePage(const QUrl& url, const QString& why) {
    const QString host = shownHost(url).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>Certificate refused</title></head>"
                          "<body style='font-family:sans-serif;margin:2em'><h2>This page was not opened</h2>"
                          "<p>The site %1 did not prove that it is %1: its certificate was refused.</p>"
                          "<p>%2</p><p>No user name or password can go to it.</p></body></html>")
        .arg(host, why.toHtmlEscaped());
}

// Runs in the program's own script world: the page's scripts can neither see it nor replace what it calls.
// It checks the host and scheme of every document itself, so that a page that moved on since the window
// looked gets nothing. The password field is the first visible one; the user name field, the last visible
// text or e-mail field before it in the same document.
const char* const fillScript = R"JS(
(function (site, allowHttp, userName, password) {
    function onSite(loc) {
        var host = loc.hostname.toLowerCase().replace(/\.$/, '');
        if (loc.protocol !== 'https:' && !(allowHttp && loc.protocol === 'http:'))
            return false;
        return host === site || (!/(^|\.)[0-9]+$/.test(site) && site.indexOf(':') < 0
                                 && host.endsWith('.' + site));
    }
    function visible(input) {
        return !input.disabled && !input.readOnly && input.getClientRects().length > 0;
    }
    var setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    function put(input, value) {
        input.focus();
        setValue.call(input, value);
        input.dispatchEvent(new Event('input', { bubbles: true }));
        input.dispatchEvent(new Event('change', { bubbles: true }));
    }
    function fill(doc) {
        var inputs = Array.prototype.slice.call(doc.querySelectorAll('input'));
        var pass = inputs.find(function (i) { return i.type === 'password' && visible(i); });
        if (!pass)
            return false;
        var before = inputs.slice(0, inputs.indexOf(pass)).reverse();
        var user = before.find(function (i) { return (i.type === 'text' || i.type === 'email') && visible(i); });
        if (user && userName !== '')
            put(user, userName);
        put(pass, password);
        return true;
    }
    var offSite = false;
    function walk(win) {
        var doc;
        try {
            if (!onSite(win.location)) {
                offSite = true;
                return false;
            }
            doc = win.document;
        } catch (e) {
            return false; // a frame of another origin
        }
        if (fill(doc))
            return true;
        var frames = doc.querySelectorAll('iframe, frame');
        for (var i = 0; i < frames.length; ++i) {
            if (frames[i].contentWindow && walk(frames[i].contentWindow))
                return true;
        }
        return false;
    }
    // Nothing thrown from here reaches the page's console, where the call's arguments could be shown.
    try {
        if (walk(window))
            return 'filled';
        return offSite && !onSite(window.location) ? 'offsite' : 'noform';
    } catch (e) {
        return 'noform';
    }
})
)JS";

} // namespace

WebEngineControl::WebEngineControl(QWidget* parent)
    : m_profile(new QWebEngineProfile(this))
    , m_view(new LoginWebView(parent)) {
    // No storage name: the profile is off the record, and cookies and cache go with the window.
    Q_ASSERT(m_profile->isOffTheRecord());
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setSpellCheckEnabled(false);
    lockDown(m_profile->settings());
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    auto* page = new LoginPage(m_profile, m_view);
    lockDown(page->settings());
    m_view->setPage(page);
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    m_view->setAccessibleName(QStringLiteral("Web page"));

    // Refused without a question: the camera, the microphone, the screen, the location, notifications, the
    // mouse lock, full screen, the files on the disk, becoming a scheme's handler.
    connect(page, &QWebEnginePage::featurePermissionRequested, page,
            [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(page, &QWebEnginePage::fullScreenRequested, page,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::fileSystemAccessRequested, page,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(page, &QWebEnginePage::registerProtocolHandlerRequested, page,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });

    // A certificate the engine doubts is refused, and the page says why instead of showing nothing.
    connect(page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError& error) {
        QWebEngineCertificateError refused = error;
        refused.rejectCertificate();
        m_certificateRefused = true;
        m_refusedUrl = error.url();
        m_refusedWhy = error.description();
    });
    connect(page, &QWebEnginePage::urlChanged, this, &BrowserControl::pageUrlChanged);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        const bool secureScheme = info.url().scheme() == u"https";
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            m_requested = false;
            m_certificateRefused = false;
            if (!secureScheme)
                Q_EMIT SetSecureLockIcon(0);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            Q_EMIT SetSecureLockIcon(secureScheme && !m_certificateRefused ? 1 : 0);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            Q_EMIT SetSecureLockIcon(0);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            Q_EMIT SetSecureLockIcon(0);
            if (m_certificateRefused)
                m_view->setHtml(certificatePage(m_refusedUrl, m_refusedWhy));
            break;
        }
    });
}

// The page goes before its profile, so that the profile is dropped whole.
WebEngineControl::~WebEngineControl() {
    delete m_view;
}

QWidget* WebEngineControl::widget() {
    return m_view;
}

void WebEngineControl::Navigate(const QUrl& url) {
    m_view->setUrl(url);
    m_requested = true;
}

void WebEngineControl::GoBack() {
    if (m_view->history()->canGoBack())
        m_view->back();
}

void WebEngineControl::GoForward() {
    if (m_view->history()->canGoForward())
        m_view->forward();
}

void WebEngineControl::Stop() {
    m_requested = false;
    m_view->stop();
}

bool WebEngineControl::Busy() const {
    return m_requested || m_view->page()->isLoading();
}

QUrl WebEngineControl::pageUrl() const {
    return m_view->page()->url();
}

void WebEngineControl::fillLogin(const QUrl& site, bool allowHttp, const QString& userName, const QString& password,
                                 std::function<void(FillResult)> done) {
    // The values go in as JSON strings, never as script text.
    const QJsonArray arguments{shownHost(site), allowHttp, userName, password};
    const QString call = QString::fromLatin1(fillScript) + QStringLiteral(".apply(null, ") +
                         QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)) +
                         QStringLiteral(");");
    m_view->page()->runJavaScript(call, QWebEngineScript::ApplicationWorld,
                                  [done = std::move(done)](const QVariant& result) {
                                      const QString outcome = result.toString();
                                      done(outcome == u"filled"    ? FillResult::Filled
                                           : outcome == u"offsite" ? FillResult::OffSite
                                                                   : FillResult::NoForm);
                                  });
}

std::unique_ptr<BrowserControl> makeWebEngineControl(QWidget* parent) {
    return std::make_unique<WebEngineControl>(parent);
}
