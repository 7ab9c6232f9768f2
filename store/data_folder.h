#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

// Where the program keeps its files: every path is the program's own folder plus a fixed tail, never a
// path relative to the current directory.
class ProgramFiles {
public:
    explicit ProgramFiles(QString programFolder);

    const QString& ProgramFolder() const { return m_programFolder; }
    QString DataFolder() const;
    QString dataFile(const QString& name) const; // DataFolder + "/" + name
    QString paymentLog() const { return dataFile(QStringLiteral("db.db")); }
    QString creditorList() const { return dataFile(QStringLiteral("creditors.dat")); }
    // The creditor list when it is kept encrypted.
    QString creditorVault() const { return dataFile(QStringLiteral("creditors.qvx")); }
    // The due-bill rules while the creditor list is not encrypted.
    QString billRules() const { return dataFile(QStringLiteral("bills.dat")); }
    QString breachLog() const { return dataFile(QStringLiteral("seqbreach.log")); }
    // The removed records kept for Undo Remove, and where each stood in the log.
    static QString removedRecordsName() { return QStringLiteral("removed.db"); }
    static QString removedPlacesName() { return QStringLiteral("removed.pos"); }
    // Present while a run holds the data folder.
    static QString lockFileName() { return QStringLiteral("quorvane.lock"); }
    QString lockFile() const { return dataFile(lockFileName()); }
    QString helpFile(const QString& name) const;

private:
    QString m_programFolder;
};

// Creates the data folder when it is missing. True when the folder exists afterwards.
bool EnsureDataFolder(const ProgramFiles& files);
// Creates the data folder and an empty payment log when they are missing; an existing log is never
// touched. True when the log exists afterwards.
bool EnsurePaymentLog(const ProgramFiles& files);

enum class SpecialFolder { System = 0, Documents };
// The user's documents folder stands in for the operating system's folder: it roots the default backup
// path. Empty when the platform names none.
QString GetSpecialFolderPath(SpecialFolder kind);
// Where a file dialog for the user's own files starts: the documents folder, or the program's folder when the
// system names none.
QString documentsOrProgramFolder(const ProgramFiles& files);

// Data files hold the user's records and passwords: on Linux they are readable by their owner only. New
// files are created so (ownerOnly() given to the open call), files that exist are made so.
QFileDevice::Permissions ownerOnly();
void restrictToOwner(const QString& path);

// Whether a name in the data folder is one of the program's own files: the log and its stored copies (*.db),
// the creditor list in either form, the date records, the breach log, the bills, the default back-up and the
// lock.
bool isProgramFileName(const QString& name);
// Makes the data folder readable by its owner only, and every file of the program's in it, whatever rights
// they came with (a folder copied or unpacked from elsewhere). A link is left alone: changing its rights
// would change those of whatever it points at.
void restrictDataFolder(const ProgramFiles& files);
// The log and the creditor list are read and written only as files of their own: a link in their place
// (which could lead the program's writes, or its reads, anywhere) is never followed. These are the ones
// that are links now.
QStringList linkedDataFiles(const ProgramFiles& files);
