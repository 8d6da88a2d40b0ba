/*
 * Passes a writer's bytes to a SafeFile in pieces that a byte array can hold, and hands the file's
 * error back to the writer.
 */
#include "SafeFileDevice.h"

#include "SafeFile.h"

#include <algorithm>

SafeFileDevice::SafeFileDevice(SafeFile &file)
    : m_file(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SafeFileDevice::readData(char *, qint64)
{
    return -1;
}

qint64 SafeFileDevice::writeData(const char *data, qint64 size)
{
    // A byte array holds less than 2 GB.
    constexpr qint64 largestPiece = 1 << 30;
    for (qint64 done = 0; done < size;) {
        const qint64 piece = std::min(size - done, largestPiece);
        // `fromRawData` copies nothing; the bytes stay the caller's during the write.
        if (!m_file.write(QByteArray::fromRawData(data + done, int(piece)))) {
            setErrorString(m_file.errorString());
            return -1;
        }
        done += piece;
    }
    return size;
}
