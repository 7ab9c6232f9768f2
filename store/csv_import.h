#pragma once

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class PaymentGrid;

// Reading payments from other programs' files into the log: CSV as spreadsheets and banks write it, the rows
// mapped to the log's four fields, checked against the log for records it holds already.
namespace CsvImport {

// A CSV file's text as rows of fields, after RFC 4180: fields quoted with '"' may hold the separator, a
// doubled quote and line breaks. A byte-order mark is dropped; text that is not UTF-8 is read as
// Windows-1252. Empty lines carry no row.
struct Table {
    QList<QStringList> rows;
    QChar separator = u',';
    int widest = 0; // the most fields in a row
};
// The separator that the first lines use most outside quotes: ',' ';' or a tab.
QChar guessSeparator(const QString& text);
QString decode(const QByteArray& bytes);
Table parse(const QString& text, QChar separator);

enum class DateForm { MonthDayYear, DayMonthYear, YearMonthDay };
enum class DecimalMark { Point, Comma };

// Which column holds which field; -1 for none (a confirmation may be missing).
struct Mapping {
    int creditor = -1, date = -1, amount = -1, confirmation = -1;
    DateForm dateForm = DateForm::MonthDayYear;
    DecimalMark decimalMark = DecimalMark::Point;
    bool header = true; // the first row names the columns
};
// The mapping of a table made from a bank statement: date, creditor, amount and confirmation in that order
// under a row of names, amounts with a point, dates in the statement's form.
Mapping statementMapping(DateForm dateForm);
// A mapping guessed from the first row's names (creditor/payee/name, date, amount/payment, confirmation/
// reference/memo), the dates and the amounts below it.
Mapping guessMapping(const Table& table);

// A row as it would go into the log.
struct Candidate {
    int sourceRow = 0;                            // the row of the table, from 0
    QString creditor, date, amount, confirmation; // as they will be stored
    QString typedCreditor, typedConfirmation;     // as the file has them
    QString problem;                              // why the row cannot be imported: no date, no amount...
    bool changed = false; // the creditor or confirmation is stored otherwise than the file has it
    bool inLog = false;   // a record of the log has it already
    bool chosen = false;  // to be added
};

// What the log can hold of a text: "|" (in the creditor), control characters and characters outside
// Windows-1252 become a blank or their nearest plain letter, commas in creditor names are dropped.
QString storableCreditor(const QString& text);
QString storableConfirmation(const QString& text);
// "12.5", "-1,234.50", "(12.00)", "12,50" (with the decimal comma), "$ 12": two decimals and a point, no
// sign; nothing when it is not an amount (no digit, two decimal marks, letters).
std::optional<QString> amountText(const QString& text, DecimalMark mark);
std::optional<QDate> dateOf(const QString& text, DateForm form);

std::vector<Candidate> candidates(const Table& table, const Mapping& mapping);

// Marks the candidates that the log holds already: the same creditor, date and amount, and the same
// confirmation where both have one. Such rows, and rows with a problem, are not chosen; the others are.
void markDuplicates(std::vector<Candidate>& rows, const PaymentGrid& grid);

// The record lines of the chosen candidates, CR LF after each.
QByteArray chosenLines(const std::vector<Candidate>& rows);

} // namespace CsvImport
