#pragma once

#include "store/data_folder.h"
#include "store/write_result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// Copies of the payment log: the storage copies in the data folder, the monthly backup file, and the two
// marker files whose time stamps tell when the yearly storage and the monthly backup last ran.
namespace Storage {

// "MM-dd-yyyy": the date part of a date-named storage copy and the line of lastSv.dat.
QString dateName(const QDate& date);
// The storage copy's file name: today's date name when dated, otherwise the stored name as it stands; a name
// without any "." gets ".db".
QString storageName(bool dated, const QString& storedName, const QDate& today);
// The monthly backup file for a chosen path: the data folder's db.bak when none is chosen, db.bak inside a
// path that names a folder (it ends with a separator, or a folder stands there), otherwise the path itself,
// with ".bak" added when it has no "." after its first character.
QString backupFile(const QString& chosen, const ProgramFiles& files);
// The user's documents folder, where the backup goes by default, is made when the backup goes into it and it
// is missing. No other folder is: an empty folder must not stand in for a drive that is not there.
void makeDocumentsFolderFor(const QString& backupFile, const QString& documentsFolder);

QString storageDateFile(const ProgramFiles& files);  // lastSv.dat
QString backupMarkerFile(const ProgramFiles& files); // MlastSv.dat
QByteArray storageDateLine(const QDate& date);
QByteArray backupMarkerLine();

// Replaces a marker file with its line and dates it at stamp, so that the date read back is the program's
// own clock.
WriteResult writeMarker(const QString& path, const QByteArray& line, const QDateTime& stamp);
// The date a marker file was last written; invalid when it is missing or unreadable.
QDate markerDate(const QString& path);

// True when lastSv.dat was written in today's month and year.
bool StoredThisMonth(const ProgramFiles& files, const QDate& today);
// Writes lastSv.dat for today; nothing is shown, whether it could be written or not.
WriteResult RecordStorageDate(const ProgramFiles& files, const QDateTime& now);
// Whether a yearly storage dated stored already covers today: the same month of the same year, and a
// January storage also covers the February after it, so that a fixed storage name is not written twice.
bool storageCovers(const QDate& stored, const QDate& today);
// Whether this month's backup is still to be made: no marker yet, or one from another month or year.
bool monthlyBackupDue(const ProgramFiles& files, const QDate& today);

// The number of records a log's bytes hold: its non-empty lines.
qsizetype recordCount(const QByteArray& log);
// True when every record line of stored is also in log, as often: replacing stored by log loses nothing.
bool holdsAllOf(const QByteArray& log, const QByteArray& stored);

// A name the program cannot use as a file inside its data folder: empty, "." or "..", or one holding a
// folder separator or a control character.
bool isPlainFileName(const QString& name);
// One of the program's own data files (the log, the creditor list, the markers, the breach log, the lock of
// the running program), which no copy may replace: by name inside the data folder, case ignored, or by where
// a path really leads.
bool isProgramFile(const ProgramFiles& files, const QString& path);
bool isReservedName(const ProgramFiles& files, const QString& name);
// The name with " (n)" before its last ".", or at its end when it has none.
QString numberedName(const QString& name, int n);

// Copies a file whole: the target is written under a temporary name, checked to hold the same bytes as the
// source, and only then put in place of the old target. A target that exists but is not a regular file is
// never replaced. The copy is readable by its owner only.
WriteResult copyWhole(const QString& from, const QString& to);
// Whether the file holds these very bytes: CopyDiffers when it holds others or cannot be read back.
WriteResult checkCopy(const QString& path, const QByteArray& bytes);

struct StoredCopy {
    bool ok = false;
    QString name;                        // the name the copy was made under, inside the data folder
    WriteError error = WriteError::None; // why no copy was made
};
// Copies the payment log into the data folder under name. A copy never replaces a file holding records
// that the log lacks, nor one of the program's own files: then the first numbered name that is free, or
// that holds nothing the log lacks, is taken instead.
StoredCopy storeLogCopy(const ProgramFiles& files, const QString& name);

} // namespace Storage
