#include "app/import_command.h"

#include "app/import_dialog.h"
#include "app/write_failure.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/csv_import.h"
#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/ofx_import.h"
#include "store/payment_grid.h"
#include "store/qif_import.h"

#include <memory>
#include <QFile>
#include <QFileInfo>

namespace {

// A CSV file of a bank or a spreadsheet is seldom more than a few megabytes; this keeps a wrong choice (a
// disk image, a film) from filling the memory.
constexpr qint64 LargestFile = qint64(256) << 20;

} // namespace

ImportCommand::ImportCommand(PaymentGrid& grid, const ProgramFiles& files, Services& services, QWidget& window,
                             QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_files(files)
    , m_services(services)
    , m_window(window) {
    review = [](ImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
}

void ImportCommand::Importmnu_Click() {
    Prompt::FileRequest request;
    request.title = QStringLiteral("Import Payments");
    request.directory = documentsOrProgramFolder(m_files);
    request.filter = QStringLiteral("CSV file (*.csv *.txt);;Bank statement (*.ofx *.qfx *.qif);;All files (*)");
    const QString path = m_services.prompter.openFile(request);
    if (!path.isEmpty())
        importFrom(path);
}

void ImportCommand::importFrom(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    // Only a regular file: a pipe or a device would keep the read waiting.
    if (!info.isFile() || info.size() > LargestFile || !file.open(QIODevice::ReadOnly)) {
        m_services.prompter.fail(QStringLiteral("The file cannot be read as payments."),
                                 QStringLiteral("Import Error"));
        return;
    }
    std::unique_ptr<ImportDialog> dialog;
    if (OfxImport::isStatement(path)) {
        file.close();
        const CsvImport::Table table = OfxImport::read(path);
        if (table.rows.isEmpty()) {
            m_services.prompter.fail(QStringLiteral("The file cannot be read as payments."),
                                     QStringLiteral("Import Error"));
            return;
        }
        dialog = std::make_unique<ImportDialog>(table, OfxImport::mapping(), m_grid, &m_window);
    } else if (QifImport::isQif(path)) {
        const CsvImport::Table table = QifImport::read(file.readAll());
        file.close();
        if (table.rows.isEmpty()) {
            m_services.prompter.fail(QStringLiteral("The file cannot be read as payments."),
                                     QStringLiteral("Import Error"));
            return;
        }
        dialog = std::make_unique<ImportDialog>(table, QifImport::mapping(), m_grid, &m_window);
    } else {
        const QString text = CsvImport::decode(file.readAll());
        file.close();
        dialog = std::make_unique<ImportDialog>(text, m_grid, &m_window);
    }
    if (!review(*dialog))
        return;
    const QByteArray lines = dialog->chosenLines();
    if (lines.isEmpty())
        return;
    // One append: it reaches the log whole, or it is cut back and the log is as it was.
    if (!appendToFile(m_files.paymentLog(), lines)) {
        tellWriteFailed(m_services.prompter, FailedWrite::PaymentLog);
        return;
    }
    const int added = m_grid.appendRecords(lines);
    m_services.prompter.inform(added == 1 ? QStringLiteral("1 payment added")
                                          : QStringLiteral("%1 payments added").arg(added));
}
