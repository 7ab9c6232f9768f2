#pragma once

#include "store/csv_import.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

class PaymentGrid;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTableView;

// The rows of the file as they would go into the log, each with a tick: those the log has already are not
// ticked and say so; those whose text the log cannot hold show what will be stored instead.
class ImportReviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Add, Creditor, Date, Payment, Confirmation, Note, Columns };

    void setRows(std::vector<CsvImport::Candidate> rows);
    const std::vector<CsvImport::Candidate>& rows() const { return m_rows; }
    static QString noteOf(const CsvImport::Candidate& row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void choiceChanged();

private:
    std::vector<CsvImport::Candidate> m_rows;
};

// Import: the file's columns mapped to the log's fields, the date form and the decimal mark picked, and every
// row reviewed before anything is written. Accepted, chosenLines() holds the records to add.
class ImportDialog final : public QDialog {
    Q_OBJECT

public:
    ImportDialog(const QString& text, const PaymentGrid& grid, QWidget* parent = nullptr);
    // Rows already read from a bank statement: their columns are known, only the review is left.
    ImportDialog(const CsvImport::Table& table, const CsvImport::Mapping& mapping, const PaymentGrid& grid,
                 QWidget* parent = nullptr);

    QByteArray chosenLines() const;
    int chosenCount() const;

    QComboBox* Separator = nullptr;
    QCheckBox* HeaderRow = nullptr;
    QComboBox* CreditorColumn = nullptr;
    QComboBox* DateColumn = nullptr;
    QComboBox* AmountColumn = nullptr;
    QComboBox* ConfirmationColumn = nullptr;
    QComboBox* DateFormBox = nullptr;
    QComboBox* DecimalMarkBox = nullptr;
    QTableView* Review = nullptr;
    QLabel* Summary = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void build();
    void applyMapping(const CsvImport::Mapping& mapping);
    void reparse();
    void remap();
    void fillColumns();
    void showSummary();

    QString m_text;
    const PaymentGrid& m_grid;
    CsvImport::Table m_table;
    ImportReviewModel m_model;
    bool m_filling = false;
};
