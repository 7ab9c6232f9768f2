#include "app/storage_commands.h"

#include "app/write_failure.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/pref_items.h"
#include "store/payment_grid.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool sameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

StorageCommands::StorageCommands(PaymentGrid& grid, ProgramFiles files, const PrefItems& prefs, Services& services,
                                 QObject* parent)
    : QObject(parent)
    , m_grid(grid)
    , m_files(std::move(files))
    , m_prefs(prefs)
    , m_services(services) {}

QString StorageCommands::storedAsText(const QString& name) {
    return QStringLiteral("Data Base Stored as\r\n") + name;
}

void StorageCommands::failCopy() {
    tellWriteFailed(m_services.prompter, FailedWrite::StorageCopy);
}

Storage::StoredCopy StorageCommands::storeLogAs(const QString& name) {
    const Storage::StoredCopy copy = Storage::storeLogCopy(m_files, name);
    if (!copy.ok)
        failCopy();
    return copy;
}

Storage::StoredCopy StorageCommands::storeLog() {
    return storeLogAs(
        Storage::storageName(m_prefs.dateAsStorageName(), m_prefs.storageName(), m_services.clock.today()));
}

void StorageCommands::Savemnu_Click() {
    const QString name =
        Storage::storageName(m_prefs.dateAsStorageName(), m_prefs.storageName(), m_services.clock.today());
    const Storage::StoredCopy copy = storeLogAs(name);
    // A copy that had to take another name, so as not to replace older records, says where it went.
    if (copy.ok && copy.name != name)
        m_services.prompter.inform(storedAsText(copy.name));
}

void StorageCommands::backUpAtLoad() {
    if (m_prefs.monthlyBackup() && m_grid.holdsRecord(1))
        BackUpLogMonthly();
}

void StorageCommands::BackUpLogMonthly() {
    const QDateTime now = m_services.clock.now();
    if (!Storage::monthlyBackupDue(m_files, now.date()))
        return;
    const QString target = Storage::backupFile(m_prefs.backupPath(), m_files);
    Storage::makeDocumentsFolderFor(target, GetSpecialFolderPath(SpecialFolder::Documents));
    // A relative path would land wherever the program was started from, and the program's own files are
    // never written over: both count as a failed backup.
    const bool copied = QFileInfo(target).isAbsolute() && !Storage::isProgramFile(m_files, target) &&
                        Storage::copyWhole(m_files.paymentLog(), target);
    // Only a copy that was read back whole marks the month as done: a failed one is tried again at the next
    // start.
    const bool marked =
        copied && Storage::writeMarker(Storage::backupMarkerFile(m_files), Storage::backupMarkerLine(), now);
    if (!marked)
        tellWriteFailed(m_services.prompter, FailedWrite::MonthlyBackup);
}

void StorageCommands::Rcovermnu_Click() {
    Prompt::FileRequest request;
    // The stored copies are in the data folder.
    request.directory = m_files.DataFolder();
    request.filter = QStringLiteral("Payment log (*.db)");
    request.suggestedName = QStringLiteral("*.db");
    const QString path = m_services.prompter.openFile(request);
    if (path.isEmpty())
        return;
    // A copy that cannot be read leaves the grid as it was.
    if (!m_grid.loadFile(path).opened)
        return;
    if (sameFile(path, m_files.paymentLog())) {
        showingLog();
        return;
    }
    m_recoveredCopy = path;
    Q_EMIT titleNoteChanged(QStringLiteral("stored copy ") + QFileInfo(path).fileName());
}

void StorageCommands::showingLog() {
    if (m_recoveredCopy.isEmpty())
        return;
    m_recoveredCopy.clear();
    Q_EMIT titleNoteChanged(QString());
}

bool StorageCommands::keepLogBeforeRewrite() {
    if (!viewingRecoveredCopy())
        return true;
    const QString logPath = m_files.paymentLog();
    bool holdsRecords = false;
    if (QFileInfo::exists(logPath)) {
        QFile log(logPath);
        // A log that cannot be read cannot be kept, so it must not be replaced either; neither can something
        // that is not a file, and a pipe would keep the open waiting.
        if (!QFileInfo(logPath).isFile() || !log.open(QIODevice::ReadOnly)) {
            failCopy();
            return false;
        }
        holdsRecords = Storage::recordCount(log.readAll()) > 0;
    }
    if (holdsRecords) {
        const Storage::StoredCopy copy =
            storeLogAs(Storage::dateName(m_services.clock.today()) + QStringLiteral(".db"));
        if (!copy.ok)
            return false;
        m_services.prompter.inform(storedAsText(copy.name));
    }
    // From the rewrite on, db.db holds what the grid shows.
    showingLog();
    return true;
}
