/*
 * Builds each of the program's paths from its own folder, creates the data folder and an empty
 * payment log on demand, and narrows the rights of that folder and of the program's files in it.
 * EnsurePaymentLog calls EnsureDataFolder first. restrictDataFolder uses isProgramFileName to
 * choose which files become owner-only. On Windows the rights calls change nothing.
 */
#include "store/data_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The owner also gets execute on the folder: without it the files inside could not be opened.
void restrictFolder(const QString& folder) {
#ifndef Q_OS_WIN
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

ProgramFiles::ProgramFiles(QString programFolder)
    : m_programFolder(std::move(programFolder)) {}

QString ProgramFiles::DataFolder() const {
    return m_programFolder + QStringLiteral("/data");
}

QString ProgramFiles::dataFile(const QString& name) const {
    return DataFolder() + u'/' + name;
}

QString ProgramFiles::helpFile(const QString& name) const {
    return m_programFolder + QStringLiteral("/help/") + name;
}

bool EnsureDataFolder(const ProgramFiles& files) {
    const QString folder = files.DataFolder();
    // A folder that exists already keeps its rights; only a newly made one is restricted here.
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    restrictFolder(folder);
    return true;
}

bool EnsurePaymentLog(const ProgramFiles& files) {
    if (!EnsureDataFolder(files))
        return false;
    const QString log = files.paymentLog();
    const QFileInfo info(log);
    // A link in the log's place is refused, even one that leads to a regular file.
    if (info.isSymLink())
        return false;
    // A folder or device under the name is a failure; an existing log file is left exactly as it
    // is.
    if (info.exists())
        return info.isFile();
    QFile file(log);
    // NewOnly fails if a file appeared since the check above, so an existing log is never
    // truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly()))
        return false;
    file.close();
    return true;
}

QString GetSpecialFolderPath(SpecialFolder kind) {
    switch (kind) {
    case SpecialFolder::System:
        return QDir::rootPath();
    case SpecialFolder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // Reached only for a value outside the enum's two kinds.
    return {};
}

QFileDevice::Permissions ownerOnly() {
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

void restrictToOwner(const QString& path) {
#ifndef Q_OS_WIN
    QFile::setPermissions(path, ownerOnly());
#else
    Q_UNUSED(path);
#endif
}

bool isProgramFileName(const QString& name) {
    static const QStringList exact = {
        QStringLiteral("creditors.dat"), QStringLiteral("creditors.qvx"), QStringLiteral("lastSv.dat"),
        QStringLiteral("MlastSv.dat"),   QStringLiteral("seqbreach.log"), QStringLiteral("bills.dat"),
        QStringLiteral("db.bak"),        ProgramFiles::lockFileName(),
    };
    // Case is ignored, so "DB.DB" matches; any ".db" name counts, removed.db included.
    return name.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive) || exact.contains(name, Qt::CaseInsensitive);
}

void restrictDataFolder(const ProgramFiles& files) {
    const QFileInfo folder(files.DataFolder());
    // No folder, or a link in its place, leaves everything untouched.
    if (folder.isSymLink() || !folder.isDir())
        return;
    restrictFolder(files.DataFolder());
    const QDir dir(files.DataFolder());
    // Files only, links left out: no type filter would pass a link to a file as a file.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!info.isSymLink() && isProgramFileName(info.fileName()))
            restrictToOwner(info.filePath());
    }
}

QStringList linkedDataFiles(const ProgramFiles& files) {
    QStringList linked;
    // Only these three paths are checked; the bills, breach log and lock file are not.
    for (const QString& path : {files.paymentLog(), files.creditorList(), files.creditorVault()}) {
        if (QFileInfo(path).isSymLink())
            linked.append(path);
    }
    return linked;
}

QString documentsOrProgramFolder(const ProgramFiles& files) {
    const QString documents = GetSpecialFolderPath(SpecialFolder::Documents);
    return documents.isEmpty() ? files.ProgramFolder() : documents;
}
