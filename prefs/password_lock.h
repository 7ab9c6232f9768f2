#pragma once

#include <QString>

// The answer of a password request.
enum class PasswordResult {
    Ok,     // the typed password was right
    WRNG,   // the third wrong password: access denied
    cancel, // the user gave up, by Cancel or by closing the window
};
QString passwordResultText(PasswordResult result);

// The rule behind the password dialog's "Ok": the typed text must match the stored password, case and spaces
// included, and the third wrong answer in one showing of the dialog refuses access. What is stored is the
// password's hash, or, in a record from before hashes, the password itself, which must be equalled code by
// code.
class PasswordLock final {
public:
    enum class Verdict { Right, Wrong, Refused };

    explicit PasswordLock(QString stored);

    // Judges one attempt; a wrong one counts.
    Verdict attempt(const QString& typed);
    // 1 while no wrong password has been given, one more after each.
    int FailedAttempts() const { return m_failedAttempts; }

    static constexpr int Allowed = 3;

private:
    QString m_stored;
    int m_failedAttempts = 1;
};
