#include "store/removed_log.h"

#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/record_lines.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString recordsFile(const ProgramFiles& files) {
    return files.dataFile(ProgramFiles::removedRecordsName());
}

QString placesFile(const ProgramFiles& files) {
    return files.dataFile(ProgramFiles::removedPlacesName());
}

qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool readWhole(const QString& path, QByteArray& bytes) {
    bytes.clear();
    if (!QFileInfo::exists(path))
        return true;
    // Only a regular file: a pipe would keep the read waiting.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Where each non-empty line starts, and where the bytes after the last one start (the cut for dropping it).
struct Lines {
    std::vector<qsizetype> starts;
    std::vector<QByteArrayView> lines;
};

Lines linesOf(const QByteArray& bytes) {
    Lines result;
    RecordLineReader reader(bytes, RecordLineReader::EmptyLine::Skip);
    while (reader.next()) {
        result.starts.push_back(reader.lineStart());
        result.lines.push_back(reader.line());
    }
    return result;
}

struct Place {
    int position = 0; // 0: none found
    size_t line = 0;  // which line of the places file names it
};

// The place of the record that starts at `start`: the last line naming that start. A line that does not read
// as two numbers names nothing.
Place placeOf(const Lines& places, qsizetype start) {
    for (size_t i = places.lines.size(); i-- > 0;) {
        const QByteArrayView line = places.lines[i];
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        bool startOk = false, positionOk = false;
        const qint64 named = line.first(space).toLongLong(&startOk);
        const int position = line.sliced(space + 1).toInt(&positionOk);
        if (startOk && positionOk && named == start && position > 0)
            return {position, i};
    }
    return {};
}

bool resize(const QString& path, qint64 size) {
    if (!QFileInfo(path).isFile())
        return size <= 0;
    QFile file(path);
    return file.resize(size);
}

} // namespace

namespace RemovedLog {

WriteResult keep(const ProgramFiles& files, const QByteArray& line, int position, Mark* mark) {
    const Mark before{true, sizeOf(recordsFile(files)), sizeOf(placesFile(files))};
    if (mark)
        *mark = before;
    if (const WriteResult kept = appendToFile(recordsFile(files), line + "\r\n"); !kept)
        return kept;
    // appendToFile puts a line break first where the file lacks one: the record starts after it.
    const qint64 start = sizeOf(recordsFile(files)) - line.size() - 2;
    const QByteArray place = QByteArray::number(start) + ' ' + QByteArray::number(position) + "\r\n";
    if (const WriteResult placed = appendToFile(placesFile(files), place); !placed) {
        cutBack(files, before);
        return placed;
    }
    return WriteError::None;
}

void cutBack(const ProgramFiles& files, const Mark& mark) {
    if (!mark.taken)
        return;
    const auto back = [](const QString& path, qint64 size) {
        if (size >= 0)
            resize(path, size);
        else if (QFileInfo(path).isFile())
            QFile::remove(path);
    };
    back(recordsFile(files), mark.records);
    back(placesFile(files), mark.places);
}

std::optional<Removed> last(const ProgramFiles& files) {
    QByteArray records, places;
    if (!readWhole(recordsFile(files), records) || !readWhole(placesFile(files), places))
        return std::nullopt;
    const Lines recordLines = linesOf(records);
    if (recordLines.lines.empty())
        return std::nullopt;
    Removed removed;
    removed.line = recordLines.lines.back().toByteArray();
    const Place place = placeOf(linesOf(places), recordLines.starts.back());
    removed.position = place.position;
    return removed;
}

WriteResult dropLast(const ProgramFiles& files) {
    QByteArray records, places;
    if (!readWhole(recordsFile(files), records) || !readWhole(placesFile(files), places))
        return WriteError::NotReadable;
    const Lines recordLines = linesOf(records);
    if (recordLines.starts.empty())
        return WriteError::None;
    const qsizetype start = recordLines.starts.back();
    // The place goes first: a run that ends in between leaves a record without a place, never a place that a
    // later record could be taken for.
    const Lines placeLines = linesOf(places);
    const Place place = placeOf(placeLines, start);
    if (place.position > 0 && !resize(placesFile(files), placeLines.starts[place.line]))
        return WriteError::NotWritable;
    return resize(recordsFile(files), start) ? WriteError::None : WriteError::NotWritable;
}

} // namespace RemovedLog
