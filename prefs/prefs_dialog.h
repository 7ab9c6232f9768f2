#pragma once

#include <optional>
#include <QDialog>
#include <QPointer>

class BackupSection;
class FocusAidsSection;
class OptionsSection;
class PasswordSection;
class PrefsSection;
class QCheckBox;
class SecuritySection;
class QPushButton;
class StorageSection;
struct PrefItems;
struct Services;

// The form of the creditor list, which the Security section changes; the main window, which keeps the list,
// does it. Each call tells the user what went wrong and returns false when the list stayed as it was.
class CreditorListForm {
public:
    virtual ~CreditorListForm() = default;
    virtual bool encrypted() const = 0;
    virtual bool encrypt(const QString& password) = 0;
    virtual bool decrypt(const QString& password) = 0;
    // While encrypted: the list gets a key made from the new password.
    virtual bool changeKey(const QString& newPassword) = 0;
};

// The preferences dialog: it assembles its sections, shows the stored record when it is created and, on
// OK, stores what it shows and signals saved() so that the main window applies it. While it is shown the
// main window is hidden; it is shown again however the dialog ends.
class Prefs final : public QDialog {
    Q_OBJECT

public:
    explicit Prefs(Services& services, QWidget* mainWindow = nullptr, CreditorListForm* creditorList = nullptr);
    ~Prefs() override;

    StorageSection* storage = nullptr;
    BackupSection* backup = nullptr;
    OptionsSection* options = nullptr;
    PasswordSection* password = nullptr;
    SecuritySection* security = nullptr;
    FocusAidsSection* focusAids = nullptr;

    QCheckBox* Check9 = nullptr;     // "Never Show This Screen Again"
    QPushButton* Command3 = nullptr; // "&Ok"
    QPushButton* Command4 = nullptr; // "&Cancel"

    // What the controls hold, as the record stores it.
    PrefItems values() const;
    // Sets the controls from stored items, by key and in record order, so that each check box's rule runs
    // as its item is applied.
    void FillPreferencesDialog(const QStringList& items);
    // The password in force, when the user typed it to open the dialog: a change then asks no second time.
    void setPasswordGiven(const QString& password) { m_given = password; }

Q_SIGNALS:
    // The record was stored: the main window applies it again.
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildLayout();
    void showMainWindow();
    QList<PrefsSection*> sections() const;

    void Command3_Click();
    void Check9_Click();
    // The password typed to confirm a change: asked once per save, none when refused or given up.
    std::optional<QString> askCurrentPassword();
    bool changeListForm(const QString& password);

    Services& m_services;
    QPointer<QWidget> m_mainWindow;
    CreditorListForm* m_creditorList = nullptr;
    QString m_given;
    bool m_hidMainWindow = false;
};
