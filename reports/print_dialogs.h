#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The system's print dialog and print preview, behind a seam: tests put a printer that writes a PDF in their
// place, so that everything up to the paint is the program's own code.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;

    // The print dialog on the printer, offering pages 1 to pageCount; true when the user chose to print. The
    // printer then has the user's choices: the printer itself, its paper, the pages.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) = 0;
    // The preview; paint draws the pages on the printer it is given, as often as the preview needs them (the
    // user may change the paper, or print from the preview). Returns when the preview is closed.
    virtual void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent) = 0;
};

// QPrintDialog and QPrintPreviewDialog.
PrintDialogs& systemPrintDialogs();
