#pragma once

#include "reports/print_layout.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QPageSize>
#include <QString>

class Clock;
class PrintDialogs;
class Prompter;
class QIODevice;
class QWidget;

// What the print commands need from the program.
struct PrintContext {
    Prompter* prompter = nullptr;
    PrintDialogs* dialogs = nullptr;
    const Clock* clock = nullptr; // today's date in the head of the pages
    QString programFolder;        // the program's own files are never written over by a PDF
    QLocale locale;               // writes the date, and chooses the paper of a PDF
};

// Print..., Print Preview... and Save as PDF... of one printout, all three through the one layout. The
// document is made afresh by each command, so that it shows what is on screen at that moment; no document
// means that there is nothing to do (the user declined a question while it was made).
class PrintCommands final {
public:
    using Making = std::function<std::optional<PrintDocument>()>;

    // pdfName: the name the PDF dialog suggests.
    PrintCommands(PrintContext context, QString pdfName, Making making, QWidget* parent);

    void print();
    void preview();
    void saveAsPdf();
    // The document written to a PDF file at path, whole or not at all. False when nothing was written; the user
    // has been told.
    bool savePdf(const PrintDocument& document, const QString& path) const;

private:
    std::optional<PrintDocument> document() const;

    PrintContext m_context;
    QString m_pdfName;
    Making m_making;
    QWidget* m_parent;
};

// The paper a PDF is made on: Letter where the locale measures in inches and feet, A4 elsewhere.
QPageSize::PageSizeId paperFor(const QLocale& locale = QLocale());
// The document as a PDF on a device, on the paper for the locale. False when it could not all be written, or
// the progress stopped it.
bool writePdf(const PrintDocument& document, QIODevice& device, const QLocale& locale = QLocale(),
              const PrintLayout::Progress& progress = {});

// A long printout shows which page it is at, and can be cancelled there.
constexpr int ProgressFromPages = 50;
