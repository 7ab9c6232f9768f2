#include "platform/clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QTimer>

namespace Clipboard {

namespace {

// KDE's and most Linux clipboard managers' mark; Windows' history and cloud formats; macOS' concealed type.
const char* const SecretFormats[] = {
    "x-kde-passwordManagerHint",      "ExcludeClipboardContentFromMonitorProcessing",
    "CanIncludeInClipboardHistory",   "CanUploadToCloudClipboard",
    "org.nspasteboard.ConcealedType",
};

} // namespace

void clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void putText(const QString& text, bool secret) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(text);
    if (secret) {
        data->setData(QString::fromLatin1(SecretFormats[0]), QByteArrayLiteral("secret"));
        data->setData(QString::fromLatin1(SecretFormats[1]), QByteArray());
        // A DWORD of zero: "do not keep".
        data->setData(QString::fromLatin1(SecretFormats[2]), QByteArray(4, '\0'));
        data->setData(QString::fromLatin1(SecretFormats[3]), QByteArray(4, '\0'));
        data->setData(QString::fromLatin1(SecretFormats[4]), QByteArray());
    }
    clipboard->setMimeData(data);
}

QString text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

bool isMarkedSecret() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->data(QString::fromLatin1(SecretFormats[0])) == "secret";
}

} // namespace Clipboard

SecretClipboard::SecretClipboard(QObject* parent)
    : QObject(parent)
    , m_delay([] { return DefaultDelaySeconds; })
    , m_timer(new QTimer(this)) {
    m_salt.resize(16);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_salt.data()), 4);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &SecretClipboard::tick);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &SecretClipboard::clipboardChanged);
    // The program ends: a secret must not outlive it on the clipboard, or in a clipboard manager that takes
    // the clipboard over from a program that leaves.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SecretClipboard::clearIfOurs);
}

SecretClipboard::~SecretClipboard() {
    // Ended with the application, the clipboard is gone already; the quit has taken the secret off.
    if (QCoreApplication::instance())
        clearIfOurs();
}

SecretClipboard& SecretClipboard::shared() {
    static QPointer<SecretClipboard> instance;
    if (!instance)
        instance = new SecretClipboard(QCoreApplication::instance());
    return *instance;
}

void SecretClipboard::setDelaySource(std::function<int()> seconds) {
    m_delay = seconds ? std::move(seconds) : [] { return DefaultDelaySeconds; };
}

int SecretClipboard::delaySeconds() const {
    return std::max(0, m_delay());
}

QByteArray SecretClipboard::fingerprint(const QString& text) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(m_salt);
    hash.addData(text.toUtf8());
    return hash.result();
}

void SecretClipboard::put(const QString& text) {
    put(text, delaySeconds());
}

void SecretClipboard::put(const QString& text, int seconds) {
    // The secret put before is replaced: whoever showed it is told it is gone.
    release();
    {
        // The change this put makes is ours, not someone else's replacing it.
        const QScopedValueRollback putting(m_putting, true);
        Clipboard::putText(text, true);
    }
    m_held = fingerprint(text);
    m_secondsLeft = std::max(0, seconds);
    if (m_secondsLeft > 0) {
        m_timer->start();
        Q_EMIT secondsLeftChanged(m_secondsLeft);
    } else {
        m_timer->stop();
    }
}

bool SecretClipboard::holdsOurs() const {
    return !m_held.isEmpty() && Clipboard::isMarkedSecret() && fingerprint(Clipboard::text()) == m_held;
}

bool SecretClipboard::counting() const {
    return m_timer->isActive();
}

void SecretClipboard::clearIfOurs() {
    if (m_held.isEmpty())
        return;
    if (holdsOurs()) {
        const QScopedValueRollback putting(m_putting, true);
        Clipboard::clear();
    }
    release();
}

void SecretClipboard::tick() {
    if (m_held.isEmpty() || !holdsOurs()) {
        release();
        return;
    }
    if (m_secondsLeft <= 0)
        return;
    --m_secondsLeft;
    if (m_secondsLeft == 0) {
        clearIfOurs();
        return;
    }
    Q_EMIT secondsLeftChanged(m_secondsLeft);
}

void SecretClipboard::clipboardChanged() {
    if (m_putting || m_held.isEmpty())
        return;
    if (!holdsOurs())
        release();
}

void SecretClipboard::release() {
    const bool wasHeld = !m_held.isEmpty();
    m_held.clear();
    m_secondsLeft = 0;
    m_timer->stop();
    if (wasHeld)
        Q_EMIT released();
}
