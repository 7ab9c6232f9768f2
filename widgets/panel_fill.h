#pragma once

class QColor;
class QWidget;

// Paints a widget's whole background in one colour: the focus-aid panels behind the main window's areas and
// the browser's title strip and picture backgrounds.
void fillPanel(QWidget* widget, const QColor& colour);
