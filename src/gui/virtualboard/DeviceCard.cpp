/*
 * Paints one wired device as a card with a title, a picture and a line of text, all from the last
 * report kept. A new report is stored and a repaint requested; painting then works the servo
 * angle, motor speed or step count out of that stored report again, so picture and text agree. Two
 * things do not come straight from the report: the motor's shaft angle, which is built up from one
 * report to the next, and the sonar's distance, which lives in its slider. The pin order in the
 * device matters, since the readings take pins by position.
 */
#include "DeviceCard.h"

#include "base/virtualboard/DeviceReadings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <QtMath>

#include <cmath>

namespace {

constexpr int cardWidth = 250;
// Shared by the layout's top margin, the size hint and the picture's rectangle, so the child
// widgets stay clear of what is painted by hand.
constexpr int pictureHeight = 96;
constexpr int nearestCm = 2;
constexpr int farthestCm = 400;
// Degrees per frame interval at full speed: a lively turn, not the motor's real speed.
constexpr double fullSpeedDegreesPerSecond = 540;
constexpr QRgb cardRgb = 0xfffbfbfc;
constexpr QRgb inkRgb = 0xff2b2f36;
constexpr QRgb mutedRgb = 0xff6b727c;

QString pinList(const QVector<int> &pins)
{
    QStringList numbers;
    for (const int pin : pins)
        numbers.append(QString::number(pin));
    return numbers.join(QStringLiteral(", "));
}

} // namespace

DeviceCard::DeviceCard(const Device &device, int distanceCm, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
    auto *layout = new QVBoxLayout(this);
    // The top 126 pixels belong to paintEvent: the title, then the picture from 28 down to 124.
    // Child widgets start below that.
    layout->setContentsMargins(10, pictureHeight + 30, 10, 8);
    if (device.kind == Device::Sonar)
        addDistanceControls(distanceCm);
    else
        layout->addStretch();
}

// Needs the vertical layout already installed on the card, because the row is added to it through
// a cast.
void DeviceCard::addDistanceControls(int distanceCm)
{
    auto *row = new QHBoxLayout;
    m_distance = new QSlider(Qt::Horizontal, this);
    // The range comes before the value: with the default upper limit of 99, a starting distance of
    // 150 would be cut to 99.
    m_distance->setRange(nearestCm, farthestCm);
    m_distance->setValue(distanceCm);
    m_distanceBox = new QSpinBox(this);
    m_distanceBox->setRange(nearestCm, farthestCm);
    m_distanceBox->setValue(distanceCm);
    m_distanceBox->setSuffix(tr(" см"));
    row->addWidget(m_distance, 1);
    row->addWidget(m_distanceBox);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    // Slider and box drive each other. The loop ends because setting a value a widget already has
    // emits nothing. Both ways pass through the box's handler, so each change emits distanceChosen
    // once. The connections come after the starting values, so building the card emits nothing.
    connect(m_distance, &QSlider::valueChanged, m_distanceBox, &QSpinBox::setValue);
    connect(m_distanceBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int cm) {
        m_distance->setValue(cm);
        emit distanceChosen(m_device.pins.at(0), cm);
        update();
    });
}

// Moves the motor's shaft before the new report replaces the old one, since the step needs both
// times. The newest speed is taken for the whole interval.
void DeviceCard::showReport(const BoardReport &report)
{
    // A report whose time has not moved forward leaves the shaft where it is, but is still stored
    // and shown.
    if (m_device.kind == Device::Motor && report.timeUs > m_report.timeUs) {
        const double seconds = (report.timeUs - m_report.timeUs) / 1e6;
        const int speed = motorSpeedPercent(report.pin(m_device.pins.at(0)),
                                            report.pin(m_device.pins.at(1)));
        // At 50 % over 100000 µs the shaft turns 0.5 * 540 * 0.1 = 27 degrees. fmod keeps the
        // sign, so a motor running backwards may hold a negative angle, which the painter's
        // rotation accepts.
        m_motorDegrees = std::fmod(
                m_motorDegrees + speed / 100.0 * fullSpeedDegreesPerSecond * seconds, 360.0);
    }
    m_report = report;
    update();
}

QString DeviceCard::title() const
{
    switch (m_device.kind) {
    case Device::Servo:
        // Both texts go into one arg call, so a "%2" inside the device's name is not taken for a
        // placeholder.
        return tr("Серво %1 · пин %2").arg(m_device.name, pinList(m_device.pins));
    case Device::Motor:
        return tr("Мотор %1 · пины %2").arg(m_device.name, pinList(m_device.pins));
    case Device::Stepper:
        return tr("Шаговик %1 · пины %2").arg(m_device.name, pinList(m_device.pins));
    case Device::Sonar:
        return tr("Сонар %1 · пины %2").arg(m_device.name, pinList(m_device.pins));
    }
    return QString();
}

QString DeviceCard::reading() const
{
    switch (m_device.kind) {
    case Device::Servo: {
        const std::optional<int> angle = servoAngle(m_report.pin(m_device.pins.at(0)));
        return angle ? QStringLiteral("%1°").arg(*angle) : tr("нет сигнала");
    }
    case Device::Motor: {
        // The sign picks the word and the number is shown without it: -40 reads as backwards at 40
        // %.
        const int speed = motorSpeedPercent(m_report.pin(m_device.pins.at(0)),
                                            m_report.pin(m_device.pins.at(1)));
        if (speed == 0)
            return tr("стоит");
        return (speed > 0 ? tr("вперёд %1 %") : tr("назад %1 %")).arg(std::abs(speed));
    }
    case Device::Stepper:
        return tr("шагов: %1").arg(m_report.steppers.value(m_device.ordinal));
    case Device::Sonar:
        // The slider exists here because the constructor creates it for every sonar.
        return tr("видит препятствие в %1 см").arg(m_distance->value());
    }
    return QString();
}

QSize DeviceCard::sizeHint() const
{
    // 176 pixels high with the slider row, 140 without.
    return QSize(cardWidth, pictureHeight + (m_distance ? 80 : 44));
}

void DeviceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xd3, 0xd7, 0xdd), 1));
    painter.setBrush(QColor(cardRgb));
    // The half-pixel inset puts the one-pixel outline on whole pixels, so it stays sharp and
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(QColor(mutedRgb));
    painter.drawText(QRect(10, 6, width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, title());
    const QRectF picture(10, 28, 110, pictureHeight);
    switch (m_device.kind) {
    case Device::Servo:
        paintServo(painter, picture);
        break;
    case Device::Motor:
        paintMotor(painter, picture);
        break;
    case Device::Stepper:
        paintStepper(painter, picture);
        break;
    case Device::Sonar:
        paintSonar(painter, picture);
        break;
    }
    // The larger font is set last, so the title keeps the normal one. The pen is set again because
    // the picture methods leave their own behind.
    QFont big = painter.font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(QColor(inkRgb));
    painter.drawText(QRectF(128, 28, width() - 138, pictureHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     reading());
}

// Seen from above: the body, a dial from 0° (right) over 90° (up) to 180° (left) and the
// horn on the shaft.
void DeviceCard::paintServo(QPainter &painter, const QRectF &area) const
{
    const QPointF shaft(area.center().x(), area.bottom() - 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x9c));
    painter.drawRoundedRect(QRectF(shaft.x() - 48, shaft.y() - 14, 96, 34), 4, 4);
    painter.setPen(QPen(QColor(0xc4, 0xc9, 0xd0), 2));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right.
    painter.drawArc(QRectF(shaft.x() - 44, shaft.y() - 44, 88, 88), 0, 180 * 16);
    const std::optional<int> angle = servoAngle(m_report.pin(m_device.pins.at(0)));
    // Without a measured angle the horn rests at 90° and is drawn in a duller grey.
    const double radians = qDegreesToRadians(double(angle.value_or(90)));
    // The sine is negated because y grows downwards: 90° puts the tip 38 pixels above the shaft.
    const QPointF tip = shaft + QPointF(std::cos(radians), -std::sin(radians)) * 38;
    painter.setPen(QPen(QColor(angle ? 0xf7f7f7 : 0xb9bec5), 9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(shaft, tip);
    painter.setPen(QPen(QColor(0x8d, 0x93, 0x9b), 1));
    painter.setBrush(QColor(0xe9, 0xeb, 0xee));
    painter.drawEllipse(shaft, 7, 7);
}

void DeviceCard::paintMotor(QPainter &painter, const QRectF &area) const
{
    const QPointF centre = area.center();
    QRadialGradient metal(centre - QPointF(10, 10), 46);
    metal.setColorAt(0, QColor(0xee, 0xf0, 0xf2));
    metal.setColorAt(1, QColor(0x8a, 0x90, 0x98));
    painter.setPen(QPen(QColor(0x6b, 0x72, 0x7c), 1));
    painter.setBrush(metal);
    painter.drawEllipse(centre, 40, 40);
    painter.save();
    // Moving the origin to the centre first makes the blades turn about the shaft. The restore
    // afterwards keeps the hub, and the text painted later, from being turned too.
    painter.translate(centre);
    painter.rotate(m_motorDegrees);
    painter.setBrush(QColor(0xe6, 0x7e, 0x22));
    painter.setPen(Qt::NoPen);
    for (int blade = 0; blade < 3; ++blade) {
        painter.drawRoundedRect(QRectF(-5, -34, 10, 30), 5, 5);
        painter.rotate(120);
    }
    painter.restore();
    painter.setBrush(QColor(0x3d, 0x42, 0x4a));
    painter.drawEllipse(centre, 6, 6);
}

void DeviceCard::paintStepper(QPainter &painter, const QRectF &area) const
{
    const QPointF centre = area.center();
    painter.setPen(QPen(QColor(0x9a, 0xa1, 0xaa), 1));
    painter.setBrush(QColor(0xd8, 0xdc, 0xe1));
    painter.drawEllipse(centre, 42, 42);
    painter.setPen(QPen(QColor(0x6b, 0x72, 0x7c), 2));
    for (int tick = 0; tick < 12; ++tick) {
        const double radians = qDegreesToRadians(tick * 30.0);
        // Zero points up and angles grow clockwise, unlike the servo's dial: tick 3, at 90°, lies
        // to the right.
        const QPointF direction(std::sin(radians), -std::cos(radians));
        painter.drawLine(centre + direction * 34, centre + direction * 40);
    }
    const double radians
            = qDegreesToRadians(stepperDegrees(m_report.steppers.value(m_device.ordinal)));
    painter.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(std::sin(radians), -std::cos(radians)) * 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xc9, 0x4c));
    painter.drawEllipse(centre, 7, 7);
}

// An HC-SR04 from the front: two transducers on a blue board, and the sound going out.
void DeviceCard::paintSonar(QPainter &painter, const QRectF &area) const
{
    const QRectF board(area.left(), area.center().y() - 22, 84, 44);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xb8));
    painter.drawRoundedRect(board, 3, 3);
    for (const double x : {board.left() + 21, board.right() - 21}) {
        painter.setBrush(QColor(0xcf, 0xd3, 0xd8));
        painter.drawEllipse(QPointF(x, board.center().y()), 17, 17);
        painter.setBrush(QColor(0x3a, 0x3d, 0x42));
        painter.drawEllipse(QPointF(x, board.center().y()), 12, 12);
    }
    painter.setPen(QPen(QColor(0x7f, 0xb3, 0xf0), 2));
    painter.setBrush(Qt::NoBrush);
    for (int wave = 1; wave <= 3; ++wave) {
        const double radius = 6.0 * wave;
        // Three arcs of radius 6, 12 and 18 share a centre just right of the board and span 50°
        // either side of level. They look the same at any distance.
        painter.drawArc(QRectF(board.right() + 2 - radius,
                               board.center().y() - radius,
                               2 * radius,
                               2 * radius),
                        -50 * 16,
                        100 * 16);
    }
}
