#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class PaymentGrid;

// Where the money goes: the grid's records summed per creditor and month in one pass, and what the charts
// and the totals table make of that.
//
// Amounts are whole cents from start to end, so that sums come out exactly: the amount text is read as the
// report reads it (its leading number, "." the decimal point, 0 when it is none), a third decimal rounds half
// away from zero. A record whose date cannot be read counts in no month: it is only counted as undated.

namespace PaymentAmounts {
// The amount text's value in cents. Amounts beyond a hundred billion are held at that bound.
qint64 centsOf(QByteArrayView amount);
// The report's amount form: "$", then the amount with two decimals, "." and no grouping ("$-3.50").
QString text(qint64 cents);
} // namespace PaymentAmounts

// Count, sum, smallest and largest of some payments. Sums stop at the largest cents a qint64 holds.
struct PaymentFigures {
    qint64 count = 0;
    qint64 sum = 0;
    qint64 smallest = 0;
    qint64 largest = 0;

    void add(qint64 cents);
    void add(const PaymentFigures& other);
    // The exact sum divided by the count, rounded half away from zero to the cent; 0 without payments.
    qint64 average() const;
    bool operator==(const PaymentFigures&) const = default;
};

// A month as one number: year * 12 + month - 1, so that months follow one another across years.
constexpr int monthIndex(int year, int month) {
    return year * 12 + month - 1;
}
inline int monthIndex(const QDate& date) {
    return monthIndex(date.year(), date.month());
}
inline int yearOfMonth(int month) {
    return month >= 0 ? month / 12 : (month - 11) / 12;
}
inline int monthOfYear(int month) {
    return month - yearOfMonth(month) * 12 + 1;
}

// The months a chart shows, inclusive, and whether its bars are months or whole years.
struct ChartSpan {
    int firstMonth = 0;
    int lastMonth = -1;
    bool byYear = false;

    static ChartSpan lastTwelveMonths(const QDate& today);
    static ChartSpan year(int year);
    // Every month of the totals, a bar for each year.
    static ChartSpan allYears();
    bool contains(int month) const { return month >= firstMonth && month <= lastMonth; }
    bool operator==(const ChartSpan&) const = default;
};

class PaymentTotals {
public:
    // One pass over the grid's bytes: nothing is allocated per record, only per new creditor and month.
    static PaymentTotals of(const PaymentGrid& grid, const QLocale& locale = QLocale());

    // Every creditor of the records, in the order of the grid's creditor sort.
    const QStringList& creditors() const { return m_creditors; }
    int creditorIndex(const QString& name) const { return int(m_creditors.indexOf(name)); }
    // One creditor's payments in one month.
    struct Cell {
        int creditor = 0;
        int month = 0;
        PaymentFigures figures;
    };
    // By creditor, then month; only months with payments.
    const std::vector<Cell>& cells() const { return m_cells; }
    // The years with dated payments, ascending.
    QList<int> years() const;
    int firstMonth() const { return m_firstMonth; }
    int lastMonth() const { return m_lastMonth; }
    // Records counted in no month, as their date cannot be read.
    qint64 undated() const { return m_undated; }
    qint64 records() const { return m_records; }
    // A span's figures for one creditor, or for all when creditor is -1.
    PaymentFigures figures(const ChartSpan& span, int creditor = -1) const;

private:
    QStringList m_creditors;
    std::vector<Cell> m_cells;
    int m_firstMonth = 0;
    int m_lastMonth = -1;
    qint64 m_undated = 0;
    qint64 m_records = 0;
};

// The stacked bars of a span: a bar for each month (or year), a stack for each of the eight creditors with the
// largest sum over the span, largest first, and one "Others" for the rest. Of two creditors with the same sum
// the one first in the creditors' order is named.
struct ChartBars {
    static constexpr int NamedCreditors = 8;
    QList<int> periods; // month indices, or years for a span by year
    QStringList labels; // "Jan 2026", or "2026"
    struct Stack {
        QString name;
        int creditor = -1; // -1 for "Others"
        std::vector<PaymentFigures> byPeriod;
    };
    std::vector<Stack> stacks;

    static ChartBars of(const PaymentTotals& totals, const ChartSpan& span, const QLocale& locale = QLocale());
    // The first and last day of a bar.
    QDate firstDay(int bar) const;
    QDate lastDay(int bar) const;
    bool byYear = false;
};

// The totals table: per creditor and year the count, sum, average, smallest and largest, each creditor's
// years followed by its "All" row when it paid in more than one year, and last the same for all creditors.
// creditor -1 takes every creditor.
struct TotalsRow {
    int creditor = -1; // -1: all creditors
    int year = 0;      // 0: all years of the span
    PaymentFigures figures;
};
std::vector<TotalsRow> totalsOf(const PaymentTotals& totals, const ChartSpan& span, int creditor = -1);
// The same as texts, in the report's amount form, the first row the headers: Creditor, Year, Count, Sum,
// Average, Smallest, Largest.
QList<QStringList> totalsRows(const PaymentTotals& totals, const ChartSpan& span = ChartSpan::allYears(),
                              int creditor = -1);

// One creditor's payments by date, in the span, for the chart of that creditor.
struct DatedPayment {
    QDate date;
    qint64 cents = 0;
};
std::vector<DatedPayment> paymentsOf(const PaymentGrid& grid, const QString& creditor, const ChartSpan& span,
                                     const QLocale& locale = QLocale());
