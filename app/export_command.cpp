/*
 * Exports the payments that the filter shows to a CSV or OFX file. The menu handler asks for a
 * path in the documents or program folder and passes it to exportTo. exportTo checks the path,
 * writes the rows and reports a failure or any skipped payments through the prompter.
 */
#include "app/export_command.h"

#include "app/write_failure.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/data_folder.h"
#include "store/payment_export.h"
#include "store/payment_filter.h"
#include "store/storage_rules.h"

#include <QFileInfo>

ExportCommand::ExportCommand(const PaymentFilter& filter, const ProgramFiles& files, Services& services,
                             QObject* parent)
    : QObject(parent)
    , m_filter(filter)
    , m_files(files)
    , m_services(services) {}

void ExportCommand::Exportmnu_Click() {
    Prompt::FileRequest request;
    request.title = QStringLiteral("Export Payments");
    request.directory = documentsOrProgramFolder(m_files);
    request.suggestedName = QStringLiteral("payments.csv");
    request.filter = QStringLiteral("CSV file (*.csv);;OFX file (*.ofx)");
    request.addFilterSuffix = true;
    const QString path = m_services.prompter.saveFile(request);
    // An empty path ends the command without writing anything.
    if (!path.isEmpty())
        exportTo(path);
}

bool ExportCommand::exportTo(const QString& path) {
    // The program's own files are never written over, and a relative name would land wherever the program was
    // started from.
    if (!QFileInfo(path).isAbsolute() || Storage::isProgramFile(m_files, path)) {
        // A refused path gets the same message as a failed write.
        tellWriteFailed(m_services.prompter, FailedWrite::Export);
        return false;
    }
    const PaymentExport::Exported exported =
        PaymentExport::exportToFile(path, m_filter.grid(), m_filter.shownRecordRows(), m_services.clock.now());
    if (!exported.result) {
        tellWriteFailed(m_services.prompter, FailedWrite::Export);
        return false;
    }
    if (exported.skipped > 0)
        m_services.prompter.ask({QStringLiteral("%1 of the payments were not exported: their date or amount could "
                                                "not be read.")
                                     .arg(exported.skipped),
                                 QStringLiteral("Export"), Prompt::Buttons::Ok, Prompt::Icon::Exclamation});
    // An export that skipped some payments still returns true.
    return true;
}
