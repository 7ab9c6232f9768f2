#include "prefs/prefs_dialog.h"

#include "platform/program_exit.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/password_request.h"
#include "prefs/preferences.h"
#include "prefs/prefs_sections.h"
#include "prefs/prefs_widgets.h"
#include "store/password_hash.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PrefsWidgets;

namespace {

const QString NeverShowWarning =
    QStringLiteral("If you mark this option you will not be able to modify settings in the future\r\n"
                   "In the event you need to make changes, a new installation will be needed to reset this mark");

} // namespace

Prefs::Prefs(Services& services, QWidget* mainWindow, CreditorListForm* creditorList)
    : QDialog(mainWindow)
    , m_services(services)
    , m_mainWindow(mainWindow)
    , m_creditorList(creditorList) {
    setObjectName(QStringLiteral("Prefs"));
    setWindowTitle(QStringLiteral("Preferences - Quorvane"));
    storage = new StorageSection(services, this);
    backup = new BackupSection(services, this);
    options = new OptionsSection(services, this);
    password = new PasswordSection(services, this);
    security = new SecuritySection(services, *password, creditorList && creditorList->encrypted(), this);
    focusAids = new FocusAidsSection(services, this);
    Check9 = checkBox(QStringLiteral("Check9"), QStringLiteral("Never Show This Screen Again"), this);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("&Ok"), this);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("&Cancel"), this);
    Command3->setDefault(true);

    // The warning answers the user's own click, by mouse or keyboard, not the record being shown.
    connect(Check9, &QCheckBox::clicked, this, &Prefs::Check9_Click);
    connect(Command3, &QPushButton::clicked, this, &Prefs::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Prefs::reject);

    buildLayout();
    FillPreferencesDialog(Preferences::readItems(m_services.settings));
    // Only now that the stored password is known can the Security section tell what it allows.
    security->followPassword();
    connect(password, &PasswordSection::passwordStateChanged, security, &SecuritySection::followPassword);
}

Prefs::~Prefs() {
    m_given.fill(u'\0');
    // Taken down while still shown: the main window must not stay hidden.
    showMainWindow();
}

QList<PrefsSection*> Prefs::sections() const {
    return {storage, backup, options, password, security, focusAids};
}

void Prefs::buildLayout() {
    // The captions of the storage, back-up and password groups take the same width, so that the boxes
    // beside them line up.
    const std::pair<QGridLayout*, QLabel*> captioned[] = {{storage->grid, storage->boxCaption},
                                                          {backup->grid, backup->boxCaption},
                                                          {password->grid, password->boxCaption}};
    int labelWidth = 0;
    for (const auto& [grid, label] : captioned)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (const auto& [grid, label] : captioned)
        grid->setColumnMinimumWidth(0, labelWidth);
    const int browseWidth = std::max(backup->Command1->sizeHint().width(), storage->Command2->sizeHint().width());
    backup->Command1->setFixedWidth(browseWidth);
    storage->Command2->setFixedWidth(browseWidth);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check9);
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    const int buttonWidth = std::max({Command3->sizeHint().width(), Command4->sizeHint().width(), 80});
    Command3->setFixedWidth(buttonWidth);
    Command4->setFixedWidth(buttonWidth);

    auto* columns = new QGridLayout;
    columns->addWidget(storage, 0, 0);
    columns->addWidget(backup, 1, 0);
    columns->addWidget(options, 0, 1, 2, 1);
    columns->addWidget(password, 2, 0, 1, 2);
    columns->addWidget(security, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(focusAids);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Keyboard order: group by group, top to bottom and left to right, then the buttons.
    const QList<QWidget*> order = {storage->Check1,
                                   storage->Check2,
                                   storage->Text2,
                                   storage->Command2,
                                   backup->Check3,
                                   backup->Command1,
                                   options->Check5,
                                   options->Check7,
                                   options->Check8,
                                   options->Check6,
                                   options->Check4,
                                   options->Text1,
                                   password->Check13,
                                   password->Check10,
                                   password->Text3,
                                   password->Check11,
                                   password->Text4,
                                   password->Command6,
                                   password->Command7,
                                   security->EncryptList,
                                   security->ClipboardSeconds,
                                   focusAids->Check12,
                                   focusAids->Command5[0],
                                   focusAids->Command5[1],
                                   Check9,
                                   Command3,
                                   Command4};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    storage->Check1->setFocus();
}

void Prefs::FillPreferencesDialog(const QStringList& items) {
    PrefItems stored;
    Preferences::keyedItems(items, stored, [&](PrefItems::Slot slot) {
        if (slot == PrefItems::Nprf)
            setState(Check9, stored.number(slot).value_or(0));
        for (PrefsSection* section : sections())
            section->showItem(slot, stored);
    });
}

PrefItems Prefs::values() const {
    PrefItems values;
    for (const PrefsSection* section : sections())
        section->storeItems(values);
    values.setState(PrefItems::Nprf, stateOf(Check9));
    return values;
}

void Prefs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_mainWindow && m_mainWindow->isVisible()) {
        m_mainWindow->hide();
        m_hidMainWindow = true;
    }
}

void Prefs::hideEvent(QHideEvent* event) {
    // Minimised by the desktop, the dialog is still open: the main window stays hidden.
    if (!event->spontaneous())
        showMainWindow();
    QDialog::hideEvent(event);
}

void Prefs::showMainWindow() {
    if (!m_hidMainWindow)
        return;
    m_hidMainWindow = false;
    // The program ending hides every window; the main window must not come back then.
    if (m_mainWindow && !m_services.exit.requested())
        m_mainWindow->show();
}

void Prefs::Check9_Click() {
    m_services.prompter.ask(
        {NeverShowWarning, QStringLiteral("Warning!!!"), Prompt::Buttons::Ok, Prompt::Icon::Exclamation});
}

std::optional<QString> Prefs::askCurrentPassword() {
    if (!m_given.isEmpty())
        return m_given;
    QString given;
    const std::optional<PasswordResult> answer = RequestPassword(m_services, password->storedPassword(), this, &given);
    if (answer != PasswordResult::Ok)
        return std::nullopt;
    return given;
}

void Prefs::Command3_Click() {
    if (!storage->confirmStorageName() || !password->confirmNewPassword())
        return;
    PrefItems values = this->values();
    const bool encryptedNow = m_creditorList && m_creditorList->encrypted();
    const bool encryptWanted = m_creditorList && security->EncryptList->isChecked();
    const QString newPassword = password->newPassword();
    const QString storedBefore = password->storedPassword();

    // Replacing or removing the password, or changing the list's form, takes the password the user has now.
    QString current;
    if (!storedBefore.isEmpty() && (password->changesPassword() || encryptedNow != encryptWanted)) {
        const std::optional<QString> given = askCurrentPassword();
        if (!given)
            return;
        current = *given;
    }
    // Turned off, the list is written plainly again with the key it has now, before the password changes.
    if (encryptedNow && !encryptWanted && !m_creditorList->decrypt(current))
        return;
    if (!newPassword.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString hash = hashPassword(newPassword);
        QApplication::restoreOverrideCursor();
        if (hash.isEmpty()) {
            m_services.prompter.fail(QStringLiteral("Failed to Save Preferences"),
                                     QStringLiteral("Settings Access Error"));
            return;
        }
        values.setPassword(hash);
    }

    const WriteResult stored = SavePreferences(m_services.settings, values);
    options->Text1->setText(values.shutDownMinutes());
    // Not stored: the dialog stays open, so that nothing the user set is lost.
    if (!stored) {
        m_services.prompter.fail(QStringLiteral("Failed to Save Preferences"), QStringLiteral("Settings Access Error"));
        return;
    }
    password->showItem(PrefItems::Password, values);
    password->Text3->clear();
    password->Text4->clear();

    // The list follows the password now stored. Should it fail, the list keeps the form and key it had, and
    // the stored password must still open it.
    const QString key = newPassword.isEmpty() ? current : newPassword;
    if (!encryptedNow && encryptWanted) {
        m_creditorList->encrypt(key);
    } else if (encryptedNow && encryptWanted && !newPassword.isEmpty() && !m_creditorList->changeKey(newPassword)) {
        PrefItems before = values;
        before.setPassword(storedBefore);
        SavePreferences(m_services.settings, before);
    }
    Q_EMIT saved();
    accept();
}
