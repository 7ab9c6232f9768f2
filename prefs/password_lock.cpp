/*
 * Names each password answer and judges one typed password against the stored slot.
 */
#include "prefs/password_lock.h"

#include "store/password_hash.h"

QString passwordResultText(PasswordResult result) {
    switch (result) {
    case PasswordResult::Ok:
        return QStringLiteral("Ok");
    case PasswordResult::WRNG:
        return QStringLiteral("WRNG");
    case PasswordResult::cancel:
        break;
    }
    return QStringLiteral("cancel");
}

PasswordLock::PasswordLock(QString stored)
    : m_stored(std::move(stored)) {}

PasswordLock::Verdict PasswordLock::attempt(const QString& typed) {
    const bool right = isPasswordHash(m_stored) ? verifyPassword(m_stored, typed) : typed == m_stored;
    if (right)
        return Verdict::Right;
    // The count starts at 1. The first and second wrong attempts find 1 and 2, give Wrong, and
    // leave the count at 3. The third finds 3 == Allowed and gives Refused.
    const bool last = m_failedAttempts == Allowed;
    ++m_failedAttempts;
    return last ? Verdict::Refused : Verdict::Wrong;
}
