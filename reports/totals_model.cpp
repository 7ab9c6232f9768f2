/*
 * Table model over payment totals. setTotals rebuilds it inside one model reset: the first row of
 * the prepared texts becomes the headers, the rest the cells, kept beside the per-row totals and
 * the creditor names that creditorOf reads. Views get cells, alignment and bold rows from data.
 */
#include "reports/totals_model.h"

#include <QFont>

void TotalsModel::setTotals(const PaymentTotals& totals, const ChartSpan& span, int creditor) {
    // Opened before any member changes, so no view reads headers and texts out of step until
    // endResetModel.
    beginResetModel();
    QList<QStringList> texts = totalsRows(totals, span, creditor);
    m_headers = texts.takeFirst();
    m_texts = std::move(texts);
    m_rows = totalsOf(totals, span, creditor);
    m_creditors = totals.creditors();
    endResetModel();
}

QString TotalsModel::creditorOf(int row) const {
    const int creditor = totalsRow(row).creditor;
    // A negative creditor index gives an empty name instead of indexing m_creditors.
    return creditor < 0 ? QString() : m_creditors.at(creditor);
}

int TotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_texts.size());
}

int TotalsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TotalsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_texts.at(index.row()).at(index.column());
    case Qt::TextAlignmentRole:
        // Figures line up by their last digit.
        return index.column() >= 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        // Rows with a negative creditor or year 0 are bold; others keep the view's font.
        if (totalsRow(index.row()).creditor < 0 || totalsRow(index.row()).year == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant TotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}
