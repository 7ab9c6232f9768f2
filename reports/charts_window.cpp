/*
 * Builds a window of two tabbed pages, each a chart beside a totals table, and keeps them in step
 * with the payment grid. refresh sums the grid into m_totals and rebuilds the span list; showSpan
 * then derives m_bars, fills the month page and the creditor list, and showCreditor fills the
 * creditor page from the chosen name, so data flows totals, then bars, then the creditor's
 * payments. Grid signals only mark a refresh as due, and one refresh runs per turn of the event
 * loop. Bars, legend markers, the line and table rows all become a PaymentQuery sent through
 * filterRequested, with dates from daysOf. Printing stays hidden until setPrinting installs
 * m_print.
 */
#include "reports/charts_window.h"

#include "reports/chart_look.h"
#include "reports/totals_model.h"
#include "store/payment_grid.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeAxis>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// A read-only table chosen one row at a time; the page builders wire clicks and Enter on a row to
// rowChosen, and Tab leaves the table instead of walking its cells.
QTableView* totalsView(const QString& name, const QString& accessibleName, TotalsModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Rows a little taller than the text: a 16-pixel font gives 24-pixel rows.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setToolTip(QStringLiteral("Click a row, or press Enter on it, to show its payments in the grid"));
    return view;
}

QChartView* chartView(const QString& name, const QString& accessibleName, QWidget* parent) {
    // The view takes ownership of the new chart, and each redraw reuses that chart instead of
    // making another.
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setRenderHint(QPainter::Antialiasing);
    // The keyboard reaches the same figures and filters through the table beside the chart.
    view->setFocusPolicy(Qt::NoFocus);
    view->setMinimumSize(360, 260);
    view->chart()->legend()->setAlignment(Qt::AlignRight);
    // Without animation, each redraw after a refresh shows its final bars at once.
    view->chart()->setAnimationOptions(QChart::NoAnimation);
    return view;
}

// The table as wide as its columns, up to half the window, so the chart takes the rest.
void fitToColumns(QTableView* view) {
    view->resizeColumnsToContents();
    const int wanted =
        view->horizontalHeader()->length() + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
    const QWidget* window = view->window();
    // Example: columns 300 wide, scroll bar 15, frame 1 make 317; in a 1240-wide window half is
    // 620, so the table is fixed at 317. Columns needing 917 get a minimum of 620 and may be
    // dragged up to 917. A window 300 wide still allows 200.
    view->setMinimumWidth(std::min(wanted, std::max(200, window->width() / 2)));
    view->setMaximumWidth(std::max(view->minimumWidth(), wanted));
}

// The chart gives up an axis it no longer shows: the axis is then the caller's to delete.
void removeAxes(QChart& chart) {
    // axes() returns a copy of the list, so removing each axis does not disturb the loop; callers
    // remove the series first so no series still refers to these axes.
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
}

qint64 msecsOf(const QDate& day) {
    // Midnight in UTC, the same reference the date axis ranges use, so a point sits on its day
    // whatever the local offset.
    return day.startOfDay(Qt::UTC).toMSecsSinceEpoch();
}

QString paymentsText(qint64 count) {
    // Zero gives "0 payments"; only a count of exactly 1 takes the singular.
    return count == 1 ? QStringLiteral("1 payment") : QString::number(count) + QStringLiteral(" payments");
}

} // namespace

ChartsWindow::ChartsWindow(const PaymentGrid& grid, const QDate& today, QWidget* parent, const QLocale& locale)
    : QWidget(parent, Qt::Window)
    , m_grid(grid)
    , m_locale(locale)
    , m_today(today) {
    setObjectName(QStringLiteral("frmCharts"));
    setWindowTitle(QStringLiteral("Charts"));
    // The models exist before the pages are built because totalsView binds each table to its
    // model.
    m_monthModel = new TotalsModel(this);
    m_creditorModel = new TotalsModel(this);

    SpanChoice = new QComboBox(this);
    SpanChoice->setObjectName(QStringLiteral("SpanChoice"));
    SpanChoice->setAccessibleName(QStringLiteral("Span"));
    auto* spanLabel = new QLabel(QStringLiteral("&Span"), this);
    spanLabel->setBuddy(SpanChoice);
    UndatedNote = new QLabel(this);
    UndatedNote->setObjectName(QStringLiteral("UndatedNote"));
    UndatedNote->hide();

    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("ChartPages"));
    Pages->addTab(buildMonthPage(), QStringLiteral("By &month"));
    Pages->addTab(buildCreditorPage(), QStringLiteral("&One creditor"));

    // The totals of the page shown go to paper or to a PDF, as the report does.
    cmdPrint = new QPushButton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Print the totals (Ctrl+P)"));
    cmdPreview = new QPushButton(QStringLiteral("Print Pre&view..."), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPdf = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    cmdPdf->setObjectName(QStringLiteral("cmdPdf"));
    // The print buttons stay hidden until setPrinting creates m_print, which their handlers call.
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPdf}) {
        button->setAutoDefault(false);
        button->hide();
    }
    connect(cmdPrint, &QPushButton::clicked, this, [this] { m_print->print(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { m_print->preview(); });
    connect(cmdPdf, &QPushButton::clicked, this, [this] { m_print->saveAsPdf(); });
    auto* print = new QShortcut(QKeySequence::Print, this);
    // The shortcut exists from the start, so it checks m_print: without a print context Ctrl+P
    // does nothing.
    connect(print, &QShortcut::activated, this, [this] {
        if (m_print)
            m_print->print();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(spanLabel);
    top->addWidget(SpanChoice);
    top->addSpacing(12);
    top->addWidget(UndatedNote);
    top->addStretch(1);
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPdf})
        top->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Pages, 1);

    // Tab follows the order the widgets are made in: the span, the pages' tabs, then the page's choice and table.

    connect(SpanChoice, &QComboBox::currentIndexChanged, this, &ChartsWindow::showSpan);
    // CreditorChoice only exists once buildCreditorPage has run, so this connection must follow
    // the pages.
    connect(CreditorChoice, &QComboBox::currentIndexChanged, this, &ChartsWindow::showCreditor);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // Every change of the grid's records; a sort changes no sum.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&grid, signal, this, &ChartsWindow::scheduleRefresh);
    // Each of these signals only marks a refresh as due; the sums are computed later, once.
    connect(&grid, &QAbstractItemModel::dataChanged, this, &ChartsWindow::scheduleRefresh);
    connect(&grid, &QAbstractItemModel::modelReset, this, &ChartsWindow::scheduleRefresh);

    // Example: with 1366 by 728 available, 90% is about 1229 by 655, so the window opens at 1229
    // by 655.
    resize(1240, 700);
    // Never larger than the screen it opens on.
    if (const QScreen* shown = screen())
        resize(size().boundedTo(shown->availableGeometry().size() * 0.9));
    SpanChoice->setFocus();
    // Last, because refresh touches the note, the span list and both charts, which all exist only
    // now.
    refresh(today);
}

QWidget* ChartsWindow::buildMonthPage() {
    auto* page = new QWidget(this);
    MonthChart = chartView(QStringLiteral("MonthChart"), QStringLiteral("Payments by month"), page);
    MonthTotals = totalsView(QStringLiteral("MonthTotals"), QStringLiteral("Totals"), m_monthModel, page);
    auto* split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(MonthChart);
    split->addWidget(MonthTotals);
    // Extra width goes to the chart; neither side can be dragged shut.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(split);
    // Both a click and Enter on a row ask the grid for that row's records.
    connect(MonthTotals, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { rowChosen(*m_monthModel, index); });
    connect(MonthTotals, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { rowChosen(*m_monthModel, index); });
    return page;
}

QWidget* ChartsWindow::buildCreditorPage() {
    auto* page = new QWidget(this);
    CreditorChoice = new QComboBox(page);
    CreditorChoice->setObjectName(QStringLiteral("ChartCreditor"));
    CreditorChoice->setAccessibleName(QStringLiteral("Creditor"));
    // Room for about 16 characters of a creditor's name whatever the current entry.
    CreditorChoice->setMinimumContentsLength(16);
    CreditorChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* creditorLabel = new QLabel(QStringLiteral("C&reditor"), page);
    creditorLabel->setBuddy(CreditorChoice);
    CreditorChart = chartView(QStringLiteral("CreditorChart"), QStringLiteral("Payments of the creditor"), page);
    CreditorTotals =
        totalsView(QStringLiteral("CreditorTotals"), QStringLiteral("Totals of the creditor"), m_creditorModel, page);
    auto* split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(CreditorChart);
    split->addWidget(CreditorTotals);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);
    auto* choice = new QHBoxLayout;
    choice->addWidget(creditorLabel);
    choice->addWidget(CreditorChoice);
    choice->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(choice);
    layout->addWidget(split, 1);
    connect(CreditorTotals, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { rowChosen(*m_creditorModel, index); });
    connect(CreditorTotals, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { rowChosen(*m_creditorModel, index); });
    return page;
}

void ChartsWindow::scheduleRefresh() {
    // A command changes many rows at once (a load, an import): one new sum for all of them.
    if (m_refreshDue)
        return;
    m_refreshDue = true;
    // With this as context the pending call is dropped if the window is destroyed first; it reuses
    // m_today, so the twelve-month span does not move on its own.
    QTimer::singleShot(0, this, [this] {
        m_refreshDue = false;
        refresh(m_today);
    });
}

void ChartsWindow::refresh(const QDate& today) {
    m_today = today;
    m_totals = PaymentTotals::of(m_grid, m_locale);
    // Records whose date cannot be read are counted apart and left out of every chart; the note
    // names how many.
    if (m_totals.undated() > 0) {
        UndatedNote->setText(paymentsText(m_totals.undated()) +
                             QStringLiteral(" with a date that cannot be read are not in the charts."));
        UndatedNote->show();
    } else {
        UndatedNote->hide();
    }
    // fillSpans comes first because showSpan reads the span from SpanChoice's current data.
    fillSpans();
    showSpan();
}

void ChartsWindow::fillSpans() {
    const int chosen = SpanChoice->currentIndex();
    // The choice is remembered by its data, not its position, because a new year shifts the
    // positions.
    const QVariant was = chosen >= 0 ? SpanChoice->itemData(chosen) : QVariant();
    // Blocked so clearing and refilling do not call showSpan for each item; refresh calls it once
    // afterwards.
    const QSignalBlocker quiet(SpanChoice);
    SpanChoice->clear();
    SpanChoice->addItem(QStringLiteral("Last 12 months"), 0);
    QList<int> years = m_totals.years();
    // Reverses the order years() gives, so the years follow "Last 12 months" in the opposite
    // order.
    std::reverse(years.begin(), years.end());
    for (const int year : years)
        SpanChoice->addItem(QString::number(year), year);
    SpanChoice->addItem(QStringLiteral("All years, by year"), -1);
    // Data 0 is the last twelve months, a year is itself and -1 is all years. A remembered year
    // that no longer has records is not found, and the list falls back to the first entry.
    SpanChoice->setCurrentIndex(was.isValid() ? std::max(0, SpanChoice->findData(was)) : 0);
}

ChartSpan ChartsWindow::span() const {
    // An empty list gives invalid data, which toInt makes 0, so span() then means the last twelve
    // months.
    const int chosen = SpanChoice->currentData().toInt();
    if (chosen > 0)
        return ChartSpan::year(chosen);
    if (chosen < 0)
        return ChartSpan::allYears();
    return ChartSpan::lastTwelveMonths(m_today);
}

void ChartsWindow::showSpan() {
    const ChartSpan chosen = span();
    // Bars, the month table and the month chart all come from the same span.
    m_bars = ChartBars::of(m_totals, chosen, m_locale);
    m_monthModel->setTotals(m_totals, chosen);
    fitToColumns(MonthTotals);
    drawBars();

    // The creditors who paid in the span, the largest first as in the chart, then the rest by name.
    const QString was = CreditorChoice->currentText();
    const QSignalBlocker quiet(CreditorChoice);
    CreditorChoice->clear();
    QStringList names;
    // Named stacks in chart order; a stack with a negative creditor is "Others" and is skipped.
    for (const ChartBars::Stack& stack : m_bars.stacks) {
        if (stack.creditor >= 0)
            names.append(stack.name);
    }
    std::vector<bool> paid(size_t(m_totals.creditors().size()), false);
    for (const PaymentTotals::Cell& cell : m_totals.cells())
        paid[size_t(cell.creditor)] = paid[size_t(cell.creditor)] || chosen.contains(cell.month);
    for (qsizetype i = 0; i < m_totals.creditors().size(); ++i) {
        const QString& name = m_totals.creditors().at(i);
        if (paid[size_t(i)] && !names.contains(name))
            names.append(name);
    }
    CreditorChoice->addItems(names);
    // A creditor who left the list, or no previous choice, falls back to the first entry; on an
    // empty list the text stays empty, which showCreditor treats as no creditor.
    CreditorChoice->setCurrentIndex(std::max(0, CreditorChoice->findText(was)));
    showCreditor();
}

void ChartsWindow::drawBars() {
    QChart* chart = MonthChart->chart();
    // Clears the previous bars; the axes go next, once no series uses them.
    chart->removeAllSeries();
    removeAxes(*chart);
    chart->setTitle(m_bars.byYear ? QStringLiteral("Payments by year") : QStringLiteral("Payments by month"));

    auto* series = new QStackedBarSeries;
    // One bar set per stack, holding one value per period of the span.
    for (size_t stack = 0; stack < m_bars.stacks.size(); ++stack) {
        const ChartBars::Stack& piece = m_bars.stacks[stack];
        auto* set = new QBarSet(piece.name);
        set->setColor(ChartLook::stackColor(int(stack), piece.creditor < 0));
        set->setBorderColor(Qt::transparent);
        for (const PaymentFigures& figures : piece.byPeriod)
            set->append(double(figures.sum) / 100.0); // for drawing only; every figure shown is in cents
        // The captured stack and the bar index Qt reports identify the piece under the mouse.
        connect(set, &QBarSet::hovered, this, [this, stack](bool over, int bar) {
            if (over)
                QToolTip::showText(QCursor::pos(), barTip(int(stack), bar), MonthChart);
            else
                QToolTip::hideText();
        });
        connect(set, &QBarSet::clicked, this, [this, stack](int bar) { barClicked(int(stack), bar); });
        series->append(set);
    }
    series->setBarWidth(0.75);
    // The series is added before the axes are attached, since attaching needs both in the chart.
    chart->addSeries(series);
    auto* periods = new QBarCategoryAxis;
    // Narrow bars: the month alone under each, the months of the span in the axis' title.
    QStringList labels = m_bars.labels;
    // Only the copy is shortened: a label such as "Jan 2024" becomes "Jan", while barTip and
    // spanInWords still read the full labels in m_bars.
    if (!m_bars.byYear && !labels.isEmpty()) {
        periods->setTitleText(labels.front() + QStringLiteral(" \u2013 ") + labels.back());
        for (QString& label : labels)
            label.truncate(label.indexOf(u' '));
    }
    periods->append(labels);
    chart->addAxis(periods, Qt::AlignBottom);
    series->attachAxis(periods);
    auto* amounts = new QValueAxis;
    // Whole dollars on the axis: 1234.56 shows as "$1235".
    amounts->setLabelFormat(QStringLiteral("$%.0f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    // After attaching, so the nice range is worked from the data the axis now covers.
    amounts->applyNiceNumbers();
    chart->legend()->setVisible(!m_bars.stacks.empty());
    // A creditor in the legend shows that creditor's payments of the span.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    // Marker i belongs to stack i; a bar of -1 makes barQuery use the whole span's dates.
    for (qsizetype i = 0; i < markers.size() && i < qsizetype(m_bars.stacks.size()); ++i) {
        connect(markers.at(i), &QLegendMarker::clicked, this, [this, i] { barClicked(int(i), -1); });
        markers.at(i)->setShape(QLegend::MarkerShapeRectangle);
    }
    // Last, so the axes just made take the palette's colours.
    restyle();
}

QString ChartsWindow::barTip(int stack, int bar) const {
    // Out-of-range indices give an empty tip; byPeriod is read at the same index as labels.
    if (stack < 0 || size_t(stack) >= m_bars.stacks.size() || bar < 0 || bar >= m_bars.labels.size())
        return {};
    const ChartBars::Stack& piece = m_bars.stacks[size_t(stack)];
    const PaymentFigures& figures = piece.byPeriod[size_t(bar)];
    return piece.name + QStringLiteral(", ") + m_bars.labels.at(bar) + QStringLiteral(": ") +
           PaymentAmounts::text(figures.sum) + QStringLiteral(" in ") + paymentsText(figures.count);
}

PaymentQuery ChartsWindow::barQuery(int stack, int bar) const {
    PaymentQuery query;
    if (stack >= 0 && size_t(stack) < m_bars.stacks.size())
        query.creditor = m_bars.stacks[size_t(stack)].creditor >= 0 ? m_bars.stacks[size_t(stack)].name : QString();
    if (bar >= 0 && bar < m_bars.periods.size()) {
        query.from = m_bars.firstDay(bar);
        query.to = m_bars.lastDay(bar);
    } else {
        // A bar out of range, such as -1 from a legend marker, takes the span's own first and last
        // day.
        std::tie(query.from, query.to) = daysOf(0);
    }
    return query;
}

void ChartsWindow::barClicked(int stack, int bar) {
    Q_EMIT filterRequested(barQuery(stack, bar));
}

std::pair<QDate, QDate> ChartsWindow::daysOf(int year) const {
    const ChartSpan chosen = span();
    QDate from, to;
    // Only month spans get ends here; a by-year span leaves both open unless a year is given.
    if (!chosen.byYear) {
        from = QDate(yearOfMonth(chosen.firstMonth), monthOfYear(chosen.firstMonth), 1);
        const QDate lastFirst(yearOfMonth(chosen.lastMonth), monthOfYear(chosen.lastMonth), 1);
        // Example: a last month of February 2024 gives 1 February plus 29 - 1 days, 29 February.
        to = lastFirst.addDays(lastFirst.daysInMonth() - 1);
    }
    if (year != 0) {
        // Clamps to the year: for a span July 2023 to June 2024 and year 2024, from becomes 1
        // January 2024 and to stays 30 June 2024.
        if (!from.isValid() || from.year() < year)
            from = QDate(year, 1, 1);
        if (!to.isValid() || to.year() > year)
            to = QDate(year, 12, 31);
    }
    return {from, to};
}

void ChartsWindow::rowChosen(const TotalsModel& model, const QModelIndex& index) {
    if (!index.isValid())
        return;
    PaymentQuery query;
    query.creditor = model.creditorOf(index.row());
    // A row whose year is 0 gets the span's own ends, unclamped.
    std::tie(query.from, query.to) = daysOf(model.totalsRow(index.row()).year);
    Q_EMIT filterRequested(query);
}

void ChartsWindow::showCreditor() {
    const QString name = CreditorChoice->currentText();
    const ChartSpan chosen = span();
    // An empty name, as when no creditor paid in the span, gives no payments.
    m_payments = name.isEmpty() ? std::vector<DatedPayment>() : paymentsOf(m_grid, name, chosen, m_locale);
    const int creditor = m_totals.creditorIndex(name);
    m_average = creditor >= 0 ? m_totals.figures(chosen, creditor).average() : 0;
    // An unknown name gives an average of 0 and passes one past the last creditor index to the
    // model.
    m_creditorModel->setTotals(m_totals, chosen, creditor >= 0 ? creditor : int(m_totals.creditors().size()));
    fitToColumns(CreditorTotals);
    drawCreditor();
}

void ChartsWindow::drawCreditor() {
    QChart* chart = CreditorChart->chart();
    chart->removeAllSeries();
    removeAxes(*chart);
    const QString name = CreditorChoice->currentText();
    chart->setTitle(name.isEmpty() ? QStringLiteral("No payments in this span") : name);

    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Payments"));
    line->setColor(ChartLook::stackColor(0, false));
    line->setPointsVisible(true);
    line->setMarkerSize(6);
    auto* average = new QLineSeries;
    average->setName(QStringLiteral("Average ") + PaymentAmounts::text(m_average));
    QPen dashed(ChartLook::stackColor(1, false), 2, Qt::DashLine);
    average->setPen(dashed);
    QList<QPointF> points;
    points.reserve(qsizetype(m_payments.size()));
    for (const DatedPayment& payment : m_payments)
        points.append(QPointF(double(msecsOf(payment.date)), double(payment.cents) / 100.0));
    line->replace(points);
    // The average is a flat line from the first to the last payment date; with one payment both
    // points coincide.
    if (!m_payments.empty()) {
        const double level = double(m_average) / 100.0;
        average->append(double(msecsOf(m_payments.front().date)), level);
        average->append(double(msecsOf(m_payments.back().date)), level);
    }
    connect(line, &QXYSeries::hovered, this, [this](const QPointF& point, bool over) {
        if (!over) {
            QToolTip::hideText();
            return;
        }
        // The payment nearest in time to the point the mouse is over.
        const qint64 at = qint64(point.x());
        // Relies on m_payments being in date order: lower_bound finds the first payment at or
        // after the mouse's time.
        auto nearest = std::lower_bound(m_payments.begin(), m_payments.end(), at,
                                        [](const DatedPayment& p, qint64 t) { return msecsOf(p.date) < t; });
        // Steps back when past the end or when the previous payment is closer. Example: payments
        // on days 10 and 20; at day 13 the gap 3 beats 7, giving day 10; at day 16, 6 does not
        // beat 4, giving day 20. An empty list leaves end and shows nothing.
        if (nearest == m_payments.end() ||
            (nearest != m_payments.begin() && at - msecsOf(std::prev(nearest)->date) < msecsOf(nearest->date) - at))
            nearest = nearest == m_payments.begin() ? nearest : std::prev(nearest);
        if (nearest != m_payments.end())
            QToolTip::showText(QCursor::pos(), paymentTip(int(nearest - m_payments.begin())), CreditorChart);
    });
    // A click anywhere on the line asks for all of the creditor's payments in the span, not one
    // point.
    connect(line, &QXYSeries::clicked, this, [this] {
        PaymentQuery query;
        query.creditor = CreditorChoice->currentText();
        std::tie(query.from, query.to) = daysOf(0);
        Q_EMIT filterRequested(query);
    });
    chart->addSeries(line);
    chart->addSeries(average);
    auto* dates = new QDateTimeAxis;
    dates->setFormat(m_bars.byYear ? QStringLiteral("yyyy") : QStringLiteral("MMM yyyy"));
    dates->setTickCount(6);
    chart->addAxis(dates, Qt::AlignBottom);
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("$%.0f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(average)}) {
        series->attachAxis(dates);
        series->attachAxis(amounts);
    }
    const auto [from, to] = daysOf(0);
    // Month spans fix the axis to the span; otherwise it pads 15 days each side: payments from 1
    // March 2020 to 10 November 2023 give 15 February 2020 to 25 November 2023.
    if (from.isValid() && to.isValid()) {
        dates->setRange(from.startOfDay(Qt::UTC), to.startOfDay(Qt::UTC));
    } else if (!m_payments.empty()) {
        dates->setRange(m_payments.front().date.addDays(-15).startOfDay(Qt::UTC),
                        m_payments.back().date.addDays(15).startOfDay(Qt::UTC));
    }
    if (!m_payments.empty()) {
        const auto [low, high] = std::minmax_element(m_payments.begin(), m_payments.end(),
                                                     [](const auto& a, const auto& b) { return a.cents < b.cents; });
        // The range starts at zero unless a payment is negative: amounts 40.00 to 250.00 give 0 to
        // 250, a refund of -30.00 gives -30 to 250.
        amounts->setRange(std::min(0.0, double(low->cents) / 100.0), double(high->cents) / 100.0);
        amounts->applyNiceNumbers();
    }
    chart->legend()->setVisible(!m_payments.empty());
    restyle();
}

QString ChartsWindow::paymentTip(int payment) const {
    // Out-of-range indices, as from an empty list, give an empty tip.
    if (payment < 0 || size_t(payment) >= m_payments.size())
        return {};
    const DatedPayment& paid = m_payments[size_t(payment)];
    // Dates as the report writes them.
    return m_locale.toString(paid.date, QLocale::ShortFormat) + QStringLiteral(": ") + PaymentAmounts::text(paid.cents);
}

void ChartsWindow::restyle() {
    for (QChartView* view : {MonthChart, CreditorChart}) {
        ChartLook::apply(*view->chart(), palette(), font());
        // The view's own ground as well, so no light border shows around a dark chart.
        view->setBackgroundBrush(palette().color(QPalette::Base));
    }
}

void ChartsWindow::changeEvent(QEvent* event) {
    // The base class handles the event first, so palette() and font() already hold the new values.
    QWidget::changeEvent(event);
    // The desktop's palette or font changed while the window is open: the charts follow.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        restyle();
}

void ChartsWindow::setPrinting(const PrintContext& context) {
    // A second context is ignored; the first one stays.
    if (m_print)
        return;
    // The document is built each time a command runs, so it holds whichever page is shown at that
    // moment.
    m_print = std::make_unique<PrintCommands>(
        context, QStringLiteral("totals.pdf"), [this] { return std::optional(printDocument()); }, this);
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPdf})
        button->show();
}

QString ChartsWindow::spanInWords() const {
    // With no periods the entry's own text stands, such as "Last 12 months"; otherwise the full
    // first and last labels, such as "Jan 2024 to Dec 2024".
    if (m_bars.labels.isEmpty())
        return SpanChoice->currentText();
    if (m_bars.byYear)
        return QStringLiteral("All years, ") + m_bars.labels.front() + QStringLiteral(" to ") + m_bars.labels.back();
    return m_bars.labels.front() + QStringLiteral(" to ") + m_bars.labels.back();
}

PrintDocument ChartsWindow::printDocument() const {
    // Tab 1 is the creditor page, the second one added in the constructor.
    const bool oneCreditor = Pages->currentIndex() == 1;
    const TotalsModel& model = oneCreditor ? *m_creditorModel : *m_monthModel;
    QString title = QStringLiteral("Payment Totals");
    if (oneCreditor && !CreditorChoice->currentText().isEmpty())
        title += QStringLiteral(" - ") + CreditorChoice->currentText();
    return PrintDocument::ofTable(title, spanInWords(), model.headers(), model.texts());
}
