#pragma once

#include <QColor>
#include <QPalette>

class QChart;
class QFont;

// The charts' colours: the chart itself in the window's palette (dark included), the series in a set of
// colours that keep apart from one another on a light and on a dark ground.
namespace ChartLook {

// The colour of a stack: the named creditors in turn, "Others" in a quiet grey.
QColor stackColor(int stack, bool others);
// Background, titles, legend, axes and grid lines from the palette; fonts from the window's.
void apply(QChart& chart, const QPalette& palette, const QFont& font);

} // namespace ChartLook
