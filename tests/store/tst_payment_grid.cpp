/*
 * Tests PaymentGrid, the table model that holds the payment log. The tests cover its fixed rows
 * and headers, how loadFile splits lines into records, what it keeps of a log it cannot read to
 * the end, how setCell turns cells back into a log line, and whether compaction keeps every
 * record. Grid row 0 is not a model row, so model row r shows grid row r + 1. Each test gets a
 * fresh folder and grid from init. writeLog puts the log bytes into db.db there, and a
 * QAbstractItemModelTester watches every signal the grid sends.
 */
#include "store/log_file.h"
#include "store/payment_grid.h"

#include "fakes.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPaymentGrid final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void designRows();
    void rowGrowth_data();
    void rowGrowth();
    void recordFields_data();
    void recordFields();
    void malformedLineEndsReading();
    void unreadLinesAreCounted_data();
    void unreadLinesAreCounted();
    void rewriteMovesTheUnreadLines();
    void loadClearsAnEarlierLongerLoad();
    void unreadableFileLeavesGrid();
    void setCellKeepsRecordLine();
    void setCellRefusesWhatTheFileCannotCarry();
    void appendWritesWholeLinesOnly();
    void compactingKeepsEveryRecord_data();
    void compactingKeepsEveryRecord();
    void compactingAnEmptyGridLeavesOneRow();

private:
    QString writeLog(const QByteArray& bytes);
    static QByteArray records(int n);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PaymentGrid> m_grid;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestPaymentGrid::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_grid = std::make_unique<PaymentGrid>();
    m_tester = std::make_unique<QAbstractItemModelTester>(m_grid.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestPaymentGrid::cleanup() {
    // The tester goes first, since it watches the grid.
    m_tester.reset();
    m_grid.reset();
    m_dir.reset();
}

QString TestPaymentGrid::writeLog(const QByteArray& bytes) {
    const QString path = m_dir->filePath(QStringLiteral("db.db"));
    QFile file(path);
    // A fixture that cannot be written stops the whole run rather than leaving a test to check an
    // empty grid.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture");
    file.write(bytes);
    return path;
}

// n records, i from 1 to n, whose creditor, amount and confirmation carry the number i, each ended
// by CR LF.
QByteArray TestPaymentGrid::records(int n) {
    QByteArray bytes;
    for (int i = 1; i <= n; ++i)
        bytes += "Creditor " + QByteArray::number(i) + "|01/02/2026|" + QByteArray::number(i) + ".00|C" +
                 QByteArray::number(i) + "\r\n";
    return bytes;
}

void TestPaymentGrid::designRows() {
    // With no log there are twelve grid rows, row 0 and eleven empty ones, and the model shows the
    // eleven; the fifth column has no header.
    QCOMPARE(m_grid->rows(), 12);
    QCOMPARE(m_grid->rowCount(), 11);
    QCOMPARE(m_grid->columnCount(), 5);
    const QStringList headers = {QStringLiteral("Creditor"), QStringLiteral("Date"), QStringLiteral("Payment"),
                                 QStringLiteral("Confirmation"), QString()};
    for (int c = 0; c < 5; ++c)
        QCOMPARE(m_grid->headerData(c, Qt::Horizontal).toString(), headers.at(c));
}

void TestPaymentGrid::rowGrowth_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("rows");
    // Rows are the records plus two (row 0 and one empty row after the last record), but never
    // fewer than twelve: 10 records give 12, 11 give 13, 250 give 252.
    QTest::newRow("empty log") << 0 << 12;
    QTest::newRow("ten fill the design rows") << 10 << 12;
    QTest::newRow("eleventh grows one row") << 11 << 13;
    QTest::newRow("many") << 250 << 252;
}

void TestPaymentGrid::rowGrowth() {
    QFETCH(int, records);
    QFETCH(int, rows);
    const auto result = m_grid->loadFile(writeLog(TestPaymentGrid::records(records)));
    QVERIFY(result.opened);
    QCOMPARE(result.records, records);
    QCOMPARE(m_grid->rows(), rows);
    // Every record in its row, and an empty row after the last one.
    for (int r = 1; r <= records; ++r)
        QCOMPARE(m_grid->cell(r, PaymentGrid::Creditor), QStringLiteral("Creditor %1").arg(r));
    QVERIFY(!m_grid->holdsRecord(records + 1));
    // currentRow is the last record's row; with no records it is not checked.
    if (records > 0)
        QCOMPARE(m_grid->currentRow(), records);
}

void TestPaymentGrid::recordFields_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<int>("count");
    // Empty lines are skipped wherever they are and never count as records.
    QTest::newRow("empty lines anywhere")
        << QByteArray("\r\n\r\nVisa|01/02/2026|5.00|A\r\n\r\n\r\nBank|01/03/2026|6.00|B\r\n\r\n")
        << QStringList{"Visa", "01/02/2026", "5.00", "A"} << 2;
    // A line is split at its first three bars only; everything after them, bars included, is the
    // confirmation.
    QTest::newRow("fourth bar stays in the confirmation")
        << QByteArray("Visa|01/02/2026|5.00|A|B|\r\n") << QStringList{"Visa", "01/02/2026", "5.00", "A|B|"} << 1;
    // A bare LF ends a line just as CR LF does, and a last line with no break is still read.
    QTest::newRow("lone line feeds and no final break") << QByteArray("Visa|01/02/2026|5.00|A\nBank|1/3/2026|6.00|B")
                                                        << QStringList{"Visa", "01/02/2026", "5.00", "A"} << 2;
    // The log's bytes are read as Windows-1252.
    QTest::newRow("code page text") << QByteArray("Cr\xe9"
                                                  "dit \x80|01/02/2026|5.00|\xe9t\xe9\r\n")
                                    << QStringList{QStringLiteral("Cr\u00e9dit \u20ac"), "01/02/2026", "5.00",
                                                   QStringLiteral("\u00e9t\u00e9")}
                                    << 1;
    QTest::newRow("empty fields") << QByteArray("Visa|||\r\n") << QStringList{"Visa", "", "", ""} << 1;
}

void TestPaymentGrid::recordFields() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, first);
    QFETCH(int, count);
    QCOMPARE(m_grid->loadFile(writeLog(file)).records, count);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(m_grid->cell(1, c), first.at(c));
    // Model row 0 shows grid row 1.
    QCOMPARE(m_grid->data(m_grid->index(0, 0)).toString(), first.at(0));
    QVERIFY(!m_grid->holdsRecord(count + 1));
}

void TestPaymentGrid::malformedLineEndsReading() {
    // A line with only two fields ends the reading, so the valid line after it is not loaded
    // either.
    const QByteArray tail = "Broken|01/05/2026\r\nLater|01/06/2026|1.00|Z\r\n";
    const auto result = m_grid->loadFile(writeLog("Visa|01/02/2026|5.00|A\r\n" + tail));
    QCOMPARE(result.records, 1);
    QVERIFY(!result.complete);
    QVERIFY(!m_grid->holdsRecord(2)); // no half record is shown
    // What could not be shown is kept for the next rewrite of the log.
    QCOMPARE(m_grid->unreadTail(), tail);
}

// The user is told which line of the file ended the reading and how many lines are kept unread, counted as
// an editor counts them: empty lines too.
void TestPaymentGrid::unreadLinesAreCounted_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("count");
    // An empty line after the last record leaves nothing unread: line and count are both 0.
    QTest::newRow("every line read") << QByteArray("Visa|01/02/2026|5.00|A\r\n\r\n") << 1 << 0 << 0;
    QTest::newRow("one line after") << QByteArray("Visa|01/02/2026|5.00|A\r\nbroken\r\nBank|1/3/2026|6.00|B\r\n") << 1
                                    << 2 << 2;
    QTest::newRow("first line, alone, no final break") << QByteArray("broken") << 0 << 1 << 1;
    QTest::newRow("empty lines before it count")
        << QByteArray("\r\nVisa|01/02/2026|5.00|A\r\n\r\nbroken\r\n") << 1 << 4 << 1;
    QTest::newRow("empty lines after it count")
        << QByteArray("Visa|01/02/2026|5.00|A\r\nVisa|01/02\r\n\r\nBank|1/3/2026|6.00|B\r\n") << 1 << 2 << 3;
    QTest::newRow("last line without a break") << QByteArray("Visa|01/02/2026|5.00|A\nbroken\nlast") << 1 << 2 << 2;
}

void TestPaymentGrid::unreadLinesAreCounted() {
    QFETCH(QByteArray, file);
    QFETCH(int, records);
    QFETCH(int, line);
    QFETCH(int, count);
    const auto result = m_grid->loadFile(writeLog(file));
    QCOMPARE(result.records, records);
    QCOMPARE(result.unread.line, line);
    QCOMPARE(result.unread.count, count);
    QCOMPARE(m_grid->unreadLines(), result.unread);
    // clearRows forgets the unread lines too.
    m_grid->clearRows();
    QCOMPARE(m_grid->unreadLines(), PaymentGrid::UnreadLines());
}

// A rewrite puts the unread lines right after the records: the line the user is told about moves with them.
void TestPaymentGrid::rewriteMovesTheUnreadLines() {
    const QString path = writeLog("\r\nVisa|01/02/2026|5.00|A\r\nBank|01/03/2026|6.00|B\r\n\r\nbroken\r\nlater\r\n");
    QCOMPARE(m_grid->loadFile(path).unread, (PaymentGrid::UnreadLines{5, 2}));
    QSignalSpy moved(m_grid.get(), &PaymentGrid::unreadLinesMoved);
    m_grid->takeRecord(1);
    QVERIFY(rewriteLog(path, *m_grid));
    QCOMPARE(m_grid->unreadLines(), (PaymentGrid::UnreadLines{2, 2}));
    QCOMPARE(moved.count(), 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The rewritten file's second line is the first unread line, with its CR still attached after
    // splitting at LF.
    QCOMPARE(file.readAll().split('\n').at(1), QByteArray("broken\r"));
}

void TestPaymentGrid::loadClearsAnEarlierLongerLoad() {
    m_grid->loadFile(writeLog(records(20)));
    // Twenty records give 22 rows; a one-record log loaded afterwards brings the grid back to
    // twelve rows with nothing below row 1.
    QCOMPARE(m_grid->rows(), 22);
    m_grid->loadFile(writeLog("Only|01/02/2026|1.00|X\r\n"));
    QCOMPARE(m_grid->rows(), 12);
    QVERIFY(m_grid->holdsRecord(1));
    for (int r = 2; r < m_grid->rows(); ++r)
        QVERIFY2(!m_grid->holdsRecord(r), qPrintable(QString::number(r)));
}

void TestPaymentGrid::unreadableFileLeavesGrid() {
    m_grid->loadFile(writeLog(records(3)));
    // A log that cannot be opened leaves the earlier records in place.
    const auto result = m_grid->loadFile(m_dir->filePath(QStringLiteral("missing.db")));
    QVERIFY(!result.opened);
    QCOMPARE(m_grid->cell(3, PaymentGrid::Creditor), QStringLiteral("Creditor 3"));
}

void TestPaymentGrid::setCellKeepsRecordLine() {
    m_grid->loadFile(writeLog(records(2)));
    // Row 3 is the empty row after two records; filling its cells makes it a record.
    QVERIFY(m_grid->setCell(3, PaymentGrid::Creditor, QStringLiteral("Cr\u00e9dit")));
    QVERIFY(m_grid->setCell(3, PaymentGrid::Date, QStringLiteral("03/04/2026")));
    QVERIFY(m_grid->setCell(3, PaymentGrid::Payment, QStringLiteral("12.00")));
    QVERIFY(m_grid->setCell(3, PaymentGrid::Confirmation, QStringLiteral("X|Y")));
    // The line is the four cells joined by bars, encoded back to the code page and ended by CR LF;
    // the bar inside the last field is written as it is.
    QCOMPARE(m_grid->recordLine(3), QByteArray("Cr\xe9"
                                               "dit|03/04/2026|12.00|X|Y\r\n"));
    // Changing one cell leaves the others of the row and the other rows alone.
    QVERIFY(m_grid->setCell(1, PaymentGrid::Payment, QStringLiteral("99.99")));
    QCOMPARE(m_grid->recordLine(1), QByteArray("Creditor 1|01/02/2026|99.99|C1\r\n"));
    QCOMPARE(m_grid->recordLine(2), QByteArray("Creditor 2|01/02/2026|2.00|C2\r\n"));
}

void TestPaymentGrid::setCellRefusesWhatTheFileCannotCarry() {
    // A character the code page cannot carry is refused, and the empty row stays empty.
    QVERIFY(!m_grid->setCell(1, PaymentGrid::Creditor, QStringLiteral("\u4e2d")));
    QVERIFY(!m_grid->holdsRecord(1));
    // Row 0 and the filler column take no value.
    QVERIFY(!m_grid->setCell(0, PaymentGrid::Creditor, QStringLiteral("header")));
    QVERIFY(!m_grid->setCell(1, PaymentGrid::Filler, QStringLiteral("x")));
}

void TestPaymentGrid::appendWritesWholeLinesOnly() {
    const QString path = writeLog("Visa|01/02/2026|5.00|A\r\n");
    // appendToFile adds the line after the existing bytes and leaves those bytes as they were.
    QVERIFY(appendToFile(path, "Bank|01/03/2026|6.00|B\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Visa|01/02/2026|5.00|A\r\nBank|01/03/2026|6.00|B\r\n"));

    FailingDevice full(5);
    full.open(QIODevice::WriteOnly);
    // appendToDevice must report failure for this device, not success.
    QVERIFY(!appendToDevice(full, "Bank|01/03/2026|6.00|B\r\n"));
}

// A click on a header or on the grid compacts it on the clicked column. Records whose cell in that column is
// empty (a payment without a confirmation number, a hand-edited log) used to be taken out of the grid, and
// the next removal then dropped them from the log.
void TestPaymentGrid::compactingKeepsEveryRecord_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("sortFirst");
    // In every row of this table, at least one record has an empty cell in the chosen column.
    QTest::newRow("first record without confirmation, no sort")
        << QByteArray("Visa|01/02/2026|5.00|\r\nBank|01/03/2026|6.00|B\r\n") << 3 << false;
    QTest::newRow("no record has a confirmation, sorted on it")
        << QByteArray("Visa|01/02/2026|5.00|\r\nBank|01/03/2026|6.00|\r\n") << 3 << true;
    QTest::newRow("no record has an amount, sorted on it")
        << QByteArray("Visa|01/02/2026||A\r\nBank|01/03/2026||B\r\nCard|01/04/2026||C\r\n") << 2 << true;
    QTest::newRow("a row without creditor on top")
        << QByteArray("|01/02/2026|5.00|A\r\nBank|01/03/2026|6.00|B\r\n") << 0 << false;
}

void TestPaymentGrid::compactingKeepsEveryRecord() {
    QFETCH(QByteArray, log);
    QFETCH(int, column);
    QFETCH(bool, sortFirst);
    m_grid->loadFile(writeLog(log));
    // Every row that holds anything, as the grid shows it. A sort may change their order; a compaction alone
    // leaves the rows that hold anything where they were.
    const auto shown = [this, sortFirst] {
        QStringList rows;
        for (int row = 1; row < m_grid->rows(); ++row) {
            QStringList cells;
            for (int c = 0; c < PaymentGrid::RecordColumns; ++c)
                cells.append(m_grid->cell(row, c));
            // Rows whose cells are all empty are left out, and each kept row is joined with bars.
            if (!cells.join(QString()).isEmpty())
                rows.append(cells.join(u'|'));
        }
        // Sorting the list after a grid sort makes the comparison blind to row order.
        if (sortFirst)
            rows.sort();
        return rows;
    };
    const QStringList before = shown();
    QVERIFY(!before.isEmpty());
    // Compacting a grid that holds records must not change its number of rows.
    const int rows = m_grid->rows();
    if (sortFirst)
        m_grid->sortRows(column, true, SortKind::Numeric);
    m_grid->CompactGridRows();
    QCOMPARE(shown(), before);
    QCOMPARE(m_grid->rows(), rows);
}

void TestPaymentGrid::compactingAnEmptyGridLeavesOneRow() {
    m_grid->CompactGridRows();
    // An empty grid compacts down to two rows, row 0 and one empty row, whereas the grids with
    // records in compactingKeepsEveryRecord kept their row count.
    QCOMPARE(m_grid->rows(), 2);
    QVERIFY(!m_grid->holdsRecord(1));
}

QTEST_GUILESS_MAIN(TestPaymentGrid)
#include "tst_payment_grid.moc"
