/*
 * Drives window tests: it opens the main window and answers the password prompt from timers.
 * whenAsked only schedules the work, so it must be called before the command that shows the
 * prompt. The timer then polls the top-level widgets until a visible PassReq appears, and types
 * each scripted entry into it.
 */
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
    // A window that does not become active only warns, and the test goes on.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    return window;
}

namespace {

PassReq* shownPrompt() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Matched by object name and visibility, so a hidden PassReq left from earlier is passed
        // over.
        if (window->objectName() == u"PassReq" && window->isVisible())
            return qobject_cast<PassReq*>(window);
    }
    return nullptr;
}

void answer(PassReq* prompt, const QStringList& typed) {
    for (const QString& text : typed) {
        // "<cancel>" clicks Command1. Every other entry is typed into Text1 and confirmed with
        // Return.
        if (text == u"<cancel>") {
            QTest::mouseClick(prompt->Command1, Qt::LeftButton);
            continue;
        }
        QTest::keyClicks(prompt->Text1, text);
        QTest::keyClick(prompt->Text1, Qt::Key_Return);
    }
    // A prompt still shown with Auth() false after every entry fails the test.
    if (prompt->isVisible() && !prompt->Auth()) {
        QTest::qFail("the password prompt was left waiting", __FILE__, __LINE__);
        prompt->close();
    }
}

// Looks for the prompt until it shows: a command chosen from a menu shows it only once the menu has closed.
void answerWhenShown(const QStringList& typed, int triesLeft) {
    if (PassReq* prompt = shownPrompt()) {
        answer(prompt, typed);
        return;
    }
    if (triesLeft == 0) {
        QTest::qFail("no password prompt to answer", __FILE__, __LINE__);
        return;
    }
    // Retries every 10 ms, up to 300 more times, so the prompt has at least three seconds to show.
    QTimer::singleShot(10, [typed, triesLeft] { answerWhenShown(typed, triesLeft - 1); });
}

} // namespace

void whenAsked(const QStringList& typed) {
    // The first look runs only once the event loop turns, after the caller has started the
    // command.
    QTimer::singleShot(0, [typed] { answerWhenShown(typed, 300); });
}
