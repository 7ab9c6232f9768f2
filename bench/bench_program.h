#pragma once

#include "fakes.h"

#include <QByteArray>
#include <QString>

class QTemporaryDir;

namespace Bench {

constexpr int ListedCreditors = 1000; // the creditor list; the log uses its first 200 names
constexpr int BilledCreditors = 20;   // with a due rule in bills.dat

// A program folder with the fakes of its seams, as the tests have them: the preferences live in a file there,
// never in the user's own store, and the prompter answers every question as a user who goes on would and
// records what it was told, so the benchmark can check that each command did what it timed.
struct BenchProgram {
    BenchProgram(const QString& folder, Clock& clock)
        : settings(SettingsStore::inFile(folder + QStringLiteral("/settings.ini")))
        , services{folder, settings, prompter, clock, shell, exit} {}

    SettingsStore settings;
    AnsweringPrompter prompter;
    RecordingShell shell;
    RecordingExit exit;
    Services services;
};

struct GeneratedFolder {
    QString path;
    quint64 fingerprint = 0; // of its log
};

// A program folder in base with a generated log of the given number of records, the given creditor list and
// due rules, written through to the disk.
GeneratedFolder makeFolder(const QTemporaryDir& base, const QString& name, int records, const QByteArray& creditors);

} // namespace Bench
