/*
 * Builds payment summaries from the grid's records. PaymentTotals::of makes one pass over the raw
 * cell bytes: it reads each amount into cents with centsOf and each date into a month index with
 * DateReader, and gathers PaymentFigures per creditor and month in a hash map. It then ranks
 * creditors by the grid's text sort and sorts the cells by creditor, then month. ChartBars::of,
 * totalsOf, totalsRows and PaymentTotals::figures only read those sorted cells. paymentsOf goes
 * back to the grid for one creditor's dated payments.
 */
#include "store/payment_totals.h"

#include "store/date_text.h"
#include "store/payment_grid.h"
#include "store/sort_keys.h"
#include "store/text_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The bound in cents is 10^13. Because centsOf clamps to it at each digit, units * 10 + 9 and
// units * 100 stay far inside a qint64.
constexpr qint64 MaxCents = 10'000'000'000'000LL; // a hundred billion

// __builtin_add_overflow reports whether the true sum left the range. When it does, a and b share
// b's sign, so b alone tells which end to stop at. For example, LLONG_MAX + 1 gives LLONG_MAX.
qint64 saturatedSum(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
}

// Reads the program's date texts straight from the log's bytes: three runs of digits joined by "/", in the
// locale's order. Anything else goes the long way, through the same reading as the report's.
class DateReader {
public:
    // The loop below sets all three slots of m_part from the locale's part order. For the order d,
    // M, y, a text "31/12/2025" fills value {31, 12, 2025}.
    explicit DateReader(const QLocale& locale)
        : m_locale(locale) {
        const auto order = DateText::partOrder(locale);
        for (size_t i = 0; i < 3; ++i)
            m_part[i] = order[i] == u'd' ? 0 : order[i] == u'M' ? 1 : 2;
    }

    // The month index, or no value when the text is no date. The plain form is checked by hand: a QDate would
    // cost a calendar conversion for each of a million records.
    std::optional<int> month(QByteArrayView text) const {
        // The value slots are 0 day, 1 month, 2 year, so isDay takes them as year, month, day. For
        // "31/12/2025" the result is monthIndex(2025, 12) = 2025 * 12 + 11 = 24311.
        int value[3] = {0, 0, 0};
        if (readPlain(text, value)) {
            if (!isDay(value[2], value[1], value[0]))
                return std::nullopt;
            return monthIndex(value[2], value[1]);
        }
        // Any text that is not three plain digit runs is decoded and given to DateText::parse.
        // Whatever it rejects counts as undated.
        const QDate day = DateText::parse(TextCodec::decode(text), m_locale);
        if (!day.isValid())
            return std::nullopt;
        return monthIndex(day);
    }

    std::optional<QDate> date(QByteArrayView text) const {
        int value[3] = {0, 0, 0};
        if (readPlain(text, value)) {
            if (!isDay(value[2], value[1], value[0]))
                return std::nullopt;
            return QDate(value[2], value[1], value[0]);
        }
        const QDate day = DateText::parse(TextCodec::decode(text), m_locale);
        if (!day.isValid())
            return std::nullopt;
        return day;
    }

private:
    // The table allows February 29 in every year, and the leap test below then narrows it.
    // 29/02/2000 passes, while 29/02/1900 fails because 1900 is divisible by 100 but not by 400.
    static bool isDay(int year, int month, int day) {
        static constexpr int Days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (year < 1 || month < 1 || month > 12 || day < 1 || day > Days[month - 1])
            return false;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month != 2 || day <= 28 || leap;
    }

    // Three runs of digits joined by "/", each put in its place (0 day, 1 month, 2 year).
    bool readPlain(QByteArrayView text, int (&value)[3]) const {
        // A run is capped at nine digits, so a number never exceeds 999,999,999 and fits an int. A
        // tenth digit, a "/" before any digit, a third "/" or any other byte makes the whole text
        // fall back to the long reading.
        int part = 0;
        int digits = 0;
        int number = 0;
        for (const char c : text) {
            if (c >= '0' && c <= '9' && digits < 9) {
                number = number * 10 + (c - '0');
                ++digits;
            } else if (c == '/' && digits > 0 && part < 2) {
                value[m_part[part++]] = number;
                number = 0;
                digits = 0;
            } else {
                return false;
            }
        }
        // This rejects texts with fewer than two "/" and texts that end in "/". For example,
        // "12/2025" and "1/2/" both fail.
        if (part != 2 || digits == 0)
            return false;
        value[m_part[2]] = number;
        return true;
    }

    // The reader holds the locale by reference, so the locale passed in must outlive it. In this
    // file every reader lives only inside the call that received its locale.
    const QLocale& m_locale;
    size_t m_part[3] = {1, 0, 2}; // where each part of the text goes: 0 day, 1 month, 2 year
};

// A creditor's name is hashed by its length and its first and last eight bytes: a byte-by-byte hash of a million
// names took a third of the pass, and names alike in all three are rare and still told apart by the map's
// comparison. Keys are looked up by views, so a record costs no allocation.
struct NameHash {
    using is_transparent = void;
    // An empty name hashes to 0. For names shorter than eight bytes, head and tail copy the same
    // bytes and the upper bytes of each stay zero. Mixing in the size then keeps names such as
    // "ab" and "abab" apart in the hash.
    size_t operator()(std::string_view text) const noexcept {
        const size_t size = text.size();
        if (size == 0)
            return 0;
        const size_t part = std::min<size_t>(size, 8);
        quint64 head = 0, tail = 0;
        std::memcpy(&head, text.data(), part);
        std::memcpy(&tail, text.data() + size - part, part);
        quint64 hash = (size + 1) * 0x9E3779B97F4A7C15ULL;
        hash ^= head * 0xC2B2AE3D27D4EB4FULL;
        hash = (hash << 31 | hash >> 33) ^ (tail * 0x165667B19E3779F9ULL);
        return size_t(hash ^ (hash >> 29));
    }
};

// The view shares the grid's bytes, so it stays valid only while the grid is not changed.
std::string_view view(QByteArrayView bytes) {
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace

namespace PaymentAmounts {

// Leading spaces and tabs are skipped and one sign is taken. Integer digits are then read, and up
// to three decimals are kept while later decimals are skipped. Reading stops at the first other
// byte, so "abc" is 0 and "12kg" is 1200. For example, "-12.345" gives 1200 + 30 + 4 + 1 = 1235,
// which is returned as -1235. Rounding works on the magnitude before the sign is applied, so
// halves go away from zero.
qint64 centsOf(QByteArrayView amount) {
    const char* c = amount.data();
    const char* const end = c + amount.size();
    while (c != end && (*c == ' ' || *c == '\t'))
        ++c;
    bool negative = false;
    if (c != end && (*c == '-' || *c == '+')) {
        negative = *c == '-';
        ++c;
    }
    qint64 units = 0;
    while (c != end && *c >= '0' && *c <= '9') {
        units = std::min(units * 10 + (*c - '0'), MaxCents);
        ++c;
    }
    int decimals[3] = {0, 0, 0};
    if (c != end && *c == '.') {
        ++c;
        for (int i = 0; c != end && *c >= '0' && *c <= '9'; ++i, ++c) {
            if (i < 3)
                decimals[i] = *c - '0';
        }
    }
    qint64 cents = std::min(units * 100 + decimals[0] * 10 + decimals[1] + (decimals[2] >= 5 ? 1 : 0), MaxCents);
    return negative ? -cents : cents;
}

QString text(qint64 cents) {
    // The magnitude is taken in unsigned arithmetic so that LLONG_MIN needs no signed negation.
    // For example, -350 becomes "$-3.50", and a remainder of 5 is padded to "05".
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const quint64 part = magnitude % 100;
    return QStringLiteral("$") + (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) +
           u'.' + QString::number(part).rightJustified(2, u'0');
}

} // namespace PaymentAmounts

void PaymentFigures::add(qint64 cents) {
    // With no payments yet, the first amount becomes both the smallest and the largest, even if it
    // is zero or negative.
    if (count == 0 || cents < smallest)
        smallest = cents;
    if (count == 0 || cents > largest)
        largest = cents;
    ++count;
    sum = saturatedSum(sum, cents);
}

void PaymentFigures::add(const PaymentFigures& other) {
    // Merging empty figures changes nothing, so their zero smallest and largest never leak in.
    if (other.count == 0)
        return;
    if (count == 0 || other.smallest < smallest)
        smallest = other.smallest;
    if (count == 0 || other.largest > largest)
        largest = other.largest;
    count += other.count;
    sum = saturatedSum(sum, other.sum);
}

qint64 PaymentFigures::average() const {
    if (count == 0)
        return 0;
    // Integer division truncates toward zero, so the rest has the sign of the sum. With sum 5 and
    // count 2, whole is 2 and rest is 1, and 1 >= 1 gives 3. With sum -5 the result is -3. With
    // sum 7 and count 3, rest 1 < 2 keeps 2.
    const qint64 whole = sum / count;
    const qint64 rest = sum % count; // of the sign of the sum
    // Half away from zero: the rest counts when it is at least half the count.
    if (rest > 0 && rest >= count - rest)
        return whole + 1;
    if (rest < 0 && -rest >= count + rest)
        return whole - 1;
    return whole;
}

ChartSpan ChartSpan::lastTwelveMonths(const QDate& today) {
    // The span runs from now - 11 to now inclusive, which is twelve months. A day in March 2026
    // gives April 2025 through March 2026.
    const int now = monthIndex(today);
    return ChartSpan{now - 11, now, false};
}

ChartSpan ChartSpan::year(int year) {
    return ChartSpan{monthIndex(year, 1), monthIndex(year, 12), false};
}

ChartSpan ChartSpan::allYears() {
    // The span contains any month index the totals can hold. Because byYear is set, ChartBars::of
    // clamps it to the totals' own months instead of looping over it.
    return ChartSpan{INT_MIN / 2, INT_MAX / 2, true};
}

PaymentTotals PaymentTotals::of(const PaymentGrid& grid, const QLocale& locale) {
    PaymentTotals totals;
    const DateReader dates(locale);
    // The map owns std::string copies of the names and is searched by string_view through the
    // transparent hash and equal_to<>. The names list holds views into the grid and is decoded to
    // QStrings before the call returns.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> creditorOf;
    std::vector<QByteArrayView> names; // by first appearance
    // A creditor's months, keyed by creditor and month in one number.
    std::unordered_map<quint64, PaymentFigures> cellOf;
    cellOf.reserve(4096);
    // Logs hold runs of one creditor and one day: the last ones are kept at hand.
    QByteArrayView lastName, lastDate;
    int lastCreditor = -1;
    // dateRead forces the first date to be read, since an empty first date would otherwise equal
    // the empty lastDate and skip the reading.
    bool dateRead = false;
    std::optional<int> lastMonth;
    // Each creditor's last month, as its payments of one month mostly follow one another among the others'.
    struct LastCell {
        int month = 0;
        PaymentFigures* figures = nullptr;
    };
    std::vector<LastCell> lastCellOf;

    // Row 0 is the header. Rows with an empty creditor are neither counted nor summed, just as
    // holdsRecord treats them.
    for (int row = 1; row < grid.rows(); ++row) {
        const QByteArrayView name = grid.cellBytes(row, PaymentGrid::Creditor);
        if (name.isEmpty())
            continue;
        ++totals.m_records;
        // A byte comparison with the previous name spares the hash lookup for runs of one
        // creditor. lastCellOf grows with names, so lastCreditor always indexes it.
        if (lastCreditor < 0 || name != lastName) {
            auto found = creditorOf.find(view(name));
            if (found == creditorOf.end()) {
                found = creditorOf.emplace(std::string(view(name)), int(names.size())).first;
                names.push_back(name);
                lastCellOf.emplace_back();
            }
            lastCreditor = found->second;
            lastName = name;
        }
        const QByteArrayView date = grid.cellBytes(row, PaymentGrid::Date);
        if (!dateRead || date != lastDate) {
            lastMonth = dates.month(date);
            lastDate = date;
            dateRead = true;
        }
        // An undated record has already been counted in m_records but gets no cell.
        if (!lastMonth) {
            ++totals.m_undated;
            continue;
        }
        LastCell& last = lastCellOf[size_t(lastCreditor)];
        // The key puts the creditor in the high 32 bits and the month, as unsigned bits, in the
        // low 32. Creditor 2 in month 24311 gives (2 << 32) | 24311. A negative month survives the
        // round trip through the qint32 cast on the way out.
        if (!last.figures || last.month != *lastMonth) {
            // Elements of an unordered map stay where they are.
            last.figures = &cellOf[(quint64(quint32(lastCreditor)) << 32) | quint32(*lastMonth)];
            last.month = *lastMonth;
        }
        last.figures->add(PaymentAmounts::centsOf(grid.cellBytes(row, PaymentGrid::Payment)));
    }

    // The creditors in the grid's creditor sort; equal names by their bytes, so the order is always the same.
    std::vector<int> order(names.size());
    // Creditors are ordered by compareText, and ties are broken by raw bytes. rank maps each
    // first-appearance index to its sorted place, so Cell.creditor indexes m_creditors.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&names](int a, int b) {
        const int compared = SortKeyMaker::compareText(names[size_t(a)], names[size_t(b)]);
        return compared != 0 ? compared < 0 : names[size_t(a)] < names[size_t(b)];
    });
    std::vector<int> rank(names.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rank[size_t(order[i])] = int(i);
        totals.m_creditors.append(TextCodec::decode(names[size_t(order[i])]));
    }

    // The hash map's order is arbitrary. Sorting by rank, then month, gives cells() a fixed order
    // and puts each creditor's cells in one ascending run.
    totals.m_cells.reserve(cellOf.size());
    for (const auto& [key, figures] : cellOf) {
        const int month = int(qint32(quint32(key & 0xffffffffU)));
        totals.m_cells.push_back(Cell{rank[size_t(key >> 32)], month, figures});
    }
    std::sort(totals.m_cells.begin(), totals.m_cells.end(), [](const Cell& a, const Cell& b) {
        return a.creditor != b.creditor ? a.creditor < b.creditor : a.month < b.month;
    });
    // m_lastMonth below m_firstMonth marks the empty state, and the first cell sets both. With no
    // cells the pair stays 0 and -1, which ChartBars::of tests for.
    for (const Cell& cell : totals.m_cells) {
        if (totals.m_lastMonth < totals.m_firstMonth) {
            totals.m_firstMonth = totals.m_lastMonth = cell.month;
        } else {
            totals.m_firstMonth = std::min(totals.m_firstMonth, cell.month);
            totals.m_lastMonth = std::max(totals.m_lastMonth, cell.month);
        }
    }
    return totals;
}

QList<int> PaymentTotals::years() const {
    QList<int> years;
    for (const Cell& cell : m_cells)
        years.append(yearOfMonth(cell.month));
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

PaymentFigures PaymentTotals::figures(const ChartSpan& span, int creditor) const {
    PaymentFigures figures;
    for (const Cell& cell : m_cells) {
        if ((creditor < 0 || cell.creditor == creditor) && span.contains(cell.month))
            figures.add(cell.figures);
    }
    return figures;
}

ChartBars ChartBars::of(const PaymentTotals& totals, const ChartSpan& span, const QLocale& locale) {
    ChartBars bars;
    bars.byYear = span.byYear;
    // The bars: every month (or year) of the span, also those without payments, so the time runs evenly.
    int first = span.firstMonth;
    int last = span.lastMonth;
    // By-year spans are cut to the totals' own months, so allYears yields one bar per year from
    // the first paid year to the last. Without cells there are no bars and no stacks.
    if (span.byYear) {
        if (totals.lastMonth() < totals.firstMonth())
            return bars;
        first = std::max(first, totals.firstMonth());
        last = std::min(last, totals.lastMonth());
        for (int year = yearOfMonth(first); year <= yearOfMonth(last); ++year) {
            bars.periods.append(year);
            bars.labels.append(QString::number(year));
        }
    } else {
        for (int month = first; month <= last; ++month) {
            bars.periods.append(month);
            bars.labels.append(
                locale.toString(QDate(yearOfMonth(month), monthOfYear(month), 1), QStringLiteral("MMM yyyy")));
        }
    }
    // The bar index counts from the first period. With bars for 2024 and 2025, any month of 2025
    // falls in bar 1.
    const auto barOf = [&](int month) {
        return span.byYear ? yearOfMonth(month) - bars.periods.value(0) : month - first;
    };

    // Each creditor's sum over the span picks the eight named ones.
    const int creditors = int(totals.creditors().size());
    // Only cells inside both the span and the bars' range count toward choosing the named
    // creditors.
    std::vector<PaymentFigures> overSpan(static_cast<size_t>(creditors));
    for (const PaymentTotals::Cell& cell : totals.cells()) {
        if (span.contains(cell.month) && cell.month >= first && cell.month <= last)
            overSpan[size_t(cell.creditor)].add(cell.figures);
    }
    std::vector<int> paid;
    for (int creditor = 0; creditor < creditors; ++creditor) {
        if (overSpan[size_t(creditor)].count > 0)
            paid.push_back(creditor);
    }
    // A stable sort by sum keeps creditors of equal sums in the creditors' order.
    std::stable_sort(paid.begin(), paid.end(),
                     [&overSpan](int a, int b) { return overSpan[size_t(a)].sum > overSpan[size_t(b)].sum; });
    // Creditors with no payment in the span keep -1 and are skipped. The first eight by sum get
    // their own stacks. Every later creditor maps to index NamedCreditors, where "Others" is
    // pushed when the ninth one is reached, so ten paying creditors give nine stacks.
    std::vector<int> stackOf(static_cast<size_t>(creditors), -1);
    for (size_t i = 0; i < paid.size(); ++i) {
        if (i < size_t(NamedCreditors)) {
            stackOf[size_t(paid[i])] = int(bars.stacks.size());
            bars.stacks.push_back(Stack{totals.creditors().at(paid[i]), paid[i], {}});
        } else {
            if (i == size_t(NamedCreditors))
                bars.stacks.push_back(Stack{QStringLiteral("Others"), -1, {}});
            stackOf[size_t(paid[i])] = NamedCreditors;
        }
    }
    for (Stack& stack : bars.stacks)
        stack.byPeriod.resize(size_t(bars.periods.size()));
    // Every stack has one figure per bar, so bars without payments hold empty figures.
    for (const PaymentTotals::Cell& cell : totals.cells()) {
        const int stack = stackOf[size_t(cell.creditor)];
        if (stack >= 0 && cell.month >= first && cell.month <= last)
            bars.stacks[size_t(stack)].byPeriod[size_t(barOf(cell.month))].add(cell.figures);
    }
    return bars;
}

QDate ChartBars::firstDay(int bar) const {
    const int period = periods.value(bar);
    return byYear ? QDate(period, 1, 1) : QDate(yearOfMonth(period), monthOfYear(period), 1);
}

QDate ChartBars::lastDay(int bar) const {
    const int period = periods.value(bar);
    if (byYear)
        return QDate(period, 12, 31);
    const QDate first(yearOfMonth(period), monthOfYear(period), 1);
    // The month's last day is its first day plus its length minus one. In February 2024 that is 1
    // + 28, the 29th.
    return first.addDays(first.daysInMonth() - 1);
}

std::vector<TotalsRow> totalsOf(const PaymentTotals& totals, const ChartSpan& span, int creditor) {
    std::vector<TotalsRow> rows;
    std::vector<TotalsRow> byYear; // all creditors, one for each year
    const auto addToYear = [&byYear](int year, const PaymentFigures& figures) {
        // byYear stays sorted by year, because each new year is inserted at its lower bound.
        auto at = std::lower_bound(byYear.begin(), byYear.end(), year,
                                   [](const TotalsRow& row, int y) { return row.year < y; });
        if (at == byYear.end() || at->year != year)
            at = byYear.insert(at, TotalsRow{-1, year, {}});
        at->figures.add(figures);
    };
    const std::vector<PaymentTotals::Cell>& cells = totals.cells();
    // Each pass takes one creditor's run of cells. The run is contiguous because cells() is sorted
    // by creditor.
    for (size_t i = 0; i < cells.size();) {
        const int who = cells[i].creditor;
        size_t end = i;
        while (end < cells.size() && cells[end].creditor == who)
            ++end;
        if (creditor >= 0 && who != creditor) {
            i = end;
            continue;
        }
        // Months ascend within the run, so a creditor's year rows come out ascending. A creditor
        // with no cell in the span adds no rows. For example, payments in 2024 and 2025 give
        // A/2024, A/2025 and then A/All.
        const size_t firstRow = rows.size();
        PaymentFigures all;
        for (; i < end; ++i) {
            const PaymentTotals::Cell& cell = cells[i];
            if (!span.contains(cell.month))
                continue;
            const int year = yearOfMonth(cell.month);
            if (rows.size() == firstRow || rows.back().year != year)
                rows.push_back(TotalsRow{who, year, {}});
            rows.back().figures.add(cell.figures);
            all.add(cell.figures);
            addToYear(year, cell.figures);
        }
        if (rows.size() - firstRow > 1)
            rows.push_back(TotalsRow{who, 0, all});
    }
    // The all-creditors rows are added only when every creditor is taken. They get an "All" row
    // only when they span more than one year.
    if (creditor < 0 && !byYear.empty()) {
        PaymentFigures all;
        for (const TotalsRow& row : byYear) {
            rows.push_back(row);
            all.add(row.figures);
        }
        if (byYear.size() > 1)
            rows.push_back(TotalsRow{-1, 0, all});
    }
    return rows;
}

QList<QStringList> totalsRows(const PaymentTotals& totals, const ChartSpan& span, int creditor) {
    QList<QStringList> rows;
    rows.append({QStringLiteral("Creditor"), QStringLiteral("Year"), QStringLiteral("Count"), QStringLiteral("Sum"),
                 QStringLiteral("Average"), QStringLiteral("Smallest"), QStringLiteral("Largest")});
    for (const TotalsRow& row : totalsOf(totals, span, creditor)) {
        const PaymentFigures& f = row.figures;
        // Creditor -1 reads "All creditors", and year 0 reads "All".
        rows.append({row.creditor < 0 ? QStringLiteral("All creditors") : totals.creditors().at(row.creditor),
                     row.year == 0 ? QStringLiteral("All") : QString::number(row.year), QString::number(f.count),
                     PaymentAmounts::text(f.sum), PaymentAmounts::text(f.average()), PaymentAmounts::text(f.smallest),
                     PaymentAmounts::text(f.largest)});
    }
    return rows;
}

std::vector<DatedPayment> paymentsOf(const PaymentGrid& grid, const QString& creditor, const ChartSpan& span,
                                     const QLocale& locale) {
    std::vector<DatedPayment> payments;
    const std::optional<QByteArray> name = TextCodec::encode(creditor);
    // An empty name is refused, because findCell with an empty view would find the rows whose
    // creditor cell is empty.
    if (!name || name->isEmpty())
        return payments;
    // findCell returns 0 when no further row matches, which ends the loop. Each search starts just
    // below the last match.
    const DateReader dates(locale);
    for (int row = grid.findCell(PaymentGrid::Creditor, *name); row > 0;
         row = grid.findCell(PaymentGrid::Creditor, *name, row + 1)) {
        // Payments with unreadable dates, or outside the span, are left out.
        const std::optional<QDate> day = dates.date(grid.cellBytes(row, PaymentGrid::Date));
        if (!day || !span.contains(monthIndex(*day)))
            continue;
        payments.push_back(DatedPayment{*day, PaymentAmounts::centsOf(grid.cellBytes(row, PaymentGrid::Payment))});
    }
    // The stable sort keeps payments of the same day in grid order.
    std::stable_sort(payments.begin(), payments.end(),
                     [](const DatedPayment& a, const DatedPayment& b) { return a.date < b.date; });
    return payments;
}
