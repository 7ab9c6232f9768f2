#pragma once

#include "store/write_result.h"

#include <optional>
#include <QByteArray>

class ProgramFiles;

// The records taken out of the log, so that a removal can be undone, also after a restart.
//
// data/removed.db holds them in the log's own format, newest last, so that it reads like any stored copy of
// the log. data/removed.pos says where each stood, one line per record: where the record starts in
// removed.db, a space, and the number (from 1) of its line in the log when it was removed. A record is
// paired with its place by where it starts, so a run that ended between the two appends leaves no record
// with another one's place: a record without one goes back at the log's end.
namespace RemovedLog {

struct Removed {
    QByteArray line;  // the record line, without its line break
    int position = 0; // its line in the log, from 1; 0: at the end
};

// How long the two files were before a record was kept, to cut them back if the removal fails after all.
struct Mark {
    bool taken = false;
    qint64 records = -1; // -1: the file was not there
    qint64 places = -1;
};

// Appends a removed record and its place. Both files are owner-only; when either append fails, both are cut
// back and the failure returned. `mark` tells how long they were before.
WriteResult keep(const ProgramFiles& files, const QByteArray& line, int position, Mark* mark = nullptr);
// Takes the files back to their length before keep(); a file keep() made goes again. Nothing for a mark
// that keep() did not take.
void cutBack(const ProgramFiles& files, const Mark& mark);

// The record removed last, if any.
std::optional<Removed> last(const ProgramFiles& files);
// Drops the record removed last (it is back in the log) and its place.
WriteResult dropLast(const ProgramFiles& files);

} // namespace RemovedLog
