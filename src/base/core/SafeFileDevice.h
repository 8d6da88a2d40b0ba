#pragma once

#include <QIODevice>

class SafeFile;

// A SafeFile as the device of a writer that takes one (an image or PDF writer, an SVG
// generator). Every write goes through SafeFile::write, which notices the short writes of
// a full disk that the file's own device lets pass, so that the commit then fails.
class SafeFileDevice : public QIODevice
{
public:
    // Opens itself for writing into `file`, which must be open.
    explicit SafeFileDevice(SafeFile &file);

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    SafeFile &m_file;
};
