/*
 * Builds and places the due panel. The constructor makes the title, close button and scroll area,
 * then hides the panel. showBills throws away the old line widget and builds a grid with one row
 * per bill: column 0 holds the icon, 1 to 4 the texts, 5 Pay and 6 Go. It then sets the tab chain
 * and the scroll height and calls place. place moves the widgets placed with the grid by the
 * change in the panel's height and reports that change through roomChanged. The button and text
 * lookups find a line by the creditor property set on its buttons.
 */
#include "app/due_panel.h"

#include "app/main_rules.h"
#include "store/date_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int Gap = 2;         // between the panel and what follows it
constexpr int LinesInView = 3; // more scroll, so that the grid keeps most of its room

// Red that stays readable on the palette's own background, light or dark.
QColor lateColor(const QPalette& palette) {
    // Lightness below 128 means a dark window background, which gets the lighter red.
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(255, 120, 120) : QColor(176, 0, 0);
}

} // namespace

DuePanel::DuePanel(QWidget& gridView, const QList<QWidget*>& placedWithGrid, QWidget* parent)
    : QFrame(parent)
    , m_gridView(gridView)
    , m_placedWithGrid(placedWithGrid) {
    setObjectName(QStringLiteral("DuePanel"));
    setAccessibleName(QStringLiteral("Due"));
    setFrameShape(QFrame::StyledPanel);
    // Read once, before any shift, so the panel always stands at the grid's first place even after
    // it has moved the grid down.
    m_top = placedWithGrid.isEmpty() ? gridView.y() : placedWithGrid.first()->y();

    m_title = new QLabel(QStringLiteral("Due"), this);
    m_title->setObjectName(QStringLiteral("DueTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("DueClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Show only the bills that are due"));
    m_close->setAccessibleName(m_close->toolTip());
    m_close->setFocusPolicy(Qt::TabFocus);
    connect(m_close, &QToolButton::clicked, this, &DuePanel::closed);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("DueLines"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(m_title, 1);
    head->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(1);
    layout->addLayout(head);
    layout->addWidget(m_scroll);
    hide();
}

void DuePanel::showBills(const QList<Bills::Bill>& bills, bool everyShown) {
    m_title->setText(everyShown ? QStringLiteral("Bills") : QStringLiteral("Due"));
    m_close->setVisible(everyShown);
    m_creditors.clear();

    // The old lines go at once: their buttons must not answer for a bill that has left.
    delete m_lines;
    m_lines = new QWidget;
    m_lines->setObjectName(QStringLiteral("DueLineList"));
    auto* grid = new QGridLayout(m_lines);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // The close button leads the chain, so the lines' buttons follow it in Tab order.
    QList<QWidget*> buttons{m_close};
    int row = 0;
    for (const Bills::Bill& bill : bills) {
        const QString& name = bill.rule.creditor;
        const bool late = bill.state == Bills::State::Overdue;
        auto* icon = new QLabel(m_lines);
        // Bills in the Later state get an empty icon label, which keeps their texts in the same
        // columns as the others.
        if (bill.state != Bills::State::Later) {
            const auto picture = late ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
            icon->setPixmap(style()->standardIcon(picture, nullptr, this).pixmap(side, side));
        }
        // The date as the grid shows its records' dates.
        const QString due = MainRules::padDateCell(DateText::format(bill.due));
        const QStringList texts{name, due, bill.rule.amount, Bills::daysText(bill.days)};
        grid->addWidget(icon, row, 0);
        for (int column = 0; column < texts.size(); ++column) {
            auto* label = new QLabel(texts[column], m_lines);
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(QStringLiteral("DueText%1").arg(column));
            if (late) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, lateColor(palette));
                label->setPalette(palette);
            }
            if (column == 0)
                label->setToolTip(Bills::describe(bill.rule));
            if (column == 2)
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(label, row, column + 1);
        }
        auto* pay = new QPushButton(QStringLiteral("Pay"), m_lines);
        pay->setObjectName(QStringLiteral("DuePay"));
        pay->setAccessibleName(QStringLiteral("Pay ") + name);
        pay->setToolTip(QStringLiteral("Fill in the payment to %1").arg(name));
        pay->setProperty("creditor", name);
        auto* go = new QPushButton(QStringLiteral("Go"), m_lines);
        go->setObjectName(QStringLiteral("DueGo"));
        go->setAccessibleName(QStringLiteral("Go ") + name);
        go->setToolTip(QStringLiteral("Open the login page of %1").arg(name));
        go->setProperty("creditor", name);
        // Both buttons take the size worked out from "Pay", so the Pay and Go columns line up
        // whatever the text width.
        for (QPushButton* button : {pay, go}) {
            button->setAutoDefault(false);
            button->setFixedSize(button->fontMetrics().horizontalAdvance(QStringLiteral("Pay")) + 24,
                                 button->fontMetrics().height() + 6);
        }
        connect(pay, &QPushButton::clicked, this, [this, name] { Q_EMIT payClicked(name); });
        connect(go, &QPushButton::clicked, this, [this, name] { Q_EMIT goClicked(name); });
        grid->addWidget(pay, row, 5);
        grid->addWidget(go, row, 6);
        buttons << pay << go;
        m_creditors.append(name);
        ++row;
    }
    // With no bills a single label spans all seven columns and row counts as one line, so the
    // scroll area below is one line high.
    if (bills.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No due rules yet: set one in Add \u25B8 Change Creditor..."), m_lines);
        none->setObjectName(QStringLiteral("DueNone"));
        grid->addWidget(none, 0, 0, 1, 7);
        row = 1;
    }
    grid->setColumnStretch(1, 1);
    m_scroll->setWidget(m_lines);
    // Tab goes from line to line, Pay then Go, once the lines are in the window.
    putInTabOrder(buttons);

    // With everyShown false and no bills the panel hides and the scroll height is left as it was.
    const bool shown = everyShown || !bills.isEmpty();
    if (shown) {
        // A line's height is the first row's Pay button hint, or the empty label's hint, plus the
        // 1-pixel vertical spacing. For example, with a 24-pixel hint, five bills give min(5, 3) *
        // 25 = 75 pixels, and the rest scrolls.
        const int lineHeight = grid->itemAtPosition(0, bills.isEmpty() ? 0 : 5)->widget()->sizeHint().height() + 1;
        m_scroll->setFixedHeight(std::min(row, LinesInView) * lineHeight);
    }
    place(shown);
}

void DuePanel::setTabAfter(QWidget* after) {
    m_tabAfter = after;
    // Links the close button in after the new widget; the chain that showBills made from it stays.
    putInTabOrder({m_close});
}

void DuePanel::putInTabOrder(const QList<QWidget*>& widgets) {
    // Each goes in right after the one before it; what followed the first one follows the last.
    QWidget* previous = m_tabAfter;
    for (QWidget* widget : widgets) {
        // While no widget is set to come before them, the first widget keeps its place and only
        // the later ones are chained.
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void DuePanel::place(bool shown) {
    const int width = m_gridView.width();
    const int height = shown ? sizeHint().height() : 0;
    // The shift covers the panel plus a Gap above and below it; a hidden panel shifts nothing.
    const int shift = shown ? height + 2 * Gap : 0;
    // Widgets move only by the change since the last place. For example, a panel growing from 60
    // to 80 pixels high moves the shift from 64 to 84, so by is 20; hiding it then gives by = -84.
    const int by = shift - m_shift;
    if (by != 0) {
        for (QWidget* widget : std::as_const(m_placedWithGrid))
            widget->move(widget->x(), widget->y() + by);
        m_shift = shift;
    }
    setGeometry(m_gridView.x(), m_top + Gap, width, height);
    setVisible(shown);
    // roomChanged is sent only when the widgets actually moved, after the panel has its new
    // geometry.
    if (by != 0)
        Q_EMIT roomChanged(by);
}

QPushButton* DuePanel::payButton(const QString& creditor) const {
    if (!m_lines)
        return nullptr;
    // The first matching button among the lines is returned.
    for (QPushButton* button : m_lines->findChildren<QPushButton*>(QStringLiteral("DuePay"))) {
        if (button->property("creditor").toString() == creditor)
            return button;
    }
    return nullptr;
}

QPushButton* DuePanel::goButton(const QString& creditor) const {
    if (!m_lines)
        return nullptr;
    for (QPushButton* button : m_lines->findChildren<QPushButton*>(QStringLiteral("DueGo"))) {
        if (button->property("creditor").toString() == creditor)
            return button;
    }
    return nullptr;
}

QStringList DuePanel::creditors() const {
    // A hidden panel reports no lines, even though m_creditors still holds those of the last
    // showBills.
    return isHidden() ? QStringList() : m_creditors;
}

QStringList DuePanel::lineTexts(const QString& creditor) const {
    const QPushButton* pay = payButton(creditor);
    if (!pay)
        return {};
    // The row comes from where the creditor's Pay button sits, and columns 1 to 4 of that row hold
    // its four text labels.
    auto* grid = static_cast<QGridLayout*>(m_lines->layout());
    const int index = grid->indexOf(pay);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QStringList texts;
    for (int c = 1; c <= 4; ++c)
        texts << static_cast<QLabel*>(grid->itemAtPosition(row, c)->widget())->text();
    return texts;
}
