#pragma once

#include <memory>
#include <QHttpServer>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

class QHttpServerResponder;

// Login pages served on 127.0.0.1, never from the internet: "/a" and "/b" (two creditors' pages, each with a
// link to "/next"), "/next", and "/slow", whose answer waits until the test releases it. With `secure`, the
// site speaks https with a self-signed certificate.
//
// For where the credentials go: "/login" (a form that sends to "/signin", which keeps what it got),
// "/framed" (that form inside a frame), "/plain" (no form), "/go?to=X" (a redirect to X), "/link?to=X" (a
// large link to X at the top left) and "/camera" (a page that asks for the camera and microphone, the
// location and notifications, and puts the three answers in its title). The same site answers to "localhost" and its
// subdomains ("another host").
class LocalSite final {
public:
    explicit LocalSite(bool secure = false);
    ~LocalSite();

    bool listening() const { return m_port != 0; }
    QUrl url(const QString& path) const;
    // The same page under another name of this machine: "localhost", "login.localhost".
    QUrl url(const QString& host, const QString& path) const;
    // The address as a user types it into the Login URL box: no scheme.
    QString typed(const QString& path) const;
    void releaseSlow();
    // The paths asked for, in order; the browser's own favicon requests are left out.
    const QStringList& requests() const { return m_requests; }
    // What each sign-in received, in order.
    const QList<QUrlQuery>& signIns() const { return m_signIns; }

private:
    QHttpServer m_server;
    bool m_secure;
    quint16 m_port = 0;
    QStringList m_requests;
    QList<QUrlQuery> m_signIns;
    std::unique_ptr<QHttpServerResponder> m_slow;
};
