#include "SampleSketch.h"

#include "library/BlocksLibrary.h"
#include "library/Catalogue.h"
#include "project/ExampleIndex.h"
#include "project/SketchWriter.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestSession.h"
#include "workspace/Workspace.h"

#include <QtTest>

// The example programs that come with the program: their index, their blocks and their
// sketches.

namespace {

const QString sourceFolder = QStringLiteral(ZOLVEX_EXAMPLES);

QList<ExampleIndex::Example> examples(const QString &language = QStringLiteral("ru"))
{
    return ExampleIndex(sourceFolder, language).examples();
}

// One row per example of the index.
void addExampleRows()
{
    QTest::addColumn<QString>("path");
    for (const ExampleIndex::Example &example : examples())
        QTest::newRow(qPrintable(QFileInfo(example.path).fileName())) << example.path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sameLook(const Block &block, const Block &entry)
{
    return block.signature == entry.signature && block.codeCall == entry.codeCall
           && block.view.mainColor == entry.view.mainColor;
}

// Whether the palette offers the block as it is: a built-in entry, a variable or function of
// the program (a function's definition header looks like its entry), or a parameter of one
// of the program's functions.
bool offeredByPalette(const Block &block, const Workspace &workspace)
{
    const int type
            = block.objectType == Block::FunctionHeader ? int(Block::Call) : block.objectType;
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &entry : workspace.library().category(category).blocks) {
            if (entry->objectType == type && sameLook(block, *entry))
                return true;
        }
    }
    for (const Block *header : workspace.functionHeaders()) {
        for (int i = 0; i < header->argCount(); ++i) {
            if (block.objectType == Block::VariableBlock && sameLook(block, *header->getArg(i)))
                return true;
        }
    }
    return false;
}

// What is wrong with the blocks of the argument tree of `block`, one line each.
void checkTree(const Block &block, const Workspace &workspace, QStringList &problems)
{
    const bool placeholder = block.objectType == Block::SlotPlaceholder
                             && block.view.mainColor == QColor(100, 142, 228);
    const bool bar
            = block.isBar() && block.owner && block.view.mainColor == block.owner->view.mainColor;
    if (!placeholder && !bar && !offeredByPalette(block, workspace))
        problems.append(block.signature);
    for (int i = 0; i < block.argCount(); ++i)
        checkTree(*block.getArg(i), workspace, problems);
}

// The signatures of every block of the program, in its chains and slots.
void collectSignatures(const Block &block, QSet<QString> &signatures)
{
    signatures.insert(block.signature);
    for (int i = 0; i < block.argCount(); ++i)
        collectSignatures(*block.getArg(i), signatures);
}

} // namespace

class TestExamples : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void indexNamesEveryExampleInBothLanguages();
    void textMissingInALanguageIsRussian();
    void exampleLoadsWithoutMessage_data() { addExampleRows(); }
    void exampleLoadsWithoutMessage();
    void exampleReadsBackUnchanged_data() { addExampleRows(); }
    void exampleReadsBackUnchanged();
    void exampleIsBuiltFromPaletteBlocks_data() { addExampleRows(); }
    void exampleIsBuiltFromPaletteBlocks();
    void exampleConvertsWithZvx2ino_data() { addExampleRows(); }
    void exampleConvertsWithZvx2ino();
    void examplesUseEveryPaletteCategory();

private:
    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    std::unique_ptr<WindowTestSession> m_session;
};

void TestExamples::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
}

void TestExamples::cleanup()
{
    m_session.reset();
}

void TestExamples::indexNamesEveryExampleInBothLanguages()
{
    const QList<ExampleIndex::Example> russian = examples(QStringLiteral("ru"));
    const QList<ExampleIndex::Example> english = examples(QStringLiteral("en"));
    QVERIFY(russian.size() >= 12);
    QCOMPARE(english.size(), russian.size());
    QStringList files;
    for (int i = 0; i < russian.size(); ++i) {
        QVERIFY2(QFileInfo(russian[i].path).isFile(), qPrintable(russian[i].path));
        files.append(QFileInfo(russian[i].path).fileName());
        QCOMPARE(english[i].path, russian[i].path);
        for (const ExampleIndex::Example *example : {&russian[i], &english[i]}) {
            QVERIFY2(!example->title.isEmpty(), qPrintable(files.last()));
            // One sentence.
            QVERIFY2(example->description.endsWith(QLatin1Char('.'))
                             && !example->description.chopped(1).contains(QStringLiteral(". ")),
                     qPrintable(example->description));
        }
        QVERIFY2(english[i].title != russian[i].title, qPrintable(english[i].title));
    }
    // Every project of the folder is listed, once.
    files.sort();
    QCOMPARE(files, QDir(sourceFolder).entryList({QStringLiteral("*.zvx")}, QDir::Files));
}

// An index edited by hand may lack a language: the Russian text, written first, stands in.
void TestExamples::textMissingInALanguageIsRussian()
{
    home().writeFile("examples/index.json",
                     R"({"examples": [{"file": "a.zvx", "title": {"ru": "Мигалка", "en": "Blink"},
                                       "description": {"ru": "Мигает."}}]})");
    const QList<ExampleIndex::Example> english
            = ExampleIndex(home().filePath("examples"), "en").examples();
    QCOMPARE(english.size(), 1);
    QCOMPARE(english[0].path, home().filePath("examples/a.zvx"));
    QCOMPARE(english[0].title, QString("Blink"));
    QCOMPARE(english[0].description, QString("Мигает."));
}

void TestExamples::exampleLoadsWithoutMessage()
{
    QFETCH(QString, path);
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    QCOMPARE(dialogs().texts(), QStringList());
    QVERIFY(workspace.findStartHead());
    QVERIFY(workspace.findStartHead()->next);
}

// Saved again, an example gives the very bytes of its file: nothing is lost or changed by
// reading it, and the file is exactly what the program writes.
void TestExamples::exampleReadsBackUnchanged()
{
    QFETCH(QString, path);
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    QCOMPARE(SketchWriter::projectText(workspace), readFile(path));
}

void TestExamples::exampleIsBuiltFromPaletteBlocks()
{
    QFETCH(QString, path);
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    QStringList problems;
    for (const StackPtr &head : workspace.heads()) {
        for (const Block *block = head.get(); block; block = block->next)
            checkTree(*block, workspace, problems);
    }
    QCOMPARE(problems, QStringList());
}

void TestExamples::exampleConvertsWithZvx2ino()
{
    QFETCH(QString, path);
    QProcess converter;
    converter.start(QStringLiteral(ZVX2INO), {path});
    QVERIFY(converter.waitForFinished(60000));
    QCOMPARE(converter.exitCode(), 0);
    QCOMPARE(converter.readAllStandardError(), QByteArray());
    const QString sketch = projectSketch(path, QStringLiteral("Arduino Uno"));
    QVERIFY(sketch.startsWith(QStringLiteral("#define ARDUINO_UNO 1\n")));
    QCOMPARE(QString::fromUtf8(converter.readAllStandardOutput()), sketch);
}

// Between them the examples use a block of every built-in category and a function of the
// user's own.
void TestExamples::examplesUseEveryPaletteCategory()
{
    QSet<QString> used;
    bool ownFunction = false;
    for (const ExampleIndex::Example &example : examples()) {
        Workspace workspace;
        QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, example.path));
        for (const StackPtr &head : workspace.heads()) {
            for (const Block *block = head.get(); block; block = block->next)
                collectSignatures(*block, used);
        }
        ownFunction = ownFunction || !workspace.functionHeaders().isEmpty();
    }
    for (int category = 0; category < BlocksLibrary::MyBlocks; ++category) {
        bool categoryUsed = false;
        for (const Catalogue::Entry &entry : Catalogue::entries(category))
            categoryUsed = categoryUsed || used.contains(Catalogue::signature(entry));
        QVERIFY2(categoryUsed, qPrintable(QString::number(category)));
    }
    QVERIFY(ownFunction);
}

QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
