/*
 * Turns a password into libsodium's Argon2id text form and checks a password against such a text.
 * The cost is read back out of the text by a pattern before anything is derived. verifyPassword
 * passes the hash through passwordHashCost and KdfCost::acceptable first, so only a cost within
 * the caps reaches crypto_pwhash_str_verify. Hashing and checking both take the password's UTF-8
 * bytes through SecretBytes and give up when those cannot be had.
 */
#include "store/password_hash.h"

#include <optional>
#include <QRegularExpression>
#include <sodium.h>

namespace {

const QLatin1StringView HashPrefix("$argon2id$");

} // namespace

bool isPasswordHash(const QString& slot) {
    return slot.startsWith(HashPrefix);
}

std::optional<KdfCost> passwordHashCost(const QString& hash) {
    // m is in KiB, t the passes; p is always 1 for libsodium.
    static const QRegularExpression form(QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$"));
    const QRegularExpressionMatch match = form.match(hash);
    if (!match.hasMatch())
        return std::nullopt;
    // captured(1) is m and captured(2) is t, and KdfCost takes the passes first and the memory in
    // bytes: "m=65536,t=3" gives 3 passes and 65536 × 1024 = 67108864 bytes.
    return KdfCost{match.captured(2).toULongLong(), match.captured(1).toULongLong() * 1024};
}

QString hashPassword(const QString& password, const KdfCost& cost) {
    if (!cost.acceptable())
        return {};
    const SecretBytes bytes = SecretBytes::utf8Of(password);
    if (bytes.isNull())
        return {};
    char out[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(out, reinterpret_cast<const char*>(bytes.data()), bytes.size(), cost.opslimit,
                          std::size_t(cost.memlimit)) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password) {
    const std::optional<KdfCost> cost = passwordHashCost(hash);
    // crypto_pwhash_STRBYTES is the size libsodium gives its hash texts, the closing zero
    // included, so a longer text is refused without a call.
    if (!cost || !cost->acceptable() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const SecretBytes bytes = SecretBytes::utf8Of(password);
    if (bytes.isNull())
        return false;
    const QByteArray text = hash.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), reinterpret_cast<const char*>(bytes.data()), bytes.size()) == 0;
}
