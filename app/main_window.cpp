#include "app/main_window.h"

#include "app/bills_commands.h"
#include "app/caption_label.h"
#include "app/creditor_commands.h"
#include "app/creditor_list_form.h"
#include "app/detail_captions.h"
#include "app/due_panel.h"
#include "app/entry_area.h"
#include "app/export_command.h"
#include "app/find_bar.h"
#include "app/grid_area.h"
#include "app/grid_print.h"
#include "app/housekeeping.h"
#include "app/import_command.h"
#include "app/main_menus.h"
#include "app/main_rules.h"
#include "app/record_entry.h"
#include "app/splash.h"
#include "app/storage_commands.h"
#include "app/toolbar_icons.h"
#include "app/unread_note.h"
#include "app/write_failure.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/program_exit.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "platform/windows_rgb.h"
#include "prefs/preferences.h"
#include "prefs/prefs_dialog.h"
#include "prefs/settings_command.h"
#include "reports/charts_window.h"
#include "reports/print_commands.h"
#include "reports/print_dialogs.h"
#include "reports/reports_window.h"
#include "store/creditor_list.h"
#include "store/creditor_store.h"
#include "store/date_text.h"
#include "store/log_file.h"
#include "store/storage_rules.h"
#include "widgets/character_guard.h"
#include "widgets/panel_fill.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

QFrame* focusPanel(const QString& name, const QRect& geometry, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

MainWindow::MainWindow(Services& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_files(services.programFolder)
    , m_creditors(openCreditorStore(m_files, services.prompter, QString(), /*quiet=*/true))
    , m_printDialogs(&systemPrintDialogs()) {
    setObjectName(QStringLiteral("mainfrm"));
    m_listForm = std::make_unique<CreditorListSwitch>(
        m_files, m_services.prompter, [this]() -> CreditorStore& { return *m_creditors; },
        [this](std::unique_ptr<CreditorStore> store) { setCreditorStore(std::move(store)); });
    setWindowTitle(QStringLiteral("Quorvane"));
    buildAreas();
}

MainWindow::~MainWindow() {
    // The areas' controllers watch the widgets' events and reach into the areas and the grid's records. The
    // widgets go only after this body (and the records before them), and a widget being destroyed still
    // sends events: the controllers go first, so that none of them answers from a half-destroyed window.
    delete m_housekeeping;
    delete m_bills;
    delete m_captions;
    delete m_creditorCommands;
    delete m_gridArea;
    delete m_recordEntry;
    delete m_storage;
    // The charts read the grid's records, which go before the window's children do.
    delete m_charts.data();
}

void MainWindow::buildMenus(QWidget& strip) {
    MainMenus::Commands commands;
    commands.addCreditor = [this] { AddCreditor(); };
    commands.changeCreditor = [this] { m_creditorCommands->ChangeCreditor(); };
    commands.removeCreditor = [this] { m_creditorCommands->RemoveCreditor(); };
    commands.addRecord = [this] { AddPaymentRecord(); };
    commands.remove = [this] { RemovePaymentRecord(); };
    commands.backup = [this] { m_storage->Savemnu_Click(); };
    commands.recover = [this] { m_storage->Rcovermnu_Click(); };
    commands.exportRecords = [this] { m_export->Exportmnu_Click(); };
    commands.importRecords = [this] { m_import->Importmnu_Click(); };
    commands.settings = [this] { openSettings(); };
    commands.printRecords = [this] { printRecords(QStringLiteral("Print"), &PrintCommands::print); };
    commands.previewRecords = [this] { printRecords(QStringLiteral("Print Preview"), &PrintCommands::preview); };
    commands.pdfRecords = [this] { printRecords(QStringLiteral("Save as PDF"), &PrintCommands::saveAsPdf); };
    commands.onTop = [this] { chooseAlwaysOnTop(); };
    commands.expand = [this] { ExpandWindow(); };
    commands.shrink = [this] { ShrinkWindow(); };
    commands.charts = [this] { showCharts(); };
    commands.bills = [this] { m_bills->showEveryRule(); };
    commands.reports = [this] { showReports(); };
    commands.help = [this] { openHelp(); };
    commands.about = [this] { showAbout(); };
    commands.exit = [this] { m_services.exit.exit(0); };
    m_menus = new MainMenus(*this, strip, commands);
    m_menus->Toolbar1->move(0, 2);
}

void MainWindow::buildAreas() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMouseTracking(true);
    // The areas stand at fixed places; a shorter window simply shows fewer of them.
    client->setMinimumSize(twips(7230), 0);
    setCentralWidget(client);
    setMouseTracking(true);

    // The focus aids lie behind the areas and show only as a coloured border around them.
    topBack = focusPanel(QStringLiteral("topBack"), twipsRect(15, 1050, 7200, 2175), client);
    SortBack = focusPanel(QStringLiteral("SortBack"), twipsRect(15, 3225, 7200, 280), client);
    GridBack = focusPanel(QStringLiteral("GridBack"), twipsRect(15, 3510, 7200, 2595), client);

    auto* strip = new QWidget(client);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setGeometry(twipsRect(-45, 15, 7260, 870));
    buildMenus(*strip);
    Picture2 = new CaptionLabel(QString(), strip);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setToolTip(QStringLiteral("Quit Quorvane"));
    Picture2->setAccessibleName(QStringLiteral("Quit Quorvane"));
    Picture2->setGeometry(twipsRect(6600, 285, 480, 465));
    Picture2->setPixmap(ToolbarIcons::icon(ToolbarIcons::Picture::Quit).pixmap(26, 26));
    Picture2->setAlignment(Qt::AlignCenter);
    Picture2->setCursor(Qt::PointingHandCursor);
    connect(Picture2, &CaptionLabel::clicked, this, [this] { m_services.exit.exit(0); });
    m_menus->fitToolbar(Picture2->x());

    m_entry = new EntryArea(client);
    m_entry->move(twips(75), twips(990));
    m_details = new DetailsArea(client);
    m_details->move(twips(75), twips(2070));

    FlexGr = new QTableView(client);
    FlexGr->setObjectName(QStringLiteral("FlexGr"));
    FlexGr->setAccessibleName(QStringLiteral("Payments"));
    FlexGr->setGeometry(twipsRect(75, 3210, 7080, 2835));
    FlexGr->setModel(&m_filter);
    // The header asks the selection whether each of its columns is wholly chosen, and for the empty fifth
    // column, whose cells cannot be chosen, that means looking at every row: a million at every repaint after
    // a sort or a removal. Its sections are never shown as chosen, so it gets a selection of its own that
    // stays empty.
    FlexGr->horizontalHeader()->setSelectionModel(new QItemSelectionModel(&m_filter, FlexGr->horizontalHeader()));
    FlexGr->verticalHeader()->hide();
    FlexGr->setSelectionMode(QAbstractItemView::SingleSelection);
    FlexGr->setSelectionBehavior(QAbstractItemView::SelectItems);
    FlexGr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexGr->setWordWrap(false);
    FlexGr->setAlternatingRowColors(true);
    FlexGr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont gridFont = FlexGr->font();
    gridFont.setPointSizeF(gridFont.pointSizeF() * 0.9);
    FlexGr->setFont(gridFont);
    FlexGr->setTabKeyNavigation(false);
    FlexGr->verticalHeader()->setDefaultSectionSize(FlexGr->fontMetrics().height() + 6);
    FlexGr->horizontalHeader()->setFixedHeight(twips(280) + 1);
    FlexGr->horizontalHeader()->setHighlightSections(false);
    connect(FlexGr->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (const int row = m_filter.gridRow(current.row()); current.isValid() && row > 0)
            m_grid.setCurrentCell(row, current.column());
    });
    connect(&m_grid, &PaymentGrid::currentCellChanged, this, &MainWindow::syncGridCurrentCell);
    connect(&m_filter, &QAbstractItemModel::modelReset, this, &MainWindow::keepCurrentShown);
    m_findBar = new FindBar(m_filter, *FlexGr, {FlexGr, SortBack, GridBack}, client);
    // Tab goes from the details to the find box and its choices, as they are laid out, then into the grid.
    const QList<QWidget*> findOrder = {
        m_findBar->FindBox,    m_findBar->MoreButton, m_findBar->CreditorChoice, m_findBar->LeastAmount,
        m_findBar->MostAmount, m_findBar->FromDate,   m_findBar->ToDate,         FlexGr};
    for (qsizetype i = 1; i < findOrder.size(); ++i)
        setTabOrder(findOrder.at(i - 1), findOrder.at(i));
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, m_findBar, &FindBar::focusFind);

    // What the files cannot carry is refused as it is typed.
    new CharacterGuard(m_entry->Combo1->lineEdit(), m_services.prompter, TextCodec::Field::NoSeparator);
    new CharacterGuard(m_details->Text2[0], m_services.prompter, TextCodec::Field::Free);
    new CharacterGuard(m_details->Text2[1], m_services.prompter, TextCodec::Field::NoSeparator);
    new CharacterGuard(m_details->Text2[2], m_services.prompter, TextCodec::Field::NoSeparator);
    new CharacterGuard(m_entry->Text1[3], m_services.prompter, TextCodec::Field::Free);

    setFixedWidth(twips(7230));
    resize(width(), menuBar()->sizeHint().height() + twips(6120));

    m_recordEntry = new RecordEntry(*m_entry, *m_details, m_grid, m_prefs, List1, m_files, m_services, this);
    connect(m_recordEntry, &RecordEntry::entryFocused, this, [this] {
        if (m_prefs.focusAids())
            ShowFocusAids(false);
    });
    m_gridArea = new GridArea(*FlexGr, m_grid, m_prefs, m_files, m_services, this);
    m_gridArea->filter = &m_filter;
    // A text box takes Ctrl+Z for its own undo; elsewhere it undoes the last removal.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    connect(undo, &QShortcut::activated, m_gridArea, &GridArea::UndoRemove);
    connect(m_gridArea, &GridArea::gridFocusChanged, this, &MainWindow::ShowFocusAids);
    m_captions = new DetailCaptions(*m_entry, *m_details, m_prefs, m_services.shell, this);
    m_creditorCommands = new CreditorCommands(
        *m_entry, *m_details, List1, [this]() -> CreditorStore& { return *m_creditors; }, m_services, this);

    m_storage = new StorageCommands(m_grid, m_files, m_prefs, m_services, this);
    m_export = new ExportCommand(m_filter, m_files, m_services, this);
    m_import = new ImportCommand(m_grid, m_files, m_services, *this, this);
    // While the grid shows a stored copy, the log is kept before the grid may replace it.
    m_gridArea->beforeRewrite = [this] { return m_storage->keepLogBeforeRewrite(); };
    connect(m_storage, &StorageCommands::titleNoteChanged, this, [this](const QString& note) {
        m_titleNote = note;
        setWindowTitle(titleText(windowTitle().startsWith(QStringLiteral("Quorvane - "))));
    });
    auto* unreadNote = new UnreadNote(m_grid, *FlexGr, {FlexGr, SortBack, GridBack}, client);
    m_findBar->placeWithGrid(unreadNote);
    connect(m_storage, &StorageCommands::titleNoteChanged, unreadNote,
            [this, unreadNote] { unreadNote->setShownCopy(m_storage->recoveredCopy()); });
    m_housekeeping = new Housekeeping(m_services, m_prefs, m_grid, *m_storage,
                                      {m_entry->Combo1, m_entry->Text1[2], m_entry->Text1[3]}, this);
    // Under the entry area, above the find box: the bills that are due.
    m_duePanel = new DuePanel(*FlexGr, {m_findBar, unreadNote, FlexGr, SortBack, GridBack}, client);
    // In the tab order between the creditor details (the login address is typed last) and the find box.
    m_duePanel->setTabAfter(m_details->Text2[0]);
    // The window grows by the panel's room, so that the grid keeps its rows; shrunk, it stays as it is.
    connect(m_duePanel, &DuePanel::roomChanged, this, [this](int by) {
        if (!m_menus->mnuExpand->isEnabled())
            resize(width(), height() + by);
    });
    m_bills = new BillsCommands(
        *m_duePanel, *m_entry, *m_details, *m_recordEntry, m_grid, m_files,
        [this]() -> CreditorStore& { return *m_creditors; }, m_services, this);
    m_bills->setShowWindow([this] {
        showNormal();
        raise();
        activateWindow();
    });
    m_creditorCommands->setBills(m_bills);
    m_listForm->setBills(m_bills);
    m_housekeeping->setDayWatch([this] { m_bills->watchDay(); });
    connect(m_storage, &StorageCommands::titleNoteChanged, m_bills,
            [this](const QString& note) { m_bills->setShowingStoredCopy(!note.isEmpty()); });
    m_housekeeping->setAddEntries(m_menus->item(QStringLiteral("creditor")), m_menus->item(QStringLiteral("record")));
    m_housekeeping->setWindowActions(
        [this] {
            if (!isOnTop())
                ToggleAlwaysOnTop();
        },
        [this] { ApplyWindowPreferences(); });
}

void MainWindow::syncGridCurrentCell(int row, int column) {
    // A row the filter hides has no place in the view: the view keeps its current record.
    const QModelIndex index = m_filter.index(m_filter.viewRow(row), column);
    if (index.isValid() && FlexGr->currentIndex() != index)
        FlexGr->setCurrentIndex(index);
}

void MainWindow::keepCurrentShown() {
    // The view lost its current cell with the new rows: the grid's current record if it is shown, otherwise
    // the first record shown. The view's change of current cell brings the grid's along.
    const int column = m_grid.currentColumn();
    const int viewRow = m_filter.viewRow(m_grid.currentRow());
    const QModelIndex index = m_filter.index(viewRow >= 0 ? viewRow : 0, column);
    if (index.isValid() && FlexGr->currentIndex() != index)
        FlexGr->setCurrentIndex(index);
}

void MainWindow::SetUpPaymentGrid() {
    QHeaderView* header = FlexGr->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(PaymentGrid::Creditor, twips(2000));
    // The design widths assume a narrower font than the desktop's: a date must still fit whole.
    const int dateWidth = FlexGr->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
    header->resizeSection(PaymentGrid::Date, std::max(twips(1000), dateWidth));
    header->resizeSection(PaymentGrid::Payment, twips(1000));
    header->resizeSection(PaymentGrid::Confirmation, twips(2000));
    // The empty fifth column fills the rest of the grid's width.
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void MainWindow::Form_Load() {
    FocusColor = 65280;
    NoFocusColor = 255;
    for (int k = 0; k <= 12; ++k)
        m_prefs[k] = QStringLiteral("0");
    ApplyWindowPreferences();

    m_entry->DTPicker1->setDisplayFormat(DateText::displayFormat());
    m_entry->DTPicker1->setDate(m_services.clock.today());
    m_entry->Text1[1]->setText(DateText::format(m_entry->DTPicker1->date()));

    SetUpPaymentGrid();
    EnsureCreditorFile(m_files);
    QString defaultLog;
    LoadPaymentLog(defaultLog);
    LoadCreditorList();
    m_bills->load(FlexGr->viewport());

    m_grid.setCurrentCell(1, m_grid.currentColumn());
    m_storage->backUpAtLoad();
    const QDateTime loadedAt = m_services.clock.now();
    StartMinute = MainRules::startMinute(loadedAt.time());
    m_housekeeping->noteLoadTime(loadedAt);

    if (m_prefs.focusAids()) {
        setPanelColor(GridBack, NoFocusColor);
        setPanelColor(SortBack, NoFocusColor);
        setPanelColor(topBack, FocusColor);
    }
}

void MainWindow::setPanelColor(QFrame* panel, int rgb) {
    fillPanel(panel, fromWindowsRgb(rgb));
}

void MainWindow::ApplyWindowPreferences() {
    LoadPreferences(m_services.settings, m_prefs);

    // The clipboard keeps a copied secret as long as the preferences say, from the next copy on.
    SecretClipboard::shared().setDelaySource([seconds = m_prefs.clipboardSeconds()] { return seconds; });

    const bool hidePasswords = m_prefs.neverShowPasswords();
    m_details->Text2[2]->setVisible(!hidePasswords);
    m_details->Text3->setVisible(hidePasswords);
    m_details->Check1->setEnabled(!hidePasswords);

    if (m_prefs.onTopAtLaunch() && !isOnTop())
        ToggleAlwaysOnTop();
    m_menus->mnuprefs->setEnabled(!m_prefs.settingsClosed());

    const bool aids = m_prefs.focusAids();
    for (QFrame* panel : {topBack, GridBack, SortBack})
        panel->setVisible(aids);
    if (aids) {
        NoFocusColor = m_prefs.noFocusColor();
        FocusColor = m_prefs.focusColor();
    }
}

PaymentGrid::LoadResult MainWindow::LoadPaymentLog(QString& path) {
    if (path.isEmpty())
        path = m_files.paymentLog();
    // The program's own log is never read through a link: start-up has said why the grid stays empty.
    if (path == m_files.paymentLog() && QFileInfo(path).isSymLink())
        return {};
    return m_grid.loadFile(path);
}

void MainWindow::LoadCreditorList() {
    const QStringList entries = m_creditors->entries();
    for (const QString& entry : entries) {
        List1.append(entry);
        const QString name = creditorName(entry);
        if (!name.isEmpty())
            m_entry->Combo1->addItem(name);
    }
    // The box lists the creditors; none is chosen until the user picks or types one.
    m_entry->Combo1->setCurrentIndex(-1);
}

void MainWindow::setCreditorStore(std::unique_ptr<CreditorStore> store) {
    if (store)
        m_creditors = std::move(store);
}

void MainWindow::AddCreditor() {
    QComboBox* combo = m_entry->Combo1;
    const QString name = combo->currentText();
    if (name.isEmpty())
        return;
    auto& boxes = m_details->Text2;
    for (int i : {1, 2}) {
        if (boxes[size_t(i)]->text().isEmpty())
            boxes[size_t(i)]->setText(QStringLiteral(" "));
    }
    if (combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const CreditorEntry entry{name, boxes[1]->text(), boxes[2]->text(), boxes[0]->text(), true};
    if (!m_creditors->append(entry.plain())) {
        tellWriteFailed(m_services.prompter, FailedWrite::CreditorList);
        return;
    }
    combo->addItem(name);
    List1.append(entry.plain());
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    for (QLineEdit* box : boxes)
        box->clear();
}

bool MainWindow::isOnTop() const {
    return m_onTop;
}

void MainWindow::ToggleAlwaysOnTop() {
    const bool on = !isOnTop();
    // Only the stacking hint changes: the window keeps its place and size.
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
    m_onTop = on;
    if (on)
        m_onTopWanted = true;
    m_menus->showOnTop(on);
}

void MainWindow::chooseAlwaysOnTop() {
    m_onTopWanted = !m_onTopWanted;
    ToggleAlwaysOnTop();
}

void MainWindow::ExpandWindow() {
    resize(width(), menuBar()->sizeHint().height() + twips(6120) + m_duePanel->room());
    m_menus->showExpanded(true);
}

void MainWindow::ShrinkWindow() {
    // Only the toolbar strip, the entry area and the creditor details stay in view.
    resize(width(), menuBar()->sizeHint().height() + twips(2070 + 1155) + 3);
    m_menus->showExpanded(false);
}

void MainWindow::dropOnTopWhile(const std::function<void()>& showAndWait) {
    // Only a mode that is on now is dropped, and only what this command dropped is restored.
    const bool dropped = m_onTopWanted && isOnTop();
    if (dropped)
        ToggleAlwaysOnTop();
    showAndWait();
    if (dropped && m_onTopWanted && !isOnTop())
        ToggleAlwaysOnTop();
}

void MainWindow::showAbout() {
    dropOnTopWhile([this] {
        auto* about = new Splash(m_services.shell, nullptr, this);
        about->setWindowFlag(Qt::Window);
        about->setAttribute(Qt::WA_DeleteOnClose);
        QRect frame = about->frameGeometry();
        frame.moveCenter(geometry().center());
        about->move(frame.topLeft());
        QEventLoop wait;
        connect(about, &QObject::destroyed, &wait, &QEventLoop::quit);
        about->show();
        wait.exec();
    });
}

void MainWindow::showReports() {
    ReportRequest request;
    request.logPath = m_files.paymentLog();
    // The file the monthly backup really writes, not the path as chosen (a folder, or nothing at all).
    request.backupPath = Storage::backupFile(m_prefs.backupPath(), m_files);
    request.mainFrame = frameGeometry();
    request.toolbarBottom = m_menus->Toolbar1->mapToGlobal(QPoint(0, m_menus->Toolbar1->height())).y();
    OnTopMode onTop;
    onTop.wanted = [this] { return m_onTopWanted; };
    onTop.isOnTop = [this] { return isOnTop(); };
    onTop.toggle = [this] { ToggleAlwaysOnTop(); };
    request.print = printContext();
    showReport(this, request, onTop);
}

ChartsWindow* MainWindow::charts() const {
    return m_charts;
}

void MainWindow::showCharts() {
    if (!m_charts) {
        // A window of the main window's own: it stays above it, also while the main window is on top.
        m_charts = new ChartsWindow(m_grid, m_services.clock.today(), this);
        m_charts->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_charts, &ChartsWindow::filterRequested, m_findBar, &FindBar::showQuery);
        m_charts->setPrinting(printContext());
    } else {
        m_charts->refresh(m_services.clock.today());
    }
    if (m_charts->isMinimized())
        m_charts->showNormal();
    m_charts->show();
    m_charts->raise();
    m_charts->activateWindow();
}

PrintContext MainWindow::printContext() const {
    return {&m_services.prompter, m_printDialogs, &m_services.clock, m_files.ProgramFolder(), QLocale()};
}

void MainWindow::printRecords(const QString& command, const std::function<void(PrintCommands&)>& run) {
    PrintCommands commands(
        printContext(), QStringLiteral("payments.pdf"),
        [this, command] { return GridPrint::printout(m_filter, m_services.prompter, command, m_titleNote); }, this);
    run(commands);
}

void MainWindow::openSettings() {
    Prefs* dialog = mnuprefs_Click(
        m_services, m_prefs, this,
        // After the dialog's save the housekeeping re-applies the preferences.
        [this] { m_housekeeping->preferencesSaved(); }, [this] { return isOnTop(); },
        [this] {
            ToggleAlwaysOnTop();
            m_housekeeping->setRestoreOnTop(true);
        },
        m_listForm.get());
    if (!dialog)
        settingsEnded();
    else if (dialog != m_settings)
        connect(dialog, &QDialog::finished, this, &MainWindow::settingsEnded);
    m_settings = dialog;
}

void MainWindow::settingsEnded() {
    // A save has put the window back on top already. Ended without one (cancelled, closed, the password
    // refused), the on-top mode the command took away comes back all the same.
    if (!m_housekeeping->restoreOnTop())
        return;
    m_housekeeping->setRestoreOnTop(false);
    if (!isOnTop())
        ToggleAlwaysOnTop();
}

void MainWindow::openHelp() {
    m_services.shell.open(QUrl::fromLocalFile(m_files.helpFile(QStringLiteral("help.html"))));
}

void MainWindow::AddPaymentRecord() {
    m_recordEntry->AddPaymentRecord();
}

void MainWindow::RemovePaymentRecord() {
    m_gridArea->RemovePaymentRecord();
}

void MainWindow::ShowFocusAids(bool gridHasFocus) {
    setPanelColor(topBack, gridHasFocus ? NoFocusColor : FocusColor);
    setPanelColor(GridBack, gridHasFocus ? FocusColor : NoFocusColor);
    setPanelColor(SortBack, gridHasFocus ? FocusColor : NoFocusColor);
}

QString MainWindow::titleText(bool hovered) const {
    // The title names the stored copy the grid shows, so nobody mistakes it for the log.
    if (!m_titleNote.isEmpty())
        return QStringLiteral("Quorvane - ") + m_titleNote;
    return hovered ? QStringLiteral("Quorvane - ") : QStringLiteral("Quorvane");
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QWidget* under = childAt(event->position().toPoint());
    if ((!under || under == centralWidget()) && windowTitle() != titleText(true))
        setWindowTitle(titleText(true));
    QMainWindow::mouseMoveEvent(event);
}
