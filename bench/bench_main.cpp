// quorvane-bench: times the program's work on payment logs of 10,000 to 1,000,000 records, through the real
// windows and routines, offscreen. Prints a table and, last, one JSON object with every figure.
//
//   quorvane-bench [--runs N] [--sizes 10000,100000,1000000] [--only load,sort,...]
//
// --only times one kind of work (load, tick, report, add, sort, scroll, remove, start), for a profiler.
// The exit status is 1 when a target at a million records is missed.
//
// The start-up and its memory are measured in fresh processes of this same program (the hidden
// sub-command --start-child FOLDER), so that they are the figures of a program that has just started.

#include "app/entry_area.h"
#include "app/grid_area.h"
#include "app/housekeeping.h"
#include "app/login_browser.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "bench/bench_program.h"
#include "bench/log_generator.h"
#include "bench/measuring.h"
#include "bench/size_bench.h"
#include "bench/start_bench.h"
#include "reports/report_builder.h"
#include "store/payment_grid.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <unistd.h>
#include <vector>

using namespace Bench;

namespace {

constexpr int MillionRecords = 1'000'000;

// ---------------------------------------------------------------------------------------------------------
// Report.

struct Target {
    QString work;
    double figure;
    double limit;
    QString unit;
};

QString number(double value, int decimals = 1) {
    return QString::number(value, 'f', decimals);
}

QString json(double value) {
    return QString::number(value, 'f', 3);
}

QString withThousands(int value) {
    return QLocale(QLocale::English).toString(value);
}

QtMessageHandler defaultMessageHandler = nullptr;

// The offscreen platform's notes about itself say nothing about the program.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(u"This plugin does not support") ||
        message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    defaultMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    // Always offscreen, so the figures do not depend on a desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    defaultMessageHandler = qInstallMessageHandler(quietMessages);
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == StartChild)
        return runStartChild(arguments.at(2));

    int runs = 5;
    QStringList only; // for profiling one kind of work: load, tick, report, add, sort, scroll, remove, start
    std::vector<int> sizes = {10'000, 100'000, MillionRecords};
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QStringLiteral("--runs")) {
            runs = std::max(5, arguments.at(i + 1).toInt());
        } else if (arguments.at(i) == QStringLiteral("--only")) {
            only = arguments.at(i + 1).split(u',');
        } else if (arguments.at(i) == QStringLiteral("--sizes")) {
            sizes.clear();
            for (const QString& size : arguments.at(i + 1).split(u','))
                sizes.push_back(size.toInt());
        }
    }
    if (arguments.size() % 2 == 0 || sizes.empty() || *std::min_element(sizes.begin(), sizes.end()) <= 0)
        giveUp(QStringLiteral(
            "usage: quorvane-bench [--runs N (5 or more)] [--sizes 10000,100000,1000000] [--only load,sort,...]"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Program folders beside the program, as the program keeps its own data.
    QTemporaryDir base(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-XXXXXX"));
    if (!base.isValid())
        giveUp(QStringLiteral("cannot make a folder beside the program"));
    const QByteArray creditors = LogGenerator::creditorList(ListedCreditors);
    const auto makeFolder = [&](const QString& name, int records) {
        const QString folder = base.filePath(name);
        QDir().mkpath(folder + QStringLiteral("/data"));
        LogGenerator::LogShape shape;
        shape.records = records;
        const QByteArray log = LogGenerator::paymentLog(shape);
        if (!writeFile(folder + QStringLiteral("/data/db.db"), log) ||
            !writeFile(folder + QStringLiteral("/data/creditors.dat"), creditors))
            giveUp(QStringLiteral("cannot write the generated files"));
        return std::pair{folder, LogGenerator::fingerprint(log)};
    };

    std::printf("Quorvane benchmark: median of %d runs, milliseconds; %d creditors listed, %d in the log\n", runs,
                ListedCreditors, LogGenerator::LogCreditors);
    std::fflush(stdout);
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    const auto [emptyFolder, emptyPrint] = makeFolder(QStringLiteral("empty"), 0);
    const auto [largestFolder, largestPrint] = makeFolder(QStringLiteral("start-%1").arg(largest), largest);
    Q_UNUSED(emptyPrint);
    const bool startWanted = only.isEmpty() || only.contains(u"start");
    const StartFigures startEmpty = startWanted ? measureStart(emptyFolder, runs, 0) : StartFigures{};
    const StartFigures startLargest = startWanted ? measureStart(largestFolder, runs, largest) : StartFigures{};
    QDir(largestFolder).removeRecursively();

    std::vector<SizeFigures> figures;
    for (const int size : sizes) {
        const QString folder = makeFolder(QString::number(size), size).first;
        std::printf("  %s records...\n", qPrintable(withThousands(size)));
        std::fflush(stdout);
        figures.push_back(measureSize(folder, size, runs, only));
        QDir(folder).removeRecursively();
    }

    // The table.
    const auto row = [&](const char* work, const std::function<double(const SizeFigures&)>& figure, int decimals = 1) {
        std::printf("%-38s", work);
        for (const SizeFigures& f : figures)
            std::printf(" %12s", qPrintable(number(figure(f), decimals)));
        std::printf("\n");
    };
    std::printf("\n%-38s", "work (ms)");
    for (const int size : sizes)
        std::printf(" %12s", qPrintable(withThousands(size)));
    std::printf("\n");
    row("read + split lines (the floor)", [](const SizeFigures& f) { return f.floor; });
    row("load into the grid model", [](const SizeFigures& f) { return f.load; });
    row(
        "  load / floor", [](const SizeFigures& f) { return f.load / std::max(f.floor, 1e-3); }, 2);
    row(
        "add one record (duplicate check on)", [](const SizeFigures& f) { return f.add; }, 2);
    static const char* SortNames[] = {"sort by Creditor", "sort by Date", "sort by Payment", "sort by Confirmation"};
    for (int c = 0; c < PaymentGrid::RecordColumns; ++c)
        row(SortNames[c], [c](const SizeFigures& f) { return f.sort[c]; });
    row(
        "scroll to the end", [](const SizeFigures& f) { return f.scroll; }, 2);
    row("remove one record (atomic rewrite)", [](const SizeFigures& f) { return f.remove; });
    row("build the report", [](const SizeFigures& f) { return f.report; });
    row(
        "one Timer1 tick (1,000 creditors)", [](const SizeFigures& f) { return f.tick; }, 3);
    std::printf("%-38s %12s\n", "start to main window, empty log", qPrintable(number(startEmpty.ms)));
    std::printf("%-38s %12s\n",
                qPrintable(QStringLiteral("start to main window, %1 records").arg(withThousands(largest))),
                qPrintable(number(startLargest.ms)));
    std::printf("%-38s %12s\n", qPrintable(QStringLiteral("peak memory, %1 records (MB)").arg(withThousands(largest))),
                qPrintable(number(startLargest.peakMb)));
    std::printf("%-38s %12s\n", "web engine started with the window",
                startEmpty.webEngine || startLargest.webEngine ? "yes" : "no");

    // The targets, at a million records, with growth from 100,000.
    std::vector<Target> targets;
    bool allMet = true;
    const SizeFigures* million = nullptr;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] == MillionRecords)
            million = &figures[i];
    }
    const SizeFigures* hundredThousand = nullptr;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] == 100'000)
            hundredThousand = &figures[i];
    }
    if (million) {
        const SizeFigures& m = *million;
        targets = {
            {QStringLiteral("load into the grid model"), m.load, 1000, QStringLiteral("ms")},
            {QStringLiteral("load / floor"), m.load / std::max(m.floor, 1e-3), 5, QStringLiteral("x")},
            {QStringLiteral("add one record"), m.add, 50, QStringLiteral("ms")},
            {QStringLiteral("sort by any column"), m.sortMax(), 1000, QStringLiteral("ms")},
            {QStringLiteral("remove one record"), m.remove, 1000, QStringLiteral("ms")},
            {QStringLiteral("build the report"), m.report, 1000, QStringLiteral("ms")},
            {QStringLiteral("one timer tick"), m.tick, 1, QStringLiteral("ms")},
        };
        if (largest == MillionRecords) {
            targets.push_back({QStringLiteral("start, empty log"), startEmpty.ms, 500, QStringLiteral("ms")});
            targets.push_back(
                {QStringLiteral("start, 1,000,000 records"), startLargest.ms, 2000, QStringLiteral("ms")});
            targets.push_back(
                {QStringLiteral("peak memory, 1,000,000 records"), startLargest.peakMb, 300, QStringLiteral("MB")});
        }
        if (hundredThousand) {
            const SizeFigures& h = *hundredThousand;
            const auto growth = [](double big, double small) { return big / std::max(small, 1e-3); };
            targets.push_back(
                {QStringLiteral("growth 100k -> 1M: load"), growth(m.load, h.load), 12, QStringLiteral("x")});
            targets.push_back(
                {QStringLiteral("growth 100k -> 1M: add"), growth(m.add, h.add), 12, QStringLiteral("x")});
            targets.push_back(
                {QStringLiteral("growth 100k -> 1M: sort"), growth(m.sortMax(), h.sortMax()), 12, QStringLiteral("x")});
            targets.push_back(
                {QStringLiteral("growth 100k -> 1M: remove"), growth(m.remove, h.remove), 12, QStringLiteral("x")});
            targets.push_back(
                {QStringLiteral("growth 100k -> 1M: report"), growth(m.report, h.report), 12, QStringLiteral("x")});
        }
        std::printf("\n%-38s %12s %12s\n", "target at 1,000,000 records", "figure", "limit");
        for (const Target& t : targets) {
            const bool met = t.figure <= t.limit;
            allMet = allMet && met;
            std::printf("%-38s %12s %12s  %s\n", qPrintable(t.work), qPrintable(number(t.figure, 2) + u' ' + t.unit),
                        qPrintable(number(t.limit, 0) + u' ' + t.unit), met ? "met" : "MISSED");
        }
    }
    const bool webEngine = startEmpty.webEngine || startLargest.webEngine;
    allMet = allMet && !webEngine;

    // Last, every figure as one JSON object.
    QString out = QStringLiteral("{\"runs\":%1,\"creditors_listed\":%2,\"creditors_in_log\":%3,\"sizes\":{")
                      .arg(runs)
                      .arg(ListedCreditors)
                      .arg(LogGenerator::LogCreditors);
    for (size_t i = 0; i < figures.size(); ++i) {
        const SizeFigures& f = figures[i];
        if (i > 0)
            out += u',';
        out += QStringLiteral("\"%1\":{").arg(sizes[i]);
        out += QStringLiteral("\"floor_ms\":") + json(f.floor);
        out += QStringLiteral(",\"load_ms\":") + json(f.load);
        out += QStringLiteral(",\"add_ms\":") + json(f.add);
        static const char* SortKeys[] = {"sort_creditor_ms", "sort_date_ms", "sort_payment_ms", "sort_confirmation_ms"};
        for (int c = 0; c < PaymentGrid::RecordColumns; ++c)
            out += QStringLiteral(",\"%1\":").arg(QLatin1StringView(SortKeys[c])) + json(f.sort[c]);
        out += QStringLiteral(",\"scroll_to_end_ms\":") + json(f.scroll);
        out += QStringLiteral(",\"remove_ms\":") + json(f.remove);
        out += QStringLiteral(",\"report_ms\":") + json(f.report);
        out += QStringLiteral(",\"timer_tick_ms\":") + json(f.tick);
        out += u'}';
    }
    out += QStringLiteral("},\"start_empty_ms\":") + json(startEmpty.ms);
    out += QStringLiteral(",\"start_%1_ms\":").arg(largest) + json(startLargest.ms);
    out += QStringLiteral(",\"peak_memory_%1_mb\":").arg(largest) + json(startLargest.peakMb);
    out += QStringLiteral(",\"web_engine_started\":") + (webEngine ? QStringLiteral("true") : QStringLiteral("false"));
    out += QStringLiteral(",\"log_fingerprint_%1\":\"%2\"").arg(largest).arg(largestPrint, 16, 16, QChar(u'0'));
    out += QStringLiteral(",\"targets_met\":") + (allMet ? QStringLiteral("true") : QStringLiteral("false"));
    out += u'}';
    std::printf("\n%s\n", qPrintable(out));
    return allMet ? 0 : 1;
}
