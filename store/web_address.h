#pragma once

#include <optional>
#include <QString>
#include <QUrl>

// A creditor's login address is data from a file, never a command: only web addresses are opened. An
// address without a scheme is taken as http, as a browser's address bar does; any other scheme (a file, a
// program, javascript:, data:) gives no address.
std::optional<QUrl> webAddress(const QString& text);

// The host a page is really on, as the browser shows it: lower case, without a trailing dot, and in its
// ASCII form (punycode), so that a name made of look-alike letters shows as what it is. A user part before
// "@" ("https://bank.example@evil.example") is no part of it. Empty for an address with no host.
QString shownHost(const QUrl& url);

// Whether `page` is on `site`'s host or on a subdomain of it. An address by number (IPv4 or IPv6) matches
// only itself: "1.127.0.0.1" is no subdomain of anything.
bool onSiteOf(const QUrl& page, const QUrl& site);
