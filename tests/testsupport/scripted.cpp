#include "scripted.h"

#include "app/main_window.h"

#include <QTest>

std::unique_ptr<MainWindow> openMainWindow(Services& services) {
    auto window = std::make_unique<MainWindow>(services);
    window->Form_Load();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    return window;
}
