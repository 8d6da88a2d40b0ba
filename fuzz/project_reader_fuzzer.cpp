// Feeds arbitrary bytes to the project reader as a project or clipboard file, then runs
// everything that works on what was read: the sketch generator, the project and
// clipboard writers, error marking, hit-testing and deleting stacks. A program that
// was read must also come back with the same sketch and file after a save and a load.

#include "FuzzApplication.h"
#include "base/core/Dialogs.h"
#include "base/core/SourceCodeError.h"
#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockMetrics.h"

#include <QBuffer>
#include <QJsonDocument>

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Reading shows boxes for clashing or invalid variable names; none may appear.
class SilentDialogs : public Dialogs
{
public:
    void message(const Message &) override {}
    int ask(QWidget *, const QString &, const QString &, const QStringList &) override
    {
        return -1;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QColor colour(const QColor &) override { return {}; }
    int choose(const ChoiceList &) override { return -1; }
    void print(const QString &, const std::function<void(QPagedPaintDevice &)> &) override {}
    std::unique_ptr<Progress> progress(const ProgressBox &, std::function<void()>) override
    {
        return nullptr;
    }
};

// How the bytes are read, chosen by the first byte so that every choice stays valid
// JSON: '{' loads a project into an empty workspace; '\n' reads into a workspace that
// already has a Start head; '\t' and '\r' paste at a mouse position; ' ' pastes into a
// workspace with a Start head, as the clipboard always does.
struct ReadMode
{
    bool startHeadFirst;
    std::optional<QPoint> offset;
};

ReadMode readModeOf(uint8_t first)
{
    const unsigned bits = ~first & 3u;
    ReadMode mode{(bits & 1u) != 0, std::nullopt};
    if (bits & 2u)
        mode.offset = QPoint(40, 60);
    return mode;
}

QList<Block *> headsOf(const Workspace &workspace)
{
    QList<Block *> heads;
    for (const StackPtr &head : workspace.heads())
        heads.append(head.get());
    return heads;
}

GeneratedSketch generate(Workspace &workspace, const QString &board)
{
    SketchGenerator generator;
    return generator.generateSketch(workspace.findStartHead(),
                                    workspace.functionHeaders(),
                                    workspace.library().variables(),
                                    board);
}

// The project file's text. Qt's reader and writer must turn it into the same text, which
// checks our writer's escaping and layout on every input.
QByteArray saved(const Workspace &workspace)
{
    const QByteArray text = SketchWriter::programText(
            headsOf(workspace), nullptr, &workspace.library().variables());
    if (QJsonDocument::fromJson(text).toJson() == text)
        return text;
    std::fprintf(stderr, "The project file is not what Qt writes for it:\n%s\n", text.constData());
    std::abort();
}

// Selects two blocks of every three and writes them as the clipboard would.
void copySelection(Workspace &workspace)
{
    int i = 0;
    for (const StackPtr &head : workspace.heads()) {
        for (Block *block = head.get(); block; block = block->next)
            block->selected = i++ % 3 != 0;
    }
    QList<int> lengths;
    const QList<Block *> starts = workspace.collectSelection(lengths);
    SketchWriter::programText(starts, &lengths, nullptr);
}

void markErrors(Workspace &workspace, const GeneratedSketch &sketch)
{
    QList<SourceCodeError> errors;
    for (int line : {1, 9, 10, 12, int(sketch.text.count(QLatin1Char('\n')))})
        errors.append(SourceCodeError{QStringLiteral("sketch.ino"), line, 1, {}, {}});
    workspace.applyErrors(errors, sketch.lines);
    workspace.clearErrors();
}

// Qt's verdict on the whole text. Its parser leaks the dropped value of some duplicate keys,
// which the reader must never let it do, but the judge may: what it allocates is not
// checked for leaks.
bool isProjectForQt(const QByteArray &text)
{
    const __lsan::ScopedDisabler judge;
    return QJsonDocument::fromJson(text).isObject();
}

bool readText(Workspace &workspace, const QByteArray &text, std::optional<QPoint> offset)
{
    QBuffer file;
    file.setData(text);
    file.open(QIODevice::ReadOnly);
    return SketchWriter::readProgramText(workspace, file, offset);
}

[[noreturn]] void failRoundTrip(const char *problem, const QByteArray &file)
{
    std::fprintf(stderr, "A saved program loads back %s:\n%s\n", problem, file.constData());
    std::abort();
}

// What was read must be what the file keeps: the program loads back with the same sketch
// and saves to the same text.
void checkRoundTrip(const QByteArray &file, const QString &sketch, const QString &board)
{
    Workspace reloaded;
    readText(reloaded, file, {});
    if (generate(reloaded, board).text != sketch)
        failRoundTrip("with another sketch", file);
    if (saved(reloaded) != file)
        failRoundTrip("and saves to another text", file);
}

// Clicks on the first few heads and deletes the first, the middle and the last stack.
void clickAndDelete(Workspace &workspace)
{
    const QList<Block *> heads = headsOf(workspace);
    for (int i = 0; i < heads.size() && i < 4; ++i)
        Workspace::hitTestList(workspace.heads(), heads.at(i)->x + 1, heads.at(i)->y + 1);
    if (heads.isEmpty())
        return;
    workspace.deleteStack(heads.first());
    if (heads.size() > 2)
        workspace.deleteStack(heads.at(heads.size() / 2));
    if (heads.size() > 1)
        workspace.deleteStack(heads.last());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication("project_reader_fuzzer");
    Dialogs::install(std::make_unique<SilentDialogs>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const ReadMode mode = readModeOf(data[0]);
    Workspace workspace;
    if (mode.startHeadFirst)
        workspace.addStartHead();
    // The file is read piece by piece; it must be taken exactly when Qt's parser takes it.
    const bool isProject = isProjectForQt(bytes);
    if (readText(workspace, bytes, mode.offset) != isProject) {
        std::fprintf(stderr, "The reader's verdict differs from Qt's:\n%s\n", bytes.constData());
        std::abort();
    }
    if (!isProject)
        return 0;
    const QString board
            = boardDefine(size % 2 ? QStringLiteral("NodeMCU v3") : QStringLiteral("Arduino Uno"));

    const GeneratedSketch sketch = generate(workspace, board);
    markErrors(workspace, sketch);
    const QByteArray file = saved(workspace);
    copySelection(workspace);
    checkRoundTrip(file, sketch.text, board);

    clickAndDelete(workspace);
    generate(workspace, board);
    workspace.clear();
    // Label and slot widths are cached process-wide. Fresh metrics after every input
    // keep memory flat, so that libFuzzer can tell a leak from a growing cache.
    BlockMetrics::compute(1.0);
    return 0;
}
