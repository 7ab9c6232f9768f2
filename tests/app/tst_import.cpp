/*
 * Runs Store > Import through the main window's keyboard menu against a scripted TestProgram. The
 * import command's review hook is replaced by a lambda that inspects or edits the ImportDialog and
 * returns whether to add. True writes the ticked rows and shows a result message; false cancels.
 * Each test then checks the log file's bytes and the grid. Together the tests cover a semicolon
 * CSV, a cancelled review, a failed append and an OFX statement.
 */
#include "app/import_command.h"
#include "app/import_dialog.h"
#include "app/main_window.h"

#include "scripted.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTest>

// Store > Import... through the real menu: the file is mapped and reviewed, and only what the user confirms
// reaches the log.
class TestImport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reviewThenAdd();
    void cancelWritesNothing();
    void failedAppendLeavesTheLog();
    void bankStatement();

private:
    MainWindow& window();
    void chooseImport(const QString& path, bool answerMessage = false);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
    const QByteArray m_log = "Visa|01/02/2026|12.00|C3\r\n";
    // Starts with the UTF-8 byte order mark and uses ';' separators, day-first dates and decimal
    // commas. It has a quoted creditor containing the log's '|' separator, a quoted confirmation
    // spanning two lines, and a last row with no amount.
    const QByteArray m_csv = "\xEF\xBB\xBF"
                             "Date;Payee;Amount;Reference\r\n"
                             "02.01.2026;Visa;-12,00;C3\r\n"
                             "03.01.2026;\"A|B, Inc\";-5,50;\"two\r\nlines\"\r\n"
                             "04.01.2026;Water;;W1\r\n";
};

void TestImport::init() {
    m_program = std::make_unique<TestProgram>();
    m_program->writeData("db.db", m_log);
    m_program->writeData("bank.csv", m_csv);
}

void TestImport::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestImport::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestImport::chooseImport(const QString& path, bool answerMessage) {
    m_program->prompter.expectFile(path);
    if (answerMessage)
        m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::keyClick(&window(), Qt::Key_S, Qt::AltModifier);
    // The popup appears through the event loop, so the test waits for it before sending the key.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
}

void TestImport::reviewThenAdd() {
    bool reviewed = false;
    window().importCommand()->review = [&](ImportDialog& dialog) {
        reviewed = true;
        const QAbstractItemModel* model = dialog.Review->model();
        // Checks the review model's consistency for as long as the hook runs, and reports any
        // problem as a test failure.
        QAbstractItemModelTester tester(dialog.Review->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The bank's own names, the day first and the decimal comma were recognised.
        [&] {
            // The checks sit in void lambdas called at once, because QCOMPARE and QVERIFY return
            // on failure and the hook itself must return a bool.
            QCOMPARE(dialog.Separator->currentData().toString(), QStringLiteral(";"));
            QVERIFY(dialog.HeaderRow->isChecked());
            QCOMPARE(model->rowCount(), 3);
            // 02.01.2026 is read day first and shown as 01/02/2026, which matches the logged Visa
            // record, so that row starts unticked.
            QCOMPARE(model->index(0, ImportReviewModel::Date).data().toString(), QStringLiteral("01/02/2026"));
            QCOMPARE(model->index(0, ImportReviewModel::Add).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            QCOMPARE(model->index(0, ImportReviewModel::Note).data().toString(), QStringLiteral("already in the log"));
            // "A|B, Inc" becomes "A B Inc": the '|' that separates the log's fields and the comma
            // are taken out.
            QCOMPARE(model->index(1, ImportReviewModel::Creditor).data().toString(), QStringLiteral("A B Inc"));
            // The amount -5,50 becomes the positive 5.50.
            QCOMPARE(model->index(1, ImportReviewModel::Payment).data().toString(), QStringLiteral("5.50"));
            QCOMPARE(model->index(1, ImportReviewModel::Note).data().toString(),
                     QStringLiteral("the file has \"A|B, Inc\"; the file's confirmation is \"two\r\nlines\""));
            QCOMPARE(model->index(2, ImportReviewModel::Note).data().toString(),
                     QStringLiteral("cannot be read: no amount"));
            QCOMPARE(dialog.Summary->text(), QStringLiteral("1 to add, 1 already in the log, 1 that cannot be read"));
        }();
        // Nothing is written while the window is open.
        [&] { QCOMPARE(m_program->readData("db.db"), m_log); }();
        // Accepts the ticked rows, so the import goes on to write them.
        return true;
    };
    chooseImport(m_program->dataFile("bank.csv"), true);
    QTRY_VERIFY(reviewed);
    QTRY_COMPARE(m_program->prompter.texts().last(), QStringLiteral("1 payment added"));
    // Only the ticked row is appended, and its two-line confirmation is joined by a space into
    // "two lines".
    QCOMPARE(m_program->readData("db.db"), m_log + "A B Inc|01/03/2026|5.50|two lines\r\n");
    QCOMPARE(window().grid().cell(2, 0), QStringLiteral("A B Inc"));
    // Grid row 2 now holds the import, and row 3 stays empty because the unreadable row was not
    // added.
    QVERIFY(!window().grid().holdsRecord(3));
}

void TestImport::cancelWritesNothing() {
    window().importCommand()->review = [](ImportDialog& dialog) {
        // A mapping changed by the user is taken at once.
        dialog.DateColumn->setCurrentIndex(0);
        // Cancels the import, so no result message follows and chooseImport queues no Ok.
        return false;
    };
    chooseImport(m_program->dataFile("bank.csv"));
    // Waits until the scripted file choice has been used, which shows the menu command really ran.
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    QCOMPARE(m_program->readData("db.db"), m_log);
    QCOMPARE(window().grid().recordCount(), 1);
}

void TestImport::failedAppendLeavesTheLog() {
    window().importCommand()->review = [](ImportDialog&) { return true; };
    const QString path = m_program->dataFile("db.db");
    QVERIFY(QFile::rename(path, path + ".keep"));
    // A directory in the log's place makes the append fail.
    QVERIFY(QDir().mkpath(path));
    chooseImport(m_program->dataFile("bank.csv"), true);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    QCOMPARE(m_program->prompter.texts().last(), QStringLiteral("Failed to Save to DataBase"));
    QCOMPARE(window().grid().recordCount(), 1);
    // Putting the original back shows the failed append left its bytes unchanged.
    QVERIFY(QDir(path).removeRecursively());
    QVERIFY(QFile::rename(path + ".keep", path));
    QCOMPARE(m_program->readData("db.db"), m_log);
}

// A statement written for this test by hand, in the OFX 1 form banks send: one payment the log has already
// (its check number is the confirmation), one it has not, and a deposit.
void TestImport::bankStatement() {
    // Header lines, then SGML where leaf values have no closing tags; the first transaction
    // repeats the Visa record's date, amount and check number C3.
    m_program->writeData("april.qfx",
                         "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                         "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                         "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS>"
                         "<DTSERVER>20260415120000<LANGUAGE>ENG</SONRS></SIGNONMSGSRSV1>"
                         "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS>"
                         "<CURDEF>USD<BANKACCTFROM><BANKID>123<ACCTID>456<ACCTTYPE>CHECKING</BANKACCTFROM>"
                         "<BANKTRANLIST><DTSTART>20260101<DTEND>20260415\r\n"
                         "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20260102<TRNAMT>-12.00<FITID>9001<CHECKNUM>C3"
                         "<NAME>Visa</STMTTRN>\r\n"
                         "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20260410120000<TRNAMT>-61.27<FITID>9002"
                         "<NAME>City Water &amp; Sewer</STMTTRN>\r\n"
                         "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260411<TRNAMT>500.00<FITID>9003<NAME>Salary"
                         "</STMTTRN>\r\n"
                         "</BANKTRANLIST><LEDGERBAL><BALAMT>0<DTASOF>20260415</LEDGERBAL></STMTRS></STMTTRNRS>"
                         "</BANKMSGSRSV1></OFX>\r\n");
    QStringList creditors, notes;
    window().importCommand()->review = [&](ImportDialog& dialog) {
        const QAbstractItemModel* model = dialog.Review->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            creditors.append(model->index(row, ImportReviewModel::Creditor).data().toString());
            notes.append(model->index(row, ImportReviewModel::Note).data().toString());
        }
        // Untick the deposit: it is no payment.
        dialog.Review->model()->setData(model->index(2, ImportReviewModel::Add), Qt::Unchecked, Qt::CheckStateRole);
        return true;
    };
    chooseImport(m_program->dataFile("april.qfx"), true);
    QTRY_COMPARE(m_program->prompter.pending(), 0);
    QCOMPARE(creditors, (QStringList{"Visa", "City Water & Sewer", "Salary"}));
    QCOMPARE(notes.first(), QStringLiteral("already in the log"));
    // The second transaction has no CHECKNUM, so its FITID 9002 becomes the confirmation. Its
    // timestamp 20260410120000 keeps only the date, the amount loses its sign, and &amp; is
    // decoded.
    QCOMPARE(m_program->readData("db.db"), m_log + "City Water & Sewer|04/10/2026|61.27|9002\r\n");
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
