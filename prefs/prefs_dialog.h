#pragma once

#include <QDialog>
#include <QPointer>

class BackupSection;
class FocusAidsSection;
class OptionsSection;
class PasswordSection;
class PrefsSection;
class QCheckBox;
class QPushButton;
class StorageSection;
struct PrefItems;
struct Services;

// The preferences dialog: it assembles its sections, shows the stored record when it is created and, on
// OK, stores what it shows and signals saved() so that the main window applies it. While it is shown the
// main window is hidden; it is shown again however the dialog ends.
class Prefs final : public QDialog {
    Q_OBJECT

public:
    Prefs(Services& services, QWidget* mainWindow = nullptr);
    ~Prefs() override;

    StorageSection* storage = nullptr;
    BackupSection* backup = nullptr;
    OptionsSection* options = nullptr;
    PasswordSection* password = nullptr;
    FocusAidsSection* focusAids = nullptr;

    QCheckBox* Check9 = nullptr;     // "Never Show This Screen Again"
    QPushButton* Command3 = nullptr; // "&Ok"
    QPushButton* Command4 = nullptr; // "&Cancel"

    // What the controls hold, as the record stores it.
    PrefItems values() const;
    // Sets the controls from stored items, by key and in record order, so that each check box's rule runs
    // as its item is applied.
    void FillPreferencesDialog(const QStringList& items);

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

    Services& m_services;
    QPointer<QWidget> m_mainWindow;
    bool m_hidMainWindow = false;
};
