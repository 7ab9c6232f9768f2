/*
 * Keeps a line edit's text storable by remembering the last accepted text and restoring it, with
 * the cursor and a message, when an edit breaks the rule.
 */
#include "widgets/character_guard.h"

#include "platform/prompter.h"

#include <QLineEdit>

CharacterGuard::CharacterGuard(QLineEdit* box, Prompter& prompter, TextCodec::Field field)
    : QObject(box)
    , m_box(box)
    , m_prompter(prompter)
    , m_field(field)
    , m_accepted(box->text()) {
    connect(box, &QLineEdit::textEdited, this, &CharacterGuard::onEdited);
    // Text put in by the program itself (a creditor's details) is accepted as it stands.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (permits(text, m_field))
            m_accepted = text;
    });
}

bool CharacterGuard::permits(const QString& text, TextCodec::Field field) {
    return !text.contains(u',') && TextCodec::isStorable(text, field);
}

void CharacterGuard::onEdited(const QString& text) {
    if (permits(text, m_field)) {
        m_accepted = text;
        return;
    }
    // Moves the cursor back by the length of the refused input. For example, accepted "ab" with
    // "x" typed to give "abx" at cursor 3 yields 3-(3-2)=2.
    const int cursor = m_box->cursorPosition() - int(text.size() - m_accepted.size());
    m_box->setText(m_accepted);
    // Clamped so the cursor never goes below zero.
    m_box->setCursorPosition(std::max(0, cursor));
    m_prompter.inform(QStringLiteral("Character not permited"));
}
