#include "SampleSketch.h"

#include "base/app/Preferences.h"
#include "base/app/Translations.h"
#include "base/blocks/Catalogue.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/ExampleIndex.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/SaveLoadPanel.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/WindowDriver.h"
#include "support/WindowTestSession.h"
#include "support/WindowTitle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

// The example programs that come with the program: their index, their blocks, their
// sketches, and opening them from the save/load panel of the window.

namespace {

// The macro has to be defined by the build as a string literal, since QStringLiteral takes nothing
// else.
const QString sourceFolder = QStringLiteral(ZOLVEX_EXAMPLES);
// The whole title of a window that has no project path. The version is part of it, so a new
// version number has to be entered here too.
const QString baseTitle = QStringLiteral("Zolvex Studio 2.1.4");

// The position of an example in this list is also the number that a test puts into
// dialogs().chosen to pick it.
QList<ExampleIndex::Example> examples(const QString &language = QStringLiteral("ru"))
{
    return ExampleIndex(sourceFolder, language).examples();
}

// One row per example of the index.
void addExampleRows()
{
    // QtTest runs a _data slot before init(), when there is no session yet, so the rows may depend
    // on nothing but the source folder.
    QTest::addColumn<QString>("path");
    // The file name becomes the row's tag, which names the example in a failure and lets a single
    // one be run from the command line.
    for (const ExampleIndex::Example &example : examples())
        QTest::newRow(qPrintable(QFileInfo(example.path).fileName())) << example.path;
}

// Opened without QIODevice::Text, so line ends are not translated and the result can be compared
// byte for byte. A file that cannot be opened gives an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Arguments are left out of the comparison: a block with filled slots still matches its entry with
// empty ones, and checkTree() judges what is in the slots separately.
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
    // A definition header has an object type of its own, while the palette offers the function as
    // a Call; without this mapping the type test below would turn down a header whatever its look.
    const int type
            = block.objectType == Block::FunctionHeader ? int(Block::Call) : block.objectType;
    // The library asked is the one of the loaded workspace, and the loop covers its categories up
    // to the last, so the program's own variables and functions are found along with the built-in
    // blocks.
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &entry : workspace.library().category(category).blocks) {
            if (entry->objectType == type && sameLook(block, *entry))
                return true;
        }
    }
    // A parameter is known from the header of its function. Any header of the program will do: the
    // block is not traced back to the function it stands in.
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
    // An empty slot is not looked up in the palette as long as it has this colour; in another
    // colour it has to pass offeredByPalette() like the rest.
    const bool placeholder = block.objectType == Block::SlotPlaceholder
                             && block.view.mainColor == QColor(100, 142, 228);
    // A bar is accepted as a part of the block that owns it, which shows in the shared colour. The
    // owner is tested before its colour is read, as a bar may have none.
    const bool bar
            = block.isBar() && block.owner && block.view.mainColor == block.owner->view.mainColor;
    if (!placeholder && !bar && !offeredByPalette(block, workspace))
        problems.append(block.signature);
    // The descent goes on below a block that was already reported, so one unknown block does not
    // hide another in its slots. Blocks that follow in the chain are left to the caller.
    for (int i = 0; i < block.argCount(); ++i)
        checkTree(*block.getArg(i), workspace, problems);
}

// The signatures of every block of the program, in its chains and slots.
void collectSignatures(const Block &block, QSet<QString> &signatures)
{
    // Goes down through the arguments only; the caller walks the chain by `next`. Being a set, the
    // result holds a repeated signature once.
    signatures.insert(block.signature);
    for (int i = 0; i < block.argCount(); ++i)
        collectSignatures(*block.getArg(i), signatures);
}

QByteArray indexText(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("examples"), entries}}).toJson();
}

// An entry of an index naming `file`, with its texts in Russian.
QJsonObject entry(const QJsonValue &file, const QString &title = QStringLiteral("Пример"))
{
    return QJsonObject{{QStringLiteral("file"), file},
                       {QStringLiteral("title"), QJsonObject{{QStringLiteral("ru"), title}}},
                       {QStringLiteral("description"),
                        QJsonObject{{QStringLiteral("ru"), QStringLiteral("Мигает.")}}}};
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
    void exampleOpensInEnglish_data() { addExampleRows(); }
    void exampleOpensInEnglish();
    void exampleConvertsWithZvx2ino_data() { addExampleRows(); }
    void exampleConvertsWithZvx2ino();
    void examplesUseEveryPaletteCategory();
    void examplesButtonListsTheExamples_data();
    void examplesButtonListsTheExamples();
    void chosenExampleOpensAsNewProgram();
    void savingAnExampleAsksForANewPath();
    void unsavedWorkIsSettledFirst();
    void cancelledListChangesNothing();
    void missingExamplesAreReported();
    void onlyFilesOfTheFolderAreListed_data();
    void onlyFilesOfTheFolderAreListed();
    void examplesButtonOffersOnlyExamples();
    void longTextsAreCut_data();
    void longTextsAreCut();
    void specialIndexListsNothing_data();
    void specialIndexListsNothing();
    void indexLargerThanTheBoundListsNothing_data();
    void indexLargerThanTheBoundListsNothing();

private:
    // An examples folder in the home, with an example, one in a folder of its own, links
    // into and out of the folder, a FIFO and an endless device, and a project beside it.
    void makeExamplesFolder() const;
    QString examplesFolder() const { return home().filePath(QStringLiteral("examples")); }
    // Writes the index of the examples folder with `entries`.
    void writeIndex(const QJsonArray &entries) const;
    QList<ExampleIndex::Example> listedExamples() const
    {
        return ExampleIndex(examplesFolder(), QStringLiteral("ru")).examples();
    }
    // The main window as the program makes it, its examples beside its executable.
    void openWindow();
    // A click on the "Примеры" button of the save/load panel, open in the window.
    void clickExamples(const QString &caption = QStringLiteral("Примеры"));
    static void clickButton(QWidget &window, const QString &caption);
    UI_Manager &manager() const { return m_window->uiManager(); }
    Workspace &workspace() const { return manager().workspace(); }

    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    // Declared before m_window, so that it is destroyed after it: members go in reverse order, and
    // the window is meant to live inside its session. cleanup() keeps the same order.
    std::unique_ptr<WindowTestSession> m_session;
    std::unique_ptr<MainWindow> m_window;
};

void TestExamples::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
}

void TestExamples::cleanup()
{
    m_window.reset();
    m_session.reset();
}

void TestExamples::openWindow()
{
    m_window = std::make_unique<MainWindow>(QString());
    clickPanelTab(manager(), SaveLoadTab);
}

void TestExamples::clickExamples(const QString &caption)
{
    // A child of a hidden window counts as invisible, so without show() the check in clickButton()
    // would fail. The tab of the panel was already opened by openWindow().
    m_window->show();
    clickButton(*m_window, caption);
}

void TestExamples::clickButton(QWidget &window, const QString &caption)
{
    // Buttons are told apart by their caption alone, so a translated window needs the translated
    // caption. With several equal captions the last one found is clicked.
    QPushButton *found = nullptr;
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == caption)
            found = button;
    }
    QVERIFY2(found && found->isVisible(), qPrintable(caption));
    // The click is delivered directly and the scripted dialogs need no user, so the tests read the
    // outcome right after this returns.
    QTest::mouseClick(found, Qt::LeftButton);
}

void TestExamples::indexNamesEveryExampleInBothLanguages()
{
    const QList<ExampleIndex::Example> russian = examples(QStringLiteral("ru"));
    const QList<ExampleIndex::Example> english = examples(QStringLiteral("en"));
    QVERIFY(russian.size() >= 12);
    // Has to come before the loop, which uses one index for both lists.
    QCOMPARE(english.size(), russian.size());
    QStringList files;
    for (int i = 0; i < russian.size(); ++i) {
        QVERIFY2(QFileInfo(russian[i].path).isFile(), qPrintable(russian[i].path));
        files.append(QFileInfo(russian[i].path).fileName());
        QCOMPARE(english[i].path, russian[i].path);
        // A description such as "Blinks. Stops." ends with a full stop, but with its last
        // character chopped it still contains ". " and fails. "Waits 0.5 s." passes, because no
        // space follows the inner dot.
        for (const ExampleIndex::Example *example : {&russian[i], &english[i]}) {
            QVERIFY2(!example->title.isEmpty(), qPrintable(files.last()));
            // One sentence.
            QVERIFY2(example->description.endsWith(QLatin1Char('.'))
                             && !example->description.chopped(1).contains(QStringLiteral(". ")),
                     qPrintable(example->description));
        }
        // Equal titles are what a missing English title would give, since the Russian one then
        // stands in for it.
        QVERIFY2(english[i].title != russian[i].title, qPrintable(english[i].title));
    }
    // Every project of the folder is listed, once.
    files.sort();
    // The index may keep any order, so its names are sorted to meet the listing, which QDir sorts
    // by name unless told otherwise. A project listed twice makes the first list longer and fails
    // here.
    QCOMPARE(files, QDir(sourceFolder).entryList({QStringLiteral("*.zvx")}, QDir::Files));
}

// An index edited by hand may lack a language: the Russian text, written first, stands in.
void TestExamples::textMissingInALanguageIsRussian()
{
    home().writeFile("examples/index.json",
                     R"({"examples": [{"file": "a.zvx", "title": {"ru": "Мигалка", "en": "Blink"},
                                       "description": {"ru": "Мигает."}}]})");
    home().writeFile("examples/a.zvx", readFile(sourceFolder + "/01-blink.zvx"));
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
    // Loading may succeed and still show a message, so the return value alone is not enough.
    QCOMPARE(dialogs().texts(), QStringList());
    QVERIFY(workspace.findStartHead());
    // A Start head with nothing below it would load as well, but would be no example.
    QVERIFY(workspace.findStartHead()->next);
}

// Saved again, an example gives the very bytes of its file: nothing is lost or changed by
// reading it, and the file is exactly what the program writes.
void TestExamples::exampleReadsBackUnchanged()
{
    QFETCH(QString, path);
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    // The comparison ties the files to the writer: after a change in the saved format the examples
    // have to be saved anew.
    QCOMPARE(SketchWriter::projectText(workspace), readFile(path));
}

void TestExamples::exampleIsBuiltFromPaletteBlocks()
{
    QFETCH(QString, path);
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    QStringList problems;
    // Goes through the separate stacks as well, function definitions among them, and not just the
    // chain below the Start head.
    for (const StackPtr &head : workspace.heads()) {
        for (const Block *block = head.get(); block; block = block->next)
            checkTree(*block, workspace, problems);
    }
    QCOMPARE(problems, QStringList());
}

// In English the blocks of an example show English words, the names in it stay as they
// are, and it gives the same sketch and the same file.
void TestExamples::exampleOpensInEnglish()
{
    QFETCH(QString, path);
    const QString sketch = projectSketch(path, QStringLiteral("Arduino Uno"));
    registerTranslationResources();
    QTranslator english;
    QVERIFY(english.load(selectTranslation("English")));
    QCoreApplication::installTranslator(&english);
    const QString englishSketch = projectSketch(path, QStringLiteral("Arduino Uno"));
    Workspace workspace;
    QVERIFY(SketchWriter(QString(), QString()).loadProject(workspace, path));
    QStringList russianWords;
    std::function<void(const Block &)> check = [&](const Block &block) {
        if (Catalogue::find(block.objectType, block.signature, block.codeCall)
            && block.labels.join(QString()).contains(QRegularExpression("[\\x{0400}-\\x{04FF}]")))
            russianWords.append(block.labels.join(QString()));
        for (int i = 0; i < block.argCount(); ++i)
            check(*block.getArg(i));
    };
    for (const StackPtr &head : workspace.heads()) {
        for (const Block *block = head.get(); block; block = block->next)
            check(*block);
    }
    const QByteArray file = SketchWriter::projectText(workspace);
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(russianWords, QStringList());
    QCOMPARE(englishSketch, sketch);
    QCOMPARE(file, readFile(path));
}

void TestExamples::exampleConvertsWithZvx2ino()
{
    QFETCH(QString, path);
    QProcess converter;
    converter.start(QStringLiteral(ZVX2INO), {path});
    // Waits up to 60 seconds, and also gives false when the converter could not be started.
    QVERIFY(converter.waitForFinished(60000));
    QCOMPARE(converter.exitCode(), 0);
    QCOMPARE(converter.readAllStandardError(), QByteArray());
    // The converter is given no board on its command line, so this also fixes the board it uses by
    // default.
    const QString sketch = projectSketch(path, QStringLiteral("Arduino Uno"));
    // Makes sure that the expected text is itself made for the Uno before the converter's output
    // is measured against it.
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
            categoryUsed = categoryUsed || used.contains(QString::fromUtf8(entry.signature));
        QVERIFY2(categoryUsed, qPrintable(QString::number(category)));
    }
    QVERIFY(ownFunction);
}

void TestExamples::examplesButtonListsTheExamples_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Russian") << "ru"
                             << "Примеры";
    QTest::newRow("English") << "en"
                             << "Examples";
}

void TestExamples::examplesButtonListsTheExamples()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    // Comes first because the translation is loaded from a resource path, which is found only once
    // the resources are registered.
    registerTranslationResources();
    QTranslator english;
    if (language == QLatin1String("en")) {
        QVERIFY(english.load(QStringLiteral(":Translations/ZolvexStudio_en")));
        // Installed before the window is made, so that its captions come out in English; nothing
        // else in this test selects the language.
        QCoreApplication::installTranslator(&english);
    }
    openWindow();
    clickExamples(caption);
    // In the Russian row nothing was installed, and the call merely returns false. What the
    // dialogs recorded stays as it was.
    QCoreApplication::removeTranslator(&english);

    QCOMPARE(dialogs().offered.size(), 1);
    QCOMPARE(dialogs().boxes.constFirst().title, caption);
    QList<Dialogs::Choice> expected;
    for (const ExampleIndex::Example &example : examples(language))
        expected.append({example.title, example.description});
    const QList<Dialogs::Choice> &offered = dialogs().offered.constFirst();
    QCOMPARE(offered.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(offered[i].title, expected[i].title);
        QCOMPARE(offered[i].description, expected[i].description);
    }
}

void TestExamples::chosenExampleOpensAsNewProgram()
{
    const ExampleIndex::Example counter = examples().at(2);
    const QByteArray file = readFile(counter.path);
    openWindow();
    dialogs().chosen = {2};
    clickExamples();

    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(SketchWriter::projectText(workspace()), file);
    QVERIFY(!manager().hasProjectPath());
    QCOMPARE(shownTitle(*m_window), baseTitle);
    QVERIFY(!workspace().isModified());
    QVERIFY(!workspace().canUndo());
    // Nothing to lose: closing asks nothing, and the example stays as it was.
    QVERIFY(m_window->close());
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(readFile(counter.path), file);
}

void TestExamples::savingAnExampleAsksForANewPath()
{
    const QString example = examples().at(0).path;
    const QByteArray file = readFile(example);
    openWindow();
    dialogs().chosen = {0};
    clickExamples();
    manager().arrange();
    QVERIFY(workspace().isModified());

    const QString copy = home().filePath(QStringLiteral("my-blink.zvx"));
    dialogs().fileNames = QStringList{copy};
    QVERIFY(manager().save());
    QCOMPARE(dialogs().boxes.last().title, QString("Сохранить как..."));
    QCOMPARE(manager().saveLoadPanel().projectPath(), copy);
    QVERIFY(QFileInfo(copy).isFile());
    QCOMPARE(readFile(example), file);
}

void TestExamples::unsavedWorkIsSettledFirst()
{
    openWindow();
    manager().arrange(); // the Start head moves from where it was
    QVERIFY(workspace().isModified());
    const Block *before = workspace().findStartHead();
    dialogs().answers = {2}; // "Отмена"
    dialogs().chosen = {0};
    clickExamples();

    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(dialogs().boxes[0].title, QString("Открыть пример"));
    QCOMPARE(dialogs().boxes[0].text, QString("Сохранить изменения?"));
    QVERIFY(dialogs().offered.isEmpty());
    QCOMPARE(workspace().findStartHead(), before);
    QVERIFY(workspace().isModified());

    dialogs().answers = {1}; // "Нет": the changes go
    clickExamples();
    QCOMPARE(dialogs().offered.size(), 1);
    QCOMPARE(SketchWriter::projectText(workspace()), readFile(examples().at(0).path));
    QVERIFY(!workspace().isModified());
}

void TestExamples::cancelledListChangesNothing()
{
    openWindow();
    const Block *before = workspace().findStartHead();
    // No choice is scripted, which the dialogs treat as a cancelled list.
    clickExamples();
    QCOMPARE(dialogs().offered.size(), 1);
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(workspace().findStartHead(), before);
    // The Start head is the single stack of a new window. The cast is needed because QCOMPARE
    // wants both sides to be of one type.
    QCOMPARE(workspace().heads().size(), size_t(1));
}

// A program whose folder holds no examples says where it looked. (The window of the driver
// names its folder relatively, from wherever the program was started.)
void TestExamples::missingExamplesAreReported()
{
    WindowDriver driver;
    clickPanelTab(driver.manager(), SaveLoadTab);
    driver.host().show();
    // Done before the click, because the relative folder is looked up from the current directory;
    // the new home has no examples in it.
    QVERIFY(QDir::setCurrent(home().path()));
    clickButton(driver.host(), QStringLiteral("Примеры"));
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(dialogs().boxes[0].title, QString("Примеры"));
    QCOMPARE(dialogs().boxes[0].text, QString("Примеры не найдены в папке\n./examples"));
    QVERIFY(dialogs().offered.isEmpty());
}

void TestExamples::makeExamplesFolder() const
{
    const QString blink = sourceFolder + QStringLiteral("/01-blink.zvx");
    QVERIFY(QDir().mkpath(examplesFolder() + QStringLiteral("/sub")));
    QVERIFY(QFile::copy(blink, examplesFolder() + QStringLiteral("/blink.zvx")));
    QVERIFY(QFile::copy(blink, examplesFolder() + QStringLiteral("/sub/deep.zvx")));
    QVERIFY(QFile::copy(blink, home().filePath(QStringLiteral("outside.zvx"))));
    QVERIFY(QFile::link(QStringLiteral("blink.zvx"),
                        examplesFolder() + QStringLiteral("/link-in.zvx")));
    QVERIFY(QFile::link(QStringLiteral("../outside.zvx"),
                        examplesFolder() + QStringLiteral("/link-out.zvx")));
    QVERIFY(makeFifo(examplesFolder() + QStringLiteral("/fifo.zvx")));
    QVERIFY(makeDevice(examplesFolder() + QStringLiteral("/zero.zvx"),
                       QStringLiteral("/dev/zero")));
}

void TestExamples::writeIndex(const QJsonArray &entries) const
{
    home().writeFile(QStringLiteral("examples/index.json"), indexText(entries));
}

void TestExamples::onlyFilesOfTheFolderAreListed_data()
{
    QTest::addColumn<QJsonValue>("file");
    QTest::addColumn<bool>("listed");
    QTest::newRow("a file of the folder") << QJsonValue("blink.zvx") << true;
    QTest::newRow("in a folder of the folder") << QJsonValue("sub/deep.zvx") << true;
    QTest::newRow("a link to a file of the folder") << QJsonValue("link-in.zvx") << true;
    QTest::newRow("out of the folder") << QJsonValue("../outside.zvx") << false;
    QTest::newRow("an absolute path") << QJsonValue(sourceFolder + "/01-blink.zvx") << false;
    QTest::newRow("a link out of the folder") << QJsonValue("link-out.zvx") << false;
    QTest::newRow("a missing file") << QJsonValue("missing.zvx") << false;
    QTest::newRow("empty: the folder itself") << QJsonValue("") << false;
    QTest::newRow("the folder itself") << QJsonValue(".") << false;
    QTest::newRow("a folder") << QJsonValue("sub") << false;
    QTest::newRow("a number") << QJsonValue(7) << false;
    QTest::newRow("null") << QJsonValue() << false;
    QTest::newRow("a FIFO") << QJsonValue("fifo.zvx") << false;
    QTest::newRow("an endless device") << QJsonValue("zero.zvx") << false;
}

// The index may be edited by hand: an entry that names no file of the folder would be
// listed as an example that opens something else or nothing at all.
void TestExamples::onlyFilesOfTheFolderAreListed()
{
    QFETCH(QJsonValue, file);
    QFETCH(bool, listed);
    makeExamplesFolder();
    writeIndex({entry(file)});
    const QList<ExampleIndex::Example> examples = listedExamples();
    QCOMPARE(examples.size(), int(listed));
    if (listed)
        QCOMPARE(examples[0].path, QDir(examplesFolder()).filePath(file.toString()));
}

// The button offers what the index lists: an entry with an empty name opened the folder
// itself.
void TestExamples::examplesButtonOffersOnlyExamples()
{
    makeExamplesFolder();
    writeIndex({entry("", "Папка"),
                entry("../outside.zvx", "Снаружи"),
                entry("blink.zvx", "Мигалка"),
                entry(7, "Число")});
    WindowDriver window(QSize(1100, 700), home().path());
    clickPanelTab(window.manager(), SaveLoadTab);
    window.host().show();
    dialogs().chosen = {0};
    clickButton(window.host(), QStringLiteral("Примеры"));
    QCOMPARE(dialogs().offered.size(), 1);
    QCOMPARE(dialogs().offered[0].size(), 1);
    QCOMPARE(dialogs().offered[0][0].title, QString("Мигалка"));
    QCOMPARE(dialogs().boxes.size(), 1); // the list, and no message
    QCOMPARE(SketchWriter::projectText(window.workspace()),
             readFile(examplesFolder() + QStringLiteral("/blink.zvx")));
}

void TestExamples::longTextsAreCut_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString ellipsis(QChar(0x2026));
    const QString a(QLatin1Char('a'));
    QTest::newRow("title of 80 characters") << "title" << a.repeated(80) << a.repeated(80);
    QTest::newRow("title of 81 characters")
            << "title" << a.repeated(81) << a.repeated(79) + ellipsis;
    QTest::newRow("title of 10 MB") << "title" << a.repeated(10 << 20) << a.repeated(79) + ellipsis;
    QTest::newRow("title on several lines") << "title"
                                            << "Мигалка\n\tи  светофор "
                                            << "Мигалка и светофор";
    // Where the cut would fall between the two halves of one character, both go.
    QTest::newRow("title cut within a character")
            << "title" << a.repeated(78) + QString::fromUtf8("😀") + a.repeated(4)
            << a.repeated(78) + ellipsis;
    QTest::newRow("description of 300 characters")
            << "description" << a.repeated(300) << a.repeated(300);
    QTest::newRow("description of 301 characters")
            << "description" << a.repeated(301) << a.repeated(299) + ellipsis;
    QTest::newRow("description on several lines") << "description"
                                                  << "Мигает.\nИ гаснет."
                                                  << "Мигает. И гаснет.";
}

// The list shows each title on a line, with a sentence below it: a text written by mistake
// (a paste of a whole file, say) must not push the other examples out of the list.
void TestExamples::longTextsAreCut()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    makeExamplesFolder();
    QJsonObject example = entry("blink.zvx");
    example[key] = QJsonObject{{QStringLiteral("ru"), text}};
    writeIndex({example});
    const QList<ExampleIndex::Example> examples = listedExamples();
    QCOMPARE(examples.size(), 1);
    QCOMPARE(key == QLatin1String("title") ? examples[0].title : examples[0].description, shown);
}

void TestExamples::specialIndexListsNothing_data()
{
    QTest::addColumn<QString>("device"); // empty: a FIFO
    QTest::addColumn<bool>("linked");
    for (const SpecialFileKind &kind : specialFileKinds())
        QTest::newRow(kind.name) << kind.device << kind.linked;
}

// The index is read at a click on the button: a FIFO would hang the window for ever, and a
// device is no index, whatever it holds. The child that reads it must end at once.
void TestExamples::specialIndexListsNothing()
{
    QFETCH(QString, device);
    QFETCH(bool, linked);
    makeExamplesFolder();
    const QString index = examplesFolder() + QStringLiteral("/index.json");
    QVERIFY(makeSpecialFile(index, device, linked));
    const std::optional<int> result
            = resultInChild([this] { return int(listedExamples().size()); });
    QCOMPARE(result, std::optional<int>(0));
    QVERIFY(isSpecial(index));
}

void TestExamples::indexLargerThanTheBoundListsNothing_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("16 MB") << (16 << 20) << true;
    QTest::newRow("16 MB and a byte") << (16 << 20) + 1 << false;
}

// A file of that size is no index of ours, whatever it holds.
void TestExamples::indexLargerThanTheBoundListsNothing()
{
    QFETCH(int, size);
    QFETCH(bool, read);
    makeExamplesFolder();
    QByteArray index = indexText({entry("blink.zvx")});
    index.append(QByteArray(size - index.size(), ' '));
    home().writeFile(QStringLiteral("examples/index.json"), index);
    QCOMPARE(listedExamples().size(), int(read));
}

// The class with Q_OBJECT is defined in a .cpp, so the code that moc makes for it has to be
// included after the class, under this file's name.
QTEST_MAIN(TestExamples)
#include "tst_examples.moc"
