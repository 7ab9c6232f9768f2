#include "scripted.h"

#include "app/main_window.h"
#include "prefs/pass_req.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

std::unique_ptr<MainWindow> openMainWindow(Services& services) {
    auto window = std::make_unique<MainWindow>(services);
    window->Form_Load();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    return window;
}

void whenAsked(const QStringList& typed) {
    QTimer::singleShot(0, [typed] {
        QList<PassReq*> prompts;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (window->objectName() == u"PassReq" && window->isVisible())
                prompts.append(qobject_cast<PassReq*>(window));
        }
        if (prompts.size() != 1) {
            QTest::qFail("no password prompt to answer", __FILE__, __LINE__);
            return;
        }
        PassReq* prompt = prompts.constFirst();
        for (const QString& text : typed) {
            if (text == u"<cancel>") {
                QTest::mouseClick(prompt->Command1, Qt::LeftButton);
                continue;
            }
            QTest::keyClicks(prompt->Text1, text);
            QTest::keyClick(prompt->Text1, Qt::Key_Return);
        }
        if (prompt->isVisible() && !prompt->Auth()) {
            QTest::qFail("the password prompt was left waiting", __FILE__, __LINE__);
            prompt->close();
        }
    });
}
