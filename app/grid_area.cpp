#include "app/grid_area.h"

#include "app/write_failure.h"
#include "platform/clipboard.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/pref_items.h"
#include "store/data_folder.h"
#include "store/log_file.h"
#include "store/payment_filter.h"
#include "store/payment_grid.h"
#include "store/removed_log.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Draws at most the first thousand characters of a cell. A log that no version of the program wrote may
// hold a line of megabytes, and laying out such a text would hold the window for seconds at every repaint;
// no column is that wide anyway. Copy still takes the whole cell.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr qsizetype MostShown = 1000;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.size() > MostShown)
            option->text.truncate(MostShown);
    }
};

} // namespace

GridArea::GridArea(QTableView& view, PaymentGrid& grid, const PrefItems& prefs, const ProgramFiles& files,
                   Services& services, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_grid(grid)
    , m_prefs(prefs)
    , m_files(files)
    , m_services(services) {
    invismnu = new QMenu(QStringLiteral("Menu2"), &view);
    invismnu->setObjectName(QStringLiteral("invismnu"));
    QAction* remove = invismnu->addAction(QStringLiteral("Remo&ve"), this, &GridArea::RemovePaymentRecord);
    remove->setObjectName(QStringLiteral("mnu2Remove"));
    QAction* copy = invismnu->addAction(QStringLiteral("&Copy"), this, &GridArea::copyCurrentCell);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    mnuUndoRemove = invismnu->addAction(QStringLiteral("&Undo Remove"), this, &GridArea::UndoRemove);
    mnuUndoRemove->setObjectName(QStringLiteral("mnuUndoRemove"));
    // The window's Ctrl+Z runs it; the menu only shows the key.
    mnuUndoRemove->setShortcut(QKeySequence::Undo);
    mnuUndoRemove->setShortcutContext(Qt::WidgetShortcut);
    connect(invismnu, &QMenu::aboutToShow, this, [this] { mnuUndoRemove->setEnabled(canUndoRemove()); });

    view.setItemDelegate(new CellDelegate(&view));
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view, &QWidget::customContextMenuRequested, this, &GridArea::showContextMenu);
    QHeaderView* header = view.horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &GridArea::sortByColumn);
}

bool GridArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_view) {
        // A menu or message box over the grid does not take the focus away from it for good.
        if (m_focusChanges.byPerson(watched, event)) {
            m_gridHasFocus = event->type() == QEvent::FocusIn;
            Q_EMIT gridFocusChanged(m_gridHasFocus);
        }
    } else if (watched == m_view.viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton)
            m_grid.CompactGridRows();
    }
    return QObject::eventFilter(watched, event);
}

void GridArea::showContextMenu(const QPoint& position) {
    invismnu->exec(m_view.viewport()->mapToGlobal(position));
    m_grid.CompactGridRows();
}

void GridArea::sortByColumn(int column) {
    if (column < 0 || column >= PaymentGrid::RecordColumns) {
        m_grid.CompactGridRows();
        return;
    }
    bool& ascendingDone = m_sortAscendingDone[size_t(column)];
    ascendingDone = !ascendingDone;
    const bool ascending = ascendingDone;
    m_grid.sortRows(column, ascending, column == PaymentGrid::Creditor ? SortKind::Text : SortKind::Numeric);
    m_grid.setCurrentCell(1, column);
    m_grid.CompactGridRows();
    m_view.horizontalHeader()->setSortIndicatorShown(true);
    m_view.horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int GridArea::shownCurrentRow() const {
    if (!filter || !filter->filtering())
        return m_grid.currentRow();
    const QModelIndex current = m_view.currentIndex();
    return current.isValid() ? filter->gridRow(current.row()) : 0;
}

void GridArea::copyCurrentCell() {
    Clipboard::putText(m_grid.cell(shownCurrentRow(), m_grid.currentColumn()));
}

void GridArea::RemovePaymentRecord() {
    if (!m_gridHasFocus)
        return;
    if (m_services.prompter.ask({QStringLiteral("Are you sure you want to permanently remove the entry?"),
                                 QStringLiteral("Removal Confirmation"), Prompt::Buttons::YesNo, Prompt::Icon::None}) !=
        Prompt::Answer::Yes)
        return;
    const int row = shownCurrentRow();
    const int logLine = m_grid.logLineOf(row);
    const PaymentGrid::TakenRow taken = m_grid.takeRecord(row);
    if (m_prefs.deleteDisabled())
        return;
    const bool mayRewrite = !beforeRewrite || beforeRewrite();
    // The record is kept for Undo Remove before the log loses it; when it cannot be kept, the log keeps it.
    RemovedLog::Mark mark;
    const bool kept = !mayRewrite || taken.row == 0 || RemovedLog::keep(m_files, taken.line, logLine, &mark);
    if (!mayRewrite || !kept || !rewriteLog(m_files.paymentLog(), m_grid)) {
        RemovedLog::cutBack(m_files, mark);
        // The log still holds the record, so the grid shows it again.
        m_grid.putBack(taken);
        m_grid.setCurrentCell(taken.row, m_grid.currentColumn());
        if (mayRewrite)
            tellWriteFailed(m_services.prompter, FailedWrite::PaymentLog);
        return;
    }
    m_services.prompter.inform(QStringLiteral("Item Removed"));
}

bool GridArea::canUndoRemove() const {
    return RemovedLog::last(m_files).has_value();
}

void GridArea::UndoRemove() {
    const std::optional<RemovedLog::Removed> removed = RemovedLog::last(m_files);
    if (!removed)
        return;
    int row = m_grid.rowForLogLine(removed->position);
    if (row >= m_grid.rows())
        m_grid.addRows(1);
    m_grid.putBack({row, removed->line});
    // An empty row always follows the last record.
    if (m_grid.holdsRecord(m_grid.rows() - 1))
        m_grid.addRows(1);
    const bool mayRewrite = !beforeRewrite || beforeRewrite();
    if (!mayRewrite || !rewriteLog(m_files.paymentLog(), m_grid)) {
        // The log is as it was: the record stays removed.
        m_grid.takeRecord(row);
        if (mayRewrite)
            tellWriteFailed(m_services.prompter, FailedWrite::PaymentLog);
        return;
    }
    // Back in the log, so no longer among the removed. Should that fail, a later undo would only bring the
    // record a second time, never lose one.
    RemovedLog::dropLast(m_files);
    m_grid.setCurrentCell(row, m_grid.currentColumn());
    const QModelIndex shown = m_view.model()->index(filter ? filter->viewRow(row) : row - 1, m_grid.currentColumn());
    if (shown.isValid())
        m_view.scrollTo(shown);
}
