#pragma once

#include "prefs/prefs_dialog.h"

#include <functional>
#include <memory>

class BillsCommands;
class CreditorStore;
class ProgramFiles;
class Prompter;

// The creditor list's form as the Security section changes it: moved into the encrypted file and back, or
// given a key made from a new password. The main window keeps the list; this swaps the store it writes
// through once a move has succeeded, and tells the user what happened.
class CreditorListSwitch final : public CreditorListForm {
public:
    CreditorListSwitch(const ProgramFiles& files, Prompter& prompter, std::function<CreditorStore&()> store,
                       std::function<void(std::unique_ptr<CreditorStore>)> replace);

    bool encrypted() const override;
    bool encrypt(const QString& password) override;
    bool decrypt(const QString& password) override;
    bool changeKey(const QString& newPassword) override;

    // The due rules move with the list: into the encrypted file and out of it again.
    void setBills(BillsCommands* bills) { m_bills = bills; }

private:
    const ProgramFiles& m_files;
    Prompter& m_prompter;
    std::function<CreditorStore&()> m_store;
    std::function<void(std::unique_ptr<CreditorStore>)> m_replace;
    BillsCommands* m_bills = nullptr;
};

// The creditor list as the program opens it at start: the encrypted file with the start password, or the
// scrambled file. An encrypted list that does not open is reported (unless quiet) and stays locked: nothing
// of it is shown and nothing written beside it.
std::unique_ptr<CreditorStore> openCreditorStore(const ProgramFiles& files, Prompter& prompter, const QString& password,
                                                 bool quiet = false);
