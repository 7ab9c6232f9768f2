#pragma once

#include "browser/browser_control.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

// The embedded browser on the web engine. Creating one starts the engine: the browser window does so only
// when it is first opened, so that the program starts without it.
class WebEngineControl final : public BrowserControl {
    Q_OBJECT

public:
    explicit WebEngineControl(QWidget* parent);
    ~WebEngineControl() override;

    QWidget* widget() override;
    void Navigate(const QUrl& url) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    bool Busy() const override;
    QUrl pageUrl() const override;
    void fillLogin(const QUrl& site, bool allowHttp, const QString& userName, const QString& password,
                   std::function<void(FillResult)> done) override;

private:
    // The window's own profile, off the record: dropped with the window.
    QWebEngineProfile* m_profile;
    // The page's widget lies in the window's frame; the frame may be going when this goes.
    QPointer<QWebEngineView> m_view;
    // Between a navigation's request and the engine's report that its load started, the engine does not
    // count as loading yet; the browser does.
    bool m_requested = false;
    bool m_certificateRefused = false;
    QUrl m_refusedUrl;
    QString m_refusedWhy;
};

std::unique_ptr<BrowserControl> makeWebEngineControl(QWidget* parent);
