#include "app/bills_commands.h"

#include "app/due_notifier.h"
#include "app/due_panel.h"
#include "app/entry_area.h"
#include "app/record_entry.h"
#include "app/write_failure.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "store/creditor_store.h"
#include "store/data_folder.h"
#include "store/payment_grid.h"
#include "store/storage_rules.h"
#include "store/text_codec.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>

namespace {

// The rules' section of the encrypted creditor list.
constexpr QByteArrayView RulesTag = "BILL";
constexpr int FirstLookDelayMs = 100;
constexpr int RefreshDelayMs = 250;

} // namespace

BillsCommands::BillsCommands(DuePanel& panel, EntryArea& entry, DetailsArea& details, RecordEntry& recordEntry,
                             const PaymentGrid& grid, const ProgramFiles& files, std::function<CreditorStore&()> store,
                             Services& services, QObject* parent)
    : QObject(parent)
    , m_panel(panel)
    , m_entry(entry)
    , m_details(details)
    , m_recordEntry(recordEntry)
    , m_grid(grid)
    , m_files(files)
    , m_store(std::move(store))
    , m_services(services) {
    setNotifier(std::make_unique<TrayNotifier>());
    connect(&m_panel, &DuePanel::payClicked, this, &BillsCommands::Pay);
    connect(&m_panel, &DuePanel::goClicked, this, &BillsCommands::Go);
    connect(&m_panel, &DuePanel::closed, this, &BillsCommands::showDueOnly);
    // A payment added, removed, undone or loaded may pay a bill or leave one unpaid. The look through the
    // log waits until the command is over and the grid repainted, and is made only when the rows changed
    // hold a payment to a creditor with a rule (a row removed is looked at before it goes).
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (busyElsewhere())
            m_refreshTimer.start();
        else
            refresh();
    });
    connect(&grid, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { refreshFor(from.row(), to.row()); });
    connect(&grid, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { refreshFor(first, last); });
    connect(&grid, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { refreshFor(first, last); });
    connect(&grid, &QAbstractItemModel::modelReset, this, &BillsCommands::scheduleRefresh);
}

BillsCommands::~BillsCommands() = default;

void BillsCommands::setNotifier(std::unique_ptr<DueNotifier> notifier) {
    m_notifier = std::move(notifier);
    if (m_notifier)
        m_notifier->clicked = [this] {
            if (m_showWindow)
                m_showWindow();
        };
}

Bills::Book BillsCommands::readBook() const {
    CreditorStore& store = m_store();
    if (store.holdsSections())
        return Bills::Book::parse(store.section(RulesTag));
    return Bills::readFile(m_files.billRules());
}

void BillsCommands::load(QWidget* paintedFirst) {
    m_book = readBook();
    m_today = m_services.clock.today();
    if (m_book.rules().isEmpty() || !paintedFirst) {
        firstLook();
        return;
    }
    paintedFirst->installEventFilter(this);
}

bool BillsCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // A moment after the records are on screen: the window's first events are handled first, and the
        // look through a large log (some 20 ms at a million records) never holds up the first picture.
        QTimer::singleShot(FirstLookDelayMs, this, &BillsCommands::firstLook);
    }
    return QObject::eventFilter(watched, event);
}

void BillsCommands::firstLook() {
    if (m_ready)
        return;
    m_ready = true;
    refresh();
    notifyDue();
}

bool BillsCommands::busyElsewhere() {
    // A message box or a popup waits in a loop of its own, perhaps inside a click on one of the panel's
    // buttons: the lines, buttons and all, are made anew only once it is gone.
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

void BillsCommands::watchDay() {
    const QDate today = m_services.clock.today();
    if (!m_ready || today == m_today || busyElsewhere())
        return;
    m_today = today;
    m_notified.clear();
    refresh();
    notifyDue();
}

void BillsCommands::showEveryRule() {
    m_everyRule = true;
    refresh();
}

void BillsCommands::showDueOnly() {
    m_everyRule = false;
    refresh();
}

void BillsCommands::setShowingStoredCopy(bool storedCopy) {
    if (storedCopy == m_storedCopy)
        return;
    m_storedCopy = storedCopy;
    if (!storedCopy)
        scheduleRefresh();
}

std::vector<std::vector<QDate>> BillsCommands::paymentsOf(const QList<Bills::Rule>& rules) {
    if (rules.isEmpty())
        return {};
    if (!m_storedCopy) {
        std::vector<std::vector<QDate>> payments = Bills::paymentDates(m_grid, rules);
        m_logPayments.clear();
        for (qsizetype i = 0; i < rules.size(); ++i)
            m_logPayments.insert(rules.at(i).creditor, payments[size_t(i)]);
        return payments;
    }
    std::vector<std::vector<QDate>> payments;
    payments.reserve(size_t(rules.size()));
    for (const Bills::Rule& rule : rules)
        payments.push_back(m_logPayments.value(rule.creditor));
    return payments;
}

void BillsCommands::refreshFor(int firstModelRow, int lastModelRow) {
    if (!m_ready || m_storedCopy || m_refreshTimer.isActive() || m_ruledNames.isEmpty())
        return;
    // Many rows at once (an import, a compaction): not worth telling apart.
    if (lastModelRow - firstModelRow >= 64) {
        scheduleRefresh();
        return;
    }
    for (int row = firstModelRow + 1; row <= lastModelRow + 1; ++row) {
        const QByteArrayView creditor = m_grid.cellBytes(row, PaymentGrid::Creditor);
        if (!creditor.isEmpty() && m_ruledNames.contains(creditor.toByteArray())) {
            scheduleRefresh();
            return;
        }
    }
}

void BillsCommands::scheduleRefresh() {
    // Adding a record changes several cells: one look at the grid for all of them, once they are made.
    if (m_ready && !m_book.isEmpty())
        m_refreshTimer.start();
}

void BillsCommands::refresh() {
    m_refreshTimer.stop();
    const QList<Bills::Rule> rules = m_book.rules();
    m_ruledNames.clear();
    for (const Bills::Rule& rule : rules)
        m_ruledNames.insert(TextCodec::encode(rule.creditor).value_or(QByteArray()));
    // Without a rule there is nothing to look for: the grid is not read at all.
    const auto payments = paymentsOf(rules);
    // The log begun anew at the start of a year holds none of last year's payments.
    const QDate logSince = Storage::markerDate(Storage::storageDateFile(m_files));
    m_shown = Bills::bills(rules, payments, m_today, m_everyRule, logSince);
    m_panel.showBills(m_shown, m_everyRule);
}

void BillsCommands::notifyDue() {
    if (!m_notifier || !m_notifier->available())
        return;
    QStringList lines;
    const QList<Bills::Bill> due = m_everyRule
                                       ? Bills::bills(m_book.rules(), paymentsOf(m_book.rules()), m_today, false,
                                                      Storage::markerDate(Storage::storageDateFile(m_files)))
                                       : m_shown;
    for (const Bills::Bill& bill : due) {
        const QString key = bill.rule.creditor + u'|' + bill.due.toString(Qt::ISODate);
        if (m_notified.contains(key))
            continue;
        m_notified.insert(key);
        lines << bill.rule.creditor + QStringLiteral(": ") + Bills::daysText(bill.days);
    }
    if (lines.isEmpty())
        return;
    m_notifier->notify(lines.size() == 1 ? QStringLiteral("A bill is due") : QStringLiteral("Bills are due"),
                       lines.join(u'\n'));
}

void BillsCommands::chooseCreditor(const QString& creditor) {
    QComboBox* combo = m_entry.Combo1;
    const int item = combo->findText(creditor, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0)
        combo->setCurrentIndex(item);
    combo->setEditText(creditor);
    m_recordEntry.FillCreditorDetails();
}

void BillsCommands::Pay(const QString& creditor) {
    const std::optional<Bills::Rule> rule = m_book.rule(creditor);
    if (!rule)
        return;
    chooseCreditor(creditor);
    m_entry.DTPicker1->setDate(m_services.clock.today());
    m_entry.Text1[2]->setText(rule->amount);
    m_entry.Text1[3]->clear();
    // The confirmation number is what the user brings back from the creditor: the rest is filled in.
    m_entry.window()->activateWindow();
    m_entry.Text1[3]->setFocus(Qt::OtherFocusReason);
}

void BillsCommands::Go(const QString& creditor) {
    chooseCreditor(creditor);
    if (m_openLoginPage) {
        m_openLoginPage();
        return;
    }
    const QString address = m_details.Text2[0]->text();
    if (!address.trimmed().isEmpty())
        m_services.shell.open(QUrl::fromUserInput(address.trimmed()));
}

bool BillsCommands::setRule(const QString& creditor, const std::optional<Bills::Rule>& rule) {
    if (rule) {
        Bills::Rule named = *rule;
        named.creditor = creditor;
        if (m_book.rule(creditor) == named)
            return true;
    }
    Bills::Book next = m_book;
    if (rule) {
        Bills::Rule named = *rule;
        named.creditor = creditor;
        if (!next.set(named))
            return false;
    } else if (!next.remove(creditor)) {
        return true;
    }
    CreditorStore& store = m_store();
    const WriteResult written =
        store.holdsSections() ? store.setSection(RulesTag, next.bytes()) : Bills::writeFile(m_files.billRules(), next);
    if (!written) {
        tellWriteFailed(m_services.prompter, FailedWrite::BillRules);
        return false;
    }
    m_book = next;
    refresh();
    return true;
}

void BillsCommands::listEncrypted() {
    // The rules move into the encrypted list; the plain file goes only once they are in it.
    const Bills::Book plain = Bills::readFile(m_files.billRules());
    if (plain.isEmpty() || !m_store().holdsSections())
        return;
    if (!m_store().setSection(RulesTag, plain.bytes())) {
        tellWriteFailed(m_services.prompter, FailedWrite::BillRules);
        return;
    }
    QFile::remove(m_files.billRules());
    m_book = plain;
}

bool BillsCommands::beforeListDecrypted() {
    // The plain list has no place for the rules: they are written to their own file before the encrypted
    // list goes, and that file goes again if the list stays encrypted.
    m_decryptedRules = m_store().section(RulesTag);
    if (m_decryptedRules.isEmpty())
        return true;
    if (!Bills::writeFile(m_files.billRules(), Bills::Book::parse(m_decryptedRules))) {
        tellWriteFailed(m_services.prompter, FailedWrite::BillRules);
        return false;
    }
    return true;
}

void BillsCommands::listDecryptEnded(bool decrypted) {
    if (!decrypted && !m_decryptedRules.isEmpty())
        QFile::remove(m_files.billRules());
    m_decryptedRules.clear();
    m_book = readBook();
    refresh();
}
