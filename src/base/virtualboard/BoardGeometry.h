#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

struct BoardPins;

// A header pin of a drawn board. Arduino pins have their number; the others (power,
// ground, reference) have -1 and only a label.
struct PinSpot
{
    enum Side { Top, Bottom, Right };

    int pin;
    QPointF at;
    QString label;
    Side side;
};

// Where everything is on a drawn board, in tenths of an inch (the pitch of its headers),
// with the board's top left corner at (0, 0) and the USB socket on the left, as boards are
// usually pictured: the Uno's shape for the ATmega328P boards, the Mega's for the 2560.
struct BoardGeometry
{
    QString title;
    QString chipName;
    QSizeF size;
    QVector<PinSpot> pins;
    QRectF usb;
    QRectF powerJack;
    QRectF chip;
    QPointF resetButton;
    QPointF ledL;
    QPointF ledTx;
    QPointF ledRx;
    QPointF ledOn;
    // Where "DIGITAL" and "ANALOG IN" are printed.
    QPointF digitalLabel;
    QPointF analogLabel;

    static BoardGeometry forPins(const BoardPins &pins);
    // Where a pin's light or switch is drawn: above, below or right of the board.
    QPointF indicator(const PinSpot &spot) const;
    // Where a pin's switch and its push button are, when it has them: the switch upright
    // above the board, lying right of it, where the rows are one pitch apart.
    QRectF switchRect(const PinSpot &spot) const;
    QRectF buttonRect(const PinSpot &spot) const;
    // The board with every pin's light, switch and button around it.
    QRectF bounds() const;

private:
    // The left edge of the column beside the board of a pin of the double row.
    double rightColumn(const PinSpot &spot) const;
};
