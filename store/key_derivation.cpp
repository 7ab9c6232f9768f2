#include "store/key_derivation.h"

#include <algorithm>
#include <cmath>
#include <QElapsedTimer>
#include <sodium.h>

static_assert(KdfSaltSize == crypto_pwhash_SALTBYTES);

bool KdfCost::acceptable() const {
    return opslimit >= crypto_pwhash_OPSLIMIT_MIN && opslimit <= MaxOpslimit &&
           memlimit >= crypto_pwhash_MEMLIMIT_MIN && memlimit <= MaxMemory && opslimit * memlimit <= MaxWork;
}

SecretBytes deriveKey(const SecretBytes& password, QByteArrayView salt, const KdfCost& cost) {
    if (!cost.acceptable() || salt.size() != KdfSaltSize || password.isNull())
        return {};
    SecretBytes key(crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
    if (key.isNull())
        return {};
    if (crypto_pwhash(key.data(), key.size(), reinterpret_cast<const char*>(password.data()), password.size(),
                      reinterpret_cast<const unsigned char*>(salt.data()), cost.opslimit, std::size_t(cost.memlimit),
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return key;
}

KdfCost calibrateKdfCost(std::chrono::milliseconds target) {
    constexpr quint64 probePasses = 4;
    KdfCost cost{probePasses, KdfCost::StandardMemory};
    const SecretBytes password = SecretBytes::copyOf("calibration");
    const char salt[KdfSaltSize] = {};
    // The first derivation also pays for the system handing out its memory: the faster of two is the one
    // that measures the passes.
    qint64 fastest = 0;
    for (int probe = 0; probe < 2; ++probe) {
        QElapsedTimer timer;
        timer.start();
        if (deriveKey(password, QByteArrayView(salt, KdfSaltSize), cost).isNull())
            return {crypto_pwhash_OPSLIMIT_INTERACTIVE, KdfCost::StandardMemory};
        const qint64 elapsed = std::max<qint64>(1, timer.elapsed());
        fastest = probe == 0 ? elapsed : std::min(fastest, elapsed);
    }
    // Argon2's time grows in step with the passes. Never fewer than the probe's; never more than half the
    // cap, so that what is written here always opens on a slower machine's read.
    const double scaled = double(probePasses) * double(target.count()) / double(fastest);
    cost.opslimit = std::clamp<quint64>(quint64(std::llround(scaled)), probePasses, KdfCost::MaxOpslimit / 2);
    return cost;
}

const KdfCost& machineKdfCost() {
    static const KdfCost cost = calibrateKdfCost();
    return cost;
}
