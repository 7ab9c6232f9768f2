/*
 * Measures start-up by running this same executable as a child process on the offscreen platform,
 * once per run. The child runs runStartChild: the start routine, a click on the splash, and a wait
 * for the first paint of the grid. It then prints name and value lines for the time of drawing,
 * peak and resident memory, web views, child processes, records and messages. startOnce reads them
 * and subtracts its own start time from the child's shown time; this works because the steady
 * clock counts from one point for every process on the machine. measureStart discards a first
 * start, then keeps the median time, the largest peak and whether any run started the web engine.
 */
#include "bench/start_bench.h"

#include "app/login_browser.h"
#include "app/main_window.h"
#include "app/splash.h"
#include "app/startup.h"
#include "bench/bench_program.h"
#include "bench/measuring.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

namespace Bench {

namespace {

// Notes the first time the grid of the main window is painted: from then on the user sees the records.
class GridPaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    // Matches a paint on any child of the object named FlexGr, such as a table's viewport, where a
    // QTableView draws its cells.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->parent() &&
            watched->parent()->objectName() == QStringLiteral("FlexGr"))
            painted = true;
        // Never filters anything out; every event goes on.
        return QObject::eventFilter(watched, event);
    }
};

struct StartFigure {
    double ms = 0;
    double peakMb = 0;
    int records = 0;
    bool webEngine = false;
};

StartFigure startOnce(const QString& folder) {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({StartChild, folder});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto started = Steady::now();
    child.start();
    // Two minutes at most. A timeout, a crash or a non-zero exit ends the benchmark.
    if (!child.waitForFinished(120'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        giveUp(QStringLiteral("the start-up process failed"));
    std::map<QByteArray, qint64> values;
    // Each line is a name and a number separated by one space; any other line is skipped, and a
    // missing name reads as 0.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            values[parts[0]] = parts[1].toLongLong();
    }
    StartFigure figure;
    const qint64 startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    // shown_ns 5,300,000,000 against a start at 5,000,000,000 gives 300 ms.
    figure.ms = double(values["shown_ns"] - startedNs) / 1e6;
    // Kilobytes times 1024, divided by a million: 204,800 kB is 209.7 MB.
    figure.peakMb = double(values["hwm_kb"]) * 1024.0 / 1e6;
    figure.records = int(values["records"]);
    // Any web view or any child process counts as the web engine having started.
    figure.webEngine = values["web_views"] > 0 || values["children"] > 0;
    if (values["messages"] != 0)
        giveUp(QStringLiteral("the start-up showed a message"));
    return figure;
}

} // namespace

// The program's own start routine, a click on the splash as soon as it is shown, and the main window drawn
// with its grid.

int runStartChild(const QString& folder) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SystemClock clock;
    BenchProgram program(folder, clock);
    GridPaintWatch watch;
    // Installed on the application, so the filter sees the paint events of every object.
    qApp->installEventFilter(&watch);

    Startup startup(program.services);
    startup.attachToMainWindow = attachLoginBrowser;
    if (!startup.Main() || !startup.splash())
        giveUp(QStringLiteral("the start routine did not show the splash"));
    settle();
    click(startup.splash(), QPoint(5, 5));
    MainWindow* main = startup.mainWindow();
    if (!main)
        giveUp(QStringLiteral("the splash click did not bring the main window"));
    // Waits up to 60 seconds, handling events for at most 50 ms at a time, until the grid has
    // painted.
    const auto deadline = Steady::now() + std::chrono::seconds(60);
    while (!watch.painted && Steady::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const auto shown = Steady::now();
    if (!watch.painted || !main->isVisible())
        giveUp(QStringLiteral("the main window was not drawn"));

    int records = 0;
    // Counts records from row 1 until the first row that holds none.
    while (records + 1 < main->grid().rows() && main->grid().holdsRecord(records + 1))
        ++records;
    std::printf(
        "shown_ns %lld\nhwm_kb %lld\nrss_kb %lld\nweb_views %d\nchildren %d\nrecords %d\nmessages %lld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(shown.time_since_epoch()).count()),
        static_cast<long long>(statusKb("VmHWM")), static_cast<long long>(statusKb("VmRSS")), webViews(),
        countChildProcesses(), records, static_cast<long long>(program.prompter.texts().size()));
    std::fflush(stdout);
    // The windows close as the program's would, which also gives the data folder's lock back.
    return 0;
}

StartFigures measureStart(const QString& folder, int runs, int expectedRecords) {
    startOnce(folder); // the first start fills the system's caches; a user's machine has them filled
    std::vector<double> times;
    StartFigures figures;
    for (int r = 0; r < runs; ++r) {
        const StartFigure one = startOnce(folder);
        if (one.records != expectedRecords)
            giveUp(QStringLiteral("the start-up showed %1 records, not %2").arg(one.records).arg(expectedRecords));
        times.push_back(one.ms);
        // The peak is the largest of all runs, and the web engine counts as started if any run
        // started it.
        figures.peakMb = std::max(figures.peakMb, one.peakMb);
        figures.webEngine = figures.webEngine || one.webEngine;
    }
    figures.ms = median(times);
    return figures;
}

} // namespace Bench
