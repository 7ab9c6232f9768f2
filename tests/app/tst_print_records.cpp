/*
 * Drives the main window's Print, Print Preview and Save as PDF commands and checks the pages that
 * result. Each test starts from a fresh TestProgram with a three-record log and a PdfPrintDialogs
 * whose printed and previewed lists collect the files the window produces. window() opens the
 * window lazily, so a test can rewrite the log before the window first reads it. Answers to
 * questions and file dialogs are queued on the prompter before the command runs, and cleanup fails
 * any test that leaves one of them unused.
 */
#include "app/find_bar.h"
#include "app/main_menus.h"
#include "app/main_window.h"
#include "store/data_folder.h"
#include "store/date_text.h"

#include "menus.h"
#include "printing.h"
#include "scripted.h"
#include "tests/reliability/faults.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Builds a payment log of the given number of records, each a CRLF-ended line of four
// '|'-separated fields. Creditor names cycle through seven values (r % 7), while each confirmation
// is C followed by the record's index, so the last record of a 5,001-record log carries C5000.
QByteArray logOf(int records) {
    QByteArray log;
    for (int r = 0; r < records; ++r)
        log += "Creditor " + QByteArray::number(r % 7) + "|01/02/2026|12.00|C" + QByteArray::number(r) + "\r\n";
    return log;
}

} // namespace

// Store > Print..., Print Preview... and Save as PDF... through the real menu: the records the grid shows, in
// its order, under the filter in words.
class TestPrintRecords final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void printsTheShownRecords_data();
    void printsTheShownRecords();
    void titleNamesTheStoredCopyShown();
    void asksBeforeALongPrintout_data();
    void asksBeforeALongPrintout();
    void longPrintoutCanBeCancelled_data();
    void longPrintoutCanBeCancelled();
    void pdfWrittenWholeOrNotAtAll_data();
    void pdfWrittenWholeOrNotAtAll();

private:
    MainWindow& window();
    void choose(const QString& command);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<PdfPrintDialogs> m_dialogs;
};

void TestPrintRecords::init() {
    m_program = std::make_unique<TestProgram>();
    // The second record has a lowercase name and a comma in its last field, and the third has an
    // extra '|' field that the pages must show whole as G|7, so the filters on bank and g| each
    // keep exactly one record.
    m_program->writeData("db.db", "Visa|01/02/2026|12.00|C3\r\nbank|12/30/2025|5.00|c,10\r\n"
                                  "Gas Board|02/03/2026|1234.50|G|7\r\n");
    m_dialogs = std::make_unique<PdfPrintDialogs>(m_program->folder());
}

// The window is reset first because it was handed *m_dialogs and m_program's services, and both
// must outlive it.
void TestPrintRecords::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_dialogs.reset();
    m_program.reset();
}

// Opens the window on first use only, so data a test writes before its first call is what the
// window loads.
MainWindow& TestPrintRecords::window() {
    if (!m_window) {
        m_window = openMainWindow(m_program->services);
        m_window->setPrintDialogs(*m_dialogs);
    }
    return *m_window;
}

// Ctrl+P is sent as a key click to FlexGr. The other commands pick an item under saveCleanmnu by
// keyboard through the menu bar.
void TestPrintRecords::choose(const QString& command) {
    MainMenus* menus = window().menus();
    if (command == "Ctrl+P") {
        QTest::keyClick(window().FlexGr, Qt::Key_P, Qt::ControlModifier);
        return;
    }
    // Any command other than print or preview falls through to the Save as PDF item.
    QAction* item = command == "print" ? menus->Printmnu : command == "preview" ? menus->Previewmnu : menus->Pdfmnu;
    chooseFromMenuBar(window(), menus->saveCleanmnu, item, MenuWay::Keys);
}

// For each row, find is typed into the find bar, the page must contain every shown string and none
// of the hidden ones, and filter is the wording of the active filter. For example, typing 2026
// keeps Visa and Gas Board, drops bank, and the page reads text: 2026.
void TestPrintRecords::printsTheShownRecords_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("filter");
    QTest::newRow("every record, printed")
        << ""
        << "print" << QStringList{"Visa", "bank", "Gas Board", "1234.50", "G|7"} << QStringList{} << "All records";
    QTest::newRow("the filtered ones, Ctrl+P")
        << "bank"
        << "Ctrl+P" << QStringList{"bank", "c,10", "5.00"} << QStringList{"Visa", "Gas Board"} << "text: bank";
    QTest::newRow("the filtered ones, previewed")
        << "2026"
        << "preview" << QStringList{"Visa", "Gas Board"} << QStringList{"bank"} << "text: 2026";
    QTest::newRow("the filtered ones, as PDF")
        << "g|"
        << "pdf" << QStringList{"Gas Board"} << QStringList{"Visa", "bank"} << "text: g|";
}

void TestPrintRecords::printsTheShownRecords() {
    QFETCH(QString, find);
    QFETCH(QString, command);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QString, filter);
    QTest::keyClicks(window().findBar()->FindBox, find);
    const QString pdf = m_program->folder() + "/payments.pdf";
    if (command == "pdf")
        m_program->prompter.expectFile(pdf);
    choose(command);
    QTRY_COMPARE(m_program->prompter.pending(), 0);

    // Print and preview leave their file in the dialogs' lists, and the PDF case adds the path it
    // chose, so exactly one file is expected whichever command ran.
    QStringList files = m_dialogs->printed + m_dialogs->previewed;
    if (command == "pdf") {
        const Prompt::FileRequest request = m_program->prompter.fileRequests().first();
        QCOMPARE(request.title, QStringLiteral("Save as PDF"));
        QCOMPARE(request.suggestedName, QStringLiteral("payments.pdf"));
        // The dialog must open in the folder that documentsOrProgramFolder picks for the program
        // folder, and must add the filter's suffix to the name.
        QCOMPARE(request.directory, documentsOrProgramFolder(ProgramFiles(m_program->folder())));
        QVERIFY(request.addFilterSuffix);
        files.append(pdf);
        // The pages hold the user's payments.
        QCOMPARE(QFileInfo(pdf).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
    QCOMPARE(files.size(), 1);
    // All three records, with the heading, date, filter line and column names, must fit on a
    // single page numbered page 1 of 1.
    const QStringList pages = pdfPages(files.first());
    QCOMPARE(pages.size(), 1);
    const QString& page = pages.first();
    for (const QString& expected : shown + QStringList{"Payments", DateText::format(m_program->clock.today()), filter,
                                                       "page 1 of 1", "Creditor", "Date", "Payment", "Confirmation"})
        QVERIFY2(page.contains(expected), qPrintable(expected + " is not in:\n" + page));
    for (const QString& absent : hidden)
        QVERIFY2(!page.contains(absent), qPrintable(absent + " is in:\n" + page));
    // Only the file dialog, if any: a printout needs no message.
    QCOMPARE(m_program->prompter.messages().size(), command == "pdf" ? 1 : 0);
}

// A stored copy shown in the grid is printed as what it is, not as the log.
void TestPrintRecords::titleNamesTheStoredCopyShown() {
    // A stored copy is written beside the log and opened through the Rcovermnu item, with its file
    // dialog answered, so the grid shows it before printing.
    m_program->writeData("01-15-2026.db", "Old Bank|01/02/2020|1.00|O1\r\n");
    m_program->prompter.expectFile(m_program->dataFile("01-15-2026.db"));
    chooseFromMenuBar(window(), window().menus()->saveCleanmnu, window().menus()->Rcovermnu, MenuWay::Keys);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    choose("print");
    // value(0) returns an empty string when nothing was printed, so a missing printout surfaces as
    // a failed contains check rather than a crash.
    const QString page = pdfPages(m_dialogs->printed.value(0)).value(0);
    QVERIFY2(page.contains("Payments - stored copy 01-15-2026.db"), qPrintable(page));
    QVERIFY(page.contains("Old Bank"));
    QVERIFY(!page.contains("Visa"));
}

// An answer of -1 means no question is expected. With 5,000 records the printout runs without
// asking, while 5,001 records bring the question.
void TestPrintRecords::asksBeforeALongPrintout_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer"); // -1: no question
    QTest::addColumn<bool>("printed");
    QTest::newRow("5,000: no question") << 5000 << "print" << -1 << true;
    QTest::newRow("5,001, no") << 5001 << "print" << int(Prompt::Answer::No) << false;
    QTest::newRow("5,001, yes") << 5001 << "preview" << int(Prompt::Answer::Yes) << true;
    // A No stops Save as PDF before its file dialog opens, so no file answer is queued for this
    // row.
    QTest::newRow("5,001, no PDF either") << 5001 << "pdf" << int(Prompt::Answer::No) << false;
}

void TestPrintRecords::asksBeforeALongPrintout() {
    QFETCH(int, records);
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, printed);
    m_program->writeData("db.db", logOf(records));
    if (answer >= 0)
        m_program->prompter.expect(Prompt::Answer(answer));
    choose(command);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    if (answer >= 0) {
        const Prompt::Message question = m_program->prompter.messages().first();
        // The count in the question is fixed at 5,001 because only the 5,001-record rows reach
        // this check.
        QCOMPARE(question.text, QStringLiteral("Print all 5,001 payments? That makes a long printout."));
        QCOMPARE(question.buttons, Prompt::Buttons::YesNo);
        // The question's title follows the command that raised it.
        const QString title = command == "pdf" ? "Save as PDF" : command == "preview" ? "Print Preview" : "Print";
        QCOMPARE(question.title, title);
    } else {
        QVERIFY(m_program->prompter.messages().isEmpty());
    }
    const QStringList files = m_dialogs->printed + m_dialogs->previewed;
    QCOMPARE(files.size(), printed ? 1 : 0);
    if (printed) {
        const QStringList pages = pdfPages(files.first());
        // A 5,001-record printout spans more than 100 pages. Its last page must hold the last
        // record, C5000, and must number itself page N of N.
        QVERIFY(pages.size() > 100);
        QVERIFY(pages.last().contains(QStringLiteral("C%1").arg(records - 1)));
        QVERIFY(pages.last().contains(QStringLiteral("page %1 of %1").arg(pages.size())));
    }
}

void TestPrintRecords::longPrintoutCanBeCancelled_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("printing") << "print";
    QTest::newRow("saving as PDF") << "pdf";
}

// A printout of many pages shows the page it is at; Cancel there stops it, and a PDF cancelled so is not
// written at all.
void TestPrintRecords::longPrintoutCanBeCancelled() {
    QFETCH(QString, command);
    m_program->writeData("db.db", logOf(5001));
    m_program->prompter.expect(Prompt::Answer::Yes);
    const QString pdf = m_program->folder() + "/long.pdf";
    if (command == "pdf")
        m_program->prompter.expectFile(pdf);
    QString label;
    // A 5 ms timer polls the top-level widgets while choose() runs the long job, so it can only
    // fire while the job lets events run. The first visible progress dialog to reach value 3 has
    // its label kept and is cancelled. Once label is set, no later tick cancels again.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (progress && progress->isVisible() && progress->value() >= 3 && label.isEmpty()) {
                label = progress->labelText();
                progress->cancel();
            }
        }
    });
    watch.start(5);
    choose(command);
    watch.stop();
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    // The label must count against 136 pages for this log and begin with either Printing or
    // Writing.
    QVERIFY2(label.contains(QRegularExpression("^(Printing|Writing) page \\d+ of 136$")), qPrintable(label));
    // The question, the file dialog for the PDF, and no message of a failure.
    QCOMPARE(m_program->prompter.messages().size(), command == "pdf" ? 2 : 1);
    // A cancelled PDF leaves nothing at the chosen path.
    QVERIFY(!QFile::exists(pdf));
    // A cancelled print may or may not leave its file. If it does, that file must hold fewer than
    // all 136 pages.
    if (command == "print" && QFile::exists(m_dialogs->printed.value(0)))
        QVERIFY(pdfPages(m_dialogs->printed.first()).size() < 136);
}

// Each row names a target in the program folder that cannot be written. An empty name stands for
// the relative path relative.pdf, and fault names a condition set up only for that row.
void TestPrintRecords::pdfWrittenWholeOrNotAtAll_data() {
    QTest::addColumn<QString>("name"); // in the program folder
    QTest::addColumn<QString>("fault");
    QTest::newRow("a folder that is not there") << "missing/out.pdf"
                                                << "";
    QTest::newRow("a folder in its place") << "taken.pdf"
                                           << "";
    QTest::newRow("the payment log") << "data/db.db"
                                     << "";
    QTest::newRow("a relative name") << ""
                                     << "";
    // The file size limit is held only while the PDF is written, and old.pdf must keep its earlier
    // bytes afterwards.
    QTest::newRow("a full disk: the older PDF stays") << "old.pdf"
                                                      << "full";
    QTest::newRow("a read-only folder") << "shelf/out.pdf"
                                        << "read-only";
}

void TestPrintRecords::pdfWrittenWholeOrNotAtAll() {
    QFETCH(QString, name);
    QFETCH(QString, fault);
    // A directory named taken.pdf occupies that file's place, and shelf is the folder that the
    // read-only row locks.
    QVERIFY(QDir(m_program->folder()).mkpath("taken.pdf"));
    QVERIFY(QDir(m_program->folder()).mkpath("shelf"));
    const QString older = m_program->folder() + "/old.pdf";
    {
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 the pages saved last time");
    }
    // The window is opened before any fault is set, so that only the PDF write meets the fault.
    window();
    std::unique_ptr<FileSizeLimit> full;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fault == "full")
        full = std::make_unique<FileSizeLimit>(2000);
    if (fault == "read-only") {
        readOnly = std::make_unique<ReadOnlyFolder>(m_program->folder() + "/shelf");
        // Where the process can still write into the locked folder, the row cannot show the
        // failure and is skipped.
        if (!readOnly->active())
            QSKIP("this process can write into a read-only folder");
    }
    // The log's bytes are kept so the test can check that a failed write to data/db.db left it
    // unchanged.
    const QByteArray log = m_program->readData("db.db");
    const QString path = name.isEmpty() ? QStringLiteral("relative.pdf") : m_program->folder() + u'/' + name;
    m_program->prompter.expectFile(path);
    // After the file answer, Ok answers the failure message.
    m_program->prompter.expect(Prompt::Answer::Ok);
    choose("pdf");
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    // The faults are lifted before the checks so that reading the files back is not limited by
    // them.
    full.reset();
    readOnly.reset();
    const Prompt::Message failed = m_program->prompter.messages().last();
    QCOMPARE(failed.text, QStringLiteral("Error creating File. Check your disk and try again"));
    QCOMPARE(failed.title, QStringLiteral("Save as PDF"));
    QCOMPARE(failed.icon, Prompt::Icon::Critical);
    QCOMPARE(m_program->readData("db.db"), log);
    QVERIFY(QFileInfo(m_program->folder() + "/taken.pdf").isDir());
    // relative.pdf is looked for in the process's current directory, which is where a relative
    // name would land.
    QVERIFY(!QFile::exists("relative.pdf"));
    QVERIFY(!QFile::exists(m_program->folder() + "/shelf/out.pdf"));
    QFile file(older);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 the pages saved last time"));
    // Nothing half written is left beside it.
    QCOMPARE(QDir(m_program->folder()).entryList(QDir::Files), QStringList{"old.pdf"});
}

QTEST_MAIN(TestPrintRecords)
#include "tst_print_records.moc"
