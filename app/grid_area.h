#pragma once

#include "widgets/focus_changes.h"

#include <array>
#include <functional>
#include <QObject>

class PaymentFilter;
class PaymentGrid;
class ProgramFiles;
class QAction;
class QMenu;
class QTableView;
struct PrefItems;
struct Services;

// What the user does with the records in the grid: sort by a header, copy a cell, remove a record.
class GridArea final : public QObject {
    Q_OBJECT

public:
    GridArea(QTableView& view, PaymentGrid& grid, const PrefItems& prefs, const ProgramFiles& files, Services& services,
             QObject* parent = nullptr);

    void RemovePaymentRecord();
    // Puts the record removed last back on its line of the log. Several go back further, also after a restart.
    void UndoRemove();
    bool canUndoRemove() const;
    // Puts the current cell's text on the clipboard.
    void copyCurrentCell();
    // A click on a column's header: sorts it, ascending and descending in turn.
    void sortByColumn(int column);

    bool GridHasFocus() const { return m_gridHasFocus; }
    const std::array<bool, 4>& SortAscendingDone() const { return m_sortAscendingDone; }

    // What the view shows of the grid. While it filters, Remove and Copy act on the view's current record,
    // the one the user sees.
    const PaymentFilter* filter = nullptr;
    // Runs before the log is rewritten from the grid; a false answer stops the rewrite.
    std::function<bool()> beforeRewrite;

    QMenu* invismnu = nullptr;
    QAction* mnuUndoRemove = nullptr;

Q_SIGNALS:
    void gridFocusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The row Remove and Copy act on: the grid's current row, or while filtering the view's current record (0
    // when there is none).
    int shownCurrentRow() const;
    void showContextMenu(const QPoint& position);

    QTableView& m_view;
    PaymentGrid& m_grid;
    const PrefItems& m_prefs;
    const ProgramFiles& m_files;
    Services& m_services;
    FocusChanges m_focusChanges;
    bool m_gridHasFocus = false;
    std::array<bool, 4> m_sortAscendingDone{};
};
