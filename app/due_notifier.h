#pragma once

#include <functional>
#include <QObject>
#include <QPointer>
#include <QString>

class QSystemTrayIcon;

// Tells the desktop, outside the window, that bills are due: a notification of the system tray. Where the
// desktop has no tray there is nothing to tell it with, and nothing else changes.
class DueNotifier {
public:
    virtual ~DueNotifier() = default;
    virtual bool available() const = 0;
    virtual void notify(const QString& title, const QString& text) = 0;

    // What a click on the notification does: the main window comes to the front.
    std::function<void()> clicked;
};

class TrayNotifier final : public QObject, public DueNotifier {
    Q_OBJECT

public:
    explicit TrayNotifier(QObject* parent = nullptr);
    ~TrayNotifier() override;

    bool available() const override;
    void notify(const QString& title, const QString& text) override;

private:
    // Made at the first notification, so that a run with nothing due puts no icon in the tray.
    QPointer<QSystemTrayIcon> m_icon;
};
