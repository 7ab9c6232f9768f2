#pragma once

#include "store/write_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class ProgramFiles;

// One entry of the security breach log for a wrong password typed at the given time, in the file's bytes:
// "[ 01-02-2026 ]   [ 10:55:00 ]     > typed < " and two line ends, so that an empty line follows.
// The date and time forms are fixed, whatever the user's regional settings.
QByteArray securityBreachEntry(const QString& typed, const QDateTime& when);

// Appends the entry for a wrong password to the security breach log, creating the log (and the data folder)
// when missing, then hides the log: the hidden attribute on Windows, readable by its owner only elsewhere.
// Fails when the log could not be written; nothing is logged then, and nothing is shown.
WriteResult LogSecurityBreach(const ProgramFiles& files, const QString& typed, const QDateTime& when);

// Hides a file: the hidden attribute alone on Windows, owner-only permissions elsewhere.
bool hideFile(const QString& path);
