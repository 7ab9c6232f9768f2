#pragma once

#include "store/secret_memory.h"

#include <chrono>
#include <QByteArrayView>
#include <QtGlobal>

// The cost of turning a password into a key with Argon2id: passes over memory (opslimit) and the memory
// itself in bytes (memlimit). A file keeps the cost it was written with, so that a faster machine later
// makes new files dearer without making old ones unreadable.
struct KdfCost {
    quint64 opslimit = 0;
    quint64 memlimit = 0;

    // The memory every new key is derived with: large enough to make guessing on graphics cards costly,
    // small enough for any machine the program runs on.
    static constexpr quint64 StandardMemory = 64ull << 20;
    // Beyond these a cost read from a file is refused before anything is derived: a crafted file must not
    // make the program spin for minutes or claim gigabytes. They leave room for machines several times
    // faster than today's; at the caps one derivation takes about 3 s on a 2-core machine of 2026.
    static constexpr quint64 MaxMemory = 256ull << 20;
    static constexpr quint64 MaxOpslimit = 128;
    static constexpr quint64 MaxWork = MaxOpslimit * StandardMemory; // opslimit x memlimit

    // Within libsodium's minimums and the caps above.
    bool acceptable() const;
    bool operator==(const KdfCost&) const = default;
};

// The cost that makes one derivation on this machine take about `target`, memory fixed at StandardMemory:
// one timed derivation at a few passes, scaled. Takes about a tenth of the target.
KdfCost calibrateKdfCost(std::chrono::milliseconds target = std::chrono::milliseconds(500));
// calibrateKdfCost() once per run: the cost new keys and password hashes are made with.
const KdfCost& machineKdfCost();

// A 32-byte key from the password and a 16-byte salt with Argon2id. Null when the cost is not acceptable
// or the memory could not be had.
SecretBytes deriveKey(const SecretBytes& password, QByteArrayView salt, const KdfCost& cost);

constexpr qsizetype KdfSaltSize = 16;
