#pragma once

#include <QDialog>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
struct CreditorEntry;

// "Change Creditor": the chosen creditor's user name, password (masked) and login address, refused as
// typed where the files cannot carry a character, as in the main window's boxes. The name stays.
class CreditorDialog final : public QDialog {
    Q_OBJECT

public:
    CreditorDialog(const CreditorEntry& entry, Prompter& prompter, QWidget* parent = nullptr);

    // The entry as the boxes hold it: an empty user name or password is kept as a single space.
    CreditorEntry entry() const;

    QLabel* creditorName;
    QLineEdit* userName;
    QLineEdit* password;
    QLineEdit* loginUrl;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    QString m_name;
};
