/*
 * Reads and writes the encrypted creditor list as a fixed 72-byte little-endian header followed by
 * an XChaCha20-Poly1305 ciphertext of a payload made of tagged sections. open checks the name,
 * size cap, magic, version, flags, length and key-derivation cost before deriving any key, then
 * decrypts with the header as additional data and decodes the payload. save encodes the book,
 * seals it under a fresh nonce and hands header plus body to replaceWhole in one call. The payload
 * is built by a two-pass PayloadWriter (measure, then write) into guarded memory, and parsed back
 * by PayloadReader, whose every read is checked against the bytes left. moveToEncrypted and
 * moveToLegacy build on open and save: each writes the new form, reads it back and compares it
 * before the old file is removed.
 */
#include "store/creditor_vault.h"

#include "store/creditor_list.h"
#include "store/data_folder.h"
#include "store/log_file.h"

#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sodium.h>
#include <vector>

// The header leaves exactly NonceSize bytes at NonceOffset, so a libsodium nonce size that differs
// from it stops the build here instead of corrupting the layout.
static_assert(CreditorVault::NonceSize == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);

namespace {

constexpr char Magic[4] = {'Q', 'V', 'X', '\x1a'};
constexpr quint16 FormatVersion = 1;
// The Poly1305 tag that the AEAD appends. A ciphertext is always the payload plus this many bytes,
// and open and save size their buffers by that rule.
constexpr qsizetype TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr char CreditorsTag[4] = {'C', 'R', 'E', 'D'};

// The header fields in memory. Salt and nonce are copied into owned arrays, so they outlive the
// buffer the header was read from.
struct Header {
    quint16 version = 0;
    quint16 flags = 0;
    KdfCost cost;
    quint64 bodyLength = 0;
    QByteArray salt;
    QByteArray nonce;
};

// Writes each field at its fixed offset into a zeroed buffer. Salt and nonce must hold at least
// KdfSaltSize and NonceSize bytes, because memcpy reads that many from them.
QByteArray encodeHeader(const Header& h) {
    QByteArray bytes(CreditorVault::HeaderSize, '\0');
    char* p = bytes.data();
    std::memcpy(p, Magic, 4);
    qToLittleEndian<quint16>(h.version, p + 4);
    qToLittleEndian<quint16>(h.flags, p + 6);
    qToLittleEndian<quint64>(h.cost.opslimit, p + 8);
    qToLittleEndian<quint64>(h.cost.memlimit, p + 16);
    qToLittleEndian<quint64>(h.bodyLength, p + 24);
    std::memcpy(p + 32, h.salt.constData(), KdfSaltSize);
    std::memcpy(p + CreditorVault::NonceOffset, h.nonce.constData(), CreditorVault::NonceSize);
    return bytes;
}

// Reads the same offsets back without any length check, so callers must pass at least HeaderSize
// bytes. The magic is not read here because open has already compared it.
Header decodeHeader(QByteArrayView bytes) {
    const char* p = bytes.data();
    Header h;
    h.version = qFromLittleEndian<quint16>(p + 4);
    h.flags = qFromLittleEndian<quint16>(p + 6);
    h.cost.opslimit = qFromLittleEndian<quint64>(p + 8);
    h.cost.memlimit = qFromLittleEndian<quint64>(p + 16);
    h.bodyLength = qFromLittleEndian<quint64>(p + 24);
    h.salt = bytes.sliced(32, KdfSaltSize).toByteArray();
    h.nonce = bytes.sliced(CreditorVault::NonceOffset, CreditorVault::NonceSize).toByteArray();
    return h;
}

// Random bytes from libsodium, used for the salt of every new key and for every nonce.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, '\0');
    randombytes_buf(bytes.data(), std::size_t(size));
    return bytes;
}

// The payload is built and read in guarded memory: it holds every password.
class PayloadWriter {
public:
    // With a null buffer the writer only counts bytes. The same sequence of calls therefore gives
    // the size first and the content second, with m_at as the running offset in both passes.
    explicit PayloadWriter(unsigned char* out)
        : m_out(out) {}
    void u32(quint32 value) {
        if (m_out)
            qToLittleEndian<quint32>(value, m_out + m_at);
        m_at += 4;
    }
    // Empty data skips the copy, since an empty view may carry a null pointer, and memcpy must not
    // be given one even for zero bytes.
    void bytes(QByteArrayView data) {
        if (m_out && !data.isEmpty())
            std::memcpy(m_out + m_at, data.data(), std::size_t(data.size()));
        m_at += std::size_t(data.size());
    }
    std::size_t size() const { return m_at; }

private:
    unsigned char* m_out;
    std::size_t m_at = 0;
};

// Run once without a buffer to measure, once with it to write.
void writePayload(PayloadWriter& w, const std::vector<SecretBytes>& fields, qsizetype creditors,
                  const QList<VaultSection>& others) {
    // The CRED length covers the 4-byte count plus a 4-byte length and the bytes of each field.
    // For example, one creditor with fields of 3, 5, 8 and 10 bytes gives 4 + 7 + 9 + 12 + 14 =
    // 46.
    std::size_t credBody = 4;
    for (const SecretBytes& field : fields)
        credBody += 4 + field.size();
    // The creditors are always written first, then every other section in the order it was
    // decoded, each with its own length. save has already checked those tags.
    w.bytes(QByteArrayView(CreditorsTag, 4));
    w.u32(quint32(credBody));
    // This is the number of creditors, not of fields; four length-prefixed fields follow for each
    // one.
    w.u32(quint32(creditors));
    for (const SecretBytes& field : fields) {
        w.u32(quint32(field.size()));
        w.bytes(field.view());
    }
    for (const VaultSection& section : others) {
        w.bytes(section.tag);
        w.u32(quint32(section.body.size()));
        w.bytes(section.body);
    }
}

// Splits each plain entry into its four fields and keeps each field's UTF-8 in its own
// SecretBytes. It then measures the payload and writes it into one guarded buffer of exactly that
// size.
SecretBytes encodeBook(const CreditorBook& book) {
    std::vector<SecretBytes> fields;
    fields.reserve(std::size_t(book.entries.size()) * 4);
    for (const QString& plain : book.entries) {
        const CreditorEntry entry = CreditorEntry::fromPlain(plain);
        for (const QString* field : {&entry.name, &entry.userName, &entry.password, &entry.loginUrl})
            fields.push_back(SecretBytes::utf8Of(*field));
    }
    PayloadWriter measure(nullptr);
    writePayload(measure, fields, book.entries.size(), book.otherSections);
    SecretBytes payload(measure.size());
    // A null buffer means guarded memory could not be had; save turns that into NotStorable.
    if (payload.isNull())
        return payload;
    PayloadWriter write(payload.data());
    writePayload(write, fields, book.entries.size(), book.otherSections);
    return payload;
}

// A cursor over bytes it does not own. Each read either returns the next bytes and advances, or
// returns no value and leaves the cursor where it was.
class PayloadReader {
public:
    explicit PayloadReader(QByteArrayView data)
        : m_data(data) {}
    bool atEnd() const { return m_at == m_data.size(); }
    std::optional<quint32> u32() {
        if (m_data.size() - m_at < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_data.data() + m_at);
        m_at += 4;
        return value;
    }
    // The size is compared with the bytes left instead of being added to the offset, so a huge
    // length cannot wrap. For example, with 10 bytes left a size of 4000000000 is refused.
    std::optional<QByteArrayView> bytes(quint64 size) {
        if (quint64(m_data.size() - m_at) < size)
            return std::nullopt;
        const QByteArrayView view = m_data.sliced(m_at, qsizetype(size));
        m_at += qsizetype(size);
        return view;
    }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

// Reads one length-prefixed field as UTF-8. Invalid sequences are not refused here, because
// QString::fromUtf8 replaces them with replacement characters.
std::optional<QString> readField(PayloadReader& r) {
    const std::optional<quint32> size = r.u32();
    if (!size)
        return std::nullopt;
    const std::optional<QByteArrayView> bytes = r.bytes(*size);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// Walks the payload section by section until its last byte. Any tag other than CRED is kept
// verbatim, exactly one CRED section is required, and its body must be used up completely. Any
// shortfall gives no value instead of a partial book.
std::optional<CreditorBook> decodeBook(QByteArrayView payload) {
    CreditorBook book;
    bool creditorsSeen = false;
    PayloadReader r(payload);
    while (!r.atEnd()) {
        const std::optional<QByteArrayView> tag = r.bytes(4);
        const std::optional<quint32> size = r.u32();
        if (!tag || !size)
            return std::nullopt;
        const std::optional<QByteArrayView> body = r.bytes(*size);
        if (!body)
            return std::nullopt;
        if (*tag != QByteArrayView(CreditorsTag, 4)) {
            book.otherSections.append({tag->toByteArray(), body->toByteArray()});
            continue;
        }
        // A second CRED section would put two creditor lists in one file, so the whole payload is
        // refused.
        if (creditorsSeen)
            return std::nullopt;
        creditorsSeen = true;
        PayloadReader cred(*body);
        // For example, a CRED body of 100 bytes allows a count of at most 6 (6 × 16 = 96); a count
        // of 7 asks for 112 and is refused before any entry is read.
        const std::optional<quint32> count = cred.u32();
        // Every creditor takes at least four lengths: a count beyond that is a lie, not a reason to reserve.
        if (!count || quint64(*count) * 16 > quint64(body->size()))
            return std::nullopt;
        for (quint32 i = 0; i < *count; ++i) {
            CreditorEntry entry;
            for (QString* field : {&entry.name, &entry.userName, &entry.password, &entry.loginUrl}) {
                std::optional<QString> text = readField(cred);
                if (!text)
                    return std::nullopt;
                *field = std::move(*text);
            }
            // The four fields are joined back into the plain entry form that the book keeps and
            // that entries() hands out.
            book.entries.append(entry.plain());
        }
        // Bytes left over after the counted creditors mean the count and the body length disagree.
        if (!cred.atEnd())
            return std::nullopt;
    }
    if (!creditorsSeen)
        return std::nullopt;
    return book;
}

// True when the bytes match the start of the magic. open uses it to tell a file of one to three
// bytes that was cut short from a foreign one.
bool isMagicPrefix(QByteArrayView bytes) {
    return QByteArrayView(Magic, 4).startsWith(bytes);
}

// A link is never followed, whatever it points at; anything but a regular file is not ours to read.
bool refusedName(const QFileInfo& info) {
    // exists and isFile follow a link, so the link is tested on its own first. A name that does
    // not exist passes, which leaves Missing to the caller.
    return info.isSymLink() || (info.exists() && !info.isFile());
}

} // namespace

SecretBytes VaultPayload::encode(const CreditorBook& book) {
    return encodeBook(book);
}

std::optional<CreditorBook> VaultPayload::decode(QByteArrayView payload) {
    return decodeBook(payload);
}

// Every refusal ends with the note that the file is untouched, since open never writes. Missing
// has no such note, and Opened gives empty text.
QString vaultMessage(VaultStatus status, const QString& path) {
    const QString file = QDir::toNativeSeparators(path);
    const QString untouched = QStringLiteral("\n\nThe file is left as it is.");
    switch (status) {
    case VaultStatus::Opened:
        return {};
    case VaultStatus::Missing:
        return QStringLiteral("The encrypted creditor list \"%1\" is missing.").arg(file);
    case VaultStatus::NotRegularFile:
        return QStringLiteral("\"%1\" is a link or not a regular file. Quorvane does not follow it.").arg(file) +
               untouched;
    case VaultStatus::Unreadable:
        return QStringLiteral("The encrypted creditor list \"%1\" could not be read.").arg(file) + untouched;
    case VaultStatus::NotOurFormat:
        return QStringLiteral("\"%1\" is not an encrypted creditor list of Quorvane.").arg(file) + untouched;
    case VaultStatus::NewerFormat:
        return QStringLiteral("The encrypted creditor list \"%1\" was written by a newer version of Quorvane.")
                   .arg(file) +
               untouched;
    case VaultStatus::CutShort:
        return QStringLiteral("The encrypted creditor list \"%1\" is cut short: it is not whole.").arg(file) +
               untouched;
    case VaultStatus::AbsurdCost:
        return QStringLiteral("The encrypted creditor list \"%1\" asks for a key-derivation cost far beyond what "
                              "Quorvane writes: it has been changed, and is not opened.")
                   .arg(file) +
               untouched;
    case VaultStatus::WrongPasswordOrDamaged:
        return QStringLiteral("The creditor list \"%1\" could not be opened: wrong password or damaged file.")
                   .arg(file) +
               untouched;
    case VaultStatus::NoMemory:
        return QStringLiteral("There is not enough memory to open the creditor list \"%1\".").arg(file) + untouched;
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

QString vaultMovedNote() {
    return QStringLiteral("The creditor list is now kept encrypted in the data folder.\n\nCopies of the data "
                          "folder made before, outside it, still hold the list in the old scrambled form.");
}

CreditorVault::CreditorVault(SecretBytes key, QByteArray salt, KdfCost cost)
    : m_key(std::move(key))
    , m_salt(std::move(salt))
    , m_cost(cost) {}

// Refuses before deriving anything when libsodium is not ready or the cost is outside its bounds.
// The salt is new on each call, so the same password gives a different key every time.
std::optional<CreditorVault> CreditorVault::create(const QString& password, const KdfCost& cost) {
    if (!sodiumReady() || !cost.acceptable())
        return std::nullopt;
    QByteArray salt = randomBytes(KdfSaltSize);
    SecretBytes key = deriveKey(SecretBytes::utf8Of(password), salt, cost);
    if (key.isNull())
        return std::nullopt;
    return CreditorVault(std::move(key), std::move(salt), cost);
}

// The checks run from cheapest to dearest. Name, size, magic, header fields and cost are all
// settled first, so only a header that passes them all costs an Argon2id run.
CreditorVault::Opened CreditorVault::open(const QString& path, const QString& password) {
    Opened result;
    const QFileInfo info(path);
    if (refusedName(info)) {
        result.status = VaultStatus::NotRegularFile;
        return result;
    }
    if (!info.exists()) {
        result.status = VaultStatus::Missing;
        return result;
    }
    // This size comes from the directory entry before any read; the read below checks again.
    if (info.size() > MaxFileSize) {
        result.status = VaultStatus::NotOurFormat;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = VaultStatus::Unreadable;
        return result;
    }
    // Read at most one byte past the cap: a file that grew since it was looked at is still refused.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.status = VaultStatus::Unreadable;
        return result;
    }
    if (bytes.size() > MaxFileSize) {
        result.status = VaultStatus::NotOurFormat;
        return result;
    }
    if (bytes.size() < 4) {
        result.status = isMagicPrefix(bytes) ? VaultStatus::CutShort : VaultStatus::NotOurFormat;
        return result;
    }
    if (!bytes.startsWith(QByteArrayView(Magic, 4))) {
        result.status = VaultStatus::NotOurFormat;
        return result;
    }
    if (bytes.size() < HeaderSize) {
        result.status = VaultStatus::CutShort;
        return result;
    }
    const QByteArrayView headerBytes = QByteArrayView(bytes).first(HeaderSize);
    const Header header = decodeHeader(headerBytes);
    if (header.version > FormatVersion) {
        result.status = VaultStatus::NewerFormat;
        return result;
    }
    // A version below the current one, non-zero flags, or a body length too short to hold the tag
    // or above the file cap means the file is not this format.
    if (header.version != FormatVersion || header.flags != 0 || header.bodyLength < quint64(TagSize) ||
        header.bodyLength > quint64(MaxFileSize)) {
        result.status = VaultStatus::NotOurFormat;
        return result;
    }
    if (!header.cost.acceptable()) {
        result.status = VaultStatus::AbsurdCost;
        return result;
    }
    // bytes.size() is at least HeaderSize at this point, so the subtraction cannot go negative.
    const quint64 bodySize = quint64(bytes.size() - HeaderSize);
    if (bodySize < header.bodyLength) {
        result.status = VaultStatus::CutShort;
        return result;
    }
    // Bytes beyond the stated length are reported as damage instead of being ignored, so a file
    // opens only when it is exactly the header plus bodyLength.
    if (bodySize > header.bodyLength) {
        result.status = VaultStatus::WrongPasswordOrDamaged;
        return result;
    }
    if (!sodiumReady()) {
        result.status = VaultStatus::NoMemory;
        return result;
    }
    SecretBytes key = deriveKey(SecretBytes::utf8Of(password), header.salt, header.cost);
    if (key.isNull()) {
        result.status = VaultStatus::NoMemory;
        return result;
    }
    const QByteArrayView body = QByteArrayView(bytes).sliced(HeaderSize);
    // The plaintext is the body minus the tag, and bodyLength ≥ TagSize was checked above, so the
    // size is never negative. For example, a 116-byte body gives a 100-byte buffer.
    SecretBytes payload(std::size_t(body.size() - TagSize));
    if (payload.isNull()) {
        result.status = VaultStatus::NoMemory;
        return result;
    }
    unsigned long long payloadSize = 0;
    // The whole header is the additional data, so a changed byte anywhere in it, including cost
    // and length, fails exactly as a wrong key does.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            payload.data(), &payloadSize, nullptr, reinterpret_cast<const unsigned char*>(body.data()),
            quint64(body.size()), reinterpret_cast<const unsigned char*>(headerBytes.data()), quint64(HeaderSize),
            reinterpret_cast<const unsigned char*>(header.nonce.constData()), key.data()) != 0) {
        result.status = VaultStatus::WrongPasswordOrDamaged;
        return result;
    }
    // Only the bytes that decryption reports are decoded. A payload that authenticates but does
    // not decode is NotOurFormat, not damage.
    std::optional<CreditorBook> book = VaultPayload::decode(payload.view().first(qsizetype(payloadSize)));
    if (!book) {
        result.status = VaultStatus::NotOurFormat;
        return result;
    }
    result.status = VaultStatus::Opened;
    result.book = std::move(*book);
    // The vault keeps the derived key with the file's salt and cost, so later saves need no
    // password.
    result.vault = CreditorVault(std::move(key), header.salt, header.cost);
    return result;
}

// Refuses an extra section whose tag is not four bytes or is CRED, since decode would then misread
// the file or refuse two creditor sections. It then seals the payload and writes header and body
// in one replaceWhole call.
WriteResult CreditorVault::save(const QString& path, const CreditorBook& book) const {
    if (refusedName(QFileInfo(path)))
        return WriteError::NotRegularFile;
    for (const VaultSection& section : book.otherSections) {
        if (section.tag.size() != 4 || section.tag == QByteArrayView(CreditorsTag, 4))
            return WriteError::NotStorable;
    }
    const SecretBytes payload = VaultPayload::encode(book);
    if (payload.isNull())
        return WriteError::NotStorable;
    Header header;
    header.version = FormatVersion;
    header.cost = m_cost;
    // The body is the payload plus the tag. For example, a 100-byte payload gives bodyLength 116,
    // and the ciphertext fills the buffer exactly.
    header.bodyLength = payload.size() + TagSize;
    header.salt = m_salt;
    // Key and salt stay the same across saves, so each save draws its own random nonce under that
    // one key.
    header.nonce = randomBytes(NonceSize);
    // The header is encoded before encryption because its bytes are the additional data. Changing
    // it afterwards would make the file fail to open.
    const QByteArray headerBytes = encodeHeader(header);
    QByteArray body(qsizetype(header.bodyLength), '\0');
    unsigned long long bodySize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(body.data()), &bodySize, payload.data(), payload.size(),
        reinterpret_cast<const unsigned char*>(headerBytes.constData()), quint64(headerBytes.size()), nullptr,
        reinterpret_cast<const unsigned char*>(header.nonce.constData()), m_key.data());

    return replaceWhole(path, headerBytes + body);
}

// Checks both names, then checks that the legacy file opens, builds the book and creates a key. It
// saves, reopens with the password and compares, and only then removes the legacy file. Every
// failure after the save removes the vault file again.
VaultMove moveToEncrypted(const QString& legacyPath, const QString& vaultPath, const QString& password,
                          const KdfCost& cost) {
    const QFileInfo legacy(legacyPath);
    if (refusedName(legacy) || refusedName(QFileInfo(vaultPath)))
        return {WriteError::NotRegularFile, std::nullopt};
    // A list that exists but cannot be read must not be taken for an empty one and then removed.
    if (legacy.exists()) {
        QFile probe(legacyPath);
        if (!probe.open(QIODevice::ReadOnly))
            return {WriteError::NotReadable, std::nullopt};
    }
    // Each entry as the vault keeps it: four fields. A legacy line with fewer than three "|" gains the missing
    // ones, so that what is read back compares equal.
    CreditorBook book;
    for (const QString& plain : readCreditorFile(legacyPath))
        book.entries.append(CreditorEntry::fromPlain(plain).plain());
    std::optional<CreditorVault> vault = CreditorVault::create(password, cost);
    if (!vault)
        return {WriteError::NotStorable, std::nullopt};
    if (const WriteResult written = vault->save(vaultPath, book); !written)
        return {written, std::nullopt};
    // The read-back runs the full open, key derivation included, so a wrong salt, cost or encoding
    // shows up here and not at the next start.
    CreditorVault::Opened back = CreditorVault::open(vaultPath, password);
    if (back.status != VaultStatus::Opened || back.book != book) {
        QFile::remove(vaultPath);
        return {WriteError::CopyDiffers, std::nullopt};
    }
    if (legacy.exists() && !QFile::remove(legacyPath)) {
        // Both files stay; the legacy one still holds the whole list, so the vault goes again.
        QFile::remove(vaultPath);
        return {WriteError::NotWritable, std::nullopt};
    }
    // The vault returned is the reopened one, holding the key derived from the file as it was
    // written.
    return {WriteError::None, std::move(back.vault)};
}

// Opens the vault first. Any status other than Opened is reported in move.opened, with result left
// at NotReadable and nothing written.
LegacyMove moveToLegacy(const QString& vaultPath, const QString& legacyPath, const QString& password) {
    LegacyMove move;
    CreditorVault::Opened opened = CreditorVault::open(vaultPath, password);
    move.opened = opened.status;
    if (opened.status != VaultStatus::Opened)
        return move;
    if (const WriteResult written = rewriteCreditorFile(legacyPath, opened.book.entries); !written) {
        move.result = written;
        return move;
    }
    // Until the vault is gone it stays the one list: a legacy file that is not a true copy, or that would
    // stand beside a vault that cannot be removed, goes again.
    if (readCreditorFile(legacyPath) != opened.book.entries) {
        QFile::remove(legacyPath);
        move.result = WriteError::CopyDiffers;
        return move;
    }
    if (!QFile::remove(vaultPath)) {
        QFile::remove(legacyPath);
        move.result = WriteError::NotWritable;
        return move;
    }
    move.result = WriteError::None;
    return move;
}
