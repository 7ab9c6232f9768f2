/*
 * Reads, checks, writes and applies the bill rules. parseLine and formatLine turn one
 * "|"-separated line into a Rule and back, and both pass through isValid. Book keeps each line's
 * bytes beside its parsed rule, so a line that gives no rule is still written back. readFile and
 * writeFile move a Book to and from disk. paymentDates makes one pass over the payment grid and
 * collects each rule's sorted payment dates, which billOf and bills then match to due dates in
 * order to find each rule's first unpaid bill.
 */
#include "store/bill_rules.h"

#include "store/date_text.h"
#include "store/log_file.h"
#include "store/payment_grid.h"
#include "store/text_codec.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QLocale>

namespace Bills {

namespace {

// One mebibyte: a larger file is not read at all, and the read itself stops at this size.
constexpr qint64 MaxFileSize = 1 << 20; // a few hundred rules are a few kilobytes

QByteArrayView kindWord(Kind kind) {
    switch (kind) {
    case Kind::Month:
        return "month";
    case Kind::Months:
        return "months";
    case Kind::Year:
        return "year";
    }
    return {};
}

// The match is exact and case-sensitive, so "Month" gives no kind and its line stays unparsed.
std::optional<Kind> kindOf(QByteArrayView word) {
    for (Kind kind : {Kind::Month, Kind::Months, Kind::Year}) {
        if (word == kindWord(kind))
            return kind;
    }
    return std::nullopt;
}

// Plain decimal digits only: no sign, no blank, nothing a number reader would forgive.
std::optional<int> digits(QByteArrayView field, int most) {
    // At most four digits, so the value stays at or below 9999 and cannot overflow; leading zeros
    // are allowed, so "0015" reads as 15.
    if (field.isEmpty() || field.size() > 4)
        return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > most)
        return std::nullopt;
    return value;
}

// The log's amount form: digits, a point, two digits, an optional minus in front.
bool isAmount(QStringView text) {
    // For "-120.00" the minus is dropped and the point sits at index 3 of 6, which is size minus
    // 3. ".50" fails because nothing comes before the point, and "12.5" fails because only one
    // digit follows it.
    if (text.startsWith(u'-'))
        text = text.mid(1);
    const qsizetype point = text.indexOf(u'.');
    if (point < 1 || point != text.size() - 3)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

// A date cell as the date text writes it, read from the grid's bytes without a copy.
QDate cellDate(QByteArrayView cell, const std::array<char16_t, 3>& order) {
    int values[3] = {0, 0, 0};
    int part = 0;
    int length = 0;
    for (char c : cell) {
        if (c == '/') {
            if (length == 0 || ++part > 2)
                return {};
            length = 0;
        } else if (c >= '0' && c <= '9' && length < 5) {
            values[part] = values[part] * 10 + (c - '0');
            ++length;
        } else if (c != ' ') {
            return {};
        }
    }
    if (part != 2 || length == 0)
        return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[size_t(i)] == u'd')
            day = values[i];
        else if (order[size_t(i)] == u'M')
            month = values[i];
        else
            year = values[i];
    }
    return QDate(year, month, day);
}

} // namespace

// Because from is always the first of a month, adding whole months cannot overshoot. The day is
// then cut to the month's length. For day 31, every 3 and from 2026-02: k=0 gives 2026-02-28, k=1
// gives 2026-05-31 and k=-1 gives 2025-11-30.
QDate dueDate(const Rule& rule, int k) {
    const QDate month = rule.from.addMonths(k * rule.every);
    return QDate(month.year(), month.month(), std::min(rule.day, month.daysInMonth()));
}

bool isValid(const Rule& rule) {
    if (rule.creditor.isEmpty() || !TextCodec::isStorable(rule.creditor, TextCodec::Field::NoSeparator))
        return false;
    // dueDate counts months from `from`, so it must be the first of a month.
    if (rule.day < 1 || rule.day > 31 || !rule.from.isValid() || rule.from.day() != 1)
        return false;
    if (rule.remind < 0 || rule.remind > MaxRemind)
        return false;
    if (!rule.amount.isEmpty() && !isAmount(rule.amount))
        return false;
    // The kind fixes the interval: Month allows only 1, Year allows only 12, and Months allows 1
    // to MaxEvery.
    switch (rule.kind) {
    case Kind::Month:
        return rule.every == 1;
    case Kind::Year:
        return rule.every == 12;
    case Kind::Months:
        return rule.every >= 1 && rule.every <= MaxEvery;
    }
    return false;
}

QString describe(const Rule& rule) {
    switch (rule.kind) {
    case Kind::Month:
        return QStringLiteral("Every month on day %1").arg(rule.day);
    case Kind::Months:
        return QStringLiteral("Every %1 months on day %2").arg(rule.every).arg(rule.day);
    // The C locale keeps the month name in English whatever the user's settings are.
    case Kind::Year:
        return QStringLiteral("Every year on %1 %2")
            .arg(rule.day)
            .arg(QLocale::c().standaloneMonthName(rule.from.month(), QLocale::LongFormat));
    }
    return {};
}

std::optional<Rule> parseLine(QByteArrayView line) {
    QByteArrayView fields[7];
    qsizetype count = 0;
    qsizetype start = 0;
    // Running to i == size closes the last field. An eighth "|" or fewer than seven fields gives
    // no rule. "Water|months|31|3|2026-02||5" gives an empty amount in field 5.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '|') {
            if (count == 7)
                return std::nullopt;
            fields[count++] = line.sliced(start, i - start);
            start = i + 1;
        }
    }
    if (count != 7)
        return std::nullopt;
    Rule rule;
    rule.creditor = TextCodec::decode(fields[0]);
    const std::optional<Kind> kind = kindOf(fields[1]);
    const std::optional<int> day = digits(fields[2], 31);
    const std::optional<int> every = digits(fields[3], MaxEvery);
    const std::optional<int> remind = digits(fields[6], MaxRemind);
    const QByteArrayView from = fields[4];
    // `from` must read as "yyyy-MM", seven bytes with the dash at index 4.
    if (!kind || !day || !every || !remind || from.size() != 7 || from[4] != '-')
        return std::nullopt;
    const std::optional<int> year = digits(from.first(4), 9999);
    // Month "00" passes here, but it makes an invalid QDate that isValid then rejects.
    const std::optional<int> month = digits(from.last(2), 12);
    if (!year || !month)
        return std::nullopt;
    rule.kind = *kind;
    rule.day = *day;
    rule.every = *every;
    rule.from = QDate(*year, *month, 1);
    rule.amount = TextCodec::decode(fields[5]);
    rule.remind = *remind;
    // isValid catches what the field checks leave open: an empty creditor, day 0, and an interval
    // that does not suit the kind.
    if (!isValid(rule))
        return std::nullopt;
    return rule;
}

std::optional<QByteArray> formatLine(const Rule& rule) {
    // Only a rule that parseLine would accept is ever written out.
    if (!isValid(rule))
        return std::nullopt;
    const std::optional<QByteArray> name = TextCodec::encode(rule.creditor);
    if (!name)
        return std::nullopt;
    QByteArray line = *name;
    // toLatin1 is enough for the amount because isValid has limited it to digits, a point and a
    // minus. The field order mirrors the order parseLine reads.
    line += '|' + kindWord(rule.kind).toByteArray() + '|' + QByteArray::number(rule.day) + '|' +
            QByteArray::number(rule.every) + '|' + rule.from.toString(QStringLiteral("yyyy-MM")).toLatin1() + '|' +
            rule.amount.toLatin1() + '|' + QByteArray::number(rule.remind);
    return line;
}

Book Book::parse(QByteArrayView bytes) {
    Book book;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        // Both "\n" and "\r\n" endings are read. Empty lines are dropped and are not kept in the
        // book.
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        if (line.isEmpty())
            continue;
        // Every non-empty line is kept, together with its rule or none, so unparsed lines survive
        // a rewrite.
        book.m_lines.append({line.toByteArray(), parseLine(line)});
    }
    return book;
}

QByteArray Book::bytes() const {
    QByteArray bytes;
    for (const Line& line : m_lines)
        bytes += line.bytes + "\r\n";
    return bytes;
}

QList<Rule> Book::rules() const {
    QList<Rule> rules;
    for (const Line& line : m_lines) {
        if (!line.rule)
            continue;
        // A later line of a creditor overwrites the earlier rule in the earlier rule's place.
        // Lines A1, B, A2 give A2 then B.
        const auto same = std::find_if(rules.begin(), rules.end(),
                                       [&](const Rule& rule) { return rule.creditor == line.rule->creditor; });
        if (same != rules.end())
            *same = *line.rule;
        else
            rules.append(*line.rule);
    }
    return rules;
}

std::optional<Rule> Book::rule(const QString& creditor) const {
    std::optional<Rule> found;
    for (const Line& line : m_lines) {
        // Keeps the last match, agreeing with rules().
        if (line.rule && line.rule->creditor == creditor)
            found = line.rule;
    }
    return found;
}

bool Book::set(const Rule& rule) {
    const std::optional<QByteArray> bytes = formatLine(rule);
    // If the rule cannot be formatted, the book is left unchanged.
    if (!bytes)
        return false;
    const Line line{*bytes, rule};
    const auto same = [&](const Line& l) { return l.rule && l.rule->creditor == rule.creditor; };
    qsizetype at = -1;
    // Finds the last line of this creditor, the one that rules() reports. Unparsed lines never
    // match.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (same(m_lines[i]))
            at = i;
    }
    if (at < 0) {
        m_lines.append(line);
        return true;
    }
    m_lines[at] = line;
    // Earlier lines of the name were shadowed by the last one: one rule per creditor.
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (same(m_lines[i]))
            m_lines.removeAt(i);
    }
    return true;
}

bool Book::remove(const QString& creditor) {
    return m_lines.removeIf([&](const Line& line) { return line.rule && line.rule->creditor == creditor; }) > 0;
}

Book readFile(const QString& path) {
    const QFileInfo info(path);
    // A missing path fails isFile, so it gives an empty book just as a link or an oversized file
    // does.
    if (info.isSymLink() || !info.isFile() || info.size() > MaxFileSize)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is capped too, in case the file grew after the size check.
    return Book::parse(file.read(MaxFileSize));
}

WriteResult writeFile(const QString& path, const Book& book) {
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return WriteError::NotRegularFile;
    // An empty book removes the file instead of leaving an empty one; a book that is empty and a
    // file that is missing together count as success.
    if (book.isEmpty()) {
        if (info.exists() && !QFile::remove(path))
            return WriteError::NotWritable;
        return WriteError::None;
    }
    return replaceWhole(path, book.bytes());
}

std::vector<std::vector<QDate>> paymentDates(const PaymentGrid& grid, const QList<Rule>& rules) {
    std::vector<std::vector<QDate>> dates(size_t(rules.size()));
    if (rules.isEmpty())
        return dates;
    std::vector<QByteArray> names;
    std::vector<QDate> earliest;
    for (const Rule& rule : rules) {
        // A name that cannot be encoded becomes empty. Empty grid cells are skipped, so such a
        // rule gathers no payments.
        names.push_back(TextCodec::encode(rule.creditor).value_or(QByteArray()));
        earliest.push_back(dueDate(rule, -1));
    }
    // A million rows are looked at, so no row compares its creditor with every rule's name: a name of another
    // length goes at once, the others by one hash into an open table (a quarter full) of the names' hashes,
    // and only a row of a rule's creditor compares its bytes.
    struct Slot {
        size_t hash = 0;
        int rule = -1;
    };
    // The table is a power of two at least four times the number of names. Three rules give
    // bit_ceil(12) = 16 slots and a mask of 15, so empty slots always remain and every probe ends.
    const size_t mask = std::bit_ceil(names.size() * 4) - 1;
    std::vector<Slot> table(mask + 1);
    // Lengths of 255 and above share bit 255, so long names simply go on to the hash check.
    std::bitset<256> lengths;
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t hash = qHash(QByteArrayView(names[i]));
        size_t at = hash & mask;
        while (table[at].rule >= 0)
            at = (at + 1) & mask;
        table[at] = {hash, int(i)};
        lengths.set(size_t(std::min<qsizetype>(names[i].size(), 255)));
    }
    const std::array<char16_t, 3> order = DateText::partOrder();
    const int rows = grid.rows();
    // Row 0 is never read.
    for (int row = 1; row < rows; ++row) {
        const QByteArrayView creditor = grid.cellBytes(row, PaymentGrid::Creditor);
        if (creditor.isEmpty() || !lengths.test(size_t(std::min<qsizetype>(creditor.size(), 255))))
            continue;
        const size_t hash = qHash(creditor);
        int found = -1;
        for (size_t at = hash & mask; table[at].rule >= 0; at = (at + 1) & mask) {
            if (table[at].hash == hash && names[size_t(table[at].rule)] == creditor) {
                found = table[at].rule;
                break;
            }
        }
        if (found < 0)
            continue;
        const size_t i = size_t(found);
        const QDate date = cellDate(grid.cellBytes(row, PaymentGrid::Date), order);
        // A payment dated before the due date that opens the first period can pay none of the
        // rule's bills, so it is dropped here.
        if (date.isValid() && date >= earliest[i])
            dates[i].push_back(date);
    }
    for (std::vector<QDate>& list : dates)
        std::sort(list.begin(), list.end());
    return dates;
}

Bill billOf(const Rule& rule, const std::vector<QDate>& sortedPayments, const QDate& today, const QDate& logSince) {
    Bill bill;
    bill.rule = rule;
    int first = 0;
    // Due dates before logSince count as settled. The loop ends because the due dates rise by at
    // least one month each step.
    while (logSince.isValid() && dueDate(rule, first) < logSince)
        ++first;
    size_t next = 0;
    // Bill k can be paid by any unused payment dated on or after due date k-1. Take a monthly rule
    // with day 15 from 2026-01 and payments on Jan 10 and Feb 20. Jan 10 pays the Jan 15 bill, Feb
    // 20 pays Feb 15, and Mar 15 is then the bill. The loop ends once the payments run out.
    for (int k = first;; ++k) {
        const QDate opens = dueDate(rule, k - 1);
        while (next < sortedPayments.size() && sortedPayments[next] < opens)
            ++next;
        if (next == sortedPayments.size()) {
            bill.due = dueDate(rule, k);
            break;
        }
        ++next; // this payment pays the k-th bill
    }
    // With remind 5 and the bill due on Mar 15, today Mar 12 gives 3, which is Due. Mar 16 gives
    // -1, which is Overdue.
    bill.days = int(today.daysTo(bill.due));
    if (bill.days < 0)
        bill.state = State::Overdue;
    else if (bill.days <= rule.remind)
        bill.state = State::Due;
    else
        bill.state = State::Later;
    return bill;
}

QString daysText(int days) {
    if (days == 0)
        return QStringLiteral("Due today");
    // -1 gives "1 day late", and 3 gives "3 days left".
    const int count = std::abs(days);
    const QString unit = count == 1 ? QStringLiteral("day") : QStringLiteral("days");
    return QStringLiteral("%1 %2 %3").arg(count).arg(unit, days > 0 ? QStringLiteral("left") : QStringLiteral("late"));
}

QList<Bill> bills(const QList<Rule>& rules, const std::vector<std::vector<QDate>>& payments, const QDate& today,
                  bool all, const QDate& logSince) {
    QList<Bill> list;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        static const std::vector<QDate> none;
        // A rule with no payment list of its own is given the empty list.
        const Bill bill = billOf(rules[i], size_t(i) < payments.size() ? payments[size_t(i)] : none, today, logSince);
        if (all || bill.state != State::Later)
            list.append(bill);
    }
    // Overdue bills come first, then each group runs by earlier due date. The stable sort keeps
    // rule order where due dates are equal.
    std::stable_sort(list.begin(), list.end(), [](const Bill& a, const Bill& b) {
        const bool aLate = a.state == State::Overdue;
        const bool bLate = b.state == State::Overdue;
        if (aLate != bLate)
            return aLate;
        return a.due < b.due;
    });
    return list;
}

} // namespace Bills
