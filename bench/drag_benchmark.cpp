// The cost of dragging on big programs, through the whole path of a mouse event (model,
// snapping, painting, sketch, screen): lifting a statement out of the middle of the big
// stack, carrying it across the workspace, and dropping it back where it joins again.
// The programs are written by the benchmark program generator given as the argument
// (make_program.py N OUT.zvx [STACKS]) and opened the way the user opens them; the sizes
// are given after it on the command line.

#include "BenchSession.h"
#include "BenchSupport.h"

#include "base/app/Preferences.h"
#include "base/core/StderrDialogs.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "gui/workspace/WorkspaceView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int cycles = 15;
constexpr int stepsPerCarry = 60;

struct Times
{
    std::vector<double> ms;

    void add(const std::function<void()> &work)
    {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
};

// The first empty slot of the program, searched through the argument trees.
Block *emptySlotIn(Block *block)
{
    if (block->objectType == Block::SlotPlaceholder)
        return block;
    for (int i = 0; i < block->argCount(); ++i) {
        if (Block *slot = emptySlotIn(block->getArg(i)))
            return slot;
    }
    return nullptr;
}

Block *firstSlot(const Workspace &workspace)
{
    for (const StackPtr &head : workspace.heads()) {
        for (Block *block = head.get(); block; block = block->next) {
            if (Block *slot = emptySlotIn(block))
                return slot;
        }
    }
    return nullptr;
}

// A character typed into a slot near `statement`, with the code panel open, until block,
// sketch and code browser show it: what the editor's text change does, and what follows
// the program's report of it. Characters are typed and taken back by turns.
double keystrokeInSlot(BenchSession &session, Block *statement)
{
    Block *slot = nullptr;
    for (Block *block = statement; block && !slot; block = block->next)
        slot = emptySlotIn(block);
    if (!slot)
        return -1;
    UI_Manager &manager = session.manager();
    manager.codeBrowser().setOpen(true);
    WorkspaceView &view = manager.workspaceView();
    view.startEdit(slot);
    ArgLineEdit &editor = *view.slotEditor();
    Times keys;
    for (int i = 0; i < cycles; ++i) {
        keys.add([&] {
            if (i % 2)
                editor.backspace();
            else
                editor.insert(QStringLiteral("7"));
        });
    }
    // A click elsewhere ends the edit.
    view.mousePress(0, 0, Qt::LeftButton);
    view.mouseRelease(0, 0);
    manager.codeBrowser().setOpen(false);
    return keys.median();
}

void measure(const QString &generator, int statements, int stacks, const QString &folder)
{
    const QString path = QString("%1/program_%2_%3.zvx").arg(folder).arg(statements).arg(stacks);
    QProcess::execute("python3",
                      {generator, QString::number(statements), path, QString::number(stacks)});
    BenchSession session(path);
    Workspace &workspace = session.workspace();
    Block *statement = middleStatement(workspace);
    // Scroll the statement into view, as the wheel would.
    const int dy = 300 - statement->y;
    workspace.moveHeads(QPoint(0, dy));
    session.manager().workspaceView().paintWorkspace();

    Times pickUp, step, drop;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const QPoint grip
                = QPoint(statement->x + 4, statement->y + statement->height / 2) + session.origin();
        const QPoint lifted = grip + QPoint(60, 30);
        session.move(grip);
        pickUp.add([&] {
            session.press(grip);
            session.move(lifted);
        });
        for (int i = 1; i <= stepsPerCarry; ++i)
            step.add([&] { session.move(lifted + QPoint(8 * i, (i % 7) * 3)); });
        session.move(grip);
        drop.add([&] {
            session.move(grip);
            session.release(grip);
        });
        if (statement->prev == nullptr)
            std::fprintf(stderr, "the statement did not join its stack again\n");
    }
    // What a change of the program costs: the change with the layout and painting of it
    // all that its report brings, and the sketch generated after it.
    Block *slot = firstSlot(workspace);
    Times layout, sketch;
    for (int i = 0; i < cycles; ++i) {
        layout.add([&] { workspace.setSlotText(slot, QString::number(2 * i)); });
        workspace.setSlotText(slot, QString::number(2 * i + 1));
        sketch.add([&] { session.manager().regenerateSketch(); });
    }
    const char *shape = stacks == 1 ? "one_stack" : "25_stacks";
    const double keystroke = keystrokeInSlot(session, statement);
    std::printf("keystroke_in_slot_%s N=%d median_ms=%.3f runs=%d\n",
                shape,
                statements,
                keystroke,
                cycles);
    std::printf(
            "layout_%s N=%d median_ms=%.3f runs=%d\n", shape, statements, layout.median(), cycles);
    std::printf(
            "sketch_%s N=%d median_ms=%.3f runs=%d\n", shape, statements, sketch.median(), cycles);
    std::printf("drag_step_%s N=%d median_ms=%.3f max_ms=%.3f runs=%zu\n",
                shape,
                statements,
                step.median(),
                step.max(),
                step.ms.size());
    std::printf("pick_up_%s N=%d median_ms=%.3f max_ms=%.3f runs=%d\n",
                shape,
                statements,
                pickUp.median(),
                pickUp.max(),
                cycles);
    std::printf("drop_%s N=%d median_ms=%.3f max_ms=%.3f runs=%d\n",
                shape,
                statements,
                drop.median(),
                drop.max(),
                cycles);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: drag_benchmark make_program.py [N...]\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    preferences() = Preferences();
    Dialogs::install(std::make_unique<StderrDialogs>());
    QList<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 5000};
    for (int stacks : {1, 25}) {
        for (int statements : sizes)
            measure(QString::fromLocal8Bit(argv[1]), statements, stacks, home.path());
    }
    return 0;
}
