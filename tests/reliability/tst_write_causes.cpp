/*
 * Checks that each writer of the program's files reports the exact WriteError behind a failure,
 * and that a refused write leaves the files untouched. init builds a fresh TestProgram folder with
 * a two-record payment log and one creditor line, then loads the log into a grid. Each row of
 * causeOfAFault follows the same path: applyFault sets one real fault against the file named by
 * target, write runs that writer once, and the fault is lifted before the result is compared. The
 * fault objects sit in the optional members so that both causeOfAFault and cleanup can lift them.
 */
#include "faults.h"
#include "prefs/preferences.h"
#include "store/breach_log.h"
#include "store/creditor_list.h"
#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/payment_grid.h"
#include "store/storage_rules.h"

#include "scripted.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTest>

// Readable names in failure messages.
char* toString(WriteError error) {
    // The names are indexed by the enum's integer value, so their order must follow the
    // declaration order of WriteError; QTest takes the qstrdup copy and frees it after printing.
    static const char* const names[] = {"None",        "NotWritable", "DiskFull",    "NotRegularFile",
                                        "CopyDiffers", "NotStorable", "NotReadable", "NameRefused"};
    return qstrdup(names[int(error)]);
}

// Every writer of the program's files says why it failed, under the same real faults that the fault tests
// put the commands under.
class TestWriteCauses final : public QObject {
    Q_OBJECT

public:
    // Each value picks one write path in write() and, except Preferences, one file in target().
    enum class Writer {
        LogAppend,
        LogRewrite,
        StorageCopy,
        BackupCopy,
        Marker,
        CreditorAppend,
        BreachLog,
        Preferences
    };
    // Q_ENUM lets QMetaEnum turn the values into text, so a data row is named, for example,
    // "LogAppend, FullDisk".
    Q_ENUM(Writer)
    enum class Fault { FullDisk, FullDevice, ReadOnlyFolder, FolderInTheWay, MissingFolder };
    Q_ENUM(Fault)

private Q_SLOTS:
    void init();
    void cleanup();
    void causeOfAFault_data();
    void causeOfAFault();
    void refusedBeforeWriting_data();
    void refusedBeforeWriting();
    void changedCopyIsCaught_data();
    void changedCopyIsCaught();

private:
    QString target(Writer writer) const;
    void applyFault(Fault fault, Writer writer);
    WriteResult write(Writer writer);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<ProgramFiles> m_files;
    std::unique_ptr<PaymentGrid> m_grid;
    // Engaged only while a fault is in force; reset() lifts it, which is why both optionals are
    // cleared before results are compared and again in cleanup.
    std::optional<FileSizeLimit> m_fullDisk;
    std::optional<ReadOnlyFolder> m_readOnly;
};

namespace {

// Two records of four '|'-separated fields with CRLF endings, 24 + 25 = 49 bytes in all.
const QByteArray Log = "Visa|01/02/2027|5.00|A\r\nBank|01/03/2027|12.00|B\r\n";

} // namespace

void TestWriteCauses::init() {
    m_program = std::make_unique<TestProgram>();
    m_files = std::make_unique<ProgramFiles>(m_program->folder());
    m_program->writeData(QStringLiteral("db.db"), Log);
    // The creditor list must exist with content before any fault is set: FullDisk reads its size,
    // and FullDevice and FolderInTheWay rename it aside.
    QVERIFY(appendCreditorLine(m_files->creditorList(), QStringLiteral("Visa|jdoe|s3cret|https://visa.example/")));
    m_grid = std::make_unique<PaymentGrid>();
    // Two loaded records give LogRewrite something to write back.
    QCOMPARE(m_grid->loadFile(m_files->paymentLog()).records, 2);
}

void TestWriteCauses::cleanup() {
    // The faults are lifted before the grid, the files and the program are released.
    m_fullDisk.reset();
    m_readOnly.reset();
    m_grid.reset();
    m_files.reset();
    m_program.reset();
}

// The file each writer writes, all in the data folder; the preferences are kept outside it.
QString TestWriteCauses::target(Writer writer) const {
    switch (writer) {
    case Writer::LogAppend:
    case Writer::LogRewrite:
        return m_files->paymentLog();
    case Writer::StorageCopy:
        return m_files->dataFile(QStringLiteral("archive.db"));
    case Writer::BackupCopy:
        return m_files->dataFile(QStringLiteral("db.bak"));
    case Writer::Marker:
        return Storage::backupMarkerFile(*m_files);
    case Writer::CreditorAppend:
        return m_files->creditorList();
    case Writer::BreachLog:
        return m_files->breachLog();
    case Writer::Preferences:
        // Preferences go to the settings store and have no path here. Its only fault row is
        // FullDisk, which does not append and so never reads this empty path.
        break;
    }
    return {};
}

void TestWriteCauses::applyFault(Fault fault, Writer writer) {
    const QString path = target(writer);
    // The log is copied from, so it stays where it is unless it is the target itself.
    const auto clearTarget = [&] {
        // Moving an existing target aside frees its name for the link or the directory; a target
        // that does not exist yet is left alone.
        if (QFileInfo::exists(path))
            QVERIFY(QFile::rename(path, path + QStringLiteral(".aside")));
    };
    switch (fault) {
    case Fault::FullDisk: {
        // The disk fills up a few bytes into the write: past the end of a file that is appended to, into the
        // new file that replaces one.
        const bool appends =
            writer == Writer::LogAppend || writer == Writer::CreditorAppend || writer == Writer::BreachLog;
        // For LogAppend the limit is 49 + 10 = 59, and the 26-byte line appended crosses it. A
        // replaced file gets a limit of 10, so the new file fills up ten bytes in.
        m_fullDisk.emplace((appends ? QFileInfo(path).size() : 0) + 10);
        break;
    }
    case Fault::FullDevice:
        // Writes to /dev/full fail with "no space left on device"; the symlink puts that device
        // under the target's name.
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full here");
        clearTarget();
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        break;
    case Fault::ReadOnlyFolder:
        m_readOnly.emplace(m_files->DataFolder());
        // When the process can still write into the folder, as a privileged user can, the fault
        // cannot be made and the row is skipped.
        if (!m_readOnly->active())
            QSKIP("this process can write into read-only folders and cannot give that up");
        break;
    case Fault::FolderInTheWay:
        clearTarget();
        // A non-empty directory now stands where the file should be.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        break;
    case Fault::MissingFolder:
        // Everything under the data folder goes, the log to copy from included.
        QVERIFY(QDir(m_files->DataFolder()).removeRecursively());
        break;
    }
}

WriteResult TestWriteCauses::write(Writer writer) {
    // The test clock gives the marker and the breach log a fixed time.
    const QDateTime now = m_program->clock.now();
    switch (writer) {
    case Writer::LogAppend:
        return appendToFile(m_files->paymentLog(), "Gas|01/04/2027|41.00|G-7\r\n");
    case Writer::LogRewrite:
        return rewriteLog(m_files->paymentLog(), *m_grid);
    case Writer::StorageCopy:
        return Storage::storeLogCopy(*m_files, QStringLiteral("archive.db")).error;
    case Writer::BackupCopy:
        return Storage::copyWhole(m_files->paymentLog(), target(writer));
    case Writer::Marker:
        return Storage::writeMarker(target(writer), Storage::backupMarkerLine(), now);
    case Writer::CreditorAppend:
        return appendCreditorLine(m_files->creditorList(), QStringLiteral("Phone|me|pw|https://phone.example/"));
    case Writer::BreachLog:
        return LogSecurityBreach(*m_files, QStringLiteral("guess"), now);
    case Writer::Preferences: {
        PrefItems values = PrefItems::designDefaults();
        values.setPassword(QStringLiteral("new password"));
        return Preferences::storeRecord(m_program->settings, *Preferences::buildRecord(values));
    }
    }
    // Reached only for a value that no case handles.
    return WriteError::None;
}

void TestWriteCauses::causeOfAFault_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<WriteError>("cause");
    const auto add = [](Writer writer, Fault fault, WriteError cause) {
        QTest::addRow("%s, %s", QMetaEnum::fromType<Writer>().valueToKey(int(writer)),
                      QMetaEnum::fromType<Fault>().valueToKey(int(fault)))
            << writer << fault << cause;
    };
    // Seven file writers times four faults make 28 rows; with the one preferences row and seven
    // missing-folder rows there are 36.
    const Writer files[] = {Writer::LogAppend, Writer::LogRewrite,     Writer::StorageCopy, Writer::BackupCopy,
                            Writer::Marker,    Writer::CreditorAppend, Writer::BreachLog};
    for (const Writer writer : files) {
        add(writer, Fault::FullDisk, WriteError::DiskFull);
        // A device is never written to: the full device is refused before a byte goes to it.
        add(writer, Fault::FullDevice, WriteError::NotRegularFile);
        add(writer, Fault::ReadOnlyFolder, WriteError::NotWritable);
        add(writer, Fault::FolderInTheWay, WriteError::NotRegularFile);
    }
    // The settings store tells only that it could not be written.
    add(Writer::Preferences, Fault::FullDisk, WriteError::NotWritable);
    // Without the data folder there is no log to copy, and no folder to write into; the breach log makes
    // the folder first, as at the first start.
    add(Writer::LogAppend, Fault::MissingFolder, WriteError::NotWritable);
    add(Writer::LogRewrite, Fault::MissingFolder, WriteError::NotWritable);
    add(Writer::StorageCopy, Fault::MissingFolder, WriteError::NotReadable);
    add(Writer::BackupCopy, Fault::MissingFolder, WriteError::NotReadable);
    add(Writer::Marker, Fault::MissingFolder, WriteError::NotWritable);
    add(Writer::CreditorAppend, Fault::MissingFolder, WriteError::NotWritable);
    add(Writer::BreachLog, Fault::MissingFolder, WriteError::None);
}

void TestWriteCauses::causeOfAFault() {
    QFETCH(Writer, writer);
    QFETCH(Fault, fault);
    QFETCH(WriteError, cause);
    applyFault(fault, writer);
    // A QVERIFY inside applyFault returns only from applyFault, so its failure must be checked
    // here before writing.
    if (QTest::currentTestFailed())
        return;
    const WriteResult result = write(writer);
    // The faults are lifted as soon as the write returns, so nothing after it runs under them.
    m_fullDisk.reset();
    m_readOnly.reset();
    QCOMPARE(result.error(), cause);
    // A WriteResult converts to true exactly when its error is None.
    QCOMPARE(bool(result), cause == WriteError::None);
}

void TestWriteCauses::refusedBeforeWriting_data() {
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<WriteError>("cause");
    QTest::newRow("creditor outside the code page")
        << Writer::CreditorAppend << QStringLiteral("Телефон|me|pw|") << WriteError::NotStorable;
    QTest::newRow("preferences outside the code page")
        << Writer::Preferences << QStringLiteral("Pass=пароль") << WriteError::NotStorable;
    QTest::newRow("copy named outside the data folder")
        << Writer::StorageCopy << QStringLiteral("../outside.db") << WriteError::NameRefused;
    QTest::newRow("copy without a name") << Writer::StorageCopy << QString() << WriteError::NameRefused;
}

void TestWriteCauses::refusedBeforeWriting() {
    QFETCH(Writer, writer);
    QFETCH(QString, text);
    QFETCH(WriteError, cause);
    // A snapshot of the creditor list, to show afterwards that not a byte of it changed.
    const QByteArray creditorsBefore = m_program->readData(QStringLiteral("creditors.dat"));
    WriteError error = WriteError::None;
    if (writer == Writer::CreditorAppend)
        error = appendCreditorLine(m_files->creditorList(), text).error();
    else if (writer == Writer::Preferences)
        error = Preferences::storeRecord(m_program->settings, text).error();
    else
        error = Storage::storeLogCopy(*m_files, text).error;
    QCOMPARE(error, cause);
    QCOMPARE(m_program->readData(QStringLiteral("creditors.dat")), creditorsBefore);
    // QDir::Files lists files only, sorted by name; any leftover copy or partly written file would
    // lengthen the list.
    QCOMPARE(QDir(m_files->DataFolder()).entryList(QDir::Files), (QStringList{"creditors.dat", "db.db"}));
}

void TestWriteCauses::changedCopyIsCaught_data() {
    QTest::addColumn<QByteArray>("changedTo");
    QTest::addColumn<WriteError>("cause");
    QTest::newRow("unchanged") << Log << WriteError::None;
    // Same 49 bytes, one differing digit: the size alone cannot catch this.
    QTest::newRow("one byte changed, same size") << QByteArray(Log).replace("5.00", "6.00") << WriteError::CopyDiffers;
    // chopped(1) drops the final '\n', leaving 48 bytes.
    QTest::newRow("cut short") << Log.chopped(1) << WriteError::CopyDiffers;
    QTest::newRow("grown") << Log + "\r\n" << WriteError::CopyDiffers;
    QTest::newRow("emptied") << QByteArray() << WriteError::CopyDiffers;
}

// A copy counts only when reading it back gives the very bytes it was made from.
void TestWriteCauses::changedCopyIsCaught() {
    QFETCH(QByteArray, changedTo);
    QFETCH(WriteError, cause);
    const QString copy = m_files->dataFile(QStringLiteral("db.bak"));
    QVERIFY(Storage::copyWhole(m_files->paymentLog(), copy));
    m_program->writeData(QStringLiteral("db.bak"), changedTo);
    QCOMPARE(Storage::checkCopy(copy, Log).error(), cause);
    QVERIFY(QFile::remove(copy));
    // With the copy removed, a missing file also counts as a copy that differs.
    QCOMPARE(Storage::checkCopy(copy, Log).error(), WriteError::CopyDiffers);
}

QTEST_GUILESS_MAIN(TestWriteCauses)
#include "tst_write_causes.moc"
