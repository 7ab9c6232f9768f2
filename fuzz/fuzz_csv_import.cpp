// The CSV import, fed any bytes as a bank's file. Beyond not crashing, every record it would add must be one
// line the log can carry: a creditor without "|" or comma, a date and an amount as the program writes them,
// and no line break or control character anywhere.

#include "fuzz_support.h"
#include "store/csv_import.h"
#include "store/payment_grid.h"
#include "store/record_lines.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = CsvImport::decode(bytes);
    const CsvImport::Table table = CsvImport::parse(text, CsvImport::guessSeparator(text));
    std::vector<CsvImport::Candidate> rows = CsvImport::candidates(table, CsvImport::guessMapping(table));
    static PaymentGrid grid;
    CsvImport::markDuplicates(rows, grid);
    for (CsvImport::Candidate& row : rows)
        row.chosen = row.problem.isEmpty();
    const QByteArray lines = CsvImport::chosenLines(rows);
    RecordLineReader reader(lines, RecordLineReader::EmptyLine::End);
    int count = 0;
    RecordFields fields;
    while (reader.next()) {
        FuzzSupport::check(reader.record(fields), "an imported line is no record");
        FuzzSupport::check(!fields[0].isEmpty() && !fields[0].contains(','),
                           "an imported creditor is empty or has a comma");
        FuzzSupport::check(!fields[2].isEmpty() && !fields[2].startsWith('-'),
                           "an imported amount is empty or negative");
        for (const char c : reader.line())
            FuzzSupport::check(static_cast<unsigned char>(c) >= 32 || c == '\t', "a control character was imported");
        ++count;
    }
    FuzzSupport::check(reader.position() == lines.size(), "the imported lines do not end where they should");
    int chosen = 0;
    for (const CsvImport::Candidate& row : rows)
        chosen += row.chosen ? 1 : 0;
    FuzzSupport::check(count == chosen, "a chosen row was lost");
    return 0;
}
