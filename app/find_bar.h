#pragma once

#include <QFrame>
#include <QList>

class PaymentFilter;
struct PaymentQuery;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The find box above the grid: the grid shows only the records whose creditor, date, amount or confirmation
// contain the text typed, and behind "More", those of one creditor, a date range and an amount range. Esc or
// an empty box shows every record again. While a filter is on, a label tells how many records are shown of
// how many.
//
// The bar takes its room from the grid, as the note about unread lines does: the grid and the widgets placed
// with it move down by its height, and those that reach the grid's bottom give up that height.
class FindBar final : public QFrame {
    Q_OBJECT

public:
    FindBar(PaymentFilter& filter, QWidget& gridView, const QList<QWidget*>& placedWithGrid, QWidget* parent);

    // More widgets that stand between the bar and the grid and move with the grid.
    void placeWithGrid(QWidget* widget) { m_placedWithGrid.append(widget); }
    // Ctrl+F: the box takes the focus with its text chosen, so that typing replaces it.
    void focusFind();
    // Shows every record again: the text and the further choices emptied.
    void clear();
    // Shows the records another window asks for, the boxes showing what is asked (the choices behind "More"
    // opened when it asks for a creditor or dates), as if the user had typed it.
    void showQuery(const PaymentQuery& query);
    void showMore(bool more);

    QLineEdit* FindBox = nullptr;
    QToolButton* MoreButton = nullptr;
    QLabel* CountLabel = nullptr;
    QComboBox* CreditorChoice = nullptr;
    QDateEdit* FromDate = nullptr;
    QDateEdit* ToDate = nullptr;
    QLineEdit* LeastAmount = nullptr;
    QLineEdit* MostAmount = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void showCount();
    void fillCreditors();
    void place();

    PaymentFilter& m_filter;
    QWidget& m_gridView;
    QList<QWidget*> m_placedWithGrid;
    QWidget* m_more = nullptr;
    int m_shift = 0; // how far the grid stands below its own place now
    bool m_clearing = false;
    bool m_countDue = false;
};
