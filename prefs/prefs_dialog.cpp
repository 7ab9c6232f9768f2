#include "prefs/prefs_dialog.h"

#include "platform/program_exit.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/preferences.h"
#include "prefs/prefs_sections.h"
#include "prefs/prefs_widgets.h"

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

Prefs::Prefs(Services& services, QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_services(services)
    , m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("Prefs"));
    setWindowTitle(QStringLiteral("Preferences - Quorvane"));
    storage = new StorageSection(services, this);
    backup = new BackupSection(services, this);
    options = new OptionsSection(services, this);
    password = new PasswordSection(services, this);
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
}

Prefs::~Prefs() {
    // Taken down while still shown: the main window must not stay hidden.
    showMainWindow();
}

QList<PrefsSection*> Prefs::sections() const {
    return {storage, backup, options, password, focusAids};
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
                                   password->Command6,
                                   password->Command7,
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

void Prefs::Command3_Click() {
    if (!storage->confirmStorageName())
        return;
    PrefItems values = this->values();
    const WriteResult stored = SavePreferences(m_services.settings, values);
    options->Text1->setText(values.shutDownMinutes());
    // Not stored: the dialog stays open, so that nothing the user set is lost.
    if (!stored) {
        m_services.prompter.fail(QStringLiteral("Failed to Save Preferences"), QStringLiteral("Settings Access Error"));
        return;
    }
    Q_EMIT saved();
    accept();
}
