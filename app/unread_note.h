#pragma once

#include <QFrame>
#include <QList>

class PaymentGrid;
class QLabel;
class QToolButton;

// The note above the grid while the file it shows holds lines it could not read: it names the line that
// stopped the reading and how many lines are kept but not shown, so that no record goes out of sight
// unnoticed. The user may close it; the next load shows it again if it still applies.
//
// The note takes its room from the grid: while it shows, the grid and the widgets placed with it (the focus
// aids) move down by its height, and those that reach the grid's bottom give up that height.
class UnreadNote final : public QFrame {
    Q_OBJECT

public:
    UnreadNote(const PaymentGrid& grid, QWidget& gridView, const QList<QWidget*>& placedWithGrid, QWidget* parent);

    // The stored copy the grid shows, or empty while it shows the log.
    void setShownCopy(const QString& path);

    QLabel* text() const { return m_text; }
    QToolButton* closeButton() const { return m_close; }

private:
    void loaded();
    void refresh();
    void place(bool shown);

    const PaymentGrid& m_grid;
    QWidget& m_gridView;
    QList<QWidget*> m_placedWithGrid;
    QLabel* m_text;
    QToolButton* m_close;
    QString m_copy;
    int m_shift = 0; // how far the grid stands below its own place now
    bool m_closed = false;
};
