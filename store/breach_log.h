#pragma once

#include "store/write_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class ProgramFiles;

// What an entry keeps of the wrong password. What was typed is often a near-miss of the real password: once
// the creditor list is encrypted with that password, the log keeps only that there was a wrong one.
enum class BreachDetail {
    Typed,         // "> typed < ", as the log always had it
    WrongPassword, // "wrong password", without the text
};

// One entry of the security breach log for a wrong password typed at the given time, in the file's bytes:
// "[ 01-02-2026 ]   [ 10:55:00 ]     > typed < " (or "... ]     wrong password") and two line ends, so
// that an empty line follows. The date and time forms are fixed, whatever the user's regional settings.
QByteArray securityBreachEntry(const QString& typed, const QDateTime& when, BreachDetail detail = BreachDetail::Typed);

// Appends the entry for a wrong password to the security breach log, creating the log (and the data folder)
// when missing, then hides the log: the hidden attribute on Windows, readable by its owner only elsewhere.
// Fails when the log could not be written; nothing is logged then, and nothing is shown.
WriteResult LogSecurityBreach(const ProgramFiles& files, const QString& typed, const QDateTime& when,
                              BreachDetail detail = BreachDetail::Typed);

// Hides a file: the hidden attribute alone on Windows, owner-only permissions elsewhere.
bool hideFile(const QString& path);
