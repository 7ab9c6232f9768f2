/*
 * Qt Test cases for the Reports command, run against a plain QWidget named mainfrm that acts as
 * the main window. showReport opens a ReportsWindow under that widget and does not return until
 * the window is gone, so each case schedules its checks on a zero-delay timer that fires inside
 * that wait and then presses Escape. OnTopModel hands showReport three callbacks over its own
 * fields, and its changes list shows when the mode was dropped and restored. A ten-second guard
 * closes any report left open. Printing is offered only when m_printDialogs is set before
 * request() builds the request.
 */
#include "reports/report_builder.h"
#include "reports/reports_window.h"
#include "store/data_folder.h"
#include "store/log_file.h"

#include "printing.h"
#include "scripted.h"

#include <ctime>
#include <functional>
#include <memory>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The main window's on-top mode as its Window menu drives it: the toggle switches the mode off when it is on,
// and on, wanting it from then on, when it is off.
struct OnTopModel {
    // The check mark of "Always ontop": toggle sets it when switching on but never clears it, so
    // only choose() turns it off.
    bool wanted = false;
    // Whether the window really is on top right now, as the report command reads and switches it.
    bool onTop = false;
    QList<bool> changes; // every state the toggle went to

    void toggle() {
        if (onTop) {
            onTop = false;
        } else {
            onTop = true;
            wanted = true;
        }
        // Recorded after every switch, so a case that clears the list before a report sees only
        // the switches the report made.
        changes.append(onTop);
    }
    // "Always ontop" in the Window menu.
    void choose() {
        // Flipping the wish first keeps both fields together: from off, wanted becomes true and
        // toggle turns the mode on; from on, wanted becomes false and toggle turns it off.
        wanted = !wanted;
        toggle();
    }
    OnTopMode mode() {
        // The lambdas capture this, so the returned mode is only valid while this model lives;
        // m_onTop is a member for that reason.
        return {[this] { return wanted; }, [this] { return onTop; }, [this] { toggle(); }};
    }
};

// One locale shared by request() and the expected text in showsTheReportUntilEscape, so both sides
// format dates and amounts the same way.
const QLocale British(QLocale::English, QLocale::UnitedKingdom);

} // namespace

class TestReportsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showsTheReportUntilEscape();
    void onTopAroundTheReport_data();
    void onTopAroundTheReport();
    void onTopChangedWhileShown_data();
    void onTopChangedWhileShown();
    void secondCommandRefreshesTheOpenReport();
    void waitsWithoutSpinning();
    void printsWhatItShows_data();
    void printsWhatItShows();

private:
    ReportRequest request() const;
    // findChildren searches at any depth; an empty list is how the cases tell that the report
    // window is gone.
    QList<ReportsWindow*> reportWindows() const { return m_main->findChildren<ReportsWindow*>(); }
    // Runs the Reports command; `whileShown` runs once the report is up, then Escape closes the report.
    void runReport(const std::function<void(ReportsWindow*)>& whileShown);
    static void pressEscape(ReportsWindow* window);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<QWidget> m_main;
    // Cleared in init, so choices and recorded changes never carry over from one case to the next.
    OnTopModel m_onTop;
    std::unique_ptr<PdfPrintDialogs> m_printDialogs; // the window prints when it is set
};

void TestReportsWindow::init() {
    m_program = std::make_unique<TestProgram>();
    // Two records, which is why the report text is expected to begin "DataBase contains 2
    // entries".
    m_program->writeData(QStringLiteral("db.db"), "Visa|01/10/2002|12.00|A1\r\n"
                                                  "Bank|05/10/2002|250.00|B1\r\n");
    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(QStringLiteral("mainfrm"));
    m_onTop = {};
    // Only printsWhatItShows sets the dialogs, after init, so every other case builds a request
    // with no print context.
    m_printDialogs.reset();
}

void TestReportsWindow::cleanup() {
    m_main.reset();
    m_program.reset();
}

ReportRequest TestReportsWindow::request() const {
    ReportRequest request;
    request.logPath = ProgramFiles(m_program->folder()).paymentLog();
    // Fixed geometry: x 100 and width 490 with toolbarBottom 140 give the report's expected
    // top-left corner of (85, 140).
    request.mainFrame = QRect(100, 60, 490, 437);
    request.toolbarBottom = 140;
    request.locale = British;
    // Without dialogs the request leaves print unset, and per the field's comment the window then
    // does not print.
    if (m_printDialogs)
        request.print =
            PrintContext{&m_program->prompter, m_printDialogs.get(), &m_program->clock, m_program->folder(), {}};
    return request;
}

void TestReportsWindow::pressEscape(ReportsWindow* window) {
    // The key is sent only once the window is active; if activation never comes, closing the
    // window ends showReport's wait just as Escape would.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        window->close(); // the key cannot reach it; still end the command
    else
        QTest::keyClick(window->txtreprt, Qt::Key_Escape);
}

void TestReportsWindow::runReport(const std::function<void(ReportsWindow*)>& whileShown) {
    int shown = 0;
    // A zero-delay timer cannot fire until showReport runs the event loop, so it sees the window
    // already shown and counts the report windows then.
    QTimer::singleShot(0, m_main.get(), [&] {
        const auto windows = reportWindows();
        shown = int(windows.size());
        // With no window, shown stays 0 and the check after showReport fails, instead of calling
        // whileShown with nothing.
        if (windows.isEmpty())
            return;
        whileShown(windows.first());
        pressEscape(windows.first());
    });
    // A report that stays open fails the test instead of hanging it.
    bool stuck = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Closing the windows ends showReport's wait, so the case goes on to fail on stuck instead of
    // blocking the run.
    connect(&guard, &QTimer::timeout, m_main.get(), [&] {
        stuck = true;
        for (ReportsWindow* window : reportWindows())
            window->close();
    });
    guard.start(10000);

    // Blocks until the report window closes; the zero-delay timer and the guard both fire during
    // this call.
    showReport(m_main.get(), request(), m_onTop.mode());
    // Exactly one window must have been found when the timer fired.
    QCOMPARE(shown, 1);
    QVERIFY2(!stuck, "Escape did not end the Reports command");
    // The command ends with its window gone.
    QVERIFY(reportWindows().isEmpty());
}

void TestReportsWindow::showsTheReportUntilEscape() {
    bool visible = false;
    QString title;
    QString text;
    bool readOnly = false;
    QFont font;
    QPoint position;
    // The values are copied out inside the callback because the window is deleted before runReport
    // returns; the checks follow afterwards.
    runReport([&](ReportsWindow* window) {
        visible = window->isVisible() && window->isWindow();
        title = window->windowTitle();
        text = window->txtreprt->toPlainText();
        readOnly = window->txtreprt->isReadOnly();
        font = window->txtreprt->font();
        position = window->frameGeometry().topLeft();
    });
    QVERIFY(visible);
    QCOMPARE(title, QStringLiteral("Reports"));
    QVERIFY(readOnly);
    // The built report uses CRLF line ends while the editor's plain text uses "\n", so the
    // expected text is converted before comparing.
    QCOMPARE(text, BuildReport(request().logPath, QString(), British).replace("\r\n", "\n"));
    QVERIFY(text.startsWith("DataBase contains 2 entries\n"));
    QCOMPARE(font.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(font.styleHint(), QFont::Serif);
    // Under the toolbar, centred on the main window's 490 pixels.
    QCOMPARE(position, QPoint(100 + 245 - 260, 140));
}

void TestReportsWindow::onTopAroundTheReport_data() {
    QTest::addColumn<int>("menuChoices"); // "Always ontop" chosen before the report
    QTest::addColumn<QList<bool>>("changes");
    QTest::addColumn<bool>("onTopAfter");
    // One choice turns the mode on: the report switches it off while shown and back on when it
    // closes.
    QTest::newRow("on: dropped, then restored") << 1 << QList<bool>{false, true} << true;
    QTest::newRow("off: left alone") << 0 << QList<bool>{} << false;
    // Two choices end with the mode off and unwanted, so the report has nothing to switch.
    QTest::newRow("switched on and off again: never on top") << 2 << QList<bool>{} << false;
}

void TestReportsWindow::onTopAroundTheReport() {
    QFETCH(int, menuChoices);
    QFETCH(QList<bool>, changes);
    QFETCH(bool, onTopAfter);
    for (int i = 0; i < menuChoices; ++i)
        m_onTop.choose();
    const bool wanted = m_onTop.wanted;
    // Cleared so the list holds only what the report command did.
    m_onTop.changes.clear();

    // Starts true so a callback that never runs cannot pass the check.
    bool onTopWhileShown = true;
    runReport([&](ReportsWindow*) { onTopWhileShown = m_onTop.onTop; });
    QVERIFY(!onTopWhileShown);
    QCOMPARE(m_onTop.changes, changes);
    QCOMPARE(m_onTop.onTop, onTopAfter);
    // toggle sets wanted only when switching on, and in row "on" it was already true, so the
    // report leaves the check mark as it found it.
    QCOMPARE(m_onTop.wanted, wanted);
}

void TestReportsWindow::onTopChangedWhileShown_data() {
    QTest::addColumn<int>("before"); // "Always ontop" chosen before the report
    QTest::addColumn<int>("during"); // and while it is shown
    QTest::addColumn<bool>("onTopAfter");
    QTest::newRow("was on, chosen on again") << 1 << 1 << true;
    QTest::newRow("was off, switched on") << 0 << 1 << true;
    // Trace: on and wanted; the report drops it; the first choice turns it on again and the second
    // turns it off with wanted false, so the report must not restore it on close.
    QTest::newRow("was on, switched on and off") << 1 << 2 << false;
}

void TestReportsWindow::onTopChangedWhileShown() {
    QFETCH(int, before);
    QFETCH(int, during);
    QFETCH(bool, onTopAfter);
    for (int i = 0; i < before; ++i)
        m_onTop.choose();
    runReport([&](ReportsWindow*) {
        for (int i = 0; i < during; ++i)
            m_onTop.choose();
    });
    // The mode ends as the user last left it, and the check mark tells the truth about it.
    QCOMPARE(m_onTop.onTop, onTopAfter);
    // wanted matching onTop is what keeps the menu's check mark true.
    QCOMPARE(m_onTop.wanted, onTopAfter);
}

void TestReportsWindow::secondCommandRefreshesTheOpenReport() {
    m_onTop.choose();
    m_onTop.changes.clear();
    QList<bool> changesWhileShown;
    int windows = 0;
    QString text;
    runReport([&](ReportsWindow* window) {
        // A third record is added while the first report is open, so a refreshed window must show
        // 3 entries.
        QVERIFY(appendToFile(request().logPath, "Gas|07/10/2002|40.00|G1\r\n"));
        // Called from inside the first command's wait; it must return without waiting, and with a
        // single report window still open.
        showReport(m_main.get(), request(), m_onTop.mode());
        changesWhileShown = m_onTop.changes;
        windows = int(reportWindows().size());
        text = window->txtreprt->toPlainText();
    });
    QCOMPARE(windows, 1);
    QVERIFY2(text.startsWith("DataBase contains 3 entries\n"), qPrintable(text));
    // The second command neither drops nor restores the mode: the first one does both.
    QCOMPARE(changesWhileShown, QList<bool>{false});
    // The restore comes when the first command closes, after Escape.
    QCOMPARE(m_onTop.changes, (QList<bool>{false, true}));
}

void TestReportsWindow::waitsWithoutSpinning() {
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, m_main.get(), [&] { ++ticks; });
    // Every 20 ms, so about 20 ticks fall within the 400 ms wait.
    ticker.start(20);

    QElapsedTimer wall;
    std::clock_t cpuStart = 0;
    qint64 wallMs = 0;
    double cpuMs = 0;
    // Fires inside showReport's wait and closes the report, which ends the wait after at least 400
    // ms.
    QTimer::singleShot(400, m_main.get(), [&] {
        // std::clock counts the processor time of the process; the difference is turned into
        // milliseconds.
        cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        wallMs = wall.elapsed();
        for (ReportsWindow* window : reportWindows())
            pressEscape(window);
    });
    // Both clocks start just before the wait, so the figures cover nothing but showReport.
    wall.start();
    cpuStart = std::clock();
    showReport(m_main.get(), request(), m_onTop.mode());

    QVERIFY(wallMs >= 400);
    // The main window's timer runs during the wait, and the wait itself costs no processor time.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY2(cpuMs < wallMs / 2.0, qPrintable(QStringLiteral("%1 ms busy in %2 ms").arg(cpuMs).arg(wallMs)));
}

void TestReportsWindow::printsWhatItShows_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("output"); // "printed", "previewed", "pdf" or nothing
    QTest::newRow("Ctrl+P") << "Ctrl+P"
                            << "printed";
    QTest::newRow("Print button") << "cmdPrint"
                                  << "printed";
    QTest::newRow("print dialog cancelled") << "cancel" << QString();
    QTest::newRow("Print Preview button") << "cmdPreview"
                                          << "previewed";
    QTest::newRow("Save as PDF button") << "cmdPdf"
                                        << "pdf";
    QTest::newRow("Save as PDF in the context menu") << "menu"
                                                     << "pdf";
}

// The report goes to paper, to the preview or to a PDF as the window shows it, dated by the program's clock.
void TestReportsWindow::printsWhatItShows() {
    QFETCH(QString, way);
    QFETCH(QString, output);
    m_printDialogs = std::make_unique<PdfPrintDialogs>(m_program->folder());
    // In the cancel row the print dialog is refused, so no output file may appear.
    m_printDialogs->cancel = way == "cancel";
    const QString pdf = m_program->folder() + "/report.pdf";
    // PDF rows script one file prompt answered with report.pdf in the program folder.
    if (output == "pdf")
        m_program->prompter.expectFile(pdf);
    runReport([&](ReportsWindow* window) {
        // All three buttons must show whenever the request carries a print context.
        for (QPushButton* button : {window->cmdPrint, window->cmdPreview, window->cmdPdf})
            QVERIFY(button->isVisible());
        window->activateWindow();
        // Key and mouse input are sent only once the report window has focus.
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (way == "Ctrl+P" || way == "cancel") {
            QTest::keyClick(window->txtreprt, Qt::Key_P, Qt::ControlModifier);
        } else if (way == "menu") {
            // The menu that the Menu key opens on the text, with its own Copy and Select All above.
            QStringList items;
            // sendEvent below runs the menu's own loop and returns only when the menu closes, so
            // the menu is worked from a timer that fires inside that loop.
            QTimer::singleShot(0, this, [&items] {
                // Polls until the popup exists; a failure here returns only from this lambda, and
                // the missing items then fail the check after sendEvent.
                QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                for (QAction* action : menu->actions()) {
                    items.append(action->text());
                    // Making Save as PDF the active item lets the Return key below trigger it.
                    if (action->text() == "Save as P&DF...")
                        menu->setActiveAction(action);
                }
                QTest::keyClick(menu, Qt::Key_Return);
            });
            // A keyboard-reason context event, as the Menu key sends, at a point inside the text.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                      window->txtreprt->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(window->txtreprt, &menuKey);
            // Copy must come first, with Print and Print Preview among the items.
            QVERIFY2(items.contains("&Print...") && items.contains("Print Pre&view...") &&
                         items.first().startsWith("&Copy"),
                     qPrintable(items.join(", ")));
        } else
            QTest::mouseClick(window->findChild<QPushButton*>(way), Qt::LeftButton);
    });
    // Every scripted file prompt must have been answered.
    QCOMPARE(m_program->prompter.pending(), 0);
    // Only the ways that open the print dialog offer a page range, once and with 1 page; preview
    // and PDF never show it.
    QCOMPARE(m_printDialogs->offeredPages,
             way == "Ctrl+P" || way == "cmdPrint" || way == "cancel" ? QList<int>{1} : QList<int>{});
    QStringList files = m_printDialogs->printed + m_printDialogs->previewed;
    if (output == "pdf") {
        const Prompt::FileRequest request = m_program->prompter.fileRequests().first();
        QCOMPARE(request.suggestedName, QStringLiteral("report.pdf"));
        QCOMPARE(request.filter, QStringLiteral("PDF file (*.pdf)"));
        files.append(pdf);
    }
    if (output.isEmpty()) {
        // A cancelled print writes nothing: either no file is named or the named one does not
        // exist.
        QVERIFY(files.isEmpty() || !QFile::exists(files.first()));
        return;
    }
    // Exactly one output file, from printing, preview or PDF, is read back as a one-page PDF.
    QCOMPARE(files.size(), 1);
    const QStringList pages = pdfPages(files.first());
    QCOMPARE(pages.size(), 1);
    const QString& page = pages.first();
    for (const QString& expected : {QStringLiteral("Payment Log Report"), QStringLiteral("02/01/2026"),
                                    QStringLiteral("All records"), QStringLiteral("DataBase contains 2 entries"),
                                    QStringLiteral("Bank largest payment: $250.00"), QStringLiteral("page 1 of 1")})
        QVERIFY2(page.contains(expected), qPrintable(expected + " is not in:\n" + page));
}

QTEST_MAIN(TestReportsWindow)
#include "tst_reports_window.moc"
