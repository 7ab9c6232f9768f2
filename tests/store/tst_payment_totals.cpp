/*
 * Checks the sums behind the payment charts and the totals table. Each test starts from an empty
 * PaymentGrid and feeds it pipe-separated log lines through load. It then builds PaymentTotals
 * from the grid with a US English locale, so dates are read month first. From those totals it
 * checks the rows of totalsRows, the stacks and bars of ChartBars for a ChartSpan, and the dated
 * payments of one creditor from paymentsOf. Amounts are whole cents throughout, and
 * PaymentAmounts::text prints them back with a dollar sign and two decimals.
 */
#include "store/payment_grid.h"
#include "store/payment_totals.h"

#include <QTest>

// ChartSpan is a column type in barsOfASpan_data, and QFETCH can only hand it over once it is
// registered with the meta-type system.
Q_DECLARE_METATYPE(ChartSpan)

// The sums behind the charts and the totals table: exact to the cent, months and years where the calendar
// puts them, the eight largest creditors named and the rest as "Others".
class TestPaymentTotals final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and each data row, so no row sees the records of
    // an earlier one.
    void init();
    void amountsInCents_data();
    void amountsInCents();
    void totalsTable_data();
    void totalsTable();
    void othersRule_data();
    void othersRule();
    void barsOfASpan_data();
    void barsOfASpan();
    void oneCreditorByDate();

private:
    // Appends raw log bytes to the current grid, one record per line, in the form
    // creditor|date|amount|last field.
    void load(const QByteArray& lines);

    // Month/day/year, as the program writes dates for this locale.
    const QLocale m_locale{QLocale::English, QLocale::UnitedStates};
    // Owned here and replaced in init, which also drops the previous grid.
    std::unique_ptr<PaymentGrid> m_grid;
};

void TestPaymentTotals::init() {
    m_grid = std::make_unique<PaymentGrid>();
}

void TestPaymentTotals::load(const QByteArray& lines) {
    m_grid->appendRecords(lines);
}

// Rounding is to the nearest cent, with a half cent going away from zero: 1.005 gives 101 and
// -1.005 gives -101, while 1.0049 stays at 100. The sign is printed after the dollar sign, as
// "$-1.01".
void TestPaymentTotals::amountsInCents_data() {
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << QByteArray("1234.50") << qint64(123450) << "$1234.50";
    QTest::newRow("one decimal") << QByteArray("12.5") << qint64(1250) << "$12.50";
    // Leading blanks and tabs are skipped, and a whole number is shown with ".00".
    QTest::newRow("no decimals, blanks") << QByteArray(" \t7") << qint64(700) << "$7.00";
    QTest::newRow("third decimal rounds up") << QByteArray("1.005") << qint64(101) << "$1.01";
    QTest::newRow("third decimal rounds down") << QByteArray("1.0049") << qint64(100) << "$1.00";
    QTest::newRow("negative rounds away from zero") << QByteArray("-1.005") << qint64(-101) << "$-1.01";
    // A missing leading zero still reads, and text puts the zero back.
    QTest::newRow("below one") << QByteArray(".07") << qint64(7) << "$0.07";
    // As the report reads it: the leading number only.
    QTest::newRow("grouping comma") << QByteArray("1,234.50") << qint64(100) << "$1.00";
    // A field with no leading number counts as zero cents rather than failing, and so does an
    // empty field.
    QTest::newRow("no number") << QByteArray("abc") << qint64(0) << "$0.00";
    QTest::newRow("empty") << QByteArray() << qint64(0) << "$0.00";
    // An amount too large to hold is kept at 10'000'000'000'000 cents, which text prints as
    // $100000000000.00.
    QTest::newRow("beyond the bound") << QByteArray("99999999999999999999999.99") << qint64(10'000'000'000'000LL)
                                      << "$100000000000.00";
}

// Each row checks both directions: centsOf on the raw field and text on the expected cents.
void TestPaymentTotals::amountsInCents() {
    QFETCH(QByteArray, amount);
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    QCOMPARE(PaymentAmounts::centsOf(amount), cents);
    QCOMPARE(PaymentAmounts::text(cents), shown);
}

// Each row gives a log, the table rows expected after the header, and how many records had no
// usable date.
void TestPaymentTotals::totalsTable_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QList<QStringList>>("rows"); // after the headers
    QTest::addColumn<qint64>("undated");

    // An empty log still yields the header row, but no data rows and no undated records.
    QTest::newRow("empty log") << QByteArray() << QList<QStringList>{} << qint64(0);
    // The average of 54.50 over 3 payments is 18.1666..., shown as $18.17. A creditor seen in only
    // one year gets no "All" row, and neither does the "All creditors" block.
    QTest::newRow("one creditor, one month")
        << QByteArray("Visa|01/10/2002|12.00|A\r\nVisa|01/20/2002|30.50|B\r\nVisa|01/31/2002|12.00|C\r\n")
        << QList<QStringList>{{"Visa", "2002", "3", "$54.50", "$18.17", "$12.00", "$30.50"},
                              {"All creditors", "2002", "3", "$54.50", "$18.17", "$12.00", "$30.50"}}
        << qint64(0);
    // Rows run creditor by creditor in sorted order, Bank before Visa, and year by year within
    // each creditor. A creditor seen in two years gets an extra "All" row, and the "All creditors"
    // block comes last. Here 15.25 over 2 payments is 7.625, shown as $7.63.
    QTest::newRow("months across years")
        << QByteArray("Visa|12/31/2025|10.00|A\r\nBank|12/01/2025|5.25|B\r\nVisa|01/01/2026|20.00|C\r\n")
        << QList<QStringList>{{"Bank", "2025", "1", "$5.25", "$5.25", "$5.25", "$5.25"},
                              {"Visa", "2025", "1", "$10.00", "$10.00", "$10.00", "$10.00"},
                              {"Visa", "2026", "1", "$20.00", "$20.00", "$20.00", "$20.00"},
                              {"Visa", "All", "2", "$30.00", "$15.00", "$10.00", "$20.00"},
                              {"All creditors", "2025", "2", "$15.25", "$7.63", "$5.25", "$10.00"},
                              {"All creditors", "2026", "1", "$20.00", "$20.00", "$20.00", "$20.00"},
                              {"All creditors", "All", "3", "$35.25", "$11.75", "$5.25", "$20.00"}}
        << qint64(0);
    // 29 February exists only in a leap year; a date that is not one is counted in no month.
    QTest::newRow("leap days")
        << QByteArray("Gas|02/29/2024|1.00|A\r\nGas|2/29/2023|2.00|B\r\nGas|13/01/2024|4.00|C\r\nGas|soon|8.00|D\r\n")
        << QList<QStringList>{{"Gas", "2024", "1", "$1.00", "$1.00", "$1.00", "$1.00"},
                              {"All creditors", "2024", "1", "$1.00", "$1.00", "$1.00", "$1.00"}}
        << qint64(3);
    // In binary floating point 1.00 + 1.01 halves to 1.00499..., and a long run of 0.10 drifts off the cent.
    QTest::newRow("exact cents") << QByteArray("A|03/01/2026|1.00|1\r\nA|03/02/2026|1.01|2\r\n" +
                                               QByteArray("B|03/03/2026|0.10|x\r\n").repeated(1000) +
                                               "C|03/04/2026|-1.00|3\r\nC|03/05/2026|-1.01|4\r\n")
                                 << QList<QStringList>{{"A", "2026", "2", "$2.01", "$1.01", "$1.00", "$1.01"},
                                                       {"B", "2026", "1000", "$100.00", "$0.10", "$0.10", "$0.10"},
                                                       {"C", "2026", "2", "$-2.01", "$-1.01", "$-1.01", "$-1.00"},
                                                       {"All creditors", "2026", "1004", "$100.00", "$0.10", "$-1.01",
                                                        "$1.01"}}
                                 << qint64(0);
    // Names are compared exactly, ordered as the grid sorts creditors.
    QTest::newRow("names differing in case")
        << QByteArray("visa|05/05/2020|1.00|A\r\nVisa|05/06/2020|2.00|B\r\n")
        << QList<QStringList>{{"Visa", "2020", "1", "$2.00", "$2.00", "$2.00", "$2.00"},
                              {"visa", "2020", "1", "$1.00", "$1.00", "$1.00", "$1.00"},
                              {"All creditors", "2020", "2", "$3.00", "$1.50", "$1.00", "$2.00"}}
        << qint64(0);
}

// Besides the rows, records() must equal the grid's record count. So in the leap-day row the three
// records without a real date still count as records, although undated reports them and no row
// holds them.
void TestPaymentTotals::totalsTable() {
    QFETCH(QByteArray, log);
    QFETCH(QList<QStringList>, rows);
    QFETCH(qint64, undated);
    load(log);
    const PaymentTotals totals = PaymentTotals::of(*m_grid, m_locale);
    const QList<QStringList> table = totalsRows(totals);
    // value(0) yields an empty list on an empty table, so even an empty log must produce the
    // header row.
    QCOMPARE(table.value(0), QStringList({"Creditor", "Year", "Count", "Sum", "Average", "Smallest", "Largest"}));
    QCOMPARE(table.mid(1), rows);
    QCOMPARE(totals.undated(), undated);
    QCOMPARE(totals.records(), qint64(m_grid->recordCount()));
}

// The chart span is the twelve months up to 30 June 2026, and each creditor Ci pays i dollars on 1
// June 2026. In "the sum decides" C1 pays again and reaches 1.00 + 9.00 = 10.00, so it leads and
// C2, at 2.00, becomes Others.
void TestPaymentTotals::othersRule_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("stacks");
    QTest::addColumn<QString>("othersSum");

    // Nine creditors, C1 to C9, each with a single payment of i.00 on the same day.
    QByteArray nine;
    for (int i = 1; i <= 9; ++i)
        nine += "C" + QByteArray::number(i) + "|06/01/2026|" + QByteArray::number(i) + ".00|x\r\n";
    QTest::newRow("nine creditors: the smallest is Others")
        << nine << QStringList{"C9", "C8", "C7", "C6", "C5", "C4", "C3", "C2", "Others"} << "$1.00";
    // Removing C1's line leaves exactly eight creditors, which are all named, so there is no
    // Others stack.
    QTest::newRow("eight creditors: no Others")
        << QByteArray(nine).replace("C1|06/01/2026|1.00|x\r\n", "")
        << QStringList{"C9", "C8", "C7", "C6", "C5", "C4", "C3", "C2"} << QString();
    // Many small payments outweigh one large one: the sum decides, not the count nor the largest payment.
    QTest::newRow("the sum decides") << nine + QByteArray("C1|06/02/2026|9.00|y\r\n")
                                     << QStringList{"C1", "C9", "C8", "C7", "C6", "C5", "C4", "C3", "Others"}
                                     << "$2.00";
    // Equal sums: the creditor first in the creditors' order is named.
    QByteArray ties;
    // Ten creditors of 5.00 each, written in reverse name order. Sorted, they run Alpha to Kappa
    // and then Theta and Zeta, so those two become Others with 2 × 5.00 = $10.00.
    for (const char* name : {"Kappa", "Iota", "Theta", "Eta", "Zeta", "Eps", "Delta", "Gamma", "Beta", "Alpha"})
        ties += QByteArray(name) + "|06/01/2026|5.00|x\r\n";
    QTest::newRow("ties by name") << ties << QStringList{"Alpha", "Beta", "Delta", "Eps",   "Eta",
                                                         "Gamma", "Iota", "Kappa", "Others"}
                                  << "$10.00";
    // Only payments in the span count: a large creditor of another year is not named, nor in Others.
    QTest::newRow("outside the span") << nine + QByteArray("Big|06/01/2019|9999.00|z\r\n")
                                      << QStringList{"C9", "C8", "C7", "C6", "C5", "C4", "C3", "C2", "Others"}
                                      << "$1.00";
}

// The last stack must be Others, marked by creditor -1, exactly when the row gives an othersSum.
// That sum is read from the last period, June 2026, where every payment falls.
void TestPaymentTotals::othersRule() {
    QFETCH(QByteArray, log);
    QFETCH(QStringList, stacks);
    QFETCH(QString, othersSum);
    load(log);
    const ChartBars bars =
        ChartBars::of(PaymentTotals::of(*m_grid, m_locale), ChartSpan::lastTwelveMonths(QDate(2026, 6, 30)), m_locale);
    QStringList names;
    for (const ChartBars::Stack& stack : bars.stacks)
        names.append(stack.name);
    QCOMPARE(names, stacks);
    const bool hasOthers = !othersSum.isEmpty();
    QCOMPARE(bars.stacks.back().creditor == -1, hasOthers);
    if (hasOthers)
        QCOMPARE(PaymentAmounts::text(bars.stacks.back().byPeriod.back().sum), othersSum);
}

// Each row gives a span, its bar labels, Visa's sum in each bar, and the ISO first and last day of
// the final bar.
void TestPaymentTotals::barsOfASpan_data() {
    QTest::addColumn<ChartSpan>("span");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("visaSums"); // Visa's stack, bar by bar
    QTest::addColumn<QString>("lastBar");      // its first and last day

    // A mid-month today still gets a whole month bar, 1 to 31 March 2026. The twelve bars then
    // start in April 2025, which leaves the 03/31/2025 payment out.
    const QDate today(2026, 3, 15);
    QTest::newRow("last twelve months") << ChartSpan::lastTwelveMonths(today)
                                        << QStringList{"Apr 2025", "May 2025", "Jun 2025", "Jul 2025",
                                                       "Aug 2025", "Sep 2025", "Oct 2025", "Nov 2025",
                                                       "Dec 2025", "Jan 2026", "Feb 2026", "Mar 2026"}
                                        << QStringList{"$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00",
                                                       "$0.00", "$0.00", "$3.00", "$0.00", "$4.00", "$5.00"}
                                        << "2026-03-01 2026-03-31";
    // 29 February 2024 is a real date, so it lands in the Feb 2024 bar.
    QTest::newRow("a leap year") << ChartSpan::year(2024)
                                 << QStringList{"Jan 2024", "Feb 2024", "Mar 2024", "Apr 2024", "May 2024", "Jun 2024",
                                                "Jul 2024", "Aug 2024", "Sep 2024", "Oct 2024", "Nov 2024", "Dec 2024"}
                                 << QStringList{"$0.00", "$1.00", "$0.00", "$0.00", "$0.00", "$0.00",
                                                "$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00"}
                                 << "2024-12-01 2024-12-31";
    // Every year from the first to the last, also one without payments.
    QTest::newRow("all years") << ChartSpan::allYears() << QStringList{"2024", "2025", "2026"}
                               << QStringList{"$1.00", "$5.00", "$9.00"} << "2026-01-01 2026-12-31";
}

// In the all-years span, 2025 sums 2.00 + 3.00 = $5.00 and 2026 sums 4.00 + 5.00 = $9.00. 2025 has
// no payment in the twelve months from April 2025, yet all years still spans 2024 to 2026.
void TestPaymentTotals::barsOfASpan() {
    QFETCH(ChartSpan, span);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, visaSums);
    QFETCH(QString, lastBar);
    // Bank's single 0.50 keeps Visa the larger creditor in every span, so Visa is always the front
    // stack.
    load("Visa|02/29/2024|1.00|A\r\nVisa|03/31/2025|2.00|B\r\nVisa|12/01/2025|3.00|C\r\n"
         "Visa|02/28/2026|4.00|D\r\nVisa|03/15/2026|5.00|E\r\nBank|03/16/2026|0.50|F\r\n");
    const ChartBars bars = ChartBars::of(PaymentTotals::of(*m_grid, m_locale), span, m_locale);
    QCOMPARE(bars.labels, labels);
    QCOMPARE(bars.stacks.front().name, QStringLiteral("Visa"));
    QStringList sums;
    for (const PaymentFigures& figures : bars.stacks.front().byPeriod)
        sums.append(PaymentAmounts::text(figures.sum));
    QCOMPARE(sums, visaSums);
    // firstDay and lastDay take a period index, so the last bar is index periods.size() − 1.
    const int last = int(bars.periods.size()) - 1;
    QCOMPARE(bars.firstDay(last).toString(Qt::ISODate) + u' ' + bars.lastDay(last).toString(Qt::ISODate), lastBar);
}

// paymentsOf gives one creditor's payments in a span in date order, whatever the log order. The
// "visa" line belongs to another creditor, because names are compared exactly. The "bad" date and
// the Bank payment are left out.
void TestPaymentTotals::oneCreditorByDate() {
    load("Visa|03/15/2026|5.00|E\r\nvisa|03/01/2026|7.00|X\r\nVisa|02/29/2024|1.00|A\r\nVisa|bad|3.00|B\r\n"
         "Visa|12/01/2025|3.00|C\r\nBank|03/16/2026|0.50|F\r\n");
    const std::vector<DatedPayment> all = paymentsOf(*m_grid, QStringLiteral("Visa"), ChartSpan::allYears(), m_locale);
    QStringList seen;
    for (const DatedPayment& payment : all)
        seen.append(payment.date.toString(Qt::ISODate) + u' ' + PaymentAmounts::text(payment.cents));
    QCOMPARE(seen, QStringList({"2024-02-29 $1.00", "2025-12-01 $3.00", "2026-03-15 $5.00"}));
    // Within 2025 only the 12/01/2025 payment remains.
    QCOMPARE(paymentsOf(*m_grid, QStringLiteral("Visa"), ChartSpan::year(2025), m_locale).size(), size_t(1));
    // An unknown creditor yields an empty list.
    QVERIFY(paymentsOf(*m_grid, QStringLiteral("Nobody"), ChartSpan::allYears(), m_locale).empty());
}

// GUILESS_MAIN runs the tests under a QCoreApplication. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestPaymentTotals)
#include "tst_payment_totals.moc"
