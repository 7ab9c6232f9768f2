/*
 * Runs a password request to its answer, and builds on it the start-up check and the replacement
 * of an old plain password by its hash. A file-wide flag stops a second request while one waits.
 * Each request shows a PassReq and spins a local event loop until the dialog answers or is
 * destroyed.
 */
#include "prefs/password_request.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/pass_req.h"
#include "prefs/pref_items.h"
#include "prefs/preferences.h"
#include "store/password_hash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace {

bool s_waiting = false;

} // namespace

bool passwordRequestWaiting() {
    return s_waiting;
}

std::optional<PasswordResult> RequestPassword(Services& services, const QString& stored, QWidget* parent,
                                              QString* given) {
    if (s_waiting)
        return std::nullopt;
    s_waiting = true;

    // A QPointer is used because the dialog can be deleted along with its parent while the loop
    // runs. Each later use checks it.
    QPointer<PassReq> dialog = new PassReq(services, stored, parent);
    std::optional<PasswordResult> result;
    QEventLoop loop;
    QObject::connect(dialog, &PassReq::answered, &loop, [&](PasswordResult answer) {
        result = answer;
        loop.quit();
    });
    // Taken down with its owner while waiting: nothing can answer any more.
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);

    // With no owner to sit over, the dialog is centred on the primary screen. adjustSize() runs
    // first so the frame has its real size.
    if (!parent) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            dialog->adjustSize();
            QRect frame = dialog->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            dialog->move(frame.topLeft());
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->Text1->setFocus();
    // The loop runs only when no answer came during showing and the dialog still exists. A quit()
    // sent before exec() would not stop it.
    if (!result && dialog)
        loop.exec();

    if (given && dialog && result == PasswordResult::Ok)
        *given = dialog->givenPassword();
    delete dialog.data();
    s_waiting = false;
    // A dialog destroyed without answering leaves no result, which counts as cancel.
    return result.value_or(PasswordResult::cancel);
}

PasswordResult StartPasswordCheck(const PrefItems& items, Services& services, QString* given) {
    const QString stored = items.password();
    if (stored.isEmpty())
        return PasswordResult::Ok;
    // A request already waiting gives no value here, which is taken as cancel, so the program does
    // not start.
    const PasswordResult answer = RequestPassword(services, stored, nullptr, given).value_or(PasswordResult::cancel);
    if (answer == PasswordResult::WRNG)
        services.prompter.fail(QStringLiteral("Access Forbiden - Quitting"), QStringLiteral("Unauthorized Access"));
    return answer;
}

bool UpgradePasswordSlot(PrefItems& items, Services& services, const QString& password) {
    if (items.password().isEmpty() || isPasswordHash(items.password()))
        return true;
    // An empty hash means hashing failed. The record keeps its plain password.
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return false;
    // Stored from what is stored now, not from what this run holds: only the password's slot changes.
    PrefItems stored = items;
    LoadPreferences(services.settings, stored);
    stored.setPassword(hash);
    if (!SavePreferences(services.settings, stored))
        return false;
    // This run's items change only after the save succeeded, so they match what is stored.
    items.setPassword(hash);
    return true;
}
