/*
 * Runs the three commands of one printout: print, preview and save as PDF. Each command makes the
 * document afresh through document() and lays it out with PrintLayout on its own device. print
 * lays out once to give the printer dialog a page count, and lays out again only if the dialog
 * changed the paper, orientation, margins or resolution. savePdf checks the path, writes through
 * writePdf into a QSaveFile and commits only when every page is in. BusyCursor covers the long
 * layouts, and PageProgress shows a cancellable window once a run reaches ProgressFromPages pages.
 */
#include "reports/print_commands.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "reports/print_dialogs.h"
#include "store/data_folder.h"
#include "store/date_text.h"
#include "store/log_file.h"
#include "store/storage_rules.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <utility>

namespace {

// Both the printer and the PDF writer get these margins before their layout is made, since
// PrintLayout takes the device's page as it stands at construction.
const QMarginsF Margins(15, 15, 15, 15); // millimetres

void tellPrintFailed(Prompter& prompter) {
    prompter.fail(QStringLiteral("The printer could not print the pages. Check the printer and try again"),
                  QStringLiteral("Print Error"));
}

void tellPdfFailed(Prompter& prompter) {
    prompter.fail(QStringLiteral("Error creating File. Check your disk and try again"), QStringLiteral("Save as PDF"));
}

// Laying out a long table measures every cell, a matter of seconds for a million: the cursor says so.
class BusyCursor final {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { end(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    // The wait is over before the scope is: a window that can be clicked comes up.
    void end() {
        // std::exchange makes end() act once, so the cursor the constructor pushed is restored
        // exactly one time, whether by an early end() or by the destructor.
        if (std::exchange(m_busy, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_busy = true;
};

// The window of a long printout: the page it is at, and Cancel. A short one is done before it could be read.
class PageProgress final {
public:
    // When busy is given, it is ended as the progress window appears, so no wait cursor hangs over
    // a window the user must click.
    PageProgress(QString title, QString label, QWidget* parent, BusyCursor* busy = nullptr)
        : m_title(std::move(title))
        , m_label(std::move(label))
        , m_parent(parent)
        , m_busy(busy) {}

    // The progress to hand to the layout.
    PrintLayout::Progress callback() {
        // The lambda holds this, so the PageProgress must outlive every paint that calls the
        // callback.
        return [this](int done, int total) { return step(done, total); };
    }
    // False when no dialog ever came up, as in any run shorter than ProgressFromPages pages.
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

private:
    bool step(int done, int total) {
        // Short runs show nothing. Example: printing pages 3 to 60 gives total 58, so the dialog
        // comes up at the first call and reads "page 1 of 58".
        if (total < ProgressFromPages)
            return true;
        // Made at the first long step. Minimum duration 0 shows it at once. With auto reset off,
        // it is not reset and hidden when the value reaches the maximum.
        if (!m_dialog) {
            if (m_busy)
                m_busy->end();
            m_dialog = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, total, m_parent);
            m_dialog->setWindowTitle(m_title);
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoReset(false);
        }
        m_dialog->setLabelText(m_label.arg(done + 1).arg(total));
        m_dialog->setValue(done);
        // A click on Cancel is seen only here, before the next page; the false returned stops the
        // layout before that page is drawn.
        return !m_dialog->wasCanceled();
    }

    QString m_title;
    QString m_label;
    QWidget* m_parent;
    BusyCursor* m_busy;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Page size, orientation and millimetre margins are the parts of a page layout that move where the
// lines fall.
bool sameLayout(const QPageLayout& a, const QPageLayout& b) {
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation() &&
           a.margins(QPageLayout::Millimeter) == b.margins(QPageLayout::Millimeter);
}

} // namespace

QPageSize::PageSizeId paperFor(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

bool writePdf(const PrintDocument& document, QIODevice& device, const QLocale& locale,
              const PrintLayout::Progress& progress) {
    // Page size and margins are set before the layout is built, because PrintLayout takes the
    // device's page at construction.
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(paperFor(locale)));
    writer.setPageMargins(Margins, QPageLayout::Millimeter);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Quorvane"));
    const PrintLayout layout(document, writer);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const bool whole = layout.paint(painter, progress);
    // end() is called first, so the PDF is closed even when the progress stopped the paint; true
    // only when both the end and every page succeeded.
    return painter.end() && whole;
}

PrintCommands::PrintCommands(PrintContext context, QString pdfName, Making making, QWidget* parent)
    : m_context(std::move(context))
    , m_pdfName(std::move(pdfName))
    , m_making(std::move(making))
    , m_parent(parent) {}

std::optional<PrintDocument> PrintCommands::document() const {
    std::optional<PrintDocument> document = m_making ? m_making() : std::nullopt;
    // A date the document brings is kept. Today's date, written for the locale, only fills an
    // empty one, and only when a clock was given.
    if (document && document->date.isEmpty() && m_context.clock)
        document->date = DateText::format(m_context.clock->today(), m_context.locale);
    return document;
}

void PrintCommands::print() {
    const std::optional<PrintDocument> document = this->document();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->title);
    printer.setPageMargins(Margins, QPageLayout::Millimeter);
    // The first layout gives the dialog its page count; the busy cursor lasts just for building it
    // and is gone before the dialog comes up.
    auto layout = [&] {
        const BusyCursor busy;
        return std::make_unique<PrintLayout>(*document, printer);
    }();
    // The layout and resolution before the dialog, to tell afterwards whether the user changed
    // them.
    const QPageLayout offered = printer.pageLayout();
    const int resolution = printer.resolution();
    if (!m_context.dialogs->choosePrinter(printer, layout->pageCount(), m_parent))
        return;
    // Another paper, orientation or printer: the pages are laid out again for it.
    if (!sameLayout(offered, printer.pageLayout()) || resolution != printer.resolution()) {
        const BusyCursor busy;
        layout = std::make_unique<PrintLayout>(*document, printer);
    }
    // All pages by default; a typed range replaces them, with a "to" below "from" raised to it.
    // Example: from 5 to 0 prints page 5 alone, and paint clamps last to the page count.
    int first = 1, last = layout->pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::max(first, printer.toPage());
    }
    QPainter painter;
    // If the printer cannot start, the user is told and nothing is painted.
    if (!painter.begin(&printer)) {
        tellPrintFailed(*m_context.prompter);
        return;
    }
    PageProgress progress(QStringLiteral("Print"), QStringLiteral("Printing page %1 of %2"), m_parent);
    if (!layout->paint(painter, first, last, progress.callback())) {
        // Cancelled: what the printer has not printed yet is thrown away.
        printer.abort();
        painter.end();
        return;
    }
    // A device error can show in the painter's end or in the printer's state; either one is
    // reported.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        tellPrintFailed(*m_context.prompter);
}

void PrintCommands::preview() {
    const std::optional<PrintDocument> document = this->document();
    if (!document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document->title);
    printer.setPageMargins(Margins, QPageLayout::Millimeter);
    // The layout is built inside the callback, for the printer the preview passes at that moment,
    // so a repaint after the paper changes is laid out on the new page.
    m_context.dialogs->preview(
        printer,
        [&document](QPrinter& target) {
            const PrintLayout layout(*document, target);
            QPainter painter;
            if (painter.begin(&target))
                layout.paint(painter);
        },
        m_parent);
}

void PrintCommands::saveAsPdf() {
    const std::optional<PrintDocument> document = this->document();
    if (!document)
        return;
    const ProgramFiles files(m_context.programFolder);
    Prompt::FileRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.directory = documentsOrProgramFolder(files);
    request.suggestedName = m_pdfName;
    request.filter = QStringLiteral("PDF file (*.pdf)");
    request.addFilterSuffix = true;
    const QString path = m_context.prompter->saveFile(request);
    // An empty path is taken as nothing chosen.
    if (!path.isEmpty())
        savePdf(*document, path);
}

bool PrintCommands::savePdf(const PrintDocument& document, const QString& path) const {
    const ProgramFiles files(m_context.programFolder);
    const QFileInfo info(path);
    // Never the program's own files, a relative name (it would land wherever the program was started from), or
    // something that is not a file.
    if (!info.isAbsolute() || Storage::isProgramFile(files, path) || (info.exists() && !info.isFile())) {
        tellPdfFailed(*m_context.prompter);
        return false;
    }
    // QSaveFile writes beside the target and puts the result under the name only on commit, so a
    // file already at path stays as it was until the whole PDF is in.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        tellPdfFailed(*m_context.prompter);
        return false;
    }
    // The pages hold the user's payments: readable by the owner only, from the first byte.
    file.setPermissions(ownerOnly());
    bool written = false;
    bool cancelled = false;
    {
        // The cursor and the progress window live in this block only, so both are gone before any
        // failure message comes up.
        BusyCursor busy;
        PageProgress progress(QStringLiteral("Save as PDF"), QStringLiteral("Writing page %1 of %2"), m_parent, &busy);
        written = writePdf(document, file, m_context.locale, progress.callback());
        // Read before the progress is destroyed: a cancel and a failed write both leave written
        // false, and only this tells them apart.
        cancelled = progress.cancelled();
    }
    if (!written) {
        // Cancelled or failed, nothing of it takes the name; only a failure needs telling.
        file.cancelWriting();
        if (!cancelled)
            tellPdfFailed(*m_context.prompter);
        return false;
    }
    // A commit that fails is told like any other failure.
    if (!commitWhole(file)) {
        tellPdfFailed(*m_context.prompter);
        return false;
    }
    restrictToOwner(path);
    return true;
}
