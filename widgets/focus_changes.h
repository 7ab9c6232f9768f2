#pragma once

#include <QPointer>

class QEvent;
class QObject;

// Tells a person's focus change from focus that is only lent. A menu, a popup list, the menu bar's keyboard
// mode, a message box or another program takes the focus from a box for a while and then hands it back to
// that same box; the box was never left and never entered again. The rules that run as a box gets or loses
// the focus answer the person, so they must not run for the loan.
//
// One instance per set of watched boxes; feed it every focus event of those boxes.
class FocusChanges final {
public:
    // True for a FocusIn or FocusOut that a person made (or the program made on the person's behalf),
    // false for the focus lent away and handed back, and for any other event.
    bool byPerson(const QObject* box, const QEvent* event);

private:
    // The box whose focus is out on loan. Focus the program gives a box while another window is in front
    // arrives as a loan coming back too; only the box that lent it is getting its own focus back.
    QPointer<const QObject> m_lentBy;
};
