#pragma once

// The size bench: the work on a loaded log, in this process, through the real main window: load, a timer
// tick, the report, adding, sorting by each column, scrolling, finding, exporting, importing and removing.

#include "store/payment_grid.h"

#include <algorithm>
#include <iterator>
#include <QString>
#include <QStringList>

namespace Bench {

struct SizeFigures {
    int records = 0;
    double floor = 0;
    double load = 0;
    double add = 0;
    double sort[PaymentGrid::RecordColumns] = {0, 0, 0, 0};
    double scroll = 0;
    double remove = 0;
    double removeFloor = 0; // the log's bytes written whole and put in place, nothing else
    double report = 0;
    // The charts' sums: every record of the grid summed per creditor and month. And Window > Charts until the
    // window is drawn, those sums and both charts and tables included.
    double chartsTotals = 0, chartsOpen = 0;
    double reportPdf = 0; // the report built from the log and saved as a PDF file, as the report window does
    double tick = 0;
    // A key typed into the find box, until the grid shows the records it lets through: the first character
    // (every record looked at), the next one (only those shown), Backspace (every record again) and Esc
    // (every record shown).
    double findFirst = 0, findNext = 0, findBack = 0, findEsc = 0;
    // Store > Export... after the dialog: every record written to a file, as CSV and as OFX.
    double exportCsv = 0, exportOfx = 0;
    // Store > Import... up to the review: a CSV file of 100,000 rows (half of them records of the log) read,
    // mapped and checked for records the log has, the import window built.
    double importReview = 0;
    double findMax() const { return std::max({findFirst, findNext, findBack, findEsc}); }
    double sortMax() const { return *std::max_element(std::begin(sort), std::end(sort)); }
};

// Medians of the given number of runs of each kind of work on a program folder whose log holds the given
// number of records; only the kinds named in only, when it names any.
SizeFigures measureSize(const QString& folder, int records, int runs, const QStringList& only);

} // namespace Bench
