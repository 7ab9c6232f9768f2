/*
 * Checks the text of a security breach entry and its appending to the program's breach log. Each
 * entry is a date and time stamp followed by either the attempt between markers or only the words
 * wrong password, and it ends in two CR LF pairs. With WrongPassword the typed text never reaches
 * the file, whether it is empty or looks like the marker.
 */
#include "store/breach_log.h"
#include "store/data_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registering the enum lets it serve as a data column.
Q_DECLARE_METATYPE(BreachDetail)

// With the creditor list encrypted by the start password, a wrong attempt (often a near-miss of it) is
// recorded by its time only; otherwise the log keeps what was typed, as it always has.
class TestBreachLog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entryKeepsOnlyWhatItMay_data();
    void entryKeepsOnlyWhatItMay();
    void logOfAnEncryptedListHoldsNoAttempt();
};

void TestBreachLog::entryKeepsOnlyWhatItMay_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<BreachDetail>("detail");
    QTest::addColumn<QByteArray>("bytes");
    // The stamp reads month-day-year, so 2 January 2026 appears as 01-02-2026.
    const QByteArray stamp = "[ 01-02-2026 ]   [ 10:55:07 ]     ";
    QTest::newRow("typed, as before") << "Secret1" << BreachDetail::Typed << stamp + "> Secret1 < \r\n\r\n";
    QTest::newRow("encrypted list") << "Secret1" << BreachDetail::WrongPassword << stamp + "wrong password\r\n\r\n";
    QTest::newRow("encrypted list, empty attempt")
        << "" << BreachDetail::WrongPassword << stamp + "wrong password\r\n\r\n";
    QTest::newRow("encrypted list, typed the marker itself")
        << "> x <" << BreachDetail::WrongPassword << stamp + "wrong password\r\n\r\n";
}

void TestBreachLog::entryKeepsOnlyWhatItMay() {
    QFETCH(QString, typed);
    QFETCH(BreachDetail, detail);
    QFETCH(QByteArray, bytes);
    QCOMPARE(securityBreachEntry(typed, QDateTime(QDate(2026, 1, 2), QTime(10, 55, 7)), detail), bytes);
}

void TestBreachLog::logOfAnEncryptedListHoldsNoAttempt() {
    QTemporaryDir dir;
    const ProgramFiles files(dir.path());
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Called without a detail, the entry keeps the attempt. The second call appends after the
    // first.
    QVERIFY(LogSecurityBreach(files, QStringLiteral("Hunter2"), when));
    QVERIFY(LogSecurityBreach(files, QStringLiteral("Hunter3"), when, BreachDetail::WrongPassword));
    QFile log(files.breachLog());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    QCOMPARE(bytes, QByteArray("[ 03-04-2026 ]   [ 05:06:07 ]     > Hunter2 < \r\n\r\n"
                               "[ 03-04-2026 ]   [ 05:06:07 ]     wrong password\r\n\r\n"));
    // The second attempt leaves no trace of its text anywhere in the file.
    QVERIFY(!bytes.contains("Hunter3"));
}

QTEST_GUILESS_MAIN(TestBreachLog)
#include "tst_breach_log.moc"
