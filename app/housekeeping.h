#pragma once

#include <functional>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class PaymentGrid;
class QAction;
class QComboBox;
class QLineEdit;
class StorageCommands;
struct PrefItems;
struct Services;

// The main window's periodic work, on one 500 ms timer: the Add button's entries follow what is typed, the
// program ends after the chosen minutes, and at the start of a year the log is stored away and a new one
// begun. Also what follows a save of the preferences dialog.
class Housekeeping final : public QObject {
    Q_OBJECT

public:
    // The entry boxes whose texts decide the Add entries: creditor, amount and confirmation.
    struct EntryBoxes {
        QComboBox* Combo1 = nullptr;
        QLineEdit* amount = nullptr;
        QLineEdit* confirmation = nullptr;
    };

    // Timer1 runs from construction on; until noteLoadTime() its ticks only set the Add entries.
    Housekeeping(Services& services, const PrefItems& prefs, PaymentGrid& grid, StorageCommands& storage,
                 EntryBoxes boxes, QObject* parent = nullptr);

    // The "&Creditor" and "&Record" entries that each tick enables or disables; either may be null.
    void setAddEntries(QAction* creditor, QAction* record);
    // What the refresh does to the window: put it back on top, and apply the preferences again.
    void setWindowActions(std::function<void()> putOnTop, std::function<void()> applyPreferences);
    // Runs at every tick once the window is loaded: what depends on the day looks whether it has changed.
    void setDayWatch(std::function<void()> watch) { m_dayWatch = std::move(watch); }
    // The automatic shut-down counts from the beginning of the minute in which the window was loaded.
    void noteLoadTime(const QDateTime& loadedAt);

    void Timer1_Timer();

    // The preferences dialog saved a record: back on top when the Settings command took the window out of
    // the band, and the preferences applied again.
    void preferencesSaved();

    // Set by the Settings command when it takes the window out of the on-top band.
    void setRestoreOnTop(bool restore) { RestoreOnTop = restore; }
    bool restoreOnTop() const { return RestoreOnTop; }
    bool annualStorageDone() const { return AnnualStorageDone; }
    const QString& startMinute() const { return StartMinute; }
    const QTimer& timer() const { return Timer1; }

private:
    void enableAddEntries();
    bool shutDownWhenDue();
    void storeAtYearStart();

    Services& m_services;
    const PrefItems& m_prefs;
    PaymentGrid& m_grid;
    StorageCommands& m_storage;
    EntryBoxes m_boxes;
    QPointer<QAction> m_creditorEntry;
    QPointer<QAction> m_recordEntry;
    std::function<void()> m_putOnTop;
    std::function<void()> m_applyPreferences;
    std::function<void()> m_dayWatch;

    QTimer Timer1;
    QDateTime m_loadedAt;
    QString StartMinute;
    bool AnnualStorageDone = false;
    bool RestoreOnTop = false;
};
