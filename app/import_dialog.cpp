/*
 * Builds the import review window and its table model. CSV text is parsed with the chosen
 * separator and a mapping is guessed for it, while a statement table arrives with a fixed mapping.
 * In both cases any change of a column, date form, decimal mark or header choice reruns remap.
 * remap turns the table into candidates, marks those the grid already holds and resets the model,
 * whose choiceChanged then refreshes the summary and the Import button. The m_filling flag holds
 * remap back while the boxes are refilled, so one change gives one rebuild.
 */
#include "app/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CsvImport;

// A full reset, since the candidates change wholesale; choiceChanged follows so the summary counts
// the new rows.
void ImportReviewModel::setRows(std::vector<Candidate> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    Q_EMIT choiceChanged();
}

// A read problem hides every other note; otherwise the notes join with "; ", e.g. a row already in
// the log whose creditor was altered reads: already in the log; the file has "X".
QString ImportReviewModel::noteOf(const Candidate& row) {
    if (!row.problem.isEmpty())
        return QStringLiteral("cannot be read: ") + row.problem;
    QStringList notes;
    if (row.inLog)
        notes.append(QStringLiteral("already in the log"));
    if (row.creditor != row.typedCreditor)
        notes.append(QStringLiteral("the file has \"%1\"").arg(row.typedCreditor));
    if (row.confirmation != row.typedConfirmation)
        notes.append(QStringLiteral("the file's confirmation is \"%1\"").arg(row.typedConfirmation));
    return notes.join(QStringLiteral("; "));
}

// Flat table: only the invisible root has rows.
int ImportReviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportReviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant ImportReviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Candidate& row = m_rows[size_t(index.row())];
    // Only the Add column carries a tick; display, tooltip and accessible text share the same
    // value.
    if (role == Qt::CheckStateRole && index.column() == Add)
        return row.chosen ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Creditor:
        return row.creditor;
    case Date:
        return row.date;
    case Payment:
        return row.amount;
    case Confirmation:
        return row.confirmation;
    case Note:
        return noteOf(row);
    default:
        return {};
    }
}

// Only the Add tick can be set, and this method refuses it on an unreadable row, so such a row
// cannot be chosen here.
bool ImportReviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Add || role != Qt::CheckStateRole)
        return false;
    Candidate& row = m_rows[size_t(index.row())];
    if (!row.problem.isEmpty())
        return false;
    // Qt::Checked converts to 2; a partial tick counts as not chosen.
    row.chosen = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT choiceChanged();
    return true;
}

Qt::ItemFlags ImportReviewModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A row that cannot be read cannot be ticked.
    if (index.isValid() && index.column() == Add && m_rows[size_t(index.row())].problem.isEmpty())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ImportReviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The names follow the order of the Column enum, whose last value, Columns, is their count.
    static const char* const Names[] = {"Add", "Creditor", "Date", "Payment", "Confirmation", "Note"};
    return section >= 0 && section < Columns ? QString::fromLatin1(Names[section]) : QVariant();
}

namespace {

QComboBox* combo(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// The separator box starts at the guessed separator, or at Comma when the guess is not among its
// items; it is connected only after the first parse, so setting the index does not parse twice.
ImportDialog::ImportDialog(const QString& text, const PaymentGrid& grid, QWidget* parent)
    : QDialog(parent)
    , m_text(text)
    , m_grid(grid) {
    build();
    Separator->setCurrentIndex(std::max(0, Separator->findData(QString(guessSeparator(text)))));
    reparse();
    connect(Separator, &QComboBox::currentIndexChanged, this, &ImportDialog::reparse);
}

// m_text stays empty and the separator is never connected to reparse, so the given table is the
// only one this dialog reviews.
ImportDialog::ImportDialog(const Table& table, const Mapping& mapping, const PaymentGrid& grid, QWidget* parent)
    : QDialog(parent)
    , m_grid(grid)
    , m_table(table) {
    build();
    // A statement has no separator, and its first row names its columns.
    Separator->setEnabled(false);
    HeaderRow->setEnabled(false);
    applyMapping(mapping);
}

void ImportDialog::build() {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Import Payments"));

    Separator = combo(QStringLiteral("ImportSeparator"), this);
    Separator->addItem(QStringLiteral("Comma (,)"), QStringLiteral(","));
    Separator->addItem(QStringLiteral("Semicolon (;)"), QStringLiteral(";"));
    Separator->addItem(QStringLiteral("Tab"), QStringLiteral("\t"));
    HeaderRow = new QCheckBox(QStringLiteral("&First row names the columns"), this);
    HeaderRow->setObjectName(QStringLiteral("ImportHeaderRow"));
    CreditorColumn = combo(QStringLiteral("ImportCreditor"), this);
    DateColumn = combo(QStringLiteral("ImportDate"), this);
    AmountColumn = combo(QStringLiteral("ImportAmount"), this);
    ConfirmationColumn = combo(QStringLiteral("ImportConfirmation"), this);
    DateFormBox = combo(QStringLiteral("ImportDateForm"), this);
    DateFormBox->addItem(QStringLiteral("Month/Day/Year"), int(CsvImport::DateForm::MonthDayYear));
    DateFormBox->addItem(QStringLiteral("Day/Month/Year"), int(CsvImport::DateForm::DayMonthYear));
    DateFormBox->addItem(QStringLiteral("Year/Month/Day"), int(CsvImport::DateForm::YearMonthDay));
    DecimalMarkBox = combo(QStringLiteral("ImportDecimalMark"), this);
    DecimalMarkBox->addItem(QStringLiteral("Point (12.50)"), int(CsvImport::DecimalMark::Point));
    DecimalMarkBox->addItem(QStringLiteral("Comma (12,50)"), int(CsvImport::DecimalMark::Comma));

    auto* choices = new QGridLayout;
    // Each box gets a buddy label, so the & in its caption moves the focus to it, and it takes the
    // caption without & as its accessible name.
    const auto labelled = [this, choices](const QString& caption, QWidget* box, int row, int column) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        box->setAccessibleName(QString(caption).remove(u'&'));
        choices->addWidget(label, row, column);
        choices->addWidget(box, row, column + 1);
    };
    labelled(QStringLiteral("&Separator"), Separator, 0, 0);
    choices->addWidget(HeaderRow, 0, 2, 1, 2);
    labelled(QStringLiteral("&Creditor"), CreditorColumn, 1, 0);
    labelled(QStringLiteral("&Date"), DateColumn, 1, 2);
    labelled(QStringLiteral("&Payment"), AmountColumn, 2, 0);
    labelled(QStringLiteral("C&onfirmation"), ConfirmationColumn, 2, 2);
    labelled(QStringLiteral("Date &form"), DateFormBox, 3, 0);
    labelled(QStringLiteral("Decimal &mark"), DecimalMarkBox, 3, 2);

    Review = new QTableView(this);
    Review->setObjectName(QStringLiteral("ImportReview"));
    Review->setAccessibleName(QStringLiteral("Records to add"));
    Review->setModel(&m_model);
    Review->verticalHeader()->hide();
    Review->setSelectionBehavior(QAbstractItemView::SelectRows);
    Review->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Review->setWordWrap(false);
    Review->horizontalHeader()->setStretchLastSection(true);
    Review->setMinimumSize(640, 260);

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("ImportSummary"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Import"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(Review, 1);
    layout->addWidget(Summary);
    layout->addWidget(Buttons);

    connect(&m_model, &ImportReviewModel::choiceChanged, this, &ImportDialog::showSummary);
    // Any mapping choice rebuilds the review; a header toggle first relabels the column boxes,
    // because the first row's names become, or stop being, their captions.
    for (QComboBox* box : {CreditorColumn, DateColumn, AmountColumn, ConfirmationColumn, DateFormBox, DecimalMarkBox})
        connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::remap);
    connect(HeaderRow, &QCheckBox::toggled, this, [this] {
        fillColumns();
        remap();
    });
}

void ImportDialog::reparse() {
    // Takes the first character of the chosen item's data (comma, semicolon or tab) and replaces
    // the table before a mapping is guessed from it.
    m_table = parse(m_text, Separator->currentData().toString().at(0));
    applyMapping(guessMapping(m_table));
}

void ImportDialog::applyMapping(const Mapping& guessed) {
    // While m_filling is set, the index changes below and the header toggle's own remap return
    // early; the single remap at the end builds the review once from the finished mapping.
    m_filling = true;
    HeaderRow->setChecked(guessed.header);
    fillColumns();
    // A column missing from the refilled box falls back to index 0, which is (none).
    const auto pick = [](QComboBox* box, int column) { box->setCurrentIndex(std::max(0, box->findData(column))); };
    pick(CreditorColumn, guessed.creditor);
    pick(DateColumn, guessed.date);
    pick(AmountColumn, guessed.amount);
    pick(ConfirmationColumn, guessed.confirmation);
    DateFormBox->setCurrentIndex(DateFormBox->findData(int(guessed.dateForm)));
    DecimalMarkBox->setCurrentIndex(DecimalMarkBox->findData(int(guessed.decimalMark)));
    m_filling = false;
    remap();
}

// Saving and restoring m_filling lets this run inside applyMapping without ending that guard
// early.
void ImportDialog::fillColumns() {
    const bool filling = m_filling;
    m_filling = true;
    const QStringList names = HeaderRow->isChecked() && !m_table.rows.isEmpty() ? m_table.rows.first() : QStringList();
    for (QComboBox* box : {CreditorColumn, DateColumn, AmountColumn, ConfirmationColumn}) {
        // The chosen column is kept across the refill by its data, not by its index; clearing the
        // box would otherwise lose it.
        const int chosen = box->currentData().isValid() ? box->currentData().toInt() : -1;
        box->clear();
        box->addItem(QStringLiteral("(none)"), -1);
        for (int c = 0; c < m_table.widest; ++c) {
            // Example: a header row of Payee, a blank and Amount, with widest 3, gives (none),
            // Payee, Column 2, Amount; columns past the header's length are numbered too.
            const QString name = c < names.size() && !names.at(c).trimmed().isEmpty()
                                     ? names.at(c).trimmed()
                                     : QStringLiteral("Column %1").arg(c + 1);
            box->addItem(name, c);
        }
        box->setCurrentIndex(std::max(0, box->findData(chosen)));
    }
    m_filling = filling;
}

void ImportDialog::remap() {
    if (m_filling)
        return;
    Mapping mapping;
    // Each box's data is a column number, or -1 for (none).
    mapping.creditor = CreditorColumn->currentData().toInt();
    mapping.date = DateColumn->currentData().toInt();
    mapping.amount = AmountColumn->currentData().toInt();
    mapping.confirmation = ConfirmationColumn->currentData().toInt();
    mapping.dateForm = static_cast<CsvImport::DateForm>(DateFormBox->currentData().toInt());
    mapping.decimalMark = static_cast<CsvImport::DecimalMark>(DecimalMarkBox->currentData().toInt());
    mapping.header = HeaderRow->isChecked();
    std::vector<Candidate> rows = candidates(m_table, mapping);
    // Duplicates are marked against the grid before the model sees the rows, so the review and the
    // summary show them at once.
    markDuplicates(rows, m_grid);
    m_model.setRows(std::move(rows));
    Review->resizeColumnToContents(ImportReviewModel::Add);
}

void ImportDialog::showSummary() {
    int chosen = 0, inLog = 0, unreadable = 0;
    for (const Candidate& row : m_model.rows()) {
        chosen += row.chosen ? 1 : 0;
        inLog += row.inLog ? 1 : 0;
        unreadable += row.problem.isEmpty() ? 0 : 1;
    }
    Summary->setText(QStringLiteral("%1 to add, %2 already in the log, %3 that cannot be read")
                         .arg(chosen)
                         .arg(inLog)
                         .arg(unreadable));
    // Import is enabled only while at least one row is ticked, so it cannot be pressed with
    // nothing chosen.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen > 0);
}

QByteArray ImportDialog::chosenLines() const {
    return CsvImport::chosenLines(m_model.rows());
}

// Unlike the summary, this does not count a chosen row that has a problem.
int ImportDialog::chosenCount() const {
    int chosen = 0;
    for (const Candidate& row : m_model.rows())
        chosen += row.chosen && row.problem.isEmpty() ? 1 : 0;
    return chosen;
}
