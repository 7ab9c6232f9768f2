#include "store/ofx_import.h"

#include <libofx/libofx.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// libofx hands texts over as they stand in the file, which names its own character set; UTF-8 is tried first.
QString textOf(const char* text) {
    const QByteArray bytes(text);
    QString decoded = CsvImport::decode(bytes);
    return decoded.trimmed();
}

int onTransaction(const struct OfxTransactionData data, void* user) {
    auto* table = static_cast<CsvImport::Table*>(user);
    QStringList row(4);
    if (data.date_posted_valid)
        row[0] = QDateTime::fromSecsSinceEpoch(qint64(data.date_posted)).date().toString(Qt::ISODate);
    else if (data.date_initiated_valid)
        row[0] = QDateTime::fromSecsSinceEpoch(qint64(data.date_initiated)).date().toString(Qt::ISODate);
    if (data.name_valid)
        row[1] = textOf(data.name);
    else if (data.payee_id_valid)
        row[1] = textOf(data.payee_id);
    else if (data.memo_valid)
        row[1] = textOf(data.memo);
    if (data.amount_valid)
        row[2] = QString::number(data.amount, 'f', 2);
    // The confirmation: the check number where there is one, otherwise the bank's own id of the transaction.
    if (data.check_number_valid)
        row[3] = textOf(data.check_number);
    else if (data.reference_number_valid)
        row[3] = textOf(data.reference_number);
    else if (data.fi_id_valid)
        row[3] = textOf(data.fi_id);
    table->rows.append(row);
    table->widest = 4;
    return 0;
}

} // namespace

namespace OfxImport {

bool isStatement(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"ofx" || suffix == u"qfx";
}

CsvImport::Table read(const QString& path) {
    CsvImport::Table table;
    table.rows.append(
        {QStringLiteral("Date"), QStringLiteral("Payee"), QStringLiteral("Amount"), QStringLiteral("Reference")});
    // The library tells every step on the console unless told not to.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, onTransaction, &table);
    libofx_proc_file(context, QFile::encodeName(path).constData(), AUTODETECT);
    libofx_free_context(context);
    if (table.rows.size() == 1)
        table.rows.clear();
    return table;
}

CsvImport::Mapping mapping() {
    return CsvImport::statementMapping(CsvImport::DateForm::YearMonthDay);
}

} // namespace OfxImport
