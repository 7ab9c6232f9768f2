#pragma once

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>

class QTimer;

// The system clipboard, text only. A secret (a user name or password) is marked so that clipboard managers
// and clipboard history leave it out.
namespace Clipboard {

void clear();
void putText(const QString& text, bool secret = false);
QString text();
bool isMarkedSecret();

} // namespace Clipboard

// A user name or password on the clipboard for a while only: marked as a secret, taken off after a delay and
// when the program ends, but only while the clipboard still holds exactly what was put there. What another
// program put on it since is never touched. One for the whole program (shared()), so that every window's
// secret goes the same way.
class SecretClipboard final : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultDelaySeconds = 20;

    explicit SecretClipboard(QObject* parent = nullptr);
    ~SecretClipboard() override;

    // The program's own, made on first use and ended with the application.
    static SecretClipboard& shared();

    // Where the delay comes from, read at every put: seconds, 0 for never. DefaultDelaySeconds until set.
    void setDelaySource(std::function<int()> seconds);
    int delaySeconds() const;

    // Puts the secret on the clipboard with the secret marks, for delaySeconds() (or the given seconds).
    void put(const QString& text);
    void put(const QString& text, int seconds);
    // Takes the secret off now, if the clipboard still holds it.
    void clearIfOurs();
    // Whether the clipboard still holds what was put there last.
    bool holdsOurs() const;
    // Seconds until it is taken off; 0 when nothing is waiting (or it waits for no time: see counting()).
    int secondsLeft() const { return m_secondsLeft; }
    bool counting() const;

    // One second gone by; the timer calls it, and tests call it in its place.
    void tick();
    QTimer* timer() const { return m_timer; }

Q_SIGNALS:
    // Each second while it waits, with the seconds left.
    void secondsLeftChanged(int seconds);
    // The secret is no longer on the clipboard: taken off here, or replaced by someone else.
    void released();

private:
    QByteArray fingerprint(const QString& text) const;
    void release();
    void clipboardChanged();

    std::function<int()> m_delay;
    QTimer* m_timer;
    QByteArray m_salt;
    QByteArray m_held; // a salted hash of what was put there: the secret itself is not kept here
    int m_secondsLeft = 0;
    bool m_putting = false;
};
