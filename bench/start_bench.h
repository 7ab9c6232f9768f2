#pragma once

// The start-up bench: the program's own start routine in fresh processes of this same program, timed from
// the process start to the main window drawn with its grid, with the peak of its memory.

#include <QString>

namespace Bench {

// The hidden sub-command a start-up process is run with: --start-child FOLDER.
inline const QString StartChild = QStringLiteral("--start-child");

struct StartFigures {
    double ms = 0;
    double peakMb = 0;
    bool webEngine = false;
};

// The start-up process itself: starts the program on the folder, clicks the splash and, once the grid is
// painted, prints what it measured for its parent to read.
int runStartChild(const QString& folder);

// The median start-up of the given number of runs, after one that fills the system's caches; gives up when
// a start shows a number of records other than expected, or any message.
StartFigures measureStart(const QString& folder, int runs, int expectedRecords);

} // namespace Bench
