#pragma once

// Measuring: the clock, the median of runs, a machine brought to the same state before each timed run, and
// what the system tells about this process.

#include <chrono>
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

namespace Bench {

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start);
double median(std::vector<double> values);

// Ends the benchmark with a reason: a figure of work that was not done would mislead.
[[noreturn]] void giveUp(const QString& why);

// Lets the windows catch up: delayed layouts, repaints, queued signals. A command is only done for the
// user once its window is drawn again.
void settle();

// Fills the processor's caches with other bytes, so that a timed run starts with its data in memory but
// not in the caches.
void evictCaches();

// A figure of /proc/self/status in kilobytes ("VmHWM", "VmRSS").
qint64 statusKb(const char* field);

// The processes this one has started; the web engine runs its pages in processes of its own.
int countChildProcesses();

// The web views among the widgets; the main window opens none of its own.
int webViews();

// A left click as the mouse gives it, press and release, at a point of the widget.
void click(QWidget* widget, const QPoint& at);

// A key pressed and released as the keyboard gives it, with its text, to the widget that has the focus.
void type(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Written through to the disk, so that the system's writing back does not run into the timings.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace Bench
