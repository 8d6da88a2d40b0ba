#include "DebugControls.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace {

// The slowest slow motion: a block every two seconds.
constexpr int slowestDelayMs = 2000;

} // namespace

DebugControls::DebugControls(QWidget *parent)
    : QWidget(parent)
{
    createWidgets();
    setMode(Mode::Off);
}

void DebugControls::createWidgets()
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_step = new QPushButton(tr("Шаг"), this);
    m_continue = new QPushButton(tr("Продолжить"), this);
    m_pause = new QPushButton(tr("Пауза"), this);
    m_stop = new QPushButton(tr("Стоп"), this);
    m_step->setToolTip(tr("Выполнить блок и остановиться на следующем"));
    layout->addWidget(m_step, 0, 0);
    layout->addWidget(m_continue, 0, 1);
    layout->addWidget(m_pause, 1, 0);
    layout->addWidget(m_stop, 1, 1);
    m_speedLabel = new QLabel(this);
    layout->addWidget(m_speedLabel, 2, 0, 1, 2);
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setRange(0, speedSteps);
    m_speed->setValue(speedSteps);
    layout->addWidget(m_speed, 3, 0, 1, 2);
    m_watches = new QTreeWidget(this);
    m_watches->setColumnCount(2);
    m_watches->setHeaderLabels({tr("Имя"), tr("Значение")});
    m_watches->setRootIsDecorated(false);
    m_watches->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout->addWidget(m_watches, 4, 0, 1, 2);
    layout->setRowStretch(4, 1);
    showSpeed();

    connect(m_step, &QPushButton::clicked, this, &DebugControls::stepClicked);
    connect(m_continue, &QPushButton::clicked, this, &DebugControls::continueClicked);
    connect(m_pause, &QPushButton::clicked, this, &DebugControls::pauseClicked);
    connect(m_stop, &QPushButton::clicked, this, &DebugControls::stopClicked);
    connect(m_speed, &QSlider::valueChanged, this, [this] {
        showSpeed();
        emit blockDelayChanged(blockDelayMs());
    });
}

void DebugControls::setMode(Mode mode)
{
    m_step->setEnabled(mode == Mode::Paused);
    m_continue->setEnabled(mode == Mode::Paused);
    m_pause->setEnabled(mode == Mode::Running);
    m_stop->setEnabled(mode != Mode::Off);
}

// A steady list keeps its rows, so that values change in place while the board runs.
void DebugControls::showWatches(const QList<QPair<QString, QString>> &watches)
{
    while (m_watches->topLevelItemCount() > watches.size())
        delete m_watches->takeTopLevelItem(m_watches->topLevelItemCount() - 1);
    for (int row = 0; row < watches.size(); ++row) {
        QTreeWidgetItem *item = m_watches->topLevelItem(row);
        if (!item)
            item = new QTreeWidgetItem(m_watches);
        item->setText(0, watches.at(row).first);
        item->setText(1, watches.at(row).second);
    }
}

int DebugControls::blockDelayMs() const
{
    return (speedSteps - m_speed->value()) * slowestDelayMs / speedSteps;
}

void DebugControls::showSpeed()
{
    const int delay = blockDelayMs();
    m_speedLabel->setText(
            delay == 0
                    ? tr("Скорость: полная")
                    : tr("Скорость: блок за %1 с").arg(QLocale().toString(delay / 1000.0, 'g', 2)));
}
