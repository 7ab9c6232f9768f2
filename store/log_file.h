#pragma once

#include "store/write_result.h"

#include <QByteArray>
#include <QString>

class PaymentGrid;
class QIODevice;
class QSaveFile;

// Appends bytes to a file, creating it when missing (readable by its owner only). Fails when nothing or not
// everything could be written; a partly written line is cut off again, so the file never ends in half a
// record. A file that does not end in a line break gets one before the new bytes, so that they start a line
// of their own. Only a regular file is written: NotRegularFile when something else stands under the name.
WriteResult appendToFile(const QString& path, const QByteArray& bytes);
// The same on an open device; tests hand it a failing one.
WriteResult appendToDevice(QIODevice& device, const QByteArray& bytes);

// Replaces the log with the records of the grid, and the lines its last load could not read after them. The
// new content is complete on disk before it takes the old one's place; when anything fails, the old file
// stays as it was. Something that is not a regular file under the name (a folder, a device, a link to one) is
// never replaced.
WriteResult rewriteLog(const QString& path, PaymentGrid& grid);

// Puts what was written to a QSaveFile in place of the old file, but only when every byte of it reached the
// disk; otherwise the old file stays.
WriteResult commitWhole(QSaveFile& file);

// Writes bytes in place of the file at path: complete on disk and readable by its owner only from its first
// byte, or the old file untouched. What may stand under the name is the caller's to check first.
WriteResult replaceWhole(const QString& path, const QByteArray& bytes);
