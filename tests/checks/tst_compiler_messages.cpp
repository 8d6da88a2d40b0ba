/*
 * Checks that a compiler message is turned into an explanation that quotes the guilty block, in
 * Russian and in English. No compiler runs: each case builds a small program in a Workspace, names
 * the guilty block and supplies the message as text. The first test asks CompilerMessages for the
 * explanation of one message and one block, once per language. The second generates a sketch and
 * checks that an error finds its block through the line number.
 */
#include "base/app/Translations.h"
#include "base/blocks/TypeNames.h"
#include "base/checks/CompilerMessages.h"
#include "base/library/BlocksLibrary.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"

#include <QtTest>

#include <functional>

namespace {

// Code templates by which the cases choose a block to put. The explanations quote the block's
// label instead, so this one with 1 in its slot appears as "Напечатать 1".
const char print[] = "Serial.println(%s)";
const char wait[] = "delay(%n*1000)";

// A program that passes the checks before a compile and still fails to compile, with the
// message the compiler (avr-gcc 5.4, as the toolchain runs it) gives for its guilty block.
struct Case
{
    // Becomes the name of the data row, with ", English" added for the second language.
    const char *name;
    // Builds the program and returns the block that the message is to be blamed on, which need not
    // be the last or the only one put.
    std::function<Block *(StudentProgram &)> build;
    QString message;
    // Expected when no translator is installed; the next field is expected with the English one.
    // Both stay empty for a message that no rule explains, so an unknown message must give no text
    // at all.
    QString russian;
    QString english;
};

// The explanation depends on the message and the block's wording, not on whether the program
// really causes the error: the same block printing 1 serves both the multiplied text and the
// unexplained message. A name in the explanation comes from the message, so the missing label is
// told as konets while the block shows "конец". Names may stand in curly or straight quotes.
QList<Case> cases()
{
    return {
            {"a number given to a text variable",
             [](StudentProgram &student) {
                 student.createVariable("слово", TypeNames::String);
                 // The first slot is left blank here and takes the variable on the next line. With
                 // 5 in the second, the block reads "слово = 5", which is what the explanation
                 // must quote.
                 Block *assign = student.put("%n = %n", {"", "5"});
                 student.plugVariable(assign, 0, "String:слово");
                 return assign;
             },
             "ambiguous overload for ‘operator=’ (operand types are ‘String’ and ‘int’)",
             "«слово = 5»: В окошко вставлено значение не того вида, например текст там, где "
             "нужно число. Вставьте значение того вида, которого ждёт окошко",
             "“слово = 5”: A value of the wrong kind is in a box, such as text where a number "
             "is needed. Put in a value of the kind the box expects"},
            {"a text multiplied",
             [](StudentProgram &student) { return student.put(print, {"1"}); },
             "no match for ‘operator*’ (operand types are ‘String’ and ‘int’)",
             "«Напечатать 1»: Эти значения нельзя сложить или сравнить друг с другом, например "
             "текст и число. Используйте значения одного вида",
             "“Напечатать 1”: These values cannot be added or compared, such as text and a "
             "number. Use values of one kind"},
            {"Russian letters typed where a name is read",
             [](StudentProgram &student) { return student.put(print, {"буква"}); },
             "stray ‘\\321’ in program",
             "«Напечатать буква»: В окошке блока есть буквы или знаки, которых компилятор не "
             "понимает, например русские буквы в имени. Вставьте переменную из палитры или "
             "напишите текст в кавычках",
             "“Напечатать буква”: A box of the block holds letters or signs that the compiler "
             "does not understand, such as Russian letters in a name. Put in a variable from "
             "the palette or write the text in quotes"},
            {"a name that the program does not have",
             [](StudentProgram &student) { return student.put(print, {"zzz"}); },
             "‘zzz’ was not declared in this scope",
             "«Напечатать zzz»: В программе нет ничего с именем zzz. Создайте переменную с этим "
             "именем или настройте объект блоком «Настроить …», либо исправьте имя в блоке",
             "“Напечатать zzz”: There is nothing named zzz in the program. Make a variable with "
             "this name or set the object up with its “Set up …” block, or correct the name in "
             "the block"},
            {"the same, quoted in the C locale",
             [](StudentProgram &student) { return student.put(print, {"zzz"}); },
             "'zzz' was not declared in this scope",
             "«Напечатать zzz»: В программе нет ничего с именем zzz. Создайте переменную с этим "
             "именем или настройте объект блоком «Настроить …», либо исправьте имя в блоке",
             "“Напечатать zzz”: There is nothing named zzz in the program. Make a variable with "
             "this name or set the object up with its “Set up …” block, or correct the name in "
             "the block"},
            {"a number on the left of an assignment",
             [](StudentProgram &student) {
                 // The number sits in slot 0, the left side, so the block is quoted as "5 = 1".
                 return student.put("%n = %n", {"5", "1"});
             },
             "lvalue required as left operand of assignment",
             "«5 = 1»: Слева в блоке присваивания должна стоять переменная. Вставьте туда "
             "переменную из палитры",
             "“5 = 1”: The left side of an assignment block must be a variable. Put a variable "
             "from the palette there"},
            {"two values in one box",
             [](StudentProgram &student) { return student.put(print, {"1 2"}); },
             "expected ‘)’ before numeric constant",
             "«Напечатать 1 2»: Компилятор не может прочитать блок: в окошке лишний текст, "
             "например два числа через пробел. Оставьте в каждом окошке одно значение",
             "“Напечатать 1 2”: The compiler cannot read the block: a box holds something "
             "extra, such as two numbers with a blank between them. Leave one value in each box"},
            {"a name taken twice",
             [](StudentProgram &student) { return student.put(wait, {"1"}); },
             "‘int delay’ redeclared as different kind of symbol",
             "«Подождать 1 секунд»: Это имя в программе занято дважды: две переменные или "
             "функции названы одинаково, или имя совпадает со встроенным. Переименуйте одну из "
             "них",
             "“Подождать 1 секунд”: This name is used twice in the program: two variables or "
             "functions have the same name, or the name is a built-in one. Rename one of them"},
            {"a function named like the sketch's own",
             [](StudentProgram &student) { return student.function("void:setup", "setup()"); },
             "redefinition of ‘void setup()’",
             "«setup»: Это имя в программе занято дважды: две переменные или функции названы "
             "одинаково, или имя совпадает со встроенным. Переименуйте одну из них",
             "“setup”: This name is used twice in the program: two variables or functions have "
             "the same name, or the name is a built-in one. Rename one of them"},
            {"a function that returns nothing, used as a value",
             [](StudentProgram &student) { return student.put(print, {"mignut()"}); },
             "invalid use of void expression",
             "«Напечатать mignut()»: Функция в окошке ничего не возвращает, а блок ждёт от неё "
             "значения. Вставьте в окошко значение или функцию, которая возвращает результат",
             "“Напечатать mignut()”: The function in the box returns nothing, but the block "
             "expects a value from it. Put in a value or a function that returns a result"},
            {"a call typed with a value too few",
             [](StudentProgram &student) {
                 // The function is declared with one parameter, n.
                 student.function("int:половина %int", "polovina(%d)", {"n"});
                 student.startChain();
                 // The call is typed as text, so it can disagree with the declaration: no value
                 // for one parameter. The printing block is returned, because the explanation must
                 // quote the place of the call and not the function.
                 return student.put(print, {"polovina()"});
             },
             "too few arguments to function 'int polovina(int)'",
             "«Напечатать polovina()»: Функция получает меньше значений, чем у неё параметров. "
             "Заполните все окошки блока",
             "“Напечатать polovina()”: The function gets fewer values than it has parameters. "
             "Fill in every box of the block"},
            {"a call typed with a value too many",
             [](StudentProgram &student) {
                 student.function("int:половина %int", "polovina(%d)", {"n"});
                 student.startChain();
                 // Here two values meet the one parameter.
                 return student.put(print, {"polovina(1, 2)"});
             },
             "too many arguments to function 'int polovina(int)'",
             "«Напечатать polovina(1, 2)»: Функция получает больше значений, чем у неё "
             "параметров. Возьмите блок функции из палитры заново",
             "“Напечатать polovina(1, 2)”: The function gets more values than it has "
             "parameters. Take the function's block from the palette again"},
            {"a jump to a label of another function",
             [](StudentProgram &student) { return student.put("goto %v", {"конец"}); },
             "label ‘konets’ used but not defined",
             "«Перейти к метке конец»: Метки konets в этой части программы нет. Добавьте блок "
             "метки с этим именем или исправьте имя",
             "“Перейти к метке конец”: There is no label konets in this part of the program. "
             "Add a label block with this name or correct the name"},
            {"a message no rule explains",
             [](StudentProgram &student) { return student.put(print, {"1"}); },
             "size of array ‘buffer’ is negative",
             QString(),
             QString()},
    };
}

} // namespace

// The compiler's messages that blocks cause, told in plain words that name the block.
class TestCompilerMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void explainsTheMessage_data();
    void explainsTheMessage();
    void explanationGoesToTheErrorOfTheBlocksLine();

private:
    // Loaded once and installed only for the English rows. Qt keeps just a pointer to an installed
    // translator, so it has to outlive the row that installs it.
    QTranslator m_english;
};

// Runs once before the first test; if the translation does not load, Qt Test runs none of them.
void TestCompilerMessages::initTestCase()
{
    // The path below starts with a colon, so it is looked up among the Qt resources, which
    // therefore have to be registered first.
    registerTranslationResources();
    QVERIFY(m_english.load(":Translations/ZolvexStudio_en"));
}

// Runs before every data row, not just once per test.
void TestCompilerMessages::init()
{
    ScriptedDialogs::install();
}

void TestCompilerMessages::cleanup()
{
    // Done here and not at the end of the test, because a failed comparison returns early and
    // would leave English on for the next Russian row. Removing a translator that was not
    // installed does no harm.
    QCoreApplication::removeTranslator(&m_english);
}

void TestCompilerMessages::explainsTheMessage_data()
{
    // A row carries only the place of its case in the list; the test calls cases() again and picks
    // the same one.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("english");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i) {
        // Each case gives two rows, Russian first.
        QTest::addRow("%s", all.at(i).name) << i << false;
        QTest::addRow("%s, English", all.at(i).name) << i << true;
    }
}

void TestCompilerMessages::explainsTheMessage()
{
    QFETCH(int, index);
    QFETCH(bool, english);
    // A copy, because the list returned by cases() is destroyed at the end of this statement and a
    // reference into it would dangle.
    const Case example = cases().at(index);
    // Declared before the student, who works on it, and so destroyed after.
    Workspace workspace;
    StudentProgram student(workspace);
    // The program is built before the translator goes in, in both languages alike. The English
    // texts therefore quote the block with its Russian label, as in “Напечатать 1”.
    const Block *guilty = example.build(student);
    QVERIFY(guilty);
    if (english)
        QCoreApplication::installTranslator(&m_english);
    QCOMPARE(CompilerMessages::explanation(example.message, *guilty),
             english ? example.english : example.russian);
}

// The error of a line is explained by the statement that wrote the line; an error on a line
// no block wrote keeps the compiler's words alone.
void TestCompilerMessages::explanationGoesToTheErrorOfTheBlocksLine()
{
    Workspace workspace;
    StudentProgram student(workspace);
    // A second statement, so that the sketch has a line from a block other than the guilty one.
    student.put(wait, {"1"});
    const Block *guilty = student.put(print, {"zzz"});
    SketchGenerator generator;
    // Generating the sketch comes before any use of codeLine: the block's line is compared with
    // zero only afterwards, and sketch.lines is what later leads from a line back to its block.
    const GeneratedSketch &sketch = generator.generateSketch(workspace.findStartHead(),
                                                             workspace.functionHeaders(),
                                                             workspace.library().variables(),
                                                             QString());
    // Stops the test if the block got no line, since the first error below is placed on it.
    QVERIFY(guilty->codeLine > 0);

    SourceCodeError error;
    error.message = QStringLiteral("'zzz' was not declared in this scope");
    // Both errors carry the same message and differ only in their line, so any difference in the
    // outcome comes from the line.
    QList<SourceCodeError> errors{error, error};
    errors[0].line = guilty->codeLine;
    errors[1].line = 1;
    // Fills in the explanations in the list itself, so the checks below read the same two errors.
    CompilerMessages::explain(errors, sketch.lines);
    // Only the quoted block is compared here; the wording after it is covered by the table of
    // cases.
    QVERIFY(errors[0].explanation.startsWith(QStringLiteral("«Напечатать zzz»: ")));
    QVERIFY(errors[1].explanation.isEmpty());
}

// The class is declared in a source file, so the moc output has to be included after it, as the
// next line does.
QTEST_MAIN(TestCompilerMessages)
#include "tst_compiler_messages.moc"
