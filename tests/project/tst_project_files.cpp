/*
 * Checks how a program travels between a Workspace and the JSON text of a .zvx file through
 * SketchWriter: saving, opening, pasting at an anchor and generating the sketch. Most tests build
 * blocks in memory or write a small JSON text by hand, send it through m_writer, and then compare
 * chains, owners, slots, file bytes or the sketch. Qt's own JSON classes act as a second writer,
 * against which the text is compared byte for byte. Failures are judged by three things together:
 * the return value, the message boxes collected in m_dialogs, and whether the program or file that
 * was there before is unchanged.
 */
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/blocks/BlockMetrics.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/UnprivilegedUser.h"

#include <QtTest>

#include <climits>

using namespace TestPrograms;

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Text that is no JSON object comes back as an empty object, so later look-ups yield undefined
// values and the comparisons on them fail rather than crash.
QJsonObject readDocument(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

// Follows next only, so blocks plugged into slots do not appear. Bodies are flat in a chain: an
// if-else with one statement in each branch reads 2, 8, 14, 8, 13, where 14 is the else bar and 13
// the closing bar.
QList<int> chainTypes(const Block *head)
{
    QList<int> types;
    for (const Block *b = head; b; b = b->next)
        types.append(b->objectType);
    return types;
}

// Every sketch here is generated for the same board from the same three sources, so two sketches
// can differ only where the workspaces do. Loose stacks are not handed over, which is why a sketch
// comparison alone cannot show that they survived; the tests compare the file text for that.
QString sketchOf(Workspace &workspace)
{
    SketchGenerator generator;
    return generator
            .generateSketch(workspace.findStartHead(),
                            workspace.functionHeaders(),
                            workspace.library().variables(),
                            "ARDUINO_UNO")
            .text;
}

// Start head with an assignment, an if-else holding a labelled statement and a call of
// the user function, a loose comparison, and the function's header with its parameters.
void buildProgram(Workspace &workspace)
{
    BlocksLibrary &library = workspace.library();
    // The numbers 1 and 7 are the types behind the "int:" and "Servo:" signatures used further
    // down. The library entries come before the blocks because the function's header is later made
    // from the entry that restoreFunction adds.
    library.createVariable("скорость", 1, QColor(98, 178, 175));
    library.createVariable("servo1", 7, QColor(85, 123, 194));
    library.restoreFunction(
            "void:ехать %int %float", "ehat(%d, %f)", QColor(255, 100, 50), {"шаги", "v"});

    workspace.addStartHead();
    Block *start = workspace.findStartHead();
    StackPtr assign = make(5, "a:%a  =  %a", "%n = %n");
    plug(assign.get(), 0, variable("int:скорость"));
    // The value slot was declared %a, without a definite type. Giving it type 1 makes the writer
    // store it as "int:", which slotTypesComeBack relies on.
    assign->getArg(1)->returnType = 1;
    type(assign.get(), 1, "5");
    Block *last = hang(start, std::move(assign));

    StackPtr branch = make(2, "void:Если %bool то:", "if(%b) {");
    // The raw pointer is taken before the branch is moved into the chain. The block stays at the
    // same address there, so the pointer can still be used to plug and hang things on it.
    Block *condition = branch.get();
    Block *less = plug(condition, 0, make(9, "bool:  %a < %a  ", "%a < %a"));
    type(less, 0, "скорость");
    type(less, 1, "10");
    hang(last, std::move(branch));
    StackPtr label = make(8, "void:Метка %void", "%v:");
    type(label.get(), 0, "loop 1");
    hang(condition, std::move(label));
    // Only the first parameter gets a value. The float slot stays empty, which is where the
    // "ehat(3, )" expected by the round trip test comes from.
    StackPtr call = make(8, "void:ехать %int %float", "ehat(%d, %f)");
    type(call.get(), 0, "3");
    // With the label hung, the chain from the condition reads 2, 8, 14, 13. Two steps along it
    // land on the else bar, so the call goes into the else branch.
    hang(condition->next->next, std::move(call));

    // This comparison hangs on nothing, so it becomes a stack of its own: it has to be in the file
    // but has no place in the sketch.
    StackPtr loose = make(9, "bool:  %a > %a  ", "%a > %a");
    loose->x = 400;
    loose->y = 300;
    workspace.appendHead(std::move(loose));

    // The header is made from the library's own entry for the function, so its signature, call and
    // parameters agree with those of the call block above.
    const Block *entry = library.category(BlocksLibrary::MyBlocks).blocks.front().get();
    // Must stand before appendHead, which sets off this message. QTest also fails a test when an
    // announced message never arrives, so the line has to go if the message does.
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *header = workspace.appendHead(StackPtr(new Block(*entry, Block::FunctionHeader)));
    header->x = 600;
    header->y = 50;
    StackPtr turn = make(8, "void:Серво %Servo на угол %n", "%s.write(%d)");
    plug(turn.get(), 0, variable("Servo:servo1", Block::ObjectVariable));
    type(turn.get(), 1, "90");
    hang(header, std::move(turn));
}

// buildProgram, and a stack whose texts need every kind of escape and encoding, at the
// edges of the position range.
void buildRichProgram(Workspace &workspace)
{
    buildProgram(workspace);
    // One text for each way a writer can go wrong: characters with short escapes, control
    // characters down to NUL, characters on the borders between two, three and four UTF-8 bytes,
    // and surrogates without their partner, which have no valid UTF-8 form.
    const QString texts[] = {
            QString("quote \" backslash \\ slash / tab \t"),
            QString("\b\f\n\r\x01\x1f\x7f") + QChar(0),
            QStringLiteral("Привет, мир! é ߿ ࠀ ￿ 😀"),
            QString("lone ") + QChar(0xd800) + QChar('x') + QChar(0xdc00) + QChar(0xd83d),
    };
    StackPtr first = make(8, "void:Метка \"%void\" %n", "%v: f(%d);");
    Block *last = first.get();
    // Both ends of the int range, so that a position printed through a narrower or unsigned type
    // would show up in the text.
    first->x = INT_MIN;
    first->y = INT_MAX;
    workspace.appendHead(std::move(first));
    // Each text is placed in the signature, in the code, in a typed slot and in a slot one block
    // deeper, so that every string member and the nested arguments go through the escaping.
    for (const QString &text : texts) {
        StackPtr block = make(8, "void:" + text + " %String %n", "f(\"" + text + "\", %s, %d)");
        type(block.get(), 0, text);
        Block *sum = plug(block.get(), 1, make(12, "n:%n  +  %n", "(%n + %n)"));
        type(sum, 0, text);
        last = hang(last, std::move(block));
    }
    // A block without signature or code closes the stack, to show that empty strings are still
    // written as members.
    hang(last, make(8, QString(), QString()));
}

// The signature a block is written with: a slot placeholder of a known type gets "type:".
QString writtenSignature(const Block *block)
{
    const int type = block->returnType;
    // A slot's type number is turned into its name, so type 1 gives "int:". A %void slot has type
    // 0, below the range, and keeps its own signature, which is empty in the label blocks used
    // here.
    if (block->objectType == Block::SlotPlaceholder && type >= TypeNames::Int
        && type < TypeNames::count)
        return typeName(type) + ':';
    return block->signature;
}

// One block as Qt's document holds it, built here apart from the writer under test.
QJsonObject qtBlock(const Block *block)
{
    // Calls itself for each argument, so a whole expression tree ends up inside its statement. The
    // order in which members are inserted does not matter, since QJsonObject keeps its keys
    // sorted.
    QJsonObject object{{"ObjectType", block->objectType},
                       {"SignatureString", writtenSignature(block)},
                       {"CodeCall", block->codeCall},
                       {"MainColor", block->view.mainColor.name()}};
    QJsonArray arguments;
    for (int i = 0; i < block->argCount(); ++i)
        arguments.append(qtBlock(block->getArg(i)));
    // "Args" and "LineEditText" are left out when there is nothing to put in them, unlike the
    // other members, which are present even when empty. An empty array here would make the byte
    // comparison fail.
    if (!arguments.isEmpty())
        object.insert("Args", arguments);
    if (!block->lineEditText.isEmpty())
        object.insert("LineEditText", block->lineEditText);
    return object;
}

// With lengths, each start contributes only that many blocks of its chain, which is how a
// selection is written; without them each chain is taken whole. When given, lengths needs one
// entry for each start.
QJsonObject qtDocument(const QList<Block *> &starts,
                       const QList<int> *lengths,
                       const QList<Variable> &variables)
{
    QJsonArray heads;
    QJsonArray headers;
    for (int i = 0; i < starts.size(); ++i) {
        QJsonArray stack;
        // The size of an array is never -1, so without lengths the loop below stops only at the
        // end of the chain. With a length of 2 it stops as soon as two blocks are in the stack.
        const int length = lengths ? lengths->at(i) : -1;
        for (const Block *block = starts[i]; block && stack.size() != length; block = block->next) {
            QJsonObject object = qtBlock(block);
            // Only the first block of a stack has a position of its own; the others follow from
            // it.
            if (block == starts[i]) {
                object.insert("Position_x", block->x);
                object.insert("Position_y", block->y);
            }
            stack.append(object);
        }
        heads.append(stack);
        // A function header goes into the document twice: in its stack with a position, and here
        // once more without one.
        if (starts[i]->objectType == Block::FunctionHeader)
            headers.append(qtBlock(starts[i]));
    }
    QJsonArray variableArray;
    for (const Variable &variable : variables)
        variableArray.append(QJsonObject{{"Type", variable.type},
                                         {"Name", variable.name},
                                         {"Color", variable.colour.name()}});
    // The two constant members have to match the writer's to the letter, because the comparison
    // covers the whole text and not just the blocks.
    return {{"commit_hash", "_"},
            {"functionHeaders", headers},
            {"heads", heads},
            {"studio_version", "2.1.4"},
            {"variables", variableArray}};
}

// The text that would be written, read back as a document.
QJsonObject programDocument(const QList<Block *> &starts,
                            const QList<int> *lengths,
                            const QList<Variable> *variables)
{
    // A null variables pointer stands for a clipboard, which carries no variables; the member is
    // still written, as an empty array.
    return QJsonDocument::fromJson(SketchWriter::programText(starts, lengths, variables)).object();
}

// The pointers are borrowed from the workspace and hold only as long as the stacks stay in it.
QList<Block *> headsOf(const Workspace &workspace)
{
    QList<Block *> heads;
    for (const StackPtr &head : workspace.heads())
        heads.append(head.get());
    return heads;
}

// The writer's text is, byte for byte, what Qt writes for the document, both for the
// document built here and for the one read back from the text.
void compareWithQt(const QList<Block *> &starts,
                   const QList<int> *lengths,
                   const QList<Variable> &variables)
{
    // A failing QCOMPARE returns from this helper alone. The test is marked as failed, but its
    // caller carries on with the next line.
    const QByteArray text = SketchWriter::programText(starts, lengths, &variables);
    QCOMPARE(text, QJsonDocument(qtDocument(starts, lengths, variables)).toJson());
    QCOMPARE(text,
             QJsonDocument(programDocument(starts, lengths, &variables))
                     .toJson(QJsonDocument::Indented));
}

// The first block of a one-block program, as written to the file.
QJsonObject written(Block *block)
{
    // The block is written as a chain of its own without a length, so anything hanging below it
    // would be in the document too, after the block returned here.
    const QJsonObject document = programDocument({block}, nullptr, nullptr);
    return document["heads"][0][0].toObject();
}

// For each chain, the place in it of each block's owner: -1 for none, -2 for a block of
// another chain.
QList<QList<int>> ownersOf(const Workspace &workspace)
{
    // Places are compared instead of pointers because two workspaces never share blocks. In a
    // chain of types 4, 1, 8, 13 the closing bar gives 1, the place of the condition it closes.
    QList<QList<int>> owners;
    for (const StackPtr &head : workspace.heads()) {
        // The chain is collected in full before any owner is looked up, so that an owner is found
        // wherever in the chain it stands.
        QList<const Block *> chain;
        for (const Block *block = head.get(); block; block = block->next)
            chain.append(block);
        QList<int> places;
        for (const Block *block : chain) {
            if (!block->owner)
                places.append(-1);
            else
                places.append(chain.contains(block->owner) ? int(chain.indexOf(block->owner)) : -2);
        }
        owners.append(places);
    }
    return owners;
}

// The text of a document with its members in the given order, after `earlier` members
// that later ones of the same name replace.
QByteArray
reorderedText(const QJsonObject &document, const QStringList &keys, const QByteArray &earlier)
{
    // The text is put together by hand because QJsonObject would sort the keys and drop a repeated
    // one, which are the two things the callers want to vary.
    QByteArray text = "{" + earlier;
    for (const QString &key : keys) {
        // More than the opening brace is there once a member has been written or when earlier ones
        // were given, and only then is a comma due.
        if (text.size() > 1)
            text += ",\n";
        // QJsonDocument takes only an array or object at the top, so the value is wrapped in an
        // array and its brackets are cut off again: ["_"] becomes "_".
        const QByteArray value
                = QJsonDocument(QJsonArray{document.value(key)}).toJson(QJsonDocument::Compact);
        text += "\"" + key.toUtf8() + "\": " + value.mid(1, value.size() - 2);
    }
    return text + "}";
}

} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sketchIsWrittenAsUtf8WithoutBom();
    void sketchFolderIsCreatedOneLevelDeep();
    void savedProgramHasTheDocumentedShape();
    void slotsAreWrittenWithTheirTypes();
    void fileIsWhatQtWritesForTheProgram();
    void clipboardIsWhatQtWritesForTheRuns();
    void emptyProjectIsWhatQtWrites();
    void roundTripReproducesFileAndSketch();
    void barsRegainTheirOwners();
    void nestedBarsBelongToTheInnermostOpenBlock();
    void slotTypesComeBack();
    void assignmentValueTakesTheVariablesType_data();
    void assignmentValueTakesTheVariablesType();
    void slotsFromTheFileTakeTheSignaturesPlaces();
    void positionsNeedPositionX_data();
    void positionsNeedPositionX();
    void extensionRule_data();
    void extensionRule();
    void clipboardWritesRuns();
    void pasteRelocatesToTheAnchor();
    void pasteSkipsASecondStartHead();
    void knownFunctionHeaderAddsNoEntry();
    void variablesAreRestoredThroughTheLibrary();
    void loadAndPasteAreOneReportEach();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void fullDiskKeepsTheOldProject_data();
    void fullDiskKeepsTheOldProject();
    void unreadableProjectLeavesWorkspaceAlone_data();
    void unreadableProjectLeavesWorkspaceAlone();
    void lateDamageLeavesTheOpenProgramAlone_data();
    void lateDamageLeavesTheOpenProgramAlone();
    void membersReadTheSameInAnyOrder_data();
    void membersReadTheSameInAnyOrder();
    void specialFilesAreNoProjects_data();
    void specialFilesAreNoProjects();
    void damagedFilesAreHandled_data();
    void damagedFilesAreHandled();
    void barsNeverBelongToAnotherStack();
    void pastedProgramLoadsBackTheSame_data();
    void pastedProgramLoadsBackTheSame();
    void fuzzFindingsReadBackUnchanged_data();
    void fuzzFindingsReadBackUnchanged();
    void deepBodiesKeepTheSketchLinear();

private:
    std::unique_ptr<TestEnvironment> m_home;
    // Replaced in init() by whatever install() returns; nothing in this class deletes it.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<Workspace> m_workspace;
    // One writer serves all the project tests, which give it full paths. The tests that write a
    // sketch into a folder make their own, with that folder.
    SketchWriter m_writer{QString(), "sketch"};
};

// However many stacks and variables a file brings, whoever follows the program is told
// once: a sketch made for each of them would make opening a big project slow.
void TestProjectFiles::loadAndPasteAreOneReportEach()
{
    const QString path = QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx");
    m_workspace->addStartHead();
    // The listener is connected after the Start head is added, so that addition is not counted
    // among the reports.
    QList<Workspace::Changes> reports;
    connect(m_workspace.get(), &Workspace::changed, this, [&reports](Workspace::Changes what) {
        reports << what;
    });
    QVERIFY(m_writer.loadProject(*m_workspace, path));
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0] & Workspace::Change::Blocks);
    QVERIFY(reports[0] & Workspace::Change::Library);
    // One report proves something only if the file brought several stacks.
    QVERIFY(m_workspace->heads().size() > 1);

    // The same file is then pasted into the program just opened, where it has to add to existing
    // stacks instead of replacing them, and still be told once.
    reports.clear();
    QVERIFY(m_writer.readProgram(*m_workspace, path, QPoint(400, 300)));
    QCOMPARE(reports.size(), 1);
}

// QTest calls this before every test function and again for every data row, so each row begins
// with an empty workspace, a new home folder and no boxes recorded. That is why tests may expect
// exact counts of boxes.
void TestProjectFiles::init()
{
    m_home.reset(); // the previous home restores HOME before the next one sets it
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    m_workspace = std::make_unique<Workspace>();
}

void TestProjectFiles::sketchIsWrittenAsUtf8WithoutBom()
{
    const QString folder = m_home->filePath("build");
    SketchWriter writer(folder, "sketch");
    QVERIFY(writer.writeSketch("// Привет\nvoid loop () { }"));
    QCOMPARE(writer.sketchPath(), QDir::toNativeSeparators(folder + "/sketch.ino"));
    // toUtf8 puts no byte order mark in front, so a file that began with one would differ in its
    // first three bytes.
    QCOMPARE(readFile(folder + "/sketch.ino"), QString("// Привет\nvoid loop () { }").toUtf8());

    // A folder and name given with the call take the place of the writer's own: the file lands in
    // the home folder as other.ino.
    QVERIFY(writer.writeSketch("x", m_home->path(), "other"));
    QCOMPARE(readFile(m_home->filePath("other.ino")), QByteArray("x"));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestProjectFiles::sketchFolderIsCreatedOneLevelDeep()
{
    // Neither "a" nor "a/b" exists. Only the last folder of the path may be created, so this fails
    // with ENOENT, whereas "build" in the test above had an existing parent and was made.
    SketchWriter writer(m_home->filePath("a/b"), "sketch");
    QVERIFY(!writer.writeSketch("x"));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("ino file error"));
    QCOMPARE(m_dialogs->boxes[0].text,
             qt_error_string(ENOENT) + "\n\nНе удается записать в папку "
                     + m_home->filePath("a/b"));
}

void TestProjectFiles::savedProgramHasTheDocumentedShape()
{
    m_workspace->addStartHead();
    Block *start = m_workspace->findStartHead();
    StackPtr condition = make(1, "void:Если %bool то:", "if(%b) {");
    // Kept because the condition is moved into the chain on the next line, and a statement still
    // has to be hung into its body.
    Block *raw = condition.get();
    hang(start, std::move(condition));
    hang(raw, make(8, "void:Включить вывод на экран", "Serial.begin(9600)"));
    m_workspace->appendHead(make(12, "n:%n  +  %n", "(%n + %n)"))->x = 7;

    const QString path = m_home->filePath("shape.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    const QJsonObject document = readDocument(path);
    QCOMPARE(document.keys(),
             QStringList(
                     {"commit_hash", "functionHeaders", "heads", "studio_version", "variables"}));
    QCOMPARE(document["studio_version"].toString(), QString("2.1.4"));
    QCOMPARE(document["commit_hash"].toString(), QString("_"));
    QCOMPARE(document["functionHeaders"].toArray().size(), 0);

    const QJsonArray heads = document["heads"].toArray();
    QCOMPARE(heads.size(), 2);
    QList<int> types;
    for (const QJsonValue &block : heads[0].toArray())
        types.append(block["ObjectType"].toInt());
    // Four blocks although only two were hung below the Start head: the condition brought its
    // closing bar, type 13, and the statement was put between the two.
    QCOMPARE(types, QList<int>({4, 1, 8, 13}));
    QCOMPARE(heads[1].toArray().size(), 1);
    for (const QJsonValue &stack : heads) {
        const QJsonArray blocks = stack.toArray();
        // A position belongs to the first block of a stack alone; on any later block it would be a
        // member that nothing needs.
        for (int i = 0; i < blocks.size(); ++i)
            QCOMPARE(blocks[i].toObject().contains("Position_x"), i == 0);
    }
    const QJsonObject first = heads[0][0].toObject();
    QCOMPARE(first["Position_x"].toInt(), 100);
    QCOMPARE(first["Position_y"].toInt(), 100);
    QCOMPARE(first["MainColor"].toString(), QString("#d8795d"));
    QCOMPARE(heads[1][0]["Position_x"].toInt(), 7);
    // Qt's indented form.
    QVERIFY(readFile(path).startsWith("{\n    \"commit_hash\": \"_\",\n"));
}

void TestProjectFiles::slotsAreWrittenWithTheirTypes()
{
    // Three slots with different fates: an untyped one with text, a numeric one with text, and a
    // typed one left empty. What is written must let a reader tell them apart.
    StackPtr label = make(8, "void:Метка %void", "%v:");
    type(label.get(), 0, "loop1");
    StackPtr wait = make(8, "void:Подождать %n секунд", "delay(%n*1000)");
    type(wait.get(), 0, "90");
    StackPtr pin = make(8, "void:Подать напряжение на пин %int", "digitalWrite(%d, HIGH)");

    const QJsonObject labelSlot = QJsonValue(written(label.get()))["Args"][0].toObject();
    // A %void slot has no type name to write, so its signature is stored empty, but what was typed
    // into it is kept all the same.
    QCOMPARE(labelSlot["SignatureString"].toString(), QString());
    QCOMPARE(labelSlot["LineEditText"].toString(), QString("loop1"));
    const QJsonObject numberSlot = QJsonValue(written(wait.get()))["Args"][0].toObject();
    QCOMPARE(numberSlot.keys(),
             QStringList(
                     {"CodeCall", "LineEditText", "MainColor", "ObjectType", "SignatureString"}));
    QCOMPARE(numberSlot["SignatureString"].toString(), QString("n:"));
    QCOMPARE(numberSlot["MainColor"].toString(), QString("#648ee4"));
    QCOMPARE(numberSlot["ObjectType"].toInt(), 15);
    const QJsonObject emptySlot = QJsonValue(written(pin.get()))["Args"][0].toObject();
    // The empty slot is still written, with its type, so that the arguments after it would keep
    // their places; only the text member is missing.
    QVERIFY(!emptySlot.contains("LineEditText"));
    QCOMPARE(emptySlot["SignatureString"].toString(), QString("int:"));
    QVERIFY(!written(make(8, "void:x").get()).contains("Args"));
}

void TestProjectFiles::fileIsWhatQtWritesForTheProgram()
{
    buildRichProgram(*m_workspace);
    compareWithQt(headsOf(*m_workspace), nullptr, m_workspace->library().variables());

    const QString path = m_home->filePath("rich.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    // compareWithQt has already matched this text with Qt's. Finding the same bytes in the file
    // shows that saving adds and changes nothing on the way to disk.
    QCOMPARE(readFile(path),
             SketchWriter::programText(
                     headsOf(*m_workspace), nullptr, &m_workspace->library().variables()));
}

void TestProjectFiles::clipboardIsWhatQtWritesForTheRuns()
{
    buildRichProgram(*m_workspace);
    int i = 0;
    for (const StackPtr &head : m_workspace->heads()) {
        // The counter runs on across stacks and leaves out blocks 0, 3, 6 and so on. The marked
        // blocks therefore come in runs of at most two, many of them starting in the middle of a
        // chain.
        for (Block *block = head.get(); block; block = block->next)
            block->selected = i++ % 3 != 0;
    }
    QList<int> lengths;
    const QList<Block *> starts = m_workspace->collectSelection(lengths);
    // A few runs at least are needed; with a single one the lengths would hardly be tested.
    QVERIFY(starts.size() > 3);
    compareWithQt(starts, &lengths, {});
}

void TestProjectFiles::emptyProjectIsWhatQtWrites()
{
    compareWithQt({}, nullptr, {});
    // The literal text pins the layout independently of Qt's writer: an empty array takes two
    // lines, and a newline ends the file. It also shows that null variables give the same text as
    // the empty list above.
    QCOMPARE(SketchWriter::programText({}, nullptr, nullptr),
             QByteArray("{\n    \"commit_hash\": \"_\",\n    \"functionHeaders\": [\n    ],\n"
                        "    \"heads\": [\n    ],\n    \"studio_version\": \"2.1.4\",\n"
                        "    \"variables\": [\n    ]\n}\n"));
}

void TestProjectFiles::roundTripReproducesFileAndSketch()
{
    buildProgram(*m_workspace);
    const QString first = m_home->filePath("first.zvx");
    const QString second = m_home->filePath("second.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, first));
    const QString sketch = sketchOf(*m_workspace);

    // The file is loaded into a second, fresh workspace, so nothing in the comparison can come
    // from the program that was saved.
    Workspace loaded;
    QVERIFY(m_writer.loadProject(loaded, first));
    QVERIFY(m_writer.saveProject(loaded, second));
    // Equal bytes after a save, load and save cover what the sketch cannot show, such as loose
    // stacks, positions and colours.
    QCOMPARE(readFile(second), readFile(first));
    QCOMPARE(sketchOf(loaded), sketch);
    QVERIFY(sketch.contains("    ehat(3, );\n"));
    // The parameter entered as "шаги" appears in the code as shagi, while the function's entry in
    // the library keeps the name as entered, as checked below.
    QVERIFY(sketch.contains("void ehat(int shagi, float v) {\n    servo1.write(90);\n}"));
    QVERIFY(m_dialogs->boxes.isEmpty());

    const BlocksLibrary &library = loaded.library();
    QCOMPARE(library.variables().size(), 2);
    QCOMPARE(library.variables()[1].colour, QColor(85, 123, 194));
    // Restoring a Servo variable also has to bring back its block in the Motion category, not just
    // its line in the list of variables.
    QCOMPARE(library.category(BlocksLibrary::Motion).blocks.back()->signature,
             QString("Servo:servo1"));
    const Block *function = library.category(BlocksLibrary::MyBlocks).blocks.front().get();
    QCOMPARE(function->signature, QString("void:ехать %int %float"));
    QCOMPARE(function->paramNames, QStringList({"шаги", "v"}));
    // The file holds the function as a header, type 16, but the library offers it as a block to
    // call.
    QCOMPARE(function->objectType, int(Block::Call));
}

void TestProjectFiles::barsRegainTheirOwners()
{
    buildProgram(*m_workspace);
    const QString path = m_home->filePath("bars.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    // Loaded into the workspace it was saved from, so the program read from the file takes the
    // place of the one that was there.
    QVERIFY(m_writer.loadProject(*m_workspace, path));

    const Block *branch = m_workspace->findStartHead()->next->next;
    QCOMPARE(chainTypes(branch), QList<int>({2, 8, 14, 8, 13}));
    // Owners are not members of the file; they have to be worked out again from the order of
    // blocks. Both bars of the if-else, the else and the closing one, must point to the same
    // block.
    QCOMPARE(branch->next->next->owner, branch);
    QCOMPARE(branch->lastInChain()->owner, branch);
    const Block *header = m_workspace->functionHeaders().front();
    QCOMPARE(header->next->next->owner, header);
    // A function's closing bar differs from that of an if: its bottom slot is not visible. The
    // flag is not in the file either and depends on the owner found for the bar.
    QVERIFY(!header->next->next->bottomSlotVisible);
    QCOMPARE(header->getArg(0)->name, QString("shagi"));
}

// A click on a bar lifts its owner and the spine is drawn from it, so each bar must
// close the innermost block still open: a while holding an if, an if-else in a function.
void TestProjectFiles::nestedBarsBelongToTheInnermostOpenBlock()
{
    m_home->writeFile("nested.zvx", R"J({"heads": [
        [{"ObjectType": 4}, {"ObjectType": 0, "CodeCall": "while(1) {"},
         {"ObjectType": 1, "CodeCall": "if(1) {"}, {"ObjectType": 8, "CodeCall": "f()"},
         {"ObjectType": 13}, {"ObjectType": 8, "CodeCall": "g()"}, {"ObjectType": 13}],
        [{"ObjectType": 16, "SignatureString": "void:f", "CodeCall": "f()", "Position_x": 400},
         {"ObjectType": 2, "CodeCall": "if(1) {"}, {"ObjectType": 8, "CodeCall": "g()"},
         {"ObjectType": 14}, {"ObjectType": 8, "CodeCall": "h()"}, {"ObjectType": 13},
         {"ObjectType": 13}]]})J");
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("nested.zvx")));

    // The Start stack reads 4, 0, 1, 8, 13, 8, 13. The while opens at place 1 and the if at 2, so
    // the first bar closes the if, and only then is the while the innermost block open again.
    QList<const Block *> start;
    for (const Block *b = m_workspace->heads()[0].get(); b; b = b->next)
        start.append(b);
    QCOMPARE(start.size(), 7);
    QCOMPARE(start[4]->owner, start[2]); // the if's bar
    QCOMPARE(start[6]->owner, start[1]); // the while's bar

    // An else bar does not close its block. Here 14 and the first 13 both belong to the if-else at
    // place 1, and the last 13 is left for the function header at place 0.
    QList<const Block *> function;
    for (const Block *b = m_workspace->heads()[1].get(); b; b = b->next)
        function.append(b);
    QCOMPARE(function.size(), 7);
    QCOMPARE(function[3]->owner, function[1]); // else
    QCOMPARE(function[5]->owner, function[1]); // the if-else's bar
    QVERIFY(function[5]->bottomSlotVisible);
    QCOMPARE(function[6]->owner, function[0]); // the function's bar
    QVERIFY(!function[6]->bottomSlotVisible);
}

void TestProjectFiles::slotTypesComeBack()
{
    buildProgram(*m_workspace);
    const QString path = m_home->filePath("types.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    QVERIFY(m_writer.loadProject(*m_workspace, path));
    const Block *assignment = m_workspace->findStartHead()->next;
    QCOMPARE(assignment->getArg(0)->returnType, 1);
    QCOMPARE(assignment->getArg(1)->returnType, 1);
    // The block was built with %a in this place, but the writer stores the slot's type, so what
    // comes back is a slot of type int with the signature to match.
    QCOMPARE(assignment->getArg(1)->signature, QString("int:"));
    QCOMPARE(assignment->getArg(1)->lineEditText, QString("5"));
    const Block *label = assignment->next->next;
    QCOMPARE(label->getArg(0)->returnType, 0);
    QCOMPARE(label->getArg(0)->lineEditText, QString("loop 1"));
    QCOMPARE(label->getArg(0)->inSlot, true);
    QCOMPARE(label->getArg(0)->parent, label);
    // Laid out, a slot read from a file is as wide as its text.
    QCOMPARE(slotSize(label->getArg(0)), BlockMetrics::current().slotSizeFor("loop 1"));
}

void TestProjectFiles::assignmentValueTakesTheVariablesType_data()
{
    // Neither "a:" nor an empty signature names the variable's type, so the right quoting can come
    // only from the variable. Of the types used, int (1) and float (2) take the value bare, and
    // String (5) takes it in quotes.
    QTest::addColumn<int>("variableType");
    QTest::addColumn<QString>("valueSignature");
    QTest::addColumn<QString>("statement");
    QTest::newRow("int, value stored as a") << 1 << "a:"
                                            << "    x = 0;\n";
    QTest::newRow("int, value stored empty") << 1 << ""
                                             << "    x = 0;\n";
    QTest::newRow("float, value stored as a") << 2 << "a:"
                                              << "    x = 0;\n";
    QTest::newRow("String, value stored as a") << 5 << "a:"
                                               << "    x = \"0\";\n";
    QTest::newRow("String, value stored empty") << 5 << ""
                                                << "    x = \"0\";\n";
}

// An assignment's value slot is stored with the type it had when the file was written;
// on reading it takes the type of the variable in the first slot, which decides whether
// the typed value is quoted.
void TestProjectFiles::assignmentValueTakesTheVariablesType()
{
    QFETCH(int, variableType);
    QFETCH(QString, valueSignature);
    QFETCH(QString, statement);
    const QString type = typeName(variableType);
    // The stored value is the text 0 in every row, so the difference between 0 and "0" in the
    // sketch is due to the type alone.
    const QJsonObject assignment{{"ObjectType", Block::Assignment},
                                 {"SignatureString", "a:%a  =  %a"},
                                 {"CodeCall", "%n = %n"},
                                 {"Args",
                                  QJsonArray{QJsonObject{{"ObjectType", Block::VariableBlock},
                                                         {"SignatureString", type + ":x"},
                                                         {"CodeCall", "x"}},
                                             QJsonObject{{"ObjectType", Block::SlotPlaceholder},
                                                         {"SignatureString", valueSignature},
                                                         {"LineEditText", "0"}}}}};
    const QJsonObject document{
            {"heads",
             QJsonArray{QJsonArray{QJsonObject{{"ObjectType", Block::StartHead}}, assignment}}},
            {"variables", QJsonArray{QJsonObject{{"Type", variableType}, {"Name", "x"}}}}};
    m_home->writeFile("assignment.zvx", QJsonDocument(document).toJson());
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("assignment.zvx")));
    // The braces around the statement make sure that it is all setup() holds, and not merely part
    // of some longer line.
    QVERIFY2(sketchOf(*m_workspace).contains("void setup() {\n" + statement + "}"),
             qPrintable(sketchOf(*m_workspace)));
}

void TestProjectFiles::slotsFromTheFileTakeTheSignaturesPlaces()
{
    m_home->writeFile("slots.zvx", R"J({"heads": [[{"ObjectType": 8,
        "SignatureString": "void:f %int %float %void", "CodeCall": "f(%d, %f, %v)", "Args": [
            {"ObjectType": 15, "SignatureString": "int:", "LineEditText": "5"},
            {"ObjectType": 3, "SignatureString": "int:x"},
            {"ObjectType": 15, "SignatureString": "", "LineEditText": "loop"}]}]]})J");
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("slots.zvx")));
    const Block *block = m_workspace->heads().front().get();
    // getArg gives what sits in a place, slot the placeholder that belongs there. They are the
    // same block as long as nothing is plugged in, which holds for the arguments of type 15: their
    // text and type go into the existing slot.
    QCOMPARE(block->getArg(0), block->slot(0));
    QCOMPARE(block->slot(0)->lineEditText, QString("5"));
    QCOMPARE(block->slot(0)->returnType, 1);
    QVERIFY(block->getArg(1) != block->slot(1));
    QCOMPARE(block->getArg(1)->name, QString("x"));
    // The int variable covers the second place, but the slot beneath keeps type 2, float, from the
    // signature, and stays empty.
    QCOMPARE(block->slot(1)->returnType, 2);
    QVERIFY(block->slot(1)->lineEditText.isEmpty());
    QCOMPARE(block->getArg(2), block->slot(2));
    QCOMPARE(block->slot(2)->returnType, 0);
    // Links to the parent and the place have to be set for plugged blocks and plain slots alike.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(block->getArg(i)->parent, block);
        QCOMPARE(block->getArg(i)->argIndex, i);
        QVERIFY(block->getArg(i)->inSlot);
    }
}

void TestProjectFiles::positionsNeedPositionX_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("both") << QByteArray(R"J("Position_x": 7, "Position_y": 9)J") << QPoint(7, 9);
    QTest::newRow("x only") << QByteArray(R"J("Position_x": 7)J") << QPoint(7, 0);
    // Position_x decides whether a position is read at all, so a lone Position_y is ignored and
    // the block stays at (0, 0).
    QTest::newRow("y only") << QByteArray(R"J("Position_y": 9)J") << QPoint(0, 0);
    QTest::newRow("not numbers") << QByteArray(R"J("Position_x": "7", "Position_y": null)J")
                                 << QPoint(0, 0);
    // 7.5 is not a whole number and reads as 0, while 9.0 is one and reads as 9. Because
    // Position_x is present, even with an unusable value, Position_y still counts.
    QTest::newRow("fractions") << QByteArray(R"J("Position_x": 7.5, "Position_y": 9.0)J")
                               << QPoint(0, 9);
}

void TestProjectFiles::positionsNeedPositionX()
{
    QFETCH(QByteArray, keys);
    QFETCH(QPoint, position);
    m_home->writeFile("position.zvx", R"J({"heads": [[{"ObjectType": 8, )J" + keys + "}]]}");
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("position.zvx")));
    const Block *block = m_workspace->heads().front().get();
    QCOMPARE(QPoint(block->x, block->y), position);
}

void TestProjectFiles::extensionRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "prog"
                               << "prog.zvx";
    QTest::newRow("zvx") << "prog.zvx"
                         << "prog.zvx";
    // The rows agree with a suffix that is counted from the first dot and compared with its case:
    // here it is "prog.zvx", which is not "zvx", so another one is added. The same happens to
    // "ZVX".
    QTest::newRow("two dots") << "my.prog.zvx"
                              << "my.prog.zvx.zvx";
    QTest::newRow("upper case") << "prog.ZVX"
                                << "prog.ZVX.zvx";
}

void TestProjectFiles::extensionRule()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QVERIFY(m_writer.saveProject(*m_workspace, m_home->filePath(name)));
    QVERIFY(QFileInfo::exists(m_home->filePath(written)));
    // The folder name contains a dot as well, which must not be taken for the start of the file's
    // suffix.
    QCOMPARE(SketchWriter::projectFilePath("/a.b/" + name), "/a.b/" + written);
}

void TestProjectFiles::clipboardWritesRuns()
{
    buildProgram(*m_workspace);
    Block *start = m_workspace->findStartHead();
    Block *header = m_workspace->functionHeaders().front();
    // The first run covers the assignment and the if-else block without its body, the second the
    // function header without its bar. A run may thus end inside a body that is left open.
    const QList<int> lengths = {2, 1};
    const QJsonObject document = programDocument({start->next, header}, &lengths, nullptr);
    QCOMPARE(document["variables"].toArray().size(), 0);
    QCOMPARE(document["heads"][0].toArray().size(), 2);
    QCOMPARE(document["heads"][1].toArray().size(), 1);
    // A copied header is also listed among the function headers, so that a paste elsewhere can
    // learn the function; there it has no position.
    QCOMPARE(document["functionHeaders"].toArray().size(), 1);
    QCOMPARE(document["functionHeaders"][0]["ObjectType"].toInt(), 16);
    QVERIFY(!document["functionHeaders"][0].toObject().contains("Position_x"));
}

void TestProjectFiles::pasteRelocatesToTheAnchor()
{
    StackPtr a = make(8, "void:a");
    a->x = 300;
    a->y = 200;
    StackPtr b = make(8, "void:b");
    b->x = 250;
    b->y = 400;
    const QString clipboard = m_home->filePath("clipboard.zvx");
    // The blocks still belong to the two StackPtrs; the writer only reads through the pointers.
    QVERIFY(m_writer.writeProgram({a.get(), b.get()}, nullptr, nullptr, clipboard));

    // The first stack lands on the anchor and the others keep their distance from it. From (300,
    // 200) to (40, 60) is a shift of (-260, -140), which takes the second stack from (250, 400) to
    // (-10, 260). Negative coordinates are fine.
    QVERIFY(m_writer.readProgram(*m_workspace, clipboard, QPoint(40, 60)));
    QCOMPARE(m_workspace->heads().size(), size_t(2));
    QCOMPARE(QPoint(m_workspace->heads()[0]->x, m_workspace->heads()[0]->y), QPoint(40, 60));
    QCOMPARE(QPoint(m_workspace->heads()[1]->x, m_workspace->heads()[1]->y), QPoint(-10, 260));

    QTest::ignoreMessage(QtWarningMsg, "Can't open file");
    // A missing clipboard file ends in a warning in the log and a false result, and the stacks
    // pasted before stay as they are.
    QVERIFY(!m_writer.readProgram(*m_workspace, m_home->filePath("missing.zvx"), QPoint()));
    QCOMPARE(m_workspace->heads().size(), size_t(2));
}

void TestProjectFiles::pasteSkipsASecondStartHead()
{
    m_workspace->addStartHead();
    Block *start = m_workspace->findStartHead();
    Block *last = hang(start, make(8, "void:a"));
    hang(last, make(8, "void:b"));
    const QString clipboard = m_home->filePath("clipboard.zvx");
    QVERIFY(m_writer.writeProgram({start}, nullptr, nullptr, clipboard));

    // The workspace has its Start head already, so the one in the file is dropped and the
    // statements below it become a loose stack. Without a predecessor left, the first of them must
    // have a null prev.
    QVERIFY(m_writer.readProgram(*m_workspace, clipboard, QPoint(5, 5)));
    QCOMPARE(m_workspace->heads().size(), size_t(2));
    const Block *pasted = m_workspace->heads().back().get();
    QCOMPARE(pasted->signature, QString("void:a"));
    QCOMPARE(pasted->prev, nullptr);
    QCOMPARE(pasted->next->signature, QString("void:b"));
    // Only the Start head carried a position; the block that starts a chain in its
    // place lies at (0, 0), which becomes the anchor.
    QCOMPARE(QPoint(pasted->x, pasted->y), QPoint(5, 5));

    // With no Start head present the same text is taken whole, so it is the target workspace that
    // decides, not the file.
    Workspace empty;
    QVERIFY(m_writer.readProgram(empty, clipboard, QPoint(5, 5)));
    QCOMPARE(chainTypes(empty.findStartHead()), QList<int>({4, 8, 8}));
}

void TestProjectFiles::knownFunctionHeaderAddsNoEntry()
{
    buildProgram(*m_workspace);
    const QString path = m_home->filePath("functions.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    // The program is pasted into the workspace it came from. Its function is already in the
    // library, so no second entry appears, but the pasted header itself stays, which makes two
    // headers of one function.
    QVERIFY(m_writer.readProgram(*m_workspace, path));
    QCOMPARE(m_workspace->library().category(BlocksLibrary::MyBlocks).blocks.size(), size_t(1));
    QCOMPARE(m_workspace->functionHeaders().size(), 2);
}

void TestProjectFiles::variablesAreRestoredThroughTheLibrary()
{
    m_home->writeFile("vars.zvx", R"J({"heads": [], "variables": [
        {"Type": 1, "Name": "x", "Color": "#010203"},
        {"Type": 2, "Name": "x", "Color": "#010203"},
        {"Type": 5, "Name": "1bad", "Color": "#010203"},
        {"Type": 10, "Name": "sonar", "Color": "#aabbcc"}]})J");
    // The first x is taken, the second is refused as a duplicate even though its type differs, and
    // "1bad" is refused as a name. Two variables remain and two boxes were shown, yet the load as
    // a whole succeeds.
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("vars.zvx")));
    const QList<Variable> &variables = m_workspace->library().variables();
    QCOMPARE(variables.size(), 2);
    QCOMPARE(variables[0].colour, QColor(1, 2, 3));
    // Type 10 leads to the Sensors category, so a variable from a file is sorted by its type as it
    // is restored.
    QCOMPARE(variables[1].category, int(BlocksLibrary::Sensors));
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(m_dialogs->boxes[0].text,
             QString("Ошибка при создании переменной. Такое имя уже есть!"));
    QVERIFY(m_dialogs->boxes[1].text.startsWith("Некорректное имя переменной."));
}

void TestProjectFiles::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("error");
    // The system refuses each row for a reason of its own, and that errno has to reach the
    // message: a path through a plain file gives ENOTDIR, a missing folder ENOENT, a folder
    // without write permission EACCES.
    QTest::newRow("folder is a file") << "file" << ENOTDIR;
    QTest::newRow("folder missing") << "missing" << ENOENT;
    QTest::newRow("read-only folder") << "read-only" << EACCES;
}

// The system's reason alone does not say where: the save goes through a temporary file
// in the folder, so a read-only folder fails even though the project file is writable.
void TestProjectFiles::failedSaveIsReported()
{
    QFETCH(QString, folder);
    QFETCH(int, error);
    m_home->writeFile("file", "a file where a folder should be");
    m_home->writeFile("read-only/prog.zvx", "previous project");
    const QString path = m_home->filePath(folder + "/prog.zvx");
    // Others may read and enter as well, because the save may run under another user than the
    // owner, who still has to get through the home folder to the project.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(m_home->path(), open));
    // The project file is left writable for everybody, so only the folder can be the reason for a
    // refusal.
    QVERIFY(QFile::setPermissions(m_home->filePath("read-only/prog.zvx"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ReadOther | QFileDevice::WriteOther));
    QVERIFY(QFile::setPermissions(m_home->filePath("read-only"), open & ~QFileDevice::WriteOwner));
    bool saved = true;
    {
        // Root is not held back by permission bits, so the save runs without root's rights. The
        // object lives in this block only, which brings the rights back before the permissions are
        // changed again below.
        const UnprivilegedUser user;
        if (!user.active() && error == EACCES)
            QSKIP("root could not give up its privileges, so a read-only folder stays writable");
        saved = m_writer.saveProject(*m_workspace, path);
    }
    // Write permission is given back so that the contents of the folder can be removed again
    // afterwards.
    QVERIFY(QFile::setPermissions(m_home->filePath("read-only"), open));

    QVERIFY(!saved);
    // Holds for all three rows: whichever folder failed, the project in the read-only one must not
    // have been touched.
    QCOMPARE(readFile(m_home->filePath("read-only/prog.zvx")), QByteArray("previous project"));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("json file open error"));
    QCOMPARE(m_dialogs->boxes[0].text,
             qt_error_string(error) + "\n\nНе удается записать в папку "
                     + m_home->filePath(folder));
}

void TestProjectFiles::fullDiskKeepsTheOldProject_data()
{
    // The file is written in chunks of some tens of kilobytes: the disk fills up in the
    // first one, right after one, in a later one, or in the last one (whose short write
    // no later write would reveal). A negative room counts back from the file's size.
    QTest::addColumn<qint64>("room");
    QTest::newRow("in the first chunk") << qint64(4096);
    QTest::newRow("after a chunk") << qint64(65536);
    QTest::newRow("in a later chunk") << qint64(150000);
    QTest::newRow("in the last chunk") << qint64(-100);
}

void TestProjectFiles::fullDiskKeepsTheOldProject()
{
    QFETCH(qint64, room);
    const QString path = m_home->filePath("big.zvx");
    m_workspace->addStartHead();
    Block *last = m_workspace->findStartHead();
    // Two thousand statements make the file big enough to be written in several chunks; the size
    // check below guards the rows that count on that.
    for (int i = 0; i < 2000; ++i)
        last = hang(last, make(8, "void:Подождать %n секунд", "delay(%n*1000)"));
    // The first save runs without a limit, to learn the full size, against which a negative room
    // is counted.
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    const qint64 size = QFileInfo(path).size();
    // For a file of 400000 bytes, a room of -100 becomes 399900, so only the very end does not
    // fit.
    if (room < 0)
        room += size;
    QVERIFY(size > 2 * 150000);
    m_home->writeFile("big.zvx", "previous project");
    bool saved = true;
    {
        // A limit on file size makes the system refuse the write with EFBIG, so no disk has to be
        // filled. It ends with this block, before the results are examined.
        const FileSizeLimit limit{rlim_t(room)};
        saved = m_writer.saveProject(*m_workspace, path);
    }
    QVERIFY(!saved);
    QCOMPARE(readFile(path), QByteArray("previous project"));
    // The unfinished temporary file must be gone too: whatever begins with "big" in the folder is
    // the old project alone.
    QCOMPARE(QDir(m_home->path()).entryList({"big*"}, QDir::Files), QStringList{"big.zvx"});
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("json file open error"));
    QCOMPARE(m_dialogs->boxes[0].text,
             qt_error_string(EFBIG) + "\n\nНе удается записать файл " + path);
}

void TestProjectFiles::unreadableProjectLeavesWorkspaceAlone_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not json") << QByteArray("this is not a project");
    // This is valid JSON, but a project has to be an object at the top.
    QTest::newRow("json array") << QByteArray("[1, 2, 3]");
    QTest::newRow("truncated") << QByteArray("{\"heads\": [[{\"ObjectType\": 4");
}

void TestProjectFiles::unreadableProjectLeavesWorkspaceAlone()
{
    QFETCH(QByteArray, content);
    const QString path = m_home->filePath("broken.zvx");
    if (!content.isEmpty())
        m_home->writeFile("broken.zvx", content);
    // The workspace is filled first, so that there is something to lose. The sketch, the variables
    // and the functions are each checked, since a load that cleared any of them before parsing
    // would show up there.
    buildProgram(*m_workspace);
    const QString before = sketchOf(*m_workspace);

    QVERIFY(!m_writer.loadProject(*m_workspace, path));
    QCOMPARE(sketchOf(*m_workspace), before);
    QCOMPARE(m_workspace->library().variables().size(), 2);
    QCOMPARE(m_workspace->library().category(BlocksLibrary::MyBlocks).blocks.size(), size_t(1));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Открыть проект"));
    QVERIFY(m_dialogs->boxes[0].text.contains(path));
}

void TestProjectFiles::lateDamageLeavesTheOpenProgramAlone_data()
{
    // The damage is found only after most of the file has been read, its stacks built.
    Workspace workspace;
    // A data function runs before init() has prepared a workspace for the test, so it works on one
    // of its own.
    buildRichProgram(workspace);
    const QByteArray text = SketchWriter::projectText(workspace);
    // Members are written in sorted order, heads before variables. The last "ObjectType" is
    // therefore in the last stack, and the last "Name" in the variable list behind all of them.
    const int lastBlock = text.lastIndexOf("\"ObjectType\"");
    const int lastName = text.lastIndexOf("\"Name\": \"");
    QByteArray missingComma = text;
    // Removes the comma after the value of that last "ObjectType", so that two members follow each
    // other without a separator.
    missingComma.remove(text.indexOf(',', lastBlock), 1);
    QByteArray badCharacter = text;
    // The searched text is 9 characters long up to and including the opening quote, so the byte
    // goes in as the first one of the variable's name. 0xff occurs nowhere in valid UTF-8.
    badCharacter.insert(lastName + 9, '\xff');

    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut in its last stack") << text.left(lastBlock + 5);
    QTest::newRow("cut in the variables") << text.left(lastName + 3);
    QTest::newRow("garbage after the end") << text + "x";
    QTest::newRow("a second document after it") << text + "{}";
    QTest::newRow("a comma missing in its last stack") << missingComma;
    QTest::newRow("invalid UTF-8 in the last variable") << badCharacter;
}

void TestProjectFiles::lateDamageLeavesTheOpenProgramAlone()
{
    QFETCH(QByteArray, content);
    // Makes sure that the row really is damaged. If the writer's format changed and a cut no
    // longer hit its mark, the test would otherwise check an intact file.
    QVERIFY(QJsonDocument::fromJson(content).isNull());
    m_home->writeFile("damaged.zvx", content);
    const QString path = m_home->filePath("damaged.zvx");
    buildProgram(*m_workspace);
    const QByteArray before = SketchWriter::projectText(*m_workspace);
    const QString sketch = sketchOf(*m_workspace);
    // Revision and modified flag are noted as well, because a load that changed the program and
    // then put it back would leave the text the same but not the revision.
    const quint64 revision = m_workspace->revision();
    const bool modified = m_workspace->isModified();

    QVERIFY(!m_writer.loadProject(*m_workspace, path));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Открыть проект"));
    QCOMPARE(m_dialogs->boxes[0].text,
             "Не удалось открыть проект\n" + path + "\n\nЭто не файл проекта.");
    // Pasting the file as a clipboard adds nothing either.
    QVERIFY(m_writer.readProgram(*m_workspace, path, QPoint(5, 5)));

    // Compared after both the refused load and the paste, so neither may leave a trace.
    QCOMPARE(SketchWriter::projectText(*m_workspace), before);
    QCOMPARE(sketchOf(*m_workspace), sketch);
    QCOMPARE(m_workspace->revision(), revision);
    QCOMPARE(m_workspace->isModified(), modified);
    QCOMPARE(m_workspace->library().category(BlocksLibrary::MyBlocks).blocks.size(), size_t(1));
    // Still the one box from the load: the paste of a damaged clipboard tells the user nothing.
    QCOMPARE(m_dialogs->boxes.size(), 1);
}

void TestProjectFiles::membersReadTheSameInAnyOrder_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QByteArray>("earlier");
    const QStringList written{
            "commit_hash", "functionHeaders", "heads", "studio_version", "variables"};
    QTest::newRow("as written") << written << QByteArray();
    QTest::newRow("reversed")
            << QStringList{"variables", "studio_version", "heads", "functionHeaders", "commit_hash"}
            << QByteArray();
    // Leaves out studio_version, so this row also shows that the member is not needed for reading.
    QTest::newRow("heads last")
            << QStringList{"variables", "functionHeaders", "commit_hash", "heads"} << QByteArray();
    QTest::newRow("unknown members between")
            << QStringList{"functionHeaders", "x", "heads", "y", "variables"} << QByteArray();
    // These members come first and are followed by the real ones of the same name. Nothing called
    // junk may remain, neither a stack nor a variable nor a function in the library.
    QTest::newRow("earlier members replaced")
            << written
            << QByteArray(
                       R"J("heads": [[{"ObjectType": 4}, {"ObjectType": 8, "CodeCall": "junk()"}],
                                        [{"ObjectType": 9}]],
                              "variables": [{"Name": "junk", "Type": 1}],
                              "functionHeaders": [{"ObjectType": 16, "SignatureString": "void:junk"}])J");
}

void TestProjectFiles::membersReadTheSameInAnyOrder()
{
    QFETCH(QStringList, keys);
    QFETCH(QByteArray, earlier);
    buildRichProgram(*m_workspace);
    const QString path = m_home->filePath("written.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, path));
    QJsonObject document = readDocument(path);
    // The unknown members contain a "heads" of their own and something that looks like a stack. A
    // reader that matched names or blocks at any depth would take them for part of the program.
    document.insert("x", QJsonObject{{"heads", QJsonArray{QJsonArray{1}}}});
    document.insert("y", QJsonArray{QJsonArray{QJsonObject{{"ObjectType", 4}}}});
    m_home->writeFile("reordered.zvx", reorderedText(document, keys, earlier));

    // The reference goes through a load as well, because loading may adjust what was saved: the
    // rich program has a stack at INT_MIN, and damagedFilesAreHandled expects loaded stacks to lie
    // within a million of the origin.
    Workspace original;
    QVERIFY(m_writer.loadProject(original, path));
    Workspace reordered;
    QVERIFY(m_writer.loadProject(reordered, m_home->filePath("reordered.zvx")));
    QCOMPARE(SketchWriter::projectText(reordered), SketchWriter::projectText(original));
    QCOMPARE(sketchOf(reordered), sketchOf(original));
    QCOMPARE(reordered.library().category(BlocksLibrary::MyBlocks).blocks.size(),
             original.library().category(BlocksLibrary::MyBlocks).blocks.size());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestProjectFiles::specialFilesAreNoProjects_data()
{
    QTest::addColumn<QString>("device"); // empty: a FIFO
    QTest::addColumn<bool>("linked");
    for (const SpecialFileKind &kind : specialFileKinds())
        QTest::newRow(kind.name) << kind.device << kind.linked;
}

// A FIFO would block the program before its window appears, /dev/zero would be read until
// memory runs out; the child that reads them must end at once.
void TestProjectFiles::specialFilesAreNoProjects()
{
    QFETCH(QString, device);
    QFETCH(bool, linked);
    const QString path = m_home->filePath("special.zvx");
    QVERIFY(makeSpecialFile(path, device, linked));
    buildProgram(*m_workspace);
    const QString before = sketchOf(*m_workspace);
    // The child counts on exactly one box from its own load, so there must be none before.
    QVERIFY(m_dialogs->boxes.isEmpty());

    // The three conditions are folded into one number because that is all the child hands back: 1
    // means refused, told in one box, and the program unchanged.
    const std::optional<int> refused = resultInChild([&] {
        const bool opened = m_writer.loadProject(*m_workspace, path);
        const bool told = m_dialogs->boxes.size() == 1
                          && m_dialogs->boxes[0].text.endsWith("Это не файл проекта.");
        return int(!opened && told && sketchOf(*m_workspace) == before);
    });
    QCOMPARE(refused, std::optional<int>(1));
    const std::optional<int> notPasted = resultInChild([&] {
        QTest::ignoreMessage(QtWarningMsg, "Can't open file");
        return int(!m_writer.readProgram(*m_workspace, path, QPoint()));
    });
    QCOMPARE(notPasted, std::optional<int>(1));
    // The path must still lead to the special file; neither reading attempt may have replaced or
    // removed it.
    QVERIFY(isSpecial(path));
}

void TestProjectFiles::damagedFilesAreHandled_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty object") << QByteArray("{}");
    // Each row from here on is well-formed JSON with contents that make no sense. Such files are
    // opened with whatever can be used, unlike the malformed texts in the tests above, which are
    // refused.
    QTest::newRow("wrong types") << QByteArray(
            R"J({"heads": {"a": 1}, "variables": "x", "functionHeaders": 5})J");
    QTest::newRow("wrong block types") << QByteArray(
            R"J({"heads": [[{"ObjectType": "8", "SignatureString": 5, "CodeCall": [], "MainColor": {},
                "Position_x": "a", "Args": 3}], 7, [1, "b", null]]})J");
    QTest::newRow("unknown object types") << QByteArray(
            R"J({"heads": [[{"ObjectType": 99, "SignatureString": "void:x %int", "CodeCall": "%"},
                           {"ObjectType": -5, "SignatureString": "q:%zz %", "CodeCall": "%%%"}]]})J");
    QTest::newRow("bars without an open body") << QByteArray(
            R"J({"heads": [[{"ObjectType": 13}, {"ObjectType": 14}, {"ObjectType": 8, "CodeCall": "f()"}]]})J");
    QTest::newRow("bodies never closed") << QByteArray(
            R"J({"heads": [[{"ObjectType": 4}, {"ObjectType": 0, "CodeCall": "while(1) {"},
                           {"ObjectType": 2, "CodeCall": "if(1) {"}, {"ObjectType": 16}]]})J");
    // Three arguments meet a signature with a single slot, so two of them have no place to go.
    QTest::newRow("more args than slots") << QByteArray(
            R"J({"heads": [[{"ObjectType": 8, "SignatureString": "void:f %int", "CodeCall": "f(%d)",
                "Args": [{"ObjectType": 15, "LineEditText": "1"}, {"ObjectType": 15}, {"ObjectType": 3}]}]]})J");
    // The code asks for two values that no slot supplies, and ends in a lone percent sign.
    QTest::newRow("more placeholders than slots") << QByteArray(
            R"J({"heads": [[{"ObjectType": 4}, {"ObjectType": 8, "SignatureString": "void:f", "CodeCall": "f(%d, %s, %"}]]})J");
    QTest::newRow("unknown slot types") << QByteArray(
            R"J({"heads": [[{"ObjectType": 8, "SignatureString": "void:f %Motor %", "CodeCall": "f(%d)",
                "Args": [{"ObjectType": 15, "SignatureString": "Motor:", "LineEditText": "\"x"}]}]]})J");
    QTest::newRow("header with odd parameters") << QByteArray(
            R"J({"heads": [[{"ObjectType": 16, "SignatureString": "void:f %int %int", "Args": [{"ObjectType": 15}]}]],
                "functionHeaders": [{"ObjectType": 16, "SignatureString": "void:f %int",
                                     "Args": [{"ObjectType": 3, "SignatureString": "int"}]}, {}]})J");
    // The first stack sits on the limits of int, the second far outside them, where a plain
    // conversion from double to int would be undefined.
    QTest::newRow("huge positions") << QByteArray(
            R"J({"heads": [[{"ObjectType": 8, "Position_x": 2147483647, "Position_y": -2147483648}],
                          [{"ObjectType": 8, "Position_x": 1e300, "Position_y": -1e300}]]})J");

    QByteArray deep = R"J({"ObjectType": 12, "SignatureString": "n:%n", "CodeCall": "(%n)"})J";
    // Every turn wraps the previous text in one more block, which gives 301 blocks inside each
    // other and tries out whatever walks arguments by recursion.
    for (int i = 0; i < 300; ++i)
        deep = R"J({"ObjectType": 12, "SignatureString": "n:%n", "CodeCall": "(%n)", "Args": [)J"
               + deep + "]}";
    QTest::newRow("deep argument tree") << QByteArray(R"J({"heads": [[)J" + deep + "]]}");

    QByteArray chain = R"J({"ObjectType": 4})J";
    // Every third turn adds an if with its bar, the others a statement: 6667 pairs and 13333
    // statements make 26668 blocks with the Start head, all in one chain.
    for (int i = 0; i < 20000; ++i)
        chain += i % 3 ? R"J(, {"ObjectType": 8, "CodeCall": "f()"})J"
                       : R"J(, {"ObjectType": 1}, {"ObjectType": 13})J";
    QTest::newRow("long chain") << QByteArray(R"J({"heads": [[)J" + chain + "]]}");

    QByteArray heads = R"J([{"ObjectType": 8}])J";
    // Together with the first one these are 20001 separate stacks, where work that grows with the
    // square of their number would be felt.
    for (int i = 0; i < 20000; ++i)
        heads += R"J(, [{"ObjectType": 9, "SignatureString": "bool:  %a < %a  ", "Position_x": 5}])J";
    QTest::newRow("many heads") << QByteArray(R"J({"heads": [)J" + heads + "]}");
}

void TestProjectFiles::damagedFilesAreHandled()
{
    QFETCH(QByteArray, content);
    m_home->writeFile("damaged.zvx", content);
    // Loading has to succeed for every row; the rest checks that the resulting program can be used
    // like any other.
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("damaged.zvx")));

    const QString sketch = sketchOf(*m_workspace);
    // The sketch must be complete to its last line, also for rows without a Start head.
    QVERIFY(sketch.endsWith("void loop () { }"));
    QVERIFY(m_writer.saveProject(*m_workspace, m_home->filePath("again.zvx")));
    // The result does not matter, only that the search gets through blocks that came from odd
    // data.
    Workspace::hitTestList(m_workspace->heads(), 10, 10);
    // However extreme the number in the file, a loaded stack stays within a million of the origin
    // horizontally, far enough from the limits of int for further arithmetic on positions.
    for (const StackPtr &head : m_workspace->heads())
        QVERIFY(head->x >= -1000000 && head->x <= 1000000);
    // Stacks are removed one by one, so the chain of 26668 blocks and the deep argument tree also
    // have to come apart without trouble.
    while (!m_workspace->isEmpty())
        m_workspace->deleteStack(m_workspace->heads().back().get());
}

void TestProjectFiles::barsNeverBelongToAnotherStack()
{
    m_home->writeFile("split.zvx", R"J({"heads": [[{"ObjectType": 1, "Position_x": 10}],
                                                  [{"ObjectType": 14}, {"ObjectType": 13}]]})J");
    QVERIFY(m_writer.loadProject(*m_workspace, m_home->filePath("split.zvx")));
    // The second stack consists of an else bar and this closing bar. The only body left open is in
    // the first stack, and it must not be taken as their owner.
    Block *end = m_workspace->heads()[1]->next;
    QCOMPARE(end->owner, nullptr);
    // With the first stack deleted, an owner pointing into it would now dangle, and the hit test
    // below would follow it.
    m_workspace->deleteStack(m_workspace->heads()[0].get());
    // Gives the bar an area by hand, so that the point one pixel inside its corner hits it. Having
    // no owner, the bar answers for itself.
    end->width = end->height = 10;
    QCOMPARE(end->hitTest(end->x + 1, end->y + 1), end);
}

void TestProjectFiles::pastedProgramLoadsBackTheSame_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("fuzz finding") << readFile(
            QStringLiteral(ZOLVEX_FIXTURES "/fuzz/labelled_slot_pasted.zvx"));
    // The slot repeats the function's whole signature and has a slot of its own, where a parameter
    // would be expected.
    QTest::newRow("labelled slot of a function's header") << QByteArray(R"J({"heads": [[
        {"ObjectType": 16, "SignatureString": "int:twice %int", "CodeCall": "twice(%d)",
         "Position_x": 400, "Args": [{"ObjectType": 15, "SignatureString": "int:twice %int",
                                      "Args": [{"ObjectType": 15, "SignatureString": "int:"}]}]},
        {"ObjectType": 13}]]})J");
    QTest::newRow("slot with slots of its own") << QByteArray(R"J({"heads": [[
        {"ObjectType": 16, "SignatureString": "void:f", "CodeCall": "f()"},
        {"ObjectType": 8, "SignatureString": "void:Подождать %n секунд", "CodeCall": "delay(%n*1000)",
         "Args": [{"ObjectType": 15, "SignatureString": "n:x %n", "LineEditText": "2",
                   "Args": [{"ObjectType": 15, "LineEditText": "3"}]}]},
        {"ObjectType": 13}]]})J");
    QTest::newRow("slot of an unknown type in a typed slot") << QByteArray(R"J({"heads": [[
        {"ObjectType": 16, "SignatureString": "void:f", "CodeCall": "f()"},
        {"ObjectType": 8, "SignatureString": "void:pin %int", "CodeCall": "p(%d)",
         "Args": [{"ObjectType": 15, "SignatureString": "zz:label %int", "LineEditText": "1"}]},
        {"ObjectType": 13}]]})J");
    // A block of type 15 normally sits in a slot; here it stands in the chain, with a signature, a
    // slot and a typed text.
    QTest::newRow("slot placeholder as a statement") << QByteArray(R"J({"heads": [[
        {"ObjectType": 16, "SignatureString": "void:f", "CodeCall": "f()"},
        {"ObjectType": 15, "SignatureString": "int:a %int", "LineEditText": "7"},
        {"ObjectType": 13}]]})J");
    // A second Start head turns up behind the else, while the if-else is still open. The closing
    // bar after it must get the same owner from the paste as from the reload.
    QTest::newRow("bodies after a Start head") << QByteArray(R"J({"heads": [[
        {"ObjectType": 4}, {"ObjectType": 2, "CodeCall": "if(1) {"},
        {"ObjectType": 15, "SignatureString": "int:a %int", "LineEditText": "7"},
        {"ObjectType": 14}, {"ObjectType": 4}, {"ObjectType": 13}]]})J");
}

// Whatever a paste takes must be what a file keeps: the program pasted beside a Start head
// is saved and loaded back with the same sketch, the same file and the same bodies, and
// an open of the text takes it too.
void TestProjectFiles::pastedProgramLoadsBackTheSame()
{
    QFETCH(QByteArray, text);
    m_home->writeFile("clipboard.zvx", text);
    const QString clipboard = m_home->filePath("clipboard.zvx");
    // The Start head is there first, so one in the pasted text is dropped, as
    // pasteSkipsASecondStartHead shows.
    m_workspace->addStartHead();
    QVERIFY(m_writer.readProgram(*m_workspace, clipboard, QPoint(40, 60)));
    // Without this, a paste that took nothing would pass all the comparisons below.
    QVERIFY(m_workspace->heads().size() > 1);
    const QString saved = m_home->filePath("saved.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, saved));

    Workspace reloaded;
    QVERIFY(m_writer.loadProject(reloaded, saved));
    QCOMPARE(sketchOf(reloaded), sketchOf(*m_workspace));
    // One save is enough to reach a stable form: loading the file and writing it again gives the
    // same bytes.
    QCOMPARE(SketchWriter::projectText(reloaded), readFile(saved));
    // The sketch could be equal even if a bar belonged to another block, so owners are compared by
    // their places in the chains.
    QCOMPARE(ownersOf(reloaded), ownersOf(*m_workspace));
    Workspace opened;
    QVERIFY(m_writer.loadProject(opened, clipboard));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestProjectFiles::fuzzFindingsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("fixture");
    const QDir folder(QStringLiteral(ZOLVEX_FIXTURES "/fuzz"));
    // Every .zvx file in the folder becomes a row named after it, so a new case needs only a new
    // file there.
    for (const QString &name : folder.entryList({"*.zvx"}, QDir::Files))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestProjectFiles::fuzzFindingsReadBackUnchanged()
{
    QFETCH(QString, fixture);
    QVERIFY(m_writer.loadProject(*m_workspace, fixture));
    const QString sketch = sketchOf(*m_workspace);
    const QString saved = m_home->filePath("saved.zvx");
    QVERIFY(m_writer.saveProject(*m_workspace, saved));

    Workspace reloaded;
    QVERIFY(m_writer.loadProject(reloaded, saved));
    // Only the sketch is compared here, so the second file may differ from the fixture in its
    // bytes as long as the code it stands for is the same.
    QCOMPARE(sketchOf(reloaded), sketch);
}

void TestProjectFiles::deepBodiesKeepTheSketchLinear()
{
    // Thirty thousand bodies opened inside each other: lines stop moving right at some
    // depth instead of growing without end.
    QVERIFY(m_writer.loadProject(
            *m_workspace, QStringLiteral(ZOLVEX_FIXTURES "/fuzz/deep_bodies_sketch_overflow.zvx")));
    const QString sketch = sketchOf(*m_workspace);
    const QStringList lines = sketch.split('\n');
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, int(line.size()));
    // Shows that the bodies really reached the sketch; a short one would meet the width check
    // without proving anything.
    QVERIFY(lines.size() > 30000);
    // With four more spaces for every level, the innermost of 30000 bodies would start at column
    // 120000 and the indentation alone would come to some 1.8 billion characters.
    QVERIFY2(widest < 200, qPrintable(QString::number(widest)));
}

QTEST_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
