/*
 * Tests the import of payments from other programs' files. Bytes are decoded to text, the
 * separator is guessed, the text is parsed into a Table, and guessMapping picks which columns hold
 * the creditor, date, amount and confirmation. candidates turns rows into values in the log's own
 * format, markDuplicates checks them against a PaymentGrid loaded from a log file, and chosenLines
 * gives the lines still to be written. The QIF reader fills the same Table with a header row and
 * comes with a fixed mapping.
 */
#include "store/csv_import.h"
#include "store/payment_grid.h"
#include "store/qif_import.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace CsvImport;

// Reading CSV files of other programs: what the preview shows for each kind of file, what the log will hold,
// and which rows the log has already.
class TestCsvImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsing_data();
    void parsing();
    void garbageIsReadWithoutHarm();
    void guessedMapping_data();
    void guessedMapping();
    void storedAs_data();
    void storedAs();
    void duplicates_data();
    void duplicates();
    void qifTransactions();
};

using Rows = QList<QStringList>;

void TestCsvImport::parsing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("plain") << QByteArray("a,b\r\nc,d\r\n") << "," << Rows{{"a", "b"}, {"c", "d"}};
    // Doubled quotes inside a quoted field stand for one quote character.
    QTest::newRow("quotes") << QByteArray("\"a,1\",\"say \"\"hi\"\"\"\n") << "," << Rows{{"a,1", "say \"hi\""}};
    QTest::newRow("line break in a quoted field")
        << QByteArray("\"two\r\nlines\",x\r\ny,z") << "," << Rows{{"two\r\nlines", "x"}, {"y", "z"}};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFname,amount\n") << "," << Rows{{"name", "amount"}};
    QTest::newRow("semicolons, decimal comma")
        << QByteArray("Visa;12,50;x\nBank;3,00;y\n") << ";" << Rows{{"Visa", "12,50", "x"}, {"Bank", "3,00", "y"}};
    QTest::newRow("tabs") << QByteArray("a\tb\n") << "\t" << Rows{{"a", "b"}};
    // Blank lines are dropped, while a line holding only "" below is kept as a row with one empty
    // field.
    QTest::newRow("empty lines") << QByteArray("\r\na,b\r\n\r\n\nc,d\r\n\r\n") << "," << Rows{{"a", "b"}, {"c", "d"}};
    // Rows keep their own widths; no padding to the widest row.
    QTest::newRow("ragged rows") << QByteArray("a,b,c\nd\ne,f\n") << "," << Rows{{"a", "b", "c"}, {"d"}, {"e", "f"}};
    QTest::newRow("an empty quoted field is a row") << QByteArray("\"\"\n") << "," << Rows{{""}};
    // These bytes are not valid UTF-8, so decode reads them as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xe9,\x80 5\n") << "," << Rows{{"Café", "€ 5"}};
    QTest::newRow("no line break at the end") << QByteArray("a,b") << "," << Rows{{"a", "b"}};
    // An unclosed quote runs to the end of the text, line breaks included.
    QTest::newRow("a quote left open") << QByteArray("a,\"b\nc") << "," << Rows{{"a", "b\nc"}};
}

void TestCsvImport::parsing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, separator);
    QFETCH(Rows, rows);
    const QString text = decode(file);
    // guessSeparator returns a single character, wrapped in a QString here for the comparison.
    QCOMPARE(QString(guessSeparator(text)), separator);
    QCOMPARE(parse(text, separator.at(0)).rows, rows);
}

void TestCsvImport::garbageIsReadWithoutHarm() {
    // Ten MiB of random bytes from a fixed seed, so every run parses the same data; fillRange
    // counts 32-bit words, hence size / 4.
    QByteArray garbage(10 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(3);
    random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / 4);
    QElapsedTimer timer;
    timer.start();
    const QString text = decode(garbage);
    const Table table = parse(text, guessSeparator(text));
    const std::vector<Candidate> rows = candidates(table, guessMapping(table));
    QVERIFY(timer.elapsed() < 20000);
    // Whatever was read, nothing that the log cannot hold is offered as it is.
    for (const Candidate& c : rows) {
        // The log is pipe-separated, and candidates also strips commas from creditor names, so
        // neither may survive in a creditor.
        QVERIFY(!c.creditor.contains(u'|'));
        QVERIFY(!c.creditor.contains(u','));
        // A chosen row without a problem must yield a line for the log.
        if (c.problem.isEmpty())
            QVERIFY(!chosenLines({c}).isEmpty() || !c.chosen);
    }
}

void TestCsvImport::guessedMapping_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("first"); // creditor, date, amount, confirmation of the first row
    // With no header row, the columns are taken in the log's order.
    QTest::newRow("the log's own order, no names")
        << QByteArray("Visa,01/02/2026,12.00,C3\n") << QStringList{"Visa", "01/02/2026", "12.00", "C3"};
    // "31.01.2026" is day first and becomes 01/31/2026; "-61,27" loses its sign and its decimal
    // comma becomes 61.27.
    QTest::newRow("a bank's names, day first, decimal comma")
        << QByteArray("Date;Payee;Amount;Reference\n31.01.2026;Water;-61,27;W-1\n")
        << QStringList{"Water", "01/31/2026", "61.27", "W-1"};
    // The grouping comma is removed from "-1,234.50", the ISO date becomes 02/03/2026, and with no
    // reference column the confirmation stays empty.
    QTest::newRow("year first, grouping") << QByteArray("Amount,Date,Name\n\"-1,234.50\",2026-02-03,Loan\n")
                                          << QStringList{"Loan", "02/03/2026", "1234.50", ""};
}

void TestCsvImport::guessedMapping() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, first);
    const QString text = decode(file);
    const Table table = parse(text, guessSeparator(text));
    const std::vector<Candidate> rows = candidates(table, guessMapping(table));
    // The header row is recognised and yields no candidate.
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE((QStringList{rows[0].creditor, rows[0].date, rows[0].amount, rows[0].confirmation}), first);
    QCOMPARE(rows[0].problem, QString());
}

void TestCsvImport::storedAs_data() {
    QTest::addColumn<QString>("creditor");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("storedCreditor");
    QTest::addColumn<QString>("storedConfirmation");
    QTest::newRow("as it is") << "Visa"
                              << "C|3"
                              << "Visa"
                              << "C|3";
    // In the creditor, "|" becomes a space and the comma goes; the confirmation keeps its "|".
    QTest::newRow("a | and a comma in the creditor") << "A|B, Inc"
                                                     << "x"
                                                     << "A B Inc"
                                                     << "x";
    // Characters the code page lacks become their base letter ("Ł" to "L", "ő" to "o") or "?" when
    // none exists.
    QTest::newRow("outside the code page")
        << QString::fromUtf8("Łódź Gaz ☃") << QString::fromUtf8("ő1") << QString::fromUtf8("Lódz Gaz ?") << "o1";
    // A tab becomes a space, \x01 is dropped, and CRLF becomes one space.
    QTest::newRow("control characters") << QString("Bank\tTwo\x01") << QString("a\r\nb") << "Bank Two"
                                        << "a b";
}

void TestCsvImport::storedAs() {
    QFETCH(QString, creditor);
    QFETCH(QString, confirmation);
    QFETCH(QString, storedCreditor);
    QFETCH(QString, storedConfirmation);
    Table table;
    table.rows = {{creditor, "01/02/2026", "5.00", confirmation}};
    Mapping mapping;
    // The comma operator chains the assignments; header = false makes row 0 data.
    mapping.creditor = 0, mapping.date = 1, mapping.amount = 2, mapping.confirmation = 3, mapping.header = false;
    const std::vector<Candidate> rows = candidates(table, mapping);
    QCOMPARE(rows[0].creditor, storedCreditor);
    QCOMPARE(rows[0].confirmation, storedConfirmation);
    // changed is set only when a stored value differs from the trimmed input.
    QCOMPARE(rows[0].changed, storedCreditor != creditor.trimmed() || storedConfirmation != confirmation.trimmed());
}

void TestCsvImport::duplicates_data() {
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<bool>("inLog");
    QTest::newRow("same everything") << QStringList{"Visa", "01/02/2026", "12.00", "C3"} << true;
    // Dates and amounts are compared by value, so 1/2/2026 and 12 match 01/02/2026 and 12.00.
    QTest::newRow("amount written otherwise") << QStringList{"Visa", "1/2/2026", "12", "C3"} << true;
    // An empty confirmation on either side, in the file or in the log, does not block a match.
    QTest::newRow("no confirmation in the file") << QStringList{"Visa", "01/02/2026", "12.00", ""} << true;
    QTest::newRow("none in the log") << QStringList{"Bank", "12/30/2025", "5.00", "N9"} << true;
    QTest::newRow("another confirmation") << QStringList{"Visa", "01/02/2026", "12.00", "C4"} << false;
    QTest::newRow("another day") << QStringList{"Visa", "01/03/2026", "12.00", "C3"} << false;
    QTest::newRow("another amount") << QStringList{"Visa", "01/02/2026", "12.01", "C3"} << false;
    // Creditor names are compared case-sensitively.
    QTest::newRow("creditor in another case") << QStringList{"VISA", "01/02/2026", "12.00", "C3"} << false;
}

void TestCsvImport::duplicates() {
    QFETCH(QStringList, row);
    QFETCH(bool, inLog);
    QTemporaryDir dir;
    QFile log(dir.filePath("db.db"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("Visa|01/02/2026|12.00|C3\r\nBank|12/30/2025|5.00|\r\n");
    log.close();
    PaymentGrid grid;
    QVERIFY(grid.loadFile(log.fileName()).opened);
    Table table;
    table.rows = {row};
    Mapping mapping;
    mapping.creditor = 0, mapping.date = 1, mapping.amount = 2, mapping.confirmation = 3, mapping.header = false;
    std::vector<Candidate> rows = candidates(table, mapping);
    markDuplicates(rows, grid);
    QCOMPARE(rows[0].inLog, inLog);
    // A row already in the log is left unchosen, so it yields no line.
    QCOMPARE(rows[0].chosen, !inLog);
    QCOMPARE(chosenLines(rows).isEmpty(), inLog);
}

// A QIF file written for this test by hand: the apostrophe before a two-digit year, a memo where the payee is
// missing, a split line that is passed over, and a last transaction without its "^".
void TestCsvImport::qifTransactions() {
    const Table table = QifImport::read("!Type:Bank\r\n"
                                        "D1/ 2'26\r\nT-12.00\r\nNC3\r\nPVisa\r\n^\r\n"
                                        "D04/10/2026\r\nU-1,061.27\r\nMWater bill\r\nSGas\r\n^\r\n"
                                        "D04/11/2026\r\nT-5.00\r\nPBank\r\n");
    // read puts a header row of names first; "1/ 2'26" becomes "1/2/26", and the U amount stands
    // in when there is no T line.
    QCOMPARE(table.rows, (Rows{{"Date", "Payee", "Amount", "Reference"},
                               {"1/2/26", "Visa", "-12.00", "C3"},
                               {"04/10/2026", "Water bill", "-1,061.27", ""},
                               {"04/11/2026", "Bank", "-5.00", ""}}));
    const std::vector<Candidate> rows = candidates(table, QifImport::mapping());
    QCOMPARE(rows.size(), size_t(3));
    // candidates widens the two-digit year, 1/2/26 becoming 01/02/2026, and drops the sign and the
    // grouping comma.
    QCOMPARE((QStringList{rows[0].creditor, rows[0].date, rows[0].amount, rows[0].confirmation}),
             (QStringList{"Visa", "01/02/2026", "12.00", "C3"}));
    QCOMPARE(rows[1].amount, QStringLiteral("1061.27"));
    // Text without a QIF header yields no rows at all, not even the header row.
    QVERIFY(QifImport::read("not a QIF file at all").rows.isEmpty());
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csv_import.moc"
