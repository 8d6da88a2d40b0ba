#pragma once

#include <QVector>
#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

// A slider for every analog input of the virtual board, set in the steps that analogRead
// answers (0 to 1023) and labelled with the voltage they stand for.
class AnalogInputs : public QWidget
{
    Q_OBJECT

public:
    explicit AnalogInputs(QWidget *parent = nullptr);

    // Builds `count` sliders, each at the value the board keeps for its input.
    void setInputs(int count, const std::function<int(int input)> &value);
    QSlider *slider(int input) const { return m_sliders.value(input); }

signals:
    void valueChosen(int input, int value);

private:
    void clear();
    void addInput(int input, int value, int columns);
    static QString valueText(int value);

    QVector<QSlider *> m_sliders;
    QVector<QWidget *> m_parts;
};
