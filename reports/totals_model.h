#pragma once

#include "store/payment_totals.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <vector>

// The totals table's rows for a view: the texts of totalsRows, the figures kept beside them so that a
// chosen row tells which creditor and year it stands for.
class TotalsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTotals(const PaymentTotals& totals, const ChartSpan& span, int creditor = -1);
    const TotalsRow& totalsRow(int row) const { return m_rows.at(size_t(row)); }
    // The row's creditor name, empty for the rows of all creditors.
    QString creditorOf(int row) const;
    // The table as its texts, for a printout.
    const QStringList& headers() const { return m_headers; }
    const QList<QStringList>& texts() const { return m_texts; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<QStringList> m_texts;
    std::vector<TotalsRow> m_rows;
    QStringList m_creditors;
};
