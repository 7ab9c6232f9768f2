#include "app/caption_label.h"
#include "app/entry_area.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "store/date_text.h"

#include "scripted.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

class TestStartup final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_program = std::make_unique<TestProgram>(); }
    void cleanup() { m_program.reset(); }
    void firstRunOnAnEmptyProgramFolder();
    void splashClickShowsMainWindowOnce();
    void splashGoesOnFromTheKeyboard_data();
    void splashGoesOnFromTheKeyboard();
    void splashShowsTheWholeDate_data();
    void splashShowsTheWholeDate();
    void unwritableDataFolderIsToldAndStartGoesOn();
    void linkedLogAndCreditorListAreRefused();
    void dataFolderFromElsewhereMadeOwnerOnly();
    void startMinute_data();
    void startMinute();

private:
    std::unique_ptr<TestProgram> m_program;
};

void TestStartup::firstRunOnAnEmptyProgramFolder() {
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    QVERIFY(startup.splash() && startup.splash()->isVisible());
    QVERIFY(!startup.mainWindow());
    QCOMPARE(QFileInfo(m_program->dataFile(QStringLiteral("db.db"))).size(), 0);
    QCOMPARE(m_program->prompter.messages().size(), 0);

    QTest::mouseClick(startup.splash(), Qt::LeftButton, {}, QPoint(10, 10));
    MainWindow* main = startup.mainWindow();
    QVERIFY(main && main->isVisible());
    QTRY_VERIFY(!startup.splash());
    QCOMPARE(main->windowTitle(), QStringLiteral("Quorvane"));
    QCOMPARE(main->grid().rows(), 12);
    for (int r = 1; r < 12; ++r)
        QVERIFY(!main->grid().holdsRecord(r));
    QCOMPARE(main->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(main->prefItems()[k], QStringLiteral("0"));
}

void TestStartup::splashClickShowsMainWindowOnce() {
    m_program->writeData(QStringLiteral("db.db"), "Visa|03/04/2026|120.00|A-1001\r\nBank|03/15/2026|9.99|CF8\r\n");
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    Splash* splash = startup.splash();
    // A press and release on a caption, then on the background: the main window comes once.
    QTest::mouseClick(splash->Label3, Qt::LeftButton);
    MainWindow* main = startup.mainWindow();
    QVERIFY(main);
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(startup.mainWindow(), main);
    QCOMPARE(main->grid().cell(2, 0), QStringLiteral("Bank"));
    QCOMPARE(main->FlexGr->model()->index(0, 3).data().toString(), QStringLiteral("A-1001"));
}

void TestStartup::splashGoesOnFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestStartup::splashGoesOnFromTheKeyboard() {
    QFETCH(int, key);
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    Splash* splash = startup.splash();
    QVERIFY(QTest::qWaitForWindowActive(splash));
    QCOMPARE(QApplication::focusWidget(), splash);
    QTest::keyClick(splash, Qt::Key(key));
    QVERIFY(startup.mainWindow());
    QTRY_VERIFY(!startup.splash());
}

// The version line ends with the program's date. Cut at eight characters it read "11 Dec 2" or "11/12/20".
void TestStartup::splashShowsTheWholeDate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qreal>("points"); // the desktop's font size; 0 keeps the default
    QTest::newRow("C") << QStringLiteral("C") << 0.0;
    QTest::newRow("British") << QStringLiteral("en_GB") << 0.0;
    QTest::newRow("German, large font") << QStringLiteral("de_DE") << 18.0;
}

void TestStartup::splashShowsTheWholeDate() {
    QFETCH(QString, locale);
    QFETCH(qreal, points);
    const QLocale before;
    const QFont font = QApplication::font();
    QLocale::setDefault(QLocale(locale));
    if (points > 0) {
        QFont large = font;
        large.setPointSizeF(points);
        QApplication::setFont(large);
    }
    const auto restore = qScopeGuard([before, font] {
        QLocale::setDefault(before);
        QApplication::setFont(font);
    });
    Splash splash(m_program->shell, {});
    splash.show();
    const QLabel* version = splash.Label1[1];
    const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    QCOMPARE(version->text(), QStringLiteral("v3.0  ") + DateText::format(built));
    QVERIFY(version->fontMetrics().horizontalAdvance(version->text()) <= version->contentsRect().width());
    QVERIFY(version->fontMetrics().height() <= version->contentsRect().height());
    QVERIFY(version->geometry().right() < splash.Label4->geometry().left());
    QVERIFY(splash.rect().contains(version->geometry()));
}

// A log and a creditor list that are links to files elsewhere: start-up says so, the main window shows
// neither, and adding a record fails as any write that cannot be made does, the linked file untouched.
void TestStartup::linkedLogAndCreditorListAreRefused() {
    m_program->writeData(QStringLiteral("db.db"), "");
    const QString elsewhere = m_program->dir.filePath(QStringLiteral("elsewhere.db"));
    const QByteArray records = "Visa|03/04/2026|120.00|A-1001\r\n";
    QFile other(elsewhere);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(records);
    other.close();
    QVERIFY(QFile::remove(m_program->dataFile(QStringLiteral("db.db"))));
    QVERIFY(QFile::link(elsewhere, m_program->dataFile(QStringLiteral("db.db"))));
    QVERIFY(QFile::link(elsewhere, m_program->dataFile(QStringLiteral("creditors.dat"))));

    m_program->prompter.expect(Prompt::Answer::Ok);
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    QCOMPARE(m_program->prompter.messages().size(), 1);
    const Prompt::Message said = m_program->prompter.messages().first();
    QCOMPARE(said.title, QStringLiteral("Data Folder Error"));
    QCOMPARE(said.icon, Prompt::Icon::Critical);
    QVERIFY(said.text.contains(u"db.db"));
    QVERIFY(said.text.contains(u"creditors.dat"));
    QVERIFY(said.text.contains(u"does not follow links"));

    QTest::mouseClick(startup.splash(), Qt::LeftButton, {}, QPoint(10, 10));
    MainWindow* main = startup.mainWindow();
    QVERIFY(main);
    QVERIFY(!main->grid().holdsRecord(1));
    QCOMPARE(main->findChild<QComboBox*>(QStringLiteral("Combo1"))->count(), 0);
    main->entry()->Combo1->setEditText(QStringLiteral("Gas"));
    main->entry()->Text1[2]->setText(QStringLiteral("1.00"));
    main->entry()->Text1[3]->setText(QStringLiteral("B-2"));
    m_program->prompter.expect(Prompt::Answer::Ok);
    main->AddPaymentRecord();
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QVERIFY(!main->grid().holdsRecord(1));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), records);
    QVERIFY(QFileInfo(m_program->dataFile(QStringLiteral("db.db"))).isSymLink());
}

void TestStartup::dataFolderFromElsewhereMadeOwnerOnly() {
#ifdef Q_OS_WIN
    QSKIP("owner-only rights are the hidden attribute's business on Windows");
#endif
    m_program->writeData(QStringLiteral("db.db"), "Visa|03/04/2026|120.00|A-1001\r\n");
    m_program->writeData(QStringLiteral("creditors.dat"), "");
    const QFileDevice::Permissions wide =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const char* name : {"db.db", "creditors.dat"})
        QVERIFY(QFile::setPermissions(m_program->dataFile(QString::fromLatin1(name)), wide));
    QVERIFY(QFile::setPermissions(m_program->dir.filePath(QStringLiteral("data")),
                                  wide | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const char* name : {"db.db", "creditors.dat", "quorvane.lock"})
        QCOMPARE(QFileInfo(m_program->dataFile(QString::fromLatin1(name))).permissions() & others,
                 QFileDevice::Permissions());
    QCOMPARE(QFileInfo(m_program->dir.filePath(QStringLiteral("data"))).permissions() & others,
             QFileDevice::Permissions());
}

void TestStartup::unwritableDataFolderIsToldAndStartGoesOn() {
    QFile blocker(m_program->dir.filePath(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_program->prompter.expect(Prompt::Answer::Ok);
    Startup startup(m_program->services);
    QVERIFY(startup.Main());
    QCOMPARE(m_program->prompter.messages().size(), 1);
    const Prompt::Message message = m_program->prompter.messages().first();
    QVERIFY(message.text.contains(QDir::toNativeSeparators(m_program->dir.filePath(QStringLiteral("data")))));
    QCOMPARE(message.icon, Prompt::Icon::Critical);
    QTest::mouseClick(startup.splash(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(startup.mainWindow());
    QCOMPARE(startup.mainWindow()->grid().rows(), 12);
}

void TestStartup::startMinute_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("minute");
    QTest::newRow("five past nine") << QTime(9, 5, 3) << QStringLiteral("05");
    QTest::newRow("afternoon") << QTime(14, 59, 59) << QStringLiteral("59");
    QTest::newRow("midnight") << QTime(0, 0) << QStringLiteral("00");
}

void TestStartup::startMinute() {
    QFETCH(QTime, time);
    QFETCH(QString, minute);
    m_program->clock.set(QDateTime(QDate(2026, 1, 2), time));
    MainWindow main(m_program->services);
    main.Form_Load();
    QCOMPARE(main.startMinute(), minute);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
