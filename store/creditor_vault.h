#pragma once

#include "store/key_derivation.h"
#include "store/secret_memory.h"
#include "store/write_result.h"

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The encrypted creditor list, data/creditors.qvx.
//
// File: a 72-byte header, then the encrypted payload.
//   0  magic "QVX" 0x1A            4 bytes
//   4  format version, 1           uint16, little-endian
//   6  flags, 0                    uint16
//   8  Argon2id opslimit           uint64
//  16  Argon2id memlimit (bytes)   uint64
//  24  length of what follows      uint64 (payload + 16-byte tag)
//  32  salt                        16 bytes
//  48  nonce                       24 bytes
//  72  XChaCha20-Poly1305 of the payload, the whole header as additional data
//
// Payload: sections, each a 4-letter tag, a uint32 length and that many bytes. "CRED" holds the creditors:
// a uint32 count, then per creditor its name, user name, password and login address, each a uint32 length
// and UTF-8 bytes. A section this version does not know is kept and written back as it came, so a later
// version can add its own (due-bill rules) without older ones losing it.
//
// The key is derived from the start password with Argon2id at the cost in the header. An opened vault keeps
// the key (in guarded memory) and the file's salt, and every save takes a fresh random nonce: the password
// is needed only to open the file or to give it a new key.

// What opening the file gave. Decryption cannot tell a wrong password from a changed byte: both are
// WrongPasswordOrDamaged.
enum class VaultStatus {
    Opened,
    Missing,                // no file
    NotRegularFile,         // a link, a folder or a device under the name: never followed
    Unreadable,             // it could not be read
    NotOurFormat,           // no encrypted creditor list (wrong magic, too large, contents not understood)
    NewerFormat,            // written by a newer version of the program
    CutShort,               // shorter than its header says
    AbsurdCost,             // the header asks for a key-derivation cost beyond the caps
    WrongPasswordOrDamaged, // it does not decrypt
    NoMemory,               // no guarded memory for the key
};

// The message for a file that did not open, naming it; empty for Opened.
QString vaultMessage(VaultStatus status, const QString& path);

// A payload section the program does not know.
struct VaultSection {
    QByteArray tag; // 4 bytes
    QByteArray body;
    bool operator==(const VaultSection&) const = default;
};

// What the file holds.
struct CreditorBook {
    QStringList entries; // plain entries, "name|user name|password|login address", in file order
    QList<VaultSection> otherSections;
    bool operator==(const CreditorBook&) const = default;
};

// The payload in and out of its bytes, in guarded memory; decode gives no value for bytes that are not a
// whole payload (a length past the end, two creditor sections, none at all).
namespace VaultPayload {
SecretBytes encode(const CreditorBook& book);
std::optional<CreditorBook> decode(QByteArrayView payload);
} // namespace VaultPayload

class CreditorVault final {
public:
    struct Opened;

    static constexpr qsizetype HeaderSize = 72;
    static constexpr qsizetype NonceOffset = 48;
    static constexpr qsizetype NonceSize = 24;
    // A creditor list is a few kilobytes; nothing larger is read.
    static constexpr qint64 MaxFileSize = 16 << 20;

    // Opens the file with the password. The header is checked (format, caps on the cost, length) before any
    // key is derived, so a file that cannot be ours is refused at once. The file is never changed.
    static Opened open(const QString& path, const QString& password);
    // A new key for a new file, or a new password: a fresh salt, the given cost. No value when the memory
    // could not be had.
    static std::optional<CreditorVault> create(const QString& password, const KdfCost& cost = machineKdfCost());

    // Writes the whole list, owner-only, through a file that replaces the old one only once complete. A fresh
    // nonce every time. NotRegularFile when a link or anything but a file stands under the name.
    WriteResult save(const QString& path, const CreditorBook& book) const;

    const KdfCost& cost() const { return m_cost; }
    const QByteArray& salt() const { return m_salt; }

private:
    CreditorVault(SecretBytes key, QByteArray salt, KdfCost cost);

    SecretBytes m_key;
    QByteArray m_salt;
    KdfCost m_cost;
};

struct CreditorVault::Opened {
    VaultStatus status = VaultStatus::Unreadable;
    std::optional<CreditorVault> vault; // with the key, when opened
    CreditorBook book;
};

// Turning encryption on: the legacy list is written to the vault file, read back with the password and
// compared, and only then is the legacy file removed. On any failure the legacy file stays as it was (a
// vault file already written is removed again). CopyDiffers when what was read back is not what was
// written; NotReadable when the legacy list exists but cannot be read.
struct VaultMove {
    WriteResult result;
    std::optional<CreditorVault> vault; // the opened vault, when the move succeeded
};
VaultMove moveToEncrypted(const QString& legacyPath, const QString& vaultPath, const QString& password,
                          const KdfCost& cost = machineKdfCost());

// Turning encryption off: the vault is opened with the password, its creditors are written to the legacy
// file (scrambled lines, through a file that replaces the old one only once complete), read back and
// compared, and only then is the vault file removed. `opened` says why the vault did not open; NotStorable
// when a creditor holds a character the legacy file cannot carry. Sections other than the creditors go with
// the vault, as the legacy file has no place for them: a caller that keeps one (the due rules) takes it out
// first.
struct LegacyMove {
    VaultStatus opened = VaultStatus::Unreadable;
    WriteResult result = WriteError::NotReadable;
};
LegacyMove moveToLegacy(const QString& vaultPath, const QString& legacyPath, const QString& password);

// What the user is told after the move: copies made before it keep the old form.
QString vaultMovedNote();
