#pragma once

#include "base/core/SourceCodeError.h"
#include "gui/core/UI_Panel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class BoardChoice;
class ProgramBuilder;
class ProgramUploader;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The side panel from which the program is built and sent to the board: the board choice
// (board, programmer and port), compile and upload with a progress bar each, the compiler's
// errors, and a button that asks for the workspace to be tidied. Upload is offered only after a
// successful compile of the sketch as it still is. On the virtual board, "Отладка" makes the
// upload a debug build, and the debugger's controls and watch list stand below it, beside
// the blocks they follow.
class RunPanel : public UI_Panel
{
    Q_OBJECT

public:
    // Where the toolchain finds the sketch: the folder and the name without ".ino".
    struct SketchFile
    {
        QString folder;
        QString name;
    };
    // What the checks of the program found before a run: a line for each problem, and
    // whether one of them is an error, which the compiler would refuse.
    struct Check
    {
        QStringList problems;
        bool stopsRun = false;
    };
    // The program's sketch, which the layers above generate, check and write.
    struct Sketch
    {
        // The sketch as last generated; a change of it asks for a new compile.
        std::function<QString()> text;
        // Checks the program (and marks what it found on its blocks) before every run.
        std::function<Check()> check;
        // Puts plain words on the compiler's errors that blocks caused.
        std::function<void(QList<SourceCodeError> &)> explain;
        // Generates the sketch afresh and writes it for the toolchain; nothing when it could
        // not be written (the user has been told).
        std::function<std::optional<SketchFile>()> write;
    };
    // What the panel works on; the choice and the uploader belong to the UI manager.
    struct Tools
    {
        BoardChoice &choice;
        ProgramUploader &uploader;
        Sketch sketch;
    };
    // A serial port of the computer. One that has a USB vendor and product (an Arduino's
    // ttyACM or ttyUSB) can be a board; the others (ttyS) hardly ever are. The ids of a known
    // board or USB-serial chip name it in the list.
    struct Port
    {
        QString name;
        bool usb = false;
        quint16 vendor = 0;
        quint16 product = 0;
    };
    // Lists the serial ports connected to the computer.
    using PortSource = std::function<QList<Port>()>;

    // The selectors start with the choice; the remembered port is chosen at the first
    // refresh of the ports that lists it.
    RunPanel(Surface *background,
             QWidget *host,
             const Tab &tab,
             const Tools &tools,
             const QString &appFolderPath,
             const QString &rememberedPort);

    void layoutWidgets() override;

    // The ports come from the computer unless a test names them.
    void setPortSource(PortSource source);
    // As a click on the button does; nothing while the button is greyed.
    void compile();
    void upload();

    ProgramBuilder &programBuilder() const { return *m_builder; }
    QComboBox &boardSelector() const { return *m_boardSelector; }
    QComboBox &programmerSelector() const { return *m_programmerSelector; }
    QComboBox &portSelector() const { return *m_portSelector; }
    QPushButton &compileButton() const { return *m_compileButton; }
    QPushButton &uploadButton() const { return *m_uploadButton; }
    QPushButton &arrangeButton() const { return *m_arrangeButton; }
    QCheckBox &debugSwitch() const { return *m_debugSwitch; }
    // Shows `view` (the debugger's controls, which the layers above make) below the upload
    // while the upload debugs; the window owns it from then on.
    void setDebugView(std::unique_ptr<QWidget> view);
    QWidget *debugView() const { return m_debugView; }
    // "Отладка" is ticked and the port is the virtual board: the next upload debugs.
    bool debugging() const;
    // Whether a compile or an upload is still under way: no other run may start meanwhile.
    bool toolchainWorking() const;
    QProgressBar &compileProgress() const { return *m_compileProgress; }
    QProgressBar &uploadProgress() const { return *m_uploadProgress; }
    QTextEdit &errorText() const { return *m_errorText; }
    // Offers the board of a port that was plugged in, when it is not the one chosen: the
    // sentence, and buttons to take the board and its port or to leave the choice as it is.
    QLabel &boardOffer() const { return *m_boardOffer; }
    QPushButton &takeOfferButton() const { return *m_takeOffer; }
    QPushButton &declineOfferButton() const { return *m_declineOffer; }
    // What the last run came to, in a sentence under the buttons, unless the list of errors
    // tells it; empty while a run is under way and before the first.
    QLabel &outcomeText() const { return *m_outcome; }

signals:
    // The lists are the parsers' own: a listener may take the errors over and empty them.
    void compileFinishedSignal(int errorCode, QList<SourceCodeError> &errors);
    void compileStarted();
    void uploadFinishedSignal(int errorCode, QList<SourceCodeError> &errors);
    void uploadStarted();
    // A run goes to the board choice as it is now, to be remembered for the next start of
    // the program.
    void choiceUsed();
    // The user asks for the stacks to be lined up.
    void arrangeRequested();
    // A run ended, or the checks kept it from starting: `outcome` says so in a sentence.
    void outcomeTold(const QString &outcome);
    // Debugging was switched on or off (ticked, or the port changed).
    void debuggingChanged(bool debugging);

public slots:
    void compileFinished(int errorCode);
    void uploadFinished(int errorCode);
    void boardSelectedEvent(int index);
    // Every 200 ms: upload after a successful compile, compile after a change.
    void updateButtons();
    // The program changed: the next look at the buttons compares its sketch with the one
    // seen before.
    void programChanged();
    // Every 500 ms: the ports connected now.
    void refreshPorts();

private:
    enum class Run { Compile, Upload };

    void createWidgets();
    void connectRuns();
    // The selectors write what the user picks into the choice and show whatever it holds.
    void connectChoice();
    void startTimers();
    void start(Run run);
    // Whether the sketch changed since the state timer last looked, which it can only
    // have done when the program or the board changed.
    bool sketchChanged();
    // Lists the problems the checks found and the compiler's errors, each below its
    // header, and gives the list room when it is not empty.
    void showErrors(const QList<SourceCodeError> &errors);
    void tellOutcome(const QString &outcome, bool succeeded);
    QString compileOutcome(int errorCode, bool errors) const;
    QString uploadOutcome(int errorCode, bool errors) const;
    // The program changed since the list was made: it may tell of blocks that are gone.
    void markListOutOfDate();
    void showChoice();
    // The debug switch is offered on the virtual board only; the upload debugs when it is on.
    void followDebugging();
    // The computer's ports without "AMA", sorted, and after them the virtual board if there
    // is one.
    QList<Port> availablePorts() const;
    void listPorts(const QList<Port> &ports);
    // A port of a known board that has just come is offered, unless it is chosen already;
    // the offer goes with its port.
    void offerBoards(const QList<Port> &ports);
    void showOffer(const QString &port, const QString &board);
    void closeOffer();
    QStringList listedPorts() const;
    QString selectedPort() const;
    void selectPort(const QString &name);

    BoardChoice &m_choice;
    ProgramUploader &m_uploader;
    const Sketch m_sketch;
    const QString m_rememberedPort;
    QString m_checkedSketch;
    bool m_programChanged = true;
    // What the checks found before the last run.
    QStringList m_problems;
    bool m_listOutOfDate = false;
    PortSource m_portSource;
    ProgramBuilder *m_builder;
    QComboBox *m_boardSelector;
    QComboBox *m_programmerSelector;
    QComboBox *m_portSelector;
    QPushButton *m_compileButton;
    QProgressBar *m_compileProgress;
    QPushButton *m_uploadButton;
    QProgressBar *m_uploadProgress;
    QPushButton *m_arrangeButton;
    QCheckBox *m_debugSwitch;
    QWidget *m_debugView = nullptr;
    bool m_debugging = false;
    QLabel *m_outcome;
    QLabel *m_boardOffer;
    QPushButton *m_takeOffer;
    QPushButton *m_declineOffer;
    // The port and board on offer; the ports seen at the last look.
    QString m_offeredPort;
    QString m_offeredBoard;
    QStringList m_seenPorts;
    QTextEdit *m_errorText;
    bool m_errorsShown = false;
    bool m_portRestored = false;
};
