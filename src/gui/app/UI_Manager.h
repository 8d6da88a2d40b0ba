#pragma once

#include "base/blocks/LineMap.h"
#include "base/core/SourceCodeError.h"
#include "gui/firmware/RunPanel.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class Block;
class BlockDebugger;
class BoardChoice;
class BoardWindow;
class CodeBrowserPanel;
class DebugControls;
class DebugMarks;
class LiveChecks;
class Palette;
class PanelStrip;
class ProgramUploader;
class RecoveryCopy;
class QMouseEvent;
class QWidget;
class RendererInterface;
class SaveLoadPanel;
class SerialTerminalPanel;
class SketchGenerator;
class SketchWriter;
class SmoothScroll;
class Surface;
class UI_Panel;
class VirtualBoard;
class Workspace;
class WorkspaceView;

// Builds and runs the inside of the main window: the surfaces the palette, the workspace
// and the side panels are drawn on, the program model and its view, the sketch
// generator, the panels; places them all for the window size and routes the mouse.
class UI_Manager : public QObject
{
    Q_OBJECT

public:
    UI_Manager(const QSize &windowSize,
               QWidget *host,
               const QString &appFolderPath,
               RendererInterface *renderer,
               const QRect &screenGeometry);
    ~UI_Manager() override;

    void relayout(int width, int height);
    // Brings the sketch up to date with the program; an unchanged program keeps its sketch.
    void regenerateSketch();
    // The program's sketch, generated when the program changed since it was last asked
    // for: while the code panel is closed, only a compile, an upload or the run panel's
    // look for changes need it.
    const QString &sketch();

    void mouseMoved(int x, int y);
    void mousePressed(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void wheelTurned(int steps);

    // Zooms the workspace by `steps` steps around the pointer (the wheel with Ctrl) or
    // around the middle of the view (the keys); `resetZoom` goes back to 100 %.
    void zoomAt(double steps, const QPoint &windowPosition);
    void zoomBy(double steps);
    void resetZoom();

    void copy();
    void paste();
    // The run panel's "arrange" button: the stacks in rows as wide as the view.
    void arrange();
    void undo();
    void redo();
    // Delete and Backspace: the selected blocks go.
    void deleteSelection();
    // F9: each selected block gets a breakpoint, or loses the one it has.
    void toggleBreakpoints();
    // F10: on to the next block, when debugging holds the program.
    void debugStep();
    bool save();
    void openProject(const QString &path);
    // Offers work that a program which did not end cleanly left behind (that of the
    // project at `path` when one was opened).
    void offerRecovery(const QString &path, QWidget *parent);

    bool hasProjectPath() const;
    bool workspaceModified() const;

    Workspace &workspace() const { return *m_workspace; }
    Palette &palette() const { return *m_palette; }
    WorkspaceView &workspaceView() const { return *m_workspaceView; }
    const std::vector<std::unique_ptr<UI_Panel>> &panels() const;
    int openPanelIndex() const;
    int stripWidth() const;
    CodeBrowserPanel &codeBrowser() const { return *m_codeBrowser; }
    SaveLoadPanel &saveLoadPanel() const { return *m_saveLoadPanel; }
    RunPanel &runPanel() const { return *m_runPanel; }
    SerialTerminalPanel &terminalPanel() const { return *m_terminalPanel; }
    RecoveryCopy &recoveryCopy() const { return *m_recovery; }
    LiveChecks &liveChecks() const { return *m_liveChecks; }
    VirtualBoard &virtualBoard() const { return *m_virtualBoard; }
    BoardWindow &boardWindow() const { return *m_boardWindow; }
    BlockDebugger &debugger() const { return *m_debugger; }
    // The palette's smooth scrolling by the wheel.
    SmoothScroll &smoothScroll() const { return *m_smoothScroll; }
    DebugControls &debugControls() const { return *m_debugControls; }

    enum SurfaceIndex { WorkspaceSurface, PaletteSurface, OverlaySurface, PanelSurface };
    Surface &surface(SurfaceIndex index) const;

public slots:
    // A compile or upload begins: the marks of the last one go.
    void uploadStarted();
    // The blocks on the lines of the errors are marked; the list is emptied.
    void uploadFinished(int errorCode, QList<SourceCodeError> &errors);

private:
    void zoomed();
    void createSurfaces(QWidget *host, RendererInterface *renderer);
    void createPanels(QWidget *host, const QString &appFolderPath);
    void createRunPanels(QWidget *host, const QString &appFolderPath);
    void offerLanguages(SaveLoadPanel &panel, QWidget *host);
    void connectRunPanel(RunPanel &run);
    // How the run panel reaches the sketch, has the program checked and the sketch written.
    RunPanel::Sketch sketchForRuns();
    // Checks the program and marks the problems on their blocks.
    RunPanel::Check checkProgram();
    void createVirtualBoard(const QString &appFolderPath);
    void connectDebugger();
    void followProgram();
    QPoint onOverlay(const QPoint &windowPosition) const;
    QString clipboardPath() const;

    QString m_buildFolder;
    QSize m_windowSize;
    // The least palette width, or more where a block of the library needs it.
    int m_paletteWidth = 0;
    // Children of the host widget, which owns them; cleared by Qt if the host goes first.
    std::array<QPointer<Surface>, 4> m_surfaces;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<Palette> m_palette;
    std::unique_ptr<WorkspaceView> m_workspaceView;
    std::unique_ptr<SketchGenerator> m_sketchGenerator;
    std::unique_ptr<SketchWriter> m_sketchWriter;
    std::unique_ptr<ProgramUploader> m_uploader;
    // Outlives the panels that show and read it.
    std::unique_ptr<BoardChoice> m_boardChoice;
    // Follows the program and the board; goes before them.
    std::unique_ptr<LiveChecks> m_liveChecks;
    std::unique_ptr<VirtualBoard> m_virtualBoard;
    // Go before the board they show and debug.
    std::unique_ptr<BoardWindow> m_boardWindow;
    std::unique_ptr<BlockDebugger> m_debugger;
    std::unique_ptr<DebugMarks> m_debugMarks;
    std::unique_ptr<PanelStrip> m_strip;
    std::unique_ptr<RecoveryCopy> m_recovery;
    std::unique_ptr<SmoothScroll> m_smoothScroll;
    CodeBrowserPanel *m_codeBrowser = nullptr;
    SaveLoadPanel *m_saveLoadPanel = nullptr;
    RunPanel *m_runPanel = nullptr;
    DebugControls *m_debugControls = nullptr;
    SerialTerminalPanel *m_terminalPanel = nullptr;
    QPoint m_lastMouse;
    // The button went down on the panel strip: its release is the strip's too.
    bool m_pressOnStrip = false;
    // What the shown sketch was generated from: program, variables and board.
    std::optional<std::tuple<quint64, quint64, QString>> m_sketchSource;
    // Which statement wrote each line of the sketch last written for the toolchain: its
    // errors and its debug build are told of these blocks.
    LineMap m_writtenLines;
};
