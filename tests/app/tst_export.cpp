/*
 * Runs Store > Export through the real menu: Alt+S opens the menu, X chooses Export, and the
 * scripted prompter answers the file dialog with a path. The written file must start with the
 * expected bytes. These cover a CSV header with a quoted comma field, a filtered export that holds
 * only the records shown, and OFX chosen by the file's suffix whatever its case. A last test
 * checks that exporting onto the program's own log is refused and leaves it as it was.
 */
#include "app/find_bar.h"
#include "app/main_window.h"

#include "scripted.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

// Store > Export... through the real menu: the records the grid shows go to the file the user names.
class TestExport final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void exportsTheShownRecords_data();
    void exportsTheShownRecords();
    void refusesTheProgramsOwnFiles();

private:
    MainWindow& window();
    void chooseExport(const QString& path, bool answerMessage = false);

    std::unique_ptr<TestProgram> m_program;
    std::unique_ptr<MainWindow> m_window;
};

void TestExport::init() {
    m_program = std::make_unique<TestProgram>();
    // The second confirmation holds a comma, so CSV output must quote that field.
    m_program->writeData("db.db", "Visa|01/02/2026|12.00|C3\r\nbank|12/30/2025|5.00|c,10\r\n");
}

void TestExport::cleanup() {
    QCOMPARE(m_program->prompter.pending(), 0);
    m_window.reset();
    m_program.reset();
}

MainWindow& TestExport::window() {
    if (!m_window)
        m_window = openMainWindow(m_program->services);
    return *m_window;
}

void TestExport::chooseExport(const QString& path, bool answerMessage) {
    // Answers are queued before the menu is opened, because the dialog and any message appear
    // during the key click. answerMessage adds an Ok for an error message.
    m_program->prompter.expectFile(path);
    if (answerMessage)
        m_program->prompter.expect(Prompt::Answer::Ok);
    QTest::keyClick(&window(), Qt::Key_S, Qt::AltModifier);
    // X is sent only once the active popup is a QMenu.
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
    // Waits until the dialog and any message have taken all their answers.
    QTRY_COMPARE(m_program->prompter.pending(), 0);
}

void TestExport::exportsTheShownRecords_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("all, CSV") << ""
                              << "out.csv"
                              << QByteArray("Creditor,Date,Payment,Confirmation\r\nVisa,01/02/2026,12.00,C3\r\n"
                                            "bank,12/30/2025,5.00,\"c,10\"\r\n");
    QTest::newRow("the filtered ones") << "bank"
                                       << "out.csv"
                                       << QByteArray("Creditor,Date,Payment,Confirmation\r\n"
                                                     "bank,12/30/2025,5.00,\"c,10\"\r\n");
    // An upper-case ".OFX" suffix still selects OFX; the output has one transaction per record,
    // two here.
    QTest::newRow("OFX by its name") << ""
                                     << "out.OFX" << QByteArray("OFXHEADER:100\r\n");
}

void TestExport::exportsTheShownRecords() {
    QFETCH(QString, find);
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTest::keyClicks(window().findBar()->FindBox, find);
    const QString path = m_program->folder() + u'/' + name;
    chooseExport(path);
    const Prompt::FileRequest request = m_program->prompter.fileRequests().first();
    // The dialog is offered both formats and asked to add the chosen filter's suffix.
    QCOMPARE(request.filter, QStringLiteral("CSV file (*.csv);;OFX file (*.ofx)"));
    QVERIFY(request.addFilterSuffix);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.startsWith(start), written.constData());
    if (name.endsWith(u"OFX"))
        QCOMPARE(written.count("<STMTTRN>"), 2);
    // Only the dialog: a completed export needs no message.
    QCOMPARE(m_program->prompter.messages().size(), 1);
}

void TestExport::refusesTheProgramsOwnFiles() {
    const QByteArray log = m_program->readData("db.db");
    // The chosen path is the program's own log; an "Export Error" message must appear and the log
    // bytes must stay the same.
    chooseExport(m_program->dataFile("db.db"), true);
    QCOMPARE(m_program->prompter.messages().last().title, QStringLiteral("Export Error"));
    QCOMPARE(m_program->readData("db.db"), log);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
