#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTreeWidget;

// The debugger's controls in the run panel, under the upload that starts a debug session:
// why the last session ended, step, continue, pause and stop, the speed of slow motion, the
// watch list of the variables and pins with their values, and the last lines the program
// printed, so that a step that prints shows its line beside the block. It knows nothing of
// blocks: it reports the clicks and shows what it is given.
class DebugControls : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Off, Running, Paused };

    // The slider's steps from the slowest motion to full speed.
    static constexpr int speedSteps = 10;
    // The output keeps this many of the last lines; the terminal has them all.
    static constexpr int outputLines = 200;

    explicit DebugControls(QWidget *parent = nullptr);

    // A session that begins clears the notice of the last one.
    void setMode(Mode mode);
    // Why the session ended or did not begin; an empty text hides the notice.
    void showNotice(const QString &notice);
    // The name and value of each watched variable and pin.
    void showWatches(const QList<QPair<QString, QString>> &watches);
    // What the program printed next, as the terminal shows it.
    void showOutput(const QString &text);
    void clearOutput();
    // The pause after each block that the slider asks for, 0 at full speed.
    int blockDelayMs() const;

    QLabel &notice() const { return *m_notice; }
    QPushButton &stepButton() const { return *m_step; }
    QPushButton &continueButton() const { return *m_continue; }
    QPushButton &pauseButton() const { return *m_pause; }
    QPushButton &stopButton() const { return *m_stop; }
    QTreeWidget &watchList() const { return *m_watches; }
    QPlainTextEdit &output() const { return *m_output; }

signals:
    void stepClicked();
    void continueClicked();
    void pauseClicked();
    void stopClicked();
    void blockDelayChanged(int milliseconds);

private:
    void createWidgets();
    void createButtons(QGridLayout &layout);
    void createSpeed(QGridLayout &layout);
    void createWatches(QGridLayout &layout);
    void createOutput(QGridLayout &layout);
    void showSpeed();

    QLabel *m_notice;
    QPushButton *m_step;
    QPushButton *m_continue;
    QPushButton *m_pause;
    QPushButton *m_stop;
    QSlider *m_speed;
    QLabel *m_speedLabel;
    QTreeWidget *m_watches;
    QPlainTextEdit *m_output;
};
