/*
 * Builds what the window shows and joins it together: layered surfaces, palette, workspace view,
 * side panels, virtual board and block debugger. Mouse input comes in window coordinates and is
 * shared between the panel strip and the workspace view. Changes of the program or the board
 * travel by signals to the panels, which fetch the sketch through callbacks. The sketch is
 * regenerated only when its inputs differ from those in m_sketchSource, while m_writtenLines keeps
 * the line map of the sketch last written, by which compiler errors and the debugger find their
 * blocks. The constructor's order matters, as later parts take references to earlier ones.
 */
#include "UI_Manager.h"

#include "PanelStrip.h"
#include "base/app/LanguageChoice.h"
#include "base/app/Preferences.h"
#include "base/app/SmoothScroll.h"
#include "base/app/Translations.h"
#include "base/checks/CompilerMessages.h"
#include "base/checks/LiveChecks.h"
#include "base/checks/ProgramCheck.h"
#include "base/core/ScaleFactors.h"
#include "base/debugger/BlockDebugger.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/RecoveryCopy.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/virtualboard/VirtualBoard.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/core/Surface.h"
#include "gui/core/UI_Panel.h"
#include "gui/debugger/DebugControls.h"
#include "gui/debugger/DebugMarks.h"
#include "gui/firmware/RunPanel.h"
#include "gui/library/Palette.h"
#include "gui/project/SaveLoadPanel.h"
#include "gui/serial/SerialTerminalPanel.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "gui/sketch/Highlighter.h"
#include "gui/virtualboard/BoardWindow.h"
#include "gui/workspace/WorkspaceView.h"

#include <QDebug>
#include <QDir>
#include <QMouseEvent>
#include <QTextEdit>

#include <utility>

namespace {

// Scroll units per wheel step over the workspace.
constexpr float stepFactor = 1.5f;

// Describes a panel's tab. Only the icon's size is scaled here, so 40 at a scale of 1.5 becomes
// 60; the icon's shift and the tab's top are handed on as they are given.
UI_Panel::Tab tab(const QString &appFolderPath,
                  const char *icon,
                  int iconSize,
                  int iconDx,
                  int topBase,
                  const QString &name)
{
    const double s = ScaleFactors::current().s;
    return {QDir(appFolderPath).filePath(QStringLiteral("images/") + QLatin1String(icon)),
            qRound(iconSize * s),
            QPoint(iconDx, 0),
            topBase,
            name};
}

} // namespace

UI_Manager::UI_Manager(const QSize &windowSize,
                       QWidget *host,
                       const QString &appFolderPath,
                       RendererInterface *renderer,
                       const QRect &screenGeometry)
{
    // The metrics and scale factors are set before anything is created, because the surfaces, the
    // strip, the tabs and relayout read ScaleFactors::current() as they are built.
    const double s = preferences().uiScaleFactor;
    BlockMetrics::compute(s);
    const ScaleFactors factors(s, screenGeometry.width());
    ScaleFactors::set(factors);

    // Created one level deep only; a build folder whose parent is missing stays missing.
    m_buildFolder = preferences().buildFolder;
    // The per-user folder comes first: a build folder directly inside it could not be made before
    // it. For a folder that exists mkdir merely returns false, which is ignored.
    QDir().mkdir(Preferences::perUserFolder());
    QDir().mkdir(m_buildFolder);
    m_sketchWriter = std::make_unique<SketchWriter>(m_buildFolder, QStringLiteral("sketch"));
    m_uploader = std::make_unique<ProgramUploader>(appFolderPath);
    m_sketchGenerator = std::make_unique<SketchGenerator>();
    // A remembered name that is not in the tables leaves the first entry chosen.
    m_boardChoice = std::make_unique<BoardChoice>();
    // The last selections are restored before followProgram connects to the choice, so this does
    // not set off an update of the code browser.
    m_boardChoice->setBoard(preferences().lastSelectedBoard);
    m_boardChoice->setProgrammer(preferences().lastSelectedProgrammer);

    m_workspace = std::make_unique<Workspace>();
    m_liveChecks = std::make_unique<LiveChecks>(*m_workspace, *m_boardChoice);
    m_palette = std::make_unique<Palette>(m_workspace->library());
    // Must be known before relayout, which places the workspace directly to the right of the
    // palette.
    m_paletteWidth = m_palette->fittingWidth(factors.P);
    createSurfaces(host, renderer);
    // This first call sizes the surfaces and stops before the drawing, as there is no workspace
    // view yet. It has to precede the painters handed out below, since resizing gives a surface a
    // new canvas.
    relayout(windowSize.width(), windowSize.height());

    Surface &overlay = surface(OverlaySurface);
    // The palette's pictures reach the screen as it paints them.
    connect(m_palette.get(), &Palette::painted, &surface(PaletteSurface), &Surface::showCanvas);
    m_palette->show(surface(PaletteSurface).painter(), host, preferences().backgroundColor);
    m_palette->redraw();
    // The position difference passed along is the workspace's offset on the overlay, here the
    // palette's width. It lets the view convert between the two surfaces.
    m_workspaceView = std::make_unique<WorkspaceView>(
            *m_workspace,
            *m_palette,
            WorkspaceView::Surfaces{&surface(WorkspaceSurface), &overlay},
            host,
            preferences().backgroundColor,
            surface(WorkspaceSurface).pos() - overlay.pos(),
            int(20 * s));
    // Zoomed around the workspace's corner: nothing of a program moves.
    m_workspaceView->zoomTo(preferences().workspaceZoom, m_workspaceView->gesture().origin());
    // The next four calls depend on each other: the virtual board needs the run and terminal
    // panels, the debugger needs the virtual board, the board window and the view, and
    // followProgram needs the code browser.
    createPanels(host, appFolderPath);
    createVirtualBoard(appFolderPath);
    connectDebugger();
    followProgram();
    m_recovery = std::make_unique<RecoveryCopy>(
            Preferences::perUserFolder() + QStringLiteral("recovery"), *m_workspace, [this] {
                // True while a mouse button is held in a workspace gesture, so the recovery copy
                // can tell a program in the middle of a drag from one at rest.
                return m_workspaceView->gesture().pressButton() != Qt::NoButton;
            });
    connect(m_saveLoadPanel,
            &SaveLoadPanel::projectPathChanged,
            m_recovery.get(),
            &RecoveryCopy::setProjectPath);
    // Used for turns over the palette only; over the workspace wheelTurned calls scrollBy
    // directly.
    m_smoothScroll = std::make_unique<SmoothScroll>([this](float units) {
        m_workspaceView->scrollBy(units);
    });
}

// What shows or checks the sketch follows every change of the program's blocks, variables
// and functions; the code browser also follows the board, which the run panel follows
// itself. The map of the sketch last written lets go of blocks that leave the
// program.
void UI_Manager::followProgram()
{
    // The map refers to blocks by pointer. Without this, an error or a debug session could lead to
    // a block that has already left the program.
    connect(m_workspace.get(),
            &Workspace::blocksRemoved,
            this,
            [this](const QSet<const Block *> &removed) { m_writtenLines.forget(removed); });
    const auto programChanged = [this] {
        m_codeBrowser->programChanged();
        m_runPanel->programChanged();
    };
    // A change that carries neither flag, such as one of the history alone, leaves the panels as
    // they are.
    connect(m_workspace.get(), &Workspace::changed, this, [programChanged](Workspace::Changes what) {
        if (what & (Workspace::Change::Blocks | Workspace::Change::Library))
            programChanged();
    });
    connect(m_boardChoice.get(),
            &BoardChoice::changed,
            m_codeBrowser,
            &CodeBrowserPanel::programChanged);
}

// A surface that the host has already deleted leaves a null QPointer, and deleting null does
// nothing. The members are still alive while this runs; the strip in turn watches its surface
// through a QPointer of its own.
UI_Manager::~UI_Manager()
{
    // The surfaces leave the window with the manager that draws on them.
    for (const QPointer<Surface> &surface : m_surfaces)
        delete surface.data();
}

// Usable only after createSurfaces and as long as the host has not deleted the surfaces, as the
// pointer is not checked.
Surface &UI_Manager::surface(SurfaceIndex index) const
{
    return *m_surfaces.at(size_t(index));
}

void UI_Manager::createSurfaces(QWidget *host, RendererInterface *renderer)
{
    // A small square to start with, 15 pixels a side at a scale of 1.5; relayout gives each
    // surface its real size.
    const int initial = int(10 * ScaleFactors::current().s);
    for (QPointer<Surface> &surface : m_surfaces)
        surface = new Surface(QSize(initial, initial), renderer, host);
    // Later siblings lie above earlier ones: workspace, palette, overlay, panels.
    for (auto &surface : m_surfaces)
        surface->raise();
    m_strip = std::make_unique<PanelStrip>(surface(PanelSurface));
    // The signal carries no size and the window itself has not changed, so the layout is repeated
    // with the size last stored by relayout.
    connect(m_strip.get(), &PanelStrip::resized, this, [this] {
        relayout(m_windowSize.width(), m_windowSize.height());
    });
}

void UI_Manager::createPanels(QWidget *host, const QString &appFolderPath)
{
    Surface *panels = &surface(PanelSurface);
    // The code browser gets a callback instead of a text: it asks for the sketch when it needs it,
    // and sketch() regenerates it only if something has changed.
    auto codeBrowser = std::make_unique<CodeBrowserPanel>(
            panels,
            host,
            tab(appFolderPath, "code_icon.png", 40, 2, 20, tr("Код программы")),
            [this] { return sketch(); });
    // The strip owns the panel from here on; the member is a plain pointer that is valid as long
    // as the strip is. The order of the add calls is also the order of the panel indices.
    m_codeBrowser = m_strip->add(std::move(codeBrowser));
    auto saveLoad = std::make_unique<SaveLoadPanel>(
            panels,
            host,
            tab(appFolderPath, "save_icon.png", 35, 4, 80, tr("Файлы проекта")),
            *m_sketchWriter,
            *m_workspace,
            preferences().lastProjectPath,
            QDir(appFolderPath).filePath(QStringLiteral("examples")));
    // Loading a project is no step to undo: without this, undo could lead back into the program
    // that was open before.
    connect(saveLoad.get(), &SaveLoadPanel::codeLoadComplete, this, [this] {
        m_workspace->forgetHistory();
    });
    // Changes the preferences in memory only; MainWindow saves them when it is destroyed.
    connect(saveLoad.get(), &SaveLoadPanel::projectPathChanged, this, [](const QString &path) {
        preferences().lastProjectPath = path;
    });
    offerLanguages(*saveLoad, host);
    m_saveLoadPanel = m_strip->add(std::move(saveLoad));
    createRunPanels(host, appFolderPath);
}

void UI_Manager::offerLanguages(SaveLoadPanel &panel, QWidget *host)
{
    QStringList names;
    // Stays at 0, the first language, when the preferred one is not in the list.
    int current = 0;
    for (const InterfaceLanguage &language : interfaceLanguages()) {
        // The size before the append is the index this language is about to get: 2 for the third
        // one.
        if (language.name == preferences().uiLanguage)
            current = int(names.size());
        names.append(language.nativeName);
    }
    panel.offerLanguages(names, current);
    // The index can be looked up in interfaceLanguages() because the names were listed in that
    // order with none left out.
    connect(&panel, &SaveLoadPanel::languageChosen, this, [host](int index) {
        LanguageChoice::choose(interfaceLanguages().value(index).name, host->window());
    });
}

void UI_Manager::createRunPanels(QWidget *host, const QString &appFolderPath)
{
    Surface *panels = &surface(PanelSurface);
    auto run = std::make_unique<RunPanel>(
            panels,
            host,
            tab(appFolderPath, "play_icon.png", 37, 2, 140, tr("Запуск на плате")),
            RunPanel::Tools{*m_boardChoice, *m_uploader, sketchForRuns()},
            appFolderPath,
            preferences().lastSelectedSerialPort);
    // The compiler's lines are coloured like the sketch they quote.
    new Highlighter(run->errorText().document());
    // Connected before the terminal and the debugger connect to the same panel. Qt calls slots in
    // the order of connection, so the old error marks are cleared first when an upload starts.
    connectRunPanel(*run);
    m_runPanel = m_strip->add(std::move(run));
    auto terminal = std::make_unique<SerialTerminalPanel>(
            panels,
            host,
            tab(appFolderPath, "terminal_icon.png", 38, 2, 200, tr("Терминал")),
            *m_boardChoice);
    m_terminalPanel = m_strip->add(std::move(terminal));
    // The terminal's hold on the board's port would make an upload fail. A debug build is
    // handed to the virtual board, not sent over its port.
    connect(m_runPanel, &RunPanel::uploadStarted, m_terminalPanel, [this] {
        // Decided when the upload starts, from the run panel's state at that moment.
        if (!m_runPanel->debugging())
            m_terminalPanel->lendPort();
    });
    // Sent after a debug upload too, for which no port was lent.
    connect(m_runPanel, &RunPanel::uploadFinishedSignal, m_terminalPanel, [this] {
        m_terminalPanel->takePortBack();
    });
}

void UI_Manager::connectRunPanel(RunPanel &run)
{
    // Compile errors mark the blocks as upload errors do.
    connect(&run, &RunPanel::compileStarted, this, &UI_Manager::uploadStarted);
    connect(&run, &RunPanel::uploadStarted, this, &UI_Manager::uploadStarted);
    connect(&run, &RunPanel::compileFinishedSignal, this, &UI_Manager::uploadFinished);
    connect(&run, &RunPanel::uploadFinishedSignal, this, &UI_Manager::uploadFinished);
    // The preferences take the selections when the panel reports them as used, not whenever a
    // selector is changed. At the next start the constructor restores board and programmer, and
    // the port is handed to the run panel.
    connect(&run, &RunPanel::choiceUsed, this, [this] {
        preferences().lastSelectedBoard = m_boardChoice->board();
        preferences().lastSelectedProgrammer = m_boardChoice->programmer();
        preferences().lastSelectedSerialPort = m_boardChoice->port();
    });
    connect(&run, &RunPanel::arrangeRequested, this, &UI_Manager::arrange);
    // A run started by its key with the panel closed says how it ended over the workspace.
    connect(&run, &RunPanel::outcomeTold, this, [this, panel = &run](const QString &outcome) {
        if (!panel->isOpen())
            m_workspaceView->tell(outcome);
    });
}

// Gives the run panel its access to the program as callbacks: the sketch's text, the check before
// a run, the explanation of compiler errors, and the writing of the sketch file. They capture this
// manager, so they must not be called after it is gone.
RunPanel::Sketch UI_Manager::sketchForRuns()
{
    return {[this] { return sketch(); },
            [this] { return checkProgram(); },
            [this](QList<SourceCodeError> &errors) {
                // Looks lines up in the map of the written sketch, since that is the text the
                // compiler's line numbers count in, even if the program has been edited since.
                CompilerMessages::explain(errors, m_writtenLines);
            },
            [this]() -> std::optional<RunPanel::SketchFile> {
                // What is compiled is generated afresh: never a sketch kept from before a
                // change.
                m_sketchSource.reset();
                // With m_sketchSource just emptied, the comparison in regenerateSketch cannot
                // match, so it does not return early.
                regenerateSketch();
                const GeneratedSketch &sketch = m_sketchGenerator->sketch();
                // Copied, because the generator's own map is replaced as soon as the code browser
                // asks for a newer sketch while the compiler is still busy with this one.
                m_writtenLines = sketch.lines;
                // An empty result tells the run panel that there is no file to compile.
                if (!m_sketchWriter->writeSketch(sketch.text))
                    return std::nullopt;
                return RunPanel::SketchFile{m_sketchWriter->folder(), m_sketchWriter->name()};
            }};
}

// Runs the live checks at once and sums them up. Every problem is listed, but only an error stops
// the run: two problems of another kind and one error give three texts and stopsRun set.
RunPanel::Check UI_Manager::checkProgram()
{
    const QList<Problem> problems = m_liveChecks->runNow();
    RunPanel::Check check;
    for (const Problem &problem : problems) {
        check.problems.append(ProgramCheck::describe(problem));
        check.stopsRun |= problem.kind == Problem::Kind::Error;
    }
    return check;
}

// Uploads to the virtual board reach it through the toolchain like any upload; its window
// is a window of its own.
void UI_Manager::createVirtualBoard(const QString &appFolderPath)
{
    m_virtualBoard = std::make_unique<VirtualBoard>(appFolderPath);
    // The toolchain learns from its environment where to hand over a program for the virtual
    // board, so this is set before any upload can start.
    m_uploader->setEnvironmentValue(QLatin1String(ToolchainContract::Variable::virtualBoard),
                                    m_virtualBoard->handOverAddress());
    // From now on the virtual board is listed after the computer's ports.
    m_boardChoice->setVirtualBoardDevice(m_virtualBoard->serialDevice());
    // Must follow the line above: the list of ports is read again so that it includes the new
    // device.
    m_runPanel->refreshPorts();
    m_boardWindow = std::make_unique<BoardWindow>(*m_virtualBoard);
    // The device is asked for anew at each restart rather than remembered from here.
    connect(m_virtualBoard.get(), &VirtualBoard::restarted, m_terminalPanel, [this] {
        m_terminalPanel->boardRestarted(m_virtualBoard->serialDevice());
    });
}

// Places the surfaces for a window of the given size, then draws the strip and, once the view
// exists, the palette and the workspace. Called at construction, on each window resize and
// whenever the strip changes its width.
void UI_Manager::relayout(int width, int height)
{
    const ScaleFactors &scale = ScaleFactors::current();
    m_windowSize = QSize(width, height);

    Surface &palette = surface(PaletteSurface);
    palette.resizeCanvas(QSize(m_paletteWidth, height));
    palette.move(0, 0);
    Surface &panels = surface(PanelSurface);
    const int stripWidth = m_strip->width();
    panels.resizeCanvasTransparent(QSize(stripWidth, height));
    panels.move(width - stripWidth, 0);
    Surface &workspace = surface(WorkspaceSurface);
    // Only the part of an open panel beyond its tab is taken from the workspace; the tabs lie over
    // its right edge. With a window of 1000, a palette of 200 and T at 30, a closed strip leaves
    // 800. A strip of 330 leaves 500, so the workspace ends at 700 while the strip starts at 670.
    workspace.resizeCanvas(QSize(width - m_paletteWidth - (stripWidth - scale.T), height));
    workspace.move(m_paletteWidth, 0);
    Surface &overlay = surface(OverlaySurface);
    // Spans palette and workspace together, so a block dragged from one to the other stays on a
    // single surface.
    overlay.resizeCanvasTransparent(QSize(workspace.width() + m_paletteWidth, height));
    overlay.move(0, 0);
    overlay.setMouseTracking(true);

    m_strip->layoutWidgets();
    m_strip->paint();
    if (!m_workspaceView)
        return;
    // The surfaces have new canvases, blank: what they show is drawn again.
    m_palette->resize(palette.painter());
    m_palette->redraw();
    m_workspaceView->paintWorkspace();
}

void UI_Manager::regenerateSketch()
{
    BlocksLibrary &library = m_workspace->library();
    const QString define = m_boardChoice->boardDefine();
    // These three values are what the sketch is made from. Choosing another board with the same
    // define therefore keeps the sketch; an input added to generateSketch must be added here too,
    // or its changes would go unnoticed.
    const auto source = std::make_tuple(m_workspace->revision(), library.revision(), define);
    if (source == m_sketchSource)
        return;
    m_sketchSource = source;
    m_sketchGenerator->generateSketch(m_workspace->findStartHead(),
                                      m_workspace->functionHeaders(),
                                      library.variables(),
                                      define);
}

// The reference leads into the generator's own sketch, so its text changes with the next
// regeneration; keep a copy if it has to last.
const QString &UI_Manager::sketch()
{
    regenerateSketch();
    return m_sketchGenerator->sketch().text;
}

// The debugger's controls in the run panel drive it and show what it holds; a debug upload
// tells it what the build is made from.
void UI_Manager::connectDebugger()
{
    m_debugger = std::make_unique<BlockDebugger>(*m_virtualBoard, *m_workspace);
    m_debugMarks = std::make_unique<DebugMarks>(*m_workspaceView, *m_workspace, *m_debugger);
    auto debugControls = std::make_unique<DebugControls>();
    // Kept as a plain pointer because the run panel takes over the controls in the next line.
    m_debugControls = debugControls.get();
    m_runPanel->setDebugView(std::move(debugControls));
    DebugControls &controls = *m_debugControls;
    BlockDebugger *debugger = m_debugger.get();
    // The map is that of the sketch last written for a run, which is the one being uploaded, not
    // that of the program as it may look by now.
    connect(m_runPanel, &RunPanel::uploadStarted, debugger, [this] {
        if (m_runPanel->debugging())
            m_debugger->prepare(m_writtenLines);
    });
    connect(m_runPanel, &RunPanel::debuggingChanged, debugger, [this](bool debugging) {
        if (!debugging)
            m_debugger->end();
    });
    connect(&controls, &DebugControls::stepClicked, debugger, &BlockDebugger::step);
    connect(&controls, &DebugControls::continueClicked, debugger, &BlockDebugger::resume);
    connect(&controls, &DebugControls::pauseClicked, debugger, &BlockDebugger::pause);
    connect(&controls, &DebugControls::stopClicked, debugger, &BlockDebugger::stop);
    connect(&controls, &DebugControls::blockDelayChanged, debugger, &BlockDebugger::setBlockDelay);
    // The signal above reports only later changes, so the delay the controls start with is handed
    // over once by hand.
    debugger->setBlockDelay(controls.blockDelayMs());
    connect(debugger,
            &BlockDebugger::stateChanged,
            &controls,
            [&controls](BlockDebugger::State state) {
                // Indexed by the state's number, so the order must follow the enumerators of
                // BlockDebugger::State; a state added there needs its entry here, or the index
                // runs past the end.
                static const DebugControls::Mode modes[] = {DebugControls::Mode::Off,
                                                            DebugControls::Mode::Running,
                                                            DebugControls::Mode::Paused};
                controls.setMode(modes[int(state)]);
            });
    // The board window is held only while the debugger is paused; each other state lets it go.
    connect(debugger,
            &BlockDebugger::stateChanged,
            m_boardWindow.get(),
            [this](BlockDebugger::State state) {
                m_boardWindow->setHeld(state == BlockDebugger::State::Paused);
            });
    connect(debugger,
            &BlockDebugger::sessionEnded,
            &controls,
            [&controls](BlockDebugger::Ending why) {
                controls.showNotice(BlockDebugger::explanation(why));
            });
    // What the program prints is in view beside the blocks it steps through.
    connect(m_terminalPanel,
            &SerialTerminalPanel::outputShown,
            &controls,
            &DebugControls::showOutput);
    connect(m_terminalPanel,
            &SerialTerminalPanel::outputCleared,
            &controls,
            &DebugControls::clearOutput);
    // The whole list is rebuilt at each change, so a watch that has ended disappears without being
    // reported separately.
    connect(debugger, &BlockDebugger::watchesChanged, &controls, [this, &controls] {
        QList<QPair<QString, QString>> watches;
        for (const WatchList::Entry &entry : m_debugger->watches())
            watches.append({entry.name, entry.value});
        controls.showWatches(watches);
    });
}

void UI_Manager::toggleBreakpoints()
{
    // Each statement is toggled on its own, so a mixed selection is not brought to one common
    // state. Selected blocks that are no statements are passed over.
    for (const Block *block : m_workspace->selectedBlocks()) {
        if (block->isStatement())
            m_debugger->toggleBreakpoint(block);
    }
}

void UI_Manager::debugStep()
{
    m_debugger->step();
}

// Serves compile and upload alike: the marks of the previous run go before the new one can report
// its own.
void UI_Manager::uploadStarted()
{
    m_workspace->clearErrors();
}

// The error code is not used; the list alone decides. A run that fails without located errors
// marks no block.
void UI_Manager::uploadFinished(int, QList<SourceCodeError> &errors)
{
    if (!errors.isEmpty())
        m_workspace->applyErrors(errors, m_writtenLines);
}

void UI_Manager::mouseMoved(int x, int y)
{
    // Remembered for paste, which a shortcut starts without a position.
    m_lastMouse = QPoint(x, y);
    const QPoint local = onOverlay(m_lastMouse);
    m_workspaceView->mouseMove(local.x(), local.y());
    // Sees every move, but acts only while a press on the open panel's tab is held.
    m_strip->move(m_lastMouse, m_windowSize.width());
    // Takes the keyboard focus off the code text, so that keys such as Ctrl+C reach the window's
    // shortcuts again instead of the text field.
    codeBrowser().textArea().clearFocus();
}

void UI_Manager::mousePressed(QMouseEvent *event)
{
    // The strip is told of every press; it ignores those that are not on the open panel's tab.
    m_strip->press(event->pos());
    // A tab lies over the workspace's edge: a click on it, or on the open panel, is no
    // click on the workspace, and the selection stays for what the panel does with it.
    m_pressOnStrip = m_strip->holds(event->pos());
    if (m_pressOnStrip)
        return;
    const QPoint local = onOverlay(event->pos());
    m_workspaceView->mousePress(local.x(), local.y(), event->button());
}

void UI_Manager::mouseReleased(QMouseEvent *event)
{
    m_strip->release(event->pos());
    // The release goes where its press went: a tab dragged out over the workspace ends there
    // without the view seeing a release it had no press for. The flag is cleared in the same step,
    // ready for the next press.
    if (std::exchange(m_pressOnStrip, false))
        return;
    const QPoint local = onOverlay(event->pos());
    m_workspaceView->mouseRelease(local.x(), local.y());
}

// Over the palette the turn is spread out by the smooth scroll; elsewhere it moves the view at
// once, 2 steps being 3 units.
void UI_Manager::wheelTurned(int steps)
{
    if (m_workspaceView->pointerOverPalette())
        m_smoothScroll->turn(steps);
    else
        m_workspaceView->scrollBy(steps * stepFactor);
}

void UI_Manager::zoomAt(double steps, const QPoint &windowPosition)
{
    // The point under the pointer stays in place while zooming. Over the palette there is no such
    // point of the workspace, so its centre is used.
    const QPoint anchor = onOverlay(windowPosition);
    m_workspaceView->zoomBy(
            steps, m_workspaceView->overPalette(anchor) ? m_workspaceView->centre() : anchor);
    zoomed();
}

void UI_Manager::zoomBy(double steps)
{
    m_workspaceView->zoomBy(steps, m_workspaceView->centre());
    zoomed();
}

void UI_Manager::resetZoom()
{
    m_workspaceView->zoomTo(1, m_workspaceView->centre());
    zoomed();
}

// Every zoom the user makes ends here, so that the constructor can restore it at the next start.
void UI_Manager::zoomed()
{
    preferences().workspaceZoom = m_workspaceView->zoom();
}

void UI_Manager::copy()
{
    // Filled by collectSelection along with the starts, to tell the writer how much of each stack
    // is selected; without it a stack could not be copied in part.
    QList<int> lengths;
    const QList<Block *> starts = m_workspace->collectSelection(lengths);
    m_sketchWriter->writeProgram(starts, &lengths, nullptr, clipboardPath());
}

void UI_Manager::paste()
{
    // What one paste brings is one step, shown once where it lands: at the pointer, or
    // just clear of the stacks there, which it would hide.
    const Workspace::Batch batch(*m_workspace);
    m_workspace->beginStep();
    // New stacks are appended behind the existing heads, so the old count is the index of the
    // first pasted one: with 3 heads before and 5 after, heads 3 and 4 are the pasted ones.
    const size_t before = m_workspace->heads().size();
    m_sketchWriter->readProgram(
            *m_workspace, clipboardPath(), m_workspaceView->toWorkspace(onOverlay(m_lastMouse)));
    QList<Block *> pasted;
    for (size_t i = before; i < m_workspace->heads().size(); ++i) {
        Block *head = m_workspace->heads()[i].get();
        // Each stack is laid out at the place it was read to before moveClearOfOthers below moves
        // the pasted ones together. If nothing was read, the list stays empty.
        layoutStack(head, head->x, head->y);
        pasted.append(head);
    }
    m_workspace->moveClearOfOthers(pasted);
    m_workspace->endStep();
}

void UI_Manager::arrange()
{
    // The rows fit the workspace as it is with the side panels closed: the button is on
    // a panel, which is closed to look at the program.
    const int free = m_windowSize.width() - surface(WorkspaceSurface).x();
    // Dividing by the zoom turns screen pixels into workspace units: 1000 free pixels at a zoom of
    // 0.5 hold 2000 units.
    m_workspace->arrangeHeads(int(free / m_workspaceView->zoom()));
}

void UI_Manager::undo()
{
    // Wanted in the log: every undo is told there by its shortcut, as logs always told it.
    qDebug() << "UNDO shortcut";
    m_workspace->undo();
}

void UI_Manager::redo()
{
    m_workspace->redo();
}

void UI_Manager::deleteSelection()
{
    m_workspace->deleteSelection();
}

bool UI_Manager::save()
{
    return saveLoadPanel().save();
}

void UI_Manager::openProject(const QString &path)
{
    saveLoadPanel().openFile(path);
}

void UI_Manager::offerRecovery(const QString &path, QWidget *parent)
{
    // The recovery copy knows what can be restored and the files panel knows how to load it; the
    // callback joins the two and returns the panel's answer.
    m_recovery->offerRestore(
            [this](const QString &copyPath, const QString &projectPath) {
                return saveLoadPanel().restore(copyPath, projectPath);
            },
            path,
            parent);
}

const std::vector<std::unique_ptr<UI_Panel>> &UI_Manager::panels() const
{
    return m_strip->panels();
}

int UI_Manager::openPanelIndex() const
{
    return m_strip->openPanelIndex();
}

int UI_Manager::stripWidth() const
{
    return m_strip->width();
}

bool UI_Manager::hasProjectPath() const
{
    return !saveLoadPanel().projectPath().isEmpty();
}

bool UI_Manager::workspaceModified() const
{
    return m_workspace->isModified();
}

// The strip takes window coordinates and the view takes overlay ones. relayout keeps the overlay
// at 0, 0, so the two are equal now, but the view relies on this conversion if the overlay is ever
// moved.
QPoint UI_Manager::onOverlay(const QPoint &windowPosition) const
{
    return windowPosition - surface(OverlaySurface).pos();
}

// Copied blocks pass through this file, not through the system clipboard; copy and paste must both
// take the path from here.
QString UI_Manager::clipboardPath() const
{
    return QDir(m_buildFolder).filePath(QStringLiteral("clipboard.zvx"));
}
