/*
 * Gives the detail captions their clicks, hovers and colours. The constructor wires each caption
 * and both frames' backgrounds to the handlers. The handlers keep one ink and one hover flag for
 * each of the three detail captions (indices 4 to 6, stored at i - 4) and repaint through paint.
 * Any caption click clears the clipboard first. Only a detail caption with text copies and turns
 * red, and at most one stays red, since such a click resets the other two to Plain.
 */
#include "app/detail_captions.h"

#include "app/caption_label.h"
#include "app/entry_area.h"
#include "platform/clipboard.h"
#include "platform/shell.h"
#include "platform/windows_rgb.h"
#include "prefs/pref_items.h"
#include "store/web_address.h"

#include <QLineEdit>

namespace {

constexpr int Red = 255;
constexpr int Blue = 16711680;
constexpr int White = 16777215;

} // namespace

DetailCaptions::DetailCaptions(EntryArea& entry, DetailsArea& details, const PrefItems& prefs, Shell& shell,
                               QObject* parent)
    : QObject(parent)
    , m_entry(entry)
    , m_details(details)
    , m_prefs(prefs)
    , m_shell(shell) {
    // Entry captions 0 to 3 only clear the clipboard on a click; they get no hover marking and no
    // colour.
    for (int i = 0; i < 4; ++i)
        connect(m_entry.Label1[size_t(i)], &CaptionLabel::clicked, this, [this, i] { captionClicked(i); });
    for (int i = 4; i < 7; ++i) {
        CaptionLabel* label = m_details.Label1[size_t(i - 4)];
        connect(label, &CaptionLabel::clicked, this, [this, i] { captionClicked(i); });
        connect(label, &CaptionLabel::hovered, this, [this, i] { captionHovered(i); });
    }
    // A double click on the entry area's first caption opens the address typed in the details'
    // first box, when webAddress makes a URL of it.
    connect(m_entry.Label1[0], &CaptionLabel::doubleClicked, this, &DetailCaptions::openLoginAddressInShell);
    connect(m_details.Frame1, &AreaFrame::backgroundHovered, this, &DetailCaptions::removeHover);
    connect(m_entry.Frame2, &AreaFrame::backgroundHovered, this, &DetailCaptions::removeHover);
    connect(m_details.Frame1, &AreaFrame::backgroundClicked, this, &DetailCaptions::clearCopied);
}

void DetailCaptions::captionClicked(int i) {
    Clipboard::clear();
    if (i < 4)
        return;
    const QString text = m_details.Text2[size_t(i - 4)]->text();
    if (text.isEmpty())
        return;
    for (int other = 4; other < 7; ++other) {
        if (other != i)
            m_ink[size_t(other - 4)] = Ink::Plain;
    }
    // With neverShowPasswords set, a password click copies nothing and leaves its caption
    // uncoloured, yet the clipboard is already cleared and the other captions reset.
    const bool password = i == 6;
    const bool shown = !password || !m_prefs.neverShowPasswords();
    if (shown) {
        // The user name and password are secrets: clipboard history must not keep them, and they leave the
        // clipboard after the user's delay.
        if (i == 4)
            Clipboard::putText(text);
        else
            SecretClipboard::shared().put(text);
        m_ink[size_t(i - 4)] = Ink::Red;
    }
    for (int k = 4; k < 7; ++k)
        paint(k);
}

void DetailCaptions::captionHovered(int i) {
    m_hovered[size_t(i - 4)] = true;
    Ink& ink = m_ink[size_t(i - 4)];
    // Hovering leaves a red caption red; only unmarked captions turn white against the blue
    // background that paint gives a hovered caption.
    if (ink == Ink::Plain || ink == Ink::System)
        ink = Ink::White;
    paint(i);
}

void DetailCaptions::removeHover() {
    for (int i = 4; i < 7; ++i) {
        Ink& ink = m_ink[size_t(i - 4)];
        // Only captions that were hovered or white are repainted, so further moves over the
        // background repaint nothing once the marks are off.
        const bool changed = m_hovered[size_t(i - 4)] || ink == Ink::White;
        m_hovered[size_t(i - 4)] = false;
        if (ink == Ink::White)
            ink = Ink::Plain;
        if (changed)
            paint(i);
    }
}

void DetailCaptions::clearCopied() {
    Clipboard::clear();
    for (int i = 4; i < 7; ++i) {
        m_ink[size_t(i - 4)] = Ink::Plain;
        paint(i);
    }
}

void DetailCaptions::openLoginAddressInShell() {
    if (const std::optional<QUrl> url = webAddress(m_details.Text2[0]->text()))
        m_shell.open(*url);
}

void DetailCaptions::paint(int i) {
    CaptionLabel* label = m_details.Label1[size_t(i - 4)];
    QPalette palette = m_details.palette();
    // Each paint starts from the details area's own palette, so a removed mark falls back to its
    // colours; the background is filled only while hovered.
    if (m_hovered[size_t(i - 4)])
        palette.setColor(QPalette::Window, fromWindowsRgb(Blue));
    switch (m_ink[size_t(i - 4)]) {
    case Ink::System:
    case Ink::Plain:
        break;
    case Ink::Red:
        palette.setColor(QPalette::WindowText, fromWindowsRgb(Red));
        break;
    case Ink::White:
        palette.setColor(QPalette::WindowText, fromWindowsRgb(White));
        break;
    }
    label->setPalette(palette);
    label->setAutoFillBackground(m_hovered[size_t(i - 4)]);
}
