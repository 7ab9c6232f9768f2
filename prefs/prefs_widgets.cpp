/*
 * Provides the preferences dialog's widget helpers: a framed label that elides a long path in the
 * middle and keeps the full path as its tooltip, a guard that holds a line edit to the text a test
 * permits, and factories for named check boxes, buttons and captions. TextGuard remembers the last
 * accepted text and rolls a refused edit back to it, telling the user through the prompter.
 */
#include "prefs/prefs_widgets.h"

#include "platform/prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

PathLabel::PathLabel(QWidget* parent)
    : QLabel(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMargin(2);
    setIndent(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
    setAccessibleDescription(path);
    update();
}

QSize PathLabel::sizeHint() const {
    const int frame = 2 * (frameWidth() + margin());
    // Wide enough for about 36 average characters plus frame, margins and indent, and one line
    // high plus frame and 4 pixels.
    return {fontMetrics().averageCharWidth() * 36 + frame + indent(), fontMetrics().height() + frame + 4};
}

QSize PathLabel::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return {fontMetrics().averageCharWidth() * 12, hint.height()};
}

void PathLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The area leaves out margins and indent, so middle elision keeps both ends of a long path
    // visible.
    const QRect area = contentsRect().adjusted(margin() + indent(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}

TextGuard::TextGuard(QLineEdit* box, Prompter& prompter, std::function<bool(const QString&)> permits,
                     std::function<QString(const QString&)> clean)
    : QObject(box)
    , m_box(box)
    , m_prompter(prompter)
    , m_permits(std::move(permits))
    , m_clean(std::move(clean))
    , m_accepted(box->text()) {
    connect(box, &QLineEdit::textEdited, this, &TextGuard::onEdited);
    // Text put in by the dialog itself (the stored record) is taken as it stands.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_permits(text))
            m_accepted = text;
    });
}

void TextGuard::onEdited(const QString& text) {
    const QString kept = m_clean ? m_clean(text) : text;
    if (m_permits(kept)) {
        // The cursor moves back by the characters the clean step dropped: "ab!c" with the cursor
        // at 4, cleaned to "abc", leaves it at 3.
        if (kept != text)
            replaceText(kept, int(text.size() - kept.size()));
        m_accepted = kept;
        return;
    }
    replaceText(m_accepted, int(text.size() - m_accepted.size()));
    m_prompter.inform(QStringLiteral("Character not permited"));
}

void TextGuard::replaceText(const QString& text, int removed) {
    const int cursor = m_box->cursorPosition() - removed;
    m_box->setText(text);
    // The shift can pass the start, so it is clamped at 0.
    m_box->setCursorPosition(std::max(0, cursor));
}

namespace PrefsWidgets {

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* push = new QPushButton(caption, parent);
    push->setObjectName(name);
    return push;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The stored numbers are 1 checked, 2 partly checked and 0 unchecked.
int stateOf(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void setState(QCheckBox* box, int state) {
    // Any value other than 1 or 2 gives unchecked.
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

} // namespace PrefsWidgets
