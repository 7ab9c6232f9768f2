#include "store/data_folder.h"
#include "store/removed_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The removed records and their places: each record finds its own place, also after a run that ended
// between the two appends or a file edited by hand.
class TestRemovedLog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void keptAndDroppedInTurn();
    void pairsByWhereTheRecordStarts_data();
    void pairsByWhereTheRecordStarts();
    void nothingKept();

private:
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProgramFiles> m_files;
};

void TestRemovedLog::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<ProgramFiles>(m_dir->path());
    QVERIFY(EnsureDataFolder(*m_files));
}

QByteArray TestRemovedLog::read(const QString& name) const {
    QFile file(m_files->dataFile(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestRemovedLog::write(const QString& name, const QByteArray& bytes) const {
    QFile file(m_files->dataFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestRemovedLog::keptAndDroppedInTurn() {
    QVERIFY(RemovedLog::keep(*m_files, "Visa|01/02/2026|12.00|C3", 4));
    QVERIFY(RemovedLog::keep(*m_files, "bank|12/30/2025|5.00|c|10", 1));
    QCOMPARE(read("removed.db"), QByteArray("Visa|01/02/2026|12.00|C3\r\nbank|12/30/2025|5.00|c|10\r\n"));
    QCOMPARE(read("removed.pos"), QByteArray("0 4\r\n26 1\r\n"));
    std::optional<RemovedLog::Removed> last = RemovedLog::last(*m_files);
    QVERIFY(last);
    QCOMPARE(last->line, QByteArray("bank|12/30/2025|5.00|c|10"));
    QCOMPARE(last->position, 1);
    QVERIFY(RemovedLog::dropLast(*m_files));
    last = RemovedLog::last(*m_files);
    QCOMPARE(last->line, QByteArray("Visa|01/02/2026|12.00|C3"));
    QCOMPARE(last->position, 4);
    QVERIFY(RemovedLog::dropLast(*m_files));
    QVERIFY(!RemovedLog::last(*m_files));
    QCOMPARE(read("removed.db"), QByteArray());
    QCOMPARE(read("removed.pos"), QByteArray());
}

void TestRemovedLog::pairsByWhereTheRecordStarts_data() {
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QByteArray>("places");
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("placesAfterDrop");
    const QByteArray two = "A|01/01/2026|1.00|a\r\nB|01/02/2026|2.00|b\r\n";
    QTest::newRow("both kept") << two << QByteArray("0 3\r\n21 7\r\n") << 7 << QByteArray("0 3\r\n");
    // The run ended after the record, before its place: it goes back at the end, and the place of the record
    // before it is not taken for its own.
    QTest::newRow("last record without a place") << two << QByteArray("0 3\r\n") << 0 << QByteArray("0 3\r\n");
    QTest::newRow("a place that is no number")
        << two << QByteArray("0 3\r\n21 x\r\n") << 0 << QByteArray("0 3\r\n21 x\r\n");
    QTest::newRow("no places file at all") << two << QByteArray() << 0 << QByteArray();
    QTest::newRow("last record without a line break") << QByteArray("A|01/01/2026|1.00|a\r\nB|01/02/2026|2.00|b")
                                                      << QByteArray("0 3\r\n21 2\r\n") << 2 << QByteArray("0 3\r\n");
}

void TestRemovedLog::pairsByWhereTheRecordStarts() {
    QFETCH(QByteArray, records);
    QFETCH(QByteArray, places);
    QFETCH(int, position);
    QFETCH(QByteArray, placesAfterDrop);
    write("removed.db", records);
    write("removed.pos", places);
    const std::optional<RemovedLog::Removed> last = RemovedLog::last(*m_files);
    QVERIFY(last);
    QCOMPARE(last->line, QByteArray("B|01/02/2026|2.00|b"));
    QCOMPARE(last->position, position);
    QVERIFY(RemovedLog::dropLast(*m_files));
    QCOMPARE(read("removed.db"), QByteArray("A|01/01/2026|1.00|a\r\n"));
    QCOMPARE(read("removed.pos"), placesAfterDrop);
    // The next record kept at the same place of removed.db gets its own place, not an old one.
    QVERIFY(RemovedLog::keep(*m_files, "C|01/03/2026|3.00|c", 5));
    QCOMPARE(RemovedLog::last(*m_files)->position, 5);
}

void TestRemovedLog::nothingKept() {
    QVERIFY(!RemovedLog::last(*m_files));
    QVERIFY(RemovedLog::dropLast(*m_files));
    // A folder in place of the file: nothing is kept, and the caller is told.
    QVERIFY(QDir().mkpath(m_files->dataFile("removed.db")));
    QVERIFY(!RemovedLog::keep(*m_files, "A|01/01/2026|1.00|a", 1));
    QVERIFY(!QFile::exists(m_files->dataFile("removed.pos")));
}

QTEST_GUILESS_MAIN(TestRemovedLog)
#include "tst_removed_log.moc"
