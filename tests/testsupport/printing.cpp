/*
 * Fakes the print and preview dialogs by pointing each QPrinter at a fresh numbered PDF in the
 * given folder, and reads those PDFs back through pdftotext. Print and preview share one file
 * counter, so files are numbered in the order the calls happen across both. The lists record what
 * each dialog offered and what it wrote.
 */
#include "printing.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The counter is incremented before use, so the first file is printed-1.pdf.
QString PdfPrintDialogs::nextFile() {
    return QStringLiteral("%1/printed-%2.pdf").arg(m_folder).arg(++m_files);
}

bool PdfPrintDialogs::choosePrinter(QPrinter& printer, int pageCount, QWidget*) {
    // Recorded even when the dialog is cancelled, so the offered page count can be checked either
    // way.
    offeredPages.append(pageCount);
    if (cancel)
        return false;
    // With no paper chosen, the printer keeps the page size the caller gave it.
    if (paper)
        printer.setPageSize(*paper);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nextFile());
    printed.append(printer.outputFileName());
    return true;
}

void PdfPrintDialogs::preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(nextFile());
    previewed.append(printer.outputFileName());
    // The paint callback draws into the PDF at once, before preview returns.
    paint(printer);
}

namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A process that fails to start, runs past 60 seconds or exits non-zero fails the test and
    // yields empty output.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("%1 failed (is poppler-utils installed?): %2")
                                    .arg(program, QString::fromUtf8(process.readAllStandardError()))),
                     __FILE__, __LINE__);
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

QStringList pdfPages(const QString& path) {
    QStringList pages =
        QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}))
            .normalized(QString::NormalizationForm_KC) // "fi" as two letters, not as their ligature
            .split(u'\f');
    // A form feed after the last page leaves a blank final piece, which is dropped. For example,
    // "A\fB\f" splits into three pieces and two are returned.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& path, int page) {
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")}));
    // yMax is matched but not captured. The word text is taken as it stands, with any HTML
    // entities left in.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Captures 1, 3 and 2 (xMin, xMax, yMin) fill left, right and top.
        words.append({m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}
