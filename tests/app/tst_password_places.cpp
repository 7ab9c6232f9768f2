#include "app/caption_label.h"
#include "app/entry_area.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "browser/browser_launcher.h"
#include "browser/mini_browser.h"
#include "platform/clipboard.h"
#include "prefs/pref_items.h"
#include "store/breach_log.h"

#include "fake_control.h"
#include "scripted.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

namespace {

const QString Password = QStringLiteral("Pa55-w0rd");

} // namespace

// Every place where the program could show or keep a creditor's password, with "Never Show Passwords" off
// and on: shown only where the setting allows, and never in a file in plain text.
class TestPasswordPlaces final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyPlace_data();
    void everyPlace();

private:
    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<BrowserLauncher> m_launcher;
};

void TestPasswordPlaces::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData(QStringLiteral("db.db"), QByteArray());
    Clipboard::clear();
}

void TestPasswordPlaces::cleanup() {
    m_launcher.reset();
    m_window.reset();
    m_program.reset();
}

void TestPasswordPlaces::everyPlace_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("Never Show Passwords off") << false;
    QTest::newRow("Never Show Passwords on") << true;
}

void TestPasswordPlaces::everyPlace() {
    QFETCH(bool, hidden);
    m_program->storePreferences({{PrefItems::NPas, hidden ? "1" : "0"}});
    m_window = openMainWindow(m_program->services);
    MainWindow& w = *m_window;
    DetailsArea& details = *w.details();

    // Added as the user adds a creditor.
    w.entry()->Combo1->setEditText(QStringLiteral("Visa"));
    details.Text2[0]->setText(QStringLiteral("https://visa.example"));
    details.Text2[1]->setText(QStringLiteral("jane"));
    details.Text2[2]->setText(Password);
    w.AddCreditor();
    QCOMPARE(w.entry()->Combo1->findText(QStringLiteral("Visa")), 0);
    w.entry()->Combo1->setCurrentIndex(0);
    Q_EMIT w.entry()->Combo1->activated(0);
    QCOMPARE(details.Text2[2]->text(), Password);

    // The main window's password box.
    QCOMPARE(details.Text2[2]->isVisible(), !hidden);
    QCOMPARE(details.Text3->isVisible(), hidden);
    QVERIFY(!details.Text3->text().contains(Password));

    // The caption copies it only where it may be shown.
    QTest::mouseClick(details.Label1[2], Qt::LeftButton);
    QCOMPARE(Clipboard::text() == Password, !hidden);

    // The browser: the key button's tooltip and the tray, before and after a copy.
    m_launcher = std::make_unique<BrowserLauncher>(
        details.Text2, m_program->services, [] {}, nullptr,
        [](QWidget* parent) { return std::make_unique<FakeControl>(parent); });
    m_launcher->setPasswordsHidden([&w] { return w.prefItems().isOn(PrefItems::NPas); });
    m_launcher->OpenLoginPage();
    MiniBrowser* browser = m_launcher->window();
    QVERIFY(browser);
    QTRY_VERIFY(browser->button(8)->isEnabled());
    QCOMPARE(browser->button(8)->toolTip().contains(Password), !hidden);
    QCOMPARE(browser->Toolbar1->widgetForAction(browser->button(8))->toolTip().contains(Password), !hidden);
    QTest::mouseClick(browser->Toolbar1->widgetForAction(browser->button(8)), Qt::LeftButton);
    QCOMPARE(Clipboard::text(), Password);
    QCOMPARE(browser->Label2->text().contains(Password), !hidden);

    // A wrong start password beside an encrypted list is kept by its time only.
    LogSecurityBreach(w.files(), Password, m_program->clock.now(), BreachDetail::WrongPassword);

    // No file of the program holds it in plain text: the data folder, the settings.
    m_window.reset();
    QDirIterator files(m_program->folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int looked = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(!bytes.contains(Password.toLatin1()), qPrintable(file.fileName()));
        ++looked;
    }
    QVERIFY(looked >= 4); // db.db, creditors.dat, seqbreach.log, the settings
}

QTEST_MAIN(TestPasswordPlaces)
#include "tst_password_places.moc"
