/*
 * Checks the limits past which a picture is refused, as a PNG by its size in pixels and on paper
 * by its page count, along with the wording of each refusal. Every table row goes through both
 * checks at once, so a row that breaks one limit also shows that the other check stays silent. The
 * PNG width limit is then measured against what QPainter really fills on a one-pixel-high image.
 */
#include "base/project/PictureLimits.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestPictureLimits : public QObject
{
    Q_OBJECT

private slots:
    void limits_data();
    void limits();
    void widestPngIsWhatQtPaints();
};

void TestPictureLimits::limits_data()
{
    QTest::addColumn<QSize>("png");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("told"); // empty: nothing is refused
    // Numbers are written as the user's language writes them.
    const QString million = QLocale().toString(1000000);
    const QString millionAndOne = QLocale().toString(1000001);
    const QString widest = QLocale().toString(32767);
    QTest::newRow("small") << QSize(600, 800) << 1 << "";
    // Each of the three numbers sits exactly on its limit, so this row pins the limits as
    // inclusive; the rows below go one past them, one at a time.
    QTest::newRow("the largest of each") << QSize(32767, 1000000) << 250 << "";
    QTest::newRow("a PNG a row too tall")
            << QSize(622, 1000001) << 1
            << "Картинка вышла бы размером 622 × " + millionAndOne + " точек, а PNG бывает не шире "
                       + widest + " и не выше " + million
                       + " точек. Выделите меньше стопок или сохраните картинку в PDF: он разбит "
                         "на страницы.";
    QTest::newRow("a PNG a column too wide")
            << QSize(32768, 40) << 1 << QLocale().toString(32768) + " × 40 точек";
    QTest::newRow("a page too many to print")
            << QSize(600, 800) << 251
            << "На печать ушло бы страниц: 251, а отсюда можно напечатать не больше 250. "
               "Сохраните картинку в PDF и напечатайте файл или выделите меньше стопок.";
}

void TestPictureLimits::limits()
{
    QFETCH(QSize, png);
    QFETCH(int, pages);
    QFETCH(QString, told);
    QStringList refusals;
    for (const std::optional<QString> &refused :
         {PictureLimits::png(png), PictureLimits::print(pages)}) {
        if (refused)
            refusals << *refused;
    }
    // One refusal at most is expected, since no row breaks two limits.
    QCOMPARE(refusals.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(refusals.first().contains(told), qPrintable(refusals.first()));
}

// The width is that of Qt's raster painter, which leaves untouched what lies beyond it.
void TestPictureLimits::widestPngIsWhatQtPaints()
{
    // The 100 spare pixels give an untouched pixel to look at. With a limit of 32767, pixel 32766
    // is the last one painted black and 32767 keeps the white fill.
    QImage row(PictureLimits::widestPng + 100, 1, QImage::Format_RGB32);
    row.fill(Qt::white);
    QPainter painter(&row);
    painter.fillRect(row.rect(), Qt::black);
    painter.end();
    QCOMPARE(row.pixelColor(PictureLimits::widestPng - 1, 0), QColor(Qt::black));
    QCOMPARE(row.pixelColor(PictureLimits::widestPng, 0), QColor(Qt::white));
}

QTEST_GUILESS_MAIN(TestPictureLimits)
#include "tst_picture_limits.moc"
