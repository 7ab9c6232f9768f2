/*
 * Builds the splash window shown at start: a fixed, frameless window whose background, gold bars,
 * divider and program picture are painted by hand, with transparent labels laid over them.
 * paintProgramPicture draws the ledger-card picture at any size, and the startup code also uses it
 * to draw the window icon. A left-button release on the background, a click on any label but the
 * maker's, or Enter, Space or Esc all call ShowMainWindow. ShowMainWindow runs the caller's
 * callback once and closes the splash. The maker's label instead opens the maker's page through
 * the Shell.
 */
#include "app/splash.h"

#include "app/caption_label.h"
#include "platform/shell.h"
#include "store/date_text.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The painted bars (8 pixels high), the divider at y 184 and the bottom text line at y 196 are all
// placed against this size.
constexpr int SplashWidth = 420;
constexpr int SplashHeight = 250;

// A transparent background lets the painted gradient show through, and the parent widget owns the
// new label.
CaptionLabel* label(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new CaptionLabel(text, parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace

// Every measure is a fraction of the box width w, so one drawing serves both a 16-pixel icon and
// the 96-pixel image. For example, with w = 96 the card is inset 7.68 pixels at the sides and
// 15.36 at the top and bottom, which leaves a card of 80.64 by 65.28. Because the height is also
// cut by w, the box should be square.
void paintProgramPicture(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A ledger card with a tick: a payment written down and confirmed.
    const qreal w = box.width();
    QRectF card = box.adjusted(w * 0.08, w * 0.16, -w * 0.08, -w * 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1d, 0x4e, 0x89));
    painter.drawRoundedRect(card, w * 0.08, w * 0.08);
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    painter.drawRect(QRectF(card.left(), card.top() + card.height() * 0.22, card.width(), card.height() * 0.14));
    painter.setBrush(QColor(255, 255, 255, 200));
    // The second bar sits 0.17 of the card's height lower and is 0.12 of its width shorter.
    for (int i = 0; i < 2; ++i)
        painter.drawRoundedRect(QRectF(card.left() + card.width() * 0.1, card.top() + card.height() * (0.5 + i * 0.17),
                                       card.width() * (0.45 - i * 0.12), card.height() * 0.08),
                                2, 2);
    QPainterPath tick;
    tick.moveTo(card.left() + card.width() * 0.64, card.top() + card.height() * 0.66);
    tick.lineTo(card.left() + card.width() * 0.74, card.top() + card.height() * 0.78);
    tick.lineTo(card.left() + card.width() * 0.92, card.top() + card.height() * 0.50);
    painter.setPen(QPen(QColor(0x5c, 0xd6, 0x7a), w * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.restore();
}

QString Splash::versionText() {
    // The two trailing spaces keep the date apart from the version number.
    QString text = QStringLiteral("v%1.%2  ").arg(QUORVANE_VERSION_MAJOR).arg(QUORVANE_VERSION_MINOR);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The program's date whole, in the form the grid shows dates: cut at eight characters, a date and time
    // text lost part of its year ("11 Dec 2").
    if (program.exists())
        text += DateText::format(program.lastModified().date());
    return text;
}

Splash::Splash(Shell& shell, std::function<void()> onShowMain, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_shell(shell)
    , m_onShowMain(std::move(onShowMain)) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setFixedSize(SplashWidth, SplashHeight);
    setCursor(Qt::PointingHandCursor);
    // Takes the keys when shown, so that Enter or Esc can go on without the mouse.
    setFocusPolicy(Qt::StrongFocus);

    // These labels carry no text: image 0 marks where paintEvent draws the picture, and images 1
    // and 2 lie over the gold bars so that clicks on them count.
    for (size_t i = 0; i < images.size(); ++i) {
        images[i] = new CaptionLabel(QString(), this);
        images[i]->setAttribute(Qt::WA_TranslucentBackground);
    }
    images[0]->setObjectName(QStringLiteral("Image2"));
    images[0]->setGeometry(28, 44, 96, 96);
    images[1]->setObjectName(QStringLiteral("Image4"));
    images[1]->setGeometry(0, 0, SplashWidth, 8);
    images[2]->setObjectName(QStringLiteral("Image5"));
    images[2]->setGeometry(0, SplashHeight - 8, SplashWidth, 8);

    auto* title = label(QStringLiteral("Quorvane"), QStringLiteral("title"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setGeometry(140, 48, 260, 50);

    Label1[0] = label(QStringLiteral("the history of your payments"), QStringLiteral("Label1(0)"), this);
    Label1[0]->setGeometry(142, 98, 260, 20);
    Label3 = label(QStringLiteral("for payments online "), QStringLiteral("Label3"), this);
    Label3->setGeometry(142, 118, 260, 20);
    QFont italic = Label3->font();
    italic.setItalic(true);
    Label3->setFont(italic);

    // The placeholder text is replaced at once by the version and date.
    Label1[1] = label(QStringLiteral("v3.0"), QStringLiteral("Label1(1)"), this);
    Label1[1]->setText(versionText());

    Label4 = label(QStringLiteral("Brellick"), QStringLiteral("Label4"), this);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setToolTip(QStringLiteral("Visit the maker's page"));
    const QString company = QCoreApplication::organizationName();
    // When no organization name is set, the label keeps its default text.
    if (!company.isEmpty())
        Label4->setText(company);
    connect(Label4, &CaptionLabel::clicked, this,
            [this] { m_shell.open(QUrl(QStringLiteral("https://brellick.example/quorvane"))); });
    // The version and the maker share the bottom line; each is as wide and high as its text needs, so that a
    // large desktop font cuts neither.
    const int lineHeight = std::max(20, Label1[1]->sizeHint().height());
    Label1[1]->setGeometry(28, 196, std::max(200, Label1[1]->sizeHint().width()), lineHeight);
    const int makerWidth = std::max(120, Label4->sizeHint().width());
    Label4->setGeometry(SplashWidth - 28 - makerWidth, 196, makerWidth, lineHeight);

    // Child labels take this palette, so their text shows white over the dark gradient.
    QPalette text = palette();
    text.setColor(QPalette::WindowText, Qt::white);
    setPalette(text);

    // Label4 is left out of this list because its click opens the page instead.
    for (CaptionLabel* l : {images[0], images[1], images[2], Label1[0], Label1[1], Label3, title})
        connect(l, &CaptionLabel::clicked, this, &Splash::ShowMainWindow);
}

void Splash::ShowMainWindow() {
    // Both the release and the click of the background arrive here; the main window is shown once.
    if (m_shown)
        return;
    m_shown = true;
    if (m_onShowMain)
        m_onShowMain();
    // When the caller has set WA_DeleteOnClose, as Startup does, closing also deletes the splash.
    close();
}

void Splash::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        ShowMainWindow();
    QWidget::mouseReleaseEvent(event);
}

// What a click does, for the keyboard: Enter, Space or Esc goes on as a click on the splash would.
void Splash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Without the active window and the focus, Enter or Esc would reach no widget.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void Splash::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        ShowMainWindow();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Splash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x25, 0x3a, 0x5e));
    background.setColorAt(1, QColor(0x12, 0x1c, 0x2e));
    painter.fillRect(rect(), background);
    painter.fillRect(QRect(0, 0, width(), 8), QColor(0xf2, 0xc1, 0x4e));
    painter.fillRect(QRect(0, height() - 8, width(), 8), QColor(0xf2, 0xc1, 0x4e));
    painter.setPen(QColor(255, 255, 255, 60));
    painter.drawLine(28, 184, width() - 28, 184);
    // The picture is drawn inside the empty, transparent image 0, after the background so that it
    // lies on top.
    paintProgramPicture(painter, QRectF(images[0]->geometry()));
}
