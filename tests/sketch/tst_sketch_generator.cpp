/*
 * Checks the text of whole sketches and the line numbers recorded along the way. Blocks are hung
 * under heads in a Workspace, the generator turns the Start head, the function heads and the
 * variables into one text, and it also writes a line number into each statement and variable. The
 * tests compare the text and then read those numbers back from the same blocks. Each test starts
 * with a new workspace and a new generator, since a generator keeps its last sketch and statements
 * keep their code.
 */
#include "base/library/BlocksLibrary.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"
#include "support/TestPrograms.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

const QString preamble = "#define ARDUINO_UNO 1\n"
                         "#include \"math.h\"\n"
                         "#include <Servo.h> \n"
                         "#include <StepperMotor.h> \n"
                         "#include <DC_Motor.h> \n"
                         "#include <Ultrasonic.h> \n";

// The program of the worked example: x = 0; while (x < 10) { print x; x = x + 1 }
// delay 1 under the Start head, and a function blink that switches pin 13 on.
struct WorkedExample
{
    // Builds the program in the given workspace, which must outlive this object. The blocks are
    // moved into the workspace's chains, and only plain pointers to the two heads stay here.
    explicit WorkedExample(Workspace &workspace)
    {
        workspace.library().createVariable("x", 1, Qt::red);
        workspace.addStartHead();
        start = workspace.findStartHead();

        StackPtr reset = make(5, "a:%a  =  %a", "%n = %n");
        plug(reset.get(), 0, variable("int:x"));
        // Without this the %a slot would take 0 for text and put quotes around it.
        reset->slot(1)->returnType = 1;
        type(reset.get(), 1, "0");
        StackPtr loop = make(0, "void:Пока верно %bool выполнять:", "while(%b) {");
        Block *less = plug(loop.get(), 0, make(9, "bool:  %a < %a  ", "%a < %a"));
        plug(less, 0, variable("int:x"));
        less->slot(1)->returnType = 1;
        type(less, 1, "10");
        StackPtr print = make(8, "void:Напечатать %a", "Serial.println(%s)");
        plug(print.get(), 0, variable("int:x"));
        StackPtr increment = make(5, "a:%a  =  %a", "%n = %n");
        plug(increment.get(), 0, variable("int:x"));
        Block *sum = plug(increment.get(), 1, make(12, "n:%n  +  %n", "(%n + %n)"));
        plug(sum, 0, variable("int:x"));
        type(sum, 1, "1");
        StackPtr wait = make(8, "void:Подождать %n секунд", "delay(%n*1000)");
        type(wait.get(), 0, "1");

        Block *last = hang(start, std::move(reset));
        // The pointer is taken before the move on the next line empties loop; it is needed to hang
        // the body inside.
        Block *loopBlock = loop.get();
        // hang() returns the block after which the chain goes on. For the loop that is its closing
        // bar, so the delay hung there later comes after the loop and not into it.
        last = hang(last, std::move(loop));
        // Hanging on the loop block itself puts the statement between the loop's first line and
        // its closing bar.
        Block *body = hang(loopBlock, std::move(print));
        hang(body, std::move(increment));
        hang(last, std::move(wait));

        // Making a function head prints this debug message once. The expectation must be set
        // beforehand, and Qt Test fails the test if the message does not come, so each function
        // head needs exactly one such line.
        QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
        header = workspace.appendHead(make(16, "void:blink", "blink()"));
        header->setNameFromLabel();
        StackPtr light = make(8, "void:Подать напряжение на пин %int", "digitalWrite(%d, HIGH)");
        type(light.get(), 0, "13");
        hang(header, std::move(light));
    }

    Block *start = nullptr;
    Block *header = nullptr;
};

// Closing bars are blocks of the chain too, so they add a line number of their own.
QList<int> chainLines(Block *first)
{
    QList<int> lines;
    for (Block *b = first; b; b = b->next)
        lines.append(b->codeLine);
    return lines;
}

} // namespace

class TestSketchGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void workedExample();
    void withoutStartHead();
    void nodeMcuShiftsEveryLine();
    void functionParameters();
    void ifElseIndentation();
    void functionsInHeadOrder();
    void whatChangedIsWrittenAgain_data();
    void whatChangedIsWrittenAgain();

private:
    std::unique_ptr<Workspace> m_workspace;
    SketchGenerator m_generator;
};

// Qt Test calls this before each test function and each data row, so no kept code or line number
// passes from one to the next.
void TestSketchGenerator::init()
{
    ScriptedDialogs::install();
    m_workspace = std::make_unique<Workspace>();
    m_generator = SketchGenerator();
}

void TestSketchGenerator::workedExample()
{
    const WorkedExample program(*m_workspace);
    // This is a reference to the library's own list, because the generator writes each variable's
    // line into the list it is given.
    QList<Variable> &variables = m_workspace->library().variables();
    const QString sketch = m_generator
                                   .generateSketch(program.start,
                                                   m_workspace->functionHeaders(),
                                                   variables,
                                                   "ARDUINO_UNO")
                                   .text;
    QCOMPARE(sketch,
             preamble
                     + "int x;\n"
                       "void setup() {\n"
                       "    x = 0;\n"
                       "    while(x < 10) {\n"
                       "        Serial.println(x);\n"
                       "        x = (x + 1);\n"
                       "    }\n"
                       "    delay(1*1000);\n"
                       "}\n"
                       "\n"
                       "void blink() {\n"
                       "    digitalWrite(13, HIGH);\n"
                       "}\n"
                       "\n"
                       "\n"
                       "void loop () { }");
    // 21 line breaks make 22 lines, as the last one has no break after it.
    QCOMPARE(sketch.count('\n'), 21);
    QCOMPARE(variables[0].line, 7);
    QCOMPARE(program.start->codeLine, 0);
    // Lines count from 1: six lines of preamble, the variable on 7 and setup on 8 put the first
    // statement on 9. The fifth number, 13, is the loop's closing brace.
    QCOMPARE(chainLines(program.start->next), QList<int>({9, 10, 11, 12, 13, 14}));
    QCOMPARE(program.header->codeLine, 17);
    QCOMPARE(chainLines(program.header->next), QList<int>({18, 19}));
    QCOMPARE(m_generator.sketch().text, sketch);
}

// With no Start head the sketch still gets an empty setup, directly after the preamble since there
// are no variables.
void TestSketchGenerator::withoutStartHead()
{
    QList<Variable> none;
    QCOMPARE(m_generator.generateSketch(nullptr, {}, none, "ARDUINO_UNO").text,
             preamble + "void setup() {\n}\n\nvoid loop () { }");
}

// This board adds one include and a blank line after the preamble, so every number is two higher
// than in the worked example: 7 becomes 9, 9 becomes 11 and 17 becomes 19.
void TestSketchGenerator::nodeMcuShiftsEveryLine()
{
    const WorkedExample program(*m_workspace);
    const QString sketch = m_generator
                                   .generateSketch(program.start,
                                                   m_workspace->functionHeaders(),
                                                   m_workspace->library().variables(),
                                                   "NODEMCU_V3")
                                   .text;
    QVERIFY(sketch.startsWith("#define NODEMCU_V3 1\n"));
    QVERIFY(sketch.contains("#include <Ultrasonic.h> \n#include <QuellixCoreLib.h> \n\nint x;\n"));
    QCOMPARE(m_workspace->library().variables()[0].line, 9);
    QCOMPARE(chainLines(program.start->next), QList<int>({11, 12, 13, 14, 15, 16}));
    QCOMPARE(program.header->codeLine, 19);
}

void TestSketchGenerator::functionParameters()
{
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *none = m_workspace->appendHead(make(16, "void:go", "go()"));
    none->setNameFromLabel();
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *one = m_workspace->appendHead(make(16, "int:step %int %String", "step(%d, %s)"));
    one->setNameFromLabel();
    // The names go to the slots of the signature in order, %int to n and %String to текст, which
    // is written in Latin letters as tekst.
    one->setParamNames({"n", "текст"});
    QList<Variable> variables;
    const QString sketch
            = m_generator.generateSketch(nullptr, m_workspace->functionHeaders(), variables, "X")
                      .text;
    QVERIFY(sketch.contains(
            "\nvoid go() {\n}\n\n\nint step(int n, String tekst) {\n}\n\n\nvoid loop () { }"));
}

void TestSketchGenerator::ifElseIndentation()
{
    m_workspace->addStartHead();
    Block *start = m_workspace->findStartHead();
    StackPtr branch = make(2, "void:Если %bool то:", "if(%b) {");
    Block *condition = branch.get();
    type(condition, 0, "a");
    hang(start, std::move(branch));
    hang(condition, make(8, "void:break", "break"));
    // The if-else block brings its own else bar and end bar. Once break is hung, condition->next
    // is break and the block after it is the else bar, so return goes into the else branch.
    hang(condition->next->next, make(8, "void:stop", "return"));
    QList<Variable> none;
    const QString sketch = m_generator.generateSketch(start, {}, none, "X").text;
    QVERIFY(sketch.contains("void setup() {\n"
                            "    if(a) {\n"
                            "        break;\n"
                            "    } else {\n"
                            "        return;\n"
                            "    }\n"
                            "}\n"));
}

// The heads are added as b and then a, so sorting the functions by name would fail here.
void TestSketchGenerator::functionsInHeadOrder()
{
    for (const QString name : {"b", "a"}) {
        QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
        m_workspace->appendHead(make(16, "void:" + name, name + "()"))->setNameFromLabel();
    }
    QList<Variable> none;
    const QString sketch
            = m_generator.generateSketch(nullptr, m_workspace->functionHeaders(), none, "X").text;
    QVERIFY(sketch.endsWith("void b() {\n}\n\n\nvoid a() {\n}\n\n\nvoid loop () { }"));
}

void TestSketchGenerator::whatChangedIsWrittenAgain_data()
{
    QTest::addColumn<bool>("deep");
    QTest::addColumn<QString>("line");
    // Both rows type 5 where the worked example has 1, so the expected line differs from the first
    // sketch in that digit alone.
    QTest::newRow("a slot of the statement") << false << "    delay(5*1000);\n";
    QTest::newRow("a slot of a value inside a value") << true << "        x = (x + 5);\n";
}

// Statements keep their code between sketches: a text typed into a slot, however deep,
// is written again.
void TestSketchGenerator::whatChangedIsWrittenAgain()
{
    QFETCH(bool, deep);
    QFETCH(QString, line);
    const WorkedExample program(*m_workspace);
    QList<Variable> &variables = m_workspace->library().variables();
    const auto sketch
            = [&] { return m_generator.generateSketch(program.start, {}, variables, "X").text; };
    // The first sketch makes the statements keep their code; without it there would be nothing
    // outdated for the second one to repeat.
    const QString before = sketch();
    // If the line were already there, the final check would prove nothing.
    QVERIFY(!before.contains(line));
    // The chain under the Start head begins with x = 0 and goes on with the loop.
    Block *loop = program.start->next->next;
    // Inside the loop the print comes first and the assignment second; the last block in the whole
    // chain is the delay.
    Block *statement = deep ? loop->next->next : program.start->lastInChain();
    // In the deep case the text changes in the sum, which is plugged into slot 1 of the
    // assignment. The assignment's own slots stay as they are, yet its line must be written again.
    Block *value = deep ? statement->getArg(1) : statement;
    // The last slot is the one holding 1 in both cases: slot 0 of the delay and slot 1 of the sum.
    value->slot(value->argCount() - 1)->setLineEditText("5");
    QVERIFY2(sketch().contains(line), qPrintable(sketch()));
}

QTEST_MAIN(TestSketchGenerator)
#include "tst_sketch_generator.moc"
