/*
 * Builds the password dialog and turns its buttons, keys and hiding into one answer. Ok hands the
 * typed text to a PasswordLock, which judges it and counts the wrong ones. Each wrong attempt is
 * logged and the field is cleared. Cancel, Escape or an outside hide all end in answer(), which
 * keeps only the first answer, hides the dialog and emits answered().
 */
#include "prefs/pass_req.h"

#include "platform/clock.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "prefs/asterisk_style.h"
#include "store/breach_log.h"
#include "store/data_folder.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PassReq::PassReq(Services& services, const QString& expected, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_lock(expected) {
    setObjectName(QStringLiteral("PassReq"));
    setWindowTitle(QStringLiteral("Password Required"));

    Label1 = new QLabel(QStringLiteral("Password"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The style is parented to the field so that it is deleted along with it. setStyle() does not
    // take it over.
    auto* style = new AsteriskStyle;
    style->setParent(Text1);
    Text1->setStyle(style);
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setAccessibleName(Label1->text());
    Text1->setMinimumWidth(Text1->fontMetrics().averageCharWidth() * 28);
    Label1->setBuddy(Text1);

    Command2 = new QPushButton(QStringLiteral("Ok"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter in the field acts as "Ok": the dialog passes it to its default button.
    Command2->setDefault(true);
    // Both buttons get the wider one's width, so Ok and Cancel are the same size.
    const int buttonWidth = std::max(Command1->sizeHint().width(), Command2->sizeHint().width());
    Command1->setFixedWidth(buttonWidth);
    Command2->setFixedWidth(buttonWidth);

    auto* field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command2, &QPushButton::clicked, this, &PassReq::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &PassReq::Command1_Click);
    Text1->setFocus();
}

void PassReq::Command2_Click() {
    // Once an answer is given the dialog takes no more attempts, even from a click that arrives
    // while it closes.
    if (m_auth)
        return;
    const QString typed = Text1->text();
    const PasswordLock::Verdict verdict = m_lock.attempt(typed);
    if (verdict == PasswordLock::Verdict::Right) {
        m_given = typed;
        answer(PasswordResult::Ok);
        return;
    }
    // On the third wrong attempt the user is told before the attempt is logged and before the
    // dialog answers.
    if (verdict == PasswordLock::Verdict::Refused)
        m_services.prompter.fail(QStringLiteral("Access Forbiden"), QStringLiteral("Access Error"));
    const ProgramFiles files(m_services.programFolder);
    // The creditor list counts as encrypted when its vault file exists. In that case only the fact
    // of a wrong password is logged, not the text that was typed.
    const bool encrypted = QFileInfo::exists(files.creditorVault());
    LogSecurityBreach(files, typed, m_services.clock.now(),
                      encrypted ? BreachDetail::WrongPassword : BreachDetail::Typed);
    Text1->clear();
    // A wrong attempt that is not refused leaves the dialog open with an empty field for the next
    // try.
    if (verdict == PasswordLock::Verdict::Refused)
        answer(PasswordResult::WRNG);
    else
        Text1->setFocus();
}

void PassReq::Command1_Click() {
    answer(PasswordResult::cancel);
}

void PassReq::reject() {
    // The answer is set before QDialog::reject() hides the window. The hide event then finds it
    // already given and adds no second one.
    answer(PasswordResult::cancel);
    QDialog::reject();
}

void PassReq::hideEvent(QHideEvent* event) {
    // Hidden from outside (the program ending, its owner going) before any answer: the caller must not
    // wait on. A minimised window is hidden by the desktop and still waits.
    if (!event->spontaneous())
        answer(PasswordResult::cancel);
    QDialog::hideEvent(event);
}

void PassReq::keyPressEvent(QKeyEvent* event) {
    // A held Enter key must not use up the remaining attempts with an empty field: one press, one try.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PassReq::answer(PasswordResult result) {
    if (m_auth)
        return;
    // This is set before hide() because hiding sends a non-spontaneous hide event that calls
    // answer() again with cancel. The guard above turns that call away.
    m_auth = result;
    hide();
    Q_EMIT answered(result);
}
