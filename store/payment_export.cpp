#include "store/payment_export.h"

#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/payment_grid.h"
#include "store/sort_keys.h"
#include "store/text_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

constexpr qsizetype BlockSize = 1 << 20;
// How many rows ahead the bytes are asked for: after a sort they lie all over the grid's buffer.
constexpr size_t Ahead = 12;

// Each byte of the code page as UTF-8, worked out once: a million records are turned into UTF-8 without
// making a string of each field.
const std::array<QByteArray, 256>& utf8OfByte() {
    static const std::array<QByteArray, 256> table = [] {
        std::array<QByteArray, 256> result;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            result[size_t(b)] = TextCodec::decode(QByteArrayView(&byte, 1)).toUtf8();
        }
        return result;
    }();
    return table;
}

void appendUtf8(QByteArray& out, QByteArrayView field) {
    // Plain ASCII, the usual case, goes in one piece.
    if (std::all_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(field);
        return;
    }
    const auto& table = utf8OfByte();
    for (const char c : field) {
        if (static_cast<unsigned char>(c) < 0x80)
            out.append(c);
        else
            out.append(table[static_cast<unsigned char>(c)]);
    }
}

void appendCsvField(QByteArray& out, QByteArrayView field) {
    bool quote = false;
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        appendUtf8(out, field);
        return;
    }
    out.append('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '"') {
            appendUtf8(out, field.sliced(from, i + 1 - from));
            out.append('"');
            from = i + 1;
        }
    }
    appendUtf8(out, field.sliced(from));
    out.append('"');
}

// Fills the block and hands it to the device whenever it is full, so that a million records never stand in
// memory twice.
class BlockWriter {
public:
    explicit BlockWriter(QIODevice& device)
        : m_device(device) {
        m_block.reserve(BlockSize + 4096);
    }
    QByteArray& block() { return m_block; }
    bool flushIfFull() { return m_block.size() < BlockSize || flush(); }
    bool flush() {
        const bool written = m_device.write(m_block) == m_block.size();
        m_block.resize(0);
        return written;
    }

private:
    QIODevice& m_device;
    QByteArray m_block;
};

// Text for SGML: the three characters that would be read as markup written as entities, line breaks as blanks.
void appendSgml(QByteArray& out, QByteArrayView text, qsizetype most = -1) {
    if (most >= 0 && text.size() > most)
        text.truncate(most);
    // Most texts hold nothing to write otherwise: they go in one piece.
    const auto special = [](char c) { return c == '&' || c == '<' || c == '>' || c == '\r' || c == '\n'; };
    if (std::none_of(text.begin(), text.end(), special)) {
        out.append(text);
        return;
    }
    for (const char c : text) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '\r':
        case '\n':
            out.append(' ');
            break;
        default:
            out.append(c);
        }
    }
}

// A stable id for a transaction, so that a program that imports the file twice knows it has it already: a
// hash of the record line, and how often the same hash came before.
quint64 lineHash(QByteArrayView line) {
    quint64 hash = 14695981039346656037ULL;
    for (const char c : line) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

void appendDigits(QByteArray& out, qint64 value, int width) {
    char digits[24];
    int n = int(sizeof digits);
    do {
        digits[--n] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || int(sizeof digits) - n < width);
    out.append(digits + n, qsizetype(sizeof digits) - n);
}

void appendHex(QByteArray& out, quint64 value) {
    static constexpr char Hex[] = "0123456789abcdef";
    char digits[16];
    for (int i = 15; i >= 0; --i, value >>= 4)
        digits[i] = Hex[value & 0xF];
    out.append(digits, 16);
}

// YYYYMMDD, written by hand: a million dates formatted through a date format would take a second.
void appendOfxDate(QByteArray& out, const QDate& date) {
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    appendDigits(out, std::clamp(year, 0, 9999), 4);
    appendDigits(out, month, 2);
    appendDigits(out, day, 2);
}

QByteArray ofxDate(const QDate& date) {
    QByteArray out;
    appendOfxDate(out, date);
    return out;
}

// Money paid out, negative, with two decimals and a point.
void appendPaidOut(QByteArray& out, double amount) {
    const double cents = std::round(std::abs(amount) * 100);
    if (cents >= 1e17) {
        out.append(QByteArray::number(-amount, 'f', 2));
        return;
    }
    const auto whole = qint64(cents);
    if (whole != 0 && amount > 0)
        out.append('-');
    appendDigits(out, whole / 100, 1);
    out.append('.');
    appendDigits(out, whole % 100, 2);
}

} // namespace

namespace PaymentExport {

Format formatOf(const QString& path) {
    return QFileInfo(path).suffix().compare(u"ofx", Qt::CaseInsensitive) == 0 ? Format::Ofx : Format::Csv;
}

Exported writeCsv(QIODevice& device, const PaymentGrid& grid, const std::vector<int>& rows) {
    Exported exported;
    BlockWriter writer(device);
    QByteArray& out = writer.block();
    out.append("Creditor,Date,Payment,Confirmation\r\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (i + Ahead < rows.size())
            grid.prefetchRow(rows[i + Ahead]);
        if (!grid.holdsRecord(row))
            continue;
        for (int c = 0; c < PaymentGrid::RecordColumns; ++c) {
            if (c > 0)
                out.append(',');
            appendCsvField(out, grid.cellBytes(row, c));
        }
        out.append("\r\n");
        ++exported.records;
        if (!writer.flushIfFull()) {
            exported.result = WriteError::DiskFull;
            return exported;
        }
    }
    if (!writer.flush())
        exported.result = WriteError::DiskFull;
    return exported;
}

Exported writeOfx(QIODevice& device, const PaymentGrid& grid, const std::vector<int>& rows, const QDateTime& now) {
    Exported exported;
    const SortKeyMaker reader(SortKind::Numeric);
    // One look at every row first: its day and amount (read once, used twice), the statement's first and last
    // day, which come before the transactions, and each line's hash with how often the same hash came before
    // it (found by sorting the hashes, which is far quicker than a table of a million).
    struct Read {
        double day = 0;
        double amount = 0;
        quint64 hash = 0;
        quint32 occurrence = 0;
        bool ok = false;
    };
    std::vector<Read> read(rows.size());
    std::vector<std::pair<quint64, quint32>> hashes;
    hashes.reserve(rows.size());
    double first = HUGE_VAL, last = -HUGE_VAL;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (i + Ahead < rows.size())
            grid.prefetchRow(rows[i + Ahead]);
        if (!grid.holdsRecord(row))
            continue;
        const SortKey date = reader.make(grid.cellBytes(row, PaymentGrid::Date));
        const SortKey amount = reader.make(grid.cellBytes(row, PaymentGrid::Payment));
        if (date.category != SortKey::Date || amount.category != SortKey::Number || !std::isfinite(amount.value))
            continue;
        Read& r = read[i];
        r = {date.value, amount.value, lineHash(grid.recordBytes(row)), 0, true};
        hashes.emplace_back(r.hash, quint32(i));
        first = std::min(first, date.value);
        last = std::max(last, date.value);
    }
    std::sort(hashes.begin(), hashes.end());
    for (size_t k = 1; k < hashes.size(); ++k) {
        if (hashes[k].first == hashes[k - 1].first)
            read[hashes[k].second].occurrence = read[hashes[k - 1].second].occurrence + 1;
    }
    hashes = {};
    const QByteArray stamp = now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    const QByteArray start = first <= last ? ofxDate(QDate::fromJulianDay(qint64(first))) : stamp.left(8);
    const QByteArray end = first <= last ? ofxDate(QDate::fromJulianDay(qint64(last))) : stamp.left(8);

    BlockWriter writer(device);
    QByteArray& out = writer.block();
    out.append("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
               "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n");
    out.append("<OFX>\r\n<SIGNONMSGSRSV1>\r\n<SONRS>\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
               "<DTSERVER>" +
               stamp + "\r\n<LANGUAGE>ENG\r\n</SONRS>\r\n</SIGNONMSGSRSV1>\r\n");
    out.append("<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<TRNUID>1\r\n<STATUS>\r\n<CODE>0\r\n<SEVERITY>INFO\r\n</STATUS>\r\n"
               "<STMTRS>\r\n<CURDEF>USD\r\n<BANKACCTFROM>\r\n<BANKID>QUORVANE\r\n<ACCTID>PAYMENTS\r\n"
               "<ACCTTYPE>CHECKING\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n<DTSTART>" +
               start + "\r\n<DTEND>" + end + "\r\n");
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        if (i + Ahead < rows.size())
            grid.prefetchRow(rows[i + Ahead]);
        if (!grid.holdsRecord(row))
            continue;
        const Read& r = read[i];
        if (!r.ok) {
            ++exported.skipped;
            continue;
        }
        out.append("<STMTTRN>\r\n<TRNTYPE>PAYMENT\r\n<DTPOSTED>");
        appendOfxDate(out, QDate::fromJulianDay(qint64(r.day)));
        out.append("\r\n<TRNAMT>");
        appendPaidOut(out, r.amount);
        out.append("\r\n<FITID>");
        appendHex(out, r.hash);
        out.append('-');
        appendDigits(out, r.occurrence, 1);
        out.append("\r\n<NAME>");
        // A payee's name has room for 32 characters; the whole name goes into the memo when it is longer.
        const QByteArrayView creditor = grid.cellBytes(row, PaymentGrid::Creditor);
        appendSgml(out, creditor, 32);
        const QByteArrayView confirmation = grid.cellBytes(row, PaymentGrid::Confirmation);
        if (!confirmation.isEmpty() || creditor.size() > 32) {
            out.append("\r\n<MEMO>");
            if (creditor.size() > 32) {
                appendSgml(out, creditor);
                if (!confirmation.isEmpty())
                    out.append(' ');
            }
            appendSgml(out, confirmation);
        }
        out.append("\r\n</STMTTRN>\r\n");
        ++exported.records;
        if (!writer.flushIfFull()) {
            exported.result = WriteError::DiskFull;
            return exported;
        }
    }
    out.append("</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>0.00\r\n<DTASOF>" + stamp +
               "\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n");
    if (!writer.flush())
        exported.result = WriteError::DiskFull;
    return exported;
}

Exported exportToFile(const QString& path, const PaymentGrid& grid, const std::vector<int>& rows,
                      const QDateTime& now) {
    Exported exported;
    const QFileInfo info(path);
    // Only a regular file, or nothing yet, is written: never a folder, a device or the program's own data.
    if (info.exists() && !info.isFile()) {
        exported.result = WriteError::NotRegularFile;
        return exported;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        exported.result = writeErrorOf(file);
        return exported;
    }
    file.setPermissions(ownerOnly());
    exported = formatOf(path) == Format::Ofx ? writeOfx(file, grid, rows, now) : writeCsv(file, grid, rows);
    if (!exported.result) {
        file.cancelWriting();
        return exported;
    }
    exported.result = commitWhole(file);
    if (exported.result)
        restrictToOwner(path);
    return exported;
}

} // namespace PaymentExport
