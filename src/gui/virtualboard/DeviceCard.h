#pragma once

#include "base/virtualboard/BoardReport.h"
#include "base/virtualboard/BoardWiring.h"

#include <QWidget>

class QSlider;
class QSpinBox;

// One device wired to the virtual board, drawn as what it is: a servo with its horn at the
// measured angle, a DC motor turning with its speed and direction, a stepper's shaft at its
// step count, a sonar with the distance it sees, which the user sets.
class DeviceCard : public QWidget
{
    Q_OBJECT

public:
    DeviceCard(const Device &device, int distanceCm, QWidget *parent = nullptr);

    const Device &device() const { return m_device; }
    void showReport(const BoardReport &report);
    // What the card says the device does, as the user reads it.
    QString reading() const;
    // The sonar's distance slider; nullptr on other cards.
    QSlider *distanceSlider() const { return m_distance; }

    QSize sizeHint() const override;

signals:
    void distanceChosen(int triggerPin, int cm);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void addDistanceControls(int distanceCm);
    QString title() const;
    void paintServo(QPainter &painter, const QRectF &area) const;
    void paintMotor(QPainter &painter, const QRectF &area) const;
    void paintStepper(QPainter &painter, const QRectF &area) const;
    void paintSonar(QPainter &painter, const QRectF &area) const;

    Device m_device;
    BoardReport m_report;
    // The motor's shaft, turned on by every report as far as its speed takes it.
    double m_motorDegrees = 0;
    QSlider *m_distance = nullptr;
    QSpinBox *m_distanceBox = nullptr;
};
