#pragma once

#include "store/csv_import.h"

#include <QByteArray>
#include <QString>

// The QIF interchange form, as banks still offer it: one field a line, each led by a letter (D the
// date, T or U the amount, P the payee, N the number, M the memo), "^" ending a transaction. Read as a table
// of the same rows a CSV file gives: Date, Payee, Amount, Reference.
namespace QifImport {

bool isQif(const QString& path);
CsvImport::Table read(const QByteArray& bytes);
// The mapping of the table read(); QIF dates are month first, and the import window lets the user say
// otherwise.
CsvImport::Mapping mapping();

} // namespace QifImport
