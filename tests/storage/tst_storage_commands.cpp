/*
 * Drives StorageCommands against a scripted TestProgram and checks which files end up in the data
 * folder and which prompts are shown. Each test starts from a fresh program folder with the clock
 * fixed at 5 January 2027 9:30, a five-record db.db loaded into a PaymentGrid, and preference
 * slots 0 to 12 preset to "0". StorageCommands is built on the first call to commands(), so
 * preferences a test sets before that call are already in place when it is built. The helpers each
 * check one thing: fail() asserts a single critical message, removeRecord() mimics the removal
 * command's rewrite of db.db, and dataFolder() snapshots the data folder so whole-folder
 * comparisons catch stray files.
 */
#include "app/storage_commands.h"
#include "prefs/pref_items.h"
#include "store/payment_grid.h"
#include "store/storage_rules.h"

#include "scripted.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fixture log: five records of four pipe-separated fields, each ending in CRLF; the first
// field is what the grid shows as Creditor and the last what it shows as Confirmation.
const QByteArray FiveRecords = "Visa|01/02/2027|5.00|A\r\n"
                               "Bank|01/03/2027|12.00|B\r\n"
                               "Water|01/04/2027|30.10|C\r\n"
                               "Gas|01/04/2027|41.00|D\r\n"
                               "Phone|01/05/2027|9.99|E\r\n";
// Records dated in the year before the fixed clock, none of which FiveRecords holds, so a copy
// made from them is never a subset of the log.
const QByteArray TwoOldRecords = "Visa|12/02/2026|7.00|X\r\n"
                                 "Bank|12/03/2026|8.00|Y\r\n";

// Marker files are judged by their modification time, so tests back-date them here; a failed
// QVERIFY marks the test failed but only returns from this helper.
void stamp(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Returns an empty array for a missing or unreadable file, so comparing with QByteArray() cannot
// tell a missing file from an empty one.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStorageCommands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void backupStoresUnderTheStorageName_data();
    void backupStoresUnderTheStorageName();
    void backupAgainTheSameDayReplaces();
    void backupFailureIsReported_data();
    void backupFailureIsReported();
    void backupKeepsOlderRecordsUnderAFreeName();
    void monthlyBackupTarget_data();
    void monthlyBackupTarget();
    void monthlyBackupComparesMonthAndYear_data();
    void monthlyBackupComparesMonthAndYear();
    void monthlyBackupFailure_data();
    void monthlyBackupFailure();
    void backupAtLoad_data();
    void backupAtLoad();
    void recoverShowsOnlyTheStoredRecords();
    void recoverWithoutAFileChangesNothing_data();
    void recoverWithoutAFileChangesNothing();
    void recoverOfTheLogItselfIsNoCopy();
    void keepThatFailsStopsTheRewrite();

private:
    // Builds the commands on first use from the current grid, program folder, preferences and
    // services, then returns the same object until cleanup.
    StorageCommands& commands();
    void setPref(int slot, const QString& value) { m_prefs[slot] = value; }
    // Asserts that exactly one prompt was shown, with the given text and title and a critical
    // icon.
    void fail(const QString& text, const QString& title);
    // What the removal command does around keepLogBeforeRewrite(): the rewrite of db.db from the grid.
    bool removeRecord(int row);
    // Maps each entry of the data folder, hidden ones included, to its bytes; a folder maps to
    // "<folder>" so it still differs from any file.
    QMap<QString, QByteArray> dataFolder() const;

    // Owns the temporary program folder, the settable clock and the scripted prompter that the
    // other members use.
    std::unique_ptr<TestProgram> m_program;
    PrefItems m_prefs;
    std::unique_ptr<PaymentGrid> m_grid;
    // Left empty until commands() is first called.
    std::unique_ptr<StorageCommands> m_commands;
};

void TestStorageCommands::init() {
    m_program = std::make_unique<TestProgram>();
    // Every date-based name in these tests comes from this clock: 5 January 2027 gives
    // "01-05-2027.db".
    m_program->clock.set(QDateTime(QDate(2027, 1, 5), QTime(9, 30)));
    m_program->writeData("db.db", FiveRecords);
    m_prefs = PrefItems();
    // Unset preferences read as "0", which is why the no-preferences row stores the log as "0.db".
    for (int k = 0; k <= 12; ++k)
        m_prefs[k] = "0";
    m_grid = std::make_unique<PaymentGrid>();
    // The grid starts out showing the same five records that db.db holds.
    m_grid->loadFile(m_program->dataFile("db.db"));
}

void TestStorageCommands::cleanup() {
    // Every answer scripted with expect() or expectFile() must have been consumed by a prompt.
    QCOMPARE(m_program->prompter.pending(), 0);
    // The commands were built on the grid and the program's services, so they are destroyed before
    // either of those.
    m_commands.reset();
    m_grid.reset();
    m_program.reset();
}

StorageCommands& TestStorageCommands::commands() {
    if (!m_commands)
        m_commands =
            std::make_unique<StorageCommands>(*m_grid, ProgramFiles(m_program->folder()), m_prefs, m_program->services);
    return *m_commands;
}

void TestStorageCommands::fail(const QString& text, const QString& title) {
    const auto& messages = m_program->prompter.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, text);
    QCOMPARE(messages.first().title, title);
    QCOMPARE(messages.first().icon, Prompt::Icon::Critical);
}

bool TestStorageCommands::removeRecord(int row) {
    // The log is kept before any change; when keeping fails, neither the grid nor db.db is
    // touched.
    if (!commands().keepLogBeforeRewrite())
        return false;
    m_grid->removeGridRow(row);
    QByteArray log;
    // Records start at row 1, so row 0 is skipped; rows without a record add nothing, so db.db
    // ends up holding exactly the records still shown.
    for (int r = 1; r < m_grid->rows(); ++r) {
        if (m_grid->holdsRecord(r))
            log += m_grid->recordLine(r);
    }
    m_program->writeData("db.db", log);
    return true;
}

QMap<QString, QByteArray> TestStorageCommands::dataFolder() const {
    QMap<QString, QByteArray> files;
    const QDir folder(m_program->folder() + "/data");
    // Hidden entries are listed too, so a leftover temporary file would make the folder comparison
    // fail.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(entry.fileName(), entry.isFile() ? readFile(entry.filePath()) : QByteArray("<folder>"));
    return files;
}

// UsYr "1" names the copy after the date and ignores JanN; otherwise JanN is used, with ".db"
// appended only when it holds no dot.
void TestStorageCommands::backupStoresUnderTheStorageName_data() {
    QTest::addColumn<QString>("UsYr");
    QTest::addColumn<QString>("JanN");
    QTest::addColumn<QString>("name");
    QTest::newRow("date name on 5 January 2027") << "1"
                                                 << "ignored"
                                                 << "01-05-2027.db";
    QTest::newRow("name without a dot") << "0"
                                        << "archive"
                                        << "archive.db";
    QTest::newRow("name with a dot") << "0"
                                     << "archive.old"
                                     << "archive.old";
    QTest::newRow("no preferences record") << "0"
                                           << "0"
                                           << "0.db";
}

void TestStorageCommands::backupStoresUnderTheStorageName() {
    QFETCH(QString, UsYr);
    QFETCH(QString, JanN);
    QFETCH(QString, name);
    setPref(PrefItems::UsYr, UsYr);
    setPref(PrefItems::JanN, JanN);
    // With no prompt expected, any message would show up in the count below.
    commands().Savemnu_Click();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    // Only db.db and the copy are present, so this command leaves no marker or temporary file
    // behind in the data folder.
    QCOMPARE(dataFolder(), (QMap<QString, QByteArray>{{"db.db", FiveRecords}, {name, FiveRecords}}));
}

// The first copy holds a subset of the grown log's records, so the second backup overwrites it
// under the same name instead of picking a numbered one.
void TestStorageCommands::backupAgainTheSameDayReplaces() {
    setPref(PrefItems::UsYr, "1");
    commands().Savemnu_Click();
    const QByteArray grown = FiveRecords + "Rent|01/05/2027|900.00|F\r\n";
    m_program->writeData("db.db", grown);
    commands().Savemnu_Click();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    QCOMPARE(dataFolder(), (QMap<QString, QByteArray>{{"db.db", grown}, {"01-05-2027.db", grown}}));
}

// The first two rows name files outside the data folder, the third puts a folder where the copy
// belongs, and the last removes the log to be copied.
void TestStorageCommands::backupFailureIsReported_data() {
    QTest::addColumn<QString>("JanN");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("full path") << "<program>/archive.db"
                               << "";
    QTest::newRow("windows path") << "C:\\Users\\me\\archive.db"
                                  << "";
    QTest::newRow("a folder where the copy goes") << "archive.db"
                                                  << "folder";
    QTest::newRow("no log") << "archive.db"
                            << "no log";
}

void TestStorageCommands::backupFailureIsReported() {
    QFETCH(QString, JanN);
    QFETCH(QString, fixture);
    // "<program>" becomes the real program folder, giving an absolute path outside the data
    // folder.
    setPref(PrefItems::JanN, QString(JanN).replace("<program>", m_program->folder()));
    if (fixture == "folder")
        QVERIFY(QDir().mkpath(m_program->dataFile("archive.db")));
    if (fixture == "no log")
        QVERIFY(QFile::remove(m_program->dataFile("db.db")));
    // Snapshot taken after the fixture is set up, so the check below proves the failed backup
    // changed nothing.
    const auto before = dataFolder();
    m_program->prompter.expect(Prompt::Answer::Ok);
    commands().Savemnu_Click();
    fail("Error creating File", "Disk Access Error 01");
    QCOMPARE(dataFolder(), before);
    // Nothing is written beside the data folder either, for the full-path row in particular.
    QVERIFY(!QFile::exists(m_program->folder() + "/archive.db"));
}

void TestStorageCommands::backupKeepsOlderRecordsUnderAFreeName() {
    // Last year's storage under the same fixed name holds records that this log lacks.
    m_program->writeData("archive.db", TwoOldRecords);
    setPref(PrefItems::JanN, "archive");
    m_program->prompter.expect(Prompt::Answer::Ok);
    commands().Savemnu_Click();
    // The stored copy lacks this log's records, so the new copy gets " (2)" before the suffix and
    // the user is told the name with an information icon.
    QCOMPARE(m_program->prompter.texts(), QStringList{"Data Base Stored as\r\narchive (2).db"});
    QCOMPARE(m_program->prompter.messages().first().icon, Prompt::Icon::Information);
    // The older copy keeps its content; the current log goes to the numbered name.
    QCOMPARE(m_program->readData("archive.db"), TwoOldRecords);
    QCOMPARE(m_program->readData("archive (2).db"), FiveRecords);
}

// An empty MBKF gives db.bak in the data folder; a dot anywhere, even in a folder name, keeps the
// path as typed; without a dot ".bak" is appended; a trailing separator or an existing folder gets
// db.bak inside it.
void TestStorageCommands::monthlyBackupTarget_data() {
    QTest::addColumn<QString>("MBKF");
    QTest::addColumn<QString>("target");
    QTest::newRow("empty") << ""
                           << "<program>/data/db.bak";
    QTest::newRow("no dot") << "<program>/safe/log"
                            << "<program>/safe/log.bak";
    QTest::newRow("dot in a folder") << "<program>/safe.dir/log"
                                     << "<program>/safe.dir/log";
    QTest::newRow("a folder") << "<program>/safe/"
                              << "<program>/safe/db.bak";
    QTest::newRow("an existing folder") << "<program>/safe.dir"
                                        << "<program>/safe.dir/db.bak";
}

void TestStorageCommands::monthlyBackupTarget() {
    QFETCH(QString, MBKF);
    QFETCH(QString, target);
    // A dot in the temporary folder's path would count as a dot in every path and change the
    // expected names.
    if (m_program->folder().contains('.'))
        QSKIP("the temporary folder's own name holds a dot");
    MBKF.replace("<program>", m_program->folder());
    target.replace("<program>", m_program->folder());
    QVERIFY(QDir().mkpath(m_program->folder() + "/safe"));
    QVERIFY(QDir().mkpath(m_program->folder() + "/safe.dir"));
    setPref(PrefItems::MBKF, MBKF);
    // The marker is dated December 2026 while the clock reads January 2027, so a monthly backup is
    // due.
    m_program->writeData("MlastSv.dat", "old");
    stamp(m_program->dataFile("MlastSv.dat"), QDateTime(QDate(2026, 12, 20), QTime(8, 0)));

    commands().BackUpLogMonthly();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    QCOMPARE(readFile(target), FiveRecords);
    // After a backup the marker is rewritten with the fixed marker line, whatever it held before.
    QCOMPARE(m_program->readData("MlastSv.dat"),
             QByteArray("** Quorvane ** Brellick ** v3.0 ** - Do Not Remove nor Delete this file\r\n"));
    // The marker is stamped with the program clock's date, which is what the next due check reads.
    QCOMPARE(QFileInfo(m_program->dataFile("MlastSv.dat")).lastModified().date(), QDate(2027, 1, 5));
}

// With the clock at 15 March 2027: a March 2026 marker differs in year, so a backup is made; a
// March 2027 marker matches month and year, so none is; no marker at all means one is made.
void TestStorageCommands::monthlyBackupComparesMonthAndYear_data() {
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("made");
    QTest::newRow("march of last year") << QDate(2026, 3, 10) << true;
    QTest::newRow("this march") << QDate(2027, 3, 1) << false;
    QTest::newRow("never, no marker yet") << QDate() << true;
}

void TestStorageCommands::monthlyBackupComparesMonthAndYear() {
    QFETCH(QDate, last);
    QFETCH(bool, made);
    m_program->clock.set(QDateTime(QDate(2027, 3, 15), QTime(9, 0)));
    setPref(PrefItems::MBKF, "");
    const QDateTime lastStamp(last, QTime(8, 0));
    if (last.isValid()) {
        m_program->writeData("MlastSv.dat", "old");
        stamp(m_program->dataFile("MlastSv.dat"), lastStamp);
    }
    commands().BackUpLogMonthly();
    // A missing marker only means that no backup was made yet: no error.
    QCOMPARE(m_program->prompter.messages().size(), 0);
    QCOMPARE(QFile::exists(m_program->dataFile("db.bak")), made);
    const QDateTime marked = QFileInfo(m_program->dataFile("MlastSv.dat")).lastModified();
    // When no backup is due the marker keeps its old stamp, so its date stays the one set above.
    QCOMPARE(marked.date(), made ? QDate(2027, 3, 15) : last);
    if (made)
        QCOMPARE(m_program->readData("db.bak"), FiveRecords);
}

// Failing targets: a missing folder, a folder where db.bak would go, a relative Windows path, a
// file in the data folder, and a path below a file.
void TestStorageCommands::monthlyBackupFailure_data() {
    QTest::addColumn<QString>("MBKF");
    QTest::newRow("missing folder") << "<program>/nowhere/log.bak";
    QTest::newRow("a folder in the way") << "<program>/safe.bak";
    QTest::newRow("relative path") << "D:\\safe\\log";
    QTest::newRow("the creditor list") << "<program>/data/creditors.dat";
    QTest::newRow("below a file") << "<program>/data/creditors.dat/log.bak";
}

void TestStorageCommands::monthlyBackupFailure() {
    QFETCH(QString, MBKF);
    MBKF.replace("<program>", m_program->folder());
    setPref(PrefItems::MBKF, MBKF);
    // A folder stands where the backup file would go inside it.
    QVERIFY(QDir().mkpath(m_program->folder() + "/safe.bak/db.bak"));
    m_program->writeData("creditors.dat", "scrambled\r\n");
    m_program->writeData("MlastSv.dat", "old");
    stamp(m_program->dataFile("MlastSv.dat"), QDateTime(QDate(2026, 12, 20), QTime(8, 0)));

    // The error prompt consumes this answer; cleanup then finds nothing pending.
    m_program->prompter.expect(Prompt::Answer::Ok);
    commands().BackUpLogMonthly();
    fail("Error creating DataBase Back Up. Check your disk and try again", "Disk Error 03");
    // The month is not done: the marker is left as it was, so the next start tries again.
    QCOMPARE(m_program->readData("MlastSv.dat"), QByteArray("old"));
    QCOMPARE(QFileInfo(m_program->dataFile("MlastSv.dat")).lastModified().date(), QDate(2026, 12, 20));
    // With the old marker kept, a backup is still due the next day.
    QVERIFY(Storage::monthlyBackupDue(ProgramFiles(m_program->folder()), QDate(2027, 1, 6)));
    // The creditor list named as a target keeps its content, and the log is not altered by the
    // failure.
    QCOMPARE(m_program->readData("creditors.dat"), QByteArray("scrambled\r\n"));
    QCOMPARE(m_program->readData("db.db"), FiveRecords);
    QVERIFY(QFileInfo(m_program->folder() + "/safe.bak/db.bak").isDir());
    // No file is created relative to the working folder for the relative path.
    QVERIFY(!QFile::exists("D:\\safe\\log.bak"));
}

// A backup at load needs MnBK "1" and a log with records; an empty log or MnBK "0" makes none and
// writes no marker.
void TestStorageCommands::backupAtLoad_data() {
    QTest::addColumn<QString>("MnBK");
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<bool>("made");
    QTest::newRow("records") << "1" << FiveRecords << true;
    QTest::newRow("empty log") << "1" << QByteArray() << false;
    QTest::newRow("switched off") << "0" << FiveRecords << false;
}

void TestStorageCommands::backupAtLoad() {
    QFETCH(QString, MnBK);
    QFETCH(QByteArray, log);
    QFETCH(bool, made);
    m_program->writeData("db.db", log);
    // Reloads the grid so it shows the log this row wrote.
    m_grid->loadFile(m_program->dataFile("db.db"));
    setPref(PrefItems::MnBK, MnBK);
    setPref(PrefItems::MBKF, "");
    commands().backUpAtLoad();
    QCOMPARE(m_program->prompter.messages().size(), 0);
    // Without a backup neither file is touched.
    QCOMPARE(QFile::exists(m_program->dataFile("db.bak")), made);
    QCOMPARE(QFile::exists(m_program->dataFile("MlastSv.dat")), made);
}

void TestStorageCommands::recoverShowsOnlyTheStoredRecords() {
    m_program->writeData("old.db", TwoOldRecords);
    // Counts the title notes the commands emit while a recovered copy is shown and after.
    QSignalSpy notes(&commands(), &StorageCommands::titleNoteChanged);
    // Scripts the open dialog to answer with the older copy's path.
    m_program->prompter.expectFile(m_program->dataFile("old.db"));
    commands().Rcovermnu_Click();

    QCOMPARE(m_grid->cell(1, PaymentGrid::Confirmation), QStringLiteral("X"));
    QCOMPARE(m_grid->cell(2, PaymentGrid::Confirmation), QStringLiteral("Y"));
    QVERIFY(!m_grid->holdsRecord(3));
    QVERIFY(!m_grid->holdsRecord(5));
    // The grid keeps its design row count even though only two records fill it.
    QCOMPARE(m_grid->rows(), PaymentGrid::DesignRows);
    QVERIFY(commands().viewingRecoveredCopy());
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes.first().first().toString().contains("old.db"));
    // Recovering only shows the copy; db.db still holds the five records.
    QCOMPARE(m_program->readData("db.db"), FiveRecords);

    // Removing a shown record rewrites db.db from the grid: the log it held is kept first, and the user told.
    m_program->prompter.expect(Prompt::Answer::Ok);
    QVERIFY(removeRecord(1));
    // The log is kept under the date name even though UsYr and JanN are "0" here; the texts follow
    // the dialog's "<open file>" entry.
    QCOMPARE(m_program->prompter.texts(), (QStringList{"<open file>", "Data Base Stored as\r\n01-05-2027.db"}));
    QCOMPARE(m_program->prompter.messages().last().icon, Prompt::Icon::Information);
    QCOMPARE(m_program->readData("01-05-2027.db"), FiveRecords);
    QCOMPARE(m_program->readData("db.db"), QByteArray("Bank|12/03/2026|8.00|Y\r\n"));
    // Once db.db has been rewritten from the grid, the shown records are no longer a recovered
    // copy and the title note is cleared to an empty string.
    QVERIFY(!commands().viewingRecoveredCopy());
    QCOMPARE(notes.last().first().toString(), QString());

    // From now on db.db is what the grid shows: a further removal keeps nothing more.
    QVERIFY(removeRecord(1));
    QCOMPARE(m_program->readData("db.db"), QByteArray());
    QCOMPARE(m_program->readData("01-05-2027.db"), FiveRecords);
}

// Cancelling answers with an empty path; the other rows answer with a missing file and a folder.
void TestStorageCommands::recoverWithoutAFileChangesNothing_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("cancelled") << "";
    QTest::newRow("missing file") << "<program>/data/gone.db";
    QTest::newRow("a folder") << "<program>/data";
}

void TestStorageCommands::recoverWithoutAFileChangesNothing() {
    QFETCH(QString, chosen);
    // replace() rewrites chosen in place, so the scripted answer holds the real folder.
    m_program->prompter.expectFile(chosen.replace("<program>", m_program->folder()));
    commands().Rcovermnu_Click();
    QCOMPARE(m_program->prompter.texts(), QStringList{"<open file>"});
    // The dialog opens where the stored copies are, showing payment logs.
    const Prompt::FileRequest request = m_program->prompter.fileRequests().value(0);
    QCOMPARE(request.directory, m_program->folder() + "/data");
    QCOMPARE(request.filter, QStringLiteral("Payment log (*.db)"));
    // The fifth record of the original log is still shown, so the grid was not reloaded.
    QCOMPARE(m_grid->cell(5, PaymentGrid::Creditor), QStringLiteral("Phone"));
    QVERIFY(!commands().viewingRecoveredCopy());
    // With no recovered copy shown there is nothing to keep, so keeping succeeds without a prompt.
    QVERIFY(commands().keepLogBeforeRewrite());
}

// Choosing db.db itself shows the log, not a copy, so a removal keeps nothing, shows no message,
// and the data folder holds db.db alone.
void TestStorageCommands::recoverOfTheLogItselfIsNoCopy() {
    m_program->prompter.expectFile(m_program->dataFile("db.db"));
    commands().Rcovermnu_Click();
    QVERIFY(!commands().viewingRecoveredCopy());
    QVERIFY(removeRecord(1));
    QCOMPARE(m_program->prompter.texts(), QStringList{"<open file>"});
    QCOMPARE(dataFolder().size(), 1);
}

// Keeping the log fails, so the removal stops before the grid or db.db changes and the recovered
// copy stays on show.
void TestStorageCommands::keepThatFailsStopsTheRewrite() {
    m_program->writeData("old.db", TwoOldRecords);
    m_program->prompter.expectFile(m_program->dataFile("old.db"));
    commands().Rcovermnu_Click();
    // A folder stands where the copy of the log would go.
    QVERIFY(QDir().mkpath(m_program->dataFile("01-05-2027.db")));
    // Clears the open-dialog entry so fail() sees only the keep error.
    m_program->prompter.clear();
    m_program->prompter.expect(Prompt::Answer::Ok);
    QVERIFY(!removeRecord(1));
    fail("Error creating File", "Disk Access Error 01");
    QCOMPARE(m_program->readData("db.db"), FiveRecords);
    QVERIFY(commands().viewingRecoveredCopy());
    QCOMPARE(m_grid->cell(1, PaymentGrid::Confirmation), QStringLiteral("X"));
}

QTEST_MAIN(TestStorageCommands)
#include "tst_storage_commands.moc"
