/*
 * Tests the main window's menu captions, its toolbar, staying on top, and shrinking and expanding.
 * QtTest calls init before each test function and each data row, which gives a fresh TestProgram
 * and a one-record data file. The window is built lazily by window(), so a test can store
 * preferences first and Form_Load will read them. Actions are driven by trigger(), by
 * buttonClicked or by simulated input. On-top state is checked three ways: isOnTop, OnTopWanted
 * and the native WindowStaysOnTopHint flag. Where an action opens something modal, a zero-delay
 * QTimer is queued first, so its lambda runs inside that action's event loop and can inspect and
 * dismiss what is shown.
 */
#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "prefs/pass_req.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"

#include "menus.h"
#include "scripted.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The menus, the toolbar and the window's modes: on top, expanded and shrunk.
class TestWindowModes final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init and cleanup around every test function and every data row, so no state
    // carries from one row to the next.
    void init();
    void cleanup();
    void menuCaptions();
    void onTopTwiceFromTheMenu();
    void onTopFromTheToolbar();
    void onTopAtLaunch();
    void aboutDropsAndRestoresOnTop_data();
    void aboutDropsAndRestoresOnTop();
    void settingsGiveOnTopBack_data();
    void settingsGiveOnTopBack();
    void shrinkAndExpand_data();
    void shrinkAndExpand();
    void widthStaysFixed();
    void dropDownFacesDoNothing();
    void configPopsUpSettings_data();
    void configPopsUpSettings();
    void helpOpensTheGuide();
    void titleOnTheBareWindow();

private:
    MainWindow& window();

    // Declared before m_window; cleanup still resets the window explicitly first, because the
    // window was built from this program's services.
    std::unique_ptr<TestProgram> m_program;
    // Stays null until window() first runs; tests that never call window() never create one.
    std::unique_ptr<MainWindow> m_window;
};

void TestWindowModes::init() {
    m_program = std::make_unique<TestProgram>();
    // Written before any window exists so Form_Load reads it; dropDownFacesDoNothing later
    // compares the file byte for byte with its content.
    m_program->writeData("db.db", "Visa|01/02/2026|12.00|C3\r\n");
}

void TestWindowModes::cleanup() {
    // Every prompt answer a test scripted with expect has to have been consumed by the end of the
    // test, or the test fails here before teardown.
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

// On first use this creates, loads and shows the window, then waits until it is exposed. Every
// later call returns the same window.
MainWindow& TestWindowModes::window() {
    if (!m_window) {
        m_window = std::make_unique<MainWindow>(m_program->services);
        m_window->Form_Load();
        m_window->show();
        // A failed wait only warns; the test goes on and its own checks decide the result.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("the main window was not shown");
    }
    return *m_window;
}

void TestWindowModes::menuCaptions() {
    MainMenus* menus = window().menus();
    QCOMPARE(menus->Addmnu->title(), QStringLiteral("&Add"));
    QCOMPARE(menus->saveCleanmnu->title(), QStringLiteral("&Store"));
    QCOMPARE(menus->Rcovermnu->text(), QStringLiteral("R&ecover"));
    QCOMPARE(menus->Rmovemnu->text(), QStringLiteral("Remove"));
    QCOMPARE(menus->mnuontop->text(), QStringLiteral("Always ontop"));
    QCOMPARE(menus->Aboutmnu->text(), QStringLiteral("Abo&ut"));
    QCOMPARE(menus->Exitmnu->text(), QStringLiteral("E&xit"));
    // The keys and captions pair by index, seven of each; each button must exist, carry its
    // caption and have an icon.
    const QStringList buttons = {"add", "store", "remove", "preferences", "window", "reports", "help"};
    const QStringList captions = {"Add", "Store", "Remove", "Config", "Window", "Report", "Help"};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QToolButton* button = menus->button(buttons.at(i));
        QVERIFY(button);
        QCOMPARE(button->text(), captions.at(i));
        QVERIFY(!button->icon().isNull());
    }
    // The toolbar label starts as "On top"; after a toggle it reads "off Top" or "on Top", as
    // onTopFromTheToolbar checks.
    QCOMPARE(menus->item("ontop")->text(), QStringLiteral("On top"));
    // The window starts expanded, so Expand is disabled until Shrink has been used.
    QVERIFY(!menus->mnuExpand->isEnabled());
}

void TestWindowModes::onTopTwiceFromTheMenu() {
    MainMenus* menus = window().menus();
    // The first trigger must set all three on-top signals; the second must clear all three and
    // uncheck the menu entry.
    menus->mnuontop->trigger();
    QVERIFY(window().isOnTop());
    QVERIFY(window().OnTopWanted());
    QVERIFY(window().windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    menus->mnuontop->trigger();
    QVERIFY(!window().isOnTop());
    QVERIFY(!menus->mnuontop->isChecked());
    QVERIFY(!window().OnTopWanted());
    QVERIFY(!(window().windowHandle()->flags() & Qt::WindowStaysOnTopHint));
}

void TestWindowModes::onTopFromTheToolbar() {
    MainMenus* menus = window().menus();
    // The toolbar item and the menu entry share the state: toggling from the toolbar checks the
    // menu entry and swaps the item's label.
    menus->item("ontop")->trigger();
    QCOMPARE(menus->item("ontop")->text(), QStringLiteral("off Top"));
    QVERIFY(menus->mnuontop->isChecked());
    menus->item("ontop")->trigger();
    QCOMPARE(menus->item("ontop")->text(), QStringLiteral("on Top"));
    QVERIFY(!window().isOnTop());
}

void TestWindowModes::onTopAtLaunch() {
    // Stored before window() first runs, so the window is on top as soon as it loads.
    m_program->storePreferences({{PrefItems::ontp, "1"}});
    QVERIFY(window().isOnTop());
    // Applying the preferences again leaves it on top.
    window().ApplyWindowPreferences();
    QVERIFY(window().isOnTop());
}

void TestWindowModes::aboutDropsAndRestoresOnTop_data() {
    // An odd number of toggles leaves on top wanted, so only the row with 1 expects it back; rows
    // 0 and 2 expect it off.
    QTest::addColumn<int>("toggles");
    QTest::newRow("on") << 1;
    QTest::newRow("off") << 0;
    QTest::newRow("toggled twice") << 2;
}

void TestWindowModes::aboutDropsAndRestoresOnTop() {
    QFETCH(int, toggles);
    MainMenus* menus = window().menus();
    for (int i = 0; i < toggles; ++i)
        menus->mnuontop->trigger();
    const bool wanted = toggles == 1;
    bool seen = false;
    // Starts true so that, if the timer never fired, the check that the window was not on top
    // while About was shown fails.
    bool onTopWhileShown = true;
    // Fires while Aboutmnu's trigger is still running its event loop. It records whether the
    // splash is visible and whether the window has dropped on top, then clicks the splash at (5,
    // 5) to close it.
    QTimer::singleShot(0, this, [&] {
        Splash* about = window().findChild<Splash*>();
        seen = about && about->isVisible();
        onTopWhileShown = window().isOnTop();
        if (about)
            QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(5, 5));
    });
    // Returns only after the splash is closed, so the checks below see the state that was restored
    // afterwards.
    menus->Aboutmnu->trigger();
    QVERIFY(seen);
    QVERIFY(!onTopWhileShown);
    QCOMPARE(window().isOnTop(), wanted);
    QCOMPARE(window().OnTopWanted(), wanted);
}

void TestWindowModes::settingsGiveOnTopBack_data() {
    // Five ways out of the settings: the two buttons, Escape, closing the dialog, and cancelling
    // the password prompt that comes before it.
    QTest::addColumn<QString>("ending");
    for (const char* ending : {"Ok", "Cancel", "Escape", "window closed", "password cancelled"})
        QTest::newRow(ending) << QString::fromLatin1(ending);
}

void TestWindowModes::settingsGiveOnTopBack() {
    QFETCH(QString, ending);
    // Saves preferences with Pass set to 1 and a password, so asking for settings brings up the
    // PassReq prompt instead of the dialog. ontp and MnBK are both saved as 0.
    if (ending == u"password cancelled") {
        PrefItems values = PrefItems::designDefaults();
        values.setState(PrefItems::MnBK, 0);
        values.setState(PrefItems::ontp, 0);
        values.setState(PrefItems::Pass, 1);
        values.setPassword(QStringLiteral("Secret"));
        QVERIFY(SavePreferences(m_program->settings, values));
    }
    MainWindow& w = window();
    // On top is turned on through the menu bar with the mouse; the settings are opened below with
    // the keys, so both routes are exercised.
    chooseFromMenuBar(w, w.menus()->mnuWindow, w.menus()->mnuontop, MenuWay::Mouse);
    QVERIFY(w.isOnTop());

    bool offTopMeanwhile = false;
    if (ending == u"password cancelled") {
        // Runs while the password prompt is up. It records whether the window dropped on top, then
        // clicks Command1 on the visible PassReq, which is the cancel in this row.
        QTimer::singleShot(0, this, [&] {
            offTopMeanwhile = !w.isOnTop();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* prompt = qobject_cast<PassReq*>(top); prompt && prompt->isVisible())
                    QTest::mouseClick(prompt->Command1, Qt::LeftButton);
            }
        });
    }
    chooseFromMenuBar(w, w.menus()->mnupreferences, w.menus()->mnuprefs, MenuWay::Keys);
    // In these rows the settings dialog is still visible when chooseFromMenuBar returns, so the
    // test checks it and ends it directly.
    if (ending != u"password cancelled") {
        Prefs* dialog = w.findChild<Prefs*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        offTopMeanwhile = !w.isOnTop();
        if (ending == u"Ok")
            QTest::mouseClick(dialog->Command3, Qt::LeftButton);
        else if (ending == u"Cancel")
            QTest::mouseClick(dialog->Command4, Qt::LeftButton);
        else if (ending == u"Escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        // The window may become visible again only after queued events have run, so the check
        // retries.
        QTRY_VERIFY(w.isVisible());
    }
    // In every row the window must drop on top while settings or the prompt is up. Afterwards it
    // must have on top back in all four forms.
    QVERIFY(offTopMeanwhile);
    QVERIFY(w.isOnTop());
    QVERIFY(w.menus()->mnuontop->isChecked());
    QVERIFY(w.OnTopWanted());
    QVERIFY(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

void TestWindowModes::shrinkAndExpand_data() {
    QTest::addColumn<bool>("fromToolbar");
    QTest::newRow("menu") << false;
    QTest::newRow("toolbar") << true;
}

void TestWindowModes::shrinkAndExpand() {
    QFETCH(bool, fromToolbar);
    MainMenus* menus = window().menus();
    const int expanded = window().height();
    // The data row chooses which control starts the shrink; the matching control below expands
    // again.
    fromToolbar ? menus->item("shrink")->trigger() : menus->mnuShrink->trigger();
    const int shrunk = window().height();
    QVERIFY(shrunk < expanded);
    // The grid is out of view; the creditor details are whole.
    const QWidget* details = window().details();
    // The bottom edge of the details panel must lie within the shrunk height. A point 30 px into
    // the grid must fall below it, so the grid is out of view.
    QVERIFY(details->mapTo(&window(), QPoint(0, details->height())).y() <= shrunk);
    QVERIFY(window().FlexGr->mapTo(&window(), QPoint(0, 30)).y() > shrunk);
    // After shrinking, the Shrink and Expand menu entries and toolbar items swap their enabled
    // states.
    QVERIFY(!menus->mnuShrink->isEnabled() && !menus->item("shrink")->isEnabled());
    QVERIFY(menus->mnuExpand->isEnabled() && menus->item("expand")->isEnabled());
    fromToolbar ? menus->item("expand")->trigger() : menus->mnuExpand->trigger();
    // Expanding restores exactly the height measured before shrinking.
    QCOMPARE(window().height(), expanded);
    QVERIFY(menus->mnuShrink->isEnabled() && !menus->mnuExpand->isEnabled());
}

void TestWindowModes::widthStaysFixed() {
    const int width = window().width();
    // Both width and height are asked to grow, but only the width is checked, and it must not
    // change.
    window().resize(width + 200, window().height() + 40);
    QCOMPARE(window().width(), width);
}

void TestWindowModes::dropDownFacesDoNothing() {
    MainMenus* menus = window().menus();
    // A snapshot of the data file, so the test can show that pressing the drop-down faces wrote
    // nothing.
    const QByteArray log = m_program->readData("db.db");
    // Pressing the faces of these four drop-down buttons, or choosing an unknown item, must open
    // no URL, show no message, leave the file unchanged and not turn on top on.
    for (const char* key : {"add", "store", "window", "help"})
        menus->buttonClicked(QString::fromLatin1(key));
    menus->itemChosen("nonsense");
    QVERIFY(m_program->shell.opened.isEmpty());
    QVERIFY(m_program->prompter.messages().isEmpty());
    QCOMPARE(m_program->readData("db.db"), log);
    QVERIFY(!window().isOnTop());
}

void TestWindowModes::configPopsUpSettings_data() {
    QTest::addColumn<bool>("disabled");
    QTest::newRow("allowed") << false;
    QTest::newRow("never show again") << true;
}

void TestWindowModes::configPopsUpSettings() {
    QFETCH(bool, disabled);
    if (disabled)
        m_program->storePreferences({{PrefItems::Nprf, "1"}});
    MainMenus* menus = window().menus();
    menus->buttonClicked("preferences");
    // The popup shows after events are processed, so the check retries until it is visible.
    QTRY_VERIFY(menus->mnupreferences->isVisible());
    QCOMPARE(menus->mnupreferences->actions(), QList<QAction*>{menus->mnuprefs});
    QCOMPARE(menus->mnuprefs->text(), QStringLiteral("&Settings"));
    // The Settings entry is present in both rows but enabled only when Nprf is not set.
    QCOMPARE(menus->mnuprefs->isEnabled(), !disabled);
    // Hidden here so the popup does not stay open during cleanup.
    menus->mnupreferences->hide();
}

void TestWindowModes::helpOpensTheGuide() {
    // The menu entry and the toolbar item each open the guide once, so the shell records the same
    // local URL twice.
    window().menus()->mnuHelp->trigger();
    window().menus()->item("help")->trigger();
    const QUrl guide = QUrl::fromLocalFile(m_program->folder() + "/help/help.html");
    QCOMPARE(m_program->shell.opened, (QList<QUrl>{guide, guide}));
}

void TestWindowModes::titleOnTheBareWindow() {
    QCOMPARE(window().windowTitle(), QStringLiteral("Quorvane"));
    // Hovering over the grid leaves the title unchanged. Hovering 2 px inside the bottom-left
    // corner of the central widget changes it, after a delay that the retrying compare allows for.
    QTest::mouseMove(window().FlexGr->viewport(), QPoint(10, 10));
    QCOMPARE(window().windowTitle(), QStringLiteral("Quorvane"));
    QTest::mouseMove(window().centralWidget(), QPoint(2, window().centralWidget()->height() - 2));
    QTRY_COMPARE(window().windowTitle(), QStringLiteral("Quorvane - "));
}

QTEST_MAIN(TestWindowModes)
#include "tst_window_modes.moc"
