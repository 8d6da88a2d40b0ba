#include "SketchWriter.h"

#include "ProgramSnapshot.h"
#include "base/blocks/ProjectKeys.h"
#include "base/core/AppConstants.h"
#include "base/core/Dialogs.h"
#include "base/core/JsonTextReader.h"
#include "base/core/JsonTextWriter.h"
#include "base/core/SafeFile.h"
#include "base/core/SpecialFiles.h"
#include "base/library/BlocksLibrary.h"
#include "base/library/LibraryJournal.h"
#include "base/workspace/Workspace.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

// Farther out than any position, so that the first stack read becomes the anchor.
constexpr QPoint noAnchor{100000, 100000};

int clampedPosition(qint64 value)
{
    return int(std::clamp<qint64>(value, -Block::farthestPosition, Block::farthestPosition));
}

void report(const QString &title, const QString &text)
{
    Dialogs::instance().message({title, text, Dialogs::Icon::Information});
}

QString notAProject()
{
    return QCoreApplication::translate("QMessageBox", "Это не файл проекта.");
}

// Reads the stacks of a document. Nesting is rebuilt from the chain order: compound
// blocks open a body, else bars belong to the innermost open one, end bars close it.
// The stacks are kept here until the whole file has been read, so that a file found
// broken at its end changes nothing.
class HeadsReader
{
public:
    HeadsReader(std::optional<QPoint> offset, bool skipStartHead)
        : m_offset(offset)
        , m_skipStartHead(skipStartHead)
    {}

    // Reads the value of "heads"; a later "heads" replaces an earlier one, as in Qt's
    // object. What is no array reads as toArray() gives it: "heads" as no stacks, a stack
    // as an empty one.
    void read(JsonTextReader &reader)
    {
        m_stacks.clear();
        m_anchor = noAnchor;
        if (!reader.enterArray()) {
            reader.skipValue();
            return;
        }
        while (reader.nextElement()) {
            if (reader.enterArray())
                readStack(reader);
            else
                reader.skipValue();
        }
    }

    void handOver(Workspace &workspace)
    {
        if (m_offset)
            relocate();
        for (StackPtr &head : m_stacks)
            workspace.appendHead(std::move(head));
        m_stacks.clear();
    }

private:
    void readStack(JsonTextReader &reader)
    {
        // Bodies are closed within their own stack, so that no bar is owned by a block of
        // another stack (which could be deleted without it).
        QList<Block *> open;
        Block *previous = nullptr;
        while (reader.nextElement()) {
            for (const QJsonValue &value : reader.readElements(batchBytes)) {
                StackPtr block(new Block);
                block->readJson(value.toObject());
                block->x = clampedPosition(block->x);
                block->y = clampedPosition(block->y);
                resolveNesting(block.get(), open);
                if (previous) {
                    previous->next = block.release();
                    previous->next->prev = previous;
                    previous = previous->next;
                } else {
                    previous = startChain(std::move(block));
                }
            }
        }
    }

    static void resolveNesting(Block *block, QList<Block *> &open)
    {
        if (block->isCompound())
            open.append(block);
        else if (block->objectType == Block::ElseBar && !open.isEmpty())
            block->setOwner(open.last());
        else if (block->objectType == Block::EndBar && !open.isEmpty())
            block->setOwner(open.takeLast());
    }

    Block *startChain(StackPtr block)
    {
        if (m_offset && block->x < m_anchor.x() && block->y < m_anchor.y())
            m_anchor = QPoint(block->x, block->y);
        if (m_skipStartHead && block->objectType == Block::StartHead)
            return nullptr;
        m_stacks.push_back(std::move(block));
        return m_stacks.back().get();
    }

    void relocate()
    {
        for (const StackPtr &head : m_stacks) {
            head->x = clampedPosition(qint64(head->x) - m_anchor.x() + m_offset->x());
            head->y = clampedPosition(qint64(head->y) - m_anchor.y() + m_offset->y());
        }
    }

    // Blocks are parsed by Qt this many bytes of the file at a time: a parse of its own
    // for each block made loading 100 000 blocks take 230 ms instead of 200 ms, and a
    // parse of a whole stack would hold a file that is one long stack at once.
    static constexpr int batchBytes = 65536;

    const std::optional<QPoint> m_offset;
    const bool m_skipStartHead;
    QPoint m_anchor = noAnchor;
    BlockList m_stacks;
};

void readVariables(BlocksLibrary &library, const QJsonArray &variables)
{
    namespace Key = ProjectKeys::VariableObject;
    for (const QJsonValue &value : variables) {
        const QJsonObject object = value.toObject();
        library.createVariable(object.value(QLatin1String(Key::name)).toString(),
                               object.value(QLatin1String(Key::type)).toInt(),
                               QColor(object.value(QLatin1String(Key::colour)).toString()));
    }
}

void readFunctionHeaders(BlocksLibrary &library, const QJsonArray &headers)
{
    for (const QJsonValue &value : headers) {
        Block header;
        header.readJson(value.toObject());
        QStringList parameterNames;
        for (int i = 0; i < header.argCount(); ++i)
            parameterNames.append(header.getArg(i)->firstLabel());
        library.restoreFunction(
                header.signature, header.codeCall, header.view.mainColor, parameterNames);
    }
}

// A project file's program, read to the file's last byte before the workspace is touched.
class ProgramReader
{
public:
    ProgramReader(std::optional<QPoint> offset, bool skipStartHead)
        : m_heads(offset, skipStartHead)
    {}

    // False when the text is not JSON or not an object. The keys may come in any order;
    // what they hold is handed over in the order of heads, variables, function headers.
    bool read(QIODevice &device)
    {
        JsonTextReader reader(device);
        if (!reader.enterObject())
            return false;
        namespace Key = ProjectKeys::Document;
        QString key;
        while (reader.nextMember(key)) {
            if (key == QLatin1String(Key::heads))
                m_heads.read(reader);
            else if (key == QLatin1String(Key::variables))
                m_variables = reader.readValue().toArray();
            else if (key == QLatin1String(Key::functionHeaders))
                m_functionHeaders = reader.readValue().toArray();
        }
        return reader.atEnd();
    }

    void handOver(Workspace &workspace)
    {
        // However many stacks a file brings, the program reports them as one change.
        const Workspace::Batch batch(workspace);
        m_heads.handOver(workspace);
        // What a file brings is no gesture of the user's to be taken back one by one.
        BlocksLibrary &library = workspace.library();
        LibraryJournal *journal = library.setJournal(nullptr);
        readVariables(library, m_variables);
        readFunctionHeaders(library, m_functionHeaders);
        library.setJournal(journal);
    }

private:
    HeadsReader m_heads;
    QJsonArray m_variables;
    QJsonArray m_functionHeaders;
};

} // namespace

SketchWriter::SketchWriter(const QString &folder, const QString &name)
    : m_folder(folder)
    , m_name(name)
{}

bool SketchWriter::writeSketch(const QString &code, const QString &folder, const QString &name)
{
    if (!folder.isEmpty())
        m_folder = folder;
    if (!name.isEmpty())
        m_name = name;
    QDir().mkdir(m_folder);
    QString errorText;
    if (writeFileAtomically(sketchPath(), code.toUtf8(), errorText))
        return true;
    report(QStringLiteral("ino file error"), writeFailureText(sketchPath(), errorText));
    return false;
}

QString SketchWriter::sketchPath() const
{
    return QDir::toNativeSeparators(QDir(m_folder).filePath(m_name + QStringLiteral(".ino")));
}

bool SketchWriter::saveProject(Workspace &workspace, const QString &path) const
{
    return save(ProgramSnapshot(workspace), path);
}

QByteArray SketchWriter::projectText(Workspace &workspace)
{
    return text(ProgramSnapshot(workspace));
}

bool SketchWriter::writeProgram(const QList<Block *> &starts,
                                const QList<int> *lengths,
                                const QList<Variable> *variables,
                                const QString &path) const
{
    return save(ProgramSnapshot(starts, lengths, variables), path);
}

bool SketchWriter::save(const ProgramSnapshot &snapshot, const QString &path) const
{
    const QString filePath = projectFilePath(path);
    const std::optional<QString> failure = writeSnapshot(snapshot, filePath);
    if (!failure)
        return true;
    report(QStringLiteral("json file open error"), writeFailureText(filePath, *failure));
    return false;
}

std::optional<QString> SketchWriter::writeSnapshot(const ProgramSnapshot &snapshot,
                                                   const QString &path)
{
    SafeFile file(path);
    if (file.open()) {
        // A write that fails cancels the save, and the commit reports it.
        JsonTextWriter writer([&file](const QByteArray &chunk) { file.write(chunk); });
        snapshot.write(writer);
        writer.finish();
        if (file.commit())
            return std::nullopt;
    }
    return file.errorString();
}

QByteArray SketchWriter::programText(const QList<Block *> &starts,
                                     const QList<int> *lengths,
                                     const QList<Variable> *variables)
{
    return text(ProgramSnapshot(starts, lengths, variables));
}

QByteArray SketchWriter::text(const ProgramSnapshot &snapshot)
{
    QByteArray text;
    JsonTextWriter writer([&text](const QByteArray &chunk) { text += chunk; });
    snapshot.write(writer);
    writer.finish();
    return text;
}

bool SketchWriter::loadProject(Workspace &workspace, const QString &path) const
{
    QFile file(path);
    QString problem;
    // The workspace is emptied only after the file was read, so it holds no Start head.
    ProgramReader program(std::nullopt, false);
    // A FIFO would block the program for ever and a device such as /dev/zero would be
    // read until memory runs out; neither can be a project.
    if (isSpecialFile(path))
        problem = notAProject();
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else if (!program.read(file))
        problem = notAProject();
    if (!problem.isEmpty()) {
        report(QCoreApplication::translate("QMessageBox", "Открыть проект"),
               QCoreApplication::translate("QMessageBox", "Не удалось открыть проект\n%1\n\n%2")
                       .arg(QDir::toNativeSeparators(path), problem));
        return false;
    }
    const Workspace::Batch batch(workspace);
    workspace.clear();
    program.handOver(workspace);
    return true;
}

bool SketchWriter::readProgram(Workspace &workspace,
                               const QString &path,
                               std::optional<QPoint> offset) const
{
    QFile file(path);
    if (!openRegularFile(file)) {
        qWarning() << "Can't open file";
        return false;
    }
    readProgramText(workspace, file, offset);
    return true;
}

bool SketchWriter::readProgramText(Workspace &workspace,
                                   QIODevice &device,
                                   std::optional<QPoint> offset)
{
    ProgramReader program(offset, workspace.findStartHead() != nullptr);
    if (!program.read(device))
        return false;
    program.handOver(workspace);
    return true;
}

QString SketchWriter::projectFilePath(const QString &path)
{
    if (QFileInfo(path).completeSuffix() == AppConstants::projectExtension)
        return path;
    return path + QLatin1Char('.') + AppConstants::projectExtension;
}
