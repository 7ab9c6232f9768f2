#pragma once

#include "prefs/pref_items.h"
#include "widgets/focus_changes.h"

#include <array>
#include <QFrame>
#include <QGroupBox>
#include <QSpinBox>

class PathLabel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
struct Services;

// One part of the preferences dialog. It holds its own controls under their design names, shows the stored
// items it owns and writes them back; the dialog assembles the parts.
class PrefsSection {
public:
    virtual ~PrefsSection() = default;
    // Shows one stored item when this part holds it; the rules of its check boxes run as it is applied.
    virtual void showItem(PrefItems::Slot slot, const PrefItems& items) = 0;
    // Writes what the controls hold into the record.
    virtual void storeItems(PrefItems& items) const = 0;
};

// Storage: the yearly copy of the log and its name.
class StorageSection final : public QGroupBox, public PrefsSection {
    Q_OBJECT

public:
    explicit StorageSection(Services& services, QWidget* parent = nullptr);

    QCheckBox* Check1 = nullptr; // "Automatically Store Data Base on Jan 1st"
    QCheckBox* Check2 = nullptr; // "Use Year as Filename for DB Storage"
    QLineEdit* Text2 = nullptr;  // storage file name
    QPushButton* Command2 = nullptr;
    QGridLayout* grid = nullptr; // the captions of its boxes sit in column 0
    QLabel* boxCaption = nullptr;

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    void storeItems(PrefItems& items) const override;
    // Before a save: with no name and no dated name, the user may keep the dated name. False when not.
    bool confirmStorageName();

private:
    void Check2_Click();
    void Command2_Click();

    Services& m_services;
};

// Back-up: the monthly copy and the file it goes to.
class BackupSection final : public QGroupBox, public PrefsSection {
    Q_OBJECT

public:
    explicit BackupSection(Services& services, QWidget* parent = nullptr);

    QCheckBox* Check3 = nullptr;     // "Back Up Data Base monthly"
    PathLabel* Label1 = nullptr;     // the file the back-up goes to
    QPushButton* Command1 = nullptr; // "Browse"
    QGridLayout* grid = nullptr;
    QLabel* boxCaption = nullptr;

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    void storeItems(PrefItems& items) const override;
    // MBKF as chosen; Label1 shows the file the backup is really written to.
    void setBackupPath(const QString& chosen);

private:
    void Command1_Click();

    Services& m_services;
    QString m_backupPath;
};

// Options: removal, duplicates, passwords shown, on top, and the automatic shut-down.
class OptionsSection final : public QGroupBox, public PrefsSection {
    Q_OBJECT

public:
    explicit OptionsSection(Services& services, QWidget* parent = nullptr);

    QCheckBox* Check5 = nullptr; // "Disable Delete"
    QCheckBox* Check7 = nullptr; // "Allow Duplicated Confirmation Numbers"
    QCheckBox* Check8 = nullptr; // "Never Show Passwords"
    QCheckBox* Check6 = nullptr; // "Always On Top At Launch"
    QCheckBox* Check4 = nullptr; // "Auto Shut Down"
    QLineEdit* Text1 = nullptr;  // minutes
    QLabel* Label2 = nullptr;    // "min"

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    void storeItems(PrefItems& items) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Text1_LostFocus();

    FocusChanges m_focusChanges;
};

// Password: at start and for the preferences, and the security breach log. The stored password is never
// shown: a new one is typed twice, and the dialog asks for the old one before it is replaced or removed.
class PasswordSection final : public QGroupBox, public PrefsSection {
    Q_OBJECT

public:
    explicit PasswordSection(Services& services, QWidget* parent = nullptr);

    QCheckBox* Check13 = nullptr;    // "Password Required to Start Quorvane"
    QCheckBox* Check10 = nullptr;    // "Preferences Requires Password"
    QLineEdit* Text3 = nullptr;      // a new password
    QLineEdit* Text4 = nullptr;      // the new password again
    QCheckBox* Check11 = nullptr;    // "mask"
    QLabel* Label5 = nullptr;        // whether a password is set
    QLabel* Label4 = nullptr;        // "Security breach log"
    QPushButton* Command6 = nullptr; // "Delete"
    QPushButton* Command7 = nullptr; // "Show"
    QGridLayout* grid = nullptr;
    QLabel* boxCaption = nullptr;

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    // The stored password stays, or goes when neither check is ticked; a new one is the dialog's to commit.
    void storeItems(PrefItems& items) const override;

    // Whether a password is stored, or one is typed to be stored.
    bool hasPassword() const;
    // The password as it will be once the dialog is saved: a new one when one is typed, otherwise empty.
    QString newPassword() const;
    // Whether saving replaces or removes the stored password.
    bool changesPassword() const;
    // The record's password slot as stored (a hash, or the password itself in an older record).
    const QString& storedPassword() const { return m_stored; }
    // Before a save: the two new boxes must agree. False, with the user told, when they do not.
    bool confirmNewPassword();

Q_SIGNALS:
    void passwordStateChanged();

private:
    void Check10_Click();
    void Check11_Click();
    void Check13_Click();
    void Command6_Click();
    void Command7_Click();
    void showPasswordState();
    bool wantsPassword() const;

    Services& m_services;
    QString m_stored;
    // Both checks were taken off: the stored password goes with the next save.
    bool m_dropped = false;
};

// Security: the creditor list encrypted with the start password, and how long a copied secret stays on the
// clipboard.
class SecuritySection final : public QGroupBox, public PrefsSection {
    Q_OBJECT

public:
    SecuritySection(Services& services, const PasswordSection& password, bool listEncrypted, QWidget* parent = nullptr);

    QCheckBox* EncryptList = nullptr;     // "Encrypt Creditor List"
    QSpinBox* ClipboardSeconds = nullptr; // seconds, 0 for never
    QLabel* clipboardCaption = nullptr;

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    void storeItems(PrefItems& items) const override;
    // Encryption may be turned on while the start password is required and a password is set or typed.
    void followPassword();

private:
    const PasswordSection& m_password;
};

// Focus aids: on a grey band of their own, the colour buttons showing their colours.
class FocusAidsSection final : public QFrame, public PrefsSection {
    Q_OBJECT

public:
    explicit FocusAidsSection(Services& services, QWidget* parent = nullptr);

    QCheckBox* Check12 = nullptr;              // "Use focus aids"
    std::array<QPushButton*, 2> Command5 = {}; // "No focus", "Focus"

    void showItem(PrefItems::Slot slot, const PrefItems& items) override;
    void storeItems(PrefItems& items) const override;

    // The back colour of a colour button, a Windows RGB value as stored.
    int BackColor(int index) const { return m_backColor.at(size_t(index)); }
    void setBackColor(int index, int rgb);

private:
    void Check12_Click();
    void Command5_Click(int index);

    Services& m_services;
    std::array<int, 2> m_backColor = {255, 49152};
};
