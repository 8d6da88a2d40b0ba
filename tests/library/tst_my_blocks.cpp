/*
 * Exercises the block library's bookkeeping of user variables and functions through its public
 * calls. Each test starts from a library holding just its built-in blocks, adds, restores or
 * deletes entries, then compares the returned bool, the texts of the dialogs shown and the
 * positions of blocks in their category lists. Variables and functions share one set of sketch
 * identifiers, so several tests create one kind to block a name for the other. Drafts are also
 * checked alone, since their signature and call template need no library.
 */
#include "LibraryMessages.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/library/FunctionDraft.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

// Lets a draft be stored in a QVariant, which addColumn and QFETCH need for a table column of this
// type. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(FunctionDraft)

namespace {

using namespace LibraryMessages;

// Positions in a parameter's type list: 0 gives %int and 4 gives %bool. Return choices count
// differently, with void at 0, String at 3 and bool at 5, so these names do not fit the
// returnChoice argument of draft().
enum Choice { IntChoice, FloatChoice, StringChoice, CharChoice, BoolChoice };

// Copies its arguments as they are, without trimming or checking, so names such as " move " or
// "1g" reach the code under test exactly as typed.
FunctionDraft
draft(const QString &name, int returnChoice, const QList<FunctionDraft::Parameter> &parameters)
{
    FunctionDraft result;
    result.name = name;
    result.returnChoice = returnChoice;
    result.parameters = parameters;
    return result;
}

// Keeps the list order, so a comparison with an expected list checks the positions of the blocks
// as well as their texts.
QStringList signaturesOf(const BlocksLibrary &library, int category)
{
    QStringList result;
    for (const StackPtr &block : library.category(category).blocks)
        result.append(block->signature);
    return result;
}

} // namespace

class TestMyBlocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so renaming one of a pair means renaming both.
    void variablesArePlacedByType_data();
    void variablesArePlacedByType();
    void variableNamesAreCheckedInOrder_data();
    void variableNamesAreCheckedInOrder();
    void typeOutsideTheTableIsRefusedSilently();
    void identifiersTakenInTheSketchAreRefused_data();
    void identifiersTakenInTheSketchAreRefused();
    void deletedNamesAndFunctionsFreeTheirIdentifiers();
    void deletingMovesLaterVariablesUp();
    void clearVariablesEmptiesEveryCategory();
    void functionDraftGivesSignatureAndTemplate_data();
    void functionDraftGivesSignatureAndTemplate();
    void functionChecks_data();
    void functionChecks();
    void functionBlockCarriesParameterNames();
    void signatureKeyIgnoresTheReturnType();
    void restoringAKnownFunctionAddsNothing();
    void clearFunctionsEmptiesMyBlocks();

private:
    // Replaced before every row, so the boxes and texts read through it belong to the current row
    // alone.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<BlocksLibrary> m_library;
};

// QtTest calls this before each test function and again before each data row, so no variable or
// function carries over from one row to the next.
void TestMyBlocks::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_library = std::make_unique<BlocksLibrary>();
    m_library->init();
}

// The expected index equals the number of built-in blocks in the category, 16 in category 4, 4 in
// category 0 and 7 in category 1, because a first variable lands right behind them. Adding a
// built-in block to one of these categories shifts the numbers here and in other tests.
void TestMyBlocks::variablesArePlacedByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("objectType");
    QTest::addColumn<int>("index");
    QTest::newRow("int") << 1 << 4 << 3 << 16;
    QTest::newRow("float") << 2 << 4 << 3 << 16;
    QTest::newRow("String") << 5 << 4 << 3 << 16;
    QTest::newRow("char") << 11 << 4 << 3 << 16;
    QTest::newRow("bool") << 4 << 4 << 3 << 16;
    // Even void is accepted as a variable type and is placed with the plain values.
    QTest::newRow("void") << 0 << 4 << 3 << 16;
    QTest::newRow("Servo") << 7 << 0 << 6 << 4;
    QTest::newRow("DC_Motor") << 8 << 0 << 6 << 4;
    QTest::newRow("StepperMotor") << 9 << 0 << 6 << 4;
    QTest::newRow("Ultrasonic") << 10 << 1 << 6 << 7;
}

void TestMyBlocks::variablesArePlacedByType()
{
    QFETCH(int, type);
    QFETCH(int, category);
    QFETCH(int, objectType);
    QFETCH(int, index);
    const QColor colour(85, 123, 194);
    QVERIFY(m_library->createVariable("счётчик", type, colour));
    QVERIFY(m_dialogs->boxes.isEmpty());

    // The library was empty before this call, so the last variable is the one just created.
    const Variable &variable = m_library->variables().last();
    QCOMPARE(variable.category, category);
    QCOMPARE(variable.index, index);
    QCOMPARE(variable.type, type);
    QCOMPARE(variable.name, QString("счётчик"));
    QCOMPARE(variable.identifier, QString("schjotchik"));
    QCOMPARE(variable.colour, colour);

    // A variable's index is the position of its block in the category's list; the two must stay in
    // step.
    const Block *block = m_library->category(category).blocks.at(size_t(index)).get();
    QCOMPARE(block->objectType, objectType);
    // The signature keeps the name as typed, for type 1 "int:счётчик", while the block's name
    // holds the transliterated identifier that can stand in a sketch.
    QCOMPARE(block->signature, typeName(type) + ":счётчик");
    QCOMPARE(block->codeCall, QString());
    QCOMPARE(block->view.mainColor, colour);
    QCOMPARE(block->name, QString("schjotchik"));
    QVERIFY(!block->hasArgs());
}

void TestMyBlocks::variableNamesAreCheckedInOrder_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("existingType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Names are compared with case, so x and X can exist side by side.
    QTest::newRow("other case accepted") << "x" << 1 << "X"
                                         << "";
    QTest::newRow("same name refused") << "x" << 1 << "x" << duplicateVariable;
    // The existing variable lies in another category here, which shows that names are unique
    // across the whole library and not per category.
    QTest::newRow("same name as an object") << "x" << 7 << "x" << duplicateVariable;
    QTest::newRow("empty") << "a" << 1 << "" << invalidVariable;
    QTest::newRow("digit first") << "a" << 1 << "1x" << invalidVariable;
    // The check looks at the transliterated form: инт becomes int, a reserved word.
    QTest::newRow("reserved after transliteration") << "a" << 1 << "инт" << invalidVariable;
    // The letter has no Latin counterpart, so the identifier comes out empty and is refused like
    // an empty name.
    QTest::newRow("only dropped letters") << "a" << 1 << "ъ" << invalidVariable;
    // A space inside a name does not make it invalid.
    QTest::newRow("form's initial text") << "a" << 1 << "введите имя"
                                         << "";
}

void TestMyBlocks::variableNamesAreCheckedInOrder()
{
    QFETCH(QString, existing);
    QFETCH(int, existingType);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QVERIFY(m_library->createVariable(existing, existingType, Qt::red));
    // Counted after the first variable exists, so the last comparison sees just the effect of the
    // second call.
    const int before = m_library->variables().size();

    QCOMPARE(m_library->createVariable(name, 1, Qt::red), message.isEmpty());
    // Comparing the whole list proves that a refusal shows exactly one box: checking stops at the
    // first rule broken.
    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_library->variables().size(), before + (message.isEmpty() ? 1 : 0));
}

void TestMyBlocks::typeOutsideTheTableIsRefusedSilently()
{
    // Each call covers one message, hence the repetition, and the test fails if the announced
    // message does not appear. The types 12 and -1 lie just outside the range used by the
    // placement table, 0 to 11.
    QTest::ignoreMessage(QtDebugMsg, "ERROR! It is not hardware block");
    QVERIFY(!m_library->createVariable("x", 12, Qt::red));
    QTest::ignoreMessage(QtDebugMsg, "ERROR! It is not hardware block");
    QVERIFY(!m_library->createVariable("y", -1, Qt::red));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(m_library->variables().isEmpty());
}

// Every refused row must show the duplicate message, even where the name is taken by the sketch or
// the language and not by another variable.
void TestMyBlocks::identifiersTakenInTheSketchAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("transliterates like another variable") << "щар" << false;
    QTest::newRow("transliterates like a function") << "ехать" << false;
    QTest::newRow("the sketch's loop") << "loop" << false;
    QTest::newRow("the serial port") << "Serial" << false;
    QTest::newRow("a class the blocks use") << "Servo" << false;
    QTest::newRow("a function a template calls") << "digitalWrite" << false;
    QTest::newRow("a constant a template names") << "HIGH" << false;
    // A keyword is reported as a duplicate here, whereas инт, which becomes int, gets the invalid
    // name message; the two kinds of word are caught by different checks.
    QTest::newRow("a C++ keyword") << "new" << false;
    QTest::newRow("another case of a taken name") << "Loop" << true;
}

void TestMyBlocks::identifiersTakenInTheSketchAreRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QVERIFY(m_library->createVariable("шар", 1, Qt::red));
    // The template spells the identifier ehat, which is what ехать becomes. A draft named Ехать
    // would write Ehat, and because case counts that would be a different identifier.
    QVERIFY(m_library->restoreFunction("void:Ехать", "ehat()", Qt::red, {}));
    QCOMPARE(m_library->createVariable(name, 1, Qt::red), accepted);
    QCOMPARE(m_dialogs->texts(), accepted ? QStringList() : QStringList{duplicateVariable});
}

void TestMyBlocks::deletedNamesAndFunctionsFreeTheirIdentifiers()
{
    QVERIFY(m_library->createVariable("шар", 1, Qt::red));
    // шар and щар give the same identifier, so the next creation succeeds only if deleting has
    // released it.
    QVERIFY(m_library->deleteVariable("шар"));
    QVERIFY(m_library->createVariable("щар", 1, Qt::red));
    // Two overloads share the identifier go. It stays taken until the second one is removed, so
    // the library may not free it at the first removal.
    QVERIFY(m_library->restoreFunction("void:go %int", "go(%d)", Qt::red, {"a"}));
    QVERIFY(m_library->restoreFunction("void:go %float", "go(%f)", Qt::red, {"a"}));
    m_library->removeFunction(0);
    QVERIFY(!m_library->createVariable("go", 1, Qt::red)); // the overload remains
    // The float overload has moved up to position 0 after the first removal.
    m_library->removeFunction(0);
    QVERIFY(m_library->createVariable("go", 1, Qt::red));
}

// The variables a, b and c start at 16, 17 and 18. Deleting a must lower the stored indexes of b
// and c to 16 and 17, while servo1 keeps 4 because it lies in another category.
void TestMyBlocks::deletingMovesLaterVariablesUp()
{
    for (const QString &name : QStringList{"a", "b", "c"})
        QVERIFY(m_library->createVariable(name, 1, Qt::red));
    QVERIFY(m_library->createVariable("servo1", 7, Qt::blue));

    QVERIFY(m_library->deleteVariable("a"));
    // A name already gone gives false.
    QVERIFY(!m_library->deleteVariable("a"));
    QCOMPARE(m_library->variables().size(), 3);
    QCOMPARE(m_library->variables()[0].name, QString("b"));
    QCOMPARE(m_library->variables()[0].index, 16);
    QCOMPARE(m_library->variables()[1].index, 17);
    QCOMPARE(m_library->variables()[2].index, 4);
    // Skips the 16 built-in blocks, so the blocks themselves are shown to have moved along with
    // the stored indexes.
    QCOMPARE(signaturesOf(*m_library, 4).mid(16), QStringList({"int:b", "int:c"}));
    QCOMPARE(signaturesOf(*m_library, 0).size(), 5);
}

// One variable in each of three categories; afterwards the lists are back to their built-in sizes.
void TestMyBlocks::clearVariablesEmptiesEveryCategory()
{
    QVERIFY(m_library->createVariable("a", 1, Qt::red));
    QVERIFY(m_library->createVariable("sonar", 10, Qt::red));
    QVERIFY(m_library->createVariable("servo", 7, Qt::red));
    m_library->clearVariables();
    QVERIFY(m_library->variables().isEmpty());
    QCOMPARE(m_library->category(0).blocks.size(), size_t(4));
    QCOMPARE(m_library->category(1).blocks.size(), size_t(7));
    QCOMPARE(m_library->category(4).blocks.size(), size_t(16));
}

void TestMyBlocks::functionDraftGivesSignatureAndTemplate_data()
{
    QTest::addColumn<FunctionDraft>("function");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("codeCall");
    QTest::newRow("int and float")
            << draft("move", 0, {{IntChoice, "a"}, {FloatChoice, "b"}}) << "void:move %int %float"
            << "move(%d, %f)";
    // Outer spaces are trimmed from the name before either text is built.
    QTest::newRow("no parameters") << draft(" move ", 0, {}) << "void:move"
                                   << "move()";
    // The signature keeps Cyrillic letters, while the template transliterates them. Each type has
    // its own mark in both texts, for instance %bool and %b.
    QTest::newRow("every type") << draft(
            "Ехать", 5, {{StringChoice, "s"}, {CharChoice, "c"}, {BoolChoice, "b"}})
                                << "bool:Ехать %String %char %bool"
                                << "Ehat(%s, %c, %b)";
    QTest::newRow("return words") << draft("f", 3, {}) << "String:f"
                                  << "f()";
    // Choices outside the lists are tolerated. The return type becomes empty, and the unknown
    // parameter vanishes from the signature but leaves its place before the comma in the template.
    QTest::newRow("unknown choices") << draft("f", 9, {{7, "a"}, {IntChoice, "b"}}) << ":f %int"
                                     << "f(, %d)";
}

void TestMyBlocks::functionDraftGivesSignatureAndTemplate()
{
    QFETCH(FunctionDraft, function);
    QFETCH(QString, signature);
    QFETCH(QString, codeCall);
    QCOMPARE(function.signature(), signature);
    QCOMPARE(function.codeTemplate(), codeCall);
}

void TestMyBlocks::functionChecks_data()
{
    QTest::addColumn<FunctionDraft>("function");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("a and A") << draft("g", 0, {{IntChoice, "a"}, {IntChoice, "A"}}) << "";
    // Parameter names are trimmed before they are compared, and differing types do not excuse
    // equal names.
    QTest::newRow("parameter twice")
            << draft("g", 0, {{IntChoice, "a"}, {FloatChoice, " a "}}) << duplicateParameters;
    // Both the name and the parameters are wrong here, which fixes the order of the checks.
    QTest::newRow("duplicates reported before the name")
            << draft("1g", 0, {{IntChoice, "a"}, {IntChoice, "a"}}) << duplicateParameters;
    QTest::newRow("empty name") << draft("  ", 0, {}) << invalidFunctionName;
    QTest::newRow("reserved name") << draft("while", 0, {}) << invalidFunctionName;
    // Two good names come first, so a check that stopped early would miss the bad one.
    QTest::newRow("third parameter bad")
            << draft("g", 0, {{IntChoice, "a"}, {IntChoice, "b"}, {IntChoice, "1x"}})
            << invalidParameterName;
    QTest::newRow("empty parameter") << draft("g", 0, {{IntChoice, ""}}) << invalidParameterName;
    // Neither the return choice nor the parameter names make a function distinct, just its name
    // and parameter types.
    QTest::newRow("same name and parameters")
            << draft("f", 1, {{IntChoice, "p"}, {FloatChoice, "q"}}) << duplicateSignature;
    QTest::newRow("same name, one float") << draft("f", 0, {{FloatChoice, "p"}}) << "";
}

void TestMyBlocks::functionChecks()
{
    QFETCH(FunctionDraft, function);
    QFETCH(QString, message);
    QVERIFY(m_library->addFunction(draft("f", 0, {{IntChoice, "x"}, {FloatChoice, "y"}})));

    // The short circuit keeps a refused draft from being added, so a failed check leaves the
    // single block from the line above.
    const bool accepted = m_library->validateFunction(function) && m_library->addFunction(function);
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(int(m_library->category(BlocksLibrary::MyBlocks).blocks.size()), accepted ? 2 : 1);
}

void TestMyBlocks::functionBlockCarriesParameterNames()
{
    // Set before adding, because the new block takes this colour.
    m_library->functionColour = QColor(10, 20, 30);
    QVERIFY(m_library->addFunction(
            draft("move", 0, {{IntChoice, " шаги "}, {FloatChoice, "speed"}})));
    const Block *block = m_library->category(BlocksLibrary::MyBlocks).blocks.back().get();
    QCOMPARE(block->objectType, int(Block::Call));
    QCOMPARE(block->signature, QString("void:move %int %float"));
    QCOMPARE(block->codeCall, QString("move(%d, %f)"));
    // Parameter names are trimmed but not transliterated.
    QCOMPARE(block->paramNames, QStringList({"шаги", "speed"}));
    QCOMPARE(block->view.mainColor, QColor(10, 20, 30));
    QCOMPARE(block->argCount(), 2);
}

// The part before the colon is ignored, so int:f %int matches void:f %int; case and parameter
// types still count.
void TestMyBlocks::signatureKeyIgnoresTheReturnType()
{
    QVERIFY(m_library->restoreFunction("void:f %int", "f(%d)", Qt::red, {"a"}));
    QVERIFY(m_library->functionSignatureExists("int:f %int"));
    QVERIFY(!m_library->functionSignatureExists("void:F %int"));
    QVERIFY(!m_library->functionSignatureExists("void:f %float"));
}

// A repeated restore returns false without a box, unlike a duplicate draft, and the block stored
// first keeps its return type.
void TestMyBlocks::restoringAKnownFunctionAddsNothing()
{
    QVERIFY(m_library->restoreFunction("void:f", "f()", Qt::red, {}));
    QVERIFY(!m_library->restoreFunction("int:f", "f()", Qt::blue, {}));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(signaturesOf(*m_library, BlocksLibrary::MyBlocks), QStringList{"void:f"});
}

// The variable shows that clearing functions leaves the rest of the library alone.
void TestMyBlocks::clearFunctionsEmptiesMyBlocks()
{
    QVERIFY(m_library->restoreFunction("void:f", "f()", Qt::red, {}));
    QVERIFY(m_library->createVariable("v", 1, Qt::red));
    m_library->clearFunctions();
    QVERIFY(m_library->category(BlocksLibrary::MyBlocks).blocks.empty());
    QVERIFY(m_library->variableNameExists("v"));
}

QTEST_MAIN(TestMyBlocks)
#include "tst_my_blocks.moc"
