#include "prefs/password_lock.h"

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

PasswordLock::PasswordLock(QString expected)
    : m_expected(std::move(expected)) {}

PasswordLock::Verdict PasswordLock::attempt(const QString& typed) {
    if (typed == m_expected)
        return Verdict::Right;
    const bool last = m_failedAttempts == Allowed;
    ++m_failedAttempts;
    return last ? Verdict::Refused : Verdict::Wrong;
}
