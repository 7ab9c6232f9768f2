#pragma once

#include "store/write_result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class PaymentGrid;
class QIODevice;

// Writing records out of the program for other programs: CSV for spreadsheets, OFX for bank and finance
// programs.
namespace PaymentExport {

enum class Format { Csv, Ofx };

// The format a file name asks for: ".ofx" (any case) is OFX, anything else CSV.
Format formatOf(const QString& path);

// What an export wrote.
struct Exported {
    WriteResult result;
    int records = 0;
    int skipped = 0; // OFX only: records whose date or amount could not be read
};

// CSV after RFC 4180, in UTF-8: a header row "Creditor,Date,Payment,Confirmation", then one row per record,
// fields quoted where they hold a comma, a quote or a line break, lines ending in CR LF. Dates and amounts as
// the grid shows them.
Exported writeCsv(QIODevice& device, const PaymentGrid& grid, const std::vector<int>& rows);

// An OFX 1.0.2 bank statement, one payment a transaction: the creditor as payee, the confirmation as memo,
// the amount as money paid out. `now` stamps the statement.
Exported writeOfx(QIODevice& device, const PaymentGrid& grid, const std::vector<int>& rows, const QDateTime& now);

// Writes the rows to the file in the format its name asks for. The file is replaced whole or not at all and
// is readable by its owner only: it holds the user's payments.
Exported exportToFile(const QString& path, const PaymentGrid& grid, const std::vector<int>& rows, const QDateTime& now);

} // namespace PaymentExport
