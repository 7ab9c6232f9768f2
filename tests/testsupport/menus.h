#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QToolButton;

// Menus chosen as a person chooses them, so that the focus leaves for the menu and comes back as it does
// on the desktop.
enum class MenuWay {
    Mouse, // a click on the menu bar, then on the item
    Keys,  // Alt and the menu's underlined letter, then the item's
};

// Opens menu from the window's menu bar and chooses item in it.
void chooseFromMenuBar(QMainWindow& window, QMenu* menu, QAction* item, MenuWay way);
// Opens a toolbar button's drop-down by its arrow and clicks item in it.
void chooseFromDropDown(QToolButton* button, QAction* item);
