#pragma once

#include "store/bill_rules.h"

#include <QFrame>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

// The "Due" panel under the entry area: one line per bill that is due or overdue (creditor, due date, expected
// amount, days left or late), overdue first and marked by an icon as well as in red. Each line has "Pay" and
// "Go". It hides while nothing is due, unless it was asked to show every rule (Window > Bills).
//
// While it shows, the widgets placed with the grid move down whole by its height, and the window is to grow by
// as much (roomChanged): the grid keeps every row it showed.
class DuePanel final : public QFrame {
    Q_OBJECT

public:
    DuePanel(QWidget& gridView, const QList<QWidget*>& placedWithGrid, QWidget* parent);

    // Tab comes to the panel's buttons after the given widget, and goes on to what followed it.
    void setTabAfter(QWidget* after);

    // The bills to show; with everyShown, the panel shows even when the list is empty.
    void showBills(const QList<Bills::Bill>& bills, bool everyShown);

    QLabel* title() const { return m_title; }
    QToolButton* closeButton() const { return m_close; }
    // The line of a creditor's bill: its Pay and Go buttons, or null.
    QPushButton* payButton(const QString& creditor) const;
    QPushButton* goButton(const QString& creditor) const;
    // The creditors of the lines shown, top to bottom.
    QStringList creditors() const;
    // The texts of a line as shown: creditor, due date, amount, days.
    QStringList lineTexts(const QString& creditor) const;
    // How far the panel has moved the grid down.
    int room() const { return m_shift; }

Q_SIGNALS:
    void payClicked(const QString& creditor);
    void goClicked(const QString& creditor);
    // The close button of the all-rules view.
    void closed();
    void roomChanged(int by);

private:
    void place(bool shown);
    void putInTabOrder(const QList<QWidget*>& widgets);

    QWidget& m_gridView;
    QList<QWidget*> m_placedWithGrid;
    QLabel* m_title;
    QToolButton* m_close;
    QScrollArea* m_scroll;
    QWidget* m_lines = nullptr;
    QWidget* m_tabAfter = nullptr;
    QStringList m_creditors;
    int m_top = 0;   // where the panel stands: the grid's own place when the panel was made
    int m_shift = 0; // how far it has moved the grid down
};
