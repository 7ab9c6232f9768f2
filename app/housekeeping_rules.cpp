/*
 * Window-free tests behind the main window's periodic housekeeping: whether the Record and
 * Creditor commands may be enabled, whether the automatic shut-down is due, and whether
 * start-of-year storage applies. Each overload that takes the preferences only gates the plain
 * test on its flag.
 */
#include "app/housekeeping_rules.h"

#include "store/number_text.h"

#include <cmath>

namespace HousekeepingRules {

bool recordAddEnabled(const QString& creditor, const QString& amount, const QString& confirmation) {
    return !creditor.isEmpty() && !amount.isEmpty() && !confirmation.isEmpty();
}

bool creditorAddEnabled(const QString& creditor, const QStringList& listed) {
    if (listed.contains(creditor, Qt::CaseSensitive))
        return false;
    return !creditor.isEmpty();
}

bool shutDownDue(const QDateTime& loadedAt, const QDateTime& now, const QString& minutes) {
    if (!loadedAt.isValid() || !now.isValid())
        return false;
    // Seconds are ignored: the count runs in whole minutes from the beginning of the start minute.
    QDateTime startMinute = loadedAt;
    startMinute.setTime(QTime(loadedAt.time().hour(), loadedAt.time().minute()));
    const qint64 elapsed = startMinute.secsTo(now);
    // Example: loaded at 9:58:40 and now 10:01:10; counted from 9:58:00 that is 190 seconds, and
    // floor(3.17) gives 3, so a setting of 3 is due.
    const double wholeMinutes = std::floor(double(elapsed) / 60.0);
    return wholeMinutes >= NumberText::leadingNumber(minutes);
}

bool shutDownDue(const PrefItems& prefs, const QDateTime& loadedAt, const QDateTime& now) {
    return prefs.shutDown() && shutDownDue(loadedAt, now, prefs.shutDownMinutes());
}

bool yearStartStorageWanted(const PrefItems& prefs, const QDate& today) {
    return prefs.storeOnJanuaryFirst() && (today.month() == 1 || today.month() == 2);
}

} // namespace HousekeepingRules
