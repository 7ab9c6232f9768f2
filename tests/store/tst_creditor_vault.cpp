/*
 * Tests the encrypted creditor vault end to end: a book is saved under a password and a cheap
 * key-derivation cost, read back from disk, then damaged, cut, resized, linked or moved, and every
 * outcome is checked against a VaultStatus or WriteError. initTestCase builds one reference vault
 * that the data functions and the tests copy and alter, so it must run before any of them. Each
 * test gets a fresh temporary directory through init and cleanup. Other tests cover the moves
 * between the legacy scrambled list and the vault, the byte layout of the payload and the cost
 * that machineKdfCost picks.
 */
#include "store/creditor_list.h"
#include "store/creditor_vault.h"
#include "store/scramble.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

// QFETCH and addColumn need these types registered as metatypes.
Q_DECLARE_METATYPE(CreditorBook)
Q_DECLARE_METATYPE(VaultStatus)

namespace {

// The cheapest cost libsodium allows: the tests are about the file, not about the work factor.
const KdfCost Cheap{1, 8192};
// The non-ASCII letter makes the password's UTF-8 encoding part of every key derived in these
// tests.
const QString Password = QStringLiteral("c0rrect h\u00f6rse");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Unicode text, blank fields and an entry with five fields test the round trip beyond plain ASCII;
// the second member, the later sections, is left empty.
const CreditorBook Sample{{QStringLiteral("Visa|jane|s3cr\u00e9t \u20ac|https://visa.example/login"),
                           QStringLiteral("Amex| | |"), QStringLiteral("Bank of Ohio|j.doe|p|a|b")},
                          {}};

} // namespace

class TestCreditorVault final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // QTest calls init and cleanup around every data row, so each row starts in an empty
    // directory.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }
    void roundTrip_data();
    void roundTrip();
    void wrongPasswordRefusedFileUntouched();
    void everyFlippedByteRefused_data();
    void everyFlippedByteRefused();
    void cutShortRefused_data();
    void cutShortRefused();
    void absurdCostRefusedFast_data();
    void absurdCostRefusedFast();
    void notOurFileRefused_data();
    void notOurFileRefused();
    void linkNeverFollowed();
    void twoSavesTakeFreshNonces();
    void savedOwnerOnlyAndWhole();
    void moveToEncryptedReplacesLegacyFile();
    void moveToLegacyWritesTheOldBytesBack();
    void moveToLegacyRefusesWrongPassword();
    void oldListKeepsItsBytesThroughTheLegacyPath();
    void payloadLayoutAsDocumented();
    void brokenPayloadRefused_data();
    void brokenPayloadRefused();
    void calibratedCostTakesAboutHalfASecond();

private:
    QString vaultPath() const { return m_dir->filePath(QStringLiteral("creditors.qvx")); }
    QString legacyPath() const { return m_dir->filePath(QStringLiteral("creditors.dat")); }
    QString fixture(const char* name) const {
        // The fixtures directory is a string literal defined at build time, joined here with the
        // subdirectory and file name.
        return QStringLiteral(QUORVANE_TEST_FIXTURES "/creditor_list/") + QLatin1StringView(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_reference; // a vault of Sample under Password
};

// The reference vault is built once, because the data functions read m_reference and run after
// initTestCase.
void TestCreditorVault::initTestCase() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ref.qvx"));
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, Cheap);
    QVERIFY(vault);
    QVERIFY(vault->save(path, Sample));
    m_reference = readAll(path);
    // The reference must hold body bytes past the header, so that the "tag cut" row at HeaderSize
    // + 10 lies strictly inside it.
    QVERIFY(m_reference.size() > CreditorVault::HeaderSize + 16);
}

void TestCreditorVault::roundTrip_data() {
    QTest::addColumn<CreditorBook>("book");
    QTest::newRow("no creditors") << CreditorBook{};
    QTest::newRow("three, with spaces, code-page and other characters") << Sample;
    QTest::newRow("a later section is kept") << CreditorBook{
        {QStringLiteral("Gas|u|p|")}, {{"BILL", QByteArray("\x00\x01rules", 7)}, {"NOTE", QByteArray()}}};
}

void TestCreditorVault::roundTrip() {
    QFETCH(CreditorBook, book);
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, Cheap);
    QVERIFY(vault);
    QVERIFY(vault->save(vaultPath(), book));
    const QByteArray bytes = readAll(vaultPath());
    for (const QString& entry : book.entries) {
        const CreditorEntry e = CreditorEntry::fromPlain(entry);
        // Passwords of one character, such as the " " in the Amex entry, are skipped because a
        // single byte can turn up in ciphertext by chance.
        if (e.password.size() > 1)
            QVERIFY(!bytes.contains(e.password.toUtf8()));
        QVERIFY(!bytes.contains(e.name.toUtf8()));
    }
    CreditorVault::Opened opened = CreditorVault::open(vaultPath(), Password);
    QCOMPARE(opened.status, VaultStatus::Opened);
    QCOMPARE(opened.book, book);
    QVERIFY(opened.vault);
    QCOMPARE(opened.vault->cost(), Cheap);
    // The opened vault takes its salt from the file header, so it matches the salt of the vault
    // that wrote the file.
    QCOMPARE(opened.vault->salt(), vault->salt());

    // The opened vault saves with the key it kept: the password opens the new file too.
    QVERIFY(opened.vault->save(vaultPath(), book));
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book, book);
}

void TestCreditorVault::wrongPasswordRefusedFileUntouched() {
    writeAll(vaultPath(), m_reference);
    // Each wrong password is one character off the right one, or empty.
    for (const QString& wrong : QStringList{QStringLiteral("C0rrect h\u00f6rse"), QString(), Password + u' '}) {
        const CreditorVault::Opened opened = CreditorVault::open(vaultPath(), wrong);
        QCOMPARE(opened.status, VaultStatus::WrongPasswordOrDamaged);
        QVERIFY(!opened.vault);
        QVERIFY(opened.book.entries.isEmpty());
    }
    QCOMPARE(readAll(vaultPath()), m_reference);
    QVERIFY(vaultMessage(VaultStatus::WrongPasswordOrDamaged, vaultPath()).contains(u"wrong password or damaged file"));
}

// Every byte is bound: the header as additional data, the body by its tag. One flipped bit anywhere and the
// file does not open, and opening leaves it as it is.
void TestCreditorVault::everyFlippedByteRefused_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("decryptionFails"); // salt, nonce and body: only the decryption can notice
    // There is one row per byte of the reference, so the number of rows follows the file's size.
    for (int i = 0; i < m_reference.size(); ++i) {
        const bool header = i < CreditorVault::HeaderSize;
        // Offsets below 32 may be refused by an earlier check with its own status (a changed cost
        // field gives AbsurdCost, for example), so those rows only require a status other than
        // Opened.
        QTest::addRow("%s byte %d", header ? "header" : "body", header ? i : i - int(CreditorVault::HeaderSize))
            << i << (i >= 32);
    }
}

void TestCreditorVault::everyFlippedByteRefused() {
    QFETCH(int, offset);
    QFETCH(bool, decryptionFails);
    QByteArray bytes = m_reference;
    // Only the lowest bit of the chosen byte is flipped.
    bytes[offset] = char(bytes[offset] ^ 0x01);
    writeAll(vaultPath(), bytes);
    const CreditorVault::Opened opened = CreditorVault::open(vaultPath(), Password);
    QVERIFY(opened.status != VaultStatus::Opened);
    if (decryptionFails)
        QCOMPARE(opened.status, VaultStatus::WrongPasswordOrDamaged);
    QVERIFY(!opened.vault);
    QVERIFY(opened.book.entries.isEmpty());
    QCOMPARE(readAll(vaultPath()), bytes);
}

void TestCreditorVault::cutShortRefused_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<VaultStatus>("status");
    QTest::newRow("empty") << 0 << VaultStatus::CutShort;
    QTest::newRow("part of the magic") << 3 << VaultStatus::CutShort;
    QTest::newRow("magic only") << 4 << VaultStatus::CutShort;
    QTest::newRow("header less one byte") << int(CreditorVault::HeaderSize - 1) << VaultStatus::CutShort;
    QTest::newRow("header only") << int(CreditorVault::HeaderSize) << VaultStatus::CutShort;
    QTest::newRow("tag cut") << int(CreditorVault::HeaderSize + 10) << VaultStatus::CutShort;
    QTest::newRow("last byte missing") << int(m_reference.size() - 1) << VaultStatus::CutShort;
    // A trailing extra byte is not a short file: the length check passes and authentication fails
    // instead.
    QTest::newRow("a byte too many") << int(m_reference.size() + 1) << VaultStatus::WrongPasswordOrDamaged;
}

void TestCreditorVault::cutShortRefused() {
    QFETCH(int, size);
    QFETCH(VaultStatus, status);
    // Sizes up to the reference take a prefix of it; a larger size appends exactly one zero byte.
    const QByteArray bytes = size <= m_reference.size() ? m_reference.first(size) : m_reference + '\0';
    writeAll(vaultPath(), bytes);
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, status);
    QCOMPARE(readAll(vaultPath()), bytes);
}

// A header that asks for a cost beyond the caps is refused before a key is derived: at once, and without
// claiming the memory it names. The header is authenticated, but only after the derivation it would drive.
void TestCreditorVault::absurdCostRefusedFast_data() {
    QTest::addColumn<quint64>("opslimit");
    QTest::addColumn<quint64>("memlimit");
    // The rows test each cap on its own, the least memory allowed, and a pair of values that are
    // each within their caps but together exceed the allowed cost.
    QTest::newRow("a trillion passes") << (Q_UINT64_C(1) << 40) << quint64(KdfCost::StandardMemory);
    QTest::newRow("one pass past the cap") << KdfCost::MaxOpslimit + 1 << Cheap.memlimit;
    QTest::newRow("no pass") << Q_UINT64_C(0) << Cheap.memlimit;
    QTest::newRow("a terabyte") << Q_UINT64_C(1) << (Q_UINT64_C(1) << 40);
    QTest::newRow("one byte past the memory cap") << Q_UINT64_C(1) << KdfCost::MaxMemory + 1;
    QTest::newRow("below the least memory") << Q_UINT64_C(1) << Q_UINT64_C(1024);
    QTest::newRow("both within, together too much") << KdfCost::MaxOpslimit << KdfCost::MaxMemory;
}

void TestCreditorVault::absurdCostRefusedFast() {
    QFETCH(quint64, opslimit);
    QFETCH(quint64, memlimit);
    QByteArray bytes = m_reference;
    // The cost sits in the header as two little-endian 64-bit fields, opslimit at offset 8 and
    // memlimit at offset 16.
    qToLittleEndian<quint64>(opslimit, bytes.data() + 8);
    qToLittleEndian<quint64>(memlimit, bytes.data() + 16);
    writeAll(vaultPath(), bytes);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, VaultStatus::AbsurdCost);
    // The 100 ms bound is what shows that no derivation ran at the absurd cost.
    QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(readAll(vaultPath()), bytes);
}

void TestCreditorVault::notOurFileRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<VaultStatus>("status");
    // A scrambled legacy line followed by CRLF lacks the vault's magic, so it is refused as
    // NotOurFormat.
    QTest::newRow("a legacy list") << ScrambleText("Visa|u|p|", CreditorListKey()) + "\r\n"
                                   << VaultStatus::NotOurFormat;
    QTest::newRow("text") << QByteArray("hello, world") << VaultStatus::NotOurFormat;
    QByteArray newer = m_reference;
    // Byte 4 is the format version; a value above this one's gives NewerFormat rather than
    // NotOurFormat.
    newer[4] = 2;
    QTest::newRow("a newer version") << newer << VaultStatus::NewerFormat;
    QByteArray flagged = m_reference;
    // Byte 6 holds flags; an unknown flag counts as a foreign file, not a newer one.
    flagged[6] = 1;
    QTest::newRow("flags this version does not know") << flagged << VaultStatus::NotOurFormat;
    // Appending MaxFileSize bytes makes the file exceed the limit by the reference's own length.
    QTest::newRow("too large") << m_reference + QByteArray(CreditorVault::MaxFileSize, 'x')
                               << VaultStatus::NotOurFormat;
}

void TestCreditorVault::notOurFileRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(VaultStatus, status);
    writeAll(vaultPath(), bytes);
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, status);
    // Only the size is compared, since the "too large" file is too big to compare byte by byte
    // cheaply.
    QCOMPARE(QFileInfo(vaultPath()).size(), bytes.size());
    QVERIFY(!vaultMessage(status, vaultPath()).isEmpty());
}

void TestCreditorVault::linkNeverFollowed() {
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, VaultStatus::Missing);
    const QString target = m_dir->filePath(QStringLiteral("elsewhere.qvx"));
    writeAll(target, m_reference);
    // Even a link to a valid vault is refused, so no content is ever read through a link.
    QVERIFY(QFile::link(target, vaultPath()));
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, VaultStatus::NotRegularFile);
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, Cheap);
    // Saving onto the link fails as well; the link remains and its target keeps the reference
    // bytes.
    QCOMPARE(vault->save(vaultPath(), Sample).error(), WriteError::NotRegularFile);
    QVERIFY(QFileInfo(vaultPath()).isSymLink());
    QCOMPARE(readAll(target), m_reference);
    // A dangling link at the legacy path is still refused, even though no legacy file lies behind
    // it.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("nowhere")), legacyPath()));
    QCOMPARE(moveToEncrypted(legacyPath(), m_dir->filePath(QStringLiteral("new.qvx")), Password, Cheap).result.error(),
             WriteError::NotRegularFile);
}

void TestCreditorVault::twoSavesTakeFreshNonces() {
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, Cheap);
    QVERIFY(vault->save(vaultPath(), Sample));
    const QByteArray first = readAll(vaultPath());
    QVERIFY(vault->save(vaultPath(), Sample));
    const QByteArray second = readAll(vaultPath());
    // The nonce is read straight from its fixed place in the header.
    const auto nonce = [](const QByteArray& b) { return b.mid(CreditorVault::NonceOffset, CreditorVault::NonceSize); };
    QVERIFY(nonce(first) != nonce(second));
    // With a fresh nonce the whole body differs, even though the book and the key are the same.
    QVERIFY(first.sliced(CreditorVault::HeaderSize) != second.sliced(CreditorVault::HeaderSize));
    // A new key for the same password: a new salt as well.
    const std::optional<CreditorVault> other = CreditorVault::create(Password, Cheap);
    QVERIFY(other->salt() != vault->salt());
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book, Sample);
}

void TestCreditorVault::savedOwnerOnlyAndWhole() {
    // The existing file starts readable by group and others, to show that save does not carry
    // these bits over.
    writeAll(vaultPath(), "old");
    QVERIFY(QFile::setPermissions(vaultPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, Cheap);
    QVERIFY(vault->save(vaultPath(), Sample));
#ifndef Q_OS_WIN
    QCOMPARE(QFileInfo(vaultPath()).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
#endif
    // Exactly one file remains, so saving leaves no temporary or backup file beside the vault.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("creditors.qvx")});
}

void TestCreditorVault::moveToEncryptedReplacesLegacyFile() {
    // The fixture is copied first, because the move deletes the legacy file it reads.
    QVERIFY(QFile::copy(fixture("two.dat"), legacyPath()));
    const QStringList legacy = readCreditorFile(legacyPath());
    QCOMPARE(legacy.size(), 2);
    VaultMove move = moveToEncrypted(legacyPath(), vaultPath(), Password, Cheap);
    QVERIFY(move.result);
    QVERIFY(move.vault);
    QVERIFY(!QFileInfo::exists(legacyPath()));
    const CreditorVault::Opened opened = CreditorVault::open(vaultPath(), Password);
    QCOMPARE(opened.status, VaultStatus::Opened);
    QCOMPARE(opened.book.entries, legacy);
    // The vault handed back saves under the same password.
    QVERIFY(move.vault->save(vaultPath(), opened.book));
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book.entries, legacy);

    // No list yet: an empty vault, nothing else.
    QVERIFY(QFile::remove(vaultPath()));
    QVERIFY(moveToEncrypted(legacyPath(), vaultPath(), Password, Cheap).result);
    QCOMPARE(CreditorVault::open(vaultPath(), Password).book, CreditorBook{});
}

void TestCreditorVault::moveToLegacyWritesTheOldBytesBack() {
    QVERIFY(QFile::copy(fixture("two.dat"), legacyPath()));
    QVERIFY(QFile::setPermissions(legacyPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QByteArray original = readAll(legacyPath());
    QVERIFY(moveToEncrypted(legacyPath(), vaultPath(), Password, Cheap).result);
    // LegacyMove reports the status from opening the vault apart from the result of writing the
    // legacy file.
    const LegacyMove move = moveToLegacy(vaultPath(), legacyPath(), Password);
    QCOMPARE(move.opened, VaultStatus::Opened);
    QVERIFY(move.result);
    QVERIFY(!QFileInfo::exists(vaultPath()));
    // The legacy file comes back byte for byte as it was before the move to encryption.
    QCOMPARE(readAll(legacyPath()), original);
}

void TestCreditorVault::moveToLegacyRefusesWrongPassword() {
    writeAll(vaultPath(), m_reference);
    const LegacyMove move = moveToLegacy(vaultPath(), legacyPath(), QStringLiteral("guess"));
    QCOMPARE(move.opened, VaultStatus::WrongPasswordOrDamaged);
    QVERIFY(!move.result);
    // A failed open writes no legacy file and leaves the vault as it was.
    QVERIFY(!QFileInfo::exists(legacyPath()));
    QCOMPARE(readAll(vaultPath()), m_reference);
}

// A user who never turns encryption on sees no change: an old list reads as before, and rewriting it whole
// gives the very same bytes.
void TestCreditorVault::oldListKeepsItsBytesThroughTheLegacyPath() {
    for (const char* name : {"two.dat", "empty_fields.dat"}) {
        const QByteArray original = readAll(fixture(name));
        QVERIFY(!original.isEmpty());
        const QStringList entries = readCreditorFile(fixture(name));
        QVERIFY(!entries.isEmpty());
        // Rewriting the entries read from a fixture must give the fixture's exact bytes, so
        // reading and writing are inverse on these files.
        QVERIFY(rewriteCreditorFile(legacyPath(), entries));
        QCOMPARE(readAll(legacyPath()), original);
        QCOMPARE(readCreditorFile(legacyPath()), entries);
        QCOMPARE(readAll(fixture(name)), original);
    }
}

namespace {

// Builds a 4-byte little-endian integer, the width the payload uses for counts and lengths.
QByteArray u32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(value, bytes.data());
    return bytes;
}

// The length prefix counts UTF-8 bytes, not characters: "€" gets a prefix of 3.
QByteArray field(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return u32(quint32(utf8.size())) + utf8;
}

// Exactly four bytes are taken from tag, so each tag passed here is a four-letter literal.
QByteArray section(const char* tag, const QByteArray& body) {
    return QByteArray(tag, 4) + u32(quint32(body.size())) + body;
}

} // namespace

// The payload's bytes as the header file describes them: a later version reads what this one wrote.
void TestCreditorVault::payloadLayoutAsDocumented() {
    const CreditorBook book{{QStringLiteral("Visa|jane|\u20ac|https://v.example"), QStringLiteral("Gas| | |")},
                            {{"BILL", "rules"}}};
    // The CRED section holds the entry count, then four fields per entry in the order of the
    // pipe-separated text; "Gas| | |" gives "Gas", " ", " " and "". Any later section follows
    // after CRED with its own tag and length.
    const QByteArray expected =
        section("CRED", u32(2) + field("Visa") + field("jane") + field(QStringLiteral("\u20ac")) +
                            field("https://v.example") + field("Gas") + field(" ") + field(" ") + field("")) +
        section("BILL", "rules");
    // Encoding must match byte for byte, and decoding the expected bytes must give back the same
    // book.
    QCOMPARE(VaultPayload::encode(book).view(), QByteArrayView(expected));
    QCOMPARE(VaultPayload::decode(expected), book);
}

void TestCreditorVault::brokenPayloadRefused_data() {
    QTest::addColumn<QByteArray>("payload");
    // A well-formed one-entry CRED body, reused by the rows that break the payload around it.
    const QByteArray one = u32(1) + field("a") + field("b") + field("c") + field("d");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no creditors section") << section("BILL", "x");
    QTest::newRow("two creditors sections") << section("CRED", one) + section("CRED", one);
    // The declared length of 1000 runs past the bytes that follow.
    QTest::newRow("section longer than the payload") << QByteArray("CRED") + u32(1000) + one;
    // The count promises four million entries while the section holds a single field.
    QTest::newRow("a count of millions") << section("CRED", u32(4000000) + field("a"));
    QTest::newRow("a field past its section")
        << section("CRED", u32(1) + field("a") + field("b") + field("c") + u32(9));
    QTest::newRow("bytes left in the section") << section("CRED", one + "x");
    // Two trailing bytes cannot form a four-byte tag.
    QTest::newRow("a tag cut short") << section("CRED", one) + "BI";
}

void TestCreditorVault::brokenPayloadRefused() {
    QFETCH(QByteArray, payload);
    QVERIFY(!VaultPayload::decode(payload));
}

// The cost this machine calibrates to makes opening take about half a second: long enough to slow a guesser
// down, short enough for a start. The figure is printed; the bounds only catch a calibration gone wrong.
void TestCreditorVault::calibratedCostTakesAboutHalfASecond() {
    const KdfCost cost = machineKdfCost();
    QVERIFY(cost.acceptable());
    // Calibration varies opslimit only; memlimit stays at the standard amount.
    QCOMPARE(cost.memlimit, KdfCost::StandardMemory);
    const std::optional<CreditorVault> vault = CreditorVault::create(Password, cost);
    QVERIFY(vault->save(vaultPath(), Sample));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(CreditorVault::open(vaultPath(), Password).status, VaultStatus::Opened);
    const qint64 elapsed = timer.elapsed();
    // Shifting memlimit right by 20 turns bytes into MiB.
    qInfo("Argon2id opslimit %llu, memlimit %llu MiB: opening took %lld ms", cost.opslimit, cost.memlimit >> 20,
          elapsed);
    // The bounds, 100 ms to 3 s, are wide on purpose.
    QVERIFY2(elapsed > 100 && elapsed < 3000, qPrintable(QString::number(elapsed)));
}

QTEST_GUILESS_MAIN(TestCreditorVault)
#include "tst_creditor_vault.moc"
