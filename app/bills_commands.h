#pragma once

#include "store/bill_rules.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

class CreditorStore;
class DetailsArea;
class DueNotifier;
class DuePanel;
class EntryArea;
class PaymentGrid;
class ProgramFiles;
class QWidget;
class RecordEntry;
struct Services;

// The bills that come due: the creditors' due rules, where they are kept (bills.dat, or the encrypted
// creditor list while it is on), the Due panel's lines, Pay and Go, the day's change while the program runs,
// and the notification outside the window.
class BillsCommands final : public QObject {
    Q_OBJECT

public:
    BillsCommands(DuePanel& panel, EntryArea& entry, DetailsArea& details, RecordEntry& recordEntry,
                  const PaymentGrid& grid, const ProgramFiles& files, std::function<CreditorStore&()> store,
                  Services& services, QObject* parent = nullptr);
    ~BillsCommands() override;

    // Reads the rules. What is due today is shown (and notified) once the given widget has first been painted:
    // the look through the log then adds nothing to the time until the window shows the records.
    void load(QWidget* paintedFirst);
    // The first look through the log has been made.
    bool ready() const { return m_ready; }
    // Each housekeeping tick: a new day shows the bills of the new day, and notifies them.
    void watchDay();
    // Window > Bills: the panel shows every rule with its next date, due or not.
    void showEveryRule();
    void showDueOnly();
    void Pay(const QString& creditor);
    void Go(const QString& creditor);

    std::optional<Bills::Rule> rule(const QString& creditor) const { return m_book.rule(creditor); }
    // Sets (or with none, takes away) a creditor's rule and writes the rules; false, and the user told, when
    // they could not be written.
    bool setRule(const QString& creditor, const std::optional<Bills::Rule>& rule);

    // The creditor list's form changes: the rules go with it, into the encrypted list and out of it again.
    void listEncrypted();
    bool beforeListDecrypted();
    void listDecryptEnded(bool decrypted);

    void setNotifier(std::unique_ptr<DueNotifier> notifier);
    // The built-in browser, where the program has one; otherwise the login page opens in the desktop's.
    void setOpenLoginPage(std::function<void()> open) { m_openLoginPage = std::move(open); }
    // Brings the main window to the front (a click on the notification).
    void setShowWindow(std::function<void()> show) { m_showWindow = std::move(show); }

    const Bills::Book& book() const { return m_book; }
    QList<Bills::Bill> shownBills() const { return m_shown; }
    // While Store > Recover shows a stored copy in the grid, the bills are still those of the log: the
    // payments last found in it stand until the log is shown again.
    void setShowingStoredCopy(bool storedCopy);

    // A change of the grid waits to be looked at.
    bool refreshPending() const { return m_refreshTimer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void firstLook();
    void scheduleRefresh();
    void refreshFor(int firstModelRow, int lastModelRow);
    static bool busyElsewhere();
    void refresh();
    void notifyDue();
    void chooseCreditor(const QString& creditor);
    Bills::Book readBook() const;
    // The payment dates of each rule: from the grid while it shows the log, else as last found in it.
    std::vector<std::vector<QDate>> paymentsOf(const QList<Bills::Rule>& rules);

    DuePanel& m_panel;
    EntryArea& m_entry;
    DetailsArea& m_details;
    RecordEntry& m_recordEntry;
    const PaymentGrid& m_grid;
    const ProgramFiles& m_files;
    std::function<CreditorStore&()> m_store;
    Services& m_services;
    std::unique_ptr<DueNotifier> m_notifier;
    std::function<void()> m_openLoginPage;
    std::function<void()> m_showWindow;

    Bills::Book m_book;
    QList<Bills::Bill> m_shown;
    QDate m_today;
    QSet<QString> m_notified; // the bills told of today: creditor and due date
    QByteArray m_decryptedRules;
    bool m_everyRule = false;
    QTimer m_refreshTimer;
    QSet<QByteArray> m_ruledNames; // the creditors with a rule, as the log's bytes
    bool m_ready = false;
    bool m_storedCopy = false;
    QHash<QString, std::vector<QDate>> m_logPayments; // by creditor, as the log last held them
};
