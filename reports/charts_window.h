#pragma once

#include "reports/print_commands.h"
#include "store/payment_filter.h"
#include "store/payment_totals.h"

#include <memory>
#include <QDate>
#include <QLocale>
#include <QWidget>

class PaymentGrid;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TotalsModel;

// Where the money goes: the payments of a span stacked by creditor month by month (or year by year), one
// creditor's payments by date with their average, and beside each chart a table of totals. A click on a bar,
// a creditor in a legend or a row of a table asks for the grid to show those records; hovering over a bar or
// a payment shows its exact figure. Esc closes the window.
//
// The charts follow the grid: a record added, removed or loaded is in them at once.
class ChartsWindow final : public QWidget {
    Q_OBJECT

public:
    ChartsWindow(const PaymentGrid& grid, const QDate& today, QWidget* parent = nullptr,
                 const QLocale& locale = QLocale());

    // Sums the grid afresh; today decides the last twelve months.
    void refresh(const QDate& today);
    const PaymentTotals& totals() const { return m_totals; }
    const ChartBars& bars() const { return m_bars; }
    ChartSpan span() const;
    // What hovering shows over a bar's piece, and over a payment of the creditor's chart.
    QString barTip(int stack, int bar) const;
    QString paymentTip(int payment) const;
    // What a click on a bar's piece asks the grid for; a stack of -1 is the whole bar.
    PaymentQuery barQuery(int stack, int bar) const;
    // A click on a bar's piece, as the chart reports it.
    void barClicked(int stack, int bar);
    // The totals go to paper or to a PDF once the window knows how to print; the buttons show from then on.
    void setPrinting(const PrintContext& context);
    // What the printout holds: the totals table of the page shown, under the span in words.
    PrintDocument printDocument() const;

    QComboBox* SpanChoice = nullptr;
    QTabWidget* Pages = nullptr;
    QChartView* MonthChart = nullptr;
    QTableView* MonthTotals = nullptr;
    QComboBox* CreditorChoice = nullptr;
    QChartView* CreditorChart = nullptr;
    QTableView* CreditorTotals = nullptr;
    QLabel* UndatedNote = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPdf = nullptr;

Q_SIGNALS:
    // The grid is to show these records.
    void filterRequested(const PaymentQuery& query);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildMonthPage();
    QWidget* buildCreditorPage();
    void fillSpans();
    void showSpan();
    void showCreditor();
    void drawBars();
    void drawCreditor();
    void restyle();
    void rowChosen(const TotalsModel& model, const QModelIndex& index);
    // The span's first and last day, within a year when one is given; invalid ends are open.
    std::pair<QDate, QDate> daysOf(int year) const;
    void scheduleRefresh();
    QString spanInWords() const;

    const PaymentGrid& m_grid;
    QLocale m_locale;
    QDate m_today;
    PaymentTotals m_totals;
    ChartBars m_bars;
    std::vector<DatedPayment> m_payments;
    qint64 m_average = 0;
    TotalsModel* m_monthModel = nullptr;
    TotalsModel* m_creditorModel = nullptr;
    bool m_refreshDue = false;
    std::unique_ptr<PrintCommands> m_print;
};
