/*
 * Sets the Window palette role. Without autofill, the widget leaves that colour unpainted.
 */
#include "widgets/panel_fill.h"

#include <QPalette>
#include <QWidget>

void fillPanel(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
