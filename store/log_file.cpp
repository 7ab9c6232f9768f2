#include "store/log_file.h"

#include "store/data_folder.h"
#include "store/payment_grid.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Only a regular file, or nothing yet, may be written: a folder or a device in its place is never replaced,
// a pipe would make the open wait for a reader that never comes, and a link is never followed, wherever it
// leads.
bool writableAsFile(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && (info.isFile() || !info.exists());
}

// What must come before a new line so that it starts a line of its own: a file edited by hand, or one that
// ends in a line the program could not read, may end without a line break, and the new line would run on
// into its last one. The file is open for reading and appending: the last byte is read through the same
// handle, and the write still goes to the end whatever the position.
QByteArray lineBreakNeeded(QFile& file) {
    const qint64 size = file.size();
    if (size == 0 || !file.seek(size - 1))
        return {};
    char last = 0;
    if (!file.getChar(&last) || last == '\n')
        return {};
    return last == '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

} // namespace

WriteResult appendToDevice(QIODevice& device, const QByteArray& bytes) {
    return device.write(bytes) == bytes.size() ? WriteError::None : WriteError::DiskFull;
}

WriteResult appendToFile(const QString& path, const QByteArray& bytes) {
    if (!writableAsFile(path))
        return WriteError::NotRegularFile;
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    // A new file is made readable by its owner only from its first moment, not after it was made. Unbuffered,
    // so that a write that fails has failed here, and the cut below is not refused for bytes still waiting
    // in a buffer that can never be written.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered, ownerOnly()))
        return writeErrorOf(file);
    const qint64 sizeBefore = file.size();
    const WriteResult written = appendToDevice(file, lineBreakNeeded(file) + bytes);
    if (!written) {
        // A file made for this line and left empty goes again.
        if (existed)
            file.resize(sizeBefore);
        else
            file.remove();
        return written;
    }
    file.close();
    return file.error() == QFileDevice::NoError ? WriteError::None : writeErrorOf(file);
}

WriteResult commitWhole(QSaveFile& file) {
    // Qt's commit() may put the new file in place even when its last flush failed: on a full disk
    // that would replace a whole file by a cut one. The flush is made and checked here first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const WriteError cause = writeErrorOf(file);
        file.cancelWriting();
        return cause;
    }
    return file.commit() ? WriteError::None : writeErrorOf(file);
}

WriteResult replaceWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeErrorOf(file);
    file.setPermissions(ownerOnly());
    if (file.write(bytes) != bytes.size()) {
        const WriteError cause = writeErrorOf(file);
        file.cancelWriting();
        return cause;
    }
    if (const WriteResult committed = commitWhole(file); !committed)
        return committed;
    restrictToOwner(path);
    return WriteError::None;
}

WriteResult rewriteLog(const QString& path, PaymentGrid& grid) {
    if (!writableAsFile(path))
        return WriteError::NotRegularFile;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeErrorOf(file);
    // The new content is owner-only before it holds a byte.
    file.setPermissions(ownerOnly());
    if (const WriteResult written = grid.writeLog(file); !written) {
        file.cancelWriting();
        return written;
    }
    if (const WriteResult committed = commitWhole(file); !committed)
        return committed;
    grid.logRewritten();
    restrictToOwner(path);
    return WriteError::None;
}
