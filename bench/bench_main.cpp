// quorvane-bench: times the program's work on payment logs of 10,000 to 1,000,000 records, through the real
// windows and routines, offscreen. Prints a table and, last, one JSON object with every figure.
//
//   quorvane-bench [--runs N] [--sizes 10000,100000,1000000] [--only load,sort,...]
//
// --only times one kind of work (load, tick, report, pdf, charts, add, sort, scroll, find, export, import, remove,
// start), for a profiler. The exit status is 1 when a target at a million records is missed.
//
// The start-up and its memory are measured in fresh processes of this same program (the hidden
// sub-command --start-child FOLDER), so that they are the figures of a program that has just started.

#include "bench/bench_program.h"
#include "bench/figures.h"
#include "bench/log_generator.h"
#include "bench/measuring.h"
#include "bench/size_bench.h"
#include "bench/start_bench.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <vector>

using namespace Bench;

namespace {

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

    Figures figures;
    figures.runs = 5;
    QStringList only; // for profiling one kind of work: load, tick, report, pdf, charts, add, sort, scroll, find,
                      // export, import, remove, start
    figures.sizes = {10'000, 100'000, MillionRecords};
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QStringLiteral("--runs")) {
            figures.runs = std::max(5, arguments.at(i + 1).toInt());
        } else if (arguments.at(i) == QStringLiteral("--only")) {
            only = arguments.at(i + 1).split(u',');
        } else if (arguments.at(i) == QStringLiteral("--sizes")) {
            figures.sizes.clear();
            for (const QString& size : arguments.at(i + 1).split(u','))
                figures.sizes.push_back(size.toInt());
        }
    }
    const std::vector<int>& sizes = figures.sizes;
    if (arguments.size() % 2 == 0 || sizes.empty() || *std::min_element(sizes.begin(), sizes.end()) <= 0)
        giveUp(QStringLiteral(
            "usage: quorvane-bench [--runs N (5 or more)] [--sizes 10000,100000,1000000] [--only load,sort,...]"));
    const int runs = figures.runs;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Program folders beside the program, as the program keeps its own data.
    QTemporaryDir base(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-XXXXXX"));
    if (!base.isValid())
        giveUp(QStringLiteral("cannot make a folder beside the program"));
    const QByteArray creditors = LogGenerator::creditorList(ListedCreditors);

    std::printf("Quorvane benchmark: median of %d runs, milliseconds; %d creditors listed, %d in the log\n", runs,
                ListedCreditors, LogGenerator::LogCreditors);
    std::fflush(stdout);
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    const GeneratedFolder empty = makeFolder(base, QStringLiteral("empty"), 0, creditors);
    const GeneratedFolder start = makeFolder(base, QStringLiteral("start-%1").arg(largest), largest, creditors);
    figures.largestFingerprint = start.fingerprint;
    if (only.isEmpty() || only.contains(u"start")) {
        figures.startEmpty = measureStart(empty.path, runs, 0);
        figures.startLargest = measureStart(start.path, runs, largest);
    }
    QDir(start.path).removeRecursively();

    for (const int size : sizes) {
        const QString folder = makeFolder(base, QString::number(size), size, creditors).path;
        std::printf("  %s records...\n", qPrintable(withThousands(size)));
        std::fflush(stdout);
        figures.bySize.push_back(measureSize(folder, size, runs, only));
        QDir(folder).removeRecursively();
    }

    return printFigures(figures) ? 0 : 1;
}
