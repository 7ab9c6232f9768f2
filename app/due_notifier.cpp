/*
 * Shows the due-bills message as a system-tray notification. The tray icon is created at the first
 * call, and both a click on the message and activation of the icon run the clicked callback, if
 * one is set.
 */
#include "app/due_notifier.h"

#include <QApplication>
#include <QSystemTrayIcon>

TrayNotifier::TrayNotifier(QObject* parent)
    : QObject(parent) {}

TrayNotifier::~TrayNotifier() {
    // The icon is made without a parent, so it is deleted here.
    delete m_icon;
}

bool TrayNotifier::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayNotifier::notify(const QString& title, const QString& text) {
    if (!available())
        return;
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(QApplication::windowIcon());
        m_icon->setToolTip(QStringLiteral("Quorvane: bills due"));
        const auto show = [this] {
            if (clicked)
                clicked();
        };
        connect(m_icon, &QSystemTrayIcon::messageClicked, this, show);
        connect(m_icon, &QSystemTrayIcon::activated, this, show);
        m_icon->show();
    }
    m_icon->showMessage(title, text, QSystemTrayIcon::Warning, 15000);
}
