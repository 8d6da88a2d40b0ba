/*
 * Checks when the marks of a check (problem()) and of the compiler (error()) leave a block.
 * MarkedProgram builds a small program in its own workspace and marks three blocks; the tests
 * construct a fresh one, act on its workspace and read the marks back from the blocks. A
 * table-driven test pairs each kind of edit with the marks that must survive it. The others cover
 * a second check, several problems on one block, the program's history and revision, and a deleted
 * stack that undo brings back.
 */
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"
#include "support/TestPrograms.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

// "Its" means the block `turn`, and its value is `sum`. An entry needs both a data row and a case
// in the switch: without a case the program stays untouched and all marks survive.
enum class Change {
    TypeIntoItsSlot,
    TypeIntoASlotOfItsValue,
    PlugIntoItsValue,
    TakeItsValueOut,
    SetItsValuesSlotTypes,
    UndoATypedText,
    MoveItsStack,
    TypeIntoAnotherBlock,
};

// A program whose blocks all carry marks: a servo statement with a sum plugged into it,
// and a statement below it; a variable lies loose beside them.
struct MarkedProgram
{
    // Raw pointers are taken before std::move gives the blocks away. The inner hang returns the
    // block under which the outer one hangs the wait block.
    MarkedProgram()
    {
        workspace.addStartHead();
        StackPtr turnBlock = make(Block::Call, "void:Серво %Servo на угол %n", "%s.write(%d)");
        turn = turnBlock.get();
        // The sum fills slot 1, the angle. Slot 0 stays unfilled, because the tests type text into
        // it through getArg(0).
        sum = plug(turn, 1, make(Block::Arithmetic, "n:%n  +  %n", "(%n + %n)"));
        StackPtr waitBlock = make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
        other = waitBlock.get();
        hang(hang(workspace.findStartHead(), std::move(turnBlock)), std::move(waitBlock));
        loose = workspace.appendHead(variable("int:x"));
        // Comes last: plugging and hanging are themselves changes that could take marks away.
        mark();
    }

    void mark()
    {
        // `turn` gets two independent marks, a problem from the check and an error from the
        // compiler, so that tests can see whether both go together.
        workspace.markProblems({{turn, Problem::Kind::Error, "turn"},
                                {sum, Problem::Kind::Warning, "sum"},
                                {other, Problem::Kind::Error, "other"}});
        turn->setError({"sketch.ino", 9, 5, "In function", "compiler"});
    }

    Workspace workspace;
    Block *turn = nullptr;
    Block *sum = nullptr;
    Block *other = nullptr;
    Block *loose = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Change)

// The marks of the checks and of the compiler stand on blocks only while those blocks are
// as they were checked: a change of the block or of its slots takes its marks away.
class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void checkReplacesTheMarksOfTheLastOne();
    void blockTellsAllItsProblems();
    void marksGoWithAChange_data();
    void marksGoWithAChange();
    void marksAreNoChangeOfTheProgram();
    void blockBroughtBackByUndoLosesItsOldMark();
};

void TestMarks::init()
{
    ScriptedDialogs::install();
}

void TestMarks::checkReplacesTheMarksOfTheLastOne()
{
    MarkedProgram program;
    program.workspace.markProblems({{program.other, Problem::Kind::Warning, "again"}});
    // The new list names only `other`, yet the two blocks it leaves out lose their problems: a
    // list is the whole result of a check, not an addition to the last one.
    QCOMPARE(program.turn->problem(), nullptr);
    QCOMPARE(program.sum->problem(), nullptr);
    QCOMPARE(program.other->problem()->message, QString("again"));
    QCOMPARE(program.other->problem()->kind, Problem::Kind::Warning);
    // Compiler errors go when a run starts, not with a check.
    QVERIFY(program.turn->error());
    program.workspace.markProblems({});
    QCOMPARE(program.other->problem(), nullptr);
}

void TestMarks::blockTellsAllItsProblems()
{
    MarkedProgram program;
    program.workspace.markProblems({{program.other, Problem::Kind::Warning, "first"},
                                    {program.other, Problem::Kind::Error, "second"},
                                    {program.other, Problem::Kind::Warning, "third"}});
    // Messages are joined in the order given, while the kind is the gravest one: Warning, Error,
    // Warning gives Error although a warning came last.
    QCOMPARE(program.other->problem()->message, QString("first\nsecond\nthird"));
    QCOMPARE(program.other->problem()->kind, Problem::Kind::Error);
}

void TestMarks::marksGoWithAChange_data()
{
    QTest::addColumn<Change>("change");
    // Stands for both the problem and the error of `turn`. A change inside `sum` also counts as a
    // change of `turn`, which holds it, but a change of `turn` leaves the mark of `sum` alone.
    QTest::addColumn<bool>("turnKeepsItsMarks");
    QTest::addColumn<bool>("sumKeepsItsMark");
    QTest::newRow("text typed into its slot") << Change::TypeIntoItsSlot << false << true;
    QTest::newRow("text typed into a slot of its value")
            << Change::TypeIntoASlotOfItsValue << false << false;
    QTest::newRow("block plugged into its value") << Change::PlugIntoItsValue << false << false;
    // The value itself did not change.
    QTest::newRow("its value taken out") << Change::TakeItsValueOut << false << true;
    QTest::newRow("slot types of its value set") << Change::SetItsValuesSlotTypes << false << false;
    QTest::newRow("typed text undone") << Change::UndoATypedText << false << true;
    QTest::newRow("its stack moved") << Change::MoveItsStack << true << true;
    QTest::newRow("another block changed") << Change::TypeIntoAnotherBlock << true << true;
}

void TestMarks::marksGoWithAChange()
{
    QFETCH(Change, change);
    QFETCH(bool, turnKeepsItsMarks);
    QFETCH(bool, sumKeepsItsMark);
    MarkedProgram program;
    Workspace &workspace = program.workspace;
    switch (change) {
    case Change::TypeIntoItsSlot:
        workspace.setSlotText(program.turn->getArg(0), "servo1");
        break;
    case Change::TypeIntoASlotOfItsValue:
        workspace.setSlotText(program.sum->getArg(0), "1");
        break;
    case Change::PlugIntoItsValue:
        workspace.plug(program.loose, program.sum, 0);
        break;
    case Change::TakeItsValueOut:
        workspace.detach(program.sum, program.sum);
        break;
    case Change::SetItsValuesSlotTypes:
        workspace.setSlotTypes(program.sum, {1, 1});
        break;
    case Change::UndoATypedText:
        workspace.setSlotText(program.turn->getArg(0), "servo1");
        // Typing has already taken the marks away, so they are set anew; otherwise the row would
        // pass even if undo left marks standing.
        program.mark();
        QVERIFY(workspace.undo());
        QCOMPARE(program.turn->getArg(0)->lineEditText, QString());
        break;
    case Change::MoveItsStack:
        workspace.moveHeads(QPoint(30, 40));
        break;
    case Change::TypeIntoAnotherBlock:
        workspace.setSlotText(program.other->getArg(0), "2");
        break;
    }
    QCOMPARE(program.turn->problem() != nullptr, turnKeepsItsMarks);
    QCOMPARE(program.turn->error() != nullptr, turnKeepsItsMarks);
    QCOMPARE(program.sum->problem() != nullptr, sumKeepsItsMark);
    // `other` needs no column: it loses its problem only when it is the block typed into.
    QCOMPARE(program.other->problem() != nullptr, change != Change::TypeIntoAnotherBlock);
}

// Marking is no step of the history and leaves the program's revision alone.
void TestMarks::marksAreNoChangeOfTheProgram()
{
    MarkedProgram program;
    Workspace &workspace = program.workspace;
    // Building the program modified it, so it is declared saved first; otherwise isModified()
    // could not show whether marking counts as a change.
    workspace.markSaved();
    const quint64 revision = workspace.revision();
    const int steps = int(workspace.history().size());
    program.mark();
    QCOMPARE(workspace.revision(), revision);
    QCOMPARE(int(workspace.history().size()), steps);
    QVERIFY(!workspace.isModified());
}

// A stack deleted with its marks and brought back later is as the last check left it.
void TestMarks::blockBroughtBackByUndoLosesItsOldMark()
{
    MarkedProgram program;
    Workspace &workspace = program.workspace;
    // Detaching and deleting are two steps, and the single undo below takes back only the
    // deletion. The block therefore returns as a head of its own, not under `turn`.
    workspace.detach(program.other, program.other);
    workspace.deleteStack(program.other);
    // This check runs while the block is out of the program. The check after the undo must clear
    // the old mark even though its list is empty too.
    workspace.markProblems({});
    QVERIFY(workspace.undo());
    QVERIFY(workspace.isHead(program.other));
    workspace.markProblems({});
    QCOMPARE(program.other->problem(), nullptr);
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
