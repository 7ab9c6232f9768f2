#include "app/creditor_dialog.h"

#include "store/creditor_list.h"
#include "widgets/character_guard.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString shown(const QString& field) {
    return field == u" " ? QString() : field;
}

QString stored(const QString& field) {
    return field.isEmpty() ? QStringLiteral(" ") : field;
}

} // namespace

CreditorDialog::CreditorDialog(const CreditorEntry& entry, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_name(entry.name) {
    setObjectName(QStringLiteral("CreditorDialog"));
    setWindowTitle(QStringLiteral("Change Creditor"));

    creditorName = new QLabel(entry.name, this);
    creditorName->setObjectName(QStringLiteral("creditorName"));
    creditorName->setTextFormat(Qt::PlainText);
    userName = new QLineEdit(shown(entry.userName), this);
    userName->setObjectName(QStringLiteral("userName"));
    password = new QLineEdit(shown(entry.password), this);
    password->setObjectName(QStringLiteral("password"));
    // Shown nowhere: neither here nor, since a masked box will not copy, on the clipboard from here.
    password->setEchoMode(QLineEdit::Password);
    loginUrl = new QLineEdit(entry.loginUrl, this);
    loginUrl->setObjectName(QStringLiteral("loginUrl"));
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
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(box)))
            box->setAccessibleName(label->text().remove(u'&').chopped(1));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = buttons->button(QDialogButtonBox::Ok);
    cancelButton = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    userName->setFocus();
    userName->selectAll();
}

CreditorEntry CreditorDialog::entry() const {
    return CreditorEntry{m_name, stored(userName->text()), stored(password->text()), loginUrl->text(), true};
}
