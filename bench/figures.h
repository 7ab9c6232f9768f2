#pragma once

// The figures: a table of every kind of work by size, the targets at a million records, and last every
// figure as one JSON object.

#include "bench/size_bench.h"
#include "bench/start_bench.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace Bench {

constexpr int MillionRecords = 1'000'000;

struct Figures {
    int runs = 0;
    std::vector<int> sizes;          // as asked for, in their order
    std::vector<SizeFigures> bySize; // one for each of sizes
    StartFigures startEmpty;
    StartFigures startLargest;      // the start on a log of the largest size
    quint64 largestFingerprint = 0; // of that log
};

QString withThousands(int value);

// Prints the table, the targets and the JSON object; tells whether every target was met and the web engine
// stayed unstarted.
bool printFigures(const Figures& figures);

} // namespace Bench
