#include "base/app/Preferences.h"
#include "base/project/PictureLimits.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/core/Surface.h"
#include "gui/project/PictureExport.h"
#include "gui/project/PictureWriter.h"
#include "gui/project/SaveLoadPanel.h"
#include "gui/workspace/ProgramPicture.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/FileSizeLimit.h"
#include "support/PageRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TestPrograms.h"
#include "support/UnprivilegedUser.h"
#include "support/WindowDriver.h"
#include "support/WindowTestSession.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtConcurrent>
#include <QtTest>

using namespace TestPrograms;

Q_DECLARE_METATYPE(BlockPainter::Slots)

namespace {

// The part of the signature after the colon is the label drawn on the block, and the tests look
// for it in the exported texts.
StackPtr greeting()
{
    return make(Block::Call, "void:Включить вывод на экран", "Serial.begin(9600)");
}

StackPtr wait(const QString &seconds)
{
    // The %n of the signature makes slot 0, into which the seconds are typed.
    StackPtr block = make(Block::Call, "void:Подождать %n секунд", "delay(%n * 1000)");
    type(block.get(), 0, seconds);
    return block;
}

// A stack of `count` blocks: a greeting, then waits of `first`, `first` + 1 … seconds.
StackPtr stackOf(int count, int first = 1)
{
    StackPtr head = greeting();
    for (int i = 0; i + 1 < count; ++i)
        hang(head->lastInChain(), wait(QString::number(first + i)));
    return head;
}

// An "if" hung under `above`, with a body of waits of `first`, `first` + 1 … seconds.
void hangIf(Block *above, int count, double first)
{
    Block *end = hang(above, make(Block::If, "void:Если %bool то:", "if(%b) {"));
    for (int i = 0; i < count; ++i)
        hang(end->prev, wait(QString::number(first + i)));
}

// Every text of the document; empty when it is no well-formed XML.
QString textsOf(const QByteArray &svg)
{
    // A space follows each piece, so neighbouring labels do not run together; a label broken by a
    // slot therefore has to be searched for in parts, such as "Подождать" and "секунд". On an
    // error the pieces already read are dropped.
    QXmlStreamReader reader(svg);
    QString texts;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::Characters)
            texts += reader.text() + QLatin1Char(' ');
    }
    return reader.hasError() ? QString() : texts;
}

// The file a picture writer writes, or nothing when it fails.
QByteArray written(const ProgramPicture &picture,
                   PictureWriter::Format format,
                   double scale = PictureWriter::pngScale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SlotStamps stamps = PictureWriter::stampsFor(format, scale);
    for (const SlotStamps::Field &field : picture.slotFields())
        stamps.add(field);
    PictureWriter writer(
            std::make_shared<const ProgramPicture>(picture), std::move(stamps), format);
    return writer.write(buffer) ? bytes : QByteArray();
}

QByteArray svgOf(const ProgramPicture &picture)
{
    return written(picture, PictureWriter::Format::Svg);
}

QByteArray pdfOf(const ProgramPicture &picture)
{
    return written(picture, PictureWriter::Format::Pdf);
}

int pageCount(const QByteArray &pdf)
{
    // The character after the name matters: the root of the page tree is a "/Type /Pages" object,
    // and a search for "/Type /Page" alone would count it as a page.
    return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/")
           + pdf.count("/Type /Page>");
}

} // namespace

class TestPictureExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pngAtOneTimesIsTheScreensDrawing();
    void pictureIsACopyThatAnyThreadDraws_data();
    void pictureIsACopyThatAnyThreadDraws();
    void tallPngIsItsStripsWithoutSeams();
    void tallPngShowsItsFarEnd();
    void pngFileIsTwiceAsSharpOnTheChosenBackground_data();
    void pngFileIsTwiceAsSharpOnTheChosenBackground();
    void svgHoldsEveryTextAndIsSizedToTheBlocks();
    void tallSvgIsOneDrawingOfItsParts();
    void svgNamesFontsAViewerFinds();
    void svgSlotsAreWhiteFields();
    void labelsKeepTheirSizeOnAPrinter();
    void selectionExportsOnlyItsStacks();
    void tallProgramIsSplitOverPages();
    void pagesHoldWholeBlocksEachOnOnePage();
    void printingGoesThroughThePreview();
    void fileNamesAndFailures_data();
    void fileNamesAndFailures();
    void targetIsCheckedBeforeDrawing_data();
    void targetIsCheckedBeforeDrawing();
    void specialFilesAreNotReplaced_data();
    void specialFilesAreNotReplaced();
    void pictureIsWrittenBehindTheWindow();
    void cancelledPictureLeavesNoFile_data();
    void cancelledPictureLeavesNoFile();
    void oneExportAtATime();
    void pictureTooLargeForItsFormatIsRefused_data();
    void pictureTooLargeForItsFormatIsRefused();
    void tooManyPagesToPrintAreRefused();
    void fullDiskKeepsThePreviousPicture_data();
    void fullDiskKeepsThePreviousPicture();
    void emptyProgramIsTold();

private:
    // Waits until the picture under way, if any, is written, has failed or was cancelled.
    bool exported() const;
    UI_Manager &manager() const { return m_window->manager(); }
    SaveLoadPanel &panel() const { return manager().saveLoadPanel(); }

    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    // Outlives the window, which is declared after it and so destroyed before it.
    std::unique_ptr<WindowTestSession> m_session;
    std::unique_ptr<WindowDriver> m_window;
};

void TestPictureExport::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    // make_unique() would build the new session in full before the assignment dropped the old one.
    // The reset above avoids that overlap, and it has work to do here, as cleanup() leaves the
    // session alive.
    m_session = std::make_unique<WindowTestSession>();
    // A white workspace, so that its drawing and a picture on white can be compared.
    preferences().backgroundColor = Qt::white;
    // Made once the colour is set, so that its very first drawing is already on white.
    m_window = std::make_unique<WindowDriver>();
}

void TestPictureExport::cleanup()
{
    m_window.reset();
}

bool TestPictureExport::exported() const
{
    return QTest::qWaitFor(
            [this] { return dialogs().tasks.isEmpty() || !dialogs().tasks.last().open; }, 60000);
}

void TestPictureExport::pngAtOneTimesIsTheScreensDrawing()
{
    // Stacks that run, which the screen draws unfaded as pictures do.
    StackPtr start = make(Block::StartHead, "void: Старт      ");
    hang(start.get(), stackOf(3));
    plug(start->next->next, 0, variable("int:счётчик"));
    m_window->place(std::move(start), QPoint(60, 40));
    StackPtr function = make(Block::FunctionHeader, "void:помахать", "wave()");
    hang(function.get(), stackOf(2));
    m_window->place(std::move(function), QPoint(400, 120));
    // Whatever the view's zoom, the picture is drawn at 100 %.
    manager().workspaceView().zoomTo(2, m_window->gesture().origin());
    const ProgramPicture picture(m_window->workspace());
    const QImage image = QImage::fromData(written(picture, PictureWriter::Format::Png, 1), "PNG");
    manager().workspaceView().zoomTo(1, m_window->gesture().origin());
    m_window->paint();

    Surface &canvas = manager().surface(UI_Manager::WorkspaceSurface);
    const QPoint canvasOrigin = m_window->onWindow(QPoint()) - canvas.pos();
    const QImage screen = canvas.canvas().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), picture.size());
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
             screen.copy(picture.area().translated(canvasOrigin)));
}

void TestPictureExport::pictureIsACopyThatAnyThreadDraws_data()
{
    QTest::addColumn<BlockPainter::Slots>("look");
    QTest::newRow("pictures") << BlockPainter::Slots::Pictures;
    QTest::newRow("drawn") << BlockPainter::Slots::Drawn;
}

// What a worker draws was taken from the program on the GUI thread: the program may
// change, down to its last block, and no entry field is made on the worker.
void TestPictureExport::pictureIsACopyThatAnyThreadDraws()
{
    QFETCH(BlockPainter::Slots, look);
    Block *head = m_window->place(stackOf(3), QPoint(60, 40));
    plug(head->next, 0, variable("int:счётчик"));
    m_window->place(stackOf(2), QPoint(400, 120));
    const ProgramPicture picture(m_window->workspace());
    const auto draw = [&picture](BlockPainter &blocks) {
        QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.paint(painter, blocks);
        return image;
    };
    const QImage here = draw(*picture.painter(look, 1));
    const std::shared_ptr<BlockPainter> blocks = picture.painter(look, 1);

    m_window->workspace().clear();
    QVERIFY(m_window->workspace().heads().empty());
    const QImage there = QtConcurrent::run([&] { return draw(*blocks); }).result();
    QCOMPARE(there, here);
}

// A PNG is drawn and written a strip at a time: the blocks and spines that cross from one
// strip into the next must join as in the picture drawn whole.
void TestPictureExport::tallPngIsItsStripsWithoutSeams()
{
    Block *head = m_window->place(stackOf(120), QPoint(60, 40));
    hangIf(head->next, 60, 1000);
    const ProgramPicture picture(m_window->workspace());
    QImage whole(BlockMetrics::scaled(picture.size(), 2), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    QPainter painter(&whole);
    painter.scale(2, 2);
    picture.paint(painter, *picture.painter(BlockPainter::Slots::Pictures, 2));
    painter.end();

    const QImage png = QImage::fromData(written(picture, PictureWriter::Format::Png), "PNG");
    QVERIFY(png.height() > 10 * 512);
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             whole.convertToFormat(QImage::Format_RGB32));
}

// Qt's raster painter draws nothing beyond 32 767 pixels from the top of an image: a PNG
// drawn whole lost all its blocks below. Drawn in strips, the far block looks as the near.
void TestPictureExport::tallPngShowsItsFarEnd()
{
    const Block *near = m_window->place(greeting(), QPoint(60, 40));
    const Block *far = m_window->place(greeting(), QPoint(60, 30000));
    const ProgramPicture picture(m_window->workspace());
    const QImage png = QImage::fromData(written(picture, PictureWriter::Format::Png), "PNG");
    const auto rowsOf = [&](const Block *block) {
        const int top = 2 * (block->y - picture.area().top());
        return png.copy(0, top, png.width(), 2 * block->height);
    };
    QVERIFY(2 * (far->y - picture.area().top()) > 32767);
    const QPoint inside(2 * (near->x - picture.area().left()) + 20, near->height);
    QVERIFY(rowsOf(near).pixelColor(inside) != QColor(Qt::white));
    QCOMPARE(rowsOf(far), rowsOf(near));
}

void TestPictureExport::pngFileIsTwiceAsSharpOnTheChosenBackground_data()
{
    // The answer is the number of the button pressed in the question about the background: 0 for
    // white, 1 for transparent.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QColor>("corner");
    QTest::newRow("white") << 0 << QColor(Qt::white);
    QTest::newRow("transparent") << 1 << QColor(Qt::transparent);
}

void TestPictureExport::pngFileIsTwiceAsSharpOnTheChosenBackground()
{
    QFETCH(int, answer);
    QFETCH(QColor, corner);
    m_window->place(stackOf(2), QPoint(60, 40));
    const QString path = home().path() + "/blocks.png";
    dialogs().fileNames << path;
    dialogs().answers << answer;
    panel().exportPicture();
    QVERIFY(exported());

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), ProgramPicture(m_window->workspace()).size() * 2);
    QCOMPARE(image.pixelColor(0, 0), corner);
    QCOMPARE(dialogs().boxes.size(), 2); // the file and the background, nothing else
}

void TestPictureExport::svgHoldsEveryTextAndIsSizedToTheBlocks()
{
    Block *head = m_window->place(stackOf(3), QPoint(60, 40));
    plug(head->next, 0, variable("int:счётчик"));
    const QString path = home().path() + "/blocks.svg";
    dialogs().fileNames << path;
    panel().exportPicture();
    QVERIFY(exported());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(), ProgramPicture(m_window->workspace()).size()));
    const QString texts = textsOf(svg);
    for (const QString text : {"Включить вывод на экран", "Подождать", "секунд", "счётчик", "2"})
        QVERIFY2(texts.contains(text), qPrintable(text + " is not in: " + texts));
    // Shapes are paths, not a picture of them.
    QVERIFY(!svg.contains("<image"));
}

// An SVG is drawn a part at a time, the parts joined under one header: the file is the
// drawing that one generator makes of the whole picture.
void TestPictureExport::tallSvgIsOneDrawingOfItsParts()
{
    Block *head = m_window->place(stackOf(150), QPoint(60, 40));
    hangIf(head->next, 100, 1000);
    const ProgramPicture picture(m_window->workspace());
    QVERIFY(picture.rowCount() > 200);
    QByteArray whole;
    QBuffer buffer(&whole);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    generator.setSize(picture.size());
    generator.setViewBox(QRect(QPoint(), picture.size()));
    QPainter painter(&generator);
    picture.paint(painter, *picture.painter(BlockPainter::Slots::Drawn, 1));
    painter.end();
    const auto rendered = [&picture](const QByteArray &svg) {
        QSvgRenderer renderer(svg);
        QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };

    const QByteArray parts = svgOf(picture);
    const QString texts = textsOf(parts);
    for (int i = 1; i < 150; ++i)
        QVERIFY2(texts.contains(QString(" %1 ").arg(i)), qPrintable(QString::number(i)));
    QCOMPARE(rendered(parts), rendered(whole));
}

void TestPictureExport::svgNamesFontsAViewerFinds()
{
    m_window->place(stackOf(2), QPoint(60, 40));
    const QByteArray svg = svgOf(ProgramPicture(m_window->workspace()));
    QXmlStreamReader reader(svg);
    const QStringList known = QFontDatabase().families();
    int texts = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != "text")
            continue;
        ++texts;
        const QString family = reader.attributes().value("font-family").toString();
        QVERIFY2(known.contains(family), qPrintable(family));
    }
    QVERIFY(texts >= 3);
}

void TestPictureExport::svgSlotsAreWhiteFields()
{
    Block *wait = m_window->place(make(Block::Call, "void:Подождать %n секунд", "delay(%n * 1000)"),
                                  QPoint(60, 40));
    const ProgramPicture picture(m_window->workspace());
    QSvgRenderer renderer(svgOf(picture));
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(), QSizeF(picture.size())));
    painter.end();
    const Block *slot = wait->getArg(0);
    const QPoint middle = QPoint(slot->x + slot->width / 2, slot->y + slot->height / 2)
                          - picture.area().topLeft();
    QCOMPARE(image.pixelColor(middle), QColor(Qt::white));
}

void TestPictureExport::labelsKeepTheirSizeOnAPrinter()
{
    // A printer has many more dots per inch than the screen: drawn at its resolution and
    // shrunk back, the picture is the screen's.
    m_window->place(stackOf(3), QPoint(60, 40));
    const ProgramPicture picture(m_window->workspace());
    const auto blocks = picture.painter(BlockPainter::Slots::Drawn, 1);
    const auto drawn = [&](int dotsPerInch) {
        const double scale = dotsPerInch / 96.0;
        QImage image(BlockMetrics::scaled(picture.size(), scale), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        picture.paint(painter, *blocks);
        painter.end();
        return image.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage screen = drawn(96);
    const QImage printer = drawn(384);
    int different = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QColor a = screen.pixelColor(x, y);
            const QColor b = printer.pixelColor(x, y);
            different += std::abs(a.lightness() - b.lightness()) > 96;
        }
    }
    QVERIFY2(different < screen.width() * screen.height() / 50,
             qPrintable(QString("%1 of %2 pixels differ")
                                .arg(different)
                                .arg(screen.width() * screen.height())));
}

void TestPictureExport::selectionExportsOnlyItsStacks()
{
    Block *chosen = m_window->place(stackOf(2), QPoint(60, 40));
    Block *other = m_window->place(make(Block::Call, "void:Напечатать %a", "Serial.println(%s)"),
                                   QPoint(400, 300));
    m_window->workspace().selectWithin(
            QRect(chosen->next->x - 5, chosen->next->y - 5, 400, chosen->next->height + 10));
    QVERIFY(chosen->next->selected);
    const ProgramPicture picture(m_window->workspace());
    QVERIFY(picture.area().contains(QPoint(chosen->x, chosen->y)));
    QVERIFY(!picture.area().intersects(QRect(other->x, other->y, other->width, other->height)));
    const QString texts = textsOf(svgOf(picture));
    QVERIFY(texts.contains("Включить вывод на экран"));
    QVERIFY(!texts.contains("Напечатать"));
}

void TestPictureExport::tallProgramIsSplitOverPages()
{
    m_window->place(stackOf(3), QPoint(60, 40));
    QCOMPARE(pageCount(pdfOf(ProgramPicture(m_window->workspace()))), 1);

    m_window->place(stackOf(150), QPoint(60, 200));
    const ProgramPicture tall(m_window->workspace());
    // An A4 page without its margins holds 267 mm, 1009 pixels at 96 per inch; pages end
    // between blocks, so one more page may be needed.
    const int atLeast = (tall.size().height() + 1008) / 1009;
    const int pages = pageCount(pdfOf(tall));
    QVERIFY2(pages >= atLeast && pages <= atLeast + 1,
             qPrintable(QString("%1 pages for %2 pixels").arg(pages).arg(tall.size().height())));
    QVERIFY(atLeast >= 3);
}

// Two stacks out of step, with the bodies of ifs running over pages: a page that ended
// between the blocks of one stack would cut through a block of the other.
void TestPictureExport::pagesHoldWholeBlocksEachOnOnePage()
{
    Block *left = m_window->place(stackOf(60), QPoint(60, 40));
    Block *right = m_window->place(stackOf(60, 201), QPoint(400, 52));
    hangIf(left, 40, 0.5);
    hangIf(right, 40, 100.5);
    const ProgramPicture picture(m_window->workspace());
    PageRecorder printer;
    PictureWriter::paintPages(picture, *picture.painter(BlockPainter::Slots::Drawn, 1), printer);
    QVERIFY(printer.pages.size() >= 3);

    QMap<QString, int> pagesOf; // the numbers in the slots, one for each block
    for (const QList<PageRecorder::Drawn> &page : qAsConst(printer.pages)) {
        for (const PageRecorder::Drawn &drawn : page) {
            // A block's outline has bevelled corners and notches; a spine is a rectangle,
            // which goes on over pages.
            if (drawn.corners > 4 || !drawn.text.isEmpty())
                QVERIFY2(drawn.whole,
                         qPrintable(QString("cut: %1 %2").arg(drawn.text).arg(drawn.area.y())));
            if (drawn.text.contains(QRegularExpression("^\\d+(\\.5)?$")))
                ++pagesOf[drawn.text];
        }
    }
    QCOMPARE(pagesOf.size(), 2 * 59 + 2 * 40);
    for (auto block = pagesOf.cbegin(); block != pagesOf.cend(); ++block)
        QVERIFY2(block.value() == 1, qPrintable(block.key() + " is on more pages than one"));
}

void TestPictureExport::printingGoesThroughThePreview()
{
    m_window->place(stackOf(150), QPoint(60, 40));
    panel().print();
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(dialogs().boxes.first().title, QString("Печать"));
    QCOMPARE(pageCount(dialogs().printed), pageCount(pdfOf(ProgramPicture(m_window->workspace()))));
}

void TestPictureExport::fileNamesAndFailures_data()
{
    // `chosen` is what the user types, relative to the home folder; `written` is the file then
    // expected there, which differs when an extension is added.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written"); // empty: nothing is written
    QTest::addColumn<QString>("told");    // a part of the box's text, or empty for no box
    QTest::newRow("no extension: a PNG") << "blocks"
                                         << "blocks.png"
                                         << "";
    QTest::newRow("capital extension") << "blocks.SVG"
                                       << "blocks.SVG"
                                       << "";
    QTest::newRow("PDF") << "blocks.pdf"
                         << "blocks.pdf"
                         << "";
    QTest::newRow("unknown extension") << "blocks.bmp"
                                       << ""
                                       << ".png, .svg или .pdf";
    QTest::newRow("missing folder") << "no/such/blocks.svg"
                                    << ""
                                    << "no/such";
}

void TestPictureExport::fileNamesAndFailures()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QString, told);
    m_window->place(stackOf(2), QPoint(60, 40));
    dialogs().fileNames << home().path() + "/" + chosen;
    dialogs().answers << 0;
    panel().exportPicture();
    QVERIFY(exported());

    const QStringList files = QDir(home().path()).entryList({"blocks*"}, QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    const QStringList texts = dialogs().texts().filter(told.isEmpty() ? "\n" : told);
    QCOMPARE(texts.size(), told.isEmpty() ? 0 : 1);
}

void TestPictureExport::targetIsCheckedBeforeDrawing_data()
{
    QTest::addColumn<QString>("chosen"); // in the home folder
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<QString>("told"); // with the home folder's path before it
    QTest::newRow("a folder") << "folder" << false << "/folder — это папка.";
    QTest::newRow("a folder named as a picture")
            << "folder.png" << false << "/folder.png — это папка.";
    QTest::newRow("missing folder") << "no/such/blocks.png" << false
                                    << "Папки <home>/no/such нет. Выберите папку, которая есть.";
    QTest::newRow("a file where the folder should be")
            << "file/blocks.png" << false << "Папки <home>/file нет.";
    QTest::newRow("read-only folder")
            << "read-only/blocks.png" << true
            << "В папку <home>/read-only нельзя записывать. Выберите другую папку";
    QTest::newRow("write-protected file") << "shared/protected.png" << true
                                          << "Файл <home>/shared/protected.png защищён от записи.";
}

// What cannot be written is told before anything is drawn, and nothing is written.
void TestPictureExport::targetIsCheckedBeforeDrawing()
{
    QFETCH(QString, chosen);
    QFETCH(bool, unprivileged);
    QFETCH(QString, told);
    m_window->place(stackOf(2), QPoint(60, 40));
    QVERIFY(QDir(home().path()).mkpath("folder"));
    QVERIFY(QDir(home().path()).mkpath("folder.png"));
    QVERIFY(QDir(home().path()).mkpath("read-only"));
    home().writeFile("file", "a file where a folder should be");
    home().writeFile("shared/protected.png", "previous picture");
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(home().path(), open));
    QVERIFY(QFile::setPermissions(home().filePath("read-only"), open));
    QVERIFY(QFile::setPermissions(home().filePath("shared"), open | QFileDevice::WriteOther));
    QVERIFY(QFile::setPermissions(home().filePath("shared/protected.png"),
                                  QFileDevice::ReadOwner | QFileDevice::ReadOther));
    dialogs().fileNames << home().filePath(chosen);
    dialogs().answers << 0;
    {
        std::optional<UnprivilegedUser> user;
        if (unprivileged) {
            user.emplace();
            if (!user->active())
                QSKIP("root could not give up its privileges, so nothing is read-only");
        }
        panel().exportPicture();
        QVERIFY(exported());
        QVERIFY(exported());
    }

    // The file dialog, then the box: no question about the background of a picture that
    // cannot be written.
    QCOMPARE(dialogs().boxes.size(), 2);
    const QString text = dialogs().boxes.last().text;
    QVERIFY2(text.contains(QString(told).replace("<home>", home().path())), qPrintable(text));
    QCOMPARE(QDir(home().filePath("read-only")).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(home().filePath("shared")).entryList(QDir::Files), QStringList{"protected.png"});
    QCOMPARE(QDir(home().path()).entryList(QDir::Files), QStringList{"file"});
}

void TestPictureExport::specialFilesAreNotReplaced_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<bool>("linked");
    QTest::newRow("FIFO") << true << false;
    QTest::newRow("device") << false << false;
    QTest::newRow("link to a FIFO") << true << true;
    QTest::newRow("link to a device") << false << true;
}

// Written by renaming a new file over it, a FIFO or a device would be replaced by the
// picture: whoever reads the FIFO would lose it, and the device would be a file. A link
// leads to a device of the test's own: as root, a save that followed a link to the
// system's /dev/zero would replace that.
void TestPictureExport::specialFilesAreNotReplaced()
{
    QFETCH(bool, fifo);
    QFETCH(bool, linked);
    m_window->place(stackOf(2), QPoint(60, 40));
    const QString path = home().filePath("special.svg");
    const QString special = linked ? home().filePath("special") : path;
    QVERIFY(fifo ? makeFifo(special) : makeDevice(special, "/dev/zero"));
    if (linked)
        QVERIFY(QFile::link(special, path));
    dialogs().fileNames << path;
    panel().exportPicture();
    QVERIFY(exported());

    QVERIFY(isSpecial(path));
    QCOMPARE(dialogs().boxes.size(), 2);
    QVERIFY(dialogs().boxes.last().text.startsWith(
            path
            + " — не обычный файл, а устройство или канал, и записать файл на его место "
              "нельзя."));
}

// Every worker of the pool taken, so that a picture waits to be written until released.
class TakenWorkers
{
public:
    TakenWorkers()
        : m_count(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int i = 0; i < m_count; ++i)
            QThreadPool::globalInstance()->reserveThread();
    }
    ~TakenWorkers() { release(); }
    void release()
    {
        for (; m_count > 0; --m_count)
            QThreadPool::globalInstance()->releaseThread();
    }

private:
    int m_count;
};

// The window goes on while a picture is written: exporting returns at once, the program
// may change, down to its last block, and the file shows it as it was when asked for.
void TestPictureExport::pictureIsWrittenBehindTheWindow()
{
    m_window->place(stackOf(100), QPoint(60, 40));
    const QString path = home().filePath("blocks.svg");
    dialogs().fileNames << path;
    TakenWorkers workers;
    panel().exportPicture();
    QCOMPARE(dialogs().tasks.size(), 1);
    QVERIFY(dialogs().tasks.first().open);
    QCOMPARE(dialogs().tasks.first().title, QString("Экспорт картинки"));
    QCOMPARE(dialogs().tasks.first().text, "Картинка сохраняется в файл\n" + path);
    QVERIFY(!QFileInfo::exists(path));

    m_window->workspace().clear();
    m_window->place(make(Block::Call, "void:Напечатать %a", "Serial.println(%s)"), QPoint(60, 40));
    QCoreApplication::processEvents();
    QVERIFY(dialogs().tasks.first().open);
    workers.release();
    QVERIFY(exported());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString texts = textsOf(file.readAll());
    QVERIFY(texts.contains("Подождать"));
    QVERIFY(!texts.contains("Напечатать"));
    const ScriptedDialogs::Task &task = dialogs().tasks.first();
    QVERIFY(task.steps >= 1);
    QCOMPARE(task.done.last(), task.steps);
    QVERIFY(std::is_sorted(task.done.begin(), task.done.end()));
    QCOMPARE(dialogs().boxes.size(), 1); // the file's, and nothing went wrong
}

void TestPictureExport::cancelledPictureLeavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("cancelAfter"); // steps, counted back from the last when negative
    QTest::addColumn<bool>("previous");   // a file there before
    for (const char *name : {"blocks.png", "blocks.svg", "blocks.pdf"}) {
        QTest::addRow("%s, cancelled at once", name) << name << 0 << false;
        QTest::addRow("%s, cancelled half way", name) << name << 2 << false;
        QTest::addRow("%s, over a file, cancelled half way", name) << name << 2 << true;
        // All is written, but not yet in place.
        QTest::addRow("%s, cancelled at the end", name) << name << -1 << true;
    }
}

// Neither the new file nor a part of it is left, and a file that was there stays as it
// was; the user, who cancelled, is told nothing more.
void TestPictureExport::cancelledPictureLeavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(int, cancelAfter);
    QFETCH(bool, previous);
    m_window->place(stackOf(300), QPoint(60, 40));
    hangIf(m_window->workspace().heads().front()->next, 120, 1000);
    if (previous)
        home().writeFile(name, "previous picture");
    dialogs().fileNames << home().filePath(name);
    dialogs().answers << 0;
    dialogs().cancelAfter = cancelAfter;
    panel().exportPicture();
    QVERIFY(exported());

    QVERIFY2(dialogs().tasks.first().steps > 3, qPrintable(dialogs().tasks.first().text));
    QCOMPARE(QDir(home().path()).entryList(QDir::Files),
             previous ? QStringList{name} : QStringList());
    if (previous) {
        QFile file(home().filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("previous picture"));
    }
    QCOMPARE(dialogs().boxes.size(), name.endsWith(".png") ? 2 : 1);
}

// A second picture asked for while one is written is told to wait: its file is asked for
// only when the first is done.
void TestPictureExport::oneExportAtATime()
{
    m_window->place(stackOf(20), QPoint(60, 40));
    dialogs().fileNames << home().filePath("first.svg") << home().filePath("second.svg");
    TakenWorkers workers;
    panel().exportPicture();
    panel().exportPicture();
    QCOMPARE(dialogs().texts(),
             (QStringList{QString(),
                          "Картинка ещё сохраняется в файл " + home().filePath("first.svg")
                                  + ". Дождитесь конца или отмените её."}));
    workers.release();
    QVERIFY(exported());
    panel().exportPicture();
    QVERIFY(exported());
    QCOMPARE(QDir(home().path()).entryList(QDir::Files), (QStringList{"first.svg", "second.svg"}));
}

void TestPictureExport::pictureTooLargeForItsFormatIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("PNG") << "blocks.png" << false;
    QTest::newRow("PDF") << "blocks.pdf" << true;
    QTest::newRow("SVG") << "blocks.svg" << true;
}

// Two stacks 600 000 units apart: at twice the screen's resolution, a PNG would be taller
// than PNG readers take. It is refused before anything is asked or drawn.
void TestPictureExport::pictureTooLargeForItsFormatIsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, written);
    m_window->place(stackOf(2), QPoint(60, 40));
    m_window->place(stackOf(2), QPoint(60, 600000));
    dialogs().fileNames << home().filePath(name);
    dialogs().answers << 0;
    panel().exportPicture();
    QVERIFY(exported());

    QCOMPARE(QFileInfo::exists(home().filePath(name)), written);
    if (written) {
        QCOMPARE(dialogs().texts(), QStringList{QString()});
        return;
    }
    const QSize size = PictureWriter::pngSize(ProgramPicture(m_window->workspace()));
    QVERIFY(size.height() > 1000000);
    QCOMPARE(dialogs().boxes.size(), 2);
    QCOMPARE(dialogs().boxes.last().text, *PictureLimits::png(size));
}

// A page for each of 251 blocks far apart: more than the print preview is to draw.
void TestPictureExport::tooManyPagesToPrintAreRefused()
{
    for (int i = 0; i < PictureLimits::mostPrintedPages + 1; ++i)
        m_window->place(greeting(), QPoint(60, 40 + 1100 * i));
    panel().print();
    QCOMPARE(dialogs().texts(), QStringList{*PictureLimits::print(251)});
    QVERIFY(dialogs().printed.isEmpty());

    dialogs().boxes.clear();
    m_window->workspace().selectWithin(QRect(0, 0, 1000, 1000));
    panel().print();
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(pageCount(dialogs().printed), 1);
}

void TestPictureExport::fullDiskKeepsThePreviousPicture_data()
{
    QTest::addColumn<QString>("name");
    // How much of the file fits on the disk; a negative room counts back from its size.
    QTest::addColumn<qint64>("room");
    for (const char *name : {"blocks.png", "blocks.svg", "blocks.pdf"}) {
        QTest::addRow("%s, full at the start", name) << name << qint64(100);
        // The last write is cut short, which a save file's device lets pass.
        QTest::addRow("%s, full at the end", name) << name << qint64(-20);
    }
}

void TestPictureExport::fullDiskKeepsThePreviousPicture()
{
    QFETCH(QString, name);
    QFETCH(qint64, room);
    m_window->place(stackOf(100), QPoint(60, 40));
    const QString path = home().filePath(name);
    dialogs().fileNames << path;
    dialogs().answers << 0;
    panel().exportPicture();
    QVERIFY(exported());
    const qint64 size = QFileInfo(path).size();
    QVERIFY(size > 2000);
    home().writeFile(name, "previous picture");
    dialogs().boxes.clear();

    dialogs().fileNames << path;
    dialogs().answers << 0;
    {
        const FileSizeLimit limit{rlim_t(room < 0 ? size + room : room)};
        panel().exportPicture();
        QVERIFY(exported());
        QVERIFY(exported());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("previous picture"));
    QCOMPARE(QDir(home().path()).entryList({"blocks*"}, QDir::Files), QStringList{name});
    const QStringList told = dialogs().texts().filter(qt_error_string(EFBIG));
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().endsWith(QDir::toNativeSeparators(path)));
}

void TestPictureExport::emptyProgramIsTold()
{
    panel().exportPicture();
    QVERIFY(exported());
    panel().print();
    QCOMPARE(dialogs().texts(),
             QStringList({"На рабочем поле нет блоков.", "На рабочем поле нет блоков."}));
    QVERIFY(dialogs().printed.isEmpty());
}

// Supplies main() with a QApplication, which the widgets, fonts and pixmaps of these tests need.
// The moc include has to stay below the class it describes.
QTEST_MAIN(TestPictureExport)
#include "tst_picture_export.moc"
