/*
 * Checks RecordLineReader, which walks a byte buffer line by line and splits each line into four
 * bar-separated fields. Each row sets two things: whether an empty line is skipped or ends the
 * log, and whether the bytes are the whole log or a piece that may stop mid-line. It then lists
 * the lines the reader must yield, the offset where it stops, and whether an empty line stopped
 * it. The loop calls next until it returns false and splits each line with record. It also checks
 * that the fields and the line point into the original buffer at lineStart.
 */
#include "store/record_lines.h"

#include <QTest>

// Both enums are QTest column types, so QFETCH needs them registered.
Q_DECLARE_METATYPE(RecordLineReader::EmptyLine)
Q_DECLARE_METATYPE(RecordLineReader::Bytes)

// The grid, the report and the storage copies all read the log through this reader, so what it calls a line,
// a record and the end of the log is what each of them sees.
class TestRecordLines final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
};

namespace {

using EmptyLine = RecordLineReader::EmptyLine;
using Bytes = RecordLineReader::Bytes;

// A line as the reader split it: its four fields in brackets, marked when the line is no record.
QByteArray shown(const RecordFields& fields, bool record) {
    // Lines that record rejects get a prefix, so the rows can tell them apart from records with
    // the same fields.
    QByteArray text = record ? QByteArray() : QByteArray("no record ");
    // Each field goes in brackets, so an empty field shows as [].
    for (const QByteArrayView field : fields)
        text += '[' + field.toByteArray() + ']';
    return text;
}

} // namespace

void TestRecordLines::reading_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<EmptyLine>("emptyLine");
    QTest::addColumn<Bytes>("bytesAre");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<qsizetype>("stoppedAt");
    QTest::addColumn<bool>("endedAtEmptyLine");

    const QByteArray two = "Visa|01/02/2026|5.00|A\r\nBank|01/03/2026|6.00|B\r\n";
    const QByteArrayList both = {"[Visa][01/02/2026][5.00][A]", "[Bank][01/03/2026][6.00][B]"};
    // These four inputs hold no empty line, so both policies must read them alike.
    for (const EmptyLine empty : {EmptyLine::Skip, EmptyLine::End}) {
        const char* policy = empty == EmptyLine::Skip ? "skip" : "end";
        QTest::addRow("CR LF, %s", policy) << two << empty << Bytes::Whole << both << two.size() << false;
        // Each line is 22 bytes plus its LF, so two lines end at 46.
        QTest::addRow("lone LF, %s", policy) << QByteArray("Visa|01/02/2026|5.00|A\nBank|01/03/2026|6.00|B\n") << empty
                                             << Bytes::Whole << both << qsizetype(46) << false;
        // The last line is read even without a line break, and the position ends at the last byte.
        QTest::addRow("no final line break, %s", policy)
            << two.chopped(2) << empty << Bytes::Whole << both << two.size() - 2 << false;
        // No bytes give no lines and position 0, and that is not an empty-line end.
        QTest::addRow("no bytes, %s", policy)
            << QByteArray() << empty << Bytes::Whole << QByteArrayList() << qsizetype(0) << false;
    }

    const QByteArray gap = "Visa|01/02/2026|5.00|A\r\n\r\nBank|01/03/2026|6.00|B\r\n";
    QTest::newRow("empty line in the middle, skipped")
        << gap << EmptyLine::Skip << Bytes::Whole << both << gap.size() << false;
    // With End the reader stops at 24, the start of the empty line right after the first 24-byte
    // line.
    QTest::newRow("empty line in the middle ends the log")
        << gap << EmptyLine::End << Bytes::Whole << both.mid(0, 1) << qsizetype(24) << true;
    const QByteArray lfGap = "Visa|01/02/2026|5.00|A\n\nBank|01/03/2026|6.00|B";
    QTest::newRow("empty line of a lone LF, skipped")
        << lfGap << EmptyLine::Skip << Bytes::Whole << both << lfGap.size() << false;
    QTest::newRow("empty line of a lone LF ends the log")
        << lfGap << EmptyLine::End << Bytes::Whole << both.mid(0, 1) << qsizetype(23) << true;
    const QByteArray edges = "\r\n\nVisa|01/02/2026|5.00|A\r\n\r\n";
    QTest::newRow("empty lines first and last, skipped")
        << edges << EmptyLine::Skip << Bytes::Whole << both.mid(0, 1) << edges.size() << false;
    // With End an empty first line stops the reader before anything is read, at position 0.
    QTest::newRow("empty first line ends the log at once")
        << edges << EmptyLine::End << Bytes::Whole << QByteArrayList() << qsizetype(0) << true;

    // A line with fewer than three bars is no record, and its missing fields come out empty. The
    // lines take 22 + 17 + 6 + 3 = 48 bytes.
    QTest::newRow("fewer than three bars")
        << QByteArray("Visa|01/02/2026|5.00\r\nVisa|01/02/2026\r\nVisa\r\n|\r\n") << EmptyLine::Skip << Bytes::Whole
        << QByteArrayList{"no record [Visa][01/02/2026][5.00][]", "no record [Visa][01/02/2026][][]",
                          "no record [Visa][][][]", "no record [][][][]"}
        << qsizetype(48) << false;
    // Only the first three bars split the line, so the fourth field keeps the rest, bars included.
    QTest::newRow("extra bars belong to the last field")
        << QByteArray("Visa|01/02/2026|5.00|A|B||\r\n") << EmptyLine::End << Bytes::Whole
        << QByteArrayList{"[Visa][01/02/2026][5.00][A|B||]"} << qsizetype(28) << false;
    // Three bars make four fields, so a line of empty fields is still a record.
    QTest::newRow("empty fields make a record") << QByteArray("|||\r\n") << EmptyLine::End << Bytes::Whole
                                                << QByteArrayList{"[][][][]"} << qsizetype(5) << false;
    // Only a line feed ends a line; of the carriage returns only the one right before it goes.
    QTest::newRow("a lone CR is no line break")
        << QByteArray("Visa|01/02/2026|5.00|A\rBank|01/03/2026|6.00|B\n") << EmptyLine::End << Bytes::Whole
        << QByteArrayList{"[Visa][01/02/2026][5.00][A\rBank|01/03/2026|6.00|B]"} << qsizetype(46) << false;
    // Of "\r\r\n" only the CR next to the LF goes, and the other stays in the last field.
    QTest::newRow("one CR dropped before LF")
        << QByteArray("Visa|01/02/2026|5.00|A\r\r\n") << EmptyLine::End << Bytes::Whole
        << QByteArrayList{"[Visa][01/02/2026][5.00][A\r]"} << qsizetype(25) << false;
    // A line holding only a CR counts as empty, so End stops at 23, where that line starts.
    QTest::newRow("a line of a lone CR is empty")
        << QByteArray("Visa|01/02/2026|5.00|A\n\r\nBank|01/03/2026|6.00|B\n") << EmptyLine::End << Bytes::Whole
        << QByteArrayList{"[Visa][01/02/2026][5.00][A]"} << qsizetype(23) << true;

    // Read piece by piece, a line is read once its line break is there.
    QTest::newRow("piece: the unfinished line waits")
        << QByteArray("Visa|01/02/2026|5.00|A\r\nBank|01/03") << EmptyLine::End << Bytes::Piece
        << QByteArrayList{"[Visa][01/02/2026][5.00][A]"} << qsizetype(24) << false;
    // A CR waiting for its LF is no line end yet, so nothing is read and the position stays 0.
    QTest::newRow("piece: cut between CR and LF") << QByteArray("Visa|01/02/2026|5.00|A\r") << EmptyLine::End
                                                  << Bytes::Piece << QByteArrayList() << qsizetype(0) << false;
    // Piece mode still stops at the empty line, at 23, and never reaches the unfinished "Bank".
    QTest::newRow("piece: an empty line still ends the log")
        << QByteArray("Visa|01/02/2026|5.00|A\n\nBank") << EmptyLine::End << Bytes::Piece
        << QByteArrayList{"[Visa][01/02/2026][5.00][A]"} << qsizetype(23) << true;
}

void TestRecordLines::reading() {
    QFETCH(QByteArray, bytes);
    QFETCH(EmptyLine, emptyLine);
    QFETCH(Bytes, bytesAre);
    QFETCH(QByteArrayList, lines);
    QFETCH(qsizetype, stoppedAt);
    QFETCH(bool, endedAtEmptyLine);

    RecordLineReader reader(bytes, emptyLine, bytesAre);
    QByteArrayList read;
    RecordFields fields;
    while (reader.next()) {
        // Where a line starts is where its first field starts: the grid keeps its rows by that offset.
        const bool record = reader.record(fields);
        QVERIFY(fields[0].data() == bytes.constData() + reader.lineStart());
        // line() must start at the same offset as its first field.
        QVERIFY(reader.line().data() == bytes.constData() + reader.lineStart());
        read.append(shown(fields, record));
    }
    QCOMPARE(read, lines);
    // position is the offset up to which bytes were taken. When an empty line ended the log, it is
    // the start of that line.
    QCOMPARE(reader.position(), stoppedAt);
    QCOMPARE(reader.endedAtEmptyLine(), endedAtEmptyLine);
    // Once stopped, it stays stopped.
    QVERIFY(!reader.next());
    // A call to next after the end must not move the position.
    QCOMPARE(reader.position(), stoppedAt);
}

QTEST_GUILESS_MAIN(TestRecordLines)
#include "tst_record_lines.moc"
