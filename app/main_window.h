#pragma once

#include "prefs/pref_items.h"
#include "store/data_folder.h"
#include "store/payment_filter.h"
#include "store/payment_grid.h"

#include <functional>
#include <memory>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

struct Services;
class BillsCommands;
class DuePanel;
class EntryArea;
class ExportCommand;
class ImportCommand;
class FindBar;
class DetailsArea;
class CaptionLabel;
class ChartsWindow;
class CreditorCommands;
class CreditorListSwitch;
class CreditorStore;
class DetailCaptions;
class GridArea;
class Housekeeping;
class StorageCommands;
class MainMenus;
class Prefs;
class RecordEntry;
class QFrame;
class QMenu;
class QTableView;
class PrintCommands;
class PrintDialogs;
struct PrintContext;

// The main window: it owns the run-time state (preferences, grid, creditor lists, focus-aid colours) and
// assembles the areas that show and change it.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load step: preferences, today's date, the grid, the log and the creditor list.
    void Form_Load();

    // Commands.
    void AddCreditor();
    void AddPaymentRecord();
    void RemovePaymentRecord();
    void ApplyWindowPreferences();
    // Window modes.
    void ToggleAlwaysOnTop();
    // The Window menu's and toolbar's "on top": the wish flips, then the mode follows it.
    void chooseAlwaysOnTop();
    void ExpandWindow();
    void ShrinkWindow();
    bool isOnTop() const;
    bool OnTopWanted() const { return m_onTopWanted; }
    void showAbout();
    void showReports();
    // The charts window, opened once and brought to the front after.
    void showCharts();
    ChartsWindow* charts() const;
    void openHelp();
    void openSettings();
    // The print dialog and the preview are the system's unless a test puts its own in their place.
    void setPrintDialogs(PrintDialogs& dialogs) { m_printDialogs = &dialogs; }

    // Shows the records of a log file; an empty path means the program's own log, and is set to it.
    PaymentGrid::LoadResult LoadPaymentLog(QString& path);
    void LoadCreditorList();
    // Where the creditor list is kept: the scrambled file unless an opened vault is set here, before the load
    // step reads the list.
    void setCreditorStore(std::unique_ptr<CreditorStore> store);
    CreditorStore& creditorStore() { return *m_creditors; }
    CreditorCommands* creditorCommands() const { return m_creditorCommands; }

    PaymentGrid& grid() { return m_grid; }
    // The rows of the grid the view shows: all, or those the find box lets through.
    PaymentFilter& filter() { return m_filter; }
    FindBar* findBar() const { return m_findBar; }
    const PrefItems& prefItems() const { return m_prefs; }
    const QStringList& creditorEntries() const { return List1; }
    const ProgramFiles& files() const { return m_files; }
    const QString& startMinute() const { return StartMinute; }
    int focusColor() const { return FocusColor; }
    int noFocusColor() const { return NoFocusColor; }

    EntryArea* entry() const { return m_entry; }
    DetailsArea* details() const { return m_details; }
    RecordEntry* recordEntry() const { return m_recordEntry; }
    MainMenus* menus() const { return m_menus; }
    StorageCommands* storage() const { return m_storage; }
    ExportCommand* exportCommand() const { return m_export; }
    ImportCommand* importCommand() const { return m_import; }
    Housekeeping* housekeeping() const { return m_housekeeping; }
    BillsCommands* bills() const { return m_bills; }
    DuePanel* duePanel() const { return m_duePanel; }
    GridArea* gridArea() const { return m_gridArea; }
    DetailCaptions* captions() const { return m_captions; }
    QTableView* FlexGr = nullptr;
    QFrame* topBack = nullptr;
    QFrame* SortBack = nullptr;
    QFrame* GridBack = nullptr;
    CaptionLabel* Picture2 = nullptr; // the quit picture

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildMenus(QWidget& strip);
    // Another window that must not be covered: the on-top mode is dropped while it is shown and comes back
    // after, if it is still wanted.
    void dropOnTopWhile(const std::function<void()>& showAndWait);
    // The Settings command is over, saved or not.
    void settingsEnded();
    void buildAreas();
    void SetUpPaymentGrid();
    void setPanelColor(QFrame* panel, int rgb);
    // Colours the focus aids: the area that has the focus in FocusColor, the others in NoFocusColor.
    void ShowFocusAids(bool gridHasFocus);
    void syncGridCurrentCell(int row, int column);
    // After the view's rows changed all at once (another filter, another load), it has a current cell again.
    void keepCurrentShown();
    QString titleText(bool hovered) const;
    PrintContext printContext() const;
    // Print, preview or PDF of the records the grid shows; the command's caption heads its question.
    void printRecords(const QString& command, const std::function<void(PrintCommands&)>& run);

    Services& m_services;
    ProgramFiles m_files;
    PaymentGrid m_grid;
    PaymentFilter m_filter{m_grid};
    PrefItems m_prefs;
    QStringList List1; // every creditor entry, plain, in file order
    std::unique_ptr<CreditorStore> m_creditors;
    std::unique_ptr<CreditorListSwitch> m_listForm;
    QString StartMinute;
    int FocusColor = 65280;
    int NoFocusColor = 255;

    EntryArea* m_entry = nullptr;
    DetailsArea* m_details = nullptr;
    RecordEntry* m_recordEntry = nullptr;
    GridArea* m_gridArea = nullptr;
    DetailCaptions* m_captions = nullptr;
    CreditorCommands* m_creditorCommands = nullptr;
    FindBar* m_findBar = nullptr;
    StorageCommands* m_storage = nullptr;
    ExportCommand* m_export = nullptr;
    ImportCommand* m_import = nullptr;
    Housekeeping* m_housekeeping = nullptr;
    DuePanel* m_duePanel = nullptr;
    BillsCommands* m_bills = nullptr;
    QString m_titleNote; // which stored copy the grid shows, if any
    MainMenus* m_menus = nullptr;
    QPointer<Prefs> m_settings; // the preferences dialog while it is open
    QPointer<ChartsWindow> m_charts;
    PrintDialogs* m_printDialogs = nullptr;
    bool m_onTopWanted = false;
    bool m_onTop = false; // the menu's check mark shows it
};
