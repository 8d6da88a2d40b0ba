/*
 * Checks the code that single blocks write for themselves, without a whole sketch around them. A
 * block is made from a type number, a signature that lists its slots and a code template. Its
 * slots are then filled with typed text or other blocks, and generateCode() walks the template and
 * puts the slots' code in place of the percent signs. The tables separate three concerns: how a
 * slot writes its text, when a semicolon follows, and how placeholders are matched to slots.
 */
#include "support/TestPrograms.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

// Only the name is filled in, because these tests use the list just to tell a variable's name from
// plain text.
Variable variableNamed(const QString &name)
{
    Variable variable;
    variable.name = name;
    return variable;
}

} // namespace

class TestCodeGeneration : public QObject
{
    Q_OBJECT

private slots:
    void workedExamples();
    void slotValues_data();
    void slotValues();
    void semicolonRule_data();
    void semicolonRule();
    void templateWalk_data();
    void templateWalk();
    void nestedArithmeticKeepsGrouping();
};

// Each block adds one line and all are compared together, so a failure shows the wrong line among
// its neighbours.
void TestCodeGeneration::workedExamples()
{
    // servo1 is not in this list and still comes out bare, because it is plugged in as a variable
    // block and not typed as text.
    const QList<Variable> variables = {variableNamed("x"), variableNamed("count")};
    QStringList lines;

    // Placeholders take the slots in order: %s gets slot 0, servo1, and %d gets slot 1, 90.
    StackPtr servo = make(8, "void:Серво %Servo на угол %n", "%s.write(%d)");
    plug(servo.get(), 0, variable("Servo:servo1", Block::ObjectVariable));
    type(servo.get(), 1, "90");
    lines << servo->generateCode(variables);

    StackPtr condition = make(1, "void:Если %bool то:", "if(%b) {");
    Block *less = plug(condition.get(), 0, make(9, "bool:  %a < %a  ", "%a < %a"));
    plug(less, 0, variable("int:x"));
    // A %a slot puts quotes around typed text that is not a variable's name. With returnType set
    // to 1 the text comes out as 10, not as "10" in quotes.
    less->getArg(1)->returnType = 1;
    type(less, 1, "10");
    lines << condition->generateCode(variables);

    // The quotes around the printed word come from the %a slot, so the template must not add its
    // own.
    StackPtr print = make(8, "void:Напечатать %a", "Serial.println(%s)");
    type(print.get(), 0, "Привет");
    lines << print->generateCode(variables);

    StackPtr assignment = make(5, "a:%a  =  %a", "%n = %n");
    plug(assignment.get(), 0, variable("int:count"));
    // The sum sits in a slot and therefore writes no semicolon; only the assignment around it ends
    // the line.
    Block *sum = plug(assignment.get(), 1, make(12, "n:%n  +  %n", "(%n + %n)"));
    plug(sum, 0, variable("int:count"));
    type(sum, 1, "1");
    lines << assignment->generateCode(variables);

    StackPtr jump = make(8, "void:Перейти к метке %void", "goto %v");
    type(jump.get(), 0, "loop1");
    lines << jump->generateCode(variables);

    QCOMPARE(lines.join('\n'),
             QString("servo1.write(90);\n"
                     "if(x < 10) {\n"
                     "Serial.println(\"Привет\");\n"
                     "count = (count + 1);\n"
                     "goto loop1;"));
}

// The kind of slot in the signature decides how the same text is written: quoted, as a variable's
// name, or unchanged.
void TestCodeGeneration::slotValues_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    // The program has the variables "x" and "скорость".
    QTest::newRow("String, plain text") << "void:f %String"
                                        << "abc"
                                        << "\"abc\"";
    // A %String slot quotes even text that names a variable, while a %a slot would write the
    // variable itself.
    QTest::newRow("String, a variable's name") << "void:f %String"
                                               << "x"
                                               << "\"x\"";
    QTest::newRow("String, empty") << "void:f %String"
                                   << ""
                                   << "";
    QTest::newRow("char") << "void:f %char"
                          << "a"
                          << "'a'";
    QTest::newRow("any, text") << "void:f %a"
                               << "Привет"
                               << "\"Привет\"";
    // A variable's name is written in Latin letters, so скорость becomes skorost.
    QTest::newRow("any, a variable's name") << "void:f %a"
                                            << "скорость"
                                            << "skorost";
    QTest::newRow("any, quoted text is quoted again") << "void:f %a"
                                                      << "\"q\""
                                                      << "\"\"q\"\"";
    // Names are compared exactly: X is not x, so it counts as plain text and is quoted.
    QTest::newRow("any, name in other case") << "void:f %a"
                                             << "X"
                                             << "\"X\"";
    // The text is not trimmed before the comparison, so the trailing blank makes it plain text and
    // stays inside the quotes.
    QTest::newRow("any, name with a blank") << "void:f %a"
                                            << "x "
                                            << "\"x \"";
    QTest::newRow("number") << "void:f %n"
                            << "12"
                            << "12";
    // A number slot adds no quotes and leaves Cyrillic text alone unless the whole text is a
    // variable's name, as the next row shows.
    QTest::newRow("number, quoted text unchanged") << "void:f %n"
                                                   << "\"Привет\""
                                                   << "\"Привет\"";
    QTest::newRow("int, a variable's name") << "void:f %int"
                                            << "скорость"
                                            << "skorost";
    QTest::newRow("float") << "void:f %float"
                           << "2.5"
                           << "2.5";
    QTest::newRow("float, exponent and sign") << "void:f %float"
                                              << "-1e3"
                                              << "-1e3";
    QTest::newRow("bool") << "void:f %bool"
                          << "true"
                          << "true";
    // A C++ label cannot contain a blank, so an underscore takes its place.
    QTest::newRow("label") << "void:f %void"
                           << "loop 1"
                           << "loop_1";
    QTest::newRow("number, empty") << "void:f %n"
                                   << ""
                                   << "";
}

void TestCodeGeneration::slotValues()
{
    QFETCH(QString, signature);
    QFETCH(QString, text);
    QFETCH(QString, code);
    StackPtr block = make(8, signature, "%s");
    type(block.get(), 0, text);
    // The slot is asked directly, so neither the block's template nor the semicolon rule has a
    // part in the result.
    QCOMPARE(block->getArg(0)->generateCode({variableNamed("x"), variableNamed("скорость")}), code);
}

// Types 5, 7, 8, 12 and 17 end with a semicolon when they stand on their own. The other types here
// never get one, and inSlot takes it away from those that do.
void TestCodeGeneration::semicolonRule_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QString>("codeCall");
    QTest::addColumn<bool>("inSlot");
    QTest::addColumn<QString>("code");
    QTest::newRow("call") << 8 << "digitalRead(%d)" << false << "digitalRead(5);";
    QTest::newRow("call in a slot") << 8 << "digitalRead(%d)" << true << "digitalRead(5)";
    QTest::newRow("empty template") << 8 << "" << false << ";";
    QTest::newRow("empty template in a slot") << 8 << "" << true << "";
    // This has type 8 like the call above but ends in a colon and gets no semicolon, so the type
    // alone does not decide.
    QTest::newRow("label") << 8 << "%v:" << false << "5:";
    QTest::newRow("label in a slot") << 8 << "%v:" << true << "5:";
    QTest::newRow("arithmetic") << 12 << "(-%n)" << false << "(-5);";
    QTest::newRow("arithmetic in a slot") << 12 << "(-%n)" << true << "(-5)";
    QTest::newRow("assignment") << 5 << "%n = 1" << false << "5 = 1;";
    // The typed 5 makes no sensible C++ here; the rows look only at what follows the code.
    QTest::newRow("set-up") << 7 << "%s.attach(3)" << false << "5.attach(3);";
    QTest::newRow("return") << 17 << "return %a" << false << "return 5;";
    QTest::newRow("while") << 0 << "while(%b) {" << false << "while(5) {";
    QTest::newRow("if") << 1 << "if(%b) {" << false << "if(5) {";
    QTest::newRow("if-else") << 2 << "if(%b) {" << false << "if(5) {";
    QTest::newRow("comparison") << 9 << "%a < 1" << false << "5 < 1";
    QTest::newRow("connective") << 10 << "%b && 1" << false << "5 && 1";
    QTest::newRow("value kind") << 11 << "%s" << false << "5";
    // The template ends in a bare percent sign, which still takes the next slot, so the typed 5
    // lands after the brace.
    QTest::newRow("end bar") << 13 << "}%" << false << "}5";
    QTest::newRow("else bar") << 14 << "} else {%" << false << "} else {5";
    QTest::newRow("start head") << 4 << "%" << false << "5";
}

void TestCodeGeneration::semicolonRule()
{
    QFETCH(int, objectType);
    QFETCH(QString, codeCall);
    QFETCH(bool, inSlot);
    QFETCH(QString, code);
    StackPtr block = make(objectType, "void:x %int", codeCall);
    type(block.get(), 0, "5");
    // The flag is set by hand, so no surrounding block is needed to test the rule.
    block->inSlot = inSlot;
    QCOMPARE(block->generateCode(QList<Variable>()), code);
}

// Every row runs on a block whose first slot is left empty and whose second holds 7. The place
// where 7 turns up, or its absence, tells which slot a placeholder took.
void TestCodeGeneration::templateWalk_data()
{
    QTest::addColumn<QString>("codeCall");
    QTest::addColumn<QString>("code");
    QTest::newRow("empty slot") << "delay(%n*1000)"
                                << "delay(*1000);";
    // The second percent sign is used up as the letter after the first. Two separate placeholders
    // would have given f(7); and a literal percent sign f(%);.
    QTest::newRow("double percent takes one argument") << "f(%%)"
                                                       << "f();";
    // %n takes the empty first slot and the lone percent sign takes the second, which gives 7
    // before the semicolon is added.
    QTest::newRow("percent at the end takes one more") << "f(%n, %"
                                                       << "f(, 7;";
    // The third placeholder finds no slot left and writes nothing.
    QTest::newRow("more placeholders than slots") << "f(%n, %n, %n)"
                                                  << "f(, 7, );";
    // A slot that no placeholder asks for is dropped, so 7 does not appear.
    QTest::newRow("fewer placeholders than slots") << "f()"
                                                   << "f();";
}

void TestCodeGeneration::templateWalk()
{
    QFETCH(QString, codeCall);
    QFETCH(QString, code);
    StackPtr block = make(8, "void:f %n %n", codeCall);
    type(block.get(), 1, "7");
    QCOMPARE(block->generateCode(QList<Variable>()), code);
}

// The brackets come from each block's own template. Without those of the sum the code would read 1
// + 2 * 3, which is 7 and not 9.
void TestCodeGeneration::nestedArithmeticKeepsGrouping()
{
    StackPtr product = make(12, "n:%n  *  %n", "(%n * %n)");
    // The product stands alone here, so it is marked as being in a slot to keep the semicolon off.
    product->setInSlot(true);
    Block *sum = plug(product.get(), 0, make(12, "n:%n  +  %n", "(%n + %n)"));
    type(sum, 0, "1");
    type(sum, 1, "2");
    type(product.get(), 1, "3");
    QCOMPARE(product->generateCode(QList<Variable>()), QString("((1 + 2) * 3)"));
}

QTEST_MAIN(TestCodeGeneration)
#include "tst_code_generation.moc"
