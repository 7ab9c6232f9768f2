/*
 * Moves the creditor list between its plain file and the encrypted vault, gives the vault a new
 * password, and opens the right kind of store at start. Each slow step runs under a wait cursor. A
 * new store is handed over through the replace callback only when its step has succeeded, and the
 * current store is always reached through the store function. The bills commands are told around
 * each move: after encryption their rules go into the vault, and before decryption they write the
 * rules out, then learn whether the move succeeded. Failures are reported through the prompter
 * with a cause taken from the write result.
 */
#include "app/creditor_list_form.h"

#include "app/bills_commands.h"
#include "platform/prompter.h"
#include "store/creditor_store.h"
#include "store/creditor_vault.h"
#include "store/data_folder.h"

#include <QApplication>
#include <QFileInfo>

namespace {

const QString Title = QStringLiteral("Creditor List");

// Deriving a key takes about half a second: the pointer says that the program is at work.
class BusyCursor final {
public:
    // The cursor set here is restored by the destructor on every way out of the scope. Copying is
    // deleted, so the restore cannot run twice.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString causeText(const WriteResult& result) {
    // Any error not named here, such as NotWritable, is reported as a folder that could not be
    // written.
    switch (result.error()) {
    case WriteError::NotStorable:
        return QStringLiteral("A creditor holds a character that the plain creditor list cannot keep.");
    case WriteError::CopyDiffers:
        return QStringLiteral("What was read back was not what was written.");
    case WriteError::NotReadable:
        return QStringLiteral("The creditor list could not be read.");
    case WriteError::DiskFull:
        return QStringLiteral("The disk is full.");
    default:
        return QStringLiteral("The data folder could not be written.");
    }
}

} // namespace

CreditorListSwitch::CreditorListSwitch(const ProgramFiles& files, Prompter& prompter,
                                       std::function<CreditorStore&()> store,
                                       std::function<void(std::unique_ptr<CreditorStore>)> replace)
    : m_files(files)
    , m_prompter(prompter)
    , m_store(std::move(store))
    , m_replace(std::move(replace)) {}

bool CreditorListSwitch::encrypted() const {
    // The list counts as encrypted whenever the vault file exists, whether or not it can be
    // opened.
    return QFileInfo::exists(m_files.creditorVault());
}

bool CreditorListSwitch::encrypt(const QString& password) {
    // The entries are read from the current store before the move, and the new vault store starts
    // from them.
    const QStringList entries = m_store().entries();
    VaultMove move;
    {
        BusyCursor busy;
        // The braces end the wait cursor before any message is shown.
        move = moveToEncrypted(m_files.creditorList(), m_files.creditorVault(), password);
    }
    if (!move.result || !move.vault) {
        m_prompter.fail(QStringLiteral("The creditor list could not be encrypted; it stays as it was.\n\n") +
                            causeText(move.result),
                        Title);
        return false;
    }
    // The vault store must be in place before listEncrypted, which writes the rules only when the
    // current store holds sections.
    m_replace(std::make_unique<VaultCreditorStore>(m_files.creditorVault(), std::move(*move.vault),
                                                   CreditorBook{entries, {}}));
    if (m_bills)
        m_bills->listEncrypted();
    m_prompter.inform(vaultMovedNote(), Title);
    return true;
}

bool CreditorListSwitch::decrypt(const QString& password) {
    // The rules are written to their own file before anything moves; if that write fails,
    // decryption stops there.
    if (m_bills && !m_bills->beforeListDecrypted())
        return false;
    LegacyMove move;
    {
        BusyCursor busy;
        move = moveToLegacy(m_files.creditorVault(), m_files.creditorList(), password);
    }
    // The move counts only if the vault opened and the plain list was written.
    const bool moved = move.opened == VaultStatus::Opened && move.result;
    if (moved)
        m_replace(std::make_unique<LegacyCreditorStore>(m_files.creditorList()));
    // The bills commands are told on both outcomes, so a rules file written for a decryption that
    // failed is removed again.
    if (m_bills)
        m_bills->listDecryptEnded(moved);
    // A vault that would not open, for example with a wrong password, gets the vault's own
    // message.
    if (move.opened != VaultStatus::Opened) {
        m_prompter.fail(vaultMessage(move.opened, m_files.creditorVault()), Title);
        return false;
    }
    if (!move.result) {
        m_prompter.fail(QStringLiteral("The creditor list could not be written plainly; it stays encrypted.\n\n") +
                            causeText(move.result),
                        Title);
        return false;
    }
    return true;
}

bool CreditorListSwitch::changeKey(const QString& newPassword) {
    // Only a store backed by the vault can take a new password; any other store is refused.
    auto* vaultStore = dynamic_cast<VaultCreditorStore*>(&m_store());
    if (!vaultStore) {
        m_prompter.fail(QStringLiteral("The creditor list is not open, so it cannot take the new password."), Title);
        return false;
    }
    std::optional<CreditorVault> vault;
    // The starting error gives causeText a cause when the new vault cannot even be created.
    WriteResult written = WriteError::NotWritable;
    {
        BusyCursor busy;
        vault = CreditorVault::create(newPassword);
        // The new vault is saved over the vault file with the creditors the current store holds.
        if (vault)
            written = vault->save(m_files.creditorVault(), vaultStore->book());
    }
    // On failure no store is replaced, so the list still opens with the old password.
    if (!vault || !written) {
        m_prompter.fail(QStringLiteral("The creditor list could not take the new password; it still opens with "
                                       "the old one, which stays in force.\n\n") +
                            causeText(written),
                        Title);
        return false;
    }
    // The book is copied out while the current store is still in hand, before the callback is
    // given the new store.
    CreditorBook book = vaultStore->book();
    m_replace(std::make_unique<VaultCreditorStore>(m_files.creditorVault(), std::move(*vault), std::move(book)));
    return true;
}

std::unique_ptr<CreditorStore> openCreditorStore(const ProgramFiles& files, Prompter& prompter, const QString& password,
                                                 bool quiet) {
    const QString path = files.creditorVault();
    // A link whose target is missing does not exist to QFileInfo::exists, but it still counts as a
    // vault here, so opening it fails with a message instead of falling back to the plain list.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return std::make_unique<LegacyCreditorStore>(files.creditorList());
    if (password.isEmpty()) {
        if (!quiet)
            prompter.fail(QStringLiteral("The creditor list is encrypted, but no start password is set to open it. "
                                         "The creditors are not shown and none can be added until the start "
                                         "password that encrypted the list is set again."),
                          Title);
        return std::make_unique<LockedCreditorStore>();
    }
    CreditorVault::Opened opened;
    {
        BusyCursor busy;
        opened = CreditorVault::open(path, password);
    }
    // A status of Opened with no vault is also treated as a failure, and the store stays locked.
    if (opened.status != VaultStatus::Opened || !opened.vault) {
        prompter.fail(vaultMessage(opened.status, path), Title);
        return std::make_unique<LockedCreditorStore>();
    }
    return std::make_unique<VaultCreditorStore>(path, std::move(*opened.vault), std::move(opened.book));
}
