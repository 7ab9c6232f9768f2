/*
 * Lays out a PrintDocument on the pages of a paged device and draws it. Each page gets a head with
 * the wrapped title, the date and the filter, then a body of free text in blocks of lines or a
 * table of columns, then a page number at the foot. The constructor measures everything once, in
 * the device's own units, and passes the lines each item takes to PrintPages::breakPages. The page
 * starts it returns drive paintText and paintTable. Table cells come from the table's cell
 * function: their widths and line counts are kept, and the wrapped text is made again when drawn.
 */
#include "reports/print_layout.h"

#include <algorithm>
#include <numeric>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

using PrintPages::PageStart;

namespace {

// Matches an optional sign, an optional dollar sign, a digit followed by digits or commas, and an
// optional decimal part. Example: "-$1,234.50" matches, while "12 kg" does not.
bool isNumber(const QString& text) {
    // Counts, years and amounts, with or without a sign, a currency mark or thousands commas.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?\$?\d[\d,]*(\.\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

// Right only when at least one cell is filled and every filled cell is a number. Example: "12", ""
// and "$1,050.00" go right; "12" and "n/a" go left; an empty column goes left. A short row reads
// as an empty cell.
Qt::Alignment alignmentOf(const QList<QStringList>& rows, qsizetype column) {
    bool filled = false;
    for (const QStringList& row : rows) {
        const QString text = row.value(column);
        if (text.trimmed().isEmpty())
            continue;
        if (!isNumber(text))
            return Qt::AlignLeft;
        filled = true;
    }
    return filled ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

PrintTable PrintTable::fromRows(const QStringList& headers, const QList<QStringList>& rows,
                                QList<Qt::Alignment> alignments) {
    PrintTable table;
    table.headers = headers;
    // Alignments the caller gives are kept as they are, even if there are fewer than columns;
    // paintTable aligns the missing ones to the left.
    if (alignments.isEmpty()) {
        for (qsizetype column = 0; column < headers.size(); ++column)
            alignments.append(alignmentOf(rows, column));
    }
    table.alignments = std::move(alignments);
    table.rowCount = int(rows.size());
    // A row or column out of range gives an empty text, because value() returns a default there.
    table.cell = [rows](int row, int column) { return rows.value(row).value(column); };
    return table;
}

PrintDocument PrintDocument::ofTable(const QString& title, const QString& filter, const QStringList& headers,
                                     const QList<QStringList>& rows) {
    PrintDocument document;
    document.title = title;
    document.filter = filter;
    document.table = PrintTable::fromRows(headers, rows);
    return document;
}

QFont PrintLayout::serifFont(double pointSize) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(pointSize);
    // Where Times New Roman is not installed, the system's serif face stands in for it.
    font.setStyleHint(QFont::Serif);
    return font;
}

PrintLayout::PrintLayout(const PrintDocument& document, QPagedPaintDevice& device)
    : m_document(document)
    , m_device(device)
    , m_page(device.width(), device.height())
    , m_font(serifFont(11))
    , m_bold(m_font)
    , m_italic(m_font)
    , m_title(serifFont(15))
    , m_small(serifFont(9)) {
    m_bold.setBold(true);
    m_italic.setItalic(true);
    m_title.setBold(true);
    // The order matters: layOutHead needs m_line, and the head and foot heights it sets are used
    // by bodyHeight in the body's layout.
    m_line = QFontMetricsF(m_font, &m_device).lineSpacing();
    layOutHead();
    if (m_document.table)
        layOutTable();
    else
        layOutText();
}

QStringList PrintLayout::wrap(const QString& text, const QFont& font, double width) const {
    // An empty text still takes one line, so an empty paragraph leaves a blank line on the page.
    if (text.isEmpty())
        return {QString()};
    if (QFontMetricsF(font, &m_device).horizontalAdvance(text) <= width)
        return {text};
    // Too wide: broken between words, or inside a word that is wider than the line itself.
    QTextLayout layout(text, font, &m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Never below 1 wide, the same floor innerWidth keeps.
        line.setLineWidth(std::max(width, 1.0));
        QString part = text.mid(line.textStart(), line.textLength());
        // Trailing spaces where a line broke would push right-aligned cell text off its edge.
        while (part.endsWith(u' '))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    // Keeps the one-line minimum even if the layout made no line.
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

void PrintLayout::layOutHead() {
    // The title keeps clear of the date beside it, on more lines if it must.
    const double date = QFontMetricsF(m_font, &m_device).horizontalAdvance(m_document.date) + m_line;
    m_titleLines = wrap(m_document.title, m_title, std::max(m_page.width() / 3, m_page.width() - date));
    m_filterLines = m_document.filter.isEmpty() ? QStringList() : wrap(m_document.filter, m_italic, m_page.width());
    m_headHeight = m_titleLines.size() * QFontMetricsF(m_title, &m_device).lineSpacing() +
                   m_filterLines.size() * QFontMetricsF(m_italic, &m_device).lineSpacing() + m_line;
    // The foot is one line of the small font for the page number, plus one text line between it
    // and the body.
    m_footHeight = QFontMetricsF(m_small, &m_device).lineSpacing() + m_line;
}

double PrintLayout::bodyHeight() const {
    // At least one line, even when the head and foot fill the page.
    return std::max(m_line, m_page.height() - m_headHeight - m_footHeight);
}

void PrintLayout::layOutText() {
    QString text = m_document.text;
    // Carriage returns are dropped, so text with CRLF splits on newlines alone.
    text.remove(u'\r');
    // Lines between two empty ones stay together on a page, as a creditor's three lines of the report do; an
    // empty line is a block of its own.
    bool open = false;
    // Example: "a\nb\n\nc" gives the blocks [a, b], [""] and [c]. "b" joins "a" because open is
    // still true; the empty line starts its own block and closes it, so "c" opens a new one.
    for (const QString& paragraph : text.split(u'\n')) {
        const QStringList lines = wrap(paragraph, m_font, m_page.width());
        if (paragraph.isEmpty() || !open)
            m_paragraphs.push_back(lines);
        else
            m_paragraphs.back() += lines;
        open = !paragraph.isEmpty();
    }
    for (const QStringList& block : m_paragraphs)
        m_itemLines.push_back(int(block.size()));
    // Each block's line count is one item for breakPages. The table makes the same call but passes
    // its row padding where this passes 0.
    m_pages = PrintPages::breakPages(m_itemLines, {bodyHeight(), m_line, 0});
}

void PrintLayout::measureColumns(std::vector<double>& natural, std::vector<double>& minimum) {
    const PrintTable& table = *m_document.table;
    const int columns = int(table.headers.size());
    const QFontMetricsF body(m_cell, &m_device);
    const QFontMetricsF bold(m_cellBold, &m_device);
    // The paddings follow the line spacing of the table's font, so they shrink with the smaller
    // type.
    m_rowLine = body.lineSpacing();
    m_rowPadding = m_rowLine * 0.4;
    m_cellPadding = m_rowLine * 0.3;
    natural.assign(size_t(columns), 0);
    minimum.assign(size_t(columns), 0);
    for (int column = 0; column < columns; ++column) {
        const QString& header = table.headers.at(column);
        natural[size_t(column)] = bold.horizontalAdvance(header);
        double word = 0;
        for (const QString& part : header.split(u' '))
            word = std::max(word, bold.horizontalAdvance(part));
        // A column is never narrower than its longest header word, or six average characters.
        // Example: for "Amount paid", the width of "Amount" if that is wider.
        minimum[size_t(column)] = std::max(word, body.averageCharWidth() * 6);
    }
    // Each cell measured once: the widths give the columns their share and tell which cells must wrap.
    m_cellWidths.resize(size_t(table.rowCount) * size_t(columns));
    for (int row = 0; row < table.rowCount; ++row) {
        for (int column = 0; column < columns; ++column) {
            const double width = body.horizontalAdvance(table.cell(row, column));
            m_cellWidths[size_t(row) * size_t(columns) + size_t(column)] = float(width);
            natural[size_t(column)] = std::max(natural[size_t(column)], width);
        }
    }
    for (int column = 0; column < columns; ++column) {
        // Natural gets both paddings and one unit more. Minimum gets the paddings but is capped at
        // natural, so it never asks for more than the column needs.
        natural[size_t(column)] += 2 * m_cellPadding + 1;
        minimum[size_t(column)] = std::min(natural[size_t(column)], minimum[size_t(column)] + 2 * m_cellPadding);
    }
}

void PrintLayout::layOutTable() {
    const PrintTable& table = *m_document.table;
    const int columns = int(table.headers.size());
    m_cell = m_font;
    m_cellBold = m_bold;
    std::vector<double> natural, minimum;
    measureColumns(natural, minimum);
    // A table a little too wide is set in a smaller type, down to three quarters of it; only what is wider
    // still wraps.
    const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
    if (wanted > m_page.width()) {
        // Example: wanted 2400 on a page of 2000 scales by 0.833, so 11 pt becomes about 9.17 pt.
        // Wanted 4000 would scale by 0.5 but stops at 0.75, so 8.25 pt.
        const double size = m_font.pointSizeF() * std::max(0.75, m_page.width() / wanted);
        m_cell.setPointSizeF(size);
        m_cellBold.setPointSizeF(size);
        // Measured again, because every width above was in the old size.
        measureColumns(natural, minimum);
    }
    // Each column's left edge is the sum of the fitted widths before it.
    m_columns = PrintPages::fitColumns(natural, minimum, m_page.width());
    m_columnLeft.assign(size_t(columns), 0);
    for (int column = 1; column < columns; ++column)
        m_columnLeft[size_t(column)] = m_columnLeft[size_t(column) - 1] + m_columns[size_t(column) - 1];

    m_headerLines.clear();
    // The header row is as many lines tall as the header that wraps most, and at least one.
    m_headerRowLines = 1;
    for (int column = 0; column < columns; ++column) {
        m_headerLines.append(wrap(table.headers.at(column), m_cellBold, innerWidth(column)));
        m_headerRowLines = std::max(m_headerRowLines, int(m_headerLines.back().size()));
    }
    m_itemLines.resize(size_t(table.rowCount));
    for (int row = 0; row < table.rowCount; ++row)
        m_itemLines[size_t(row)] = rowLines(row);
    const double headerRow = m_headerRowLines * m_rowLine + m_rowPadding;
    // The header row is drawn on every page, so the rows of each page get the body less that row.
    m_pages = PrintPages::breakPages(m_itemLines, {bodyHeight() - headerRow, m_rowLine, m_rowPadding});
}

double PrintLayout::innerWidth(int column) const {
    return std::max(1.0, m_columns[size_t(column)] - 2 * m_cellPadding);
}

int PrintLayout::rowLines(int row) const {
    const PrintTable& table = *m_document.table;
    const int columns = int(table.headers.size());
    int lines = 1;
    for (int column = 0; column < columns; ++column) {
        // Only a cell wider than its column is wrapped. The others count as one line from their
        // stored width, so most cells never reach QTextLayout.
        if (m_cellWidths[size_t(row) * size_t(columns) + size_t(column)] > innerWidth(column))
            lines = std::max(lines, int(cellLines(row, column).size()));
    }
    return lines;
}

QStringList PrintLayout::cellLines(int row, int column) const {
    // Wrapped again on each call with the same font and width, so the lines paintTable draws match
    // the count rowLines made.
    return wrap(m_document.table->cell(row, column), m_cell, innerWidth(column));
}

PageStart PrintLayout::pageEnd(int page) const {
    if (page < pageCount())
        return m_pages[size_t(page)];
    return {int(m_itemLines.size()), 0};
}

double PrintLayout::paintHead(QPainter& painter) const {
    const double width = m_page.width();
    const double titleLine = QFontMetricsF(m_title, &m_device).lineSpacing();
    painter.setPen(Qt::black);
    painter.setFont(m_font);
    // The date is set at the right, in the height of the title's first line.
    painter.drawText(QRectF(0, 0, width, titleLine), Qt::AlignRight | Qt::AlignVCenter, m_document.date);
    painter.setFont(m_title);
    double y = 0;
    for (const QString& line : m_titleLines) {
        painter.drawText(QRectF(0, y, width, titleLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleLine;
    }
    painter.setFont(m_italic);
    const double italicLine = QFontMetricsF(m_italic, &m_device).lineSpacing();
    for (const QString& line : m_filterLines) {
        painter.drawText(QRectF(0, y, width, italicLine), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += italicLine;
    }
    // The rule sits 0.4 of a line below the filter, inside the extra line layOutHead counted. Its
    // pen follows the device's dots per inch: 8 units at 1200 dpi.
    const double rule = y + m_line * 0.4;
    painter.setPen(QPen(Qt::black, m_device.logicalDpiY() / 150.0));
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));
    // Returns the stored height, not y, so the body starts exactly where layOutHead measured it.
    return m_headHeight;
}

void PrintLayout::paintFoot(QPainter& painter, int page) const {
    const double line = QFontMetricsF(m_small, &m_device).lineSpacing();
    painter.setFont(m_small);
    painter.setPen(Qt::black);
    // The page number sits on the page's last small-font line.
    painter.drawText(QRectF(0, m_page.height() - line, m_page.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
                     PrintPages::pageNumber(page, pageCount()));
}

void PrintLayout::paintText(QPainter& painter, double top, int page) const {
    // Pages count from 1, so page 1 starts at m_pages[0].
    const PageStart from = m_pages[size_t(page - 1)];
    const PageStart to = pageEnd(page);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    double y = top;
    for (int item = from.item; item < int(m_paragraphs.size()) && (item < to.item || (to.line > 0 && item == to.item));
         ++item) {
        const QStringList& lines = m_paragraphs[size_t(item)];
        const int first = item == from.item ? from.line : 0;
        const int end = item == to.item ? to.line : int(lines.size());
        for (int line = first; line < end; ++line) {
            painter.drawText(QRectF(0, y, m_page.width(), m_line), Qt::AlignLeft | Qt::AlignVCenter, lines.at(line));
            y += m_line;
        }
    }
}

void PrintLayout::paintTable(QPainter& painter, double top, int page) const {
    const PrintTable& table = *m_document.table;
    const int columns = int(table.headers.size());
    const double width = m_page.width();
    const double thin = m_device.logicalDpiY() / 300.0;
    const auto alignment = [&](int column) {
        // Only the horizontal part is kept, since each line is centred vertically in its own
        // rectangle.
        return (column < table.alignments.size() ? table.alignments.at(column) : Qt::AlignLeft) &
               Qt::AlignHorizontal_Mask;
    };

    // The headers on every page, on a light band.
    const double headerRow = m_headerRowLines * m_rowLine + m_rowPadding;
    // The light band is as tall as the header lines plus one row padding, the same height
    // layOutTable took from the body.
    painter.fillRect(QRectF(0, top, width, headerRow), QColor(232, 232, 232));
    painter.setFont(m_cellBold);
    painter.setPen(Qt::black);
    for (int column = 0; column < columns; ++column) {
        const QStringList& lines = m_headerLines.at(column);
        for (int line = 0; line < lines.size(); ++line)
            painter.drawText(QRectF(m_columnLeft[size_t(column)] + m_cellPadding,
                                    top + m_rowPadding / 2 + line * m_rowLine, innerWidth(column), m_rowLine),
                             alignment(column) | Qt::AlignVCenter, lines.at(line));
    }
    double y = top + headerRow;
    painter.setPen(QPen(Qt::black, thin * 2));
    painter.drawLine(QPointF(0, y), QPointF(width, y));

    // With no rows, an italic line stands under the headers in place of any.
    if (table.rowCount == 0) {
        painter.setFont(m_italic);
        painter.drawText(QRectF(m_cellPadding, y + m_rowPadding / 2, width, m_rowLine),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No records"));
        return;
    }
    const PageStart from = m_pages[size_t(page - 1)];
    const PageStart to = pageEnd(page);
    painter.setFont(m_cell);
    for (int row = from.item; row < table.rowCount && (row < to.item || (to.line > 0 && row == to.item)); ++row) {
        const int first = row == from.item ? from.line : 0;
        // A row split across pages draws from from.line on the first page and up to to.line on the
        // last.
        const int end = row == to.item ? to.line : m_itemLines[size_t(row)];
        painter.setPen(Qt::black);
        for (int column = 0; column < columns; ++column) {
            const QStringList lines = cellLines(row, column);
            // A cell can have fewer lines than its row, so the loop stops at the cell's own last
            // line.
            for (int line = first; line < std::min(end, int(lines.size())); ++line)
                painter.drawText(QRectF(m_columnLeft[size_t(column)] + m_cellPadding,
                                        y + m_rowPadding / 2 + (line - first) * m_rowLine, innerWidth(column),
                                        m_rowLine),
                                 alignment(column) | Qt::AlignVCenter, lines.at(line));
        }
        // Advances by the lines drawn on this page, not the row's whole count, plus the padding,
        // then rules the row off.
        y += (end - first) * m_rowLine + m_rowPadding;
        painter.setPen(QPen(QColor(190, 190, 190), thin));
        painter.drawLine(QPointF(0, y), QPointF(width, y));
    }
}

bool PrintLayout::paint(QPainter& painter, int first, int last, const Progress& progress) const {
    // Out-of-range pages are clamped; with no pages the loop never runs and true is returned.
    first = std::max(first, 1);
    last = std::min(last, pageCount());
    for (int page = first; page <= last; ++page) {
        // Example: pages 3 to 60 ask with 0 of 58 before page 3 and 57 of 58 before page 60; a
        // false stops before that page is drawn.
        if (progress && !progress(page - first, last - first + 1))
            return false;
        // newPage only between pages, since the painter's begin already opened the first one.
        if (page > first)
            m_device.newPage();
        const double top = paintHead(painter);
        if (m_document.table)
            paintTable(painter, top, page);
        else
            paintText(painter, top, page);
        paintFoot(painter, page);
    }
    return true;
}
