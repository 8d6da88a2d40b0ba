/*
 * Paints the board in its own units and turns mouse and push button input into signals; it never
 * changes the board itself. setBoard must come first: it supplies the geometry that painting, hit
 * testing and button placing share. After that showReport and setPowered replace the state, decide
 * again which push buttons are visible and enabled, and ask for a repaint. What a pin shows
 * follows from indicatorOf, which painting, clicks and buttons all consult, so they agree on where
 * a switch is. Levels the user gives are remembered beside the reports, because a report may still
 * show the older level.
 */
#include "BoardDrawing.h"

#include "PinButton.h"
#include "base/virtualboard/BoardPins.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double pixelsPerUnit = 20.0;
// A pitch of 16 pixels keeps every switch and button that big to hit.
constexpr double smallestPixelsPerUnit = 16.0;
// Sizes of painted parts are in board units and grow with the window: at 20 pixels to the unit
// this radius is 7.2 pixels.
constexpr double ledRadius = 0.36;
constexpr double holeSize = 0.5;
constexpr QRgb deskRgb = 0xffeef0f2;
constexpr QRgb boardRgb = 0xff00878f;
constexpr QRgb boardEdgeRgb = 0xff005f66;
constexpr QRgb silkscreenRgb = 0xfff4fbfb;
constexpr QRgb headerRgb = 0xff1d1d1f;
constexpr QRgb holeRgb = 0xff55585d;
constexpr QRgb wireLowRgb = 0xff9aa1aa;
constexpr QRgb wireHighRgb = 0xffe2402b;
constexpr QRgb outputLightRgb = 0xffff3b22;
constexpr QRgb drivenLightRgb = 0xff2f8cff;
constexpr QRgb switchOnRgb = 0xff27ae60;
constexpr QRgb switchOffRgb = 0xff7f8c8d;
constexpr QRgb lightLRgb = 0xffffa400;
constexpr QRgb lightSerialRgb = 0xffc6e600;
constexpr QRgb lightOnRgb = 0xff3ddc54;
constexpr QRgb labelRgb = 0xff2b2f36;

// Blends each colour channel in a straight line, so a share of 0.25 lies a quarter of the way to
// the second colour. The share is clamped to keep the channels within the range fromRgbF takes,
// and the result is opaque whatever the alpha of the two colours.
QColor mix(const QColor &from, const QColor &to, double share)
{
    share = std::clamp(share, 0.0, 1.0);
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// Pins 0 and 1 are the serial line to the computer.
bool isSerialPin(int pin)
{
    return pin == 0 || pin == 1;
}

} // namespace

BoardDrawing::BoardDrawing(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking Qt sends move events only while a mouse button is down, and the cursor
    // would not change over a switch.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void BoardDrawing::setBoard(const BoardPins &pins, const QSet<int> &drivenPins)
{
    // Geometry, driven pins and the emptied report have to be in place before addButtons, which
    // places the buttons by the first and shows them by all three. An old report left here would
    // decide the indicators of the new board.
    m_geometry = BoardGeometry::forPins(pins);
    m_drivenPins = drivenPins;
    m_report = BoardReport();
    m_hasBoard = true;
    addButtons();
    // Both size hints depend on the geometry, so the layout has to ask for them again.
    updateGeometry();
    update();
}

void BoardDrawing::showReport(const BoardReport &report)
{
    m_report = report;
    // A sketch can change a pin's mode while it runs, so each report may turn a switch into a
    // light or back, and the push button has to follow.
    showButtons();
    update();
}

void BoardDrawing::setPowered(bool powered)
{
    m_powered = powered;
    showButtons();
    update();
}

// Every pin that may get a switch gets a button too, in the order of the headers, which is
// the order the focus goes through them.
void BoardDrawing::addButtons()
{
    // The remembered levels go together with the buttons: pin numbers repeat from board to board,
    // and a level given to the old one must not pass for the new one's.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_restLevels.clear();
    m_givenLevels.clear();
    for (const PinSpot &spot : qAsConst(m_geometry.pins)) {
        // These are the spots for which indicatorOf cannot answer Switch in any pin mode. The rest
        // get a button now, and showButtons only hides or shows it later.
        if (spot.pin < 0 || isSerialPin(spot.pin) || spot.side == PinSpot::Bottom
            || m_drivenPins.contains(spot.pin))
            continue;
        auto *button = new PinButton(spot.pin, this);
        connect(button, &PinButton::heldChanged, this, &BoardDrawing::buttonHeld);
        m_buttons.insert(spot.pin, button);
    }
    placeButtons();
    showButtons();
}

void BoardDrawing::placeButtons()
{
    for (const PinSpot &spot : qAsConst(m_geometry.pins)) {
        // Spots without a button yield nullptr here and are passed over.
        if (PinButton *button = m_buttons.value(spot.pin))
            button->setGeometry(toWidget(m_geometry.buttonRect(spot)).toRect());
    }
}

void BoardDrawing::showButtons()
{
    for (const PinSpot &spot : qAsConst(m_geometry.pins)) {
        if (PinButton *button = m_buttons.value(spot.pin)) {
            // The button of a pin that is now an output is hidden rather than deleted, so it
            // returns in its place, and in the same focus order, when the pin becomes an input
            // again.
            button->setVisible(indicatorOf(spot) == Indicator::Switch);
            button->setEnabled(m_powered);
        }
    }
}

void BoardDrawing::buttonHeld(int pin, bool held)
{
    // On a pin that is low, a press records low as the rest level and pushes high; the release
    // pushes low. The release goes back to the recorded level instead of inverting the current
    // one, so the pin ends where it was even if its switch was flipped in between.
    if (held) {
        const bool rest = levelOf(pin);
        m_restLevels.insert(pin, rest);
        m_givenLevels.insert(pin, !rest);
        emit levelPushed(pin, !rest);
    } else if (m_restLevels.contains(pin)) {
        // take also removes the entry, so a release without a press before it finds nothing and
        // sends nothing.
        const bool rest = m_restLevels.take(pin);
        m_givenLevels.insert(pin, rest);
        emit levelPushed(pin, rest);
    }
}

bool BoardDrawing::levelOf(int pin) const
{
    return m_givenLevels.value(pin, m_report.pin(pin).level);
}

void BoardDrawing::resizeEvent(QResizeEvent *)
{
    // Painting picks up the new scale by itself, but the push buttons are child widgets placed in
    // pixels and have to be moved.
    placeButtons();
}

QSize BoardDrawing::sizeHint() const
{
    const QRectF bounds = m_geometry.bounds();
    // Before the first setBoard there is no board to measure, so a fixed size stands in.
    return m_hasBoard ? (bounds.size() * pixelsPerUnit).toSize() : QSize(600, 520);
}

QSize BoardDrawing::minimumSizeHint() const
{
    return m_hasBoard ? (m_geometry.bounds().size() * smallestPixelsPerUnit).toSize()
                      : QSize(300, 260);
}

QRect BoardDrawing::switchArea(int pin) const
{
    for (const PinSpot &spot : m_geometry.pins) {
        if (spot.pin == pin && indicatorOf(spot) == Indicator::Switch)
            return toWidget(m_geometry.switchRect(spot)).toRect();
    }
    // An empty rectangle contains no point, so switchAt can test any pin without first asking
    // whether it has a switch.
    return QRect();
}

QRect BoardDrawing::resetButtonArea() const
{
    const QPointF at = m_geometry.resetButton;
    // A square 1.4 units wide around the centre, slightly larger than the 1.3 that paintParts
    // draws, so a click on the very edge still counts.
    return toWidget(QRectF(at.x() - 0.7, at.y() - 0.7, 1.4, 1.4)).toRect();
}

// The one mapping from board units to pixels; painting, hit testing and button placing all go
// through it and so stay aligned. It takes the smaller of the two scales, so the whole board fits
// undistorted, and centres what is left over. Bounds of 30 by 20 units in a widget of 900 by 500
// pixels give a scale of 25, a drawing 750 pixels wide and 75 free pixels on either side.
QTransform BoardDrawing::toWidget() const
{
    const QRectF bounds = m_geometry.bounds();
    const double scale = std::min(width() / bounds.width(), height() / bounds.height());
    QTransform transform;
    transform.translate((width() - bounds.width() * scale) / 2,
                        (height() - bounds.height() * scale) / 2);
    transform.scale(scale, scale);
    // QTransform applies the last step first: a point is moved so that the bounds start at zero,
    // then scaled, then centred.
    transform.translate(-bounds.left(), -bounds.top());
    return transform;
}

QRectF BoardDrawing::toWidget(const QRectF &units) const
{
    return toWidget().mapRect(units);
}

// Outputs get a light, inputs a switch, unless a device drives them (a light in another
// colour) or they belong to the serial line. Analog inputs have their sliders instead.
BoardDrawing::Indicator BoardDrawing::indicatorOf(const PinSpot &spot) const
{
    // The order of the tests matters. Pins 0 and 1 stay Serial whatever their mode, and a driven
    // pin gets a light although it is an input. An analog pin on the bottom header gets a light
    // once the sketch makes it an output, and nothing while it is an input.
    if (spot.pin < 0)
        return Indicator::None;
    if (isSerialPin(spot.pin))
        return Indicator::Serial;
    const PinReading pin = m_report.pin(spot.pin);
    if (!pin.isInput() || m_drivenPins.contains(spot.pin))
        return Indicator::Light;
    return spot.side == PinSpot::Bottom ? Indicator::None : Indicator::Switch;
}

int BoardDrawing::switchAt(const QPoint &position) const
{
    for (const PinSpot &spot : m_geometry.pins) {
        if (spot.pin >= 0 && switchArea(spot.pin).contains(position))
            return spot.pin;
    }
    // Callers tell a hit by pin >= 0, since 0 is a valid pin number.
    return -1;
}

void BoardDrawing::mousePressEvent(QMouseEvent *event)
{
    if (!m_hasBoard || !m_powered || event->button() != Qt::LeftButton)
        return;
    const int pin = switchAt(event->pos());
    if (pin >= 0) {
        // The new level is stored at once, so two quick clicks on a low pin give high and then low
        // even if no report came between them. The knob itself is drawn from the report and moves
        // only when the next one arrives.
        const bool high = !levelOf(pin);
        m_givenLevels.insert(pin, high);
        emit levelChosen(pin, high);
    } else if (resetButtonArea().contains(event->pos()))
        emit resetPressed();
}

void BoardDrawing::mouseMoveEvent(QMouseEvent *event)
{
    const bool clickable
            = m_hasBoard && m_powered
              && (switchAt(event->pos()) >= 0 || resetButtonArea().contains(event->pos()));
    // Uses the same conditions as mousePressEvent, so the hand appears only where a left click has
    // an effect.
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BoardDrawing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(deskRgb));
    if (!m_hasBoard)
        return;
    // From here the paint methods work in board units, pen widths included. Later steps paint over
    // earlier ones: labels must follow the board and headers they are printed on, and the cover
    // comes last.
    painter.setTransform(toWidget());
    paintBoard(painter);
    paintParts(painter);
    paintHeaders(painter);
    paintLabels(painter);
    if (!m_powered)
        paintOffCover(painter);
}

void BoardDrawing::paintBoard(QPainter &painter) const
{
    const QRectF outline(QPointF(0, 0), m_geometry.size);
    painter.setPen(QPen(QColor(boardEdgeRgb), 0.12));
    painter.setBrush(QColor(boardRgb));
    painter.drawRoundedRect(outline, 0.7, 0.7);
    const QPointF holes[] = {{1.4, outline.height() - 1.4},
                             {outline.width() - 1.4, 3.2},
                             {outline.width() - 1.4, outline.height() - 3.4}};
    for (const QPointF &hole : holes) {
        painter.setPen(QPen(QColor(silkscreenRgb), 0.12));
        // Filled with the desk colour, the mounting holes look cut through the board.
        painter.setBrush(QColor(deskRgb));
        painter.drawEllipse(hole, 0.55, 0.55);
    }
}

void BoardDrawing::paintParts(QPainter &painter) const
{
    // The gradient spans the USB socket from top to bottom. The reset button below reuses the
    // brush and takes the shade at its own height, or the nearer end colour if it lies outside
    // that span.
    QLinearGradient metal(m_geometry.usb.topLeft(), m_geometry.usb.bottomLeft());
    metal.setColorAt(0, QColor(0xe3, 0xe6, 0xea));
    metal.setColorAt(1, QColor(0x8c, 0x93, 0x9b));
    painter.setPen(QPen(QColor(0x5d, 0x63, 0x6b), 0.08));
    painter.setBrush(metal);
    painter.drawRect(m_geometry.usb);
    painter.setBrush(QColor(0x1b, 0x1b, 0x1b));
    painter.drawRoundedRect(m_geometry.powerJack, 0.3, 0.3);
    painter.setBrush(metal);
    const QPointF reset = m_geometry.resetButton;
    painter.drawRect(QRectF(reset.x() - 0.65, reset.y() - 0.65, 1.3, 1.3));
    painter.setBrush(QColor(0xd6, 0x2d, 0x20));
    painter.drawEllipse(reset, 0.42, 0.42);
    paintChip(painter);
    // The L light follows the duty of pin 13, so a pin at 500 permille shows it half bright.
    // Without power this light and the three others are dark, whatever the last report says.
    const double l = m_powered ? m_report.pin(13).dutyPermille / 1000.0 : 0;
    const auto boardLight = [&](const QPointF &at, QRgb rgb, double on) {
        paintLight(painter, at, int(on * 1000), QColor(rgb));
    };
    boardLight(m_geometry.ledL, lightLRgb, l);
    boardLight(m_geometry.ledTx, lightSerialRgb, m_powered && m_report.sent > 0 ? 1 : 0);
    boardLight(m_geometry.ledRx, lightSerialRgb, m_powered && m_report.received > 0 ? 1 : 0);
    boardLight(m_geometry.ledOn, lightOnRgb, m_powered ? 1 : 0);
}

void BoardDrawing::paintChip(QPainter &painter) const
{
    const QRectF chip = m_geometry.chip;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xb8, 0xbc, 0xc2));
    // A square chip has legs on all four sides, an oblong one only above and below. The tolerance
    // allows for rounding in the two lengths.
    const bool square = std::abs(chip.width() - chip.height()) < 0.1;
    const int legs = square ? 25 : 14;
    const double pitch = chip.width() / legs;
    for (int i = 0; i < legs; ++i) {
        // A leg is half a pitch wide and starts a quarter in, which centres it in its step. A
        // width of 7 with 14 legs gives a pitch of 0.5 and a first leg from 0.125 to 0.375. Each
        // rectangle runs right through the chip and sticks out on both sides; the body painted
        // afterwards hides the middle.
        const double along = chip.left() + pitch * (i + 0.25);
        painter.drawRect(QRectF(along, chip.top() - 0.35, pitch * 0.5, chip.height() + 0.7));
        if (square)
            painter.drawRect(QRectF(chip.left() - 0.35,
                                    chip.top() + pitch * (i + 0.25),
                                    chip.width() + 0.7,
                                    pitch * 0.5));
    }
    painter.setBrush(QColor(0x22, 0x23, 0x26));
    painter.drawRoundedRect(chip, 0.15, 0.15);
    painter.setBrush(QColor(0x3c, 0x3e, 0x43));
    painter.drawEllipse(chip.topLeft() + QPointF(0.5, 0.5), 0.2, 0.2);
}

void BoardDrawing::paintHeaders(QPainter &painter) const
{
    // All header blocks are painted before any wire or light, otherwise the block of the next pin
    // could cover part of its neighbour's indicator.
    for (const PinSpot &spot : m_geometry.pins)
        paintPin(painter, spot);
    for (const PinSpot &spot : m_geometry.pins)
        paintIndicator(painter, spot);
}

void BoardDrawing::paintPin(QPainter &painter, const PinSpot &spot) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(headerRgb));
    painter.drawRect(QRectF(spot.at.x() - 0.5, spot.at.y() - 0.5, 1.0, 1.0));
    const PinReading pin = m_report.pin(spot.pin);
    // Spots with a negative number are no pins of the sketch, and their holes keep the plain
    // colour, as all holes do without power.
    const bool live = m_powered && spot.pin >= 0;
    const double high = live ? pin.dutyPermille / 1000.0 : 0;
    painter.setBrush(mix(QColor(holeRgb), QColor(wireHighRgb), high));
    painter.drawRect(
            QRectF(spot.at.x() - holeSize / 2, spot.at.y() - holeSize / 2, holeSize, holeSize));
}

void BoardDrawing::paintIndicator(QPainter &painter, const PinSpot &spot) const
{
    const Indicator kind = indicatorOf(spot);
    if (kind == Indicator::None || kind == Indicator::Serial)
        return;
    const QPointF at = m_geometry.indicator(spot);
    const PinReading pin = m_report.pin(spot.pin);
    // A duty of 0 without power greys the wire, darkens the light and leaves out the bar in one
    // go.
    const int duty = m_powered ? pin.dutyPermille : 0;
    if (spot.side != PinSpot::Right) {
        painter.setPen(QPen(mix(QColor(wireLowRgb), QColor(wireHighRgb), duty / 1000.0), 0.16));
        painter.drawLine(spot.at, at);
    }
    if (kind == Indicator::Switch) {
        // The switch shows the reported level, not the one in m_givenLevels, and lies low while
        // the power is off.
        paintSwitch(painter, m_geometry.switchRect(spot), m_powered && pin.level);
        return;
    }
    const bool driven = m_drivenPins.contains(spot.pin);
    paintLight(painter, at, duty, QColor(driven ? drivenLightRgb : outputLightRgb));
    // Between fully off and fully on the bar beside the light shows the duty.
    if (duty > 0 && duty < 1000) {
        const QRectF bar(at.x() + 0.45, at.y() - 0.5, 0.16, 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd5, 0xd8, 0xdc));
        painter.drawRect(bar);
        painter.setBrush(QColor(wireHighRgb));
        // The bar is one unit high, so the duty in thousandths is its filled height. It grows up
        // from the bottom edge because y runs downwards: a duty of 250 fills the lowest quarter.
        painter.drawRect(
                QRectF(bar.left(), bar.bottom() - duty / 1000.0, bar.width(), duty / 1000.0));
    }
}

void BoardDrawing::paintLight(QPainter &painter,
                              const QPointF &at,
                              int dutyPermille,
                              const QColor &colour) const
{
    // Brightness shows twice: in a halo whose opacity rises to 0.55 at full duty, and in the body,
    // which goes from a quarter of the colour's brightness to somewhat above it. At duty 0 the
    // halo is skipped and the dark body remains.
    const double on = dutyPermille / 1000.0;
    if (on > 0) {
        QRadialGradient glow(at, ledRadius * 2.6);
        QColor halo = colour;
        halo.setAlphaF(0.55 * on);
        glow.setColorAt(0, halo);
        // The outer stop keeps the same colour with no opacity, so the halo fades out without
        // changing its hue.
        halo.setAlphaF(0);
        glow.setColorAt(1, halo);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(at, ledRadius * 2.6, ledRadius * 2.6);
    }
    painter.setPen(QPen(colour.darker(250), 0.06));
    painter.setBrush(mix(colour.darker(400), colour.lighter(130), on));
    painter.drawEllipse(at, ledRadius, ledRadius);
}

// An upright switch is high with its knob up, one lying on its side with its knob right.
void BoardDrawing::paintSwitch(QPainter &painter, const QRectF &area, bool high) const
{
    // A square area counts as lying on its side.
    const bool upright = area.height() > area.width();
    const QRectF body = area.adjusted(0.1, 0.07, -0.1, -0.07);
    painter.setPen(QPen(QColor(0x6b, 0x72, 0x7c), 0.06));
    painter.setBrush(QColor(0xd9, 0xdd, 0xe2));
    painter.drawRoundedRect(body, 0.3, 0.3);
    QRectF knob = body.adjusted(0.08, 0.08, -0.08, -0.08);
    // The knob fills half of the inner area and starts at its top left. A low switch on its side
    // already has its knob in place, so the branches below have no case for it.
    if (upright)
        knob.setHeight(knob.height() / 2);
    else
        knob.setWidth(knob.width() / 2);
    if (high && upright)
        knob.moveTop(body.top() + 0.08);
    else if (upright)
        knob.moveBottom(body.bottom() - 0.08);
    else if (high)
        knob.moveRight(body.right() - 0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(high ? switchOnRgb : switchOffRgb));
    painter.drawRoundedRect(knob, 0.22, 0.22);
    paintText(painter,
              knob.center(),
              high ? QStringLiteral("1") : QStringLiteral("0"),
              0.5,
              Qt::white);
}

void BoardDrawing::paintLabels(QPainter &painter) const
{
    const QColor silkscreen(silkscreenRgb);
    for (const PinSpot &spot : m_geometry.pins) {
        // Points from the header into the board: down for the top header and up for the bottom
        // one, as y grows downwards. The printed label goes 0.75 units that way; the second label
        // goes 1.3 units the other way from the light or switch, outside the board. Turned
        // upwards, the printed text ends at the top header when aligned right and starts at the
        // bottom header when aligned left.
        const double along = spot.side == PinSpot::Top ? 1.0 : -1.0;
        // Printed across the board beside the header, as on the real one.
        if (spot.side == PinSpot::Right)
            paintText(painter,
                      spot.at - QPointF(0.7, 0),
                      spot.label,
                      0.42,
                      silkscreen,
                      Qt::AlignRight | Qt::AlignVCenter);
        else
            paintText(painter,
                      spot.at + QPointF(0, along * 0.75),
                      spot.label,
                      0.42,
                      silkscreen,
                      (spot.side == PinSpot::Top ? Qt::AlignRight : Qt::AlignLeft)
                              | Qt::AlignVCenter,
                      true);
        // Only pins with a light or a switch have their name repeated beside it.
        if (indicatorOf(spot) == Indicator::None || indicatorOf(spot) == Indicator::Serial)
            continue;
        const QPointF at = m_geometry.indicator(spot);
        // Measured from the switch's rectangle even when the pin shows a light, so the name stays
        // put when the mode changes.
        if (spot.side == PinSpot::Right)
            paintText(painter,
                      QPointF(m_geometry.switchRect(spot).left() - 0.1, at.y()),
                      spot.label,
                      0.45,
                      QColor(labelRgb),
                      Qt::AlignRight | Qt::AlignVCenter);
        else
            paintText(painter, at - QPointF(0, along * 1.3), spot.label, 0.5, QColor(labelRgb));
    }
    paintText(painter, QPointF(9.5, 8.3), QStringLiteral("ARDUINO"), 0.9, silkscreen);
    paintText(painter, QPointF(9.5, 10.2), m_geometry.title, 1.7, silkscreen);
    paintText(painter, m_geometry.digitalLabel, QStringLiteral("DIGITAL (PWM ~)"), 0.5, silkscreen);
    paintText(painter, m_geometry.analogLabel, QStringLiteral("ANALOG IN"), 0.5, silkscreen);
    paintText(painter, QPointF(14.1, 16.9), QStringLiteral("POWER"), 0.5, silkscreen);
    paintText(
            painter, m_geometry.chip.center(), m_geometry.chipName, 0.55, QColor(0x9a, 0x9e, 0xa6));
    const std::pair<QPointF, const char *> lights[] = {
            {m_geometry.ledL, "L"}, {m_geometry.ledTx, "TX"}, {m_geometry.ledRx, "RX"},
            {m_geometry.ledOn, "ON"}};
    for (const auto &[at, name] : lights) {
        paintText(painter, at + QPointF(0.7, 0), QLatin1String(name), 0.5, silkscreen,
                  Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Text is drawn at its own pixel size, so that it stays crisp at every scale.
void BoardDrawing::paintText(QPainter &painter,
                             const QPointF &at,
                             const QString &text,
                             double height,
                             const QColor &colour,
                             Qt::Alignment alignment,
                             bool upwards) const
{
    const QTransform transform = toWidget();
    // The transform has no rotation, so m11 is its scale. A height of 0.5 at 20 pixels to the unit
    // gives a 10 pixel font; small windows stop at 6 pixels.
    const double pixels = height * transform.m11();
    const QPointF centre = transform.map(at);
    painter.save();
    painter.resetTransform();
    QFont font = painter.font();
    font.setPixelSize(std::max(6, int(std::lround(pixels))));
    // Of the heights in use, this makes the board's name, its title and the notice on the cover
    // bold.
    font.setBold(height >= 0.8);
    painter.setFont(font);
    painter.setPen(colour);
    // Moving before turning makes the text rotate around its own anchor point.
    painter.translate(centre);
    if (upwards)
        painter.rotate(-90);
    // The box is far wider than the labels need, so they are not cut off. With 10 pixels it runs
    // from -200 to 200 around the anchor; left alignment shifts it to 0 to 400, so the text begins
    // exactly there.
    const double wide = 40 * pixels;
    QRectF box(-wide / 2, -pixels, wide, 2 * pixels);
    if (alignment & Qt::AlignLeft)
        box.moveLeft(0);
    else if (alignment & Qt::AlignRight)
        box.moveRight(0);
    painter.drawText(box, int(alignment), text);
    // Callers go on painting in board units and need their transform back.
    painter.restore();
}

void BoardDrawing::paintOffCover(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    // Half transparent, so the board stays readable beneath. It covers just the board's outline;
    // the lights and switches outside it show the missing power by themselves.
    painter.setBrush(QColor(20, 24, 30, 110));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), m_geometry.size), 0.7, 0.7);
    paintText(painter,
              QPointF(m_geometry.size.width() / 2, m_geometry.size.height() / 2),
              tr("Плата выключена"),
              1.2,
              Qt::white);
}
