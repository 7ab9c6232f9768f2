#pragma once

#include <QList>

class QWidget;

// Room above the grid for a bar (the find box, the note on unread lines): the widgets placed with the grid
// move down by `by` pixels, or up for a negative `by`. What reaches down to the grid's bottom keeps its bottom
// there and gives up height; what lies above moves whole.
void moveWithGrid(const QList<QWidget*>& widgets, int gridBottom, int by);
