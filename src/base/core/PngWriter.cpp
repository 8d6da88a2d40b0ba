/*
 * Turns strips of rows into a PNG file as they come: the constructor writes the signature, the
 * size and the resolution, write() passes rows through one zlib stream that lasts for the whole
 * image, and finish() drains it and closes the file. Compressed bytes gather in one fixed buffer,
 * which goes out as an IDAT chunk whenever it fills. The first error is kept and makes every later
 * write() or finish() return false.
 */
#include "PngWriter.h"

#include <QIODevice>
#include <QImage>
#include <QtEndian>

#define ZLIB_CONST
#include <zlib.h>

namespace {

const char signature[] = "\x89PNG\r\n\x1a\n";
// The compressed rows are written in chunks of this size.
constexpr int chunkSize = 1 << 18;
// The byte before every row: no filter, the rows are compressed as they are.
constexpr char noFilter = 0;
// PNG's numbers for images of 8-bit red, green and blue, with alpha or without.
constexpr char rgbColour = 2;
constexpr char rgbaColour = 6;
constexpr char perMetre = 1;

QByteArray bigEndian(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

} // namespace

PngWriter::PngWriter(QIODevice &device, const QSize &size, int dotsPerMetre, bool alpha)
    : m_device(device)
    , m_size(size)
    , m_alpha(alpha)
    , m_stream(std::make_unique<z_stream_s>())
    , m_compressed(chunkSize, Qt::Uninitialized)
{
    if (size.isEmpty() || size.width() > largestSide || size.height() > largestSide) {
        fail(tr("Картинка PNG может быть не больше %L1 точек в ширину и в высоту.")
                     .arg(largestSide));
        return;
    }
    if (deflateInit(m_stream.get(), Z_DEFAULT_COMPRESSION) != Z_OK) {
        fail(tr("Не хватает памяти, чтобы сжать картинку."));
        return;
    }
    // The output buffer outlives each call: what one strip leaves in it is completed by the next.
    m_stream->next_out = reinterpret_cast<Bytef *>(m_compressed.data());
    m_stream->avail_out = chunkSize;
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height()))
                              + char(8) + (alpha ? rgbaColour : rgbColour) + QByteArray(3, 0);
    const QByteArray resolution
            = bigEndian(quint32(dotsPerMetre)) + bigEndian(quint32(dotsPerMetre)) + perMetre;
    if (m_device.write(signature, 8) != 8)
        fail(m_device.errorString());
    else if (writeChunk("IHDR", header))
        writeChunk("pHYs", resolution);
}

PngWriter::~PngWriter()
{
    deflateEnd(m_stream.get());
}

bool PngWriter::write(const QImage &strip)
{
    if (!m_error.isEmpty())
        return false;
    // Strips may differ in height but not add up past the image: with 900 of 1000 rows written,
    // one of 101 is refused.
    if (strip.width() != m_size.width() || m_rows + strip.height() > m_size.height())
        return fail(tr("Строки картинки не того размера."));
    const QImage rows
            = strip.convertToFormat(m_alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int rowBytes = m_size.width() * (m_alpha ? 4 : 3);
    QByteArray filtered;
    filtered.reserve((rowBytes + 1) * rows.height());
    for (int y = 0; y < rows.height(); ++y) {
        filtered.append(noFilter);
        // Copied row by row since QImage pads its rows to four bytes: 5 RGB pixels take 15 bytes,
        // but 16 in the image.
        filtered.append(reinterpret_cast<const char *>(rows.constScanLine(y)), rowBytes);
    }
    m_rows += rows.height();
    return compress(filtered.constData(), size_t(filtered.size()), Z_NO_FLUSH);
}

bool PngWriter::finish()
{
    if (!m_error.isEmpty())
        return false;
    if (m_rows != m_size.height())
        return fail(tr("Картинка записана не вся."));
    return compress(nullptr, 0, Z_FINISH) && writeChunk("IEND", QByteArray());
}

bool PngWriter::compress(const char *data, size_t size, int flush)
{
    z_stream_s &stream = *m_stream;
    stream.next_in = reinterpret_cast<const Bytef *>(data);
    stream.avail_in = uInt(size);
    for (;;) {
        const int result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            return fail(tr("Не хватает памяти, чтобы сжать картинку."));
        // A full buffer may mean that zlib holds more output, so the loop goes round again even
        // with no input left. When finishing, only the end of the stream counts: 600 000 bytes
        // still to come into an empty buffer go out as chunks of 262 144, 262 144 and 75 712.
        const bool full = stream.avail_out == 0;
        const bool done
                = flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && !full;
        const int pending = chunkSize - int(stream.avail_out);
        if (full || (done && flush == Z_FINISH && pending > 0)) {
            if (!writeChunk("IDAT", m_compressed.left(pending)))
                return false;
            stream.next_out = reinterpret_cast<Bytef *>(m_compressed.data());
            stream.avail_out = chunkSize;
        }
        if (done)
            return true;
    }
}

bool PngWriter::writeChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk = bigEndian(quint32(data.size())) + QByteArray(type, 4) + data;
    const auto checked = reinterpret_cast<const Bytef *>(chunk.constData() + 4);
    // The checksum covers the type and the data but not the length: 17 bytes for the 13 of the
    // header. It is computed before the append, which may move the bytes that `checked` points to.
    chunk += bigEndian(quint32(crc32(crc32(0, nullptr, 0), checked, uInt(chunk.size() - 4))));
    if (m_device.write(chunk) == chunk.size())
        return true;
    return fail(m_device.errorString());
}

bool PngWriter::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    return false;
}
