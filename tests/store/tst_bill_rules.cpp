/*
 * Checks the bill rules in four groups. Due dates come from a rule's kind, day, interval and first
 * month, with the day clamped to short months. The bill in question and its state are worked out
 * from payment dates, today and an optional log start. Bill lists are ordered and filtered. The
 * rules file is handled as a Book that keeps its bytes, leaves damaged lines out of its rules but
 * in the file, and changes only the line it edits. Payment dates are also pulled from a
 * PaymentGrid loaded from a log file. Each data-driven slot pairs a _data function that builds
 * rows with one that fetches and compares them.
 */
#include "store/bill_rules.h"
#include "store/data_folder.h"
#include "store/date_text.h"
#include "store/payment_grid.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Bills;

// Registering Rule and State lets QTest hold them in data columns and QFETCH them back out.
Q_DECLARE_METATYPE(Bills::Rule)
Q_DECLARE_METATYPE(Bills::State)

namespace {

// The first bill's month starts at day 1 of year and month, and the creditor is fixed. The amount
// defaults to empty and the reminder to DefaultRemind, so a row spells out only what it varies.
Rule rule(Kind kind, int day, int every, int year, int month, const char* amount = "", int remind = DefaultRemind) {
    return Rule{QStringLiteral("Visa"), kind, day, every, QDate(year, month, 1), QString::fromLatin1(amount), remind};
}

// Malformed text gives an invalid QDate, which compares equal only to another invalid date.
QDate day(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Keeps the order given, without sorting, so billOf receives the payments exactly as a row lists
// them.
std::vector<QDate> dates(const QStringList& isoDates) {
    std::vector<QDate> list;
    for (const QString& iso : isoDates)
        list.push_back(QDate::fromString(iso, Qt::ISODate));
    return list;
}

// A damaged line between good ones, a line of a later version, and a creditor with a character beyond ASCII.
const QByteArray Sample = "Visa|month|15|1|2026-01|120.00|5\r\n"
                          "Water|months|31|3|2026-02||5\r\n"
                          "Gas|month|40|1|2026-01|x|5\r\n"
                          "Caf\xe9|year|29|12|2028-02|480.00|14\r\n"
                          "Phone|weekly|1|1|2026-01||5\r\n"
                          "Bank|month|1|1|2026-13||5\r\n"
                          "Rent|month|1|1|2026-01|900.00|3|extra\r\n";

} // namespace

// Due dates, which payment pays which bill, and the rules file.
class TestBillRules final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dueDates_data();
    void dueDates();
    void describesTheRule_data();
    void describesTheRule();
    void billInQuestion_data();
    void billInQuestion();
    void listsOverdueFirstAndHidesLater();
    void fileKeptByteForByte();
    void damagedLinesIgnoredAndKept();
    void changesTouchOnlyTheirLine();
    void writtenOwnerOnlyAndRemovedWhenEmpty();
    void paymentsReadFromTheGrid();
};

// Here k counts periods from the first due date, and a negative k goes back. For example, a
// monthly rule on day 31 from January 2026 with k=1 lands in February and is clamped to the 28th.
// With k=2 it is back on 31 March, so the clamp never carries into later months.
void TestBillRules::dueDates_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("k");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("first") << rule(Kind::Month, 15, 1, 2026, 1) << 0 << day("2026-01-15");
    QTest::newRow("before the first") << rule(Kind::Month, 15, 1, 2026, 1) << -1 << day("2025-12-15");
    QTest::newRow("31 in February") << rule(Kind::Month, 31, 1, 2026, 1) << 1 << day("2026-02-28");
    QTest::newRow("31 in a leap February") << rule(Kind::Month, 31, 1, 2028, 1) << 1 << day("2028-02-29");
    QTest::newRow("31 back in March") << rule(Kind::Month, 31, 1, 2026, 1) << 2 << day("2026-03-31");
    QTest::newRow("31 in April") << rule(Kind::Month, 31, 1, 2026, 1) << 3 << day("2026-04-30");
    // A 3-month rule from November 2026 with k=1 gives February 2027, where day 30 clamps to the
    // 28th. With k=4 it is twelve months on, on 30 November 2027.
    QTest::newRow("3 months across the year") << rule(Kind::Months, 30, 3, 2026, 11) << 1 << day("2027-02-28");
    QTest::newRow("3 months, a year on") << rule(Kind::Months, 30, 3, 2026, 11) << 4 << day("2027-11-30");
    QTest::newRow("5 months back over the year") << rule(Kind::Months, 10, 5, 2026, 2) << -1 << day("2025-09-10");
    // A yearly rule on 29 February 2028 falls on the 28th in common years and returns to the 29th
    // in 2032.
    QTest::newRow("leap day, next year") << rule(Kind::Year, 29, 12, 2028, 2) << 1 << day("2029-02-28");
    QTest::newRow("leap day, leap year") << rule(Kind::Year, 29, 12, 2028, 2) << 4 << day("2032-02-29");
}

void TestBillRules::dueDates() {
    QFETCH(Rule, rule);
    QFETCH(int, k);
    QFETCH(QDate, expected);
    QCOMPARE(dueDate(rule, k), expected);
}

void TestBillRules::describesTheRule_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("text");
    QTest::newRow("month") << rule(Kind::Month, 15, 1, 2026, 1) << "Every month on day 15";
    QTest::newRow("months") << rule(Kind::Months, 31, 3, 2026, 2) << "Every 3 months on day 31";
    QTest::newRow("year") << rule(Kind::Year, 29, 12, 2028, 2) << "Every year on 29 February";
}

void TestBillRules::describesTheRule() {
    QFETCH(Rule, rule);
    QTEST(describe(rule), "text");
}

// Each row gives the payments, today and the log start. It expects the due date of the bill in
// question, its state, and days as the due date minus today, negative when late. The first two
// rows put the default reminder window at five days: five days ahead is Due, six is Later.
void TestBillRules::billInQuestion_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QStringList>("payments");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("logSince");

    const Rule visa = rule(Kind::Month, 15, 1, 2026, 1);
    QTest::newRow("not yet in reminder") << visa << QStringList() << day("2026-01-09") << day("2026-01-15")
                                         << State::Later << 6 << QDate();
    QTest::newRow("reminder starts") << visa << QStringList() << day("2026-01-10") << day("2026-01-15") << State::Due
                                     << 5 << QDate();
    QTest::newRow("on the day") << visa << QStringList() << day("2026-01-15") << day("2026-01-15") << State::Due << 0
                                << QDate();
    QTest::newRow("a day late") << visa << QStringList() << day("2026-01-16") << day("2026-01-15") << State::Overdue
                                << -1 << QDate();
    // A payment made before the due date pays that period's bill. Paid on 14 January, the bill in
    // question becomes 15 February, which is 32 days away.
    QTest::newRow("paid a day early") << visa << QStringList{"2026-01-14"} << day("2026-01-14") << day("2026-02-15")
                                      << State::Later << 32 << QDate();
    // A payment on 16 January, after the January due date, still pays January rather than
    // February.
    QTest::newRow("paid a day late, next month still comes")
        << visa << QStringList{"2026-01-16"} << day("2026-02-12") << day("2026-02-15") << State::Due << 3 << QDate();
    QTest::newRow("paid on the due date before")
        << visa << QStringList{"2026-01-15"} << day("2026-02-12") << day("2026-02-15") << State::Due << 3 << QDate();
    QTest::newRow("two payments in one period pay one bill")
        << visa << QStringList{"2026-01-05", "2026-01-10"} << day("2026-02-12") << day("2026-02-15") << State::Due << 3
        << QDate();
    // 14 December 2025 is before the first period, which is due 15 January 2026, so it pays no
    // bill.
    QTest::newRow("a payment before the period pays nothing") << visa << QStringList{"2025-12-14"} << day("2026-01-16")
                                                              << day("2026-01-15") << State::Overdue << -1 << QDate();
    // The payments on 10 and 20 January pay January and February, leaving 15 March, 31 days after
    // 12 February.
    QTest::newRow("paid ahead twice") << visa << QStringList{"2026-01-10", "2026-01-20"} << day("2026-02-12")
                                      << day("2026-03-15") << State::Later << 31 << QDate();
    // One payment covers January only. On 20 March the unpaid February bill stays in question, 33
    // days late, instead of March.
    QTest::newRow("a late bill stays the one in question") << visa << QStringList{"2026-01-14"} << day("2026-03-20")
                                                           << day("2026-02-15") << State::Overdue << -33 << QDate();
    // A rule made on 18 January for the February bill: the payment made before it, after the January due
    // date, pays February; one before the January due date paid January and leaves February due.
    const Rule added = rule(Kind::Month, 15, 1, 2026, 2);
    QTest::newRow("rule added after the payment") << added << QStringList{"2026-01-16"} << day("2026-02-12")
                                                  << day("2026-03-15") << State::Later << 31 << QDate();
    QTest::newRow("rule added after last period's payment")
        << added << QStringList{"2026-01-14"} << day("2026-02-12") << day("2026-02-15") << State::Due << 3 << QDate();
    const Rule quarterly = rule(Kind::Months, 30, 3, 2026, 11);
    // The payment on 28 November pays the November bill, so the next one is 28 February 2027,
    // three days away.
    QTest::newRow("every 3 months across the year") << quarterly << QStringList{"2026-11-28"} << day("2027-02-25")
                                                    << day("2027-02-28") << State::Due << 3 << QDate();
    QTest::newRow("every 3 months, late over new year")
        << quarterly << QStringList() << day("2027-01-02") << day("2026-11-30") << State::Overdue << -33 << QDate();
    // Paid on 30 January 2028, January is settled and the next bill is 29 February in the leap
    // year, two days from the 27th.
    QTest::newRow("leap February") << rule(Kind::Month, 31, 1, 2028, 1) << QStringList{"2028-01-30"}
                                   << day("2028-02-27") << day("2028-02-29") << State::Due << 2 << QDate();
    // With the reminder set to 0, even the day before the due date is Later, with 1 day left.
    QTest::newRow("no reminder days") << rule(Kind::Month, 15, 1, 2026, 1, "", 0) << QStringList() << day("2026-01-14")
                                      << day("2026-01-15") << State::Later << 1 << QDate();
    // The log stored away on 1 January: the bills of last year are not a year of overdue bills.
    QTest::newRow("log stored away at the new year")
        << rule(Kind::Month, 15, 1, 2025, 1) << QStringList() << day("2026-01-10") << day("2026-01-15") << State::Due
        << 5 << day("2026-01-01");
    // Without a log start, the unpaid bill of 15 January 2025 is still in question on 10 January
    // 2026, 360 days late.
    QTest::newRow("without a stored log, last year stays overdue")
        << rule(Kind::Month, 15, 1, 2025, 1) << QStringList() << day("2026-01-10") << day("2025-01-15")
        << State::Overdue << -360 << QDate();
    // Counting from 1 January 2026, the payment on 3 January pays January, so 15 February is in
    // question, 36 days ahead.
    QTest::newRow("new log, January paid")
        << rule(Kind::Month, 15, 1, 2025, 1) << QStringList{"2026-01-03"} << day("2026-01-10") << day("2026-02-15")
        << State::Later << 36 << day("2026-01-01");
}

// Each QTEST compares a field of the bill with the column of the same name in the current row.
void TestBillRules::billInQuestion() {
    QFETCH(Rule, rule);
    QFETCH(QStringList, payments);
    QFETCH(QDate, today);
    QFETCH(QDate, logSince);
    const Bill bill = billOf(rule, dates(payments), today, logSince);
    QTEST(bill.due, "due");
    QTEST(bill.state, "state");
    QTEST(bill.days, "days");
}

// On 17 January with no payments, the rules on days 1 and 2 are overdue, day 20 is three days
// ahead inside the reminder window, and day 28 is Later. The expected order puts the earliest due
// date first. Without showing all, the Later bill is left out.
void TestBillRules::listsOverdueFirstAndHidesLater() {
    Rule gas = rule(Kind::Month, 20, 1, 2026, 1, "40.00");
    gas.creditor = QStringLiteral("Gas");
    Rule water = rule(Kind::Month, 2, 1, 2026, 1);
    water.creditor = QStringLiteral("Water");
    Rule later = rule(Kind::Month, 28, 1, 2026, 1);
    later.creditor = QStringLiteral("Later");
    Rule visa = rule(Kind::Month, 1, 1, 2026, 1);
    const QList<Rule> rules{gas, water, later, visa};
    const QDate today = day("2026-01-17");

    // One empty payment list per rule, in the same order as the rules.
    const QList<Bill> shown = bills(rules, {{}, {}, {}, {}}, today, false);
    QStringList order;
    for (const Bill& bill : shown)
        order << bill.rule.creditor;
    QCOMPARE(order, (QStringList{"Visa", "Water", "Gas"}));

    const QList<Bill> all = bills(rules, {{}, {}, {}, {}}, today, true);
    QCOMPARE(all.size(), 4);
    QCOMPARE(all.last().rule.creditor, QStringLiteral("Later"));
    QCOMPARE(all.last().state, State::Later);
}

// The sample holds CR LF endings, damaged lines and a raw Latin-1 byte, and it must survive
// reading and writing unchanged.
void TestBillRules::fileKeptByteForByte() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Sample);
    file.close();

    const Book book = readFile(path);
    QCOMPARE(book.bytes(), Sample);
    QVERIFY(writeFile(path, book));
    QFile back(path);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), Sample);
    // A rule written from its fields is the line it was read from.
    for (const Rule& each : book.rules())
        QVERIFY(Sample.contains(QByteArray(*formatLine(each) + "\r\n")));
}

// Only three of the seven sample lines become rules. The others have day 40 with amount x, the
// unknown kind weekly, month 13, or an extra field. The byte 0xE9 is read as é.
void TestBillRules::damagedLinesIgnoredAndKept() {
    const Book book = Book::parse(Sample);
    QStringList names;
    for (const Rule& each : book.rules())
        names << each.creditor;
    QCOMPARE(names, (QStringList{"Visa", "Water", QStringLiteral("Caf\u00e9")}));
    const Rule water = *book.rule(QStringLiteral("Water"));
    QCOMPARE(water.kind, Kind::Months);
    QCOMPARE(water.every, 3);
    QCOMPARE(water.day, 31);
    QCOMPARE(water.amount, QString());
    QCOMPARE(book.rule(QStringLiteral("Visa"))->amount, QStringLiteral("120.00"));
    // rule() gives a null-testable result when no rule has that creditor, and that includes
    // creditors whose lines are damaged.
    QVERIFY(!book.rule(QStringLiteral("Gas")));
    QVERIFY(!book.rule(QStringLiteral("Phone")));

    // A lone line feed, no final line break and empty lines are read as well; written, they end in CR LF.
    const Book loose = Book::parse("Visa|month|15|1|2026-01|120.00|5\n\nWater|months|31|3|2026-02||5");
    QCOMPARE(loose.rules().size(), 2);
    // The empty line is dropped from the output, and every kept line is written with CR LF.
    QCOMPARE(loose.bytes(), "Visa|month|15|1|2026-01|120.00|5\r\nWater|months|31|3|2026-02||5\r\n");
}

void TestBillRules::changesTouchOnlyTheirLine() {
    Book book = Book::parse(Sample);
    Rule visa = *book.rule(QStringLiteral("Visa"));
    visa.amount = QStringLiteral("99.50");
    visa.remind = 7;
    QVERIFY(book.set(visa));
    QByteArray expected = Sample;
    // Only the edited line changes in place. The damaged lines around it keep their exact bytes.
    expected.replace("Visa|month|15|1|2026-01|120.00|5", "Visa|month|15|1|2026-01|99.50|7");
    QCOMPARE(book.bytes(), expected);

    QVERIFY(book.remove(QStringLiteral("Water")));
    expected.replace("Water|months|31|3|2026-02||5\r\n", "");
    QCOMPARE(book.bytes(), expected);
    // Removing a creditor that is no longer there returns false.
    QVERIFY(!book.remove(QStringLiteral("Water")));

    // A rule that cannot be stored is refused and changes nothing.
    Rule bad = visa;
    // A bar inside the creditor would split the stored line into extra fields, so set refuses it.
    bad.creditor = QStringLiteral("Vi|sa");
    QVERIFY(!book.set(bad));
    bad = visa;
    // An amount with a comma is refused as well, and the comparison below shows that neither
    // attempt altered the bytes.
    bad.amount = QStringLiteral("1,234.5");
    QVERIFY(!book.set(bad));
    QCOMPARE(book.bytes(), expected);

    // Two lines of one creditor: the last is the rule, and a change leaves one line.
    Book twice = Book::parse("Visa|month|1|1|2026-01||5\r\nGas|month|2|1|2026-01||5\r\nVisa|month|9|1|2026-01||5\r\n");
    QCOMPARE(twice.rule(QStringLiteral("Visa"))->day, 9);
    Rule nine = *twice.rule(QStringLiteral("Visa"));
    nine.remind = 2;
    QVERIFY(twice.set(nine));
    // The first line of that creditor is dropped and the last is rewritten where it stood, so the
    // Gas line now comes first.
    QCOMPARE(twice.bytes(), "Gas|month|2|1|2026-01||5\r\nVisa|month|9|1|2026-01||2\r\n");
}

// A written file has no group or other permission bits and reads back as an equal Book. Writing an
// empty Book deletes the file.
void TestBillRules::writtenOwnerOnlyAndRemovedWhenEmpty() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bills.dat"));
    Book book;
    QVERIFY(book.set(rule(Kind::Month, 15, 1, 2026, 1)));
    QVERIFY(writeFile(path, book));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
    QCOMPARE(readFile(path), book);

    QVERIFY(book.remove(QStringLiteral("Visa")));
    QVERIFY(writeFile(path, book));
    QVERIFY(!QFile::exists(path));

    // A link in the file's place is neither read nor written through.
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    QFile other(target);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(Sample);
    other.close();
    QVERIFY(QFile::link(target, path));
    // A symbolic link at the path reads as an empty Book. Writing reports NotRegularFile, and the
    // link's target keeps its bytes.
    QVERIFY(readFile(path).isEmpty());
    QVERIFY(book.set(rule(Kind::Month, 15, 1, 2026, 1)));
    QCOMPARE(writeFile(path, book).error(), WriteError::NotRegularFile);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), Sample);
}

// Log lines are creditor, date in DateText form, amount and a code. Names must match exactly, so
// the lower-case name and the longer name are skipped. The line with no date is ignored.
void TestBillRules::paymentsReadFromTheGrid() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.db"));
    const auto line = [](const char* creditor, const char* iso) -> QByteArray {
        return QByteArray(creditor) + '|' + DateText::format(day(iso)).toLatin1() + "|10.00|C\r\n";
    };
    QByteArray log = line("Visa", "2026-01-14") + line("visa", "2026-01-20") + line("Visa", "2025-11-30") +
                     line("Visa Gold", "2026-01-21") + "Visa|not a date|1.00|X\r\n" + line("Gas", "2026-01-03") +
                     line("Visa", "2026-01-02");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(log);
    file.close();
    PaymentGrid grid;
    QVERIFY(grid.loadFile(path).opened);

    Rule gas = rule(Kind::Month, 5, 1, 2026, 1);
    gas.creditor = QStringLiteral("Gas");
    // The result holds one date list per rule, in rule order.
    const auto found = paymentDates(grid, {rule(Kind::Month, 15, 1, 2026, 1), gas});
    QCOMPARE(found.size(), size_t(2));
    // Only the exact name, only dates from the period of the first bill on, in date order.
    QCOMPARE(found[0], dates({"2026-01-02", "2026-01-14"}));
    QCOMPARE(found[1], dates({"2026-01-03"}));
    // No rules give no lists.
    QVERIFY(paymentDates(grid, {}).empty());
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestBillRules)
#include "tst_bill_rules.moc"
