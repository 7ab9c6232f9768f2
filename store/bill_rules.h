#pragma once

#include "store/write_result.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

class PaymentGrid;

// Bills that come due: one rule per creditor, kept in data/bills.dat (or in the encrypted creditor list while
// that is on), one line a creditor in the program's plain-text style:
//
//   Creditor|kind|day|every|from|amount|remind
//   Visa|month|15|1|2026-01|120.00|5
//   Water|months|31|3|2026-02||5
//   Insurance|year|1|12|2026-03|480.00|14
//
// kind is "month" (every month), "months" (every `every` months) or "year" (every 12 months); day is the day
// of the month the bill falls on (a day past a month's end means its last day); from is the year and month of
// the first due date, from which the months are counted; amount is empty or the log's two-decimal text;
// remind is how many days before the due date the bill is shown. A later kind is a new word: a line this
// version does not understand is ignored and written back as it came.
namespace Bills {

enum class Kind { Month, Months, Year };

struct Rule {
    QString creditor;
    Kind kind = Kind::Month;
    int day = 1;    // 1 to 31
    int every = 1;  // months between due dates: 1 for Month, 12 for Year
    QDate from;     // the first day of the month of the first due date
    QString amount; // "" or two decimals, as the log keeps amounts
    int remind = 5; // days
    bool operator==(const Rule&) const = default;
};

constexpr int DefaultRemind = 5;
constexpr int MaxRemind = 365;
constexpr int MaxEvery = 120;

// The rule's k-th due date (k from 0; -1 is the due date before the first, which opens the first period).
QDate dueDate(const Rule& rule, int k);
// Whether the rule's fields can stand in a line and make sense (a name without "|", a day of 1 to 31, ...).
bool isValid(const Rule& rule);
// "Every month on day 15", "Every 3 months on day 31", "Every year on 1 March".
QString describe(const Rule& rule);

// The rules file's lines as they came: each line's bytes (without its line break) and, when it is understood,
// its rule. Written back line by line, so what was read is written byte for byte.
class Book {
public:
    static Book parse(QByteArrayView bytes);
    QByteArray bytes() const;

    // The understood rules, one per creditor (the last line of a name wins), in file order.
    QList<Rule> rules() const;
    std::optional<Rule> rule(const QString& creditor) const;
    // Puts the rule in place of the creditor's line (or at the end); false when it cannot be stored.
    bool set(const Rule& rule);
    // Takes every line of the creditor out; false when there was none.
    bool remove(const QString& creditor);
    bool isEmpty() const { return m_lines.isEmpty(); }
    bool operator==(const Book&) const = default;

private:
    struct Line {
        QByteArray bytes;
        std::optional<Rule> rule;
        bool operator==(const Line&) const = default;
    };
    QList<Line> m_lines;
};

std::optional<Rule> parseLine(QByteArrayView line);
// None when the rule holds a character the file cannot carry.
std::optional<QByteArray> formatLine(const Rule& rule);

// data/bills.dat. A missing file is an empty book; a link or anything but a file under the name is not read.
Book readFile(const QString& path);
// Written whole, owner-only, in place of the old file only once complete; an empty book removes the file.
WriteResult writeFile(const QString& path, const Book& book);

// For every rule, in the rules' order, the dates of the payments to its creditor (the exact name as the grid
// holds it) that can pay one of its bills: those on or after the due date before the first. One pass over the
// grid's bytes; sorted.
std::vector<std::vector<QDate>> paymentDates(const PaymentGrid& grid, const QList<Rule>& rules);

enum class State { Later, Due, Overdue };

struct Bill {
    Rule rule;
    QDate due;    // the bill in question: the first that no payment has paid
    int days = 0; // from today to the due date; negative when late
    State state = State::Later;
};

// The bill in question of one rule on the given day. Each payment pays one bill: the due dates are taken in
// order, each paid by the earliest payment not used yet that is dated on or after the due date before it. The
// first due date left unpaid is the bill: overdue after that date, due from `remind` days before it.
//
// logSince is the day the log was last stored away and begun anew (at the start of a year): the payments
// before it are no longer in the log, so the bills due before it count as settled rather than as a year of
// overdue bills.
Bill billOf(const Rule& rule, const std::vector<QDate>& sortedPayments, const QDate& today, const QDate& logSince = {});

// "Due today", "3 days left", "1 day late".
QString daysText(int days);

// Every rule's bill, overdue first (the latest first), then due and later ones by date; only those due and
// overdue unless all is asked for.
QList<Bill> bills(const QList<Rule>& rules, const std::vector<std::vector<QDate>>& payments, const QDate& today,
                  bool all, const QDate& logSince = {});

} // namespace Bills
