/*
 * Feeds arriving text through the parser into the plot data, which the view reads by reference,
 * and asks for a repaint once lines are complete. The buttons act on the view alone, so data keep
 * gathering during a pause.
 */
#include "SerialPlot.h"

#include "PlotView.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>

namespace {

QPushButton *toggleButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCheckable(true);
    return button;
}

} // namespace

SerialPlot::SerialPlot(QWidget *parent)
    : QWidget(parent)
    , m_view(new PlotView(m_data, this))
    , m_pauseButton(toggleButton(QCoreApplication::translate("SaveLoadPanel", "Пауза"), this))
    , m_freezeScaleButton(toggleButton(
              QCoreApplication::translate("SaveLoadPanel", "Зафиксировать шкалу"), this))
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pauseButton);
    buttons->addWidget(m_freezeScaleButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    connect(m_pauseButton, &QPushButton::toggled, m_view, &PlotView::setPaused);
    connect(m_freezeScaleButton, &QPushButton::toggled, m_view, &PlotView::setScaleFrozen);
}

SerialPlot::~SerialPlot() = default;

void SerialPlot::addText(const QString &text)
{
    const QVector<PlotLine> lines = m_parser.take(text);
    for (const PlotLine &line : lines)
        m_data.add(line);
    // A paused view draws its own copy, which new lines leave unchanged.
    if (!lines.isEmpty() && !m_view->isPaused())
        m_view->update();
}

void SerialPlot::clear()
{
    // Assigned in place, since the view holds a reference to this very object.
    m_data = PlotData();
    m_view->dataCleared();
}

void SerialPlot::startAfresh()
{
    // Without this, an unended "12" from before the restart and a "34" after it would be read as
    // 1234.
    m_parser.clear();
    clear();
}
