/*
 * Colours the charts: stackColor picks a series colour from a stack's position, and apply paints a
 * chart's ground, titles, legend and each axis it already holds from a palette and a font.
 */
#include "reports/chart_look.h"

#include <array>
#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QLegend>

namespace ChartLook {

QColor stackColor(int stack, bool others) {
    static constexpr std::array<QRgb, 8> Colors = {0x4e79a7, 0xf28e2b, 0xe15759, 0x76b7b2,
                                                   0x59a14f, 0xedc948, 0xb07aa1, 0xff9da7};
    // others is checked before the index, so the Others stack is grey wherever it sits among the
    // stacks.
    if (others)
        return QColor(0x9d, 0x95, 0x91);
    // Stacks cycle through the eight colours: stack 9 takes 9 % 8 = 1, the same colour as stack 1.
    return QColor::fromRgb(Colors[size_t(stack) % Colors.size()]);
}

void apply(QChart& chart, const QPalette& palette, const QFont& font) {
    const QColor ground = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // A grid line a shade off the ground, whichever way the palette goes.
    const QColor grid = ground.lightness() < 128 ? ground.lighter(190) : ground.darker(125);
    chart.setBackgroundBrush(ground);
    chart.setBackgroundRoundness(0);
    chart.setPlotAreaBackgroundVisible(false);
    chart.setTitleBrush(text);
    QFont title = font;
    title.setBold(true);
    chart.setTitleFont(title);
    chart.legend()->setLabelColor(text);
    chart.legend()->setFont(font);
    // Only axes already added to the chart are styled, so callers add their axes before calling
    // apply.
    const QList<QAbstractAxis*> axes = chart.axes();
    for (QAbstractAxis* axis : axes) {
        axis->setLabelsColor(text);
        axis->setLabelsFont(font);
        axis->setTitleBrush(text);
        axis->setTitleFont(font);
        axis->setGridLineColor(grid);
        axis->setMinorGridLineColor(grid);
        axis->setLinePenColor(text);
    }
}

} // namespace ChartLook
