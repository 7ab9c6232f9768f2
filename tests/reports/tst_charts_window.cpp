/*
 * Tests the charts window through the main window, from a six-payment log whose test clock puts
 * today on 2 January 2026. init writes the log before anything opens. window() opens the main
 * window on first use, so a test that writes its own log does so before its first call. Each test
 * reaches the charts window by menu, toolbar, keys or showCharts, acts on bars, legends or totals
 * rows, and reads the effect on the grid through shownConfirmations, which turns the grid's filter
 * into a list of confirmation numbers. cleanup fails a test that leaves any expected prompt
 * unanswered.
 */
#include "app/entry_area.h"
#include "app/find_bar.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "reports/charts_window.h"

#include "menus.h"
#include "printing.h"
#include "scripted.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

// The charts window as the user meets it: opened from the Window menu or the toolbar, a click on a bar or a
// row of the totals narrows the grid through the find box, and the keyboard reaches every choice.
class TestChartsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void clickingABarFiltersTheGrid_data();
    void clickingABarFiltersTheGrid();
    void keyboardAndTotalsRow();
    void oneCreditorWithItsAverage();
    void followsTheGrid();
    void whatAClickShows_data();
    void whatAClickShows();
    void printsTheTotalsShown_data();
    void printsTheTotalsShown();

private:
    // Opens the main window on the first call, reading db.db as it stands at that moment.
    MainWindow& window();
    ChartsWindow* charts() const;
    QStringList shownConfirmations() const;

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    // The test clock's today is 2 January 2026: the last twelve months run from February 2025.
    const QByteArray m_log = "Visa|01/02/2026|12.00|C1\r\n"
                             "Visa|01/20/2026|7.50|C2\r\n"
                             "Bank|12/30/2025|5.00|C3\r\n"
                             "Amex|01/15/2026|100.00|C4\r\n"
                             "Visa|03/04/2024|61.27|C5\r\n"
                             "Bank|02/30/2025|9.99|C6\r\n";
};

void TestChartsWindow::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", m_log);
}

void TestChartsWindow::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestChartsWindow::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

// Null until the charts window has been opened, and again once it has closed.
ChartsWindow* TestChartsWindow::charts() const {
    return m_window ? m_window->charts() : nullptr;
}

// Column 3 holds the confirmation number; rows with an empty cell there are left out, so only the
// payments the grid shows are listed.
QStringList TestChartsWindow::shownConfirmations() const {
    QStringList cells;
    const QAbstractItemModel* model = m_window->FlexGr->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString cell = model->index(row, 3).data().toString();
        if (!cell.isEmpty())
            cells.append(cell);
    }
    return cells;
}

void TestChartsWindow::clickingABarFiltersTheGrid_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Window menu, mouse") << "mouse";
    QTest::newRow("Window menu, keys") << "keys";
    QTest::newRow("toolbar's Window drop-down") << "toolbar";
}

void TestChartsWindow::clickingABarFiltersTheGrid() {
    QFETCH(QString, way);
    MainMenus* menus = window().menus();
    if (way == u"toolbar")
        chooseFromDropDown(menus->button(QStringLiteral("window")), menus->item(QStringLiteral("charts")));
    else
        chooseFromMenuBar(window(), menus->mnuWindow, menus->mnuCharts,
                          way == u"keys" ? MenuWay::Keys : MenuWay::Mouse);
    ChartsWindow* shown = charts();
    QVERIFY(shown && shown->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Charts"));

    // Stacked by the sum of the span, largest first; the unreadable 30 February is said, not guessed.
    const ChartBars& bars = shown->bars();
    // Twelve monthly bars, February 2025 to January 2026.
    QCOMPARE(bars.labels.size(), 12);
    QCOMPARE(bars.labels.front(), QStringLiteral("Feb 2025"));
    // Three stacks by the span's sums: Amex 100.00, Visa 19.50 (C5 of 2024 falls outside), Bank
    // 5.00. So stack 1 is Visa and stack 2 is Bank; bar 11 is January 2026 and bar 10 is December
    // 2025.
    QCOMPARE(bars.stacks.size(), size_t(3));
    QCOMPARE(shown->barTip(1, 11), QStringLiteral("Visa, Jan 2026: $19.50 in 2 payments"));
    QCOMPARE(shown->barTip(2, 10), QStringLiteral("Bank, Dec 2025: $5.00 in 1 payment"));
    // C6's 02/30/2025 is no real date, so it is counted in the note and left out of the bars.
    QVERIFY(shown->UndatedNote->isVisible());
    QVERIFY(shown->UndatedNote->text().startsWith(QStringLiteral("1 payment ")));

    // A click on Visa's piece of January's bar, where the chart draws it: above Amex's 100.00.
    QChart* chart = shown->MonthChart->chart();
    QAbstractSeries* series = chart->series().value(0);
    QVERIFY(series);
    // Visa's piece runs from 100.00 to 119.50, so its middle is at 100 + 19.5 / 2 = 109.75.
    const QPointF middle = chart->mapToPosition(QPointF(11, 100.0 + 19.5 / 2), series);
    // mapFromScene gives viewport coordinates, which both the move event and the click use.
    const QPoint at = shown->MonthChart->mapFromScene(middle);
    // The mouse over it shows the exact figure. The offscreen desktop has no pointer of its own: the move comes
    // to the chart as the desktop would send it.
    QWidget* viewport = shown->MonthChart->viewport();
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    // The tooltip appears only after the event is processed, hence the retrying compare.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Visa, Jan 2026: $19.50 in 2 payments"));
    QTest::mouseClick(shown->MonthChart->viewport(), Qt::LeftButton, {}, at);

    // The click narrows the find box to Visa in January 2026, which leaves C1 and C2.
    QCOMPARE(shownConfirmations(), QStringList({"C1", "C2"}));
    FindBar* find = window().findBar();
    QCOMPARE(find->CreditorChoice->currentText(), QStringLiteral("Visa"));
    QCOMPARE(find->FromDate->date(), QDate(2026, 1, 1));
    QCOMPARE(find->ToDate->date(), QDate(2026, 1, 31));
    QVERIFY(find->MoreButton->isChecked());
}

void TestChartsWindow::keyboardAndTotalsRow() {
    chooseFromMenuBar(window(), window().menus()->mnuWindow, window().menus()->mnuCharts, MenuWay::Keys);
    ChartsWindow* shown = charts();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // Key clicks go to the focus widget, so the window must be active before any key is sent.
    QVERIFY(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    QTRY_COMPARE(QApplication::focusWidget(), shown->SpanChoice);

    // The span by keys: the last choice shows every year, a bar for each.
    QTest::keyClick(shown->SpanChoice, Qt::Key_End);
    QCOMPARE(shown->SpanChoice->currentText(), QStringLiteral("All years, by year"));
    QCOMPARE(shown->bars().labels, QStringList({"2024", "2025", "2026"}));
    QTest::keyClick(shown->SpanChoice, Qt::Key_Home);
    QCOMPARE(shown->bars().labels.size(), 12);

    // Tab goes to the pages, then into the totals; Enter on a row shows its payments.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown->MonthTotals);
    const QAbstractItemModel* totals = shown->MonthTotals->model();
    QCOMPARE(totals->index(1, 0).data().toString(), QStringLiteral("Bank"));
    QCOMPARE(totals->index(1, 1).data().toString(), QStringLiteral("2025"));
    QCOMPARE(totals->index(1, 3).data().toString(), QStringLiteral("$5.00"));
    // From row 0, Down lands on Bank's 2025 row, and Return shows its payments. The dates are
    // limited to the part of the span inside 2025, 1 February to 31 December.
    shown->MonthTotals->setCurrentIndex(totals->index(0, 0));
    QTest::keyClick(shown->MonthTotals, Qt::Key_Down);
    QTest::keyClick(shown->MonthTotals, Qt::Key_Return);
    QCOMPARE(shownConfirmations(), QStringList({"C3"}));
    QCOMPARE(window().findBar()->FromDate->date(), QDate(2025, 2, 1));
    QCOMPARE(window().findBar()->ToDate->date(), QDate(2025, 12, 31));

    // The last row: every creditor in every year of the span.
    const int last = totals->rowCount() - 1;
    QCOMPARE(totals->index(last, 0).data().toString(), QStringLiteral("All creditors"));
    // 100.00 + 19.50 + 5.00 = 124.50, the three creditors of the span.
    QCOMPARE(totals->index(last, 3).data().toString(), QStringLiteral("$124.50"));
    QTest::mouseClick(shown->MonthTotals->viewport(), Qt::LeftButton, {},
                      shown->MonthTotals->visualRect(totals->index(last, 0)).center());
    QCOMPARE(shownConfirmations(), QStringList({"C1", "C2", "C3", "C4"}));
    // The creditor choice returns to index 0, while the dates still cover the span.
    QCOMPARE(window().findBar()->CreditorChoice->currentIndex(), 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape closes the window; the retrying check waits until the main window no longer returns
    // it.
    QTRY_VERIFY(!charts());
}

void TestChartsWindow::oneCreditorWithItsAverage() {
    window().showCharts();
    ChartsWindow* shown = charts();
    QVERIFY(shown);
    QVERIFY(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
    // All years, so that Visa's 2024 payment is counted.
    shown->SpanChoice->setCurrentIndex(shown->SpanChoice->findText(QStringLiteral("All years, by year")));
    // To the second page by the keyboard: its creditor choice and its table follow the tabs.
    shown->SpanChoice->setFocus();
    QTest::keyClick(shown->SpanChoice, Qt::Key_Tab);
    // Right on the page tabs moves to the second page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(shown->Pages->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown->CreditorChoice);
    // The creditors of the span, the largest first.
    QCOMPARE(shown->CreditorChoice->itemText(0), QStringLiteral("Amex"));
    // The count bound ends the loop if Visa never appears; the compare that follows then fails.
    while (shown->CreditorChoice->currentText() != u"Visa" &&
           shown->CreditorChoice->currentIndex() + 1 < shown->CreditorChoice->count())
        QTest::keyClick(shown->CreditorChoice, Qt::Key_Down);
    QCOMPARE(shown->CreditorChoice->currentText(), QStringLiteral("Visa"));
    QTest::keyClick(shown->CreditorChoice, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shown->CreditorTotals);
    // (12.00 + 7.50 + 61.27) / 3 = 26.9233...
    QChart* chart = shown->CreditorChart->chart();
    // The payments series, then the average line at index 1.
    QCOMPARE(chart->series().size(), 2);
    QCOMPARE(chart->series().at(1)->name(), QStringLiteral("Average $26.92"));
    // Point 0 is Visa's earliest payment.
    QCOMPARE(shown->paymentTip(0), QStringLiteral("4 Mar 2024: $61.27"));
    const QAbstractItemModel* totals = shown->CreditorTotals->model();
    // Visa paid in 2024 and in 2026: two year rows and the All row.
    QCOMPARE(totals->rowCount(), 3);
    QCOMPARE(totals->index(2, 1).data().toString(), QStringLiteral("All"));
    // Column 4 is the Average, matching the printed headers Creditor, Year, Count, Sum, Average.
    QCOMPARE(totals->index(2, 4).data().toString(), QStringLiteral("$26.92"));
}

// A payment added while the window is open is in its charts and totals at once.
void TestChartsWindow::followsTheGrid() {
    window().showCharts();
    ChartsWindow* shown = charts();
    QVERIFY(shown);
    // -1 means the creditor is not in the totals.
    QCOMPARE(shown->totals().creditorIndex(QStringLiteral("Gas Co")), -1);
    MainWindow& w = window();
    // Only creditor, amount and confirmation are typed; the bar tip below shows that the payment
    // lands in January 2026.
    w.entry()->Combo1->setEditText(QStringLiteral("Gas Co"));
    w.entry()->Text1[2]->setText(QStringLiteral("30.00"));
    w.entry()->Text1[3]->setText(QStringLiteral("G-1"));
    w.AddPaymentRecord();
    QTRY_VERIFY(shown->totals().creditorIndex(QStringLiteral("Gas Co")) >= 0);
    // Gas Co's 30.00 stacks between Amex 100.00 and Visa 19.50, so it takes index 1.
    QCOMPARE(shown->bars().stacks.at(1).name, QStringLiteral("Gas Co"));
    QCOMPARE(shown->barTip(1, 11), QStringLiteral("Gas Co, Jan 2026: $30.00 in 1 payment"));
    // 124.50 + 30.00 = 154.50 in the last row's Sum column.
    QCOMPARE(shown->MonthTotals->model()->index(shown->MonthTotals->model()->rowCount() - 1, 3).data().toString(),
             QStringLiteral("$154.50"));
}

void TestChartsWindow::whatAClickShows_data() {
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("stack"); // a stack's name; its legend entry when no bar is given
    QTest::addColumn<int>("bar");
    QTest::addColumn<QStringList>("shown");
    // Nine creditors in January 2026: the smallest, I, is Others; H also paid in 2025 and 2024.
    QTest::newRow("a creditor's piece") << "Last 12 months"
                                        << "H" << 11 << QStringList{"H1"};
    QTest::newRow("Others' piece: every payment of the month")
        << "Last 12 months"
        << "Others" << 11 << QStringList{"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1", "I1"};
    QTest::newRow("a creditor in the legend: its payments of the span") << "Last 12 months"
                                                                        << "H" << -1 << QStringList{"H1", "H2"};
    QTest::newRow("a creditor in the legend, all years") << "All years, by year"
                                                         << "H" << -1 << QStringList{"H1", "H2", "H3"};
    QTest::newRow("a year's bar") << "All years, by year"
                                  << "H" << 0 << QStringList{"H3"};
}

void TestChartsWindow::whatAClickShows() {
    QFETCH(QString, span);
    QFETCH(QString, stack);
    QFETCH(int, bar);
    QFETCH(QStringList, shown);
    QByteArray log;
    // For A, 'J' - 'A' = 9 gives "A|01/09/2026|90.00|A1"; for I, 1 gives "I|01/01/2026|10.00|I1".
    // So there are nine creditors, all in January 2026, paying 10.00 to 90.00.
    for (char name = 'A'; name <= 'I'; ++name)
        log += QByteArray(1, name) + "|01/0" + QByteArray::number('J' - name) + "/2026|" +
               QByteArray::number('J' - name) + "0.00|" + QByteArray(1, name) + "1\r\n";
    // H's June 2025 payment falls in the last twelve months; its June 2024 payment shows only over
    // all years.
    log += "H|06/15/2025|1.00|H2\r\nH|06/15/2024|1.00|H3\r\n";
    m_program->writeData("db.db", log);
    window().showCharts();
    ChartsWindow* charts = this->charts();
    QVERIFY(charts);
    // The span is set first, because the stacks and their order depend on it.
    charts->SpanChoice->setCurrentIndex(charts->SpanChoice->findText(span));
    int index = -1;
    // The stack index is found by name because stacks are ordered by their sums.
    for (size_t i = 0; i < charts->bars().stacks.size(); ++i) {
        if (charts->bars().stacks[i].name == stack)
            index = int(i);
    }
    QVERIFY(index >= 0);
    // Called directly with the row's bar, where -1 stands for the legend entry.
    charts->barClicked(index, bar);
    QStringList confirmations = shownConfirmations();
    // Sorted, so the grid's order of rows does not matter.
    confirmations.sort();
    QCOMPARE(confirmations, shown);
}

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(TestChartsWindow)
#include "tst_charts_window.moc"

void TestChartsWindow::printsTheTotalsShown_data() {
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("creditor"); // the One creditor page, or the By month page when empty
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("inWords");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // Visa's 19.50 over two payments averages $9.75, and the span totals $124.50. The 2024 payment
    // of $61.27 lies outside the span and must not be printed.
    QTest::newRow("last twelve months, Print")
        << "Last 12 months"
        << ""
        << "print"
        << "Payment Totals"
        << "Feb 2025 to Jan 2026" << QStringList{"Amex", "$100.00", "Visa", "$19.50", "$9.75", "Bank", "$124.50"}
        << QStringList{"$61.27"};
    // Visa over all years is 12.00 + 7.50 + 61.27 = 80.77; all creditors together come to 100.00 +
    // 80.77 + 5.00 = 185.77.
    QTest::newRow("every year, Ctrl+P") << "All years, by year"
                                        << ""
                                        << "Ctrl+P"
                                        << "Payment Totals"
                                        << "All years, 2024 to 2026"
                                        << QStringList{"2024", "$61.27", "$80.77", "$185.77"} << QStringList{};
    // Visa alone: $61.27 in 2024, $19.50 in 2026, $80.77 in all. Other creditors must not be
    // printed.
    QTest::newRow("one creditor, as PDF")
        << "All years, by year"
        << "Visa"
        << "pdf"
        << "Payment Totals - Visa"
        << "All years, 2024 to 2026" << QStringList{"$61.27", "$19.50", "$80.77"} << QStringList{"Amex", "Bank"};
}

void TestChartsWindow::printsTheTotalsShown() {
    QFETCH(QString, span);
    QFETCH(QString, creditor);
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, inWords);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    // Set on the window so that the file a Print or Ctrl+P produces is listed in dialogs.printed.
    PdfPrintDialogs dialogs(m_program->folder());
    window().setPrintDialogs(dialogs);
    chooseFromMenuBar(window(), window().menus()->mnuWindow, window().menus()->mnuCharts, MenuWay::Keys);
    ChartsWindow* opened = charts();
    QVERIFY(opened);
    QVERIFY(QTest::qWaitFor([opened] { return QApplication::activeWindow() == opened; }));
    // The page and creditor are chosen before printing, because the print follows what the window
    // shows.
    opened->SpanChoice->setCurrentIndex(opened->SpanChoice->findText(span));
    if (!creditor.isEmpty()) {
        opened->Pages->setCurrentIndex(1);
        opened->CreditorChoice->setCurrentIndex(opened->CreditorChoice->findText(creditor));
    }
    const QString pdf = m_program->folder() + "/totals.pdf";
    if (command == u"Ctrl+P") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    } else if (command == u"print") {
        QTest::mouseClick(opened->cmdPrint, Qt::LeftButton);
    } else {
        // Only the PDF command asks for a file name, so only it queues an answer with the
        // prompter.
        m_program->prompter.expectFile(pdf);
        // Alt+D sent to the charts window starts the PDF command.
        QTest::keyClick(opened, Qt::Key_D, Qt::AltModifier);
    }
    // Waits until every queued prompt has been answered.
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    // The PDF goes to the path given to the prompter; a print goes to the first file the dialogs
    // recorded.
    const QString file = command == u"pdf" ? pdf : dialogs.printed.value(0);
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    const QStringList pages = pdfPages(file);
    QCOMPARE(pages.size(), 1);
    // Beyond the row's own values, each printout must carry its title, the span in words, the page
    // count and every column heading.
    for (const QString& expected : shown + QStringList{title, inWords, "page 1 of 1", "Creditor", "Year", "Count",
                                                       "Sum", "Average", "Smallest", "Largest"})
        QVERIFY2(pages.first().contains(expected), qPrintable(expected + " not in:\n" + pages.first()));
    for (const QString& absent : hidden)
        QVERIFY2(!pages.first().contains(absent), qPrintable(absent));
    // Closed here so that each row opens the window anew from the menu.
    opened->close();
}
