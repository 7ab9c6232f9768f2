// Not a test: takes docs/browser-filled.png, the browser on the test site's login form after Fill. Run it
// under Xvfb with ImageMagick's import (see the README); it writes browser-filled.png in the current folder.
#include "browser/browser_launcher.h"
#include "browser/mini_browser.h"
#include "local_site.h"
#include "scripted.h"
#include <QApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>
int main(int argc, char* argv[]) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    LocalSite site;
    TestProgram program;
    QUrl login = site.url(QStringLiteral("localhost"), QStringLiteral("/login"));
    login.setQuery(QStringLiteral("x=.html"));
    QLineEdit address(login.toString()), user(QStringLiteral("alice@northwind.example")),
        pass(QStringLiteral("correct horse"));
    BrowserLauncher launcher({&address, &user, &pass}, program.services, [] {});
    launcher.OpenLoginPage();
    MiniBrowser* w = launcher.window();
    QTest::qWaitFor([&] { return !w->Timer1->isActive() && !w->control().Busy(); }, 20000);
    QTest::qWait(1000);
    program.prompter.expect(Prompt::Answer::Yes);
    w->FillLogin();
    w->setGeometry(QRect(20, 20, 760, 420));
    QTest::qWait(1500);
    const QRect g = w->frameGeometry();
    const qreal r = w->devicePixelRatioF();
    const QString cmd = QStringLiteral("import -window root -crop %1x%2+%3+%4 browser-filled.png")
                            .arg(int(g.width() * r))
                            .arg(int(g.height() * r))
                            .arg(int(g.x() * r))
                            .arg(int(g.y() * r));
    system(qPrintable(cmd));
    return 0;
}
