#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QTreeWidget;

// The debugger's controls in the run panel, under the upload that starts a debug session:
// step, continue, pause and stop, the speed of slow motion, and the watch list of the
// variables and pins with their values. It knows nothing of blocks: it reports the clicks
// and shows what it is given.
class DebugControls : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Off, Running, Paused };

    // The slider's steps from the slowest motion to full speed.
    static constexpr int speedSteps = 10;

    explicit DebugControls(QWidget *parent = nullptr);

    void setMode(Mode mode);
    // The name and value of each watched variable and pin.
    void showWatches(const QList<QPair<QString, QString>> &watches);
    // The pause after each block that the slider asks for, 0 at full speed.
    int blockDelayMs() const;

    QPushButton &stepButton() const { return *m_step; }
    QPushButton &continueButton() const { return *m_continue; }
    QPushButton &pauseButton() const { return *m_pause; }
    QPushButton &stopButton() const { return *m_stop; }
    QTreeWidget &watchList() const { return *m_watches; }

signals:
    void stepClicked();
    void continueClicked();
    void pauseClicked();
    void stopClicked();
    void blockDelayChanged(int milliseconds);

private:
    void createWidgets();
    void showSpeed();

    QPushButton *m_step;
    QPushButton *m_continue;
    QPushButton *m_pause;
    QPushButton *m_stop;
    QSlider *m_speed;
    QLabel *m_speedLabel;
    QTreeWidget *m_watches;
};
