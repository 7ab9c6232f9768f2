#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"
#include "store/creditor_list.h"

#include "menus.h"
#include "scripted.h"

#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Where the command is chosen: the menu bar with the mouse or the keys, or the toolbar's drop-down.
enum class Way { BarMouse, BarKeys, DropDown };

void addWays(const char* what, const std::function<void(const QByteArray&, Way)>& row) {
    row(QByteArray(what) + ", menu bar, mouse", Way::BarMouse);
    row(QByteArray(what) + ", menu bar, Alt keys", Way::BarKeys);
    row(QByteArray(what) + ", toolbar drop-down", Way::DropDown);
}

} // namespace

Q_DECLARE_METATYPE(Way)

// The rules that run as a box gets or loses the focus answer a person moving the focus. A menu, the
// menu bar, a dialog or another window that takes the focus for a while and hands it back to the same box
// must not run them again.
class TestMenuFocus final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void creditorAddedFromAMenu_data();
    void creditorAddedFromAMenu();
    void recordAddedFromAMenu_data();
    void recordAddedFromAMenu();
    void anotherWindowInFrontAndBack();
    void focusGivenWhileAnotherWindowIsInFront();
    void preferencesOpenedAndCancelled();
    void removeChosenWithTheKeys();

private:
    MainWindow& window();
    void choose(Way way, QMenu* menu, QAction* menuItem, const QString& key);
    // Types into whatever has the focus, as the keyboard does.
    static void type(const QString& text);
    static void click(QWidget* box);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestMenuFocus::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", "Visa|01/02/2026|5.00|A1\r\n");
    m_program->clock.set(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
}

void TestMenuFocus::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestMenuFocus::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestMenuFocus::choose(Way way, QMenu* menu, QAction* menuItem, const QString& key) {
    MainMenus* menus = window().menus();
    switch (way) {
    case Way::BarMouse:
        chooseFromMenuBar(window(), menu, menuItem, MenuWay::Mouse);
        break;
    case Way::BarKeys:
        chooseFromMenuBar(window(), menu, menuItem, MenuWay::Keys);
        break;
    case Way::DropDown:
        chooseFromDropDown(menus->button(QStringLiteral("add")), menus->item(key));
        break;
    }
}

void TestMenuFocus::type(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void TestMenuFocus::click(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QVERIFY(box->hasFocus());
}

void TestMenuFocus::creditorAddedFromAMenu_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("addressLast");
    for (const bool last : {true, false}) {
        addWays(last ? "address typed last" : "address typed first",
                [last](const QByteArray& name, Way way) { QTest::newRow(name.constData()) << way << last; });
    }
}

void TestMenuFocus::creditorAddedFromAMenu() {
    QFETCH(Way, way);
    QFETCH(bool, addressLast);
    MainWindow& w = window();
    auto& details = w.details()->Text2;
    click(w.entry()->Combo1);
    type("Zeta");
    if (!addressLast) {
        // Entering the address box offers the scheme; the person types the rest after it.
        click(details[0]);
        type("zeta.example/login");
        QTest::keyClick(details[0], Qt::Key_Tab);
    } else {
        click(details[1]);
    }
    QVERIFY(details[1]->hasFocus());
    type("jdoe");
    QTest::keyClick(details[1], Qt::Key_Tab);
    type("pw1");
    if (addressLast) {
        click(details[0]);
        type("zeta.example/login");
    }
    QCOMPARE(details[0]->text(), QStringLiteral("http://zeta.example/login"));

    choose(way, w.menus()->Addmnu, w.menus()->mnuCreditorAdd, QStringLiteral("creditor"));
    const QString stored = QStringLiteral("Zeta|jdoe|pw1|http://zeta.example/login");
    QCOMPARE(w.creditorEntries(), QStringList{stored});
    QCOMPARE(readCreditorFile(m_program->dataFile("creditors.dat")), QStringList{stored});
}

void TestMenuFocus::recordAddedFromAMenu_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("box");
    // The creditor box is no place to add from: entering it empties the amount and confirmation.
    for (const char* box : {"confirmation", "amount"}) {
        addWays(box, [box](const QByteArray& name, Way way) {
            QTest::newRow(QByteArray("focus in the " + name).constData()) << way << QString::fromLatin1(box);
        });
    }
}

void TestMenuFocus::recordAddedFromAMenu() {
    QFETCH(Way, way);
    QFETCH(QString, box);
    // Duplicates allowed: a second add would go through without a question.
    m_program->storePreferences({{PrefItems::Dupl, "1"}});
    MainWindow& w = window();
    EntryArea* entry = w.entry();
    click(entry->Combo1);
    type("Bank");
    click(entry->Text1[3]);
    type("Q-55");
    click(entry->Text1[2]);
    type("12.00");
    if (box == u"confirmation")
        click(entry->Text1[3]); // leaving the amount box checks it: 12.00 stands
    const QByteArray before = m_program->readData("db.db");

    choose(way, w.menus()->Addmnu, w.menus()->mnuRecordAdd, QStringLiteral("record"));
    QCOMPARE(m_program->readData("db.db"), before + "Bank|03/04/2026|12.00|Q-55\r\n");
    QCOMPARE(entry->Text1[2]->text(), QStringLiteral("12.00"));
    QCOMPARE(entry->Text1[3]->text(), QStringLiteral("Q-55"));
}

void TestMenuFocus::anotherWindowInFrontAndBack() {
    MainWindow& w = window();
    QLineEdit* address = w.details()->Text2[0];
    click(address);
    type("zeta.example");
    // The person looks something up in another window and comes back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!address->hasFocus());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(address->hasFocus());
    QCOMPARE(address->text(), QStringLiteral("http://zeta.example"));
}

void TestMenuFocus::focusGivenWhileAnotherWindowIsInFront() {
    MainWindow& w = window();
    EntryArea* entry = w.entry();
    click(entry->Text1[3]);
    type("Q-55");
    click(entry->Text1[2]);
    type("12.00");
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The add command sends the focus to an empty creditor box, as after a question in a message box.
    entry->Combo1->setFocus(Qt::OtherFocusReason);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(entry->Combo1->hasFocus());
    // That is the box's own arrival, not a loan coming back: its rule empties the amount and confirmation.
    QCOMPARE(entry->Text1[2]->text(), QString());
    QCOMPARE(entry->Text1[3]->text(), QString());
}

void TestMenuFocus::preferencesOpenedAndCancelled() {
    MainWindow& w = window();
    QLineEdit* address = w.details()->Text2[0];
    click(address);
    type("zeta.example");
    chooseFromMenuBar(w, w.menus()->mnupreferences, w.menus()->mnuprefs, MenuWay::Keys);
    auto* dialog = w.findChild<Prefs*>();
    QVERIFY(dialog);
    QTRY_VERIFY(!w.isVisible());
    QTest::mouseClick(dialog->Command4, Qt::LeftButton);
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(address->hasFocus());
    QCOMPARE(address->text(), QStringLiteral("http://zeta.example"));
}

void TestMenuFocus::removeChosenWithTheKeys() {
    MainWindow& w = window();
    QTableView* view = w.FlexGr;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QVERIFY(view->hasFocus());
    // Alt alone walks the menu bar: on to "Remove", which has no letter of its own, and Enter.
    QTest::keyClick(view, Qt::Key_Alt);
    QVERIFY(w.menuBar()->hasFocus());
    QTest::keyClick(w.menuBar(), Qt::Key_Right);
    QTest::keyClick(w.menuBar(), Qt::Key_Right);
    m_program->prompter.expect(Prompt::Answer::Yes);
    m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::keyClick(w.menuBar(), Qt::Key_Return);
    QCOMPARE(m_program->prompter.texts(),
             (QStringList{"Are you sure you want to permanently remove the entry?", "Item Removed"}));
    QCOMPARE(m_program->readData("db.db"), QByteArray());
    QVERIFY(view->hasFocus());
}

QTEST_MAIN(TestMenuFocus)
#include "tst_menu_focus.moc"
