#include "base/core/PngWriter.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Every colour and, with alpha, every degree of transparency in a seeded jumble, so that a
// row or a strip out of place shows.
QImage jumble(const QSize &size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            pixels[x] = random.generate() | (alpha ? 0 : 0xff000000);
    }
    return image;
}

QByteArray written(const QImage &image, int stripHeight, bool alpha)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PngWriter png(buffer, image.size(), 7559, alpha);
    for (int top = 0; top < image.height(); top += stripHeight) {
        const int rows = std::min(stripHeight, image.height() - top);
        if (!png.write(image.copy(0, top, image.width(), rows)))
            return QByteArray();
    }
    return png.finish() ? bytes : QByteArray();
}

// A disk that is full after its first `room` bytes.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room)
        : m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void stripsMakeTheImage_data();
    void stripsMakeTheImage();
    void tallestImageOthersRead_data();
    void tallestImageOthersRead();
    void failuresAreTold_data();
    void failuresAreTold();
};

void TestPngWriter::stripsMakeTheImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("stripHeight");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("one strip") << QSize(37, 23) << 23 << false;
    QTest::newRow("rows one by one") << QSize(37, 23) << 1 << false;
    QTest::newRow("strips of seven, the last short") << QSize(37, 23) << 7 << false;
    QTest::newRow("transparency") << QSize(37, 23) << 7 << true;
    // More than one chunk of compressed data, and a strip more than one of rows.
    QTest::newRow("large") << QSize(701, 600) << 256 << true;
}

void TestPngWriter::stripsMakeTheImage()
{
    QFETCH(QSize, size);
    QFETCH(int, stripHeight);
    QFETCH(bool, alpha);
    const QImage image = jumble(size, alpha);
    QImage read;
    QVERIFY(read.loadFromData(written(image, stripHeight, alpha), "PNG"));
    QCOMPARE(read.hasAlphaChannel(), alpha);
    QCOMPARE(read.convertToFormat(image.format()), image);
    // Printed at the size it has on a screen of 96 dots per inch, drawn at twice that.
    QCOMPARE(read.dotsPerMeterX(), 7559);
    QCOMPARE(read.dotsPerMeterY(), 7559);
}

void TestPngWriter::tallestImageOthersRead_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("the largest side") << PngWriter::largestSide;
    QTest::newRow("one row more") << PngWriter::largestSide + 1;
}

// The limit is that of libpng, with which Qt and most programs read and write PNG: what
// Qt cannot write is refused, and what Qt can write is written and read back.
void TestPngWriter::tallestImageOthersRead()
{
    QFETCH(int, height);
    QImage whole(1, height, QImage::Format_RGB32);
    whole.fill(Qt::white);
    QBuffer byQt;
    byQt.open(QIODevice::WriteOnly);
    const bool qtWrites = whole.save(&byQt, "PNG");

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PngWriter png(buffer, whole.size(), 3780, false);
    for (int top = 0; top < height; top += 4096)
        png.write(whole.copy(0, top, 1, std::min(4096, height - top)));
    QCOMPARE(png.finish(), qtWrites);
    QCOMPARE(png.errorString().isEmpty(), qtWrites);
    QImage read;
    QCOMPARE(read.loadFromData(bytes, "PNG"), qtWrites);
    QCOMPARE(read.size(), qtWrites ? whole.size() : QSize(0, 0));
}

void TestPngWriter::failuresAreTold_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("rowsWritten");
    QTest::addColumn<QString>("told");
    QTest::newRow("no room for the header") << qint64(20) << 40 << "No space left on device";
    QTest::newRow("no room for the rows") << qint64(100) << 40 << "No space left on device";
    QTest::newRow("rows missing") << qint64(1 << 30) << 39 << "Картинка записана не вся.";
}

void TestPngWriter::failuresAreTold()
{
    QFETCH(qint64, room);
    QFETCH(int, rowsWritten);
    QFETCH(QString, told);
    const QImage image = jumble(QSize(300, 40), false);
    FillingDevice device(room);
    PngWriter png(device, image.size(), 3780, false);
    png.write(image.copy(0, 0, image.width(), rowsWritten));
    QVERIFY(!png.finish());
    QCOMPARE(png.errorString(), told);
    // Nothing more is tried once a write failed.
    QVERIFY(!png.write(image));
}

QTEST_MAIN(TestPngWriter)
#include "tst_png_writer.moc"
