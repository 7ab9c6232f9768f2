/*
 * Builds the main window's menu bar and a toolbar that offers the same commands, and routes every
 * choice to a function of the Commands given at construction. Each menu bar action runs a copy of
 * its command taken when the bar was built. Toolbar buttons and their drop-down items instead go
 * through buttonClicked and itemChosen, which look the command up by key at click time. The
 * toolbar's items are kept by key, so showOnTop and showExpanded can keep their captions and
 * enabled states in step with the menu bar.
 */
#include "app/main_menus.h"

#include "app/toolbar_icons.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives the action an object name by which it can be found, and returns it so that creation and
// naming fit in one expression.
QAction* named(QAction* action, const char* name) {
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// An unset command leaves its item doing nothing rather than throwing std::bad_function_call.
void run(const std::function<void()>& command) {
    if (command)
        command();
}

} // namespace

MainMenus::MainMenus(QMainWindow& window, QWidget& strip, Commands commands)
    : QObject(&window)
    , m_commands(std::move(commands)) {
    // The toolbar must exist before showOnTop and showExpanded run, because they look up its
    // ontop, expand and shrink items.
    buildMenuBar(window);
    buildToolbar(strip);
    showOnTop(false);
    // The first caption of the ontop item is On top, in place of the on Top that showOnTop(false)
    // just wrote; later calls switch it between off Top and on Top.
    m_items.value(QStringLiteral("ontop"))->setText(QStringLiteral("On top"));
    showExpanded(true);
}

void MainMenus::buildMenuBar(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    // Each lambda below captures c by value, so it holds its own copy of the commands as they are
    // at this point.
    const Commands& c = m_commands;

    Addmnu = bar->addMenu(QStringLiteral("&Add"));
    Addmnu->setObjectName(QStringLiteral("Addmnu"));
    mnuCreditorAdd =
        named(Addmnu->addAction(QStringLiteral("&Creditor"), this, [c] { run(c.addCreditor); }), "mnuCreditorAdd");
    mnuCreditorChange =
        named(Addmnu->addAction(QStringLiteral("C&hange Creditor..."), this, [c] { run(c.changeCreditor); }),
              "mnuCreditorChange");
    mnuCreditorRemove =
        named(Addmnu->addAction(QStringLiteral("Remo&ve Creditor"), this, [c] { run(c.removeCreditor); }),
              "mnuCreditorRemove");
    mnuRecordAdd = named(Addmnu->addAction(QStringLiteral("&Record"), this, [c] { run(c.addRecord); }), "mnuRecordAdd");

    saveCleanmnu = bar->addMenu(QStringLiteral("&Store"));
    saveCleanmnu->setObjectName(QStringLiteral("saveCleanmnu"));
    Savemnu = named(saveCleanmnu->addAction(QStringLiteral("&Backup"), this, [c] { run(c.backup); }), "Savemnu");
    Rcovermnu = named(saveCleanmnu->addAction(QStringLiteral("R&ecover"), this, [c] { run(c.recover); }), "Rcovermnu");
    saveCleanmnu->addSeparator();
    Importmnu =
        named(saveCleanmnu->addAction(QStringLiteral("&Import..."), this, [c] { run(c.importRecords); }), "Importmnu");
    Exportmnu =
        named(saveCleanmnu->addAction(QStringLiteral("E&xport..."), this, [c] { run(c.exportRecords); }), "Exportmnu");
    // The records the grid shows, on paper or as a PDF.
    saveCleanmnu->addSeparator();
    Printmnu =
        named(saveCleanmnu->addAction(QStringLiteral("&Print..."), this, [c] { run(c.printRecords); }), "Printmnu");
    Printmnu->setShortcut(QKeySequence::Print);
    Previewmnu =
        named(saveCleanmnu->addAction(QStringLiteral("Print Pre&view..."), this, [c] { run(c.previewRecords); }),
              "Previewmnu");
    Pdfmnu =
        named(saveCleanmnu->addAction(QStringLiteral("Save as P&DF..."), this, [c] { run(c.pdfRecords); }), "Pdfmnu");

    // A menu without items: choosing it runs the command.
    Rmovemnu = named(bar->addAction(QStringLiteral("Remove"), this, [c] { run(c.remove); }), "Rmovemnu");

    mnupreferences = bar->addMenu(QStringLiteral("&Preferences"));
    mnupreferences->setObjectName(QStringLiteral("mnupreferences"));
    mnuprefs =
        named(mnupreferences->addAction(QStringLiteral("&Settings"), this, [c] { run(c.settings); }), "mnuprefs");

    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuontop = named(mnuWindow->addAction(QStringLiteral("Always ontop"), this, [c] { run(c.onTop); }), "mnuontop");
    // Checkable, so its tick shows the on-top state that showOnTop sets.
    mnuontop->setCheckable(true);
    mnuExpand = named(mnuWindow->addAction(QStringLiteral("Expand"), this, [c] { run(c.expand); }), "mnuExpand");
    mnuShrink = named(mnuWindow->addAction(QStringLiteral("Shrink"), this, [c] { run(c.shrink); }), "mnuShrink");
    mnuWindow->addSeparator();
    mnuCharts = named(mnuWindow->addAction(QStringLiteral("&Charts"), this, [c] { run(c.charts); }), "mnuCharts");
    mnuBills = named(mnuWindow->addAction(QStringLiteral("&Bills"), this, [c] { run(c.bills); }), "mnuBills");

    mnuReports = named(bar->addAction(QStringLiteral("&Reports"), this, [c] { run(c.reports); }), "mnuReports");

    Helpmnu = bar->addMenu(QStringLiteral("&Help"));
    Helpmnu->setObjectName(QStringLiteral("Helpmnu"));
    mnuHelp = named(Helpmnu->addAction(QStringLiteral("Help"), this, [c] { run(c.help); }), "mnuHelp");
    mnuHelp->setShortcut(QKeySequence::HelpContents);
    Aboutmnu = named(Helpmnu->addAction(QStringLiteral("Abo&ut"), this, [c] { run(c.about); }), "Aboutmnu");
    // The separator is named sep like an action, so it too can be found by name.
    named(Helpmnu->addSeparator(), "sep");
    Exitmnu = named(Helpmnu->addAction(QStringLiteral("E&xit"), this, [c] { run(c.exit); }), "Exitmnu");
}

// The picture arrives as an int and is cast back to ToolbarIcons::Picture. Each item is stored in
// m_items under its key; a key given twice keeps only the last action, because QHash::insert
// replaces.
QToolButton* MainMenus::addButton(const QString& caption, const QString& key, int picture,
                                  const QList<std::pair<QString, QString>>& items) {
    auto* button = new QToolButton(Toolbar1);
    button->setObjectName(QStringLiteral("Toolbar1.") + key);
    button->setText(caption);
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    button->setIcon(ToolbarIcons::icon(static_cast<ToolbarIcons::Picture>(picture)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    if (!items.isEmpty()) {
        auto* menu = new QMenu(button);
        for (const auto& [itemCaption, itemKey] : items) {
            // Each item sends its key to itemChosen, which maps it to a command.
            QAction* action = menu->addAction(itemCaption, this, [this, itemKey = itemKey] { itemChosen(itemKey); });
            action->setObjectName(QStringLiteral("Toolbar1.") + itemKey);
            m_items.insert(itemKey, action);
        }
        button->setMenu(menu);
        // The face does nothing; the arrow beside it opens the items.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Every button reports its key; buttonClicked acts only on preferences, reports and remove.
    connect(button, &QToolButton::clicked, this, [this, key] { buttonClicked(key); });
    Toolbar1->addWidget(button);
    m_buttons.insert(key, button);
    return button;
}

void MainMenus::buildToolbar(QWidget& strip) {
    using P = ToolbarIcons::Picture;
    Toolbar1 = new QToolBar(&strip);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(22, 22));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; spacing: 1px; }"));
    // The item keys here must match those in itemChosen's table, or the item does nothing.
    addButton(QStringLiteral("Add"), QStringLiteral("add"), int(P::Add),
              {{QStringLiteral("&Creditor"), QStringLiteral("creditor")},
               {QStringLiteral("C&hange Creditor..."), QStringLiteral("changeCreditor")},
               {QStringLiteral("Remo&ve Creditor"), QStringLiteral("removeCreditor")},
               {QStringLiteral("&Record"), QStringLiteral("record")}});
    addButton(QStringLiteral("Store"), QStringLiteral("store"), int(P::Store),
              {{QStringLiteral("&Backup"), QStringLiteral("backup")},
               {QStringLiteral("&Recover"), QStringLiteral("recover")},
               {QStringLiteral("&Import..."), QStringLiteral("import")},
               {QStringLiteral("E&xport..."), QStringLiteral("export")},
               {QStringLiteral("&Print..."), QStringLiteral("print")},
               {QStringLiteral("Print Pre&view..."), QStringLiteral("preview")},
               {QStringLiteral("Save as P&DF..."), QStringLiteral("pdf")}});
    addButton(QStringLiteral("Remove"), QStringLiteral("remove"), int(P::Remove), {});
    Toolbar1->addSeparator();
    // Config has no items of its own: its click opens the Preferences menu of the menu bar below
    // it.
    addButton(QStringLiteral("Config"), QStringLiteral("preferences"), int(P::Config), {});
    addButton(QStringLiteral("Window"), QStringLiteral("window"), int(P::Window),
              {{QStringLiteral("On top"), QStringLiteral("ontop")},
               {QStringLiteral("&Expand"), QStringLiteral("expand")},
               {QStringLiteral("&Shrink"), QStringLiteral("shrink")},
               {QStringLiteral("&Charts"), QStringLiteral("charts")},
               {QStringLiteral("&Bills"), QStringLiteral("bills")}});
    Toolbar1->addSeparator();
    addButton(QStringLiteral("Report"), QStringLiteral("reports"), int(P::Report), {});
    addButton(
        QStringLiteral("Help"), QStringLiteral("help"), int(P::Help),
        {{QStringLiteral("&Content"), QStringLiteral("help")}, {QStringLiteral("&About"), QStringLiteral("about")}});
    // Sizes the bar to its buttons, so fitToolbar starts from the full width.
    Toolbar1->adjustSize();
}

// Shrinks the button font half a point at a time until the toolbar's right edge fits within right
// or the font reaches 6 points. Example: x 100, width 640, right 700 gives 740, which exceeds 700,
// so smaller fonts follow until the width is 600 or less. A font sized in pixels reports -1 points
// and is left as it is.
void MainMenus::fitToolbar(int right) {
    QFont font = Toolbar1->font();
    while (Toolbar1->x() + Toolbar1->sizeHint().width() > right && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        for (QToolButton* button : std::as_const(m_buttons))
            button->setFont(font);
    }
    Toolbar1->adjustSize();
}

void MainMenus::buttonClicked(const QString& key) {
    if (key == u"preferences") {
        QToolButton* config = m_buttons.value(key);
        // The menu pops up at the button's bottom-left corner, mapped to screen coordinates.
        mnupreferences->popup(config->mapToGlobal(QPoint(0, config->height())));
    } else if (key == u"reports") {
        run(m_commands.reports);
    } else if (key == u"remove") {
        run(m_commands.remove);
    }
}

void MainMenus::itemChosen(const QString& key) {
    const Commands& c = m_commands;
    // Built anew on each call from m_commands, so a key not listed, or a command left unset, ends
    // in run doing nothing.
    const QHash<QString, std::function<void()>> commands = {
        {QStringLiteral("creditor"), c.addCreditor},
        {QStringLiteral("record"), c.addRecord},
        {QStringLiteral("changeCreditor"), c.changeCreditor},
        {QStringLiteral("removeCreditor"), c.removeCreditor},
        {QStringLiteral("backup"), c.backup},
        {QStringLiteral("recover"), c.recover},
        {QStringLiteral("import"), c.importRecords},
        {QStringLiteral("export"), c.exportRecords},
        {QStringLiteral("print"), c.printRecords},
        {QStringLiteral("preview"), c.previewRecords},
        {QStringLiteral("pdf"), c.pdfRecords},
        {QStringLiteral("ontop"), c.onTop},
        {QStringLiteral("expand"), c.expand},
        {QStringLiteral("shrink"), c.shrink},
        {QStringLiteral("charts"), c.charts},
        {QStringLiteral("bills"), c.bills},
        {QStringLiteral("help"), c.help},
        {QStringLiteral("about"), c.about},
    };
    run(commands.value(key));
}

void MainMenus::showOnTop(bool onTop) {
    mnuontop->setChecked(onTop);
    // The toolbar caption reads off Top while on top and on Top otherwise; the menu bar item shows
    // the same state as a tick instead.
    m_items.value(QStringLiteral("ontop"))->setText(onTop ? QStringLiteral("off Top") : QStringLiteral("on Top"));
}

void MainMenus::showExpanded(bool expanded) {
    // Expand is offered only while shrunk and Shrink only while expanded, on the menu bar and the
    // toolbar alike.
    mnuExpand->setEnabled(!expanded);
    m_items.value(QStringLiteral("expand"))->setEnabled(!expanded);
    mnuShrink->setEnabled(expanded);
    m_items.value(QStringLiteral("shrink"))->setEnabled(expanded);
}
