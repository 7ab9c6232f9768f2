/*
 * Prints the benchmark's results in three parts, in this order: a table of every timed work per
 * size, a check of targets at a million records against their limits, and one JSON object with
 * every figure. printFigures drives them, and it returns true only when the targets are met and
 * the web engine did not start with the window; that result also goes into the JSON as
 * targets_met. figures.sizes and figures.bySize are read side by side by index, so entry i of one
 * belongs to entry i of the other. largestSize dereferences max_element, so sizes must not be
 * empty; main refuses an empty list before this runs.
 */
#include "bench/figures.h"

#include "bench/bench_program.h"
#include "bench/log_generator.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QLocale>

namespace Bench {

namespace {

// One line of the target check: the target is met when figure is at most limit, and unit is
// printed after both.
struct Target {
    QString work;
    double figure;
    double limit;
    QString unit;
};

// Fixed-point text with the given decimals, e.g. 2.5 with 2 decimals gives "2.50".
QString number(double value, int decimals = 1) {
    return QString::number(value, 'f', decimals);
}

// Three decimals for every JSON number, e.g. 0.5 gives "0.500".
QString json(double value) {
    return QString::number(value, 'f', 3);
}

int largestSize(const Figures& figures) {
    return *std::max_element(figures.sizes.begin(), figures.sizes.end());
}

// Either start run counts, and printFigures treats a started web engine as a missed target.
bool webEngineStarted(const Figures& figures) {
    return figures.startEmpty.webEngine || figures.startLargest.webEngine;
}

// Prints a 38-character label column, then one right-aligned 12-character column per measured
// size, headed by that size with thousands separators.
void printTable(const Figures& figures) {
    const int largest = largestSize(figures);
    // figure picks one value out of a size's figures, and row prints it for every size in bySize
    // order.
    const auto row = [&](const char* work, const std::function<double(const SizeFigures&)>& figure, int decimals = 1) {
        std::printf("%-38s", work);
        for (const SizeFigures& f : figures.bySize)
            std::printf(" %12s", qPrintable(number(figure(f), decimals)));
        std::printf("\n");
    };
    std::printf("\n%-38s", "work (ms)");
    for (const int size : figures.sizes)
        std::printf(" %12s", qPrintable(withThousands(size)));
    std::printf("\n");
    row("read + split lines (the floor)", [](const SizeFigures& f) { return f.floor; });
    row("load into the grid model", [](const SizeFigures& f) { return f.load; });
    // The floor is clamped to 1e-3 ms so that a zero floor cannot divide by zero, e.g. a load of
    // 400 ms over a floor of 100 ms prints 4.00.
    row(
        "  load / floor", [](const SizeFigures& f) { return f.load / std::max(f.floor, 1e-3); }, 2);
    row(
        "add one record (duplicate check on)", [](const SizeFigures& f) { return f.add; }, 2);
    // The names follow the column order that f.sort is indexed by.
    static const char* SortNames[] = {"sort by Creditor", "sort by Date", "sort by Payment", "sort by Confirmation"};
    for (int c = 0; c < PaymentGrid::RecordColumns; ++c)
        row(SortNames[c], [c](const SizeFigures& f) { return f.sort[c]; });
    row(
        "scroll to the end", [](const SizeFigures& f) { return f.scroll; }, 2);
    row("find: first character typed", [](const SizeFigures& f) { return f.findFirst; });
    row("find: next character typed", [](const SizeFigures& f) { return f.findNext; });
    row("find: Backspace", [](const SizeFigures& f) { return f.findBack; });
    row("find: Esc, every record shown", [](const SizeFigures& f) { return f.findEsc; });
    row("export every record as CSV", [](const SizeFigures& f) { return f.exportCsv; });
    row("export every record as OFX", [](const SizeFigures& f) { return f.exportOfx; });
    row("import 100,000 CSV rows up to the review", [](const SizeFigures& f) { return f.importReview; });
    row("remove one record (atomic rewrite)", [](const SizeFigures& f) { return f.remove; });
    row("  write the log whole (its floor)", [](const SizeFigures& f) { return f.removeFloor; });
    row("build the report", [](const SizeFigures& f) { return f.report; });
    row("charts: sum every record", [](const SizeFigures& f) { return f.chartsTotals; });
    row("charts: open the window, drawn", [](const SizeFigures& f) { return f.chartsOpen; });
    row("the report as PDF", [](const SizeFigures& f) { return f.reportPdf; });
    row(
        "one Timer1 tick (1,000 creditors)", [](const SizeFigures& f) { return f.tick; }, 3);
    // The start and memory figures are measured once, not per size, so each gets a single value;
    // the largest size names the rows.
    std::printf("%-38s %12s\n", "start to main window, empty log", qPrintable(number(figures.startEmpty.ms)));
    std::printf("%-38s %12s\n",
                qPrintable(QStringLiteral("start to main window, %1 records").arg(withThousands(largest))),
                qPrintable(number(figures.startLargest.ms)));
    std::printf("%-38s %12s\n", qPrintable(QStringLiteral("peak memory, %1 records (MB)").arg(withThousands(largest))),
                qPrintable(number(figures.startLargest.peakMb)));
    std::printf("%-38s %12s\n", "web engine started with the window", webEngineStarted(figures) ? "yes" : "no");
}

// Returns null when the size was not measured; if a size was given twice, the last match wins,
// because the loop does not stop at the first.
const SizeFigures* figuresOfSize(const Figures& figures, int size) {
    const SizeFigures* found = nullptr;
    for (size_t i = 0; i < figures.sizes.size(); ++i) {
        if (figures.sizes[i] == size)
            found = &figures.bySize[i];
    }
    return found;
}

// The targets, at a million records, with growth from 100,000; printed when a million was measured.
bool printTargets(const Figures& figures) {
    // Without a million-record run nothing is checked, so the exit status then depends only on the
    // web engine.
    const SizeFigures* million = figuresOfSize(figures, MillionRecords);
    if (!million)
        return true;
    // May be null, and then the growth targets are left out.
    const SizeFigures* hundredThousand = figuresOfSize(figures, 100'000);
    const StartFigures& startEmpty = figures.startEmpty;
    const StartFigures& startLargest = figures.startLargest;
    const SizeFigures& m = *million;
    std::vector<Target> targets = {
        {QStringLiteral("load into the grid model"), m.load, 1000, QStringLiteral("ms")},
        {QStringLiteral("load / floor"), m.load / std::max(m.floor, 1e-3), 5, QStringLiteral("x")},
        {QStringLiteral("add one record"), m.add, 50, QStringLiteral("ms")},
        // A click is felt as instant up to about 100 ms.
        {QStringLiteral("sort by any column"), m.sortMax(), 100, QStringLiteral("ms")},
        {QStringLiteral("remove one record"), m.remove, 100, QStringLiteral("ms")},
        {QStringLiteral("find, each keystroke"), m.findMax(), 100, QStringLiteral("ms")},
        {QStringLiteral("export as CSV"), m.exportCsv, 1500, QStringLiteral("ms")},
        {QStringLiteral("export as OFX"), m.exportOfx, 1500, QStringLiteral("ms")},
        {QStringLiteral("import 100,000 rows up to the review"), m.importReview, 2000, QStringLiteral("ms")},
        {QStringLiteral("build the report"), m.report, 1000, QStringLiteral("ms")},
        {QStringLiteral("charts: sum every record"), m.chartsTotals, 300, QStringLiteral("ms")},
        {QStringLiteral("charts: open the window"), m.chartsOpen, 1000, QStringLiteral("ms")},
        {QStringLiteral("the report as PDF"), m.reportPdf, 1000, QStringLiteral("ms")},
        {QStringLiteral("one timer tick"), m.tick, 1, QStringLiteral("ms")},
    };
    // The start figures come from the largest size, so they are held to the million-record limits
    // only when a million is the largest size measured.
    if (largestSize(figures) == MillionRecords) {
        targets.push_back({QStringLiteral("start, empty log"), startEmpty.ms, 500, QStringLiteral("ms")});
        targets.push_back({QStringLiteral("start, 1,000,000 records"), startLargest.ms, 2000, QStringLiteral("ms")});
        targets.push_back(
            {QStringLiteral("peak memory, 1,000,000 records"), startLargest.peakMb, 300, QStringLiteral("MB")});
    }
    if (hundredThousand) {
        const SizeFigures& h = *hundredThousand;
        // Tenfold records may take at most twelvefold time, e.g. a load of 90 ms at 100,000 and
        // 900 ms at 1,000,000 grows 10x and is met; the smaller figure is clamped as for load /
        // floor.
        const auto growth = [](double big, double small) { return big / std::max(small, 1e-3); };
        targets.push_back({QStringLiteral("growth 100k -> 1M: load"), growth(m.load, h.load), 12, QStringLiteral("x")});
        targets.push_back({QStringLiteral("growth 100k -> 1M: add"), growth(m.add, h.add), 12, QStringLiteral("x")});
        targets.push_back(
            {QStringLiteral("growth 100k -> 1M: sort"), growth(m.sortMax(), h.sortMax()), 12, QStringLiteral("x")});
        targets.push_back(
            {QStringLiteral("growth 100k -> 1M: remove"), growth(m.remove, h.remove), 12, QStringLiteral("x")});
        targets.push_back(
            {QStringLiteral("growth 100k -> 1M: report"), growth(m.report, h.report), 12, QStringLiteral("x")});
    }
    // Every target is printed even after one is missed, so one run shows all the misses.
    bool allMet = true;
    std::printf("\n%-38s %12s %12s\n", "target at 1,000,000 records", "figure", "limit");
    for (const Target& t : targets) {
        const bool met = t.figure <= t.limit;
        allMet = allMet && met;
        // The figure is printed with two decimals and the limit with none.
        std::printf("%-38s %12s %12s  %s\n", qPrintable(t.work), qPrintable(number(t.figure, 2) + u' ' + t.unit),
                    qPrintable(number(t.limit, 0) + u' ' + t.unit), met ? "met" : "MISSED");
    }
    return allMet;
}

void printJson(const Figures& figures, bool allMet) {
    const int largest = largestSize(figures);
    // The JSON is written by hand with fixed keys; every number goes through json().
    QString out = QStringLiteral("{\"runs\":%1,\"creditors_listed\":%2,\"creditors_in_log\":%3,\"sizes\":{")
                      .arg(figures.runs)
                      .arg(ListedCreditors)
                      .arg(LogGenerator::LogCreditors);
    for (size_t i = 0; i < figures.bySize.size(); ++i) {
        const SizeFigures& f = figures.bySize[i];
        if (i > 0)
            out += u',';
        // Each size's object is keyed by its record count, paired with bySize by the same index.
        out += QStringLiteral("\"%1\":{").arg(figures.sizes[i]);
        out += QStringLiteral("\"floor_ms\":") + json(f.floor);
        out += QStringLiteral(",\"load_ms\":") + json(f.load);
        out += QStringLiteral(",\"add_ms\":") + json(f.add);
        static const char* SortKeys[] = {"sort_creditor_ms", "sort_date_ms", "sort_payment_ms", "sort_confirmation_ms"};
        for (int c = 0; c < PaymentGrid::RecordColumns; ++c)
            out += QStringLiteral(",\"%1\":").arg(QLatin1StringView(SortKeys[c])) + json(f.sort[c]);
        out += QStringLiteral(",\"scroll_to_end_ms\":") + json(f.scroll);
        out += QStringLiteral(",\"find_first_key_ms\":") + json(f.findFirst);
        out += QStringLiteral(",\"find_next_key_ms\":") + json(f.findNext);
        out += QStringLiteral(",\"find_backspace_ms\":") + json(f.findBack);
        out += QStringLiteral(",\"find_esc_ms\":") + json(f.findEsc);
        out += QStringLiteral(",\"export_csv_ms\":") + json(f.exportCsv);
        out += QStringLiteral(",\"export_ofx_ms\":") + json(f.exportOfx);
        out += QStringLiteral(",\"import_review_100000_ms\":") + json(f.importReview);
        out += QStringLiteral(",\"remove_ms\":") + json(f.remove);
        out += QStringLiteral(",\"remove_floor_ms\":") + json(f.removeFloor);
        out += QStringLiteral(",\"report_ms\":") + json(f.report);
        out += QStringLiteral(",\"charts_totals_ms\":") + json(f.chartsTotals);
        out += QStringLiteral(",\"charts_open_ms\":") + json(f.chartsOpen);
        out += QStringLiteral(",\"report_pdf_ms\":") + json(f.reportPdf);
        out += QStringLiteral(",\"timer_tick_ms\":") + json(f.tick);
        out += u'}';
    }
    out += QStringLiteral("},\"start_empty_ms\":") + json(figures.startEmpty.ms);
    // These keys name the largest size, e.g. start_1000000_ms, since the start figures belong to
    // it.
    out += QStringLiteral(",\"start_%1_ms\":").arg(largest) + json(figures.startLargest.ms);
    out += QStringLiteral(",\"peak_memory_%1_mb\":").arg(largest) + json(figures.startLargest.peakMb);
    out += QStringLiteral(",\"web_engine_started\":") +
           (webEngineStarted(figures) ? QStringLiteral("true") : QStringLiteral("false"));
    // The fingerprint is written as a string of 16 zero-padded hex digits, e.g. 255 gives
    // "00000000000000ff", because a JSON number can lose digits of a 64-bit value.
    out += QStringLiteral(",\"log_fingerprint_%1\":\"%2\"")
               .arg(largest)
               .arg(figures.largestFingerprint, 16, 16, QChar(u'0'));
    out += QStringLiteral(",\"targets_met\":") + (allMet ? QStringLiteral("true") : QStringLiteral("false"));
    out += u'}';
    std::printf("\n%s\n", qPrintable(out));
}

} // namespace

// English grouping whatever the default locale is, e.g. 1000000 gives "1,000,000".
QString withThousands(int value) {
    return QLocale(QLocale::English).toString(value);
}

bool printFigures(const Figures& figures) {
    printTable(figures);
    // printTargets stands first in the condition, so its table is always printed; a started web
    // engine makes the result false even when every target is met.
    const bool allMet = printTargets(figures) && !webEngineStarted(figures);
    printJson(figures, allMet);
    return allMet;
}

} // namespace Bench
