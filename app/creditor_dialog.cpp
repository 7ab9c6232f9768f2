/*
 * Builds the Change Creditor dialog from a creditor entry and its optional due rule, and turns the
 * boxes back into an entry and a rule. An empty user name or password is kept as a single space,
 * and such a space is shown as an empty box. The kind box drives the due part: showKind enables
 * the boxes that fit the kind and fixes the month count for monthly and yearly bills. rule()
 * builds the rule from the first due date and keeps the old day of the month when that date was
 * left alone. done() checks and normalises the expected amount before the dialog may be accepted,
 * so entry() and rule() read after acceptance see the normalised amount.
 */
#include "app/creditor_dialog.h"

#include "app/entry_rules.h"
#include "platform/prompter.h"
#include "store/creditor_list.h"
#include "store/date_text.h"
#include "widgets/character_guard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Only a single space is mapped: " " gives "", while "  " is returned unchanged.
QString shown(const QString& field) {
    return field == u" " ? QString() : field;
}

// This is the reverse of shown, so an emptied box is written back as " ".
QString stored(const QString& field) {
    return field.isEmpty() ? QStringLiteral(" ") : field;
}

} // namespace

CreditorDialog::CreditorDialog(const CreditorEntry& entry, const std::optional<Bills::Rule>& rule, const QDate& today,
                               Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_name(entry.name)
    , m_rule(rule)
    , m_prompter(prompter) {
    setObjectName(QStringLiteral("CreditorDialog"));
    setWindowTitle(QStringLiteral("Change Creditor"));

    creditorName = new QLabel(entry.name, this);
    creditorName->setObjectName(QStringLiteral("creditorName"));
    // Plain text, so the name shows exactly as typed even if it holds characters that could be
    // read as markup.
    creditorName->setTextFormat(Qt::PlainText);
    userName = new QLineEdit(shown(entry.userName), this);
    userName->setObjectName(QStringLiteral("userName"));
    password = new QLineEdit(shown(entry.password), this);
    password->setObjectName(QStringLiteral("password"));
    // Shown nowhere: neither here nor, since a masked box will not copy, on the clipboard from here.
    password->setEchoMode(QLineEdit::Password);
    loginUrl = new QLineEdit(entry.loginUrl, this);
    loginUrl->setObjectName(QStringLiteral("loginUrl"));
    // Each box is at least about 36 average characters wide.
    for (QLineEdit* box : {userName, password, loginUrl})
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 36);

    new CharacterGuard(userName, prompter, TextCodec::Field::NoSeparator);
    new CharacterGuard(password, prompter, TextCodec::Field::NoSeparator);
    new CharacterGuard(loginUrl, prompter, TextCodec::Field::Free);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Creditor:"), creditorName);
    form->addRow(QStringLiteral("&Username:"), userName);
    form->addRow(QStringLiteral("&Password:"), password);
    form->addRow(QStringLiteral("&Login URL:"), loginUrl);
    for (QLineEdit* box : {userName, password, loginUrl}) {
        // The accessible name comes from the label: "&Username:" loses the ampersand and then its
        // last character, giving "Username".
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
            box->setAccessibleName(label->text().remove(u'&').chopped(1));
    }

    // The order of the kinds is that of Bills::Kind, after "None".
    dueKind = new QComboBox(this);
    dueKind->setObjectName(QStringLiteral("dueKind"));
    // The combo box index is the kind plus one, and index 0 is "None".
    dueKind->addItems({QStringLiteral("None"), QStringLiteral("Every month"), QStringLiteral("Every N months"),
                       QStringLiteral("Every year")});
    dueDate = new QDateEdit(this);
    dueDate->setObjectName(QStringLiteral("dueDate"));
    dueDate->setDisplayFormat(DateText::displayFormat());
    dueDate->setCalendarPopup(true);
    dueEvery = new QSpinBox(this);
    dueEvery->setObjectName(QStringLiteral("dueEvery"));
    dueEvery->setRange(1, Bills::MaxEvery);
    dueEvery->setSuffix(QStringLiteral(" month"));
    dueAmount = new QLineEdit(this);
    dueAmount->setObjectName(QStringLiteral("dueAmount"));
    dueAmount->setPlaceholderText(QStringLiteral("optional"));
    dueRemind = new QSpinBox(this);
    dueRemind->setObjectName(QStringLiteral("dueRemind"));
    dueRemind->setRange(0, Bills::MaxRemind);
    dueRemind->setSuffix(QStringLiteral(" days before"));
    // "1 month", "1 day before": the unit follows the number.
    connect(dueEvery, &QSpinBox::valueChanged, dueEvery, [this](int months) {
        dueEvery->setSuffix(months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
    });
    connect(dueRemind, &QSpinBox::valueChanged, dueRemind, [this](int days) {
        dueRemind->setSuffix(days == 1 ? QStringLiteral(" day before") : QStringLiteral(" days before"));
    });
    if (rule) {
        // Each kind maps back onto the combo box with one added: kind 0 becomes index 1, "Every
        // month".
        dueKind->setCurrentIndex(int(rule->kind) + 1);
        dueDate->setDate(Bills::dueDate(*rule, 0));
        dueEvery->setValue(rule->every);
        dueAmount->setText(rule->amount);
        dueRemind->setValue(rule->remind);
    } else {
        // With no rule the kind stays at "None", the first item, and the date and remind boxes
        // start at today and the default.
        dueDate->setDate(today);
        dueRemind->setValue(Bills::DefaultRemind);
    }
    form->addRow(QStringLiteral("&Due:"), dueKind);
    form->addRow(QStringLiteral("&First due date:"), dueDate);
    form->addRow(QStringLiteral("E&very:"), dueEvery);
    form->addRow(QStringLiteral("E&xpected $:"), dueAmount);
    form->addRow(QStringLiteral("&Remind:"), dueRemind);
    for (QWidget* box : std::initializer_list<QWidget*>{dueKind, dueDate, dueEvery, dueAmount, dueRemind}) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
            box->setAccessibleName(label->text().remove(u'&').chopped(1));
    }
    // The kind was set before this connection, so showKind is called once by hand to match the
    // enabled boxes to it.
    connect(dueKind, &QComboBox::currentIndexChanged, this, &CreditorDialog::showKind);
    showKind();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The user name is selected, so typing replaces it.
    userName->setFocus();
    userName->selectAll();
}

CreditorEntry CreditorDialog::entry() const {
    // The name always comes from the entry the dialog was opened with. The login address is not
    // passed through stored, so an empty address stays empty.
    return CreditorEntry{m_name, stored(userName->text()), stored(password->text()), loginUrl->text(), true};
}

void CreditorDialog::showKind() {
    const int kind = dueKind->currentIndex();
    // "None" disables every due box; only "Every N months" lets the month count be edited.
    for (QWidget* box : std::initializer_list<QWidget*>{dueDate, dueAmount, dueRemind})
        box->setEnabled(kind > 0);
    dueEvery->setEnabled(kind == int(Bills::Kind::Months) + 1);
    // Monthly and yearly bills show their fixed count, 1 or 12. "Every N months" keeps whatever
    // value the box holds.
    if (kind == int(Bills::Kind::Month) + 1)
        dueEvery->setValue(1);
    else if (kind == int(Bills::Kind::Year) + 1)
        dueEvery->setValue(12);
}

std::optional<Bills::Rule> CreditorDialog::rule() const {
    // Index 0 ("None") and -1 (nothing chosen) both give no rule.
    if (dueKind->currentIndex() <= 0)
        return std::nullopt;
    Bills::Rule rule;
    rule.creditor = m_name;
    rule.kind = Bills::Kind(dueKind->currentIndex() - 1);
    // The spin box is read only for "Every N months"; the other kinds get 1 or 12 whatever the box
    // shows.
    rule.every = rule.kind == Bills::Kind::Month ? 1 : rule.kind == Bills::Kind::Year ? 12 : dueEvery->value();
    const QDate first = dueDate->date();
    // Only the day is kept from the date, and the month is kept from its 1st: a first due date on
    // the 15th gives day 15, counted from the 1st of that month.
    rule.day = first.day();
    rule.from = QDate(first.year(), first.month(), 1);
    // A rule on the 31st shows its first date as the 28th of February: kept as it is, it stays on the 31st.
    if (m_rule && first == Bills::dueDate(*m_rule, 0))
        rule.day = m_rule->day;
    // The amount is trimmed here; done() has already put it in its normalised form.
    rule.amount = dueAmount->text().trimmed();
    rule.remind = dueRemind->value();
    return rule;
}

void CreditorDialog::done(int result) {
    // The check is made only when accepting with a kind chosen and an amount typed, so Cancel,
    // "None" or an empty amount close the dialog at once.
    if (result == QDialog::Accepted && dueKind->currentIndex() > 0 && !dueAmount->text().trimmed().isEmpty()) {
        // The expected amount is read and written as the amount box reads and writes it, or refused alike.
        const EntryRules::Amount amount = EntryRules::normaliseAmount(dueAmount->text().trimmed());
        if (amount.notNumber) {
            m_prompter.inform(QStringLiteral("Only numbers can be on this field"));
            dueAmount->setFocus(Qt::OtherFocusReason);
            dueAmount->selectAll();
            // Returning without QDialog::done keeps the dialog open, with the amount selected for
            // correction.
            return;
        }
        // The box gets the normalised text, so rule() returns the amount as the main amount box
        // would write it.
        dueAmount->setText(amount.text);
    }
    QDialog::done(result);
}
