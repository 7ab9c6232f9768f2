/*
 * Drives the print layout end to end. Each test fills a PrintDocument, either with a report text
 * that BuildReport makes from a generated log or with a table, and writes it to a PDF in a fresh
 * temporary folder. It then reads the PDF back as text per page or as words with positions. The
 * checks cover page numbering, repeated headings, column alignment, wrapping inside cells, the
 * right margin and the title's clearance from the date. One test builds its own QPdfWriter and
 * PrintLayout, so the page starts the layout computed can be compared with the pages actually
 * printed.
 */
#include "reports/print_commands.h"
#include "reports/print_layout.h"
#include "reports/report_builder.h"

#include "printing.h"
#include "scripted.h"

#include <memory>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTest>

namespace {

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale American(QLocale::English, QLocale::UnitedStates);

// A log of the given number of creditors, three payments each: the report runs to several pages.
QByteArray logOf(int creditors) {
    // Each creditor gets three records whose amount is 10*(p+1)+c plus a half. For creditor 7 that
    // is 17.50, 27.50 and 37.50, dated 01/01, 02/01 and 03/01/2025, named Creditor 007 with
    // confirmations C007-01 onward. Each arg fills every occurrence of the lowest marker, so %1
    // sets both the name and the confirmation.
    QByteArray log;
    for (int c = 0; c < creditors; ++c) {
        for (int p = 0; p < 3; ++p)
            log += QStringLiteral("Creditor %1|%2/01/2025|%3.50|C%1-%2\r\n")
                       .arg(c, 3, 10, QChar(u'0'))
                       .arg(p + 1, 2, 10, QChar(u'0'))
                       .arg(10 * (p + 1) + c)
                       .toLatin1();
    }
    return log;
}

// The totals as the charts window hands them over: plain texts.
PrintDocument totals() {
    // Seven columns of ready-made strings. The second creditor's name is checked word by word in
    // totalsTable, since it may be broken over lines.
    return PrintDocument::ofTable(
        "Totals", "All records", {"Creditor", "Year", "Count", "Sum", "Average", "Smallest", "Largest"},
        {{"Visa", "2025", "12", "1,234.50", "102.88", "5.00", "930.00"},
         {"Bank of the Far North and the Western Isles", "2025", "3", "45.00", "15.00", "15.00", "15.00"},
         {"Gas", "2024", "1", "7.25", "7.25", "7.25", "7.25"}});
}

} // namespace

// The one layout behind preview, printout and PDF, read back from the PDF it writes.
class TestPrintLayout final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reportPagesAreNumbered_data();
    void reportPagesAreNumbered();
    void totalsTable();
    void longCellsWrapInsteadOfBeingCut();
    void pagesBreakWhereTheLayoutSays_data();
    void pagesBreakWhereTheLayoutSays();
    void longTitleKeepsClearOfTheDate();
    void emptyTableStillPrintsOnePage();

private:
    QString writeDocument(const PrintDocument& document, const QLocale& locale = British);

    // Recreated by init before every test, so each test writes into its own empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Numbers the output files out-1.pdf, out-2.pdf and so on, so several writes within one test
    // do not overwrite one another.
    int m_written = 0;
};

void TestPrintLayout::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // A temporary folder that could not be created fails the test before any PDF is written.
    QVERIFY(m_dir->isValid());
}

// Opens a new numbered file, writes the document through writePdf with the given locale and
// returns the path. A file that cannot be opened, or a write that reports failure, marks the test
// as failed.
QString TestPrintLayout::writeDocument(const PrintDocument& document, const QLocale& locale) {
    const QString path = m_dir->filePath(QStringLiteral("out-%1.pdf").arg(++m_written));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writePdf(document, file, locale))
        QTest::qFail("the PDF was not written", __FILE__, __LINE__);
    return path;
}

void TestPrintLayout::reportPagesAreNumbered_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("creditors");
    // Three creditors make nine entries, expected on one page. Eighty make 240 entries over
    // several pages. The row names tie the British locale to A4 and the American one to Letter.
    QTest::newRow("one page, A4") << British << 3;
    QTest::newRow("many pages, A4") << British << 80;
    QTest::newRow("many pages, Letter") << American << 80;
}

void TestPrintLayout::reportPagesAreNumbered() {
    QFETCH(QLocale, locale);
    QFETCH(int, creditors);
    TestProgram program;
    program.writeData("db.db", logOf(creditors));
    PrintDocument document;
    document.title = "Payment Log Report";
    document.date = "02/01/2026";
    document.filter = "All records";
    // An empty backup path, so the report ends with no backup date.
    document.text = BuildReport(program.dataFile("db.db"), QString(), locale);

    const QStringList pages = pdfPages(writeDocument(document, locale));
    QVERIFY(!pages.isEmpty());
    const int count = int(pages.size());
    // The two creditor counts fall on either side of the break: 3 creditors must stay on one page
    // and 80 must not, so the comparison holds both ways.
    QCOMPARE(count > 1, creditors > 10);
    // Every page repeats the title, date and filter and carries its own number. With five pages,
    // the second must read page 2 of 5.
    for (int page = 1; page <= count; ++page) {
        const QString& text = pages.at(page - 1);
        QVERIFY2(text.contains(QStringLiteral("page %1 of %2").arg(page).arg(count)), qPrintable(text));
        QVERIFY(text.contains("Payment Log Report"));
        QVERIFY(text.contains("02/01/2026"));
        QVERIFY(text.contains("All records"));
    }
    // The report text opens with the entry count, three per creditor: 240 for 80 creditors.
    QVERIFY(pages.first().contains(QStringLiteral("DataBase contains %1 entries").arg(creditors * 3)));
    // The backup line closes the report. The pattern accepts any run of spaces between the label
    // and none.
    QVERIFY(pages.last().contains(QRegularExpression("Last DB Back-Up date: +none")));
    // Every creditor's three lines are printed, on one page together: none lost or torn apart at a break.
    for (int c = 0; c < creditors; ++c) {
        // The same zero-padded name that logOf writes, such as Creditor 042. With three digits
        // each, no name can be found inside another creditor's line.
        const QString name = QStringLiteral("Creditor %1").arg(c, 3, 10, QChar(u'0'));
        int onPages = 0;
        for (const QString& page : pages) {
            const bool has = page.contains(name + ": has 3 entries");
            onPages += has ? 1 : 0;
            // The smallest and largest lines must sit on exactly the pages that hold the count
            // line, so a page break never splits a creditor's block.
            QCOMPARE(page.contains(name + " smallest payment"), has);
            QCOMPARE(page.contains(name + " largest payment"), has);
        }
        // Exactly one page holds the block: zero would mean it was lost, two that it was printed
        // twice.
        QCOMPARE(onPages, 1);
    }
}

void TestPrintLayout::totalsTable() {
    PrintDocument document = totals();
    document.date = "02/01/2026";
    const QString path = writeDocument(document);
    // The pages are joined because this part only checks that every heading and cell appears
    // somewhere. Western and Isles are looked for separately because the long name can wrap.
    const QString text = pdfPages(path).join(u'\n');
    for (const char* expected : {"Creditor", "Year", "Count", "Sum", "Average", "Smallest", "Largest", "1,234.50",
                                 "102.88", "930.00", "Western", "Isles", "page 1 of 1", "Totals", "All records"})
        QVERIFY2(text.contains(expected), expected);

    // Numbers stand to the right of their column, texts to the left.
    const QList<PdfWord> words = pdfWords(path);
    // Returns the first word whose text matches exactly. When there is none, it records a failure
    // and returns a default word so the asking comparison can still run.
    const auto word = [&](const QString& wanted) {
        for (const PdfWord& w : words) {
            if (w.text == wanted)
                return w;
        }
        QTest::qFail(qPrintable(wanted + " is not on the page"), __FILE__, __LINE__);
        return PdfWord{};
    };
    // Right edges are rounded to whole points. 1,234.50 and 45.00 share the Sum column and 12 and
    // 3 share the Count column, so equal right edges mean right alignment.
    QCOMPARE(qRound(word("1,234.50").right), qRound(word("45.00").right));
    QCOMPARE(qRound(word("12").right), qRound(word("3").right));
    // Two Creditor cells share a left edge: text columns are left aligned.
    QCOMPARE(qRound(word("Visa").left), qRound(word("Gas").left));
    // The Sum column lies wholly to the right of the Creditor column.
    QVERIFY(word("1,234.50").left > word("Visa").right);
}

void TestPrintLayout::longCellsWrapInsteadOfBeingCut() {
    // Sixty distinct words in one Confirmation cell, wider than the page, so the cell must wrap
    // over several lines.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words.append(QStringLiteral("word%1").arg(i));
    // A run of 150 X's with no space to break at. It ends in END so its final piece can be told
    // apart.
    const QString unbroken = QString(150, u'X') + QStringLiteral("END");
    PrintDocument document;
    document.title = "Wide";
    document.table = PrintTable::fromRows({"Creditor", "Confirmation", "Payment"},
                                          {{"Visa", words.join(u' '), "12.00"}, {unbroken, "short", "1.00"}});
    const QString path = writeDocument(document);
    const QString text = pdfPages(path).join(u'\n');
    // Each of the sixty words must appear; cutting off the end of the cell would lose the later
    // ones.
    for (const QString& word : std::as_const(words))
        QVERIFY2(text.contains(word), qPrintable(word));
    // The word wider than its column is broken over lines, every letter of it printed.
    QString pieces;
    for (const PdfWord& word : pdfWords(path)) {
        // Collects, in reading order, every word made only of X's with an optional tail of E, N
        // and D. Joined, they must rebuild the run exactly, so no letter is dropped or doubled at
        // the breaks.
        if (word.text.contains(QRegularExpression("^X*E?N?D?$")))
            pieces += word.text;
    }
    QCOMPARE(pieces, QString(150, u'X') + "END");
    // A4 is 595 points wide, with 15 mm (42.5 points) margins: nothing may run past the right margin.
    for (const PdfWord& word : pdfWords(path))
        QVERIFY2(word.right <= 595 - 42.5 + 0.5, qPrintable(word.text + " ends at " + QString::number(word.right)));
}

void TestPrintLayout::pagesBreakWhereTheLayoutSays_data() {
    // Three papers, each smaller than the one before, so the rows per page should fall from A4 to
    // A6.
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("A5") << QPageSize::A5;
    QTest::newRow("A6") << QPageSize::A6;
}

// The layout's page breaks for a given paper are where the printed pages break.
void TestPrintLayout::pagesBreakWhereTheLayoutSays() {
    QFETCH(QPageSize::PageSizeId, paper);
    QList<QStringList> rows;
    for (int r = 0; r < 150; ++r)
        rows.append({QStringLiteral("Row%1").arg(r, 3, 10, QChar(u'0')), "01/02/2026", "12.00", "C"});
    PrintDocument document;
    document.title = "Payments";
    document.filter = "All records";
    document.table = PrintTable::fromRows({"Creditor", "Date", "Payment", "Confirmation"}, rows);

    // The writer is built here instead of going through writePdf, so the same paper and 15 mm
    // margins feed both the layout and the painting.
    const QString path = m_dir->filePath("paper.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(paper));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // Computed against this writer, so its page starts are the ones for this paper.
    const PrintLayout layout(document, writer);
    {
        QPainter painter(&writer);
        layout.paint(painter);
    }
    const QStringList pages = pdfPages(path);
    QCOMPARE(int(pages.size()), layout.pageCount());
    // 150 rows do not fit on one page of any of the three papers.
    QVERIFY(layout.pageCount() > 1);
    for (int page = 0; page < layout.pageCount(); ++page) {
        // The item of pages()[n] is the index of the first row on page n. The last row is one
        // before the next page's first row, or Row149 on the final page.
        const int first = layout.pages()[size_t(page)].item;
        const int last = page + 1 < layout.pageCount() ? layout.pages()[size_t(page) + 1].item - 1 : 149;
        const QString& text = pages.at(page);
        QVERIFY2(text.contains(QStringLiteral("Row%1").arg(first, 3, 10, QChar(u'0'))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Row%1").arg(last, 3, 10, QChar(u'0'))), qPrintable(text));
        // The row after the last must not appear on this page. For the final page that is Row150,
        // which never exists.
        QVERIFY(!text.contains(QStringLiteral("Row%1").arg(last + 1, 3, 10, QChar(u'0'))));
        // The headers again on every page.
        QVERIFY(text.contains("Confirmation"));
    }
    // A smaller paper holds fewer rows.
    const int perPage = layout.pages()[1].item;
    // The second page starts at the number of rows the first page holds. The bounds are 8 to 18
    // rows for A6, 18 to 30 for A5 and 30 to 50 for A4.
    QVERIFY(perPage >= (paper == QPageSize::A6 ? 8 : paper == QPageSize::A5 ? 18 : 30));
    QVERIFY(perPage <= (paper == QPageSize::A6 ? 18 : paper == QPageSize::A5 ? 30 : 50));
}

// A title too long for the line beside the date goes on over a second line instead of under the date.
void TestPrintLayout::longTitleKeepsClearOfTheDate() {
    PrintDocument document;
    // Far longer than the room left of the date on its line.
    document.title = "Payments - stored copy of the log kept before the great move of two thousand and twenty-six.db";
    document.date = "31/12/2026";
    document.text = "DataBase contains 0 entries";
    const QString path = writeDocument(document);
    const QList<PdfWord> words = pdfWords(path);
    // Zero means the date was not found, which the check below rejects.
    double dateLeft = 0, dateTop = 0;
    for (const PdfWord& word : words) {
        if (word.text == "31/12/2026") {
            dateLeft = word.left;
            dateTop = word.top;
        }
    }
    QVERIFY(dateLeft > 0);
    for (const PdfWord& word : words) {
        // Words whose tops lie within 3 points of the date's top are on its line, and each must
        // end before the date begins.
        if (qAbs(word.top - dateTop) < 3 && word.text != "31/12/2026")
            QVERIFY2(word.right < dateLeft, qPrintable(word.text));
    }
    // The end of the title is still printed, so the title went on to another line instead of being
    // cut.
    QVERIFY(pdfPages(path).first().contains("twenty-six.db"));
}

void TestPrintLayout::emptyTableStillPrintsOnePage() {
    PrintDocument document;
    document.title = "Payments";
    document.filter = "text: nothing like it";
    document.table = PrintTable::fromRows({"Creditor", "Date", "Payment", "Confirmation"}, {});
    // Headers with no rows still give exactly one page. That page says No records, shows the
    // filter and is numbered 1 of 1.
    const QStringList pages = pdfPages(writeDocument(document));
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.first().contains("No records"));
    QVERIFY(pages.first().contains("text: nothing like it"));
    QVERIFY(pages.first().contains("page 1 of 1"));
}

// The full application form is used because painting text onto a QPdfWriter needs fonts, and fonts
// need a GUI application.
QTEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
