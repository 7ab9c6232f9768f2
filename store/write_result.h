#pragma once

class QFileDevice;

// Why a write of one of the program's files failed. The windows show each command's own fixed text whatever
// the cause; the cause is there for the code and the tests that must tell the faults apart.
enum class WriteError {
    None,
    NotWritable,    // the file, or a file in its folder, could not be made or opened for writing
    DiskFull,       // it opened, but not every byte reached the disk
    NotRegularFile, // a folder, a device or a link to one or to nothing stands under the name: never replaced
    CopyDiffers,    // written, but what was read back is not what was written
    NotStorable,    // the content holds a character that the file cannot carry
    NotReadable,    // what was to be copied could not be read
    NameRefused,    // no name the copy may take: outside the data folder, or every numbered one holds records
};

// What a writer gives back. As a truth value it says whether everything was written, so a caller that only
// needs to know that reads it as before.
class WriteResult final {
public:
    constexpr WriteResult(WriteError error = WriteError::None)
        : m_error(error) {}

    constexpr WriteError error() const { return m_error; }
    constexpr operator bool() const { return m_error == WriteError::None; }

private:
    WriteError m_error;
};

// The cause of a failed open, write or commit, from the error the file reports.
WriteError writeErrorOf(const QFileDevice& file);
