/*
 * Loads a small payment log into a PaymentGrid and exports chosen grid rows through PaymentExport,
 * as CSV into a buffer and as CSV or OFX into a file. CSV output is compared byte for byte. The
 * OFX file is parsed by libofx, and the transactions it reports are compared with the log. The
 * last test checks that an export replaces an older file at its path and refuses a folder there.
 */
#include "store/payment_export.h"
#include "store/payment_grid.h"

#include <libofx/libofx.h>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// CSV and OFX written from the grid: what a spreadsheet and a bank program read back.
class TestPaymentExport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void csvFields_data();
    void csvFields();
    void csvOnlyTheRowsGiven();
    void ofxReadByABankLibrary();
    void fileReplacedWholeOrNotAtAll();

private:
    void load(const QByteArray& log);

    // Lives for the whole test case; load rewrites db.db inside it for each test.
    QTemporaryDir m_dir;
    PaymentGrid m_grid;
};

void TestPaymentExport::initTestCase() {
    // Sets every libofx message kind to off, so parsing prints nothing into the test output.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
}

void TestPaymentExport::load(const QByteArray& log) {
    const QString path = m_dir.filePath(QStringLiteral("db.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(log);
    file.close();
    // loadFile replaces whatever an earlier load put into the grid, so each test sees only its own
    // log.
    QVERIFY(m_grid.loadFile(path).opened);
}

void TestPaymentExport::csvFields_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("row");
    QTest::newRow("plain") << QByteArray("Visa|01/02/2026|12.00|C3") << QByteArray("Visa,01/02/2026,12.00,C3");
    // A field holding a double quote is enclosed in quotes, with each inner quote doubled; a comma
    // alone also needs quotes, while a bar does not.
    QTest::newRow("a quote") << QByteArray("Bob's \"Bank\"|01/02/2026|5.00|x")
                             << QByteArray("\"Bob's \"\"Bank\"\"\",01/02/2026,5.00,x");
    QTest::newRow("a comma in the confirmation")
        << QByteArray("Visa|01/02/2026|5.00|A,B") << QByteArray("Visa,01/02/2026,5.00,\"A,B\"");
    QTest::newRow("a | in the confirmation")
        << QByteArray("Visa|01/02/2026|5.00|A|B") << QByteArray("Visa,01/02/2026,5.00,A|B");
    // The log's bytes are read as Windows-1252, and the CSV is written as UTF-8.
    QTest::newRow("Windows-1252 to UTF-8") << QByteArray("Caf\xe9 \x80|01/02/2026|5.00|\x93q\x94")
                                           << QByteArray("Caf\xc3\xa9 \xe2\x82\xac,01/02/2026,5.00,"
                                                         "\xe2\x80\x9cq\xe2\x80\x9d");
    QTest::newRow("empty confirmation") << QByteArray("Visa|01/02/2026|5.00|") << QByteArray("Visa,01/02/2026,5.00,");
}

void TestPaymentExport::csvFields() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, row);
    load(line + "\r\n");
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Rows 1 and 2 are asked for, but only row 1 holds a record, so one line follows the header
    // and records is 1.
    const PaymentExport::Exported exported = PaymentExport::writeCsv(out, m_grid, {1, 2});
    QVERIFY(exported.result);
    QCOMPARE(exported.records, 1);
    QCOMPARE(out.data(), "Creditor,Date,Payment,Confirmation\r\n" + row + "\r\n");
}

void TestPaymentExport::csvOnlyTheRowsGiven() {
    load("A|01/01/2026|1.00|a\r\nB|01/02/2026|2.00|b\r\nC|01/03/2026|3.00|c\r\n");
    QBuffer out;
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Rows are written in the order given, 3 then 1, not in grid order.
    QVERIFY(PaymentExport::writeCsv(out, m_grid, {3, 1}).result);
    QCOMPARE(out.data(),
             QByteArray("Creditor,Date,Payment,Confirmation\r\nC,01/03/2026,3.00,c\r\nA,01/01/2026,1.00,a\r\n"));
}

struct ReadBack {
    QList<double> amounts;
    QList<QDate> dates;
    QStringList names, memos, ids;
};

// Appends one entry to every list for each transaction. A field libofx marks as absent becomes
// zero, a null date or an empty string, so all the lists stay index-aligned. Dates are read as UTC
// seconds.
int onTransaction(const OfxTransactionData data, void* user) {
    auto* read = static_cast<ReadBack*>(user);
    read->amounts.append(data.amount_valid ? data.amount : 0);
    read->dates.append(data.date_posted_valid ? QDateTime::fromSecsSinceEpoch(data.date_posted, Qt::UTC).date()
                                              : QDate());
    read->names.append(data.name_valid ? QString::fromLatin1(data.name) : QString());
    read->memos.append(data.memo_valid ? QString::fromLatin1(data.memo) : QString());
    read->ids.append(data.fi_id_valid ? QString::fromLatin1(data.fi_id) : QString());
    return 0;
}

void TestPaymentExport::ofxReadByABankLibrary() {
    // Five records. The fourth has month 13 and day 45 and is skipped, so four transactions are
    // written. The first and third are the same payment twice. The second has characters that OFX
    // markup must escape. The last has a 45-character name and no confirmation.
    load("Visa|01/02/2026|12.00|C3\r\n"
         "A & B <Loans>|12/30/2025|1234.50|L-1\r\n"
         "Visa|01/02/2026|12.00|C3\r\n"
         "Bad date|13/45/2026|1.00|x\r\n"
         "A creditor with a name longer than thirty-two|02/01/2026|7.00|\r\n");
    const QString path = m_dir.filePath(QStringLiteral("out.ofx"));
    const PaymentExport::Exported exported =
        PaymentExport::exportToFile(path, m_grid, {1, 2, 3, 4, 5}, QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    QVERIFY(exported.result);
    QCOMPARE(exported.records, 4);
    QCOMPARE(exported.skipped, 1);

    ReadBack read;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, onTransaction, &read);
    libofx_proc_file(context, QFile::encodeName(path).constData(), OFX);
    libofx_free_context(context);
    // Payments come back as negative amounts.
    QCOMPARE(read.amounts, (QList<double>{-12.0, -1234.5, -12.0, -7.0}));
    QCOMPARE(read.dates, (QList<QDate>{QDate(2026, 1, 2), QDate(2025, 12, 30), QDate(2026, 1, 2), QDate(2026, 2, 1)}));
    QCOMPARE(read.names.mid(0, 3), (QStringList{"Visa", "A & B <Loans>", "Visa"}));
    // The name field holds the first 32 characters of the long creditor name. The memo, which for
    // the first record holds its confirmation, holds the whole name here.
    QCOMPARE(read.names.at(3), QStringLiteral("A creditor with a name longer th"));
    QCOMPARE(read.memos.at(0), QStringLiteral("C3"));
    QCOMPARE(read.memos.at(3), QStringLiteral("A creditor with a name longer than thirty-two"));
    // Each transaction has its own id, also two of the same payment, and the same again in the next export.
    QCOMPARE(QSet<QString>(read.ids.begin(), read.ids.end()).size(), 4);
}

void TestPaymentExport::fileReplacedWholeOrNotAtAll() {
    load("Visa|01/02/2026|12.00|C3\r\n");
    const QString path = m_dir.filePath(QStringLiteral("payments.csv"));
    // Fills the path with other bytes first, so the check below shows the old file was replaced
    // whole.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older export");
    old.close();
    QVERIFY(PaymentExport::exportToFile(path, m_grid, {1}, QDateTime::currentDateTime()).result);
    // Reopens the same path, which now holds the export instead of the older bytes.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("Creditor,Date,Payment,Confirmation\r\nVisa,01/02/2026,12.00,C3\r\n"));
    // The replacement carries no group or other read right.
    QCOMPARE(old.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // A folder under the name is never replaced.
    const QString folder = m_dir.filePath(QStringLiteral("folder.csv"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(PaymentExport::exportToFile(folder, m_grid, {1}, QDateTime::currentDateTime()).result.error(),
             WriteError::NotRegularFile);
}

QTEST_GUILESS_MAIN(TestPaymentExport)
#include "tst_payment_export.moc"
