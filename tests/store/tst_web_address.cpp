/*
 * Checks two free functions. shownHost gives the host of an address as it is shown: lower case,
 * IDNA "xn--" form for non-ASCII names, no user part, port or trailing dot, and empty when there
 * is no host. onSiteOf tells whether a page's host is the site's host or a subdomain of it,
 * whatever the scheme or port. Addresses given as numbers must match exactly, and a missing host
 * on either side never matches.
 */
#include "store/web_address.h"

#include <QTest>

// Which site a page is on, as the browser shows it and as it decides whether the credentials may go there.
class TestWebAddress final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shownHost_data();
    void shownHost();
    void onSite_data();
    void onSite();
};

void TestWebAddress::shownHost_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "https://Bank.Example/login"
                           << "bank.example";
    // Text before "@" is the user part, so the host shown is the one after it.
    QTest::newRow("user part is not the host") << "https://bank.example@evil.example/login"
                                               << "evil.example";
    QTest::newRow("user and password part") << "https://bank.example:pw@evil.example/"
                                            << "evil.example";
    // A Cyrillic "а" in place of the Latin one.
    QTest::newRow("look-alike letters") << QStringLiteral("https://b\u0430nk.example/") << "xn--bnk-6cd.example";
    QTest::newRow("accented name") << QStringLiteral("https://bücher.example/") << "xn--bcher-kva.example";
    QTest::newRow("trailing dot") << "https://bank.example./"
                                  << "bank.example";
    QTest::newRow("port is not the host") << "http://127.0.0.1:8080/a"
                                          << "127.0.0.1";
    // IPv6 hosts are shown without their brackets.
    QTest::newRow("ipv6") << "http://[::1]:8080/a"
                          << "::1";
    // A file or about address has no host, so nothing is shown.
    QTest::newRow("file") << "file:///etc/hosts"
                          << "";
    QTest::newRow("about") << "about:blank"
                           << "";
}

void TestWebAddress::shownHost() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    // The leading :: calls the free function, because inside the class the name shownHost finds
    // the test slot.
    QCOMPARE(::shownHost(QUrl(address)), shown);
}

// A page counts as on the site if its host equals the site's host or ends in "." plus it. So
// evilbank.example and bank.example.evil.example fail, and a parent or a sibling of the site host
// fails too.
void TestWebAddress::onSite_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("on");
    QTest::newRow("same host") << "https://bank.example/x"
                               << "https://bank.example/login" << true;
    QTest::newRow("case and scheme") << "http://BANK.example/x"
                                     << "https://bank.example/login" << true;
    QTest::newRow("other port") << "https://bank.example:8443/x"
                                << "https://bank.example/login" << true;
    QTest::newRow("subdomain") << "https://login.bank.example/x"
                               << "https://bank.example/login" << true;
    QTest::newRow("deeper subdomain") << "https://a.b.bank.example/x"
                                      << "https://bank.example/login" << true;
    QTest::newRow("parent is not the site") << "https://bank.example/x"
                                            << "https://login.bank.example/" << false;
    QTest::newRow("sibling") << "https://mail.bank.example/x"
                             << "https://login.bank.example/" << false;
    QTest::newRow("suffix without dot") << "https://evilbank.example/x"
                                        << "https://bank.example/" << false;
    QTest::newRow("site as subdomain of another") << "https://bank.example.evil.example/x"
                                                  << "https://bank.example/" << false;
    QTest::newRow("user part") << "https://bank.example@evil.example/x"
                               << "https://bank.example/" << false;
    QTest::newRow("look-alike") << QStringLiteral("https://b\u0430nk.example/") << "https://bank.example/" << false;
    // The port is ignored for an address as well, so 5000 and 4000 are the same site.
    QTest::newRow("same address") << "http://127.0.0.1:5000/x"
                                  << "http://127.0.0.1:4000/" << true;
    // A number address has no subdomains, even where the text would end in "." plus it.
    QTest::newRow("no subdomain of an address") << "http://1.127.0.0.1/x"
                                                << "http://127.0.0.1/" << false;
    QTest::newRow("other host") << "http://localhost/x"
                                << "http://127.0.0.1/" << false;
    QTest::newRow("page without host") << "about:blank"
                                       << "https://bank.example/" << false;
    // A site without a host matches no page.
    QTest::newRow("site without host") << "https://bank.example/"
                                       << "" << false;
}

void TestWebAddress::onSite() {
    QFETCH(QString, page);
    QFETCH(QString, site);
    QFETCH(bool, on);
    QCOMPARE(onSiteOf(QUrl(page), QUrl(site)), on);
}

// APPLESS_MAIN runs without any application object, unlike the GUILESS mains of the other tests.
QTEST_APPLESS_MAIN(TestWebAddress)
#include "tst_web_address.moc"
