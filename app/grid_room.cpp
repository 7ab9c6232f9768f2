/*
 * Moves or stretches each widget by a vertical offset, depending on whether it reaches the grid's
 * bottom.
 */
#include "app/grid_room.h"

#include <QWidget>

void moveWithGrid(const QList<QWidget*>& widgets, int gridBottom, int by) {
    for (QWidget* widget : widgets) {
        QRect r = widget->geometry();
        if (r.bottom() >= gridBottom)
            r.setTop(r.top() + by);
        else
            r.translate(0, by);
        widget->setGeometry(r);
    }
}
