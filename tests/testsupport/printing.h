#pragma once

#include "reports/print_dialogs.h"

#include <optional>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

// The print dialogs of a user who prints to PDF files: the printer of each dialog writes the next file in a
// folder, through the program's own paint code, as a real printer would get it.
class PdfPrintDialogs final : public PrintDialogs {
public:
    explicit PdfPrintDialogs(QString folder)
        : m_folder(std::move(folder)) {}

    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override;
    void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent) override;

    bool cancel = false;            // the print dialog is cancelled
    std::optional<QPageSize> paper; // the paper chosen in the print dialog
    QStringList printed;            // the files the print dialog's printer wrote
    QStringList previewed;          // the files the preview's pages were drawn into
    QList<int> offeredPages;        // the page count each print dialog offered

private:
    QString nextFile();

    QString m_folder;
    int m_files = 0;
};

// The pages of a PDF file as pdftotext (poppler-utils) reads them, the layout kept.
QStringList pdfPages(const QString& path);
// Where the words of a PDF's first page stand: each word with its right edge, in points.
struct PdfWord {
    QString text;
    double left = 0, right = 0, top = 0;
};
QList<PdfWord> pdfWords(const QString& path, int page = 1);
