#pragma once

#include "store/key_derivation.h"

#include <optional>
#include <QString>

// The start password is kept as an Argon2id hash in libsodium's text form ("$argon2id$v=19$m=...,t=...,p=1$
// salt$hash"): plain ASCII without "|", so the preferences record can carry it as it carries any value.
// It can be checked, never read back.

// The hash of a password, or an empty text when the memory for it could not be had.
QString hashPassword(const QString& password, const KdfCost& cost = machineKdfCost());

// Whether the password matches the hash. A hash whose cost lies beyond the caps of KdfCost is refused at
// once, without deriving anything: a crafted record must not make the program spin.
bool verifyPassword(const QString& hash, const QString& password);

// A slot that holds a hash rather than the password itself (the form before hashes, still read): the caller
// checks the legacy form by comparing texts and, after the first right entry, stores hashPassword() instead.
bool isPasswordHash(const QString& slot);
inline bool isLegacyPasswordSlot(const QString& slot) {
    return !isPasswordHash(slot);
}

// The cost a hash was made with, read from its text; no value when the text is no Argon2id hash.
std::optional<KdfCost> passwordHashCost(const QString& hash);
