#pragma once

#include "core/SourceCodeError.h"
#include "core/UI_Panel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ProgramBuilder;
class ProgramUploader;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTextEdit;
class SketchGenerator;
class SketchWriter;
class Workspace;

// The side panel from which the program is built and sent to the board: board, programmer
// and port, compile and upload with a progress bar each, the compiler's errors, and a
// button that tidies the workspace. Upload is offered only after a successful compile of
// the sketch as it still is.
class RunPanel : public UI_Panel
{
    Q_OBJECT

public:
    // The selections of the last run, selected again at start.
    struct Choices
    {
        QString board;
        QString programmer;
        QString port;
    };
    // What the panel works on; all of it belongs to the UI manager.
    struct Tools
    {
        SketchGenerator &generator;
        SketchWriter &writer;
        ProgramUploader &uploader;
        Workspace &workspace;
    };
    // Names the serial ports connected to the computer.
    using PortSource = std::function<QStringList()>;

    RunPanel(Surface *background,
             QWidget *host,
             const Tab &tab,
             const Tools &tools,
             const QString &appFolderPath,
             const Choices &remembered);

    void layoutWidgets() override;

    // The sketch's board define for the selected board.
    QString boardDefine() const;
    // The selected serial port; empty when none is connected.
    QString portName() const;
    // What the terminal opens for the selected port: the port itself, or the virtual
    // board's serial line.
    QString portDevice() const;
    // The ports come from the computer unless a test names them.
    void setPortSource(PortSource source);
    // From now on the virtual board is listed after the computer's ports; the terminal
    // reaches it at `device`.
    void offerVirtualBoard(const QString &device);

    ProgramBuilder &programBuilder() const { return *m_builder; }
    QComboBox &boardSelector() const { return *m_boardSelector; }
    QComboBox &programmerSelector() const { return *m_programmerSelector; }
    QComboBox &portSelector() const { return *m_portSelector; }
    QPushButton &compileButton() const { return *m_compileButton; }
    QPushButton &uploadButton() const { return *m_uploadButton; }
    QPushButton &arrangeButton() const { return *m_arrangeButton; }
    QProgressBar &compileProgress() const { return *m_compileProgress; }
    QProgressBar &uploadProgress() const { return *m_uploadProgress; }
    QTextEdit &errorText() const { return *m_errorText; }

signals:
    // The lists are the parsers' own: a listener may take the errors over and empty them.
    void compileFinishedSignal(int errorCode, QList<SourceCodeError> &errors);
    void compileStarted();
    void uploadFinishedSignal(int errorCode, QList<SourceCodeError> &errors);
    void uploadStarted();
    // The selections of a run, to be remembered for the next start of the program.
    void choicesRemembered(const QString &board, const QString &programmer, const QString &port);
    // The stacks were moved to their tidy places.
    void headsArranged();
    // A run is about to write the sketch: it must be that of the program as it is now.
    void sketchNeeded();

public slots:
    void compileFinished(int errorCode);
    void uploadFinished(int errorCode);
    void boardSelectedEvent(int index);
    // Every 200 ms: upload after a successful compile, compile after a change.
    void updateButtons();
    // Every 500 ms: the ports connected now.
    void refreshPorts();

private:
    enum class Run { Compile, Upload };

    void createWidgets();
    void connectRuns();
    void startTimers();
    void start(Run run);
    // Lists the errors below their header and gives the list room when it is not empty.
    void showErrors(const QList<SourceCodeError> &errors);
    void hideErrors();
    QStringList listedPorts() const;
    void selectPort(const QString &name);

    SketchGenerator &m_generator;
    SketchWriter &m_writer;
    ProgramUploader &m_uploader;
    Workspace &m_workspace;
    const Choices m_remembered;
    PortSource m_portSource;
    QString m_virtualBoardDevice;
    ProgramBuilder *m_builder;
    QComboBox *m_boardSelector;
    QComboBox *m_programmerSelector;
    QComboBox *m_portSelector;
    QPushButton *m_compileButton;
    QProgressBar *m_compileProgress;
    QPushButton *m_uploadButton;
    QProgressBar *m_uploadProgress;
    QPushButton *m_arrangeButton;
    QTextEdit *m_errorText;
    bool m_errorsShown = false;
    bool m_portRestored = false;
};
