// The due rules' reader, fed any bytes as bills.dat. Whatever it reads is written back line for line, every
// rule it understood writes a line that reads back as the same rule, and each rule's bill is found.

#include "fuzz_support.h"
#include "store/bill_rules.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Bills::Book book = Bills::Book::parse(bytes);
    const QByteArray written = book.bytes();
    FuzzSupport::check(FuzzSupport::nonEmptyLines(bytes + '\n').size() == FuzzSupport::nonEmptyLines(written).size(),
                       "a line was lost or made up");
    const Bills::Book again = Bills::Book::parse(written);
    FuzzSupport::check(again == book, "the written rules do not read back as they were");
    FuzzSupport::check(again.bytes() == written, "a second write differs from the first");

    // A day some years after each rule's start, and payments on the days of its first due dates.
    for (const Bills::Rule& rule : book.rules()) {
        const std::optional<QByteArray> line = Bills::formatLine(rule);
        FuzzSupport::check(line.has_value(), "an understood rule cannot be written");
        FuzzSupport::check(Bills::parseLine(*line) == rule, "a rule does not read back from its own line");
        std::vector<QDate> payments;
        for (int k = 0; k < int(size % 7); ++k)
            payments.push_back(Bills::dueDate(rule, k));
        const QDate today = rule.from.addYears(int(size % 5));
        const Bills::Bill bill = Bills::billOf(rule, payments, today);
        FuzzSupport::check(bill.due.isValid() && bill.due >= Bills::dueDate(rule, 0), "no bill, or one too early");
        FuzzSupport::check(bill.due.day() == std::min(rule.day, bill.due.daysInMonth()), "a bill on another day");
    }
    return 0;
}
