/*
 * Builds the find bar's widgets, turns what they hold into a PaymentQuery for the filter, and
 * shows how many records that query lets through. A change in any input leads to apply(), which
 * reads every box anew and sets the whole query. clear() and showQuery() fill several boxes at
 * once under m_clearing, which silences apply() until one final call. place() claims room above
 * the grid: it moves the grid's companions by the difference between the height the bar needs now
 * and the shift already made, kept in m_shift. Counts that the filter's own changes call for are
 * gathered into one zero-delay timer.
 */
#include "app/find_bar.h"

#include "app/grid_room.h"
#include "app/main_rules.h"
#include "store/date_text.h"
#include "store/payment_filter.h"
#include "store/payment_grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int Gap = 2; // between the bar and what follows it

// The first day a date box offers stands for "no bound"; it shows as an empty box.
const QDate NoDate(1900, 1, 1);

// The accessible name is the caption with every '&' taken out, so "&Find" is read as "Find".
QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(caption).remove(u'&'));
    return label;
}

// At its minimum date the box shows the special text " ", so a box left at NoDate looks empty; it
// starts there, meaning no bound.
QDateEdit* dateBound(const QString& name, QWidget* parent) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(DateText::displayFormat());
    edit->setMinimumDate(NoDate);
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCalendarPopup(true);
    edit->setDate(NoDate);
    return edit;
}

// NoDate becomes an invalid QDate, the form showQuery() reads back as no bound.
QDate boundOf(const QDateEdit* edit) {
    return edit->date() == NoDate ? QDate() : edit->date();
}

} // namespace

FindBar::FindBar(PaymentFilter& filter, QWidget& gridView, const QList<QWidget*>& placedWithGrid, QWidget* parent)
    : QFrame(parent)
    , m_filter(filter)
    , m_gridView(gridView)
    , m_placedWithGrid(placedWithGrid) {
    setObjectName(QStringLiteral("FindBar"));

    FindBox = new QLineEdit(this);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setPlaceholderText(QStringLiteral("Creditor, date, amount or confirmation"));
    FindBox->setToolTip(QStringLiteral("Shows the payments that contain the text (Ctrl+F)"));
    FindBox->setClearButtonEnabled(true);
    QLabel* findLabel = buddyLabel(QStringLiteral("&Find"), FindBox, this);

    MoreButton = new QToolButton(this);
    MoreButton->setObjectName(QStringLiteral("FindMore"));
    MoreButton->setText(QStringLiteral("More"));
    MoreButton->setCheckable(true);
    MoreButton->setAutoRaise(true);
    MoreButton->setToolTip(QStringLiteral("Find by creditor, date range and amount range"));
    MoreButton->setAccessibleName(QStringLiteral("More find choices"));

    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("FindCount"));

    m_more = new QWidget(this);
    m_more->setObjectName(QStringLiteral("FindChoices"));
    CreditorChoice = new QComboBox(m_more);
    CreditorChoice->setObjectName(QStringLiteral("FindCreditor"));
    // The box is sized for 12 characters, not for its longest creditor, so a long name cannot
    // widen the bar.
    CreditorChoice->setMinimumContentsLength(12);
    CreditorChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FromDate = dateBound(QStringLiteral("FindFrom"), m_more);
    ToDate = dateBound(QStringLiteral("FindTo"), m_more);
    LeastAmount = new QLineEdit(m_more);
    LeastAmount->setObjectName(QStringLiteral("FindLeast"));
    MostAmount = new QLineEdit(m_more);
    MostAmount->setObjectName(QStringLiteral("FindMost"));
    auto* choices = new QGridLayout(m_more);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setHorizontalSpacing(4);
    choices->setVerticalSpacing(2);
    choices->addWidget(buddyLabel(QStringLiteral("Creditor"), CreditorChoice, m_more), 0, 0);
    choices->addWidget(CreditorChoice, 0, 1);
    choices->addWidget(buddyLabel(QStringLiteral("Amount from"), LeastAmount, m_more), 0, 2);
    choices->addWidget(LeastAmount, 0, 3);
    choices->addWidget(buddyLabel(QStringLiteral("to"), MostAmount, m_more), 0, 4);
    choices->addWidget(MostAmount, 0, 5);
    choices->addWidget(buddyLabel(QStringLiteral("Date from"), FromDate, m_more), 1, 0);
    choices->addWidget(FromDate, 1, 1);
    choices->addWidget(buddyLabel(QStringLiteral("to"), ToDate, m_more), 1, 2, Qt::AlignRight);
    // The "Date to" box spans columns 3 to 5, under both amount boxes.
    choices->addWidget(ToDate, 1, 3, 1, 3);
    choices->setColumnStretch(1, 1);
    // Screen readers tell the two "to" boxes apart by their full names.
    MostAmount->setAccessibleName(QStringLiteral("Amount to"));
    ToDate->setAccessibleName(QStringLiteral("Date to"));
    // Hidden until More is checked; showMore() fills the creditor list before showing it.
    m_more->hide();

    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(findLabel);
    line->addWidget(FindBox, 1);
    line->addWidget(MoreButton);
    line->addWidget(CountLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    layout->addLayout(line);
    layout->addWidget(m_more);

    // Each of these signals rebuilds the full query from all the boxes, not just the one that
    // changed.
    connect(FindBox, &QLineEdit::textChanged, this, &FindBar::apply);
    connect(CreditorChoice, &QComboBox::currentIndexChanged, this, &FindBar::apply);
    connect(FromDate, &QDateEdit::dateChanged, this, &FindBar::apply);
    connect(ToDate, &QDateEdit::dateChanged, this, &FindBar::apply);
    connect(LeastAmount, &QLineEdit::textChanged, this, &FindBar::apply);
    connect(MostAmount, &QLineEdit::textChanged, this, &FindBar::apply);
    connect(MoreButton, &QToolButton::toggled, this, &FindBar::showMore);
    // Counting a million records takes a few milliseconds: once for all the changes of one command.
    connect(&filter, &PaymentFilter::shownChanged, this, [this] {
        // While a count is already waiting, further shownChanged signals add nothing; it runs once
        // the event loop is free.
        if (m_countDue)
            return;
        m_countDue = true;
        QTimer::singleShot(0, this, [this] {
            m_countDue = false;
            showCount();
        });
    });
    // These inputs get Esc handling through eventFilter().
    for (QWidget* input : std::initializer_list<QWidget*>{FindBox, CreditorChoice, FromDate, ToDate, LeastAmount,
                                                          MostAmount, MoreButton})
        input->installEventFilter(this);

    // The bar starts with zero height at the grid's top-left; place() then gives it its height and
    // moves the grid down by that height plus Gap.
    setGeometry(gridView.x(), gridView.y(), gridView.width(), 0);
    place();
    // The label stays empty unless the filter is already filtering.
    showCount();
}

void FindBar::focusFind() {
    FindBox->setFocus(Qt::ShortcutFocusReason);
    FindBox->selectAll();
}

void FindBar::clear() {
    // One new filter for all the boxes emptied, not one for each.
    m_clearing = true;
    FindBox->clear();
    CreditorChoice->setCurrentIndex(0);
    FromDate->setDate(NoDate);
    ToDate->setDate(NoDate);
    LeastAmount->clear();
    MostAmount->clear();
    m_clearing = false;
    apply();
}

void FindBar::showQuery(const PaymentQuery& query) {
    // Formats a bound with two decimals, so 12.5 shows as "12.50"; an absent bound leaves the box
    // empty.
    const auto amount = [](const std::optional<double>& bound) {
        return bound ? QString::number(*bound, 'f', 2) : QString();
    };
    // The creditor list is filled first, so that findText() can match the asked creditor.
    m_clearing = true;
    fillCreditors();
    FindBox->setText(query.text);
    // A creditor not in the list gives -1 from findText(), which std::max turns into 0, "(any)".
    CreditorChoice->setCurrentIndex(query.creditor.isEmpty() ? 0
                                                             : std::max(0, CreditorChoice->findText(query.creditor)));
    FromDate->setDate(query.from.isValid() ? query.from : NoDate);
    ToDate->setDate(query.to.isValid() ? query.to : NoDate);
    LeastAmount->setText(amount(query.least));
    MostAmount->setText(amount(query.most));
    m_clearing = false;
    // Text alone leaves the choices as they are; only a creditor, a date or an amount bound opens
    // them.
    if (!query.creditor.isEmpty() || query.from.isValid() || query.to.isValid() || query.least || query.most)
        showMore(true);
    apply();
}

// Opening refills the creditor list from the grid's current records. The bar's height changes
// either way, so place() runs again.
void FindBar::showMore(bool more) {
    if (more)
        fillCreditors();
    MoreButton->setChecked(more);
    m_more->setVisible(more);
    place();
}

// The current choice is kept by its text. If that creditor is no longer listed, the box falls back
// to "(any)".
void FindBar::fillCreditors() {
    const QString chosen = CreditorChoice->currentIndex() > 0 ? CreditorChoice->currentText() : QString();
    // Blocking signals keeps clear() and addItems() from firing currentIndexChanged, and so
    // apply(), while the list is rebuilt.
    const QSignalBlocker quiet(CreditorChoice);
    CreditorChoice->clear();
    CreditorChoice->addItem(QStringLiteral("(any)"));
    CreditorChoice->addItems(creditorsOf(m_filter.grid()));
    CreditorChoice->setCurrentIndex(std::max(0, CreditorChoice->findText(chosen)));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    // Only Esc with no modifier clears; Shift+Esc and the like pass on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // An open list or calendar closes first; the next Esc clears.
        if (watched == CreditorChoice && CreditorChoice->view()->isVisible())
            return false;
        // Returning true consumes the key, so the watched widget does not handle it as well.
        clear();
        FindBox->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Ignored while clear() or showQuery() fill the boxes; they call it once at the end.
void FindBar::apply() {
    if (m_clearing)
        return;
    PaymentQuery query;
    query.text = FindBox->text();
    // Index 0 is "(any)", which leaves the query's creditor empty.
    if (CreditorChoice->currentIndex() > 0)
        query.creditor = CreditorChoice->currentText();
    query.from = boundOf(FromDate);
    query.to = boundOf(ToDate);
    query.least = MainRules::amountBound(LeastAmount->text());
    query.most = MainRules::amountBound(MostAmount->text());
    m_filter.setQuery(query);
    showCount();
}

void FindBar::showCount() {
    // With no filter on, the label and its accessible name are emptied, so a screen reader
    // announces no count.
    if (!m_filter.filtering()) {
        CountLabel->clear();
        CountLabel->setAccessibleName(QString());
        return;
    }
    const QString text = MainRules::findCountText(m_filter.shownRecords(), m_filter.grid().recordCount());
    CountLabel->setText(text);
    CountLabel->setAccessibleName(text);
}

// Example: the bar needs 50 pixels and m_shift is 0, so by is 52 and the grid moves 52 down. When
// More opens and the height becomes 80, by = 82 - 52 = 30. When More closes again, by is -30.
void FindBar::place() {
    const int height = sizeHint().height();
    const int by = height + Gap - m_shift;
    // Worked out before the move, using the old shift, so the bar sits where the grid's top stood
    // without the bar.
    const int top = m_gridView.y() - m_shift;
    // A zero difference moves nothing, as when the height is unchanged.
    if (by != 0) {
        moveWithGrid(m_placedWithGrid, m_gridView.geometry().bottom(), by);
        m_shift += by;
    }
    setGeometry(m_gridView.x(), top, m_gridView.width(), height);
}
