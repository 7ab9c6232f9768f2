#include "store/web_address.h"

#include <QRegularExpression>

std::optional<QUrl> webAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QString candidate = trimmed;
    if (!trimmed.contains(QStringLiteral("://"))) {
        // "mailto:x", "javascript:x", "C:\x": a scheme of its own. "bank.example:8080/login" is a host and port.
        static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
        if (otherScheme.match(trimmed).hasMatch())
            return std::nullopt;
        candidate = QStringLiteral("http://") + trimmed;
    }
    const QUrl url(candidate, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString shownHost(const QUrl& url) {
    QString host = url.host(QUrl::EncodeUnicode).toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

bool onSiteOf(const QUrl& page, const QUrl& site) {
    const QString pageHost = shownHost(page);
    const QString siteHost = shownHost(site);
    if (pageHost.isEmpty() || siteHost.isEmpty())
        return false;
    if (pageHost == siteHost)
        return true;
    // A last label of digits makes an IPv4 address, as browsers read it; a colon, an IPv6 one.
    static const QRegularExpression numericEnd(QStringLiteral("(^|\\.)[0-9]+$"));
    const bool numeric = siteHost.contains(QLatin1Char(':')) || numericEnd.match(siteHost).hasMatch();
    return !numeric && pageHost.endsWith(QLatin1Char('.') + siteHost);
}
