/*
 * A local HTTP or HTTPS server for the browser tests, built on QHttpServer. The constructor
 * registers every route, and each handler appends its path to m_requests before answering, so
 * tests can see which pages the engine fetched and in what order. /signin also keeps its query in
 * m_signIns, and /slow keeps its responder until releaseSlow answers. In secure mode the
 * certificate and key come from the fixtures folder. Without SSL support the constructor returns
 * before listening, so m_port stays 0 and listening() is false. url and typed build addresses from
 * the port chosen at listen time.
 */
#include "local_site.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QUrlQuery>

namespace {

// The title fills both the title element and the heading. Each page carries a two-field form and a
// link with id "next" to /next, which the navigation tests click.
QByteArray page(const QString& title) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%1</title></head><body>"
                          "<h1>%1</h1><form><label>User <input name='user'></label>"
                          "<label>Password <input name='pass' type='password'></label></form>"
                          "<a id='next' href='/next'>next</a></body></html>")
        .arg(title)
        .toUtf8();
}

// The multi-argument arg fills %1 and %2 in one pass, so a "%1" inside body is not substituted
// again. Neither value is escaped.
QByteArray html(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset='utf-8'><title>%1</title></head><body>%2</body></html>")
        .arg(title, body)
        .toUtf8();
}

// A login form as banks make them: a hidden field first, the user name, the password, a submit button.
const char* const loginForm = "<form method='get' action='/signin'><input type='hidden' name='token' value='t'>"
                              "<label>Search <input name='search' type='search'></label><br>"
                              "<label>User <input name='user' type='email'></label><br>"
                              "<label>Password <input name='pass' type='password'></label>"
                              "<input type='password' name='trap' style='display:none'>"
                              "<button id='go' type='submit'>Sign in</button></form>";

// Returns an empty array when the file cannot be opened, which the certificate and key
// constructors then receive as their input.
QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(QUORVANE_BROWSER_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

LocalSite::LocalSite(bool secure)
    : m_secure(secure) {
    for (const char* name : {"a", "b", "next"}) {
        const QString path = u'/' + QLatin1String(name);
        // The path and title are captured by value, so each route keeps its own; for example "b"
        // gives path "/b" and title "Page b".
        m_server.route(path, [this, path, title = QStringLiteral("Page %1").arg(QLatin1String(name))] {
            m_requests.append(path);
            return QHttpServerResponse("text/html", page(title));
        });
    }
    // Registers a route that records the path and serves a fixed title and body; the captures are
    // copied into the route for the same reason as above.
    const auto served = [this](const QString& path, const QString& title, const QString& body) {
        m_server.route(path, [this, path, title, body] {
            m_requests.append(path);
            return QHttpServerResponse("text/html", html(title, body));
        });
    };
    served(QStringLiteral("/login"), QStringLiteral("Login"), QLatin1String(loginForm));
    served(QStringLiteral("/plain"), QStringLiteral("Plain"), QStringLiteral("<p>No form here.</p>"));
    served(QStringLiteral("/framed"), QStringLiteral("Framed"),
           QStringLiteral("<p>The form is in the frame.</p><iframe src='/login' width='600' height='300'></iframe>"));
    served(QStringLiteral("/camera"), QStringLiteral("Camera"),
           QStringLiteral("<script>var answers = {};"
                          "function answer(what, how) { answers[what] = how;"
                          "  if (Object.keys(answers).length === 3)"
                          "    document.title = [answers.camera, answers.location, answers.notifications].join(' '); }"
                          "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
                          "  .then(function () { answer('camera', 'granted'); })"
                          "  .catch(function (e) { answer('camera', e.name); });"
                          "navigator.geolocation.getCurrentPosition(function () { answer('location', 'granted'); },"
                          "  function (e) { answer('location', 'code' + e.code); });"
                          "Notification.requestPermission().then(function (p) { answer('notifications', p); });"
                          "</script>"));
    // The target is decoded and then HTML-escaped before it goes into href; for example
    // ?to=%2Fnext gives href='/next'.
    m_server.route(QStringLiteral("/link"), [this](const QHttpServerRequest& request) {
        m_requests.append(QStringLiteral("/link"));
        const QString target = request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        return QHttpServerResponse(
            "text/html", html(QStringLiteral("Link"), QStringLiteral("<a id='l' href='%1' style='display:block;"
                                                                     "width:400px;height:300px;background:#ccd'>go</a>")
                                                          .arg(target.toHtmlEscaped())));
    });
    // The attachment disposition and the octet-stream type present the response as a file to save
    // rather than a page.
    m_server.route(QStringLiteral("/file"), [this] {
        m_requests.append(QStringLiteral("/file"));
        QHttpServerResponse response("application/octet-stream", QByteArray("statement"));
        response.setHeader("Content-Disposition", "attachment; filename=\"statement.bin\"");
        return response;
    });
    // Answers 302 Found with Location set to the decoded "to" value and no body.
    m_server.route(QStringLiteral("/go"), [this](const QHttpServerRequest& request) {
        m_requests.append(QStringLiteral("/go"));
        QHttpServerResponse response(QHttpServerResponder::StatusCode::Found);
        response.setHeader("Location",
                           request.query().queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded).toUtf8());
        return response;
    });
    m_server.route(QStringLiteral("/signin"), [this](const QHttpServerRequest& request) {
        m_requests.append(QStringLiteral("/signin"));
        // Keeps the whole query, hidden fields included, so tests can tell exactly which inputs
        // the form sent.
        m_signIns.append(request.query());
        return QHttpServerResponse("text/html", html(QStringLiteral("Signed in"), QStringLiteral("<p>Welcome.</p>")));
    });
    // Takes the responder and returns without answering, which leaves the request open until
    // releaseSlow. A second /slow request replaces the responder still held.
    m_server.route(QStringLiteral("/slow"), [this](const QHttpServerRequest&, QHttpServerResponder&& responder) {
        m_requests.append(QStringLiteral("/slow"));
        m_slow = std::make_unique<QHttpServerResponder>(std::move(responder));
    });
    if (m_secure) {
        // Returning here skips listen, so m_port stays 0.
        if (!QSslSocket::supportsSsl())
            return;
        m_server.sslSetup(QSslCertificate(fixture("local_site.crt")), QSslKey(fixture("local_site.key"), QSsl::Rsa));
    }
    // Port 0 lets the system pick a free port; listen gives 0 when it fails, which listening()
    // reports.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

LocalSite::~LocalSite() = default;

QUrl LocalSite::url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_secure ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port)
                    .arg(path));
}

QUrl LocalSite::url(const QString& host, const QString& path) const {
    QUrl address = url(path);
    address.setHost(host);
    return address;
}

QString LocalSite::typed(const QString& path) const {
    return QStringLiteral("127.0.0.1:%1%2").arg(m_port).arg(path);
}

// Does nothing when no /slow request is waiting. Resetting after the write means a second call
// does nothing either.
void LocalSite::releaseSlow() {
    if (!m_slow)
        return;
    m_slow->write(page(QStringLiteral("Slow page")), "text/html");
    m_slow.reset();
}
