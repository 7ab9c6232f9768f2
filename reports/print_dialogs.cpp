/*
 * Puts Qt's print dialog and print preview behind the PrintDialogs interface, with one shared
 * instance from systemPrintDialogs.
 */
#include "reports/print_dialogs.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>

namespace {

class SystemPrintDialogs final : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override {
        QPrintDialog dialog(&printer, parent);
        // At least 1 as the maximum, and the range is offered only when there are two pages or
        // more.
        dialog.setMinMax(1, std::max(1, pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    }

    void preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent) override {
        QPrintPreviewDialog dialog(&printer, parent);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter* target) { paint(*target); });
        dialog.resize(900, 1000);
        dialog.exec();
    }
};

} // namespace

PrintDialogs& systemPrintDialogs() {
    static SystemPrintDialogs dialogs;
    return dialogs;
}
