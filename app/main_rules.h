#pragma once

#include <optional>
#include <QString>
#include <QTime>

// Rules of the main window that need no window.
namespace MainRules {

// The minute of the hour at which the window was loaded, as two characters ("05" at 9:05).
QString startMinute(const QTime& time);

// The date cell of a record: each part of the date text shorter than two characters gets a leading "0".
QString padDateCell(const QString& dateText);

// The note above the grid when a file's line could not be read: which line, and how many lines (it
// included) are kept but not shown. `copy` names the stored copy the grid shows; empty for the log.
QString unreadLinesNote(int line, int count, const QString& copy = QString());

// What the find box tells while it filters: "12 of 1,000,000 payments", the numbers grouped by thousands.
QString findCountText(int shown, int total);
// An amount typed as a bound of the find box's range: a number with "." or "," as its decimal mark; no value
// when the text is empty or not a number.
std::optional<double> amountBound(const QString& text);

} // namespace MainRules
