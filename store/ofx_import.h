#pragma once

#include "store/csv_import.h"

#include <QString>

// Bank statements in OFX or QFX, read by libofx as bank programs read them, as a table of the same rows a CSV
// file gives: Date (year first), Payee, Amount, Reference. The import window reviews them as it does a CSV
// file's rows.
namespace OfxImport {

// Whether the name asks for a statement: ".ofx" or ".qfx".
bool isStatement(const QString& path);
// The statement's transactions; no rows when the file is not one.
CsvImport::Table read(const QString& path);
// The mapping of the table read().
CsvImport::Mapping mapping();

} // namespace OfxImport
