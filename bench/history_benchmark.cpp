// What undo, redo and the recovery copy cost on big programs: undoing and redoing a drop
// and the deletion of a whole stack through the window's path (model, painting, sketch),
// the memory the history holds after many steps that keep deleted blocks, and writing
// the recovery copy. The programs are written by the benchmark program generator given
// as the argument (make_program.py N OUT.zvx) and opened the way the user opens them.

#include "BenchSession.h"
#include "BenchSupport.h"

#include "base/blocks/Block.h"
#include "base/project/RecoveryCopy.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/sketch/CodeBrowserPanel.h"

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <malloc.h>
#include <utility>

namespace {

constexpr int runs = 15;
constexpr int heldSteps = 100;

// The heap in use: unlike the resident size it falls again when blocks are freed.
double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Carries the block at `from` (workspace coordinates) to `to` and lets it go.
void drag(BenchSession &session, const QPoint &from, const QPoint &to)
{
    const QPoint origin = session.origin();
    session.press(from + origin);
    session.move(to + origin);
    session.release(to + origin);
}

// Undoing and redoing the last step by turns, with the code panel closed and then open,
// where the browser shows the sketch that each takes back.
void undoAndRedo(const char *what, int statements, BenchSession &session)
{
    CodeBrowserPanel &browser = session.manager().codeBrowser();
    for (const bool open : {false, true}) {
        browser.setOpen(open);
        const double undo = medianMs(
                runs, [&](int) { session.manager().undo(); }, [&] { session.manager().redo(); });
        const double redo = medianMs(
                runs, [&](int) { session.manager().redo(); }, [&] { session.manager().undo(); });
        const char *panel = open ? "_code_panel_open" : "";
        std::printf("undo_%s%s N=%d median_ms=%.3f runs=%d\n", what, panel, statements, undo, runs);
        std::printf("redo_%s%s N=%d median_ms=%.3f runs=%d\n", what, panel, statements, redo, runs);
    }
    browser.setOpen(false);
}

// The whole program copied and pasted beside itself, the paste undone between runs.
void measurePaste(int statements, BenchSession &session)
{
    Workspace &workspace = session.workspace();
    const int far = Block::farthestPosition;
    workspace.selectWithin(QRect(-far, -far, 2 * far, 2 * far));
    session.manager().copy();
    workspace.clearSelection();
    bool pasted = false;
    const double paste = medianMs(
            runs,
            [&](int) {
                session.manager().paste();
                pasted = true;
            },
            [&] {
                if (std::exchange(pasted, false))
                    session.manager().undo();
            });
    if (pasted)
        session.manager().undo();
    std::printf("paste N=%d median_ms=%.3f runs=%d\n", statements, paste, runs);
}

void measureSteps(int statements, const QString &path)
{
    BenchSession session(path);
    Workspace &workspace = session.workspace();
    Block *statement = middleStatement(workspace);
    const QPoint grip(statement->x + 4, statement->y + statement->height / 2);
    drag(session, grip, grip + QPoint(400, 0)); // pulled out: the rest of the stack follows
    undoAndRedo("pull_out", statements, session);

    RecoveryCopy &recovery = session.manager().recoveryCopy();
    // The part of a timed copy that the window waits for; the untimed writeNow() between
    // runs first lets the worker finish.
    const double gui = medianMs(
            runs, [&](int) { recovery.writeInBackground(); }, [&] { recovery.writeNow(); });
    std::printf("recovery_copy_gui N=%d median_ms=%.3f runs=%d\n", statements, gui, runs);
    const double copy = medianMs(runs, [&](int) { recovery.writeNow(); });
    std::printf("recovery_copy N=%d median_ms=%.3f bytes=%lld runs=%d\n",
                statements,
                copy,
                QFile(recovery.copyPath()).size(),
                runs);

    measurePaste(statements, session);

    Block *head = workspace.heads().front().get();
    drag(session, QPoint(head->x + 4, head->y + 4), QPoint(-200, head->y + 4)); // onto the palette
    undoAndRedo("delete_stack", statements, session);
}

// Steps that each keep a deleted copy of the whole program, the history's worst case.
void measureHeldMemory(int statements, const QString &path)
{
    BenchSession session(path);
    Workspace &workspace = session.workspace();
    const SketchWriter reader{QString(), QString()};
    const double before = heapMegabytes();
    for (int i = 0; i < heldSteps; ++i) {
        workspace.beginStep();
        reader.readProgram(workspace, path, QPoint(0, 0));
        workspace.endStep();
        workspace.beginStep();
        workspace.deleteStack(workspace.heads().back().get());
        workspace.endStep();
    }
    std::printf("history_memory N=%d steps=%d kept_steps=%zu heap_growth_mb=%.1f\n",
                statements,
                2 * heldSteps,
                workspace.history().size(),
                heapMegabytes() - before);
}

} // namespace

int main(int argc, char *argv[])
{
    WindowBenchEnvironment environment(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: history_benchmark make_program.py [N...]\n");
        return 2;
    }
    QList<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 5000, 20000};
    for (int statements : sizes) {
        const QString path = QString("%1/program_%2.zvx").arg(environment.home()).arg(statements);
        QProcess::execute("python3",
                          {QString::fromLocal8Bit(argv[1]), QString::number(statements), path});
        measureSteps(statements, path);
        measureHeldMemory(statements, path);
        std::fflush(stdout);
    }
    return 0;
}
