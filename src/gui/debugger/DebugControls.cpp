/*
 * Builds the debugger's buttons, speed slider, watch list and output, and turns clicks and slider
 * moves into signals. Data comes in through the show methods, and setMode decides which buttons
 * can be pressed. Nothing here changes the mode by itself: a click is only reported, and the owner
 * answers with setMode.
 */
#include "DebugControls.h"

#include "base/core/Fonts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextCursor>
#include <QTreeWidget>

namespace {

// The slowest slow motion: a block every two seconds.
constexpr int slowestDelayMs = 2000;
// The output shows its last lines, as many as fit a glance.
constexpr int shownOutputLines = 5;

// The rows of the controls' grid.
enum Row { Notice, FirstButtons, SecondButtons, SpeedLabel, Speed, Watches, OutputLabel, Output };

} // namespace

DebugControls::DebugControls(QWidget *parent)
    : QWidget(parent)
{
    // The widgets have to exist before setMode, which switches the buttons.
    createWidgets();
    setMode(Mode::Off);
}

// From the top: the notice, the buttons, the speed, the watch list (which takes what room
// there is) and the output.
void DebugControls::createWidgets()
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_notice = new QLabel(this);
    m_notice->setWordWrap(true);
    m_notice->setFrameShape(QFrame::StyledPanel);
    m_notice->setMargin(4);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #4d3b00; }"));
    m_notice->hide();
    layout->addWidget(m_notice, Notice, 0, 1, 2);
    createButtons(*layout);
    createSpeed(*layout);
    createWatches(*layout);
    createOutput(*layout);
}

void DebugControls::createButtons(QGridLayout &layout)
{
    m_step = new QPushButton(tr("Шаг"), this);
    m_continue = new QPushButton(tr("Продолжить"), this);
    m_pause = new QPushButton(tr("Пауза"), this);
    m_stop = new QPushButton(tr("Стоп"), this);
    m_step->setToolTip(tr("Выполнить блок и остановиться на следующем"));
    layout.addWidget(m_step, FirstButtons, 0);
    layout.addWidget(m_continue, FirstButtons, 1);
    layout.addWidget(m_pause, SecondButtons, 0);
    layout.addWidget(m_stop, SecondButtons, 1);
    connect(m_step, &QPushButton::clicked, this, &DebugControls::stepClicked);
    connect(m_continue, &QPushButton::clicked, this, &DebugControls::continueClicked);
    connect(m_pause, &QPushButton::clicked, this, &DebugControls::pauseClicked);
    connect(m_stop, &QPushButton::clicked, this, &DebugControls::stopClicked);
}

void DebugControls::createSpeed(QGridLayout &layout)
{
    m_speedLabel = new QLabel(this);
    layout.addWidget(m_speedLabel, SpeedLabel, 0, 1, 2);
    m_speed = new QSlider(Qt::Horizontal, this);
    m_speed->setRange(0, speedSteps);
    // Starts at full speed. The slider is connected only further down, so this emits no
    // blockDelayChanged.
    m_speed->setValue(speedSteps);
    layout.addWidget(m_speed, Speed, 0, 1, 2);
    showSpeed();
    // The label is brought up to date first, then the new delay is reported in milliseconds.
    connect(m_speed, &QSlider::valueChanged, this, [this] {
        showSpeed();
        emit blockDelayChanged(blockDelayMs());
    });
}

void DebugControls::createWatches(QGridLayout &layout)
{
    m_watches = new QTreeWidget(this);
    m_watches->setColumnCount(2);
    m_watches->setHeaderLabels({tr("Имя"), tr("Значение")});
    m_watches->setRootIsDecorated(false);
    m_watches->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    layout.addWidget(m_watches, Watches, 0, 1, 2);
    // The only row with a stretch, so it alone grows when the controls get taller.
    layout.setRowStretch(Watches, 1);
}

void DebugControls::createOutput(QGridLayout &layout)
{
    layout.addWidget(new QLabel(tr("Вывод в порт:"), this), OutputLabel, 0, 1, 2);
    m_output = new QPlainTextEdit(this);
    m_output->setReadOnly(true);
    m_output->setFont(courierFont(9));
    // Beyond this count the document drops its oldest lines, which keeps a program that prints
    // without end from filling the memory.
    m_output->setMaximumBlockCount(outputLines);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setPlaceholderText(tr("Программа ещё ничего не вывела"));
    // Room for the shown lines, the frame on both sides and a margin of 8: with a line spacing of
    // 15 and a frame of 1 that is 75 + 2 + 8 = 85 pixels.
    m_output->setFixedHeight(m_output->fontMetrics().lineSpacing() * shownOutputLines
                             + 2 * m_output->frameWidth() + 8);
    layout.addWidget(m_output, Output, 0, 1, 2);
}

void DebugControls::setMode(Mode mode)
{
    // Off leaves the notice alone, so the reason a session ended stays readable until the next one
    // begins.
    if (mode != Mode::Off)
        showNotice(QString());
    m_step->setEnabled(mode == Mode::Paused);
    m_continue->setEnabled(mode == Mode::Paused);
    m_pause->setEnabled(mode == Mode::Running);
    // Stop works both while running and while paused, unlike the other three buttons, which each
    // belong to one of the two.
    m_stop->setEnabled(mode != Mode::Off);
}

void DebugControls::showNotice(const QString &notice)
{
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

// A steady list keeps its rows, so that values change in place while the board runs.
void DebugControls::showWatches(const QList<QPair<QString, QString>> &watches)
{
    // Surplus rows go from the end. takeTopLevelItem hands the item over to the caller, so it has
    // to be deleted here.
    while (m_watches->topLevelItemCount() > watches.size())
        delete m_watches->takeTopLevelItem(m_watches->topLevelItemCount() - 1);
    for (int row = 0; row < watches.size(); ++row) {
        QTreeWidgetItem *item = m_watches->topLevelItem(row);
        // An item made with the tree as its parent appends itself, and since the rows are filled
        // in order it lands exactly at `row`.
        if (!item)
            item = new QTreeWidgetItem(m_watches);
        item->setText(0, watches.at(row).first);
        item->setText(1, watches.at(row).second);
    }
}

// The newest line stays in view.
void DebugControls::showOutput(const QString &text)
{
    // A cursor of its own leaves the user's selection in the widget alone. No line break is added,
    // so text that arrives in pieces joins up into one line.
    QTextCursor end(m_output->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    m_output->verticalScrollBar()->setValue(m_output->verticalScrollBar()->maximum());
}

void DebugControls::clearOutput()
{
    m_output->clear();
}

int DebugControls::blockDelayMs() const
{
    // Multiplies before dividing, so the integers lose nothing: position 10 gives 0, position 7
    // gives 3 * 2000 / 10 = 600, position 0 gives 2000.
    return (speedSteps - m_speed->value()) * slowestDelayMs / speedSteps;
}

void DebugControls::showSpeed()
{
    const int delay = blockDelayMs();
    // Shown in seconds with two significant digits in the system's number format: 600 ms becomes
    // 0.6 or 0,6.
    m_speedLabel->setText(
            delay == 0
                    ? tr("Скорость: полная")
                    : tr("Скорость: блок за %1 с").arg(QLocale().toString(delay / 1000.0, 'g', 2)));
}
