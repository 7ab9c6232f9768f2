/*
 * Builds a printable document from the records the filter shows, in the shown order. Before
 * building it, the user is asked first when there are more than AskAbove records. Each cell is
 * looked up in the grid only when the table asks for it, through a shared list of grid rows.
 */
#include "app/grid_print.h"

#include "platform/prompter.h"
#include "reports/print_pages.h"
#include "store/payment_filter.h"
#include "store/payment_grid.h"

#include <memory>
#include <QLocale>

namespace GridPrint {

std::optional<PrintDocument> printout(const PaymentFilter& filter, Prompter& prompter, const QString& command,
                                      const QString& shownCopy) {
    // Shared, not copied: the layout keeps its own copy of the document, and a million rows are worth sharing.
    const auto rows = std::make_shared<const std::vector<int>>(filter.shownRecordRows());
    const int count = int(rows->size());
    if (count > AskAbove) {
        // The count is shown with the locale's digit grouping, for example "12,000" in an English
        // locale.
        const QString number = QLocale().toString(count);
        const Prompt::Message question{QStringLiteral("Print all %1 payments? That makes a long printout.").arg(number),
                                       command, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation};
        if (prompter.ask(question) != Prompt::Answer::Yes)
            return std::nullopt;
    }

    PrintDocument document;
    document.title = shownCopy.isEmpty() ? QStringLiteral("Payments") : QStringLiteral("Payments - ") + shownCopy;
    document.filter = PrintPages::filterInWords(filter.query());
    PrintTable table;
    for (int column = 0; column < PaymentGrid::RecordColumns; ++column)
        table.headers.append(filter.headerData(column, Qt::Horizontal).toString());
    // The third column is right-aligned and the other three left-aligned, one alignment for each
    // of the four columns.
    table.alignments = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft};
    table.rowCount = count;
    const PaymentGrid& grid = filter.grid();
    // Table row r reads grid row (*rows)[r]. The grid is held by reference, so it must outlive the
    // document.
    table.cell = [&grid, rows](int row, int column) { return grid.cell((*rows)[size_t(row)], column); };
    document.table = std::move(table);
    return document;
}

} // namespace GridPrint
