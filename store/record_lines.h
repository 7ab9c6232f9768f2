#pragma once

#include <array>
#include <cstring>
#include <QByteArrayView>

// The one reader of the payment log's lines, shared by the grid, the report and the storage copies.
//
// A line ends at a line feed; a carriage return right before it is dropped, so CR LF and a lone LF both end a
// line, and the last line needs no line break at all. A record is a line with at least three "|": fields 1 to
// 3 end at the first three, field 4 is all the rest of the line, further "|" included.
//
// Nothing is copied and nothing allocated: lines and fields are views into the bytes read. It is all inline,
// since the grid reads a million lines through it.

// A record's four fields in file order: creditor, date, payment, confirmation.
using RecordFields = std::array<QByteArrayView, 4>;

// Splits a line into its four fields. False when it has fewer than three "|", so is no record: then the
// fields before its last "|" are filled as for a record, the field after it holds the rest of the line, and
// the fields after that are empty.
inline bool splitRecordLine(QByteArrayView line, RecordFields& fields) {
    const char* from = line.data();
    const char* const end = from + line.size();
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        const char* bar = from == end ? nullptr : static_cast<const char*>(std::memchr(from, '|', size_t(end - from)));
        if (!bar) {
            fields[i] = QByteArrayView(from, end - from);
            for (size_t rest = i + 1; rest < fields.size(); ++rest)
                fields[rest] = QByteArrayView();
            return false;
        }
        fields[i] = QByteArrayView(from, bar - from);
        from = bar + 1;
    }
    fields.back() = QByteArrayView(from, end - from);
    return true;
}

class RecordLineReader final {
public:
    // What an empty line means to the reader.
    enum class EmptyLine {
        Skip, // it carries no record; the lines after it are read too
        End,  // the log ends there; the lines after it are not read
    };
    // Whether the bytes are all there is, or a piece of a file read piece by piece.
    enum class Bytes {
        Whole, // the last line is a line, with or without its line break
        Piece, // a last line without its line break waits for the next piece
    };

    RecordLineReader(QByteArrayView bytes, EmptyLine emptyLine, Bytes bytesAre = Bytes::Whole)
        : m_bytes(bytes)
        , m_emptyLine(emptyLine)
        , m_bytesAre(bytesAre) {}

    // Moves to the next line. False at the end of the bytes, at an empty line that ends the log, or at a line
    // that waits for the next piece; position() then tells where the reading stopped.
    bool next() {
        const char* const begin = m_bytes.data();
        const qsizetype size = m_bytes.size();
        while (m_position < size) {
            const char* const start = begin + m_position;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', size_t(size - m_position)));
            if (!newline && m_bytesAre == Bytes::Piece)
                return false;
            const char* lineEnd = newline ? newline : begin + size;
            const qsizetype after = newline ? newline + 1 - begin : size;
            if (lineEnd > start && lineEnd[-1] == '\r')
                --lineEnd;
            if (lineEnd == start) {
                if (m_emptyLine == EmptyLine::End) {
                    m_endedAtEmptyLine = true;
                    return false;
                }
                m_position = after;
                continue;
            }
            m_lineStart = m_position;
            m_line = QByteArrayView(start, lineEnd - start);
            m_position = after;
            return true;
        }
        return false;
    }

    // The current line, without its line break, and where it starts in the bytes.
    QByteArrayView line() const { return m_line; }
    qsizetype lineStart() const { return m_lineStart; }
    // Splits the current line; see splitRecordLine.
    bool record(RecordFields& fields) const { return splitRecordLine(m_line, fields); }

    // Where the next line starts: after the last line read, at the empty line that ended the log, or at the
    // line that waits for the next piece.
    qsizetype position() const { return m_position; }
    bool endedAtEmptyLine() const { return m_endedAtEmptyLine; }

private:
    QByteArrayView m_bytes;
    EmptyLine m_emptyLine;
    Bytes m_bytesAre;
    qsizetype m_position = 0;
    qsizetype m_lineStart = 0;
    QByteArrayView m_line;
    bool m_endedAtEmptyLine = false;
};
