#include "reports/reports_window.h"

#include "reports/report_builder.h"
#include "reports/report_placement.h"
#include "widgets/twips.h"

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>

ReportsWindow::ReportsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Reports"));
    resize(twips(7800), twips(7200));

    txtreprt = new QPlainTextEdit(this);
    txtreprt->setObjectName(QStringLiteral("txtreprt"));
    txtreprt->setAccessibleName(QStringLiteral("Report"));
    txtreprt->setReadOnly(true);
    // Read-only, yet the keyboard can still move through the text, select it and copy it.
    txtreprt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtreprt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtreprt->document()->setDocumentMargin(8);
    QFont font(QStringLiteral("Times New Roman"), 11);
    // Where Times New Roman is not installed, the system's serif face stands in for it.
    font.setStyleHint(QFont::Serif);
    txtreprt->setFont(font);

    txtreprt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtreprt, &QWidget::customContextMenuRequested, this, &ReportsWindow::showContextMenu);

    // The report goes to paper or to a PDF; the buttons show once the window knows how to print.
    cmdPrint = new QPushButton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Print the report (Ctrl+P)"));
    cmdPreview = new QPushButton(QStringLiteral("Print Pre&view..."), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPdf = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    cmdPdf->setObjectName(QStringLiteral("cmdPdf"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch();
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPdf}) {
        button->setAutoDefault(false);
        button->setVisible(false);
        buttons->addWidget(button);
    }
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print->print();
    });
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print->preview();
    });
    connect(cmdPdf, &QPushButton::clicked, this, [this] {
        if (m_print)
            m_print->saveAsPdf();
    });
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, [this] {
        if (m_print)
            m_print->print();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(txtreprt);
    layout->addLayout(buttons);

    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QSize ReportsWindow::expectedFrameSize() const {
    if (testAttribute(Qt::WA_WState_Created) && isVisible())
        return frameGeometry().size();
    // Before it is shown the window's own frame is not known yet; the main window's is the same kind.
    QSize decoration(0, 0);
    if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        decoration = main->frameGeometry().size() - main->geometry().size();
    return size() + decoration;
}

void ReportsWindow::Form_Load(const ReportRequest& request) {
    const QScreen* screen = QGuiApplication::screenAt(request.mainFrame.center());
    if (!screen)
        screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setUpPrinting(request);
    move(reportPosition(request.mainFrame, request.toolbarBottom, expectedFrameSize(), available));
    refresh(request);
}

void ReportsWindow::setUpPrinting(const ReportRequest& request) {
    if (!request.print || m_print)
        return;
    // The pages are dated as the report writes its dates.
    PrintContext context = *request.print;
    context.locale = request.locale;
    m_print = std::make_unique<PrintCommands>(
        context, QStringLiteral("report.pdf"), [this] { return std::optional(printDocument()); }, this);
    for (QPushButton* button : {cmdPrint, cmdPreview, cmdPdf})
        button->setVisible(true);
    // The buttons come below the text, which keeps its size.
    resize(width(), height() + cmdPrint->sizeHint().height() + 12);
}

void ReportsWindow::refresh(const ReportRequest& request) {
    const QString report = BuildReport(request.logPath, request.backupPath, request.locale);
    // An empty window would look like an empty log: say that the log itself could not be read.
    txtreprt->setPlainText(report.isEmpty() ? unreadableLogText(request.logPath) : report);
}

QString ReportsWindow::unreadableLogText(const QString& logPath) {
    return QStringLiteral("The payment log could not be read:\r\n%1\r\n\r\nNo statistics can be shown until it can.")
        .arg(QDir::toNativeSeparators(logPath));
}

PrintDocument ReportsWindow::printDocument() const {
    PrintDocument document;
    document.title = QStringLiteral("Payment Log Report");
    // The report counts every record of the log, whatever the grid shows.
    document.filter = QStringLiteral("All records");
    document.text = txtreprt->toPlainText();
    return document;
}

void ReportsWindow::showContextMenu(const QPoint& position) {
    std::unique_ptr<QMenu> menu(txtreprt->createStandardContextMenu(position));
    if (m_print) {
        menu->addSeparator();
        menu->addAction(QStringLiteral("&Print..."), QKeySequence::Print, this, [this] { m_print->print(); });
        menu->addAction(QStringLiteral("Print Pre&view..."), this, [this] { m_print->preview(); });
        menu->addAction(QStringLiteral("Save as P&DF..."), this, [this] { m_print->saveAsPdf(); });
    }
    menu->exec(txtreprt->viewport()->mapToGlobal(position));
}

void ReportsWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!isVisible())
        Q_EMIT hidden();
}

void showReport(QWidget* mainWindow, const ReportRequest& request, const OnTopMode& onTop) {
    static QPointer<ReportsWindow> open;
    if (open && open->isVisible()) {
        open->refresh(request);
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }

    const QPointer<QWidget> main(mainWindow);
    // Dropped only when it is on: a second drop would switch it on again instead.
    const bool dropped = onTop.wanted() && onTop.isOnTop();
    if (dropped)
        onTop.toggle();

    const QPointer<ReportsWindow> window = new ReportsWindow(mainWindow);
    open = window;
    window->Form_Load(request);

    // The main window, its timer included, goes on working while the command waits here.
    QEventLoop wait;
    QObject::connect(window, &ReportsWindow::hidden, &wait, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    if (window && window->isVisible())
        wait.exec();
    delete window.data();

    if (mainWindow && !main)
        return; // the main window went away during the wait
    // Restored only by the command that dropped it, and only where the user did not switch it on meanwhile.
    if (dropped && onTop.wanted() && !onTop.isOnTop())
        onTop.toggle();
}
