/*
 * Measures each kind of work on one loaded log by driving the real main window in this process,
 * and returns the median of each as SizeFigures. measureSize builds a SizeBench whose run opens
 * and shows the window and notes the log's path. It then calls each wanted measurement in a fixed
 * order on that one window and log. The order matters because adding raises m_records by the
 * number of runs, sorting reloads the log from its file, and removing lowers m_records by one per
 * run, so each later check compares against the count that the earlier work left. Any wrong result
 * ends the benchmark through giveUp.
 */
#include "bench/size_bench.h"

#include "app/entry_area.h"
#include "app/export_command.h"
#include "app/find_bar.h"
#include "app/grid_area.h"
#include "app/housekeeping.h"
#include "app/import_command.h"
#include "app/import_dialog.h"
#include "app/main_window.h"
#include "bench/bench_program.h"
#include "bench/log_generator.h"
#include "bench/measuring.h"
#include "reports/charts_window.h"
#include "reports/print_commands.h"
#include "reports/print_dialogs.h"
#include "reports/report_builder.h"
#include "store/log_file.h"
#include "store/payment_totals.h"

#include <cstring>
#include <memory>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>
#include <vector>

namespace Bench {

namespace {

// The floor under any load: the file's bytes read and split into lines, nothing more.
double floorOnce(const QString& path, qsizetype expectedLines) {
    // The caches are evicted before the clock starts, so the floor pays for the same cold caches
    // as the load it is compared with.
    evictCaches();
    const auto start = Steady::now();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        giveUp(QStringLiteral("cannot read %1").arg(path));
    const QByteArray bytes = file.readAll();
    std::vector<QByteArrayView> lines;
    const char* line = bytes.constData();
    const char* const end = line + bytes.size();
    // Splits at each newline with memchr. A last line without a newline still counts, and a
    // trailing newline adds no empty line: "a\nb\n" and "a\nb" both give 2 lines.
    while (line < end) {
        const auto* newline = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        const char* lineEnd = newline ? newline : end;
        lines.emplace_back(line, lineEnd - line);
        line = newline ? newline + 1 : end;
    }
    const double ms = msSince(start);
    // The count must equal the records expected, one line per record, so a short or wrong file is
    // never timed as if it were the log.
    if (qsizetype(lines.size()) != expectedLines)
        giveUp(QStringLiteral("the floor split %1 lines").arg(lines.size()));
    return ms;
}

// Counts only the rows from 1 on for which holdsRecord is true; row 0 is never counted.
int recordsShown(const PaymentGrid& grid) {
    int records = 0;
    for (int row = 1; row < grid.rows(); ++row)
        records += grid.holdsRecord(row) ? 1 : 0;
    return records;
}

class SizeBench {
public:
    // m_clock is declared before m_program, so it is constructed before the program is handed it;
    // the fields must keep that order.
    SizeBench(const QString& folder, int records, int runs, const QStringList& only)
        : m_program(folder, m_clock)
        , m_records(records)
        , m_runs(runs)
        , m_only(only) {
        m_clock.set(QDateTime(QDate(2026, 6, 15), QTime(10, 0))); // a June day, far from the start-of-year storage
    }

    SizeFigures run() {
        // The window is loaded, shown and settled before anything is timed, so the first run does
        // not pay for pending layouts; the log path it uses is kept for the floor, the report and
        // the files written beside it.
        m_window = std::make_unique<MainWindow>(m_program.services);
        m_window->Form_Load();
        m_window->show();
        m_window->activateWindow();
        settle();
        m_log = m_window->files().paymentLog();
        SizeFigures figures;
        figures.records = m_records;
        if (wanted(u"load"))
            measureLoad(figures);
        if (wanted(u"tick"))
            figures.tick = measureTick();
        if (wanted(u"report"))
            figures.report = measureReport();
        if (wanted(u"charts"))
            measureCharts(figures);
        if (wanted(u"pdf"))
            figures.reportPdf = measureReportPdf();
        if (wanted(u"add"))
            figures.add = measureAdd();
        // Each record column gets its own median, in column order.
        for (int column = 0; column < PaymentGrid::RecordColumns; ++column) {
            if (wanted(u"sort"))
                figures.sort[column] = measureSort(column);
        }
        if (wanted(u"scroll"))
            figures.scroll = measureScroll();
        if (wanted(u"find"))
            measureFind(figures);
        if (wanted(u"export")) {
            figures.exportCsv = measureExport(QStringLiteral("payments.csv"));
            figures.exportOfx = measureExport(QStringLiteral("payments.ofx"));
        }
        if (wanted(u"import"))
            figures.importReview = measureImport();
        if (wanted(u"remove"))
            measureRemove(figures);
        // The window is destroyed here, while the m_program it was built from still exists.
        m_window.reset();
        return figures;
    }

private:
    // An empty list means every kind of work; otherwise only the names it holds, such as "load" or
    // "sort".
    bool wanted(QStringView work) const { return m_only.isEmpty() || m_only.contains(work); }

    void reload() {
        QString path = m_log;
        const PaymentGrid::LoadResult loaded = m_window->LoadPaymentLog(path);
        // An incomplete load or fewer records than m_records ends the benchmark; more records are
        // let through.
        if (!loaded.complete || loaded.records < m_records)
            giveUp(QStringLiteral("the log loaded %1 records").arg(loaded.records));
        settle();
    }

    // The prompter's messages since the last check must equal the list exactly and in order;
    // clearing them gives the next measurement a fresh start.
    void expectMessages(const QStringList& texts) {
        if (m_program.prompter.texts() != texts)
            giveUp(QStringLiteral("unexpected messages: ") + m_program.prompter.texts().join(QStringLiteral(" / ")));
        m_program.prompter.clear();
    }

    // The floor and the load take turns, so both see the same state of the machine.
    void measureLoad(SizeFigures& figures) {
        // The log holds one line per record, so the floor must split exactly m_records lines.
        const qsizetype lines = m_records;
        std::vector<double> floors, loads;
        for (int r = 0; r < m_runs; ++r) {
            floors.push_back(floorOnce(m_log, lines));
            settle();
            evictCaches();
            const auto start = Steady::now();
            reload();
            loads.push_back(msSince(start));
        }
        figures.floor = median(floors);
        figures.load = median(loads);
        // Checked once after all runs, on the grid the last load left.
        if (recordsShown(m_window->grid()) != m_records)
            giveUp(QStringLiteral("the grid does not show every record"));
    }

    // A tick while a creditor that is not listed is typed: the whole list of 1,000 names is looked through.
    double measureTick() {
        EntryArea* entry = m_window->entry();
        entry->Combo1->setEditText(QStringLiteral("Not Listed Yet"));
        entry->Text1[2]->setText(QStringLiteral("12.00"));
        entry->Text1[3]->setText(QStringLiteral("TICK-1"));
        // The box must list exactly ListedCreditors names, so every tick looks through the same
        // list.
        if (entry->Combo1->count() != ListedCreditors)
            giveUp(QStringLiteral("the creditor box lists %1 names").arg(entry->Combo1->count()));
        std::vector<double> ticks;
        // At least 101 ticks are timed even when fewer runs are asked for; the caches are not
        // evicted between ticks.
        for (int r = 0; r < std::max(m_runs, 101); ++r) {
            const auto start = Steady::now();
            m_window->housekeeping()->Timer1_Timer();
            ticks.push_back(msSince(start));
        }
        entry->Text1[2]->clear();
        entry->Text1[3]->clear();
        entry->Combo1->setEditText(QString());
        // A tick must raise no message while the entry holds a creditor that is not listed.
        expectMessages({});
        return median(ticks);
    }

    double measureReport() {
        std::vector<double> times;
        // arg gives no thousands separators: with 100,000 records the report must begin "DataBase
        // contains 100000 entries".
        const QString expected = QStringLiteral("DataBase contains %1 entries").arg(m_records);
        for (int r = 0; r < m_runs; ++r) {
            evictCaches();
            const auto start = Steady::now();
            const QString report = BuildReport(m_log, QString(), QLocale());
            times.push_back(msSince(start));
            if (!report.startsWith(expected))
                giveUp(QStringLiteral("the report begins ") + report.left(40));
        }
        return median(times);
    }

    void measureCharts(SizeFigures& figures) {
        std::vector<double> sums, opens;
        // The records are counted once before the timing; each sum must cover that many and give
        // at least one cell.
        const int records = recordsShown(m_window->grid());
        for (int r = 0; r < m_runs; ++r) {
            evictCaches();
            const auto start = Steady::now();
            const PaymentTotals totals = PaymentTotals::of(m_window->grid());
            sums.push_back(msSince(start));
            if (totals.records() != records || totals.cells().empty())
                giveUp(QStringLiteral("the charts summed %1 records").arg(totals.records()));
        }
        // Opening is timed until the window has been repainted. It is then closed and settled, so
        // each run opens it afresh.
        for (int r = 0; r < m_runs; ++r) {
            settle();
            evictCaches();
            const auto start = Steady::now();
            m_window->showCharts();
            settle();
            ChartsWindow* charts = m_window->charts();
            if (!charts || !charts->isVisible())
                giveUp(QStringLiteral("the charts window did not open"));
            charts->repaint();
            opens.push_back(msSince(start));
            if (charts->bars().stacks.size() != size_t(ChartBars::NamedCreditors + 1))
                giveUp(QStringLiteral("the chart stacks %1 creditors").arg(charts->bars().stacks.size()));
            charts->close();
            settle();
        }
        figures.chartsTotals = median(sums);
        figures.chartsOpen = median(opens);
    }

    // The report of the log, from reading it to its PDF file put in place: Save as PDF in the report window.
    double measureReportPdf() {
        // The PDF goes to the folder above the log's and is removed after the runs.
        const QString path = QFileInfo(m_log).absolutePath() + QStringLiteral("/../report.pdf");
        // The context and commands are built once, outside the timing; each timed run builds the
        // report and saves it.
        const PrintContext context{&m_program.prompter, &systemPrintDialogs(), &m_clock,
                                   m_window->files().ProgramFolder(), QLocale()};
        const PrintCommands commands(context, QStringLiteral("report.pdf"), {}, nullptr);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            evictCaches();
            const auto start = Steady::now();
            PrintDocument document;
            document.title = QStringLiteral("Payment Log Report");
            document.filter = QStringLiteral("All records");
            document.date = QStringLiteral("6/15/2026");
            document.text = BuildReport(m_log, QString(), QLocale());
            const bool saved = commands.savePdf(document, path);
            times.push_back(msSince(start));
            // A saved file under 10,000 bytes counts as a failed save.
            if (!saved || QFileInfo(path).size() < 10'000)
                giveUp(QStringLiteral("the report was not saved as PDF"));
        }
        QFile::remove(path);
        expectMessages({});
        return median(times);
    }

    // One record typed and added, its confirmation number checked against every record first.
    double measureAdd() {
        EntryArea* entry = m_window->entry();
        const QStringList names = LogGenerator::creditorNames(LogGenerator::LogCreditors);
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            // Creditors are taken in turn, r modulo the number of names. Each confirmation is made
            // unique by size and run, e.g. BENCH-100000-3, so every add is new to the log.
            entry->Combo1->setEditText(names.at(r % names.size()));
            entry->Text1[2]->setText(QStringLiteral("123.45"));
            entry->Text1[3]->setText(QStringLiteral("BENCH-%1-%2").arg(m_records).arg(r));
            // The count is taken before the timing; the add must leave exactly one more record
            // shown.
            const int before = recordsShown(m_window->grid());
            settle();
            evictCaches();
            const auto start = Steady::now();
            m_window->AddPaymentRecord();
            settle();
            times.push_back(msSince(start));
            expectMessages({});
            if (recordsShown(m_window->grid()) != before + 1)
                giveUp(QStringLiteral("the record was not added"));
        }
        entry->Text1[2]->clear();
        entry->Text1[3]->clear();
        entry->Combo1->setEditText(QString());
        // The log now holds m_runs more records. Later reloads, sorts and removals check against
        // this new count.
        m_records += m_runs;
        return median(times);
    }

    // A click on a column's header while the grid shows its last rows, each time on the log in the order of
    // the file: ascending and descending in turn, as the header alternates.
    double measureSort(int column) {
        QHeaderView* header = m_window->FlexGr->horizontalHeader();
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            // Reloading before each click puts the grid back in the file's order and checks the
            // record count again.
            reload();
            m_window->FlexGr->scrollToBottom();
            settle();
            // The middle of the column's header section, in viewport coordinates: a section at x
            // 200 that is 100 wide is clicked at x 250.
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
            evictCaches();
            const auto start = Steady::now();
            // Sent to the header's viewport, which is the widget that receives the header's mouse
            // events.
            click(header->viewport(), at);
            settle();
            times.push_back(msSince(start));
            if (recordsShown(m_window->grid()) != m_records)
                giveUp(QStringLiteral("the sort lost records"));
        }
        expectMessages({});
        return median(times);
    }

    double measureScroll() {
        QTableView* view = m_window->FlexGr;
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            // Scrolls from top to bottom in one step; the run counts only if the scroll bar ends
            // at its maximum.
            view->scrollToTop();
            settle();
            evictCaches();
            const auto start = Steady::now();
            view->scrollToBottom();
            settle();
            times.push_back(msSince(start));
            if (view->verticalScrollBar()->value() != view->verticalScrollBar()->maximum())
                giveUp(QStringLiteral("the grid did not scroll to its end"));
        }
        return median(times);
    }

    // Typing into the find box: a text that few records hold, so that each record is looked at to its end.
    void measureFind(SizeFigures& figures) {
        QLineEdit* box = m_window->findBar()->FindBox;
        box->setFocus(Qt::ShortcutFocusReason);
        settle();
        std::vector<double> first, next, back, esc;
        // Sends one key to the box and times it until the windows settle; an expectedRows of -1
        // skips the row check.
        const auto timed = [this](std::vector<double>& times, int key, const QString& text, int expectedRows) {
            QLineEdit* box = m_window->findBar()->FindBox;
            settle();
            evictCaches();
            const auto start = Steady::now();
            type(box, key, text);
            settle();
            times.push_back(msSince(start));
            if (expectedRows >= 0 && m_window->FlexGr->model()->rowCount() != expectedRows)
                giveUp(QStringLiteral("the find box shows %1 rows").arg(m_window->FlexGr->model()->rowCount()));
        };
        for (int r = 0; r < m_runs; ++r) {
            // "q" narrows the rows and "z" narrows them further. Backspace must bring back exactly
            // the rows "q" showed, and Esc must show every row of the grid.
            timed(first, Qt::Key_Q, QStringLiteral("q"), -1);
            const int withQ = m_window->FlexGr->model()->rowCount();
            timed(next, Qt::Key_Z, QStringLiteral("z"), -1);
            timed(back, Qt::Key_Backspace, QString(), withQ);
            timed(esc, Qt::Key_Escape, QString(), m_window->grid().rowCount());
        }
        // After the runs, Esc must have left the box empty.
        if (!box->text().isEmpty())
            giveUp(QStringLiteral("Esc left the find box holding ") + box->text());
        figures.findFirst = median(first);
        figures.findNext = median(next);
        figures.findBack = median(back);
        figures.findEsc = median(esc);
        expectMessages({});
    }

    // Every record of the grid written to a file beside the log, replacing the last run's.
    double measureExport(const QString& name) {
        // The file is written to the folder above the log's and is replaced on each run.
        const QString path = QFileInfo(m_log).absolutePath() + QStringLiteral("/../") + name;
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            settle();
            evictCaches();
            const auto start = Steady::now();
            const bool written = m_window->exportCommand()->exportTo(path);
            times.push_back(msSince(start));
            // At least 20 bytes per record: 100,000 records need a file of at least 2,000,000
            // bytes.
            if (!written || QFileInfo(path).size() < qint64(m_records) * 20)
                giveUp(QStringLiteral("the export did not write every record"));
        }
        QFile::remove(path);
        expectMessages({});
        return median(times);
    }

    // A bank's CSV file: every other row a record of the log, the others records it does not have.
    // Returns the CSV text; `written` tells how many rows it has and `fresh` how many the log does not.
    QByteArray importFile(int rows, int& written, int& fresh) const {
        written = fresh = 0;
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            giveUp(QStringLiteral("cannot read the log"));
        QByteArray csv = "Creditor,Date,Payment,Confirmation\r\n";
        // Stops at rows rows or at the log's end, whichever comes first. Each odd row gets "-NEW"
        // at its end, so rows 0 to 3 give written 4 and fresh 2.
        for (int r = 0; r < rows && !log.atEnd(); ++r) {
            QByteArray line = log.readLine().trimmed();
            if (r % 2 == 1) {
                line.append("-NEW");
                ++fresh;
            }
            // The log's fields are separated by '|'; they become commas, and each row ends with
            // CRLF.
            csv += line.replace('|', ',') + "\r\n";
            ++written;
        }
        return csv;
    }

    double measureImport() {
        constexpr int Rows = 100'000;
        const QString path = QFileInfo(m_log).absolutePath() + QStringLiteral("/../import.csv");
        int written = 0, fresh = 0;
        // The file is written and synced to the disk once, outside the timing.
        if (!writeFile(path, importFile(Rows, written, fresh)))
            giveUp(QStringLiteral("cannot write the CSV file"));
        std::vector<double> times;
        for (int r = 0; r < m_runs; ++r) {
            int shown = 0, toAdd = 0;
            // The review hook notes the rows shown and the rows chosen to add, then returns false.
            // The removal checks later in the run count on no record having been added.
            m_window->importCommand()->review = [&](ImportDialog& dialog) {
                shown = dialog.Review->model()->rowCount();
                toAdd = dialog.chosenCount();
                return false;
            };
            settle();
            evictCaches();
            const auto start = Steady::now();
            m_window->importCommand()->importFrom(path);
            times.push_back(msSince(start));
            // Every row written must be shown, and exactly the "-NEW" rows chosen: with 100,000
            // rows written, 50,000.
            if (shown != written || toAdd != fresh)
                giveUp(QStringLiteral("the import showed %1 rows, %2 to add").arg(shown).arg(toAdd));
        }
        QFile::remove(path);
        expectMessages({});
        return median(times);
    }

    // A record from the middle of the grid removed, the log rewritten whole and safely.
    // The floor under a removal: the log's bytes written whole to a new file and put in place, as the rewrite
    // does, with nothing else.
    double writeFloorOnce() {
        // The log is read before the clock starts, so only writing the copy to floor.db and
        // committing it are timed.
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            giveUp(QStringLiteral("cannot read the log"));
        const QByteArray bytes = log.readAll();
        log.close();
        const QString path = QFileInfo(m_log).absolutePath() + QStringLiteral("/../floor.db");
        evictCaches();
        const auto start = Steady::now();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !commitWhole(file))
            giveUp(QStringLiteral("cannot write the floor file"));
        return msSince(start);
    }

    void measureRemove(SizeFigures& figures) {
        QTableView* view = m_window->FlexGr;
        // The grid is given the focus and checked to have it before any removal is timed.
        view->setFocus(Qt::MouseFocusReason);
        settle();
        if (!m_window->gridArea()->GridHasFocus())
            giveUp(QStringLiteral("the grid did not get the focus"));
        std::vector<double> times, floors;
        for (int r = 0; r < m_runs; ++r) {
            floors.push_back(writeFloorOnce());
            // The middle row at the Confirmation column: with 100,000 records, row 50,000.
            m_window->grid().setCurrentCell(m_records / 2, PaymentGrid::Confirmation);
            settle();
            evictCaches();
            const auto start = Steady::now();
            m_window->RemovePaymentRecord();
            settle();
            times.push_back(msSince(start));
            // Each removal must ask for confirmation and then report it: these two messages, in
            // this order.
            expectMessages({QStringLiteral("Are you sure you want to permanently remove the entry?"),
                            QStringLiteral("Item Removed")});
            // m_records drops by one on each run, so the next run picks a new middle row, and the
            // grid must show one record fewer.
            --m_records;
            if (QFileInfo(m_log).size() == 0 || recordsShown(m_window->grid()) != m_records)
                giveUp(QStringLiteral("the record was not removed"));
        }
        // The floor file is removed only after the last run.
        QFile::remove(QFileInfo(m_log).absolutePath() + QStringLiteral("/../floor.db"));
        figures.remove = median(times);
        figures.removeFloor = median(floors);
    }

    FakeClock m_clock;
    BenchProgram m_program;
    int m_records;
    int m_runs;
    QStringList m_only;
    QString m_log;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace

// The SizeBench lives only for this call.
SizeFigures measureSize(const QString& folder, int records, int runs, const QStringList& only) {
    return SizeBench(folder, records, runs, only).run();
}

} // namespace Bench
