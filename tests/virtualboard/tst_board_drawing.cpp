#include "StandInSimulator.h"

#include "base/virtualboard/BoardPins.h"
#include "gui/virtualboard/BoardDrawing.h"

#include <QImage>
#include <QtTest>

namespace {

// How much redder than green a pixel is: a high pin's wire and light are red, a low pin's
// wire is grey and its light dark.
int redness(const QImage &image, const QPointF &at)
{
    const QColor colour = image.pixelColor(at.toPoint());
    return colour.red() - colour.green();
}

// Every pin a low output but `pin`, which is high.
BoardReport oneHighOutput(int pins, int pin)
{
    BoardReport report;
    for (int number = 0; number < pins; ++number) {
        PinReading reading;
        reading.mode = PinReading::Output;
        reading.level = number == pin ? 1 : 0;
        reading.dutyPermille = number == pin ? 1000 : 0;
        report.pins.append(reading);
    }
    return report;
}

} // namespace

// The board drawn offscreen: every pin's wire and light show that pin's own state.
class TestBoardDrawing : public QObject
{
    Q_OBJECT

private slots:
    void pinIsDrawnWithItsOwnState_data();
    void pinIsDrawnWithItsOwnState();
};

void TestBoardDrawing::pinIsDrawnWithItsOwnState_data()
{
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<int>("pin");
    for (const int pin : {2, 7, 8, 12, 13, 14, 19})
        QTest::addRow("Uno pin %d", pin) << "atmega328p" << pin;
    for (const int pin : {21, 22, 23, 30, 53, 62, 69})
        QTest::addRow("Mega pin %d", pin) << "atmega2560" << pin;
}

// One output high and every other output low: the high pin's wire and light are red, its
// neighbours' on the header are not.
void TestBoardDrawing::pinIsDrawnWithItsOwnState()
{
    QFETCH(QString, mcu);
    QFETCH(int, pin);
    const BoardPins pins = BoardPins::fromJson(StandInSimulator::ready(mcu));
    BoardDrawing drawing;
    drawing.setBoard(pins, {});
    drawing.setPowered(true);
    drawing.showReport(oneHighOutput(pins.count, pin));
    drawing.resize(drawing.sizeHint());
    const QImage image = drawing.grab().toImage();
    const BoardGeometry &board = drawing.geometry();
    const auto light
            = [&](const PinSpot &spot) { return drawing.toWidget().map(board.indicator(spot)); };
    const auto wire = [&](const PinSpot &spot) {
        return drawing.toWidget().map((spot.at + board.indicator(spot)) / 2);
    };
    int at = 0;
    while (at < board.pins.size() && board.pins.at(at).pin != pin)
        ++at;
    QVERIFY(at < board.pins.size());
    const PinSpot &spot = board.pins.at(at);
    int neighbours = 0;
    for (const int next : {at - 1, at + 1}) {
        // Pins 0 and 1 are the serial line, drawn without a light; others have no number.
        if (next < 0 || next >= board.pins.size() || board.pins.at(next).pin < 2)
            continue;
        const PinSpot &neighbour = board.pins.at(next);
        ++neighbours;
        QVERIFY2(redness(image, light(spot)) > redness(image, light(neighbour)) + 50,
                 qPrintable(QStringLiteral("light beside pin %1").arg(neighbour.pin)));
        // Lights beside the board have no wire.
        if (spot.side != PinSpot::Right)
            QVERIFY2(redness(image, wire(spot)) > redness(image, wire(neighbour)) + 50,
                     qPrintable(QStringLiteral("wire beside pin %1").arg(neighbour.pin)));
    }
    QVERIFY(neighbours > 0);
}

QTEST_MAIN(TestBoardDrawing)
#include "tst_board_drawing.moc"
