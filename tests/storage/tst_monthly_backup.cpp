/*
 * Tests the monthly backup through the whole program: preferences are saved from the Prefs dialog
 * or written directly, then openMainWindow makes the backup of db.db at start and records the date
 * in MlastSv.dat. Each case points HOME and XDG_CONFIG_HOME at a new temporary directory, so the
 * Documents folder and the configuration live under it. start() destroys any earlier main window
 * before opening a new one, which the cases use as a program restart. The clock is set to 15 March
 * 2027 so the yearly storage stays quiet.
 */
#include "app/main_window.h"
#include "prefs/prefs_dialog.h"
#include "prefs/prefs_sections.h"
#include "prefs/prefs_widgets.h"
#include "reports/report_builder.h"
#include "reports/reports_window.h"
#include "store/storage_rules.h"

#include "scripted.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray TwoRecords = "Visa|03/02/2027|5.00|A\r\n"
                              "Bank|03/03/2027|12.00|B\r\n";
const QString BackupFailed = QStringLiteral("Error creating DataBase Back Up. Check your disk and try again");

// Returns an empty array when the file cannot be opened, so a missing backup compares unequal to
// TwoRecords.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An environment variable set for one test and put back afterwards.
class EnvironmentOverride final {
public:
    // The optional keeps an unset variable apart from one set to an empty value.
    EnvironmentOverride(const char* name, const QString& value)
        : m_name(name)
        , m_was(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        qputenv(name, value.toLocal8Bit());
    }
    // Puts the earlier value back, or removes the variable if it was unset before.
    ~EnvironmentOverride() {
        if (m_was)
            qputenv(m_name, *m_was);
        else
            qunsetenv(m_name);
    }
    // Not copyable, since two copies would each restore the variable on destruction.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    // Held as a raw pointer, so the name must outlive the object; the cases pass string literals.
    const char* m_name;
    std::optional<QByteArray> m_was;
};

} // namespace

// The monthly backup as a user meets it: preferences saved with the dialog's defaults on a fresh home, then
// the backup made when the main window opens at the next start.
class TestMonthlyBackup final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void defaultsBackUpOnAFreshHome_data();
    void defaultsBackUpOnAFreshHome();
    void failedBackupIsTriedAgainAtTheNextStart();
    void reportDatesTheBackupFile_data();
    void reportDatesTheBackupFile();

private:
    QString home(const QString& tail) const { return m_home->path() + u'/' + tail; }
    void start();
    // The report's text, from the Reports menu of the main window.
    QString report();

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<EnvironmentOverride> m_homeVariable;
    std::unique_ptr<EnvironmentOverride> m_configVariable;
    std::unique_ptr<MainWindow> m_window;
};

void TestMonthlyBackup::init() {
    m_program = std::make_unique<TestProgram>();
    // Away from January and February, when the yearly storage would act too.
    m_program->clock.set(QDateTime(QDate(2027, 3, 15), QTime(9, 30)));
    m_program->writeData(QStringLiteral("db.db"), TwoRecords);
    // A home as a new user's: nothing in it, no folder names configured.
    m_home = std::make_unique<QTemporaryDir>();
    // HOME decides where the Documents folder is looked for, and XDG_CONFIG_HOME keeps
    // configuration inside the temporary home.
    m_homeVariable = std::make_unique<EnvironmentOverride>("HOME", m_home->path());
    m_configVariable = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", home(QStringLiteral(".config")));
}

void TestMonthlyBackup::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    // The window goes before the environment is restored and the temporary home is deleted.
    m_window.reset();
    m_configVariable.reset();
    m_homeVariable.reset();
    m_home.reset();
    m_program.reset();
}

void TestMonthlyBackup::start() {
    // The old window is destroyed before the new one opens, so two main windows never exist at
    // once.
    m_window.reset();
    m_window = openMainWindow(m_program->services);
}

void TestMonthlyBackup::defaultsBackUpOnAFreshHome_data() {
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("no documents folder") << false;
    QTest::newRow("a documents folder") << true;
}

void TestMonthlyBackup::defaultsBackUpOnAFreshHome() {
    QFETCH(bool, documentsFolder);
    const QString documents = home(QStringLiteral("Documents"));
    // The Documents path follows the HOME set in init.
    QCOMPARE(GetSpecialFolderPath(SpecialFolder::Documents), documents);
    if (documentsFolder)
        QVERIFY(QDir().mkpath(documents));

    {
        // The dialog lives only in this block, so it is destroyed before the program starts.
        Prefs dialog(m_program->services);
        dialog.show();
        // The dialog shows where the backup will be written.
        QCOMPARE(dialog.backup->Label1->text(), documents + QStringLiteral("/db.bak"));
        // Clicking Command3 closes the dialog, and the start that follows finds the preferences it
        // saved.
        QTest::mouseClick(dialog.Command3, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }
    // Saving does not create the Documents folder.
    QCOMPARE(QFileInfo::exists(documents), documentsFolder);

    start();
    QCOMPARE(m_program->prompter.texts(), QStringList());
    // The backup lands in Documents even in the row where the folder did not exist before the
    // start.
    QCOMPARE(readFile(documents + QStringLiteral("/db.bak")), TwoRecords);
    // The backup file is not named with an empty base name.
    QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/.bak")));
    QCOMPARE(Storage::markerDate(m_program->dataFile(QStringLiteral("MlastSv.dat"))), QDate(2027, 3, 15));
}

void TestMonthlyBackup::failedBackupIsTriedAgainAtTheNextStart() {
    // The chosen folder cannot be made: a file stands where it would be.
    const QString folder = home(QStringLiteral("usb"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The trailing slash marks the choice as a folder; encodeName turns the path into the bytes
    // the preferences store.
    const QByteArray chosen = QFile::encodeName(folder + u'/');
    m_program->storePreferences({{PrefItems::MnBK, "1"}, {PrefItems::MBKF, chosen.constData()}});

    m_program->prompter.expect(Prompt::Answer::Ok);
    start();
    QCOMPARE(m_program->prompter.texts(), QStringList{BackupFailed});
    QVERIFY(!QFileInfo::exists(m_program->dataFile(QStringLiteral("MlastSv.dat"))));
    // Not again while the program runs: the housekeeping ticks leave the backup to the next start.
    QTest::qWait(1200);
    QCOMPARE(m_program->prompter.texts(), QStringList{BackupFailed});

    // The next start in the same month, with the folder there now, makes the backup.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    m_program->prompter.clear();
    // The next day in the same month, so the month's backup is still due after the failure.
    m_program->clock.set(QDateTime(QDate(2027, 3, 16), QTime(8, 0)));
    start();
    QCOMPARE(m_program->prompter.texts(), QStringList());
    QCOMPARE(readFile(folder + QStringLiteral("/db.bak")), TwoRecords);
    QCOMPARE(Storage::markerDate(m_program->dataFile(QStringLiteral("MlastSv.dat"))), QDate(2027, 3, 16));

    // Once made, the month is done.
    m_program->writeData(QStringLiteral("db.db"), TwoRecords + "Gas|03/16/2027|41.00|C\r\n");
    start();
    QCOMPARE(readFile(folder + QStringLiteral("/db.bak")), TwoRecords);
}

QString TestMonthlyBackup::report() {
    QString text;
    // Scheduled before the key so it runs inside the Reports command's wait; it reads the text and
    // closes the window to end the command.
    QTimer::singleShot(0, m_window.get(), [&] {
        const auto windows = m_window->findChildren<ReportsWindow*>();
        if (windows.isEmpty())
            return;
        text = windows.first()->txtreprt->toPlainText();
        windows.first()->close();
    });
    // Alt+R opens the Reports command on the main window.
    QTest::keyClick(m_window.get(), Qt::Key_R, Qt::AltModifier);
    return text;
}

void TestMonthlyBackup::reportDatesTheBackupFile_data() {
    QTest::addColumn<QString>("MBKF");
    QTest::addColumn<QString>("backup");
    // With nothing chosen, the backup goes to db.bak in the data folder.
    QTest::newRow("nothing chosen") << ""
                                    << "<data>/db.bak";
    QTest::newRow("a folder") << "<home>/Documents/"
                              << "<home>/Documents/db.bak";
    // A chosen path without a trailing slash gets ".bak" appended: log becomes log.bak.
    QTest::newRow("a file") << "<home>/Documents/log"
                            << "<home>/Documents/log.bak";
}

void TestMonthlyBackup::reportDatesTheBackupFile() {
    QFETCH(QString, MBKF);
    QFETCH(QString, backup);
    for (QString* text : {&MBKF, &backup}) {
        text->replace("<data>", m_program->folder() + "/data");
        text->replace("<home>", m_home->path());
    }
    QVERIFY(QDir().mkpath(home(QStringLiteral("Documents"))));
    const QByteArray chosen = QFile::encodeName(MBKF);
    m_program->storePreferences({{PrefItems::MnBK, "1"}, {PrefItems::MBKF, chosen.constData()}});
    start();
    QCOMPARE(readFile(backup), TwoRecords);
    // The report must end with the date read from the backup file itself, not with " none".
    const QString last = LastBackupDate(backup);
    QVERIFY(last != QStringLiteral(" none"));
    QVERIFY2(report().endsWith("Last DB Back-Up date: " + last), qPrintable(last));
}

QTEST_MAIN(TestMonthlyBackup)
#include "tst_monthly_backup.moc"
