/*
 * Joins the virtual board to its window: signals from the board update the drawing, the device
 * cards and the status line, and input from the widgets goes back to the board as calls. Nothing
 * is shown as running until the board reports that it started; boardStarted then rebuilds the view
 * for the current pins and devices and opens the window. m_halted, m_held and m_timeUs exist for
 * the status line, where the reason for a halt outranks the running time until the board stops or
 * starts again. Closing the window switches the board off.
 */
#include "BoardWindow.h"

#include "AnalogInputs.h"
#include "BoardDrawing.h"
#include "DeviceCard.h"
#include "base/core/Dialogs.h"
#include "base/virtualboard/VirtualBoard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int devicesWidth = 270;

} // namespace

BoardWindow::BoardWindow(VirtualBoard &board, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_board(board)
{
    // The program ends with its main window, whether this one is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Виртуальная плата"));
    createWidgets();
    // Has to follow createWidgets, as it connects to the widgets made there.
    connectBoard();
    resize(1040, 700);
}

void BoardWindow::createWidgets()
{
    auto *top = new QHBoxLayout;
    m_status = new QLabel(tr("Плата выключена"), this);
    m_resetButton = new QPushButton(tr("Сбросить"), this);
    m_resetButton->setToolTip(tr("Запустить программу платы с начала, как кнопкой RESET"));
    m_powerButton = new QPushButton(tr("Остановить"), this);
    m_bounceBox = new QCheckBox(tr("Дребезг кнопок"), this);
    m_bounceBox->setToolTip(tr("Кнопки на пинах дребезжат, как настоящие: при нажатии и "
                               "отпускании сигнал несколько миллисекунд скачет, прежде чем "
                               "установиться"));
    top->addWidget(m_status, 1);
    top->addWidget(m_bounceBox);
    top->addWidget(m_resetButton);
    top->addWidget(m_powerButton);

    auto *middle = new QHBoxLayout;
    m_drawing = new BoardDrawing(this);
    auto *devices = new QWidget;
    m_devices = new QVBoxLayout(devices);
    m_devices->setContentsMargins(0, 0, 0, 0);
    // The stretch stays last and pushes the cards to the top; addDeviceCards inserts in front of
    // it.
    m_devices->addStretch();
    m_deviceArea = new QScrollArea(this);
    auto *scroll = m_deviceArea;
    // The scroll area takes ownership of the widget, which was created without a parent.
    scroll->setWidget(devices);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(devicesWidth);
    middle->addWidget(m_drawing, 1);
    middle->addWidget(scroll);

    m_analogInputs = new AnalogInputs(this);
    auto *window = new QVBoxLayout(this);
    window->addLayout(top);
    window->addLayout(middle, 1);
    window->addWidget(m_analogInputs);
}

void BoardWindow::connectBoard()
{
    connect(&m_board, &VirtualBoard::started, this, &BoardWindow::boardStarted);
    connect(&m_board, &VirtualBoard::reported, this, &BoardWindow::showReport);
    connect(&m_board, &VirtualBoard::halted, this, &BoardWindow::boardHalted);
    connect(&m_board, &VirtualBoard::unresponsive, this, &BoardWindow::boardUnresponsive);
    connect(&m_board, &VirtualBoard::stopped, this, &BoardWindow::boardStopped);
    connect(&m_board, &VirtualBoard::failed, this, &BoardWindow::showFailure);
    connect(m_resetButton, &QPushButton::clicked, &m_board, &VirtualBoard::reset);
    connect(m_powerButton, &QPushButton::clicked, this, &BoardWindow::togglePower);
    connect(m_drawing, &BoardDrawing::resetPressed, &m_board, &VirtualBoard::reset);
    connect(m_drawing, &BoardDrawing::levelChosen, &m_board, &VirtualBoard::setLevel);
    // Push buttons take a detour through pushLevel because only they can bounce; a flipped switch
    // goes straight to setLevel.
    connect(m_drawing, &BoardDrawing::levelPushed, this, &BoardWindow::pushLevel);
    connect(m_analogInputs, &AnalogInputs::valueChosen, &m_board, &VirtualBoard::setAnalog);
}

void BoardWindow::boardStarted()
{
    setWindowTitle(tr("Виртуальная плата — %1").arg(m_board.boardName()));
    QSet<int> driven;
    // The second pin of a sonar is its echo, which the device drives, so the drawing must not
    // offer a switch for it.
    for (const Device &sonar : m_board.wiring().devices(Device::Sonar))
        driven.insert(sonar.pins.at(1));
    m_drawing->setBoard(m_board.pins(), driven);
    m_analogInputs->setInputs(m_board.pins().analogInputs,
                              [this](int input) { return m_board.analog(input); });
    addDeviceCards();
    // Left over from an earlier run, m_halted would keep showReport from ever writing the running
    // time again.
    m_halted = false;
    m_held = false;
    m_timeUs = 0;
    setPowered(true);
    m_status->setText(tr("Работает"));
    // A window closed earlier is only hidden, so a new start brings it back.
    show();
    raise();
}

void BoardWindow::addDeviceCards()
{
    qDeleteAll(m_cards);
    m_cards.clear();
    for (const Device &device : m_board.wiring().devices()) {
        // The distance is kept under the sonar's first pin; other kinds of device have none and
        // pass 0.
        const int distance = device.kind == Device::Sonar ? m_board.distance(device.pins.at(0)) : 0;
        auto *card = new DeviceCard(device, distance);
        connect(card, &DeviceCard::distanceChosen, &m_board, &VirtualBoard::setDistance);
        // The number of cards so far is the index just before the stretch, which keeps the cards
        // in the order of the wiring. The layout also gives the card its parent.
        m_devices->insertWidget(m_cards.size(), card);
        m_cards.append(card);
    }
    // Without devices the board has the room.
    m_deviceArea->setVisible(!m_cards.isEmpty());
}

void BoardWindow::showReport(const BoardReport &report)
{
    m_drawing->showReport(report);
    for (DeviceCard *card : qAsConst(m_cards))
        card->showReport(report);
    // Kept up to date after a halt as well, although the status line then goes on showing the
    // reason.
    m_timeUs = report.timeUs;
    if (!m_halted)
        showRunning();
}

void BoardWindow::setHeld(bool held)
{
    // Stored in any state, so that the next report shows it even if the text cannot change now.
    m_held = held;
    if (!m_halted && m_board.state() == VirtualBoard::State::Running)
        showRunning();
}

void BoardWindow::showRunning()
{
    // Microseconds to seconds with one decimal: 12340000 becomes 12.3.
    const QString time = QString::number(m_timeUs / 1e6, 'f', 1);
    m_status->setText(m_held ? tr("Остановлена на блоке · %1 с").arg(time)
                             : tr("Работает · %1 с").arg(time));
}

void BoardWindow::boardHalted(bool crashed, const QString &reason)
{
    // Set before any later report can arrive, since showReport checks it before touching the
    // status text.
    m_halted = true;
    m_status->setText(crashed ? tr("Программа платы сломалась и остановилась: %1").arg(reason)
                              : tr("Программа платы остановилась."));
}

void BoardWindow::boardUnresponsive()
{
    // The reason a firmware stopped stays on show.
    if (!m_halted)
        m_status->setText(tr("Плата не отвечает"));
}

void BoardWindow::boardStopped()
{
    m_held = false;
    setPowered(false);
    m_status->setText(tr("Плата выключена"));
}

void BoardWindow::showFailure(const QString &message)
{
    // A failure can come while this window is hidden, for instance when the board did not start;
    // the message then gets no parent.
    Dialogs::instance().message(
            {tr("Виртуальная плата"), message, Dialogs::Icon::Warning, isVisible() ? this : nullptr});
}

void BoardWindow::togglePower()
{
    // Neither branch touches the button's text. It changes in setPowered, once the board signals
    // that it started or stopped.
    if (m_board.state() == VirtualBoard::State::Off)
        m_board.powerOn();
    else
        m_board.powerOff();
}

void BoardWindow::pushLevel(int pin, bool high)
{
    // Read anew for every press and release, so ticking the box while a button is held already
    // affects its release.
    if (m_bounceBox->isChecked())
        m_board.bounceTo(pin, high);
    else
        m_board.setLevel(pin, high);
}

void BoardWindow::setPowered(bool powered)
{
    m_drawing->setPowered(powered);
    m_powerButton->setText(powered ? tr("Остановить") : tr("Запустить"));
    m_resetButton->setEnabled(powered);
}

void BoardWindow::closeEvent(QCloseEvent *event)
{
    // Called even when the board is already off. The window's own state is brought up to date by
    // boardStopped, not here.
    m_board.powerOff();
    event->accept();
}
