#include "store/write_result.h"

#include <QFileDevice>

WriteError writeErrorOf(const QFileDevice& file) {
    switch (file.error()) {
    case QFileDevice::NoError:
        // A write that was cut short without an error from the file: the disk took only part of it.
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return WriteError::DiskFull;
    default:
        return WriteError::NotWritable;
    }
}
