#pragma once

#include "reports/print_pages.h"

#include <functional>
#include <optional>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A table to print: headers and rows of texts, each column with its alignment (amounts to the right). The
// cells are asked for as they are laid out and drawn, so that a million records need no copy.
struct PrintTable {
    QStringList headers;
    QList<Qt::Alignment> alignments; // a column without one is aligned to the left
    int rowCount = 0;
    std::function<QString(int row, int column)> cell; // rows and columns from 0

    // A table of plain rows. Without alignments, a column whose every filled cell is a number goes to the right.
    static PrintTable fromRows(const QStringList& headers, const QList<QStringList>& rows,
                               QList<Qt::Alignment> alignments = {});
};

// What a printout shows: on every page a head with the title, the date and the filter in words, then the body,
// a text (the report) or a table, and at the foot "page N of M".
struct PrintDocument {
    QString title;
    QString date;   // as it stands in the head; the print commands fill in today when it is empty
    QString filter; // the records chosen, in words; no line when empty
    QString text;
    std::optional<PrintTable> table; // printed in place of the text when set

    // A table of plain rows under a title and the filter in words, numbers to the right: what a window that
    // shows a table of texts (the totals) hands to PrintCommands.
    static PrintDocument ofTable(const QString& title, const QString& filter, const QStringList& headers,
                                 const QList<QStringList>& rows);
};

// The one layout behind the preview, the printout and the PDF: the document laid out on the pages of a device,
// in the report's serif font, measured with the device's own resolution.
class PrintLayout final {
public:
    // The device's page size and resolution at this moment are the layout's: a device whose page changes (the
    // print dialog) needs a new layout.
    PrintLayout(const PrintDocument& document, QPagedPaintDevice& device);

    int pageCount() const { return int(m_pages.size()); }
    // Where each page's body begins.
    const std::vector<PrintPages::PageStart>& pages() const { return m_pages; }
    // Asked before each page is drawn, with the pages drawn so far and how many are to be drawn; false stops.
    using Progress = std::function<bool(int done, int total)>;
    // Draws pages first to last (from 1) with a painter begun on the device, a new page between two of them.
    // False when the progress stopped it.
    bool paint(QPainter& painter, int first, int last, const Progress& progress = {}) const;
    bool paint(QPainter& painter, const Progress& progress = {}) const {
        return paint(painter, 1, pageCount(), progress);
    }

    // The report's font, as the report window shows it.
    static QFont serifFont(double pointSize = 11);

private:
    QStringList wrap(const QString& text, const QFont& font, double width) const;
    int rowLines(int row) const;
    double innerWidth(int column) const;
    double bodyHeight() const;
    QStringList cellLines(int row, int column) const;
    void layOutHead();
    void layOutText();
    void layOutTable();
    // The natural and the least width of every column in the table's fonts, every cell measured.
    void measureColumns(std::vector<double>& natural, std::vector<double>& minimum);
    double paintHead(QPainter& painter) const;
    void paintText(QPainter& painter, double top, int page) const;
    void paintTable(QPainter& painter, double top, int page) const;
    void paintFoot(QPainter& painter, int page) const;
    PrintPages::PageStart pageEnd(int page) const;

    const PrintDocument m_document;
    QPagedPaintDevice& m_device;
    QSizeF m_page;
    QFont m_font, m_bold, m_italic, m_title, m_small;
    QFont m_cell, m_cellBold; // the table's, smaller when it is too wide for the page
    double m_line = 0;        // a line of the text
    double m_rowLine = 0;     // a line of a table row
    double m_rowPadding = 0;  // above and below a table row's lines, together
    double m_cellPadding = 0; // on either side of a cell's text
    double m_headHeight = 0;
    double m_footHeight = 0;
    QStringList m_titleLines;
    QStringList m_filterLines;
    std::vector<QStringList> m_paragraphs; // the text's blocks of lines, wrapped
    std::vector<double> m_columns;         // widths
    std::vector<double> m_columnLeft;
    std::vector<float> m_cellWidths; // every cell's natural width, row by row
    QList<QStringList> m_headerLines;
    int m_headerRowLines = 1;
    std::vector<int> m_itemLines;
    std::vector<PrintPages::PageStart> m_pages;
};
