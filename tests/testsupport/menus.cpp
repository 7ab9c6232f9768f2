#include "menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

Qt::Key underlined(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("no underlined letter in \"%1\"").arg(text)), __FILE__, __LINE__);
        return Qt::Key_unknown;
    }
    return mnemonic[0].key();
}

// A desktop gives the window its activation back when a menu closes. The offscreen one leaves the menu's
// own window active, hidden as it is, and so no widget with the focus.
void activateAgain(QWidget* window) {
    // The closed menu's activation may still be on its way.
    QCoreApplication::processEvents();
    // A window the command opened keeps its activation.
    const QWidget* active = QApplication::activeWindow();
    if (active == window || (active && !qobject_cast<const QMenu*>(active)))
        return;
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        QTest::qFail("the window did not become active again", __FILE__, __LINE__);
}

void clickItem(QMenu* menu, QAction* item) {
    if (!menu || !menu->isVisible()) {
        QTest::qFail("the menu did not open", __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

} // namespace

void chooseFromMenuBar(QMainWindow& window, QMenu* menu, QAction* item, MenuWay way) {
    QMenuBar* bar = window.menuBar();
    if (way == MenuWay::Mouse) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        clickItem(menu, item);
        activateAgain(&window);
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &window, underlined(menu->title()), Qt::AltModifier);
    if (!menu->isVisible()) {
        QTest::qFail("Alt and the underlined letter did not open the menu", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(menu, underlined(item->text()));
    activateAgain(&window);
}

void chooseFromDropDown(QToolButton* button, QAction* item) {
    // The drop-down waits in its own loop until an item is chosen: the click comes from inside it.
    QTimer::singleShot(0, button, [item] { clickItem(qobject_cast<QMenu*>(QApplication::activePopupWidget()), item); });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 4, button->height() / 2));
    activateAgain(button->window());
}
