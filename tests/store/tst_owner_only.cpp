/*
 * Checks that restrictDataFolder and EnsurePaymentLog leave the data folder and the program's own
 * files with no group or other rights, while a user's file in the same folder keeps its rights. It
 * also checks that every routine that touches the log or the creditor list refuses a symbolic link
 * in the file's place. Each test gets a fresh temporary folder from init, with a ProgramFiles
 * rooted in it and its data folder already made; cleanup drops the temporary folder with
 * everything in it. Rights and contents are read back through QFileInfo and QFile, never through
 * the routines under test.
 */
#include "store/breach_log.h"
#include "store/creditor_list.h"
#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/payment_grid.h"
#include "store/storage_rules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The data folder holds the user's records and passwords: only its owner may read it, whatever rights its
// files came with, and a link in place of the log or the creditor list never leads a read or a write away.
class TestOwnerOnly final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_dir.reset(); }
    void programFilesMadeOwnerOnly_data();
    void programFilesMadeOwnerOnly();
    void newDataFolderIsOwnerOnly();
    void linkNeverFollowed_data();
    void linkNeverFollowed();
    void linkedFilesNamed();

private:
    // Owner read and write, group read, other read and write. A file gets these first so a routine
    // has rights to narrow, and a link's target must still show all of them at the end.
    static constexpr QFileDevice::Permissions Wide = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteOther;
    void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Gives an empty array when the file cannot be opened, so a comparison against real content
    // fails instead of aborting the test.
    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // True only when none of the six group and other bits (read, write or execute) is set; the
    // owner's bits are not looked at.
    static bool othersShutOut(const QString& path) {
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        return (QFileInfo(path).permissions() & others) == QFileDevice::Permissions();
    }

    // Reset in cleanup, which removes the whole tree before the next test's init makes a new one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFiles> m_files;
};

void TestOwnerOnly::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<ProgramFiles>(m_dir->path());
    // The data folder must exist before write puts files in it; newDataFolderIsOwnerOnly removes
    // it again to watch EnsurePaymentLog make it.
    QVERIFY(QDir().mkpath(m_files->DataFolder()));
}

void TestOwnerOnly::programFilesMadeOwnerOnly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    // Eleven names the program counts as its own and one it must leave alone; isProgramFileName
    // must agree with the ours column for each row.
    for (const char* name : {"db.db", "creditors.dat", "creditors.qvx", "01-15-2026.db", "removed.db", "lastSv.dat",
                             "MlastSv.dat", "seqbreach.log", "bills.dat", "db.bak", "quorvane.lock"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    QTest::newRow("a file of the user's") << QStringLiteral("notes.txt") << false;
}

void TestOwnerOnly::programFilesMadeOwnerOnly() {
#ifdef Q_OS_WIN
    QSKIP("owner-only rights are the hidden attribute's business on Windows");
#endif
    QFETCH(QString, name);
    QFETCH(bool, ours);
    const QString path = m_files->dataFile(name);
    write(path, "x");
    QVERIFY(QFile::setPermissions(path, Wide));
    // Opens the folder itself to group and others, so the check after restrictDataFolder shows
    // that the folder was narrowed too.
    QVERIFY(QFile::setPermissions(m_files->DataFolder(), QFileDevice::Permissions(0x7755)));
    QCOMPARE(isProgramFileName(name), ours);
    restrictDataFolder(*m_files);
    QVERIFY(othersShutOut(m_files->DataFolder()));
    // The owner keeps the execute right on the folder; without it the files inside could not be
    // reached.
    QVERIFY(QFileInfo(m_files->DataFolder()).isExecutable());
    // A program file loses every group and other right, while the user's file keeps what Wide gave
    // it, so for that row the check comes out false.
    QCOMPARE(othersShutOut(path), ours);
    QVERIFY(QFileInfo(path).isReadable());
}

void TestOwnerOnly::newDataFolderIsOwnerOnly() {
#ifdef Q_OS_WIN
    QSKIP("owner-only rights are the hidden attribute's business on Windows");
#endif
    // Starting from no folder at all checks the rights a folder and log get when made from
    // nothing, not rights narrowed afterwards.
    QVERIFY(QDir(m_files->DataFolder()).removeRecursively());
    QVERIFY(EnsurePaymentLog(*m_files));
    QVERIFY(othersShutOut(m_files->DataFolder()));
    QVERIFY(othersShutOut(m_files->paymentLog()));
}

// Every routine that reads or writes the log or the creditor list, with a link in the file's place that
// leads to a file of someone else's: the link stays, and that file is neither read nor changed.
void TestOwnerOnly::linkNeverFollowed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("routine");
    QTest::newRow("append a record") << "db.db"
                                     << "appendToFile";
    QTest::newRow("rewrite the log") << "db.db"
                                     << "rewriteLog";
    QTest::newRow("store a copy of the log") << "db.db"
                                             << "storeLogCopy";
    QTest::newRow("back up the log") << "db.db"
                                     << "copyWhole";
    QTest::newRow("make the log") << "db.db"
                                  << "EnsurePaymentLog";
    QTest::newRow("read the creditors") << "creditors.dat"
                                        << "readCreditorFile";
    QTest::newRow("add a creditor") << "creditors.dat"
                                    << "appendCreditorLine";
    QTest::newRow("rewrite the creditors") << "creditors.dat"
                                           << "rewriteCreditorFile";
    QTest::newRow("restrict the folder") << "creditors.dat"
                                         << "restrictDataFolder";
}

void TestOwnerOnly::linkNeverFollowed() {
    QFETCH(QString, name);
    QFETCH(QString, routine);
    // The target lies outside the data folder and carries Wide rights and one record line, so any
    // read, write or change of rights made through the link would show in the three checks at the
    // end.
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    const QByteArray content = "Visa|01/02/2026|5.00|A\r\n";
    write(elsewhere, content);
    QVERIFY(QFile::setPermissions(elsewhere, Wide));
    const QString path = m_files->dataFile(name);
    // The link takes the data file's own name; storeLogCopy, EnsurePaymentLog and
    // restrictDataFolder find it through m_files rather than through path.
    QVERIFY(QFile::link(elsewhere, path));

    if (routine == u"appendToFile") {
        QCOMPARE(appendToFile(path, "Gas|01/03/2026|1.00|B\r\n").error(), WriteError::NotRegularFile);
    } else if (routine == u"rewriteLog") {
        PaymentGrid grid;
        QCOMPARE(rewriteLog(path, grid).error(), WriteError::NotRegularFile);
    } else if (routine == u"storeLogCopy") {
        QVERIFY(!Storage::storeLogCopy(*m_files, QStringLiteral("copy")).ok);
        QVERIFY(!QFileInfo::exists(m_files->dataFile(QStringLiteral("copy.db"))));
    } else if (routine == u"copyWhole") {
        QVERIFY(!Storage::copyWhole(path, m_dir->filePath(QStringLiteral("db.bak"))));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("db.bak"))));
    } else if (routine == u"EnsurePaymentLog") {
        QVERIFY(!EnsurePaymentLog(*m_files));
    } else if (routine == u"readCreditorFile") {
        // A linked creditor list reads as empty, not as the target's lines.
        QVERIFY(readCreditorFile(path).isEmpty());
    } else if (routine == u"appendCreditorLine") {
        QCOMPARE(appendCreditorLine(path, QStringLiteral("Gas|u|p|")).error(), WriteError::NotRegularFile);
    } else if (routine == u"rewriteCreditorFile") {
        QCOMPARE(rewriteCreditorFile(path, {QStringLiteral("Gas|u|p|")}).error(), WriteError::NotRegularFile);
    } else if (routine == u"restrictDataFolder") {
        restrictDataFolder(*m_files);
    }
    // The link is neither removed nor replaced by a regular file, the target's bytes are
    // unchanged, and no Wide bit was taken from the target by a change of rights made through the
    // link.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(read(elsewhere), content);
    QCOMPARE(QFileInfo(elsewhere).permissions() & Wide, Wide);
}

void TestOwnerOnly::linkedFilesNamed() {
    // No links exist yet, so nothing is named.
    QVERIFY(linkedDataFiles(*m_files).isEmpty());
    write(m_files->paymentLog(), "");
    // A link whose target does not exist is named just as a link to a real file is; the payment
    // log, a regular file, is not named, and the two names come in the order shown.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), m_files->creditorList()));
    QVERIFY(QFile::link(m_files->paymentLog(), m_files->creditorVault()));
    QCOMPARE(linkedDataFiles(*m_files), (QStringList{m_files->creditorList(), m_files->creditorVault()}));
}

QTEST_GUILESS_MAIN(TestOwnerOnly)
#include "tst_owner_only.moc"
