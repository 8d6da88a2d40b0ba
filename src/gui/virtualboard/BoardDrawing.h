#pragma once

#include "base/virtualboard/BoardGeometry.h"
#include "base/virtualboard/BoardReport.h"

#include <QMap>
#include <QSet>
#include <QWidget>

class PinButton;
struct BoardPins;

// The virtual board drawn as a board: its headers with a light on every output pin (as
// bright as the pin's duty), a switch and a push button on every digital input the user may
// drive, the L, TX, RX and ON lights and the reset button. A click on a switch flips it; a
// push button gives its pin the other level while it is held; a click on the reset button
// resets the board. However small the window, a switch or button is 16 pixels across at
// least.
class BoardDrawing : public QWidget
{
    Q_OBJECT

public:
    explicit BoardDrawing(QWidget *parent = nullptr);

    // A board of these pins; `drivenPins` are inputs that a device drives (a sonar's echo),
    // which get a light instead of a switch.
    void setBoard(const BoardPins &pins, const QSet<int> &drivenPins);
    void showReport(const BoardReport &report);
    // A board without power shows no light.
    void setPowered(bool powered);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where the switch of a pin is drawn, in widget coordinates; empty when it has none.
    QRect switchArea(int pin) const;
    // The push button beside a pin's switch; nullptr when it has none. It is hidden while
    // the pin is not an input.
    PinButton *button(int pin) const { return m_buttons.value(pin); }
    QRect resetButtonArea() const;
    // The board as drawn, in its own units, and the way from those to widget coordinates.
    const BoardGeometry &geometry() const { return m_geometry; }
    QTransform toWidget() const;

signals:
    void levelChosen(int pin, bool high);
    // A push button went down or came up: the level it puts on its pin.
    void levelPushed(int pin, bool high);
    void resetPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Indicator { None, Serial, Light, Switch };

    QRectF toWidget(const QRectF &units) const;
    Indicator indicatorOf(const PinSpot &spot) const;
    int switchAt(const QPoint &position) const;
    void addButtons();
    void placeButtons();
    void showButtons();
    void buttonHeld(int pin, bool held);
    // The level a pin is given from outside: what this window last gave it, else what the
    // board reports.
    bool levelOf(int pin) const;
    void paintBoard(QPainter &painter) const;
    void paintParts(QPainter &painter) const;
    void paintChip(QPainter &painter) const;
    void paintHeaders(QPainter &painter) const;
    void paintPin(QPainter &painter, const PinSpot &spot) const;
    void paintIndicator(QPainter &painter, const PinSpot &spot) const;
    void
    paintLight(QPainter &painter, const QPointF &at, int dutyPermille, const QColor &colour) const;
    void paintSwitch(QPainter &painter, const QRectF &area, bool high) const;
    void paintLabels(QPainter &painter) const;
    void paintText(QPainter &painter,
                   const QPointF &at,
                   const QString &text,
                   double height,
                   const QColor &colour,
                   Qt::Alignment alignment = Qt::AlignCenter,
                   bool upwards = false) const;
    void paintOffCover(QPainter &painter) const;

    BoardGeometry m_geometry;
    QSet<int> m_drivenPins;
    BoardReport m_report;
    bool m_powered = false;
    bool m_hasBoard = false;
    QMap<int, PinButton *> m_buttons;
    // The level each held button's pin had before it went down, and has again when it
    // comes up.
    QMap<int, bool> m_restLevels;
    // The level this window last gave each pin: the reports come a while after it, so a
    // quick second press must not be judged by them.
    QMap<int, bool> m_givenLevels;
};
