#pragma once

#include "app/creditor_dialog.h"

#include <functional>
#include <QObject>
#include <QPointer>
#include <QStringList>

class BillsCommands;
class CreditorStore;
class DetailsArea;
class EntryArea;
struct Services;

// "Change Creditor..." and "Remove Creditor" of the Add menu, for the creditor named in the creditor box.
// Both write the whole list anew through the store, in whichever form it is kept, and only then change the
// creditor box and the hidden list; the payment records keep their creditor names.
class CreditorCommands final : public QObject {
    Q_OBJECT

public:
    CreditorCommands(EntryArea& entry, DetailsArea& details, QStringList& creditorEntries,
                     std::function<CreditorStore&()> store, Services& services, QObject* parent = nullptr);

    // Opens the change dialog; the change is made when it is accepted.
    void ChangeCreditor();
    void RemoveCreditor();

    // The due rules, which the change dialog shows and a removal takes away with the creditor.
    void setBills(BillsCommands* bills) { m_bills = bills; }

    // The change dialog while it is open.
    CreditorDialog* dialog() const { return m_dialog; }

private:
    // The position of the creditor named in the box, or -1 after telling the user to choose one.
    qsizetype chosenCreditor(const QString& title);
    void applyChange(const QString& name);

    EntryArea& m_entry;
    DetailsArea& m_details;
    QStringList& m_entries;
    std::function<CreditorStore&()> m_store;
    Services& m_services;
    QPointer<CreditorDialog> m_dialog;
    BillsCommands* m_bills = nullptr;
};
