#pragma once

#include "store/bill_rules.h"

#include <optional>
#include <QDialog>

class Prompter;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QLineEdit;
class QPushButton;
struct CreditorEntry;

// "Change Creditor": the chosen creditor's user name, password (masked) and login address, refused as
// typed where the files cannot carry a character, as in the main window's boxes. The name stays. Below them
// the creditor's due rule: none, or every month, every N months or every year from a first due date, with an
// expected amount and how many days before the bill is shown.
class CreditorDialog final : public QDialog {
    Q_OBJECT

public:
    CreditorDialog(const CreditorEntry& entry, const std::optional<Bills::Rule>& rule, const QDate& today,
                   Prompter& prompter, QWidget* parent = nullptr);

    // The entry as the boxes hold it: an empty user name or password is kept as a single space.
    CreditorEntry entry() const;
    // The due rule as the boxes hold it; none for "None".
    std::optional<Bills::Rule> rule() const;
    void done(int result) override;

    QLabel* creditorName;
    QLineEdit* userName;
    QLineEdit* password;
    QLineEdit* loginUrl;
    QComboBox* dueKind;
    QDateEdit* dueDate;
    QSpinBox* dueEvery;
    QLineEdit* dueAmount;
    QSpinBox* dueRemind;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void showKind();

    QString m_name;
    std::optional<Bills::Rule> m_rule;
    Prompter& m_prompter;
};
