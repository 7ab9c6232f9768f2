/*
 * Changes or removes the creditor named in the entry area's creditor box. ChangeCreditor opens a
 * window-modal dialog without waiting for it, and applyChange runs when that dialog is accepted.
 * Both commands write the whole list through the store first. Only after that write succeeds do
 * they replace the shared entry list, pass the due rule to the bills commands and update the
 * boxes. A failed write leaves the list, the rules and the boxes as they were.
 */
#include "app/creditor_commands.h"

#include "app/bills_commands.h"
#include "app/creditor_dialog.h"
#include "app/entry_area.h"
#include "app/write_failure.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "store/creditor_list.h"
#include "store/creditor_store.h"

#include <QComboBox>
#include <QLineEdit>

CreditorCommands::CreditorCommands(EntryArea& entry, DetailsArea& details, QStringList& creditorEntries,
                                   std::function<CreditorStore&()> store, Services& services, QObject* parent)
    : QObject(parent)
    , m_entry(entry)
    , m_details(details)
    , m_entries(creditorEntries)
    , m_store(std::move(store))
    , m_services(services) {}

// findCreditor looks up the box's current text; a negative result means no entry matches, and the
// user is told, under the given title.
qsizetype CreditorCommands::chosenCreditor(const QString& title) {
    const qsizetype index = findCreditor(m_entries, m_entry.Combo1->currentText());
    if (index < 0)
        m_services.prompter.inform(QStringLiteral("Choose the creditor in the Creditor box first."), title);
    return index;
}

void CreditorCommands::ChangeCreditor() {
    // Only one dialog is kept: a second call brings the open one forward instead of opening
    // another.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    const qsizetype index = chosenCreditor(QStringLiteral("Change Creditor"));
    if (index < 0)
        return;
    const CreditorEntry entry = CreditorEntry::fromPlain(m_entries.at(index));
    // With no bills commands set, the dialog opens with no rule.
    const std::optional<Bills::Rule> rule = m_bills ? m_bills->rule(entry.name) : std::nullopt;
    m_dialog = new CreditorDialog(entry, rule, m_services.clock.today(), m_services.prompter, m_entry.window());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal and not waited for: the main window's timer goes on meanwhile.
    m_dialog->setWindowModality(Qt::WindowModal);
    // The name is captured, not the position, because applyChange must find the entry again in a
    // list that may have changed.
    connect(m_dialog, &QDialog::accepted, this, [this, name = entry.name] { applyChange(name); });
    m_dialog->open();
}

void CreditorCommands::applyChange(const QString& name) {
    // The list may have changed while the dialog was open.
    const qsizetype index = findCreditor(m_entries, name);
    // The dialog pointer becomes null once the dialog is gone, and then there is nothing to read.
    if (index < 0 || !m_dialog)
        return;
    const CreditorEntry changed = m_dialog->entry();
    QStringList next = m_entries;
    next[index] = changed.plain();
    if (!m_store().rewrite(next)) {
        tellWriteFailed(m_services.prompter, FailedWrite::CreditorList);
        return;
    }
    m_entries = next;
    // The result of setRule is not checked here; setRule tells the user itself when the rules
    // cannot be written.
    if (m_bills)
        m_bills->setRule(name, m_dialog->rule());
    // The details shown are the changed creditor's: they show the change.
    if (m_entry.Combo1->currentText() == name) {
        // A single space is how an empty field is kept, so " " shows as an empty box; the login
        // address is shown as it is kept.
        const auto shown = [](const QString& field) { return field == u" " ? QString() : field; };
        m_details.Text2[0]->setText(changed.loginUrl);
        m_details.Text2[1]->setText(shown(changed.userName));
        m_details.Text2[2]->setText(shown(changed.password));
    }
}

void CreditorCommands::RemoveCreditor() {
    const qsizetype index = chosenCreditor(QStringLiteral("Remove Creditor"));
    if (index < 0)
        return;
    const QString name = creditorName(m_entries.at(index));
    const Prompt::Answer answer = m_services.prompter.ask(
        {QStringLiteral("Remove the creditor \"%1\" from the creditor list?\n\nIts login details are deleted; its "
                        "payment records stay in the log.")
             .arg(name),
         QStringLiteral("Remove Creditor"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation});
    if (answer != Prompt::Answer::Yes)
        return;
    QStringList next = m_entries;
    // The entry removed is the one at the position found, which is the first entry with that name.
    next.removeAt(index);
    if (!m_store().rewrite(next)) {
        tellWriteFailed(m_services.prompter, FailedWrite::CreditorList);
        return;
    }
    m_entries = next;
    QComboBox* combo = m_entry.Combo1;
    // Another entry of the same name (a list edited by hand) keeps the name in the box.
    if (findCreditor(m_entries, name) < 0) {
        // A rule without its creditor could never be paid through Pay: it goes with the creditor.
        if (m_bills)
            m_bills->setRule(name, std::nullopt);
        // The match is exact and case sensitive, so "Gas" does not remove "gas".
        const int item = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            combo->removeItem(item);
    }
    // The box and the details are emptied even when another entry keeps the name.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    for (QLineEdit* box : m_details.Text2)
        box->clear();
}
