#include "BoardGeometry.h"

#include "BoardPins.h"

#include <cmath>

namespace {

// How far the lights and switches stand off the board, in header pitches.
constexpr double indicatorDistance = 2.6;
// Above the board each pin's label sits between its switch and its button.
constexpr double buttonDistance = 5.1;
// The double row at the Mega's right end, and the two columns beside the board where its
// pins have their label, their light or switch and their button, side by side.
constexpr double rightHeaderX = 37.4;
constexpr double rightColumnGap = 0.6;
constexpr double rightColumnWidth = 4.6;
constexpr double rightIndicatorOffset = 2.0;
constexpr double rightButtonOffset = 3.5;
// A switch is one pitch wide and most of two long; a button one pitch square.
constexpr double switchLength = 1.7;
// Room around the lights and switches for their labels, and around the buttons.
constexpr double margin = 1.5;
constexpr double buttonMargin = 0.4;
constexpr double topRow = 1.0;
constexpr double bottomRow = 20.0;

void addRow(QVector<PinSpot> &spots,
            double x,
            double y,
            PinSpot::Side side,
            const QVector<QPair<int, QString>> &pins)
{
    for (const auto &pin : pins) {
        spots.append({pin.first, QPointF(x, y), pin.second, side});
        x += 1.0;
    }
}

QString pinLabel(int pin, const BoardPins &pins)
{
    if (pins.isAnalog(pin))
        return QStringLiteral("A%1").arg(pin - pins.firstAnalog);
    return (pins.pwm.contains(pin) ? QStringLiteral("~") : QString()) + QString::number(pin);
}

QVector<QPair<int, QString>> numbered(const QVector<int> &numbers, const BoardPins &pins)
{
    QVector<QPair<int, QString>> labelled;
    for (const int pin : numbers)
        labelled.append({pin, pinLabel(pin, pins)});
    return labelled;
}

QVector<int> range(int first, int last)
{
    QVector<int> numbers;
    for (int pin = first; first <= last ? pin <= last : pin >= last; pin += first <= last ? 1 : -1)
        numbers.append(pin);
    return numbers;
}

// The headers that the Uno and the Mega share: the digital pins 0 to 13 at the top, the
// power header and the first analog inputs at the bottom.
void addCommonHeaders(QVector<PinSpot> &spots, const BoardPins &pins, int analogInputs)
{
    addRow(spots,
           8.6,
           topRow,
           PinSpot::Top,
           QVector<QPair<int, QString>>{{-1, QStringLiteral("SCL")},
                                        {-1, QStringLiteral("SDA")},
                                        {-1, QStringLiteral("AREF")},
                                        {-1, QStringLiteral("GND")}}
                   + numbered(range(13, 8), pins));
    addRow(spots, 19.0, topRow, PinSpot::Top, numbered(range(7, 0), pins));
    addRow(spots,
           10.6,
           bottomRow,
           PinSpot::Bottom,
           {{-1, QStringLiteral("IOREF")},
            {-1, QStringLiteral("RESET")},
            {-1, QStringLiteral("3.3V")},
            {-1, QStringLiteral("5V")},
            {-1, QStringLiteral("GND")},
            {-1, QStringLiteral("GND")},
            {-1, QStringLiteral("VIN")}});
    addRow(spots,
           19.6,
           bottomRow,
           PinSpot::Bottom,
           numbered(range(pins.firstAnalog, pins.firstAnalog + analogInputs - 1), pins));
}

BoardGeometry uno(const BoardPins &pins)
{
    BoardGeometry board;
    board.title = QStringLiteral("UNO");
    board.chipName = QStringLiteral("ATMEGA328P");
    board.size = QSizeF(27.0, 21.0);
    addCommonHeaders(board.pins, pins, std::min(pins.analogInputs, 6));
    board.chip = QRectF(11.5, 11.8, 14.0, 2.6);
    board.ledOn = QPointF(23.2, 5.4);
    board.analogLabel = QPointF(22.1, 16.9);
    return board;
}

// The Mega's extra headers: serial and I²C pins 14 to 21 at the top, the double row of 22
// to 53 at the right end, analog inputs 8 to 15 at the bottom.
void addMegaHeaders(QVector<PinSpot> &spots, const BoardPins &pins)
{
    addRow(spots, 28.0, topRow, PinSpot::Top, numbered(range(14, 21), pins));
    for (int row = 0; row < 18; ++row) {
        const double y = 2.2 + row;
        const bool power = row == 0 || row == 17;
        const QString label = row == 0 ? QStringLiteral("5V") : QStringLiteral("GND");
        const int even = 22 + 2 * (row - 1);
        spots.append({power ? -1 : even,
                      QPointF(rightHeaderX, y),
                      power ? label : pinLabel(even, pins),
                      PinSpot::Right});
        spots.append({power ? -1 : even + 1,
                      QPointF(rightHeaderX + 1.0, y),
                      power ? label : pinLabel(even + 1, pins),
                      PinSpot::Right});
    }
    addRow(spots,
           28.6,
           bottomRow,
           PinSpot::Bottom,
           numbered(range(pins.firstAnalog + 8, pins.firstAnalog + pins.analogInputs - 1), pins));
}

BoardGeometry mega(const BoardPins &pins)
{
    BoardGeometry board;
    board.title = QStringLiteral("MEGA 2560");
    board.chipName = QStringLiteral("ATMEGA2560");
    board.size = QSizeF(40.0, 21.0);
    addCommonHeaders(board.pins, pins, 8);
    addMegaHeaders(board.pins, pins);
    board.chip = QRectF(19.5, 8.0, 6.0, 6.0);
    board.ledOn = QPointF(33.5, 5.4);
    board.analogLabel = QPointF(27.6, 16.9);
    return board;
}

} // namespace

BoardGeometry BoardGeometry::forPins(const BoardPins &pins)
{
    BoardGeometry board = pins.isMega() ? mega(pins) : uno(pins);
    board.usb = QRectF(-1.0, 3.0, 6.0, 4.5);
    board.powerJack = QRectF(-0.6, 14.5, 5.6, 3.5);
    board.resetButton = QPointF(2.4, 1.5);
    board.ledL = QPointF(10.6, 4.6);
    board.ledTx = QPointF(10.6, 5.8);
    board.ledRx = QPointF(10.6, 7.0);
    board.digitalLabel = QPointF(19.6, 3.9);
    return board;
}

QPointF BoardGeometry::indicator(const PinSpot &spot) const
{
    switch (spot.side) {
    case PinSpot::Top:
        return QPointF(spot.at.x(), -indicatorDistance);
    case PinSpot::Bottom:
        return QPointF(spot.at.x(), size.height() + indicatorDistance);
    case PinSpot::Right:
        return QPointF(rightColumn(spot) + rightIndicatorOffset, spot.at.y());
    }
    return spot.at;
}

double BoardGeometry::rightColumn(const PinSpot &spot) const
{
    const double column = std::round(spot.at.x() - rightHeaderX);
    return size.width() + rightColumnGap + column * rightColumnWidth;
}

QRectF BoardGeometry::switchRect(const PinSpot &spot) const
{
    const QPointF at = indicator(spot);
    if (spot.side == PinSpot::Right)
        return QRectF(at.x() - switchLength / 2, at.y() - 0.5, switchLength, 1.0);
    return QRectF(at.x() - 0.5, at.y() - switchLength / 2, 1.0, switchLength);
}

QRectF BoardGeometry::buttonRect(const PinSpot &spot) const
{
    const QPointF at = spot.side == PinSpot::Right
                               ? QPointF(rightColumn(spot) + rightButtonOffset, spot.at.y())
                               : QPointF(spot.at.x(), -buttonDistance);
    return QRectF(at.x() - 0.5, at.y() - 0.5, 1.0, 1.0);
}

// Only the pins above and right of the board have buttons; those below have lights alone.
QRectF BoardGeometry::bounds() const
{
    QRectF all = QRectF(QPointF(usb.left(), 0), size).adjusted(-margin, -margin, margin, margin);
    for (const PinSpot &spot : pins) {
        all |= QRectF(indicator(spot), QSizeF(0.01, 0.01))
                       .adjusted(-margin, -margin, margin, margin);
        if (spot.pin >= 0 && spot.side != PinSpot::Bottom)
            all |= buttonRect(spot).adjusted(
                    -buttonMargin, -buttonMargin, buttonMargin, buttonMargin);
    }
    return all;
}
