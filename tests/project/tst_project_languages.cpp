/*
 * Checks that programs pass between the Russian and the English interface without a change to
 * their sketch or project file. made() sets the language, builds a program in a fresh workspace
 * and returns its project text. load() writes such text to disk and reads it into another
 * workspace, whose words collectWords() sorts into built-in and typed ones. Signatures stay
 * Russian in both languages, so the tests look blocks up by the same signature or code call
 * whichever is spoken. A language or translator has to be in place before the workspace that is
 * meant to show it is built.
 */
#include "base/app/Translations.h"
#include "base/blocks/BlockText.h"
#include "base/blocks/Catalogue.h"
#include "base/blocks/TypeNames.h"
#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "support/EnglishInterface.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"

#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

// A project opens in whichever language the interface speaks: the blocks show that
// language's words, the names the student typed stay as typed, the sketch and the file
// stay the same.

namespace {

// The range runs from U+0400 to U+04FF, so ё and Ё match too; they lie outside А-Я and а-я.
const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Names the student typed, in Russian, which no language changes.
const QStringList typedNames = {"рука", "колесо", "шаги", "сонар", "круг", "Привет", "скорость"};

// Every built-in block at least once, with names typed where the blocks take them.
void buildEveryBlock(Workspace &workspace)
{
    StudentProgram student(workspace);
    student.createVariable("скорость", TypeNames::Int);
    // Set-up blocks need a name and pins, so they are placed by hand and the loop below passes
    // them over. The signatures are Russian even when the interface is English, because a
    // signature does not follow the language.
    student.setUp("Servo:Настроить серво %Servo на пин %int", {"рука", "9"});
    student.setUp("DC_Motor:Настроить мотор %DC_Motor на пины %int %int", {"колесо", "5", "6"});
    student.setUp("StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int %int",
                  {"шаги", "8", "9", "10", "11"});
    student.setUp("Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int", {"сонар", "2", "3"});
    // The loop relies on the order of the categories: one numbered MyBlocks or higher is not
    // visited.
    for (int category = 0; category < BlocksLibrary::MyBlocks; ++category) {
        for (const StackPtr &entry : workspace.library().category(category).blocks) {
            // A new workspace already has its start head and the set-ups were made above, so
            // neither is placed again.
            switch (entry->objectType) {
            case Block::StartHead:
            case Block::ObjectSetup:
                break;
            case Block::If:
            case Block::IfElse:
            case Block::WhileLoop:
                // These blocks enclose others, so each is closed before the next entry is placed;
                // without that the following blocks would land inside it. Only IfElse has a second
                // branch to enter.
                student.open(entry->codeCall, entry->objectType);
                if (entry->objectType == Block::IfElse)
                    student.otherwise();
                student.close();
                break;
            default:
                // A value cannot stand in a chain by itself, so it is plugged into slot 0 of a
                // print block made for it.
                if (entry->isValueKind()) {
                    Block *print = student.put("Serial.println(%s)");
                    student.plugValue(print, 0, entry->codeCall);
                } else {
                    Block *block = student.put(*entry);
                    // The label and the jump get the same name, so the sketch has a target for its
                    // goto: "%v:" becomes "круг:" and "goto %v" becomes "goto круг".
                    if (entry->codeCall == "%v:" || entry->codeCall == "goto %v")
                        TestPrograms::type(block, 0, "круг");
                }
            }
        }
    }
    student.put("Serial.println(%s)", {"Привет"});
    student.plugVariable(student.put("Serial.println(%s)"), 0, "int:скорость");
}

// The board is fixed, so two sketches from this function can differ only through their workspaces.
QString sketchOf(Workspace &workspace)
{
    return SketchGenerator()
            .generateSketch(workspace.findStartHead(),
                            workspace.functionHeaders(),
                            workspace.library().variables(),
                            boardDefine(QStringLiteral("Arduino Uno")))
            .text;
}

// The words every block of the program shows, the slots' texts left out.
void collectWords(const Block &block, QStringList &builtIn, QStringList &typed)
{
    // Object type, signature and code call together decide whose words the labels are. A block
    // that the catalogue does not know puts its labels among the typed words, while lineEditText
    // counts as typed for either kind.
    const bool catalogue = Catalogue::find(block.objectType, block.signature, block.codeCall);
    for (const QString &label : block.labels) {
        if (!label.isEmpty())
            (catalogue ? builtIn : typed).append(label);
    }
    if (!block.lineEditText.isEmpty())
        typed.append(block.lineEditText);
    for (int i = 0; i < block.argCount(); ++i)
        collectWords(*block.getArg(i), builtIn, typed);
}

// Follows next from each head; blocks plugged into slots are reached by the recursion of the
// overload above.
void collectWords(const Workspace &workspace, QStringList &builtIn, QStringList &typed)
{
    for (const StackPtr &head : workspace.heads()) {
        for (const Block *block = head.get(); block; block = block->next)
            collectWords(*block, builtIn, typed);
    }
}

// Answers as a language whose word order differs: the servo's angle comes first.
class ReorderingTranslator : public QTranslator
{
public:
    // A null QString tells Qt that this translator has no answer, so the lookup goes on and ends
    // at the source text if nobody else has one. Texts of other contexts and other blocks
    // therefore keep their usual words.
    QString translate(const char *context,
                      const char *source,
                      const char * = nullptr,
                      int = -1) const override
    {
        const QString text = QString::fromUtf8(source);
        if (QLatin1String(context) != "BlocksLibrary")
            return QString();
        if (text == "Серво %1 на угол %2")
            return QStringLiteral("угол %2 для серво %1");
        // A translation that lost a slot, and one that shows a slot twice.
        if (text == "Мотор %1 со скоростью %2")
            return QStringLiteral("мотор %1");
        // This answer still has two placeholders, but both are %1 and %2 is gone. Counting
        // placeholders would not reveal the loss; one has to check which numbers occur.
        if (text == "%1 в степени %2")
            return QStringLiteral("%1 в степени %1");
        return QString();
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so rows start
// with a new environment. A slot ending in _data fills the table from which the slot of the same
// name fetches one row per run.
class TestProjectLanguages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void projectOpensInTheOtherLanguage_data();
    void projectOpensInTheOtherLanguage();
    void fileIsTheSameInEitherLanguage();
    void englishSignaturesOfEarlierVersionsRead_data();
    void englishSignaturesOfEarlierVersionsRead();
    void functionNamedLikeABuiltInBlockKeepsItsName();
    void reorderedSlotsGenerateTheSameCode();
    void translationWithWrongSlotsShowsTheSourceWords_data();
    void translationWithWrongSlotsShowsTheSourceWords();

private:
    // The sketch is written only when a pointer is given; the project text is returned either way.
    QByteArray made(bool english, QString *sketch = nullptr);
    void load(Workspace &workspace, const QByteArray &file);

    std::unique_ptr<TestEnvironment> m_environment;
    // Lives as long as the test object, unlike m_environment, so a language chosen by one test
    // would carry over into the next.
    EnglishInterface m_interface;
};

void TestProjectLanguages::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
}

void TestProjectLanguages::cleanup()
{
    // Going back to Russian belongs here and not at the end of a test, because a failed QVERIFY or
    // QCOMPARE leaves the test function at once. Tests that do not choose a language count on
    // starting in Russian.
    m_interface.speak(false);
    m_environment.reset();
}

// The file of the program with every block, made in one language.
QByteArray TestProjectLanguages::made(bool english, QString *sketch)
{
    // The interface is still in this language when the function returns, so a caller that wants
    // the other one has to switch after the call.
    m_interface.speak(english);
    Workspace workspace;
    buildEveryBlock(workspace);
    if (sketch)
        *sketch = sketchOf(workspace);
    return SketchWriter::projectText(workspace);
}

void TestProjectLanguages::load(Workspace &workspace, const QByteArray &file)
{
    const QString path = m_environment->filePath("program.zvx");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    // Closing flushes the buffered bytes, so loadProject() finds the complete file when it opens
    // the same path.
    out.close();
    QVERIFY(SketchWriter(m_environment->path(), "sketch").loadProject(workspace, path));
}

void TestProjectLanguages::projectOpensInTheOtherLanguage_data()
{
    QTest::addColumn<bool>("madeInEnglish");
    QTest::newRow("made in Russian, opened in English") << false;
    QTest::newRow("made in English, opened in Russian") << true;
}

void TestProjectLanguages::projectOpensInTheOtherLanguage()
{
    QFETCH(bool, madeInEnglish);
    QString sketch;
    const QByteArray file = made(madeInEnglish, &sketch);

    // Switched before the second workspace exists, so both its library and the blocks read from
    // the file meet the other language.
    m_interface.speak(!madeInEnglish);
    Workspace workspace;
    load(workspace, file);
    QStringList builtIn;
    QStringList typed;
    collectWords(workspace, builtIn, typed);
    // Keeps the loop below from passing on an empty or nearly empty list, for instance if blocks
    // were no longer found in the catalogue.
    QVERIFY(builtIn.size() > 60);
    // A file made in English is opened in Russian, so its words must contain Cyrillic; one made in
    // Russian must show none. Blank labels and labels without letters are exempt: "+" has no
    // Cyrillic in either language and would otherwise fail in the Russian interface.
    for (const QString &words : builtIn)
        QVERIFY2(madeInEnglish == words.contains(cyrillic) || words.trimmed().isEmpty()
                         || !words.contains(QRegularExpression("[A-Za-zА-Яа-я]")),
                 qPrintable(words));
    for (const QString &name : typedNames)
        QVERIFY2(typed.contains(name), qPrintable(name));
    // The sketch and the file are generated again from the reopened program, so a translated word
    // that slipped into a signature or a name would show up as a difference.
    QCOMPARE(sketchOf(workspace), sketch);
    QCOMPARE(SketchWriter::projectText(workspace), file);
}

void TestProjectLanguages::fileIsTheSameInEitherLanguage()
{
    QString russianSketch;
    QString englishSketch;
    const QByteArray russian = made(false, &russianSketch);
    const QByteArray english = made(true, &englishSketch);
    QCOMPARE(english, russian);
    QCOMPARE(englishSketch, russianSketch);
    // Older versions read the words of the Russian interface into their blocks.
    QVERIFY(russian.contains("\"SignatureString\": \"void:Если %bool то:\""));
}

void TestProjectLanguages::englishSignaturesOfEarlierVersionsRead_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("codeCall");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("english");
    // The int parameter turns the enum value into the type of the first column, and the QString
    // conversions do the same for the texts; Qt Test requires the streamed types to match the
    // declared columns.
    auto row = [](int type,
                  const char *written,
                  const char *code,
                  const char *signature,
                  const char *english) {
        QTest::newRow(written) << type << QString(written) << QString(code)
                               << QString::fromUtf8(signature) << QString(english);
    };
    // Padding is part of a signature and has to match to the last space, while the shown text
    // comes without it.
    row(Block::StartHead, "void: Start      ", "", "void: Старт      ", "Start");
    // If and IfElse share both signature and code call, so only the object type tells these two
    // rows apart.
    row(Block::If, "void:If %bool else:", "if(%b) {", "void:Если %bool то:", "If □ then");
    row(Block::IfElse, "void:If %bool else:", "if(%b) {", "void:Если %bool то:", "If □ then");
    row(Block::ElseBar, "void:other:", "} else {", "void:иначе:", "else");
    // The last column holds the words shown now, not the old ones: "While %bool do:" is read,
    // "Repeat while □" is shown. The sign □ stands for an empty slot.
    row(Block::WhileLoop,
        "void:While %bool do:",
        "while(%b) {",
        "void:Пока верно %bool выполнять:",
        "Repeat while □");
    row(Block::Connective, "bool:%bool and %bool", "%b && %b", "bool:%bool и %bool", "□ and □");
    row(Block::Connective, "bool:%bool or %bool", "%b || %b", "bool:%bool или %bool", "□ or □");
    row(Block::Comparison, "bool: true ", "true", "bool: истина ", "true");
    row(Block::Comparison, "bool: false ", "false", "bool: ложь ", "false");
    row(Block::Call,
        "void: break the cycle ",
        "break",
        "void: прервать цикл ",
        "break out of the loop");
    row(Block::Return, "void: stop all ", "return", "void: остановить все ", "stop everything");
    row(Block::Return, "a: return %a", "return %a", "a: вернуть %a", "return □");
    row(Block::Call,
        "void: Delay %n seconds",
        "delay(%n*1000)",
        "void:Подождать %n секунд",
        "Wait □ seconds");
    row(Block::Call,
        "void: Delay %n microseconds",
        "delayMicroseconds(%n*1000)",
        "void:Подождать %n микросекунд",
        "Wait □ microseconds");
    row(Block::Call, "n:module %n", "abs(%n)", "n:модуль %n", "absolute value of □");
    row(Block::Call, "n:square root %n", "sqrt(%n)", "n:кв. корень %n", "square root of □");
    row(Block::Call,
        "n:%n in degree %n",
        "pow(%n, %n)",
        "n:%n в степени %n",
        "□ to the power of □");
    row(Block::Call, "n: sin %n", "sin(%n)", "n:синус %n", "sine of □");
    row(Block::Call, "n:cosine %n", "cos(%n)", "n:косинус %n", "cosine of □");
    row(Block::Call, "n:tangent %n", "tan(%n)", "n:тангенс %n", "tangent of □");
    row(Block::Call, "n:arcsin %n", "asin(%n)", "n:арксинус %n", "arcsine of □");
    row(Block::Call, "n:arccos %n", "acos(%n)", "n:арккосинус %n", "arccosine of □");
    row(Block::Call,
        "n:arctan %n %n",
        "atan2(%n, %n)",
        "n:арктангенс %n %n",
        "arctangent of □ / □");
    row(Block::Call, "float:PI", "M_PI", "float:Пи", "pi");
}

// Earlier versions wrote these signatures in the English interface; they name the same
// blocks, which then show the words of the language in use and are written as every
// version reads them.
void TestProjectLanguages::englishSignaturesOfEarlierVersionsRead()
{
    QFETCH(int, objectType);
    QFETCH(QString, written);
    QFETCH(QString, codeCall);
    QFETCH(QString, signature);
    QFETCH(QString, english);
    const QJsonObject object{{"ObjectType", objectType},
                             {"SignatureString", written},
                             {"CodeCall", codeCall},
                             {"MainColor", "#d8a20a"}};
    // Read while the interface is still Russian. The same object is read again after the switch
    // below, which shows that the resulting signature does not depend on the language.
    Block russian;
    russian.readJson(object);
    QCOMPARE(russian.signature, signature);
    QCOMPARE(russian.codeCall, codeCall);
    // The expected signature must itself belong to a catalogue block, otherwise the row would only
    // prove that one string was swapped for another.
    QVERIFY(Catalogue::find(objectType, signature, codeCall));
    m_interface.speak(true);
    Block inEnglish;
    inEnglish.readJson(object);
    QCOMPARE(shownText(inEnglish), english);
    QCOMPARE(inEnglish.signature, signature);
}

void TestProjectLanguages::functionNamedLikeABuiltInBlockKeepsItsName()
{
    m_interface.speak(true);
    Workspace workspace;
    StudentProgram student(workspace);
    // The signature equals that of the built-in constant, "float:Пи", and only the code call
    // differs: "Pi()" against "M_PI". A lookup by signature alone would show the student's
    // function as "pi".
    student.function("float:Пи", "Pi()");
    student.startChain();
    Block *show = student.put("Serial.println(%s)");
    Block *call = student.plugValue(show, 0, "Pi()");
    Block *pi = student.plugValue(student.put("Serial.println(%s)"), 0, "M_PI");
    QCOMPARE(shownText(*call), QString("Пи"));
    QCOMPARE(shownText(*pi), QString("pi"));
}

void TestProjectLanguages::reorderedSlotsGenerateTheSameCode()
{
    // Built before the translator is installed, so its sketch and file serve as the reference for
    // the reordered case.
    Workspace before;
    StudentProgram(before).put("%s.write(%d)", {"рука", "90"});
    const QString sketch = sketchOf(before);
    const QByteArray file = SketchWriter::projectText(before);

    ReorderingTranslator reordering;
    QCoreApplication::installTranslator(&reordering);
    Workspace workspace;
    // Arguments are given in the order of the code, name first and angle second, whatever order
    // the words show.
    Block *servo = StudentProgram(workspace).put("%s.write(%d)", {"рука", "90"});
    const QString shown = shownText(*servo);
    const QString code = sketchOf(workspace);
    const QByteArray written = SketchWriter::projectText(workspace);
    Workspace reread;
    load(reread, file);
    // The reopened block is the first one below the start head, where put() placed it before
    // saving.
    const QString rereadShown = shownText(*reread.findStartHead()->next);
    QCoreApplication::removeTranslator(&reordering);

    // With %1 as рука and %2 as 90, "угол %2 для серво %1" gives this text. The first slot shown
    // is thus the second argument of the code, which the next check confirms.
    QCOMPARE(shown, QString("угол 90 для серво рука"));
    QCOMPARE(servo->shownArg(0), servo->getArg(1));
    QCOMPARE(code, sketch);
    QCOMPARE(written, file);
    QCOMPARE(rereadShown, shown);
}

void TestProjectLanguages::translationWithWrongSlotsShowsTheSourceWords_data()
{
    QTest::addColumn<QString>("codeCall");
    QTest::addColumn<QString>("shown");
    // Both rows expect the Russian source words with their two slots, since a translation must use
    // each slot exactly once to be accepted.
    QTest::newRow("slot lost") << "%s.setSpeed(%d)"
                               << "Мотор □ со скоростью □";
    QTest::newRow("slot twice") << "pow(%n, %n)"
                                << "□ в степени □";
}

void TestProjectLanguages::translationWithWrongSlotsShowsTheSourceWords()
{
    QFETCH(QString, codeCall);
    QFETCH(QString, shown);
    ReorderingTranslator reordering;
    QCoreApplication::installTranslator(&reordering);
    Workspace workspace;
    StudentProgram student(workspace);
    // Tells the two rows apart: the motor call starts with its object slot and stands in a chain,
    // while pow() is a value and needs a print block around it. A new row has to fit this test.
    Block *block = codeCall.startsWith('%')
                           ? student.put(codeCall)
                           : student.plugValue(student.put("Serial.println(%s)"), 0, codeCall);
    // The text is taken while the translator is installed and compared only after its removal.
    const QString text = shownText(*block);
    QCoreApplication::removeTranslator(&reordering);
    QCOMPARE(text, shown);
}

QTEST_MAIN(TestProjectLanguages)
#include "tst_project_languages.moc"
