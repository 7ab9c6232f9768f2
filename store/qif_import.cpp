/*
 * Turns QIF bytes into the same table a CSV import gives, with a Date, Payee, Amount, Reference
 * header row. Each field line fills one slot of the pending row, and "^" appends that row and
 * starts a new one.
 */
#include "store/qif_import.h"

#include <QFileInfo>

namespace QifImport {

bool isQif(const QString& path) {
    return QFileInfo(path).suffix().compare(u"qif", Qt::CaseInsensitive) == 0;
}

CsvImport::Table read(const QByteArray& bytes) {
    CsvImport::Table table;
    table.rows.append(
        {QStringLiteral("Date"), QStringLiteral("Payee"), QStringLiteral("Amount"), QStringLiteral("Reference")});
    table.widest = 4;
    QStringList row(4);
    // Set only by a recognised field, so repeated "^" or stray lines add no blank rows.
    bool any = false;
    const QString text = CsvImport::decode(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'!'))
            continue;
        const QChar code = line.front();
        const QString value = line.sliced(1).trimmed().toString();
        switch (code.unicode()) {
        case u'D':
            // 1/ 2'26 or 01/02/2026: the apostrophe stands before a two-digit year.
            row[0] = QString(value).remove(u' ').replace(u'\'', u'/');
            break;
        // A later amount line overwrites an earlier one.
        case u'T':
        case u'U':
            row[2] = value;
            break;
        case u'P':
            row[1] = value;
            break;
        case u'N':
            row[3] = value;
            break;
        case u'M':
            // The memo stands in for a missing payee; a later P line still replaces it.
            if (row[1].isEmpty())
                row[1] = value;
            break;
        case u'^':
            if (any)
                table.rows.append(row);
            row = QStringList(4);
            any = false;
            continue;
        default:
            continue;
        }
        any = true;
    }
    // A last transaction without its "^".
    if (any)
        table.rows.append(row);
    // Only the header row means no transactions were found, so an empty table is returned.
    if (table.rows.size() == 1)
        table.rows.clear();
    return table;
}

CsvImport::Mapping mapping() {
    return CsvImport::statementMapping(CsvImport::DateForm::MonthDayYear);
}

} // namespace QifImport
