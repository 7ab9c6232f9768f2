/*
 * Names, places and timing for copies of the payment log, and the writes that make them. Every
 * write goes through writeWhole: it refuses a name held by something other than a regular file,
 * hands the bytes to replaceWhole, then reads the file back through checkCopy. The markers
 * lastSv.dat and MlastSv.dat are dated by their modification time, which writeMarker sets after
 * writing and markerDate reads back for StoredThisMonth and monthlyBackupDue. storeLogCopy walks
 * candidate names, passing over the program's own files and over existing copies holding records
 * the log lacks, as counted by holdsAllOf.
 */
#include "store/storage_rules.h"

#include "store/log_file.h"
#include "store/record_lines.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Read by dateName: 12 February 2026 gives "02-12-2026".
const QString DateForm = QStringLiteral("MM-dd-yyyy");
// isProgramFile and isReservedName compare against these names with case ignored.
const QString OwnFiles[] = {QStringLiteral("db.db"),
                            QStringLiteral("creditors.dat"),
                            QStringLiteral("lastSv.dat"),
                            QStringLiteral("MlastSv.dat"),
                            QStringLiteral("seqbreach.log"),
                            ProgramFiles::lockFileName(),
                            ProgramFiles::removedRecordsName(),
                            ProgramFiles::removedPlacesName()};

// A name under which something other than a regular file stands (a folder, a device, a link to one or to
// nothing) is never written over.
bool standsInTheWay(const QFileInfo& target) {
    // A link to nothing fails exists() but passes isSymLink(), so it is refused too. A name with
    // nothing under it gives false and may be created.
    return (target.exists() || target.isSymLink()) && !target.isFile();
}

// Gives nullopt for a missing or non-regular file, a failed open or a read error. An empty file
// gives an empty array, not nullopt.
std::optional<QByteArray> readWhole(const QString& path) {
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll alone cannot tell a failed read from an empty file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

WriteResult writeWhole(const QByteArray& bytes, const QString& to) {
    if (standsInTheWay(QFileInfo(to)))
        return WriteError::NotRegularFile;
    // A failed write is passed back unchanged, so the read-back runs only after a write that
    // succeeded.
    if (const WriteResult written = replaceWhole(to, bytes); !written)
        return written;
    // Read back what landed: a copy counts only when it holds the very bytes it was made from.
    return Storage::checkCopy(to, bytes);
}

// Every line that is not empty counts, record or not: a copy must not lose even a line the grid cannot show.
template <typename Visit> void forEachRecordLine(const QByteArray& bytes, Visit visit) {
    RecordLineReader lines(bytes, RecordLineReader::EmptyLine::Skip);
    while (lines.next())
        visit(lines.line());
}

} // namespace

namespace Storage {

QString dateName(const QDate& date) {
    return date.toString(DateForm);
}

QString storageName(bool dated, const QString& storedName, const QDate& today) {
    // On 15 January 2026 a dated name is "01-15-2026", which becomes "01-15-2026.db". "archive"
    // becomes "archive.db", and "a.txt" stays as it is.
    QString name = dated ? dateName(today) : storedName;
    if (!name.contains(u'.'))
        name += QStringLiteral(".db");
    return name;
}

QString backupFile(const QString& chosen, const ProgramFiles& files) {
    const QString name = QStringLiteral("db.bak");
    if (chosen.isEmpty())
        return files.dataFile(name);
    // A folder gets a visible file of its own, not a nameless ".bak" beside its name. Records from another
    // system may end with its separator.
    if (chosen.endsWith(u'/') || chosen.endsWith(u'\\'))
        return chosen + name;
    const QFileInfo info(chosen);
    // Only an absolute path is looked up on disk; a relative one falls through to the extension
    // rule.
    if (info.isAbsolute() && info.isDir())
        return chosen + u'/' + name;
    // The search starts after the first character, so ".hidden" becomes ".hidden.bak" and "backup"
    // becomes "backup.bak". A dot anywhere in the path, even in a folder's name, keeps the path as
    // it is.
    if (chosen.indexOf(u'.', 1) < 0)
        return chosen + QStringLiteral(".bak");
    return chosen;
}

void makeDocumentsFolderFor(const QString& backupFile, const QString& documentsFolder) {
    const QFileInfo target(backupFile);
    if (documentsFolder.isEmpty() || !target.isAbsolute())
        return;
    const QString folder = QDir::cleanPath(target.absolutePath());
    // Only the documents folder itself is made, and only when nothing stands there. mkdir makes
    // that one level and no parent of it.
    if (folder != QDir::cleanPath(documentsFolder) || QFileInfo::exists(folder))
        return;
    QDir().mkdir(folder);
}

QString storageDateFile(const ProgramFiles& files) {
    return files.dataFile(QStringLiteral("lastSv.dat"));
}

QString backupMarkerFile(const ProgramFiles& files) {
    return files.dataFile(QStringLiteral("MlastSv.dat"));
}

QByteArray storageDateLine(const QDate& date) {
    return dateName(date).toLatin1() + "\r\n";
}

QByteArray backupMarkerLine() {
    return "** Quorvane ** Brellick ** v" + QByteArray::number(QUORVANE_VERSION_MAJOR) + '.' +
           QByteArray::number(QUORVANE_VERSION_MINOR) + " ** - Do Not Remove nor Delete this file\r\n";
}

WriteResult writeMarker(const QString& path, const QByteArray& line, const QDateTime& stamp) {
    if (const WriteResult written = writeWhole(line, path); !written)
        return written;
    QFile file(path);
    // setFileTime acts on an open file, hence the second open after the content is written and
    // checked.
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(stamp, QFileDevice::FileModificationTime))
        return WriteError::NotWritable;
    return WriteError::None;
}

QDate markerDate(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    // The date comes from the modification time, not from the line written inside the file.
    return info.lastModified().date();
}

bool StoredThisMonth(const ProgramFiles& files, const QDate& today) {
    const QDate stored = markerDate(storageDateFile(files));
    return stored.isValid() && stored.year() == today.year() && stored.month() == today.month();
}

WriteResult RecordStorageDate(const ProgramFiles& files, const QDateTime& now) {
    return writeMarker(storageDateFile(files), storageDateLine(now.date()), now);
}

bool storageCovers(const QDate& stored, const QDate& today) {
    if (!stored.isValid() || stored.year() != today.year())
        return false;
    // Stored 15 January 2026: covers 20 January and 20 February 2026, but not March. Stored
    // December 2025 never covers January 2026, because the year differs.
    return stored.month() == today.month() || (stored.month() == 1 && today.month() == 2);
}

bool monthlyBackupDue(const ProgramFiles& files, const QDate& today) {
    const QDate last = markerDate(backupMarkerFile(files));
    // The year counts too: last March's backup says nothing about this March.
    return !last.isValid() || last.year() != today.year() || last.month() != today.month();
}

qsizetype recordCount(const QByteArray& log) {
    qsizetype count = 0;
    forEachRecordLine(log, [&](QByteArrayView) { ++count; });
    return count;
}

bool holdsAllOf(const QByteArray& log, const QByteArray& stored) {
    // Counts each distinct line of log. The keys are views into log's bytes, which outlive this
    // call.
    QHash<QByteArrayView, qsizetype> available;
    forEachRecordLine(log, [&](QByteArrayView line) { ++available[line]; });
    bool all = true;
    // Each stored line uses up one count. If log holds "A" twice and stored holds it three times,
    // the third finds zero and the result is false. Every line is still visited.
    forEachRecordLine(stored, [&](QByteArrayView line) {
        auto found = available.find(line);
        if (found == available.end() || found.value() == 0)
            all = false;
        else
            --found.value();
    });
    return all;
}

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        // Characters below 32 are the control characters.
        if (c == u'/' || c == u'\\' || c.unicode() < 32)
            return false;
    }
    return true;
}

bool isProgramFile(const ProgramFiles& files, const QString& path) {
    const QFileInfo info(path);
    // A folder that does not exist has an empty canonical path, so the empty check keeps two
    // missing folders from matching.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const bool inDataFolder = !folder.isEmpty() && folder == QFileInfo(files.DataFolder()).canonicalFilePath();
    // Empty for a path that does not exist, which skips the second test for every name.
    const QString canonical = info.canonicalFilePath();
    for (const QString& file : OwnFiles) {
        if (inDataFolder && info.fileName().compare(file, Qt::CaseInsensitive) == 0)
            return true;
        // A link, or a file system that ignores case, can still lead to one of them.
        if (!canonical.isEmpty() && canonical == QFileInfo(files.dataFile(file)).canonicalFilePath())
            return true;
    }
    return false;
}

bool isReservedName(const ProgramFiles& files, const QString& name) {
    for (const QString& file : OwnFiles) {
        if (name.compare(file, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Also catches a name that leads, once in the data folder, to one of the program's files, for
    // instance through a link.
    return isProgramFile(files, files.dataFile(name));
}

QString numberedName(const QString& name, int n) {
    const QString number = QStringLiteral(" (%1)").arg(n);
    const qsizetype dot = name.lastIndexOf(u'.');
    // "log.db" with 2 gives "log (2).db". ".hidden" has its dot at 0 and gives ".hidden (2)".
    if (dot <= 0)
        return name + number;
    return name.left(dot) + number + name.mid(dot);
}

WriteResult copyWhole(const QString& from, const QString& to) {
    // The log is copied only from a file of its own, never through a link to somewhere else.
    if (QFileInfo(from).isSymLink())
        return WriteError::NotReadable;
    const std::optional<QByteArray> bytes = readWhole(from);
    if (!bytes)
        return WriteError::NotReadable;
    return writeWhole(*bytes, to);
}

WriteResult checkCopy(const QString& path, const QByteArray& bytes) {
    // An unreadable file gives nullopt, which never equals bytes and so gives CopyDiffers.
    return readWhole(path) == bytes ? WriteError::None : WriteError::CopyDiffers;
}

StoredCopy storeLogCopy(const ProgramFiles& files, const QString& name) {
    const auto failed = [](WriteError cause) { return StoredCopy{false, {}, cause}; };
    if (!isPlainFileName(name))
        return failed(WriteError::NameRefused);
    // The log itself is read only when it is not a link, the same rule as copyWhole.
    const std::optional<QByteArray> log =
        QFileInfo(files.paymentLog()).isSymLink() ? std::nullopt : readWhole(files.paymentLog());
    if (!log)
        return failed(WriteError::NotReadable);
    constexpr int MostNumbers = 999;
    for (int n = 1; n <= MostNumbers; ++n) {
        // The first try uses the name unnumbered, then "name (2)" through "name (999)".
        const QString candidate = n == 1 ? name : numberedName(name, n);
        if (isReservedName(files, candidate))
            continue;
        const QString path = files.dataFile(candidate);
        const QFileInfo target(path);
        // Something other than a regular file under a candidate ends the whole search instead of
        // moving on to the next number.
        if (standsInTheWay(target))
            return failed(WriteError::NotRegularFile);
        if (target.exists()) {
            const std::optional<QByteArray> stored = readWhole(path);
            // An existing copy is replaced only when the log holds every record in it. One that
            // cannot be read is passed over.
            if (!stored || !holdsAllOf(*log, *stored))
                continue;
        }
        if (const WriteResult written = writeWhole(*log, path); !written)
            return failed(written.error());
        // The name given back is the one written, numbered or not; its error stays None.
        return {true, candidate};
    }
    // Reached only when all 999 names were refused or held records the log lacks.
    return failed(WriteError::NameRefused);
}

} // namespace Storage
