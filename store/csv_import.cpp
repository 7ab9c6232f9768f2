/*
 * Turns a CSV export or bank statement into lines for the payment log. decode chooses UTF-8 or the
 * program's code page, and guessSeparator and parse split the text into rows of fields.
 * guessMapping or statementMapping then say which column holds what and how dates and amounts are
 * written. candidates converts each row into creditor, date, amount and confirmation text the log
 * can store and notes its first problem. markDuplicates unchecks rows already in the log, and
 * chosenLines encodes what is still chosen as log lines.
 */
#include "store/csv_import.h"

#include "store/date_text.h"
#include "store/payment_grid.h"
#include "store/sort_keys.h"
#include "store/text_codec.h"

#include <cmath>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace CsvImport {

namespace {

// A record's key for the duplicate check: creditor, day and amount in cents, hashed; rows with the same hash
// are compared in full.
quint64 keyHash(QByteArrayView creditor, qint64 day, qint64 cents) {
    // The loop is FNV-1a over the creditor bytes; day and cents are then mixed in, each multiplied
    // by its own odd constant. Rows that hit a key are checked afterwards on creditor and
    // confirmation.
    quint64 hash = 14695981039346656037ULL;
    for (const char c : creditor) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    hash ^= quint64(day) * 0x9E3779B97F4A7C15ULL;
    hash *= 1099511628211ULL;
    hash ^= quint64(cents) * 0xC2B2AE3D27D4EB4FULL;
    return hash;
}

// Reads the amount with the same numeric sort key used on log cells, so "12.5" gives 1250 on both
// sides. Values beyond 1e15 are refused so the cents fit in qint64.
std::optional<qint64> centsOf(QByteArrayView amount) {
    static const SortKeyMaker numbers(SortKind::Numeric);
    const SortKey key = numbers.make(amount);
    if (key.category != SortKey::Number || !std::isfinite(key.value) || std::abs(key.value) > 1e15)
        return std::nullopt;
    return qint64(std::llround(key.value * 100));
}

// Accepts only text that the sort key reads as a date and takes its value as an integer, so a file
// row and a log cell meet when the sort key gives them the same value.
std::optional<qint64> dayOf(QByteArrayView date) {
    static const SortKeyMaker dates(SortKind::Numeric);
    const SortKey key = dates.make(date);
    if (key.category != SortKey::Date)
        return std::nullopt;
    return qint64(key.value);
}

// A column of -1 (not mapped) or one past the row's end gives an empty string, so short rows need
// no special case.
QString field(const QStringList& row, int column) {
    return column >= 0 && column < row.size() ? row.at(column).trimmed() : QString();
}

// The plain letter of a letter with a stroke, which has no decomposition to give it.
QChar strokeless(QChar c) {
    // Only these nine letters are mapped. Any other gives a null QChar, which the caller takes as
    // no match.
    static const QHash<char16_t, char16_t> letters = {
        {u'\u0141', u'L'}, {u'\u0142', u'l'}, {u'\u0110', u'D'}, {u'\u0111', u'd'}, {u'\u0126', u'H'},
        {u'\u0127', u'h'}, {u'\u0131', u'i'}, {u'\u0166', u'T'}, {u'\u0167', u't'},
    };
    return QChar(letters.value(c.unicode(), 0));
}

// Characters the code page cannot hold become their plain letter where a decomposition gives one ("ő" gives
// "o") or the letter is one with a stroke ("ł" gives "l"), otherwise "?".
QString withinCodePage(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Controls, tab and newlines included, and the Unicode line and paragraph separators
        // become spaces, so an imported field cannot split a log line.
        if (c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029') {
            result.append(u' ');
            continue;
        }
        // Each character is tried on its own against the code page, and is kept when it encodes.
        if (TextCodec::encode(QString(c))) {
            result.append(c);
            continue;
        }
        if (const QChar letter = strokeless(c); !letter.isNull()) {
            result.append(letter);
            continue;
        }
        // Form D puts the base letter first, so its first character is the letter without its
        // marks. For example, "é" gives "e"; a first character that still does not encode becomes
        // "?".
        const QString plain = QString(c).normalized(QString::NormalizationForm_D);
        result.append(!plain.isEmpty() && TextCodec::encode(plain.left(1)) ? plain.left(1) : QStringLiteral("?"));
    }
    // Surrogate pairs become two "?"; one is enough.
    return result.simplified();
}

// The date as the record entry writes it: the program's date text, each part at least two characters.
QString dateCell(const QDate& date) {
    // Pads each part separated by "/". For a text such as "3/7/2024" this gives "03/07/2024".
    QStringList parts = DateText::format(date).split(u'/');
    for (QString& part : parts)
        part = part.rightJustified(2, u'0');
    return parts.join(u'/');
}

} // namespace

// Decodes the whole input as UTF-8 after dropping a leading byte-order mark. Any invalid sequence
// sets the error, and then the same bytes are read in the program's code page instead.
QString decode(const QByteArray& bytes) {
    QByteArrayView view = bytes;
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return TextCodec::decode(view);
}

// Counts commas, semicolons and tabs outside quotes until the fifth unquoted line break, and picks
// the most frequent. Ties go to the earlier candidate, so text with none of them gets a comma.
QChar guessSeparator(const QString& text) {
    const QChar candidates[] = {u',', u';', u'\t'};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    int lines = 0;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\n' && ++lines >= 5)
            break;
        for (int i = 0; i < 3; ++i)
            counts[i] += !quoted && c == candidates[i] ? 1 : 0;
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

// Works as a small state machine. Inside quotes everything is field text, separators and newlines
// included, and a doubled quote is one quote. Outside quotes the separator ends a field, and CR,
// LF or CRLF ends a row.
Table parse(const QString& text, QChar separator) {
    Table table;
    table.separator = separator;
    QStringList row;
    QString current;
    bool quoted = false;
    bool fieldStarted = false;
    const auto endRow = [&] {
        row.append(current);
        current.clear();
        // A line with nothing on it carries no row.
        if (!(row.size() == 1 && row.first().isEmpty() && !fieldStarted)) {
            table.widest = std::max(table.widest, int(row.size()));
            table.rows.append(row);
        }
        row.clear();
        fieldStarted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    current.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current.append(c);
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == separator) {
            row.append(current);
            current.clear();
            fieldStarted = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            current.append(c);
            fieldStarted = true;
        }
    }
    // Text that does not end in a newline still yields its last row. A trailing newline leaves
    // nothing pending, so no empty row is added.
    if (fieldStarted || !current.isEmpty() || !row.isEmpty())
        endRow();
    return table;
}

// Fixed columns in the order date, creditor, amount, confirmation, with a header row and a decimal
// point; only the date form comes from the caller.
Mapping statementMapping(DateForm dateForm) {
    Mapping mapping;
    mapping.date = 0;
    mapping.creditor = 1;
    mapping.amount = 2;
    mapping.confirmation = 3;
    mapping.dateForm = dateForm;
    mapping.decimalMark = DecimalMark::Point;
    mapping.header = true;
    return mapping;
}

// Names are compared lower-cased and by substring, column by column. The first column containing
// any of the given names wins, so a column named "payee name" serves as creditor.
Mapping guessMapping(const Table& table) {
    Mapping mapping;
    if (table.rows.isEmpty())
        return mapping;
    const QStringList& first = table.rows.first();
    const auto named = [&first](std::initializer_list<const char16_t*> names) {
        for (int c = 0; c < first.size(); ++c) {
            const QString name = first.at(c).trimmed().toLower();
            for (const char16_t* wanted : names) {
                if (name.contains(QStringView(wanted)))
                    return c;
            }
        }
        return -1;
    };
    mapping.creditor = named({u"creditor", u"payee", u"name", u"description"});
    mapping.date = named({u"date"});
    mapping.amount = named({u"payment", u"amount", u"debit", u"sum"});
    mapping.confirmation = named({u"confirmation", u"reference", u"ref", u"memo", u"number", u"id"});
    // Finding any of creditor, date or amount by name makes the first row a header, which
    // candidates then skips.
    mapping.header = mapping.creditor >= 0 || mapping.date >= 0 || mapping.amount >= 0;
    if (!mapping.header) {
        // No names: the log's own order.
        mapping.creditor = 0;
        mapping.date = table.widest > 1 ? 1 : -1;
        mapping.amount = table.widest > 2 ? 2 : -1;
        mapping.confirmation = table.widest > 3 ? 3 : -1;
    }
    // The decimal comma and the date form from the data: an amount with a comma and no point, a four-digit
    // first date part, a first part above 12, or, with nothing surer, dates written with dots (as those that
    // put the day first write them).
    bool yearFirst = false, dayFirst = false, dots = false;
    // Only the first 200 data rows are examined, and each clue stays set once any row shows it.
    for (qsizetype r = mapping.header ? 1 : 0; r < table.rows.size() && r < 200; ++r) {
        const QString amount = field(table.rows.at(r), mapping.amount);
        // A comma without a point counts as decimal unless exactly three characters follow the
        // last comma. So "12,50" sets Comma, while "1,250" is read as grouping and does not.
        if (amount.contains(u',') && !amount.contains(u'.') && amount.section(u',', -1).size() != 3)
            mapping.decimalMark = DecimalMark::Comma;
        const QString date = field(table.rows.at(r), mapping.date);
        static const QRegularExpression marks(QStringLiteral("[/.\\-]"));
        const QStringList parts = date.split(marks);
        if (parts.size() != 3)
            continue;
        yearFirst = yearFirst || parts.at(0).size() == 4;
        dayFirst = dayFirst || parts.at(0).toInt() > 12;
        dots = dots || date.contains(u'.');
    }
    // A four-digit first part outranks the other clues; a first part above 12 or dots give day
    // first, and otherwise month comes first.
    mapping.dateForm = yearFirst          ? DateForm::YearMonthDay
                       : dayFirst || dots ? DateForm::DayMonthYear
                                          : DateForm::MonthDayYear;
    return mapping;
}

// Pipes become spaces because chosenLines joins the fields with "|". Commas are dropped, and
// spaces are collapsed again after both changes.
QString storableCreditor(const QString& text) {
    QString result = withinCodePage(text);
    result.remove(u',');
    result.replace(u'|', u' ');
    return result.simplified();
}

QString storableConfirmation(const QString& text) {
    return withinCodePage(text);
}

// For example, with Comma, "-1.234,50" keeps its digits and turns the comma into a point, giving
// "1234.50". A letter anywhere, as in "12 EUR", refuses the amount.
std::optional<QString> amountText(const QString& text, DecimalMark mark) {
    // A bank statement shows a payment as money going out ("-12.00", "(12.00)"); the log keeps what was
    // paid, so signs, grouping marks, blanks and currency signs are passed over.
    QString number;
    for (const QChar c : text) {
        if (c.isDigit())
            number.append(c);
        else if ((mark == DecimalMark::Point && c == u'.') || (mark == DecimalMark::Comma && c == u','))
            number.append(u'.');
        else if (c.isLetter())
            return std::nullopt;
    }
    if (number.isEmpty() || number.count(u'.') > 1)
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Values of 1e13 and above are refused, which keeps every accepted amount well inside the 1e15
    // limit of centsOf.
    if (!ok || !std::isfinite(value) || value >= 1e13)
        return std::nullopt;
    return QString::number(value, 'f', 2);
}

// Two-digit years pivot at 70: 00–69 become 2000–2069 and 70–99 become 1970–1999. For example,
// "3/7/24" as MonthDayYear is 7 March 2024. QDate refuses impossible days such as 31 February.
std::optional<QDate> dateOf(const QString& text, DateForm form) {
    static const QRegularExpression marks(QStringLiteral("[/.\\-]"));
    const QStringList parts = text.trimmed().split(marks);
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {false, false, false};
    const int a = parts.at(0).toInt(&ok[0]), b = parts.at(1).toInt(&ok[1]), c = parts.at(2).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    switch (form) {
    case DateForm::MonthDayYear:
        month = a, day = b, year = c;
        break;
    case DateForm::DayMonthYear:
        day = a, month = b, year = c;
        break;
    case DateForm::YearMonthDay:
        year = a, month = b, day = c;
        break;
    }
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// sourceRow keeps the table index, header included. changed is set when making the text storable
// altered the creditor or the confirmation. Only the first problem is recorded, checked in the
// order creditor, date, amount.
std::vector<Candidate> candidates(const Table& table, const Mapping& mapping) {
    std::vector<Candidate> result;
    result.reserve(size_t(table.rows.size()));
    for (qsizetype r = mapping.header ? 1 : 0; r < table.rows.size(); ++r) {
        const QStringList& row = table.rows.at(r);
        Candidate candidate;
        candidate.sourceRow = int(r);
        candidate.typedCreditor = field(row, mapping.creditor);
        candidate.typedConfirmation = field(row, mapping.confirmation);
        candidate.creditor = storableCreditor(candidate.typedCreditor);
        candidate.confirmation = storableConfirmation(candidate.typedConfirmation);
        candidate.changed =
            candidate.creditor != candidate.typedCreditor || candidate.confirmation != candidate.typedConfirmation;
        const std::optional<QDate> date = dateOf(field(row, mapping.date), mapping.dateForm);
        const std::optional<QString> amount = amountText(field(row, mapping.amount), mapping.decimalMark);
        if (date)
            candidate.date = dateCell(*date);
        if (amount)
            candidate.amount = *amount;
        if (candidate.creditor.isEmpty())
            candidate.problem = QStringLiteral("no creditor");
        else if (!date)
            candidate.problem = QStringLiteral("no date");
        else if (!amount)
            candidate.problem = QStringLiteral("no amount");
        result.push_back(std::move(candidate));
    }
    return result;
}

void markDuplicates(std::vector<Candidate>& rows, const PaymentGrid& grid) {
    // The candidates by their key, then one look at each record of the log: only keys that some row of the
    // file has are looked up, so a million records cost no table of a million keys.
    struct Wanted {
        size_t row;
        QByteArray creditor;
        QByteArray confirmation;
    };
    QHash<quint64, QList<Wanted>> wanted;
    // Every row is reset first, so repeated calls start fresh. Rows without a problem start
    // chosen, and a row whose texts cannot be encoded or read back stays chosen but is never
    // matched.
    for (size_t i = 0; i < rows.size(); ++i) {
        Candidate& candidate = rows[i];
        candidate.inLog = false;
        candidate.chosen = false;
        if (!candidate.problem.isEmpty())
            continue;
        candidate.chosen = true;
        const std::optional<QByteArray> creditor = TextCodec::encode(candidate.creditor);
        const std::optional<QByteArray> date = TextCodec::encode(candidate.date);
        const std::optional<QByteArray> confirmation = TextCodec::encode(candidate.confirmation);
        const std::optional<qint64> day = date ? dayOf(*date) : std::nullopt;
        const std::optional<qint64> cents = centsOf(candidate.amount.toLatin1());
        if (!creditor || !day || !cents || !confirmation)
            continue;
        wanted[keyHash(*creditor, *day, *cents)].append({i, *creditor, *confirmation});
    }
    if (wanted.isEmpty())
        return;
    // Grid rows are read from row 1 on, and a record without a creditor, a readable date or a
    // readable amount cannot match.
    for (int row = 1; row < grid.rows(); ++row) {
        const QByteArrayView creditor = grid.cellBytes(row, PaymentGrid::Creditor);
        if (creditor.isEmpty())
            continue;
        const std::optional<qint64> day = dayOf(grid.cellBytes(row, PaymentGrid::Date));
        const std::optional<qint64> cents = centsOf(grid.cellBytes(row, PaymentGrid::Payment));
        if (!day || !cents)
            continue;
        const auto found = wanted.constFind(keyHash(creditor, *day, *cents));
        if (found == wanted.cend())
            continue;
        const QByteArrayView confirmation = grid.cellBytes(row, PaymentGrid::Confirmation);
        for (const Wanted& w : *found) {
            // The same confirmation, where both have one.
            if (w.creditor == creditor &&
                (confirmation.isEmpty() || w.confirmation.isEmpty() || w.confirmation == confirmation)) {
                // A match unchecks the row so chosenLines leaves it out. Several rows of the file
                // can match one record of the log.
                rows[w.row].inLog = true;
                rows[w.row].chosen = false;
            }
        }
    }
}

// Joins creditor, date, amount and confirmation with "|" and ends each line with CRLF. Rows that
// are not chosen or have a problem are skipped, and so is a line that fails to encode.
QByteArray chosenLines(const std::vector<Candidate>& rows) {
    QByteArray lines;
    for (const Candidate& c : rows) {
        if (!c.chosen || !c.problem.isEmpty())
            continue;
        const std::optional<QByteArray> line =
            TextCodec::encode(c.creditor + u'|' + c.date + u'|' + c.amount + u'|' + c.confirmation);
        if (line)
            lines += *line + "\r\n";
    }
    return lines;
}

} // namespace CsvImport
