#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class QImage;
struct z_stream_s;

// Writes a PNG image strip by strip, from the top. Qt's own writer takes the whole image
// at once, and a tall picture of a big program is gigabytes of pixels (5 000 blocks at
// twice the screen's resolution: 1.1 GB); this one holds one strip at a time.
class PngWriter
{
    Q_DECLARE_TR_FUNCTIONS(PngWriter)

public:
    // libpng, with which Qt and most other programs read PNG files, refuses wider or
    // taller images by default (its user limits), and Qt's own writer fails beyond.
    static constexpr int largestSide = 1000000;

    // Writes the header of an image of `size` pixels into `device`, with transparency or
    // without, to be printed at `dotsPerMetre`.
    PngWriter(QIODevice &device, const QSize &size, int dotsPerMetre, bool alpha);
    ~PngWriter();
    PngWriter(const PngWriter &) = delete;
    PngWriter &operator=(const PngWriter &) = delete;

    // The next rows, as wide as the image, in any format; false when writing failed, after
    // which nothing more is written.
    bool write(const QImage &strip);
    // Ends the file once every row was written; false when a write failed before or rows
    // are missing.
    bool finish();
    // Why writing failed.
    QString errorString() const { return m_error; }

private:
    // Compresses `size` bytes of filtered rows, `flush` as zlib's deflate() takes it, and
    // writes the image data as it comes.
    bool compress(const char *data, size_t size, int flush);
    bool writeChunk(const char *type, const QByteArray &data);
    bool fail(const QString &error);

    QIODevice &m_device;
    const QSize m_size;
    const bool m_alpha;
    int m_rows = 0;
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_compressed;
    QString m_error;
};
