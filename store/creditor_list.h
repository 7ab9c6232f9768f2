#pragma once

#include "store/write_result.h"

#include <QString>
#include <QStringList>

class ProgramFiles;

// One creditor as kept in the list: name, user name, password and login address, joined by "|" in that
// order ("plain entry"). A user name or password stored as a single space means empty.
struct CreditorEntry {
    QString name;
    QString userName;
    QString password;
    QString loginUrl;
    bool hasName = false; // false when the entry holds no "|" at all

    // Splits at the first three "|": the login address is all the rest.
    static CreditorEntry fromPlain(const QString& plain);
    QString plain() const;
};

// Reads the scrambled creditor list: one plain entry per line; empty lines are passed over. A missing or
// unreadable file gives no entries.
QStringList readCreditorFile(const QString& path);
// Appends one plain entry, scrambled, as a line. Fails when the line could not be written whole, or
// (NotStorable) when the entry holds a character the file cannot carry.
WriteResult appendCreditorLine(const QString& path, const QString& plainEntry);

// Replaces the whole list with these plain entries, scrambled, one a line: the new file is complete on disk
// before it takes the old one's place, and readable by its owner only. NotStorable when an entry holds a
// character the file cannot carry; NotRegularFile when a link or anything but a file stands under the name.
WriteResult rewriteCreditorFile(const QString& path, const QStringList& plainEntries);

// Creates the data folder when it is missing and, only then, an empty creditor list in it.
void EnsureCreditorFile(const ProgramFiles& files);

// The name shown in the creditor box for a plain entry, or an empty text when it has none.
QString creditorName(const QString& plainEntry);
// The position of the entry whose name is exactly `name` (case and spaces count), or -1. Where a list holds
// the name twice, the last: the one whose details the main window shows.
qsizetype findCreditor(const QStringList& plainEntries, const QString& name);
