/*
 * Tests the printout's arithmetic in PrintPages with plain numbers instead of a printer.
 * filterInWords turns a PaymentQuery into words, and pageNumber formats the page count. breakPages
 * splits items of given line counts over pages of a Body, and fitColumns shares a width among
 * columns. Page starts come back as item and line pairs, which startsText flattens into one string
 * for comparison. One property test checks every break against the body's height and counts each
 * line once.
 */
#include "reports/print_pages.h"
#include "store/payment_filter.h"

#include <numeric>
#include <QTest>

using PrintPages::Body;
using PrintPages::PageStart;

namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale American(QLocale::English, QLocale::UnitedStates);

// Writes each start as item.line, joined by spaces: starts {0,0} and {1,7} become 0.0 1.7.
QString startsText(const std::vector<PageStart>& pages) {
    QStringList parts;
    for (const PageStart& start : pages)
        parts.append(QStringLiteral("%1.%2").arg(start.item).arg(start.line));
    return parts.join(u' ');
}

} // namespace

// The printout's arithmetic: the filter in words, where pages break for a given page size, and how columns
// share a page's width.
class TestPrintPages final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterInWords_data();
    void filterInWords();
    void pageNumber();
    void pageBreaks_data();
    void pageBreaks();
    void everyLineOnExactlyOnePage_data();
    void everyLineOnExactlyOnePage();
    void columnsFitThePage_data();
    void columnsFitThePage();
};

void TestPrintPages::filterInWords_data() {
    QTest::addColumn<PaymentQuery>("query");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("words");

    // An empty query reads All records.
    QTest::newRow("nothing asked") << PaymentQuery{} << British << "All records";
    PaymentQuery all;
    all.creditor = "Visa";
    all.from = QDate(2025, 2, 1);
    all.to = QDate(2025, 12, 31);
    all.text = "abc";
    // Parts are joined by '; ' in the order creditor, dates, text. British dates are day first
    // with two digits.
    QTest::newRow("creditor, dates, text")
        << all << British << "Creditor: Visa; from 01/02/2025 to 31/12/2025; text: abc";
    // The same query in the American locale: month first, with no leading zeros.
    QTest::newRow("dates in the locale's order")
        << all << American << "Creditor: Visa; from 2/1/2025 to 12/31/2025; text: abc";
    PaymentQuery from;
    from.from = QDate(2025, 2, 1);
    from.least = 10;
    // With only the lower ends set, the words are from and amount at least, and 10 prints as
    // 10.00.
    QTest::newRow("open ends") << from << British << "from 01/02/2025; amount at least 10.00";
    PaymentQuery to;
    to.to = QDate(2025, 2, 1);
    to.most = 1234.5;
    // A lone end date reads up to, and a lone maximum reads at most.
    QTest::newRow("up to") << to << British << "up to 01/02/2025; amount at most 1234.50";
    PaymentQuery amounts;
    amounts.least = 0.5;
    // Both amounts make one from-to phrase. 0.5 prints as 0.50 and 99.999 rounds to 100.00.
    amounts.most = 99.999;
    QTest::newRow("amount range") << amounts << British << "amount from 0.50 to 100.00";
    PaymentQuery odd;
    odd.text = "a|b, 1,234.5";
    odd.creditor = "Bank, Inc";
    // Commas and bars the user typed are neither escaped nor split.
    QTest::newRow("separators stay as typed") << odd << British << "Creditor: Bank, Inc; text: a|b, 1,234.5";
}

void TestPrintPages::filterInWords() {
    QFETCH(PaymentQuery, query);
    QFETCH(QLocale, locale);
    QFETCH(QString, words);
    QCOMPARE(PrintPages::filterInWords(query, locale), words);
}

void TestPrintPages::pageNumber() {
    QCOMPARE(PrintPages::pageNumber(3, 12), QStringLiteral("page 3 of 12"));
    QCOMPARE(PrintPages::pageNumber(1, 1), QStringLiteral("page 1 of 1"));
}

void TestPrintPages::pageBreaks_data() {
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("padding");
    QTest::addColumn<QString>("starts"); // item.line where each page starts

    // Lines of 10 units: a page of 100 holds 10 of them.
    QTest::newRow("nothing: one page") << std::vector<int>{} << 100.0 << 0.0 << "0.0";
    // Ten one-line items fill the 100 units exactly, so no second page is started.
    QTest::newRow("exactly one page") << std::vector<int>(10, 1) << 100.0 << 0.0 << "0.0";
    // An eleventh item starts a second page at item 10.
    QTest::newRow("one line more") << std::vector<int>(11, 1) << 100.0 << 0.0 << "0.0 10.0";
    // 25 items give pages starting at items 0, 10 and 20; the last holds five.
    QTest::newRow("three pages, last one short") << std::vector<int>(25, 1) << 100.0 << 0.0 << "0.0 10.0 20.0";
    // Rows of 10 plus 2 of padding: 8 rows (96 units) to a page.
    QTest::newRow("padded rows") << std::vector<int>(17, 1) << 100.0 << 2.0 << "0.0 8.0 16.0";
    // A paragraph of 3 lines does not start on a page that has room for 2 of them.
    QTest::newRow("wrapped item kept whole") << std::vector<int>{4, 4, 3} << 100.0 << 0.0 << "0.0 2.0";
    // An item of 25 lines cannot fit anywhere: it fills the rest of the first page and runs on.
    QTest::newRow("item taller than a page") << std::vector<int>{3, 25, 1} << 100.0 << 0.0 << "0.0 1.7 1.17";
    QTest::newRow("tall padded item") << std::vector<int>{12} << 100.0 << 5.0 << "0.0 0.9";
    QTest::newRow("page lower than a line") << std::vector<int>{1, 2} << 5.0 << 0.0 << "0.0 1.0 1.1";
}

void TestPrintPages::pageBreaks() {
    QFETCH(std::vector<int>, lines);
    QFETCH(double, height);
    QFETCH(double, padding);
    QFETCH(QString, starts);
    QCOMPARE(startsText(PrintPages::breakPages(lines, Body{height, 10, padding})), starts);
}

void TestPrintPages::everyLineOnExactlyOnePage_data() {
    QTest::addColumn<std::vector<int>>("lines");
    QTest::addColumn<double>("height");
    std::vector<int> mixed;
    for (int i = 0; i < 500; ++i)
        mixed.push_back(1 + (i * 7) % 5 + (i % 97 == 0 ? 60 : 0));
    QTest::newRow("A4 body, 13.7-unit lines") << mixed << 700.0;
    // 33 units hold two padded lines (2 × 13.7 + 1.5 = 28.9) but not three (42.6).
    QTest::newRow("small page") << mixed << 33.0;
}

// Whatever the page size, the pages follow one another, none is fuller than the body, and no line is lost.
void TestPrintPages::everyLineOnExactlyOnePage() {
    QFETCH(std::vector<int>, lines);
    QFETCH(double, height);
    const Body body{height, 13.7, 1.5};
    const std::vector<PageStart> pages = PrintPages::breakPages(lines, body);
    const int total = std::accumulate(lines.begin(), lines.end(), 0);
    int placed = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const PageStart from = pages[p];
        const PageStart to = p + 1 < pages.size() ? pages[p + 1] : PageStart{int(lines.size()), 0};
        // Each page must start strictly after the previous one.
        QVERIFY(from.item < to.item || (from.item == to.item && from.line < to.line));
        double used = 0;
        // Walks the items this page touches, from its start item to the next page's start item,
        // counting only the lines between the two starts.
        for (int item = from.item; item <= to.item && item < int(lines.size()); ++item) {
            const int first = item == from.item ? from.line : 0;
            const int end = item == to.item ? to.line : lines[size_t(item)];
            if (end > first) {
                // Each piece of an item on the page costs its lines times the line height, plus
                // one item padding.
                used += (end - first) * body.lineHeight + body.itemPadding;
                placed += end - first;
            }
        }
        // A tiny slack for floating-point sums. Both bodies here hold at least one padded line
        // (15.2 units), so no page may overflow.
        QVERIFY2(used <= body.height + 1e-6, qPrintable(QStringLiteral("page %1 holds %2").arg(p + 1).arg(used)));
    }
    // The pieces must add back to every line, so none is skipped and none is counted on two pages.
    QCOMPARE(placed, total);
}

void TestPrintPages::columnsFitThePage_data() {
    // In the too-wide row, the narrow columns keep 60 + 80 = 140, leaving 400 of the 540. The two
    // wide ones share that equally, 200 each, whatever their natural widths.
    QTest::addColumn<std::vector<double>>("natural");
    QTest::addColumn<std::vector<double>>("minimum");
    QTest::addColumn<double>("width");
    QTest::addColumn<std::vector<double>>("widths");

    // Natural widths total 200 under a width of 400, so each column is doubled.
    QTest::newRow("room to spare, shared in proportion")
        << std::vector<double>{100, 50, 50} << std::vector<double>{10, 10, 10} << 400.0
        << std::vector<double>{200, 100, 100};
    // Natural widths that add up to the width are kept as they are.
    QTest::newRow("exact fit") << std::vector<double>{100, 50} << std::vector<double>{10, 10} << 150.0
                               << std::vector<double>{100, 50};
    // The narrow columns keep their width; the two wide ones share the rest and wrap.
    QTest::newRow("too wide: the wide ones wrap")
        << std::vector<double>{60, 80, 500, 900} << std::vector<double>{20, 20, 40, 40} << 540.0
        << std::vector<double>{60, 80, 200, 200};
    // An equal share of the 440 left after the first column would be 220 each. That is below the
    // second column's minimum of 300, so it gets 300 and the third takes the remaining 140.
    QTest::newRow("not below a minimum") << std::vector<double>{60, 500, 900} << std::vector<double>{20, 300, 40}
                                         << 500.0 << std::vector<double>{60, 300, 140};
    // The minimums alone need 400 of the 200 available, so they are halved to 150 and 50.
    QTest::newRow("even the minimums do not fit")
        << std::vector<double>{600, 900} << std::vector<double>{300, 100} << 200.0 << std::vector<double>{150, 50};
    // No columns give no widths.
    QTest::newRow("no columns") << std::vector<double>{} << std::vector<double>{} << 200.0 << std::vector<double>{};
}

void TestPrintPages::columnsFitThePage() {
    QFETCH(std::vector<double>, natural);
    QFETCH(std::vector<double>, minimum);
    QFETCH(double, width);
    QFETCH(std::vector<double>, widths);
    const std::vector<double> fitted = PrintPages::fitColumns(natural, minimum, width);
    QCOMPARE(fitted.size(), widths.size());
    for (size_t i = 0; i < widths.size(); ++i)
        QVERIFY2(std::abs(fitted[i] - widths[i]) < 0.01,
                 qPrintable(QStringLiteral("column %1 is %2, not %3").arg(i).arg(fitted[i]).arg(widths[i])));
}

// Only a core application is created: these functions take plain numbers and a locale.
QTEST_GUILESS_MAIN(TestPrintPages)
#include "tst_print_pages.moc"
