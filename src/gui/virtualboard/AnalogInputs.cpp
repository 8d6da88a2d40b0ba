/*
 * Keeps a grid of labelled sliders, one for each analog input, rebuilt from scratch on every
 * setInputs call. Moving a slider rewrites its value text and emits valueChosen; nothing flows
 * back from the board until the next setInputs. m_parts holds all the widgets for deletion, and
 * m_sliders points at some of the same ones.
 */
#include "AnalogInputs.h"

#include "base/virtualboard/DeviceReadings.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>

namespace {

constexpr int highestValue = 1023;
// The Uno's six inputs in two rows, the Mega's sixteen in four.
constexpr int columnsForFew = 3;
constexpr int columnsForMany = 4;
constexpr int fewInputs = 8;

} // namespace

AnalogInputs::AnalogInputs(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(10);
}

void AnalogInputs::setInputs(int count, const std::function<int(int)> &value)
{
    clear();
    const int columns = count <= fewInputs ? columnsForFew : columnsForMany;
    for (int input = 0; input < count; ++input)
        addInput(input, value(input), columns);
}

void AnalogInputs::clear()
{
    qDeleteAll(m_parts);
    m_parts.clear();
    m_sliders.clear();
}

void AnalogInputs::addInput(int input, int value, int columns)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const int row = input / columns;
    // Each input takes three grid columns: name, slider and value. With four inputs to a row, A6
    // lands in row 1, columns 6 to 8.
    const int column = (input % columns) * 3;
    auto *name = new QLabel(QStringLiteral("A%1").arg(input), this);
    auto *slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(0, highestValue);
    // Set before the connect below, so that the starting value is not emitted as the user's
    // choice.
    slider->setValue(value);
    slider->setMinimumWidth(110);
    auto *shown = new QLabel(valueText(value), this);
    // Room for the text of the highest value keeps the slider from changing width as digits come
    // and go.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(valueText(highestValue)) + 4);
    grid->addWidget(name, row, column);
    grid->addWidget(slider, row, column + 1);
    grid->addWidget(shown, row, column + 2);
    connect(slider, &QSlider::valueChanged, this, [this, input, shown](int chosen) {
        shown->setText(valueText(chosen));
        emit valueChosen(input, chosen);
    });
    m_sliders.append(slider);
    m_parts << name << slider << shown;
}

QString AnalogInputs::valueText(int value)
{
    return tr("%1 (%2 В)").arg(value).arg(analogVolts(value), 0, 'f', 2);
}
