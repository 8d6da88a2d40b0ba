#pragma once

#include <QList>
#include <QWidget>

class AnalogInputs;
class BoardDrawing;
class DeviceCard;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class VirtualBoard;
struct BoardReport;

// The virtual board's own window, which opens when a firmware starts on it: the board drawn
// with its pins, the devices wired to it, a slider per analog input, buttons to reset and
// to stop or start it, and whether the push buttons on the pins bounce. Closing the window
// switches the board off. It tells the user when the board fails, and when whoever debugs
// the firmware holds it.
class BoardWindow : public QWidget
{
    Q_OBJECT

public:
    explicit BoardWindow(VirtualBoard &board, QWidget *parent = nullptr);

    BoardDrawing &drawing() const { return *m_drawing; }
    AnalogInputs &analogInputs() const { return *m_analogInputs; }
    QPushButton &resetButton() const { return *m_resetButton; }
    QPushButton &powerButton() const { return *m_powerButton; }
    QCheckBox &bounceBox() const { return *m_bounceBox; }
    QLabel &status() const { return *m_status; }
    const QList<DeviceCard *> &deviceCards() const { return m_cards; }

public slots:
    // The firmware is held at a block for the student (or runs again): the status says so,
    // with the simulated time, which stands still while it is held.
    void setHeld(bool held);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createWidgets();
    void connectBoard();
    void boardStarted();
    void addDeviceCards();
    void showReport(const BoardReport &report);
    void boardHalted(bool crashed, const QString &reason);
    void boardUnresponsive();
    void boardStopped();
    void showFailure(const QString &message);
    void showRunning();
    void togglePower();
    void pushLevel(int pin, bool high);
    void setPowered(bool powered);

    VirtualBoard &m_board;
    QLabel *m_status;
    QPushButton *m_resetButton;
    QPushButton *m_powerButton;
    QCheckBox *m_bounceBox;
    BoardDrawing *m_drawing;
    QScrollArea *m_deviceArea;
    QVBoxLayout *m_devices;
    AnalogInputs *m_analogInputs;
    QList<DeviceCard *> m_cards;
    bool m_halted = false;
    bool m_held = false;
    qint64 m_timeUs = 0;
};
