/*
 * Turns times, date text, counts and typed amounts into the main window's texts and values without
 * touching a widget; each function stands alone and keeps no state.
 */
#include "app/main_rules.h"

#include <cmath>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace MainRules {

QString startMinute(const QTime& time) {
    const QString text = time.toString(QStringLiteral("HH:mm:ss"));
    // The two characters after the first colon: "09:05:30" gives index 2, so mid(3, 2) yields
    // "05".
    QString minute = text.mid(text.indexOf(u':') + 1, 2);
    if (minute.size() == 2 && minute.at(1) == u':')
        minute.chop(1);
    return minute;
}

QString padDateCell(const QString& dateText) {
    QStringList parts = dateText.split(u'/');
    // "1/2/3/4" splits into four parts and is rejoined as "1", "2", "3/4".
    if (parts.size() > 3) {
        // Only the first two "/" cut the text; the rest belongs to the last part.
        const QString rest = parts.mid(2).join(u'/');
        parts = {parts.at(0), parts.at(1), rest};
    }
    for (QString& part : parts) {
        if (part.size() < 2)
            part.prepend(u'0');
    }
    return parts.join(u'/');
}

QString unreadLinesNote(int line, int count, const QString& copy) {
    const QString file = copy.isEmpty() ? QStringLiteral("the payment log")
                                        : QStringLiteral("the stored copy ") + QFileInfo(copy).fileName();
    // The unread line itself is not counted: a count of 1 gives 0 and the singular "it is kept"
    // text.
    const int after = count - 1;
    const QString kept =
        after <= 0   ? QStringLiteral("it is kept unchanged but not shown.")
        : after == 1 ? QStringLiteral("it and the 1 line after it are kept unchanged but not shown.")
                     : QStringLiteral("it and the %1 lines after it are kept unchanged but not shown.").arg(after);
    return QStringLiteral("Line %1 of %2 could not be read; %3").arg(QString::number(line), file, kept);
}

QString findCountText(int shown, int total) {
    QLocale grouped = QLocale::c();
    // The C locale normally omits group separators; resetting the options makes 1000000 read
    // "1,000,000".
    grouped.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("%1 of %2 payments").arg(grouped.toString(shown), grouped.toString(total));
}

std::optional<double> amountBound(const QString& text) {
    QString number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Rejects texts such as "inf" or "nan" that parse but give no finite bound.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace MainRules
