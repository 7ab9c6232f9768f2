#pragma once

#include <QLocale>
#include <QString>
#include <vector>

struct PaymentQuery;

// The arithmetic of a printout, apart from any painter, so that it can be checked for a given page size.
namespace PrintPages {

// What the find box asks for, in words for the head of a printout: "Creditor: Visa; from 1/2/2025 to
// 31/12/2025; amount from 10.00 to 50.00; text: abc", or "All records" when it asks for nothing.
QString filterInWords(const PaymentQuery& query, const QLocale& locale = QLocale());

// The footer of every page: "page 3 of 12".
QString pageNumber(int page, int pageCount);

// The room a page gives its body, in the units of the device.
struct Body {
    double height = 0;      // between the page's head and its footer
    double lineHeight = 0;  // one line of the body's font
    double itemPadding = 0; // added once to every item (a table row's padding), or to each of its pieces
};

// Where a page begins: an item (a paragraph of the text, a row of the table) and its first line on that page.
struct PageStart {
    int item = 0;
    int line = 0;
    bool operator==(const PageStart&) const = default;
};

// Breaks items of the given numbers of lines into pages. An item goes whole onto the page where it starts
// unless it is taller than a whole page: only then is it split, between two of its lines. There is always at
// least one page, also for no items.
std::vector<PageStart> breakPages(const std::vector<int>& itemLines, const Body& body);

// The widths of table columns on a page of the given width. Columns that fit keep their natural width and
// share what is left over, in proportion; when they do not fit, the narrow columns keep their width and the
// wide ones share the rest, so that their text wraps: nothing is cut off. No column goes below its minimum
// width (its longest word, say) unless even the minimums do not fit; then every column gets its share in
// proportion to its minimum.
std::vector<double> fitColumns(const std::vector<double>& natural, const std::vector<double>& minimum, double width);

} // namespace PrintPages
