#include "widgets/focus_changes.h"

#include <QFocusEvent>

namespace {

// Reasons with which focus leaves a box for a while, and with which it comes back.
bool lendingReason(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace

bool FocusChanges::byPerson(const QObject* box, const QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    const bool lending = lendingReason(static_cast<const QFocusEvent*>(event)->reason());
    if (type == QEvent::FocusOut) {
        m_lentBy = lending ? box : nullptr;
        return !lending;
    }
    const bool handedBack = lending && m_lentBy == box;
    m_lentBy = nullptr;
    return !handedBack;
}
