#include "app/unread_note.h"

#include "app/grid_room.h"
#include "app/main_rules.h"
#include "store/payment_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int Gap = 2; // between the note and the grid

} // namespace

UnreadNote::UnreadNote(const PaymentGrid& grid, QWidget& gridView, const QList<QWidget*>& placedWithGrid,
                       QWidget* parent)
    : QFrame(parent)
    , m_grid(grid)
    , m_gridView(gridView)
    , m_placedWithGrid(placedWithGrid) {
    setObjectName(QStringLiteral("UnreadNote"));
    setAccessibleName(QStringLiteral("Lines not shown"));
    setFrameShape(QFrame::StyledPanel);
    // The tooltip colours are a pair that every palette keeps readable, light or dark.
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("UnreadNoteText"));
    m_text->setWordWrap(true);
    m_text->setForegroundRole(QPalette::ToolTipText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("UnreadNoteClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Close the note"));
    m_close->setAccessibleName(QStringLiteral("Close the note"));
    m_close->setFocusPolicy(Qt::TabFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 2, 3);
    layout->setSpacing(6);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_close, 0, Qt::AlignTop);

    connect(m_close, &QToolButton::clicked, this, [this] {
        m_closed = true;
        refresh();
    });
    // A reset is a new load (or the grid emptied with its log): a note closed for the last file comes back
    // for the next one that needs it.
    connect(&grid, &QAbstractItemModel::modelReset, this, &UnreadNote::loaded);
    connect(&grid, &PaymentGrid::unreadLinesMoved, this, &UnreadNote::refresh);
    hide();
}

void UnreadNote::setShownCopy(const QString& path) {
    m_copy = path;
    refresh();
}

void UnreadNote::loaded() {
    m_closed = false;
    refresh();
}

void UnreadNote::refresh() {
    const PaymentGrid::UnreadLines& unread = m_grid.unreadLines();
    if (unread.line == 0 || m_closed) {
        place(false);
        return;
    }
    const QString text = MainRules::unreadLinesNote(unread.line, unread.count, m_copy);
    m_text->setText(text);
    setAccessibleDescription(text);
    place(true);
}

void UnreadNote::place(bool shown) {
    const int width = m_gridView.width();
    const int height = shown ? heightForWidth(width) : 0;
    const int shift = shown ? height + Gap : 0;
    const int by = shift - m_shift;
    // The note stands where the grid would stand without it: what is above the grid may have moved it.
    const int top = m_gridView.y() - m_shift;
    if (by != 0) {
        moveWithGrid(m_placedWithGrid, m_gridView.geometry().bottom(), by);
        m_shift = shift;
    }
    setGeometry(m_gridView.x(), top, width, height);
    setVisible(shown);
}
