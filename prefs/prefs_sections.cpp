/*
 * Builds the six parts of the preferences dialog, each a group box or frame that owns and lays out
 * its controls. Every section answers the same two calls: showItem sets its controls from one slot
 * when the dialog reads the record, and storeItems writes all its slots back. Where a check box
 * governs other controls, its handler is connected to stateChanged, so a state applied by showItem
 * runs the same rules as a click. The Password section keeps the stored password and whether it is
 * to be dropped, and the Security section reads both to decide whether list encryption is
 * possible.
 */
#include "prefs/prefs_sections.h"

#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/shell.h"
#include "platform/windows_rgb.h"
#include "prefs/asterisk_style.h"
#include "prefs/prefs_rules.h"
#include "prefs/prefs_widgets.h"
#include "store/data_folder.h"
#include "store/storage_rules.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace PrefsWidgets;

namespace {

// Dark text on light colours, light text on dark ones.
bool isLight(const QColor& color) {
    // Weighted brightness with the 299/587/114 luma weights, on a scale up to 255000; anything
    // above 140000 counts as light. Example: white gives 255000 and is light, while pure blue
    // gives 114*255 = 29070 and is dark.
    return 299 * color.red() + 587 * color.green() + 114 * color.blue() > 140000;
}

int numberOr(const PrefItems& items, PrefItems::Slot slot, int fallback) {
    // A slot whose text is not a number gives the fallback: 0 (unchecked) for the check boxes and
    // the built-in colour for the colour buttons.
    return items.number(slot).value_or(fallback);
}

} // namespace

StorageSection::StorageSection(Services& services, QWidget* parent)
    : QGroupBox(QStringLiteral("Storage"), parent)
    , m_services(services) {
    Check1 = checkBox(QStringLiteral("Check1"), QStringLiteral("Automatically Store Data Base on Jan 1st"), this);
    Check2 = checkBox(QStringLiteral("Check2"), QStringLiteral("Use Year as Filename for DB Storage"), this);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAccessibleName(QStringLiteral("File name"));
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Browse"), this);
    Command2->setToolTip(QStringLiteral("Browse for the storage filename"));
    Command2->setAccessibleName(Command2->toolTip());
    // Typed text is held to storableStorageName, which also refuses a folder separator.
    new TextGuard(Text2, services.prompter, PrefsRules::storableStorageName);

    grid = new QGridLayout(this);
    grid->addWidget(Check1, 0, 0, 1, 3);
    grid->addWidget(Check2, 1, 0, 1, 3);
    // Kept in boxCaption so that the dialog can match its width to the other groups' captions.
    boxCaption = caption(QStringLiteral("File &name:"), Text2, this);
    grid->addWidget(boxCaption, 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addWidget(Command2, 2, 2);
    grid->setColumnStretch(1, 1);

    // Connected to stateChanged rather than clicked, so the rule also runs when showItem or
    // confirmStorageName sets the box.
    connect(Check2, &QCheckBox::stateChanged, this, &StorageSection::Check2_Click);
    connect(Command2, &QPushButton::clicked, this, &StorageSection::Command2_Click);
    // The defaults before a record is read: both boxes on, which leaves the name box empty and
    // disabled.
    Check1->setChecked(true);
    Check2->setChecked(true);
    Check2_Click();
}

void StorageSection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    // Only the three storage slots are handled. The dialog offers every slot to every section, so
    // any other slot passes through untouched.
    if (slot == PrefItems::Jan1)
        setState(Check1, numberOr(items, slot, 0));
    else if (slot == PrefItems::UsYr)
        setState(Check2, numberOr(items, slot, 0));
    else if (slot == PrefItems::JanN)
        Text2->setText(items.storageName());
}

void StorageSection::storeItems(PrefItems& items) const {
    items.setState(PrefItems::Jan1, stateOf(Check1));
    items.setState(PrefItems::UsYr, stateOf(Check2));
    items.setText(PrefItems::JanN, Text2->text());
}

bool StorageSection::confirmStorageName() {
    // Nothing needs confirming when a name is given or the year is used. A grey (partially
    // checked) year box does not count as checked.
    if (!Text2->text().isEmpty() || Check2->checkState() == Qt::Checked)
        return true;
    const Prompt::Answer answer = m_services.prompter.ask(
        {QStringLiteral("No value assigned for Storage Filename. Click Ok to keep the default filename"),
         QStringLiteral("Configuration Error"), Prompt::Buttons::OkCancel, Prompt::Icon::None});
    // Cancel keeps the dialog open with nothing stored. Ok falls back to the year name by checking
    // Check2, whose handler clears and disables the name box.
    if (answer != Prompt::Answer::Ok)
        return false;
    Check2->setChecked(true);
    return true;
}

void StorageSection::Check2_Click() {
    // Only a fully checked box counts; a grey state leaves the name box editable.
    const bool dated = Check2->checkState() == Qt::Checked;
    if (dated)
        Text2->clear();
    Text2->setEnabled(!dated);
    Command2->setEnabled(!dated);
}

void StorageSection::Command2_Click() {
    Prompt::FileRequest request;
    request.title = QStringLiteral("Storage Filename");
    // The file dialog opens in the data folder, where the storage copy is written.
    request.directory = ProgramFiles(m_services.programFolder).DataFolder();
    request.filter = QStringLiteral("Data base (*.db);;All files (*)");
    const QString chosen = m_services.prompter.openFile(request);
    if (chosen.isEmpty())
        return;
    // The storage copy always lands in the data folder: only the name is kept, a full path could never
    // be stored under.
    const QString name = QFileInfo(chosen).fileName();
    // A name with a separator or an unstorable character is refused, and the box keeps its earlier
    // text.
    if (!PrefsRules::storableStorageName(name)) {
        m_services.prompter.inform(QStringLiteral("Character not permited"));
        return;
    }
    Text2->setText(name);
}

BackupSection::BackupSection(Services& services, QWidget* parent)
    : QGroupBox(QStringLiteral("Back-up"), parent)
    , m_services(services) {
    Check3 = checkBox(QStringLiteral("Check3"), QStringLiteral("Back Up Data Base monthly"), this);
    Label1 = new PathLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Back-up file"));
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Browse"), this);
    Command1->setToolTip(QStringLiteral("Browse for the back-up file"));
    Command1->setAccessibleName(Command1->toolTip());

    grid = new QGridLayout(this);
    grid->addWidget(Check3, 0, 0, 1, 3);
    boxCaption = caption(QStringLiteral("Back-up &file:"), Command1, this);
    grid->addWidget(boxCaption, 1, 0);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(Command1, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(Command1, &QPushButton::clicked, this, &BackupSection::Command1_Click);
    Check3->setChecked(true);
    // The default is shown before the record is read; showItem replaces it when the record holds a
    // backup path.
    setBackupPath(PrefsRules::defaultBackupPath());
}

void BackupSection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    if (slot == PrefItems::MnBK)
        setState(Check3, numberOr(items, slot, 0));
    else if (slot == PrefItems::MBKF)
        setBackupPath(items.backupPath());
}

void BackupSection::storeItems(PrefItems& items) const {
    items.setState(PrefItems::MnBK, stateOf(Check3));
    // The path is stored as it was chosen, not as the label's resolved file, so an empty path or a
    // folder stays that way in the record.
    items.setText(PrefItems::MBKF, m_backupPath);
}

void BackupSection::setBackupPath(const QString& chosen) {
    m_backupPath = chosen;
    // A stored folder, or nothing at all, is kept as it was chosen: what is shown is where it leads.
    Label1->setPath(Storage::backupFile(chosen, ProgramFiles(m_services.programFolder)));
}

void BackupSection::Command1_Click() {
    // The dialog starts at the file the backup goes to now.
    const QFileInfo current(Label1->text());
    Prompt::FileRequest request;
    request.title = QStringLiteral("Back Up Data Base to");
    request.filter = QStringLiteral("Back-up files (*.bak);;All files (*)");
    request.directory = current.absolutePath();
    request.suggestedName = current.fileName();
    // A file that need not exist yet: the back-up creates it.
    const QString chosen = m_services.prompter.saveFile(request);
    if (chosen.isEmpty())
        return;
    // The whole chosen path must fit the record. When it is refused, the previous path stays in
    // place.
    if (!PrefsRules::storableText(chosen)) {
        m_services.prompter.inform(QStringLiteral("Character not permited"));
        return;
    }
    setBackupPath(chosen);
}

OptionsSection::OptionsSection(Services& services, QWidget* parent)
    : QGroupBox(QStringLiteral("Options"), parent) {
    Check5 = checkBox(QStringLiteral("Check5"), QStringLiteral("Disable Delete"), this);
    Check7 = checkBox(QStringLiteral("Check7"), QStringLiteral("Allow Duplicated Confirmation Numbers"), this);
    Check8 = checkBox(QStringLiteral("Check8"), QStringLiteral("Never Show Passwords"), this);
    Check6 = checkBox(QStringLiteral("Check6"), QStringLiteral("Always On Top At Launch"), this);
    Check4 = checkBox(QStringLiteral("Check4"), QStringLiteral("Auto Shut Down"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Auto Shut Down minutes"));
    Text1->setAlignment(Qt::AlignRight);
    // Wide enough for five digits, plus room for the frame.
    Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    Label2 = new QLabel(QStringLiteral("min"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(Text1);
    // Typed minutes are held to storableText.
    new TextGuard(Text1, services.prompter, PrefsRules::storableText);
    // The filter watches Text1 so that leaving the box can correct the minutes.
    Text1->installEventFilter(this);

    auto* box = new QVBoxLayout(this);
    for (QCheckBox* check : {Check5, Check7, Check8, Check6})
        box->addWidget(check);
    auto* shutDown = new QHBoxLayout;
    shutDown->addWidget(Check4);
    shutDown->addSpacing(8);
    shutDown->addWidget(Text1);
    shutDown->addWidget(Label2);
    shutDown->addStretch(1);
    box->addLayout(shutDown);
    box->addStretch(1);

    // The defaults before a record is read: ten minutes, duplicates allowed, and on top at launch.
    Text1->setText(QStringLiteral("10"));
    Check7->setChecked(true);
    Check6->setChecked(true);
}

void OptionsSection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    // Each check slot maps to its box; the minutes slot is handled after the loop, as text.
    const std::pair<PrefItems::Slot, QCheckBox*> checks[] = {
        {PrefItems::DBdl, Check5}, {PrefItems::Shut, Check4}, {PrefItems::Dupl, Check7},
        {PrefItems::NPas, Check8}, {PrefItems::ontp, Check6},
    };
    for (const auto& [owned, box] : checks) {
        if (slot == owned)
            setState(box, numberOr(items, slot, 0));
    }
    if (slot == PrefItems::ShTm)
        Text1->setText(items.shutDownMinutes());
}

void OptionsSection::storeItems(PrefItems& items) const {
    items.setState(PrefItems::DBdl, stateOf(Check5));
    items.setState(PrefItems::Shut, stateOf(Check4));
    // The minutes are stored as typed; SavePreferences raises them to 2 when needed.
    items.setText(PrefItems::ShTm, Text1->text());
    items.setState(PrefItems::Dupl, stateOf(Check7));
    items.setState(PrefItems::NPas, stateOf(Check8));
    items.setState(PrefItems::ontp, stateOf(Check6));
}

bool OptionsSection::eventFilter(QObject* watched, QEvent* event) {
    // Switching to another program, or a message box over the dialog, is not leaving the box.
    if (watched == Text1 && m_focusChanges.byPerson(watched, event) && event->type() == QEvent::FocusOut)
        Text1_LostFocus();
    return QGroupBox::eventFilter(watched, event);
}

void OptionsSection::Text1_LostFocus() {
    const QString minutes = PrefsRules::minutesText(Text1->text());
    // The text is set only when it changes, so a correct text keeps its cursor and undo history.
    if (minutes != Text1->text())
        Text1->setText(minutes);
}

PasswordSection::PasswordSection(Services& services, QWidget* parent)
    : QGroupBox(QStringLiteral("Password"), parent)
    , m_services(services) {
    Check13 = checkBox(QStringLiteral("Check13"), QStringLiteral("Password Required to Start Quorvane"), this);
    Check10 = checkBox(QStringLiteral("Check10"), QStringLiteral("Preferences Requires Password"), this);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setAccessibleName(QStringLiteral("New password"));
    // Each password box gets its own AsteriskStyle, parented to that box so that it is deleted
    // with it.
    auto* asterisks = new AsteriskStyle;
    asterisks->setParent(Text3);
    Text3->setStyle(asterisks);
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    Text4->setAccessibleName(QStringLiteral("Confirm password"));
    auto* confirmAsterisks = new AsteriskStyle;
    confirmAsterisks->setParent(Text4);
    Text4->setStyle(confirmAsterisks);
    Check11 = checkBox(QStringLiteral("Check11"), QStringLiteral("mask"), this);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label4 = new QLabel(QStringLiteral("Security breach log"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Delete"), this);
    Command6->setToolTip(QStringLiteral("Delete the security breach log"));
    Command6->setAccessibleName(Command6->toolTip());
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("Show"), this);
    Command7->setToolTip(QStringLiteral("Show the security breach log"));
    Command7->setAccessibleName(Command7->toolTip());
    // Both boxes drop ":" and "|" and refuse text the record cannot store.
    new TextGuard(Text3, services.prompter, PrefsRules::storableText, PrefsRules::withoutPasswordSeparators);
    new TextGuard(Text4, services.prompter, PrefsRules::storableText, PrefsRules::withoutPasswordSeparators);

    // The grid has no parent here; it joins the section through row, further down.
    grid = new QGridLayout;
    grid->addWidget(Check13, 0, 0, 1, 3);
    grid->addWidget(Check10, 1, 0, 1, 3);
    boxCaption = caption(QStringLiteral("New pass&word:"), Text3, this);
    grid->addWidget(boxCaption, 2, 0);
    grid->addWidget(Text3, 2, 1);
    grid->addWidget(Check11, 2, 2);
    grid->addWidget(caption(QStringLiteral("Confi&rm:"), Text4, this), 3, 0);
    grid->addWidget(Text4, 3, 1);
    grid->addWidget(Label5, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    auto* breachButtons = new QHBoxLayout;
    breachButtons->addWidget(Command6);
    breachButtons->addWidget(Command7);
    breachButtons->addStretch(1);
    auto* breachLog = new QVBoxLayout;
    breachLog->addWidget(Label4);
    breachLog->addLayout(breachButtons);
    breachLog->addStretch(1);
    auto* row = new QHBoxLayout(this);
    // The 3-to-2 stretch gives the password boxes the wider share.
    row->addLayout(grid, 3);
    row->addSpacing(6);
    row->addWidget(divider);
    row->addSpacing(6);
    row->addLayout(breachLog, 2);

    // Rules that hold the dependent controls to their check boxes; they run on every change of state, also
    // when the stored record sets a box.
    connect(Check10, &QCheckBox::stateChanged, this, &PasswordSection::Check10_Click);
    connect(Check11, &QCheckBox::stateChanged, this, &PasswordSection::Check11_Click);
    connect(Check13, &QCheckBox::stateChanged, this, &PasswordSection::Check13_Click);
    connect(Command6, &QPushButton::clicked, this, &PasswordSection::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &PasswordSection::Command7_Click);
    // A change to either requirement box or to the new password signals passwordStateChanged; the
    // dialog connects this to the Security section's followPassword.
    for (QCheckBox* box : {Check10, Check13})
        connect(box, &QCheckBox::stateChanged, this, &PasswordSection::passwordStateChanged);
    connect(Text3, &QLineEdit::textChanged, this, &PasswordSection::passwordStateChanged);
    // Checking the mask box fires its handler. Check10_Click and Check13_Click then run with both
    // boxes off, which disables the password boxes and marks the password dropped.
    Check11->setChecked(true);
    Check10_Click();
    Check11_Click();
    Check13_Click();
    // Reset because no record has been read yet, so there is no stored password being removed.
    m_dropped = false;
    showPasswordState();
}

void PasswordSection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    // Setting Check10 or Check13 runs their handlers, which may mark the password dropped. The
    // Password item follows Pass and PssL in the record, so reading it clears that mark again.
    if (slot == PrefItems::Pass) {
        setState(Check10, numberOr(items, slot, 0));
    } else if (slot == PrefItems::PssL) {
        setState(Check13, numberOr(items, slot, 0));
    } else if (slot == PrefItems::Password) {
        // Held without its prefix, as password() returns it.
        m_stored = items.password();
        m_dropped = false;
        showPasswordState();
        Q_EMIT passwordStateChanged();
    }
}

void PasswordSection::storeItems(PrefItems& items) const {
    items.setState(PrefItems::Pass, stateOf(Check10));
    items.setState(PrefItems::PssL, stateOf(Check13));
    // A dropped password is stored empty. Otherwise the stored one is written back unchanged, and
    // the dialog replaces it with a new hash only when one was typed.
    items.setPassword(m_dropped ? QString() : m_stored);
}

bool PasswordSection::wantsPassword() const {
    // Only a fully checked box counts; a grey one asks for no password.
    return Check10->checkState() == Qt::Checked || Check13->checkState() == Qt::Checked;
}

bool PasswordSection::hasPassword() const {
    // A password is present when one is wanted and either a stored one is kept or a new one has
    // been typed.
    return wantsPassword() && ((!m_dropped && !m_stored.isEmpty()) || !Text3->text().isEmpty());
}

QString PasswordSection::newPassword() const {
    // Typed text counts only while a password is wanted; with both boxes off, it is ignored.
    return wantsPassword() ? Text3->text() : QString();
}

bool PasswordSection::changesPassword() const {
    // True when a new password has been typed or a stored one is being dropped; the dialog then
    // asks for the current password first.
    return !newPassword().isEmpty() || (m_dropped && !m_stored.isEmpty());
}

bool PasswordSection::confirmNewPassword() {
    // With no password wanted, the two boxes are not compared at all.
    if (!wantsPassword() || Text3->text() == Text4->text())
        return true;
    m_services.prompter.ask({QStringLiteral("The new password and its confirmation are not the same. Type the "
                                            "new password again in both boxes."),
                             QStringLiteral("Password"), Prompt::Buttons::Ok, Prompt::Icon::Exclamation});
    // The confirmation is cleared and the new password selected, so that both are typed again.
    Text4->clear();
    Text3->setFocus();
    Text3->selectAll();
    return false;
}

void PasswordSection::showPasswordState() {
    // With nothing stored, dropping changes nothing, so "No password is set" is shown before the
    // dropped state is checked.
    if (m_stored.isEmpty())
        Label5->setText(QStringLiteral("No password is set."));
    else if (m_dropped)
        Label5->setText(QStringLiteral("The password is removed when you click Ok."));
    else
        Label5->setText(QStringLiteral("A password is set. Type a new one to change it."));
}

void PasswordSection::Check10_Click() {
    // Turning Check10 off drops the password only while Check13 is off too, since the start
    // password still needs it otherwise.
    if (Check10->checkState() == Qt::Checked) {
        Check11->setEnabled(true);
        Text3->setEnabled(true);
        Text4->setEnabled(true);
    } else if (Check13->checkState() != Qt::Checked) {
        Text3->clear();
        Text4->clear();
        Text3->setEnabled(false);
        Text4->setEnabled(false);
        Check11->setEnabled(false);
        // Turning either box back on leaves m_dropped set; only showItem of the Password slot
        // clears it.
        m_dropped = true;
        showPasswordState();
    }
}

void PasswordSection::Check11_Click() {
    // Both boxes share one echo mode: a checked mask box hides their text.
    const QLineEdit::EchoMode mode = Check11->checkState() == Qt::Checked ? QLineEdit::Password : QLineEdit::Normal;
    Text3->setEchoMode(mode);
    Text4->setEchoMode(mode);
}

void PasswordSection::Check13_Click() {
    if (Check13->checkState() == Qt::Checked) {
        Check11->setEnabled(true);
        Text3->setEnabled(true);
        Text4->setEnabled(true);
        // The start password is the preferences' password too.
        Check10->setChecked(true);
    } else if (Check10->checkState() != Qt::Checked) {
        Text3->setEnabled(false);
        Text4->setEnabled(false);
        Text3->clear();
        Text4->clear();
        // The same drop as in Check10_Click, taken when the start box goes off while Check10 is
        // already off.
        m_dropped = true;
        showPasswordState();
    }
}

void PasswordSection::Command6_Click() {
    // The prompt reports the result of the deletion; nothing else in the section changes.
    if (PrefsRules::DeleteBreachLog(ProgramFiles(m_services.programFolder)))
        m_services.prompter.ask({QStringLiteral("Action successful")});
    else
        m_services.prompter.fail(QStringLiteral("Failed to delete"), Prompt::programTitle());
}

void PasswordSection::Command7_Click() {
    const ProgramFiles files(m_services.programFolder);
    // The log is opened with the desktop's handler for the file; a missing log is reported
    // instead.
    if (PrefsRules::breachLogExists(files))
        m_services.shell.open(QUrl::fromLocalFile(files.breachLog()));
    else
        m_services.prompter.inform(QStringLiteral("Failed to open"));
}

SecuritySection::SecuritySection(Services& services, const PasswordSection& password, bool listEncrypted,
                                 QWidget* parent)
    : QGroupBox(QStringLiteral("Security"), parent)
    , m_password(password) {
    Q_UNUSED(services);
    EncryptList = checkBox(QStringLiteral("EncryptList"), QStringLiteral("Encrypt Creditor List"), this);
    EncryptList->setToolTip(QStringLiteral("Keep the creditor list encrypted with the start password"));
    // The box starts from the list's current form, not from the record, which has no item for it.
    EncryptList->setChecked(listEncrypted);
    ClipboardSeconds = new QSpinBox(this);
    ClipboardSeconds->setObjectName(QStringLiteral("ClipboardSeconds"));
    // The range is 0 to 3600 seconds, and 0 shows as "Never", matching clipboardSeconds, where 0
    // means never.
    ClipboardSeconds->setRange(0, 3600);
    ClipboardSeconds->setSuffix(QStringLiteral(" s"));
    ClipboardSeconds->setSpecialValueText(QStringLiteral("Never"));
    ClipboardSeconds->setValue(PrefItems::DefaultClipboardSeconds);
    ClipboardSeconds->setAccessibleName(QStringLiteral("Clear copied passwords after seconds"));
    clipboardCaption = caption(QStringLiteral("Clear copied &passwords after:"), ClipboardSeconds, this);

    auto* row = new QHBoxLayout(this);
    row->addWidget(EncryptList);
    row->addStretch(1);
    row->addWidget(clipboardCaption);
    row->addWidget(ClipboardSeconds);
}

void SecuritySection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    // clipboardSeconds gives the default when the item is missing or out of range.
    if (slot == PrefItems::ClrS)
        ClipboardSeconds->setValue(items.clipboardSeconds());
}

void SecuritySection::storeItems(PrefItems& items) const {
    // Always written as a number; buildRecord leaves it out when it equals the default.
    items.setText(PrefItems::ClrS, QString::number(ClipboardSeconds->value()));
}

void SecuritySection::followPassword() {
    // Encryption needs the start-password box fully checked and a password either kept or typed.
    const bool possible = m_password.Check13->checkState() == Qt::Checked && m_password.hasPassword();
    // Already encrypted, the box stays enabled so that the user can turn it off.
    EncryptList->setEnabled(possible || EncryptList->isChecked());
    // When encryption is not possible, the box is unchecked even if the list is encrypted now. On
    // Ok, the dialog reads that as turning encryption off.
    if (!possible)
        EncryptList->setChecked(false);
}

FocusAidsSection::FocusAidsSection(Services& services, QWidget* parent)
    : QFrame(parent)
    , m_services(services) {
    setObjectName(QStringLiteral("focusBand"));
    setAutoFillBackground(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    QPalette band = palette();
    // The band's background is the window colour darkened a little, set through the palette with
    // autofill so that it shows.
    band.setColor(QPalette::Window, band.color(QPalette::Window).darker(112));
    setPalette(band);
    Check12 = checkBox(QStringLiteral("Check12"), QStringLiteral("Use focus aids"), this);
    Command5[0] = button(QStringLiteral("Command5(0)"), QStringLiteral("No focus"), this);
    Command5[1] = button(QStringLiteral("Command5(1)"), QStringLiteral("Focus"), this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(Check12);
    row->addStretch(1);
    row->addWidget(Command5[0]);
    row->addWidget(Command5[1]);

    connect(Check12, &QCheckBox::stateChanged, this, &FocusAidsSection::Check12_Click);
    // One handler serves both buttons, told which one by index.
    connect(Command5[0], &QPushButton::clicked, this, [this] { Command5_Click(0); });
    connect(Command5[1], &QPushButton::clicked, this, [this] { Command5_Click(1); });
    Check12->setChecked(true);
    Check12_Click();
    // The built-in colours as Windows RGB numbers; showItem falls back to the same values.
    setBackColor(0, 255);
    setBackColor(1, 49152);
}

void FocusAidsSection::showItem(PrefItems::Slot slot, const PrefItems& items) {
    if (slot == PrefItems::NoFo) {
        setBackColor(0, numberOr(items, slot, 255));
    } else if (slot == PrefItems::SiFo) {
        setBackColor(1, numberOr(items, slot, 49152));
    } else if (slot == PrefItems::Aids) {
        setState(Check12, numberOr(items, slot, 0));
        // Called by hand after setState, so the buttons follow even when the state did not change
        // and stateChanged did not fire.
        Check12_Click();
    }
}

void FocusAidsSection::storeItems(PrefItems& items) const {
    items.setState(PrefItems::Aids, stateOf(Check12));
    // The colours are stored as the numbers last set, not read back from the buttons.
    items.setColour(PrefItems::NoFo, m_backColor[0]);
    items.setColour(PrefItems::SiFo, m_backColor[1]);
}

void FocusAidsSection::setBackColor(int index, int rgb) {
    // at() throws std::out_of_range for any index other than 0 or 1.
    m_backColor.at(size_t(index)) = rgb;
    const QColor color = fromWindowsRgb(rgb);
    const bool light = isLight(color);
    // The text colour, border, pressed shade and disabled shade all derive from the one colour, so
    // a dark choice still gets readable text.
    Command5.at(size_t(index))
        ->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                           " border-radius: 3px; padding: 4px 14px; min-width: 64px; }"
                           " QPushButton:focus { border: 2px solid palette(highlight); }"
                           " QPushButton:pressed { background-color: %4; }"
                           " QPushButton:disabled { color: %5; }")
                .arg(color.name(), light ? QStringLiteral("black") : QStringLiteral("white"), color.darker(150).name(),
                     color.darker(120).name(),
                     light ? QStringLiteral("rgba(0, 0, 0, 100)") : QStringLiteral("rgba(255, 255, 255, 120)")));
}

void FocusAidsSection::Check12_Click() {
    const bool aids = Check12->checkState() == Qt::Checked;
    // Only a fully checked box enables the colour buttons.
    Command5[0]->setEnabled(aids);
    Command5[1]->setEnabled(aids);
}

void FocusAidsSection::Command5_Click(int index) {
    // Cancelled, the button keeps its colour.
    if (const std::optional<int> chosen = m_services.prompter.chooseColor(BackColor(index)))
        setBackColor(index, *chosen);
}
