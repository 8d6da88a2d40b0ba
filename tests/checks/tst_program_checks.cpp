/*
 * Checks what ProgramCheck::run reports on student programs assembled in a Workspace, either by
 * the FaultyPrograms corpus or block by block through StudentProgram. Problems and expectations
 * are both turned into lines of text by the said() overloads, so kind, block, message and order
 * are compared together. Other tests hold the tables behind the checks against the block
 * catalogue: which slots may stay empty, which templates have a role, and which blocks the
 * messages suggest. The interface language is shared state: a test sets it before it makes the
 * workspace it checks, and cleanup() sets it back after each row.
 */
#include "base/app/Translations.h"
#include "base/blocks/BlockText.h"
#include "base/blocks/Catalogue.h"
#include "base/blocks/TypeNames.h"
#include "base/checks/BlockRoles.h"
#include "base/checks/ProgramCheck.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "support/EnglishInterface.h"
#include "support/FaultyPrograms.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"
#include "support/TestEnvironment.h"

#include <QtTest>

#include <memory>

using FaultyPrograms::Expected;

namespace {

// What a problem says, in a form that compares and prints well.
QString said(Problem::Kind kind, const QString &block, const QString &message)
{
    // The three texts go into one arg() call, which fills the places in a single pass. With
    // chained calls a "%2" inside a block's text would itself be taken for a place to fill.
    return QStringLiteral("%1 | %2 | %3")
            .arg(kind == Problem::Kind::Error ? "error" : "warning", block, message);
}

QStringList said(const QList<Problem> &problems)
{
    // The lines keep the order of the problems, so the comparisons also fail when the right
    // problems come in the wrong order.
    QStringList lines;
    for (const Problem &problem : problems)
        lines.append(said(problem.kind, shownText(*problem.block), problem.message));
    return lines;
}

// Both the block's text and the message are taken in the language asked for. The flag must match
// the language the checked workspace was made in, or every line differs.
QStringList said(const QList<Expected> &expected, bool english)
{
    QStringList lines;
    for (const Expected &problem : expected)
        lines.append(said(problem.kind,
                          problem.blockIn(english),
                          english ? problem.english : problem.russian));
    return lines;
}

// The slots of the catalogue whose emptiness the compiler accepts: found by compiling every
// catalogue block with one slot left empty at a time (the toolchain tests compile them again).
const QList<QPair<QString, int>> emptySlotsThatCompile = {
        {"Serial.println(%s)", 0},
        {"return %a", 0},
        {"(%n + %n)", 0},
        {"(%n - %n)", 0},
        // The sensors without code leave their slot out of the sketch.
        {"", 0},
        // Not compiled here: the Wi-Fi library is the device's own.
        {"wifiController.sendLogMsg(%s)", 0},
};

} // namespace

// The checks before a compile, on a corpus of programs with the mistakes students make.
class TestProgramChecks : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around each data row, not just around each test function,
    // so no row sees the workspace files of another.
    void init();
    void cleanup();
    void findsTheMistakes_data();
    void findsTheMistakes();
    void soundProgramsHaveNoProblems_data();
    void soundProgramsHaveNoProblems();
    void emptySlotsOfTheCatalogue_data();
    void emptySlotsOfTheCatalogue();
    void rolesAreTheCatalogueBlocks();
    void describeNamesTheBlockAndTheMessage_data();
    void describeNamesTheBlockAndTheMessage();
    void looseStacksAreNotChecked();
    void eachPinIsToldOnce();
    void innerLoopAnswersForItsOwnPrinting_data();
    void innerLoopAnswersForItsOwnPrinting();
    void loopFollowsItsCallsDown_data();
    void loopFollowsItsCallsDown();
    void assignmentInACalledFunctionGivesAValue();
    void analogPinNamesAreNumbers();
    void pinNamesAreToldAsNumbers_data();
    void pinNamesAreToldAsNumbers();
    void suggestedBlocksStandInTheirCategories_data();
    void suggestedBlocksStandInTheirCategories();

private:
    std::unique_ptr<TestEnvironment> m_environment;
    // Lives as long as the test object, unlike the environment, so a language set by one row would
    // stay for the next if cleanup() did not set it back.
    EnglishInterface m_interface;
};

void TestProgramChecks::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
}

void TestProgramChecks::cleanup()
{
    // QtTest calls cleanup() after a failed row too, so a comparison that returns early from an
    // English row still leaves the interface switched back for the rows that follow.
    m_interface.speak(false);
    m_environment.reset();
}

void TestProgramChecks::findsTheMistakes_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<bool>("english");
    const QList<FaultyPrograms::Program> programs = FaultyPrograms::programs();
    // A corpus that shrank by accident would otherwise pass with fewer rows and nobody would
    // notice. On failure the function returns before it adds a row.
    QVERIFY(programs.size() >= 15);
    // A row carries only the program's index, and the test builds the list again to look it up.
    // This relies on programs() giving the same order on each call. Index 0 gives two rows, one
    // with english false and one with true.
    for (int i = 0; i < programs.size(); ++i) {
        QTest::addRow("%s", qPrintable(programs.at(i).name)) << i << false;
        QTest::addRow("%s, English, read from its file", qPrintable(programs.at(i).name))
                << i << true;
    }
}

// In English the program is read back from its project file, as the converter reads it.
void TestProgramChecks::findsTheMistakes()
{
    QFETCH(int, program);
    QFETCH(bool, english);
    // The program is copied out of the list, because the list returned by programs() is a
    // temporary that is gone at the end of this statement.
    const FaultyPrograms::Program faulty = FaultyPrograms::programs().at(program);

    auto workspace = std::make_unique<Workspace>();
    faulty.build(*workspace);
    if (english) {
        const QString path = m_environment->filePath("faulty.zvx");
        const SketchWriter files(m_environment->path(), "sketch");
        // The file is written before the language is switched and read after it. The English row
        // therefore also shows that a saved project does not tie its blocks to the language it was
        // saved in.
        QVERIFY(files.saveProject(*workspace, path));
        // Read as the English interface reads it: the blocks show their English words.
        m_interface.speak(english);
        // A new workspace takes the place of the built one, so the blocks checked below come from
        // the file alone. Loading into the old one could hide something the file had lost.
        workspace = std::make_unique<Workspace>();
        QVERIFY(files.loadProject(*workspace, path));
    }
    // Nothing may be missing and nothing extra may be reported: a second, unexpected problem fails
    // the row just as a wrong message does.
    QCOMPARE(said(ProgramCheck::run(*workspace)), said(faulty.problems, english));
}

void TestProgramChecks::soundProgramsHaveNoProblems_data()
{
    QTest::addColumn<int>("program");
    const QList<FaultyPrograms::Program> programs = FaultyPrograms::soundPrograms();
    for (int i = 0; i < programs.size(); ++i)
        QTest::addRow("%s", qPrintable(programs.at(i).name)) << i;
}

void TestProgramChecks::soundProgramsHaveNoProblems()
{
    QFETCH(int, program);
    Workspace workspace;
    FaultyPrograms::soundPrograms().at(program).build(workspace);
    // This is the counterpart of findsTheMistakes(): a check made stricter may still find all the
    // mistakes there and yet begin to complain about a correct program, which shows here.
    QCOMPARE(said(ProgramCheck::run(workspace)), QStringList());
}

void TestProgramChecks::emptySlotsOfTheCatalogue_data()
{
    QTest::addColumn<QString>("codeCall");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("compiles");
    const Workspace workspace;
    // Each slot of each block in the library becomes a row, so a block added to the catalogue is
    // tested without a change here. It is expected to need its slot filled until it is entered in
    // emptySlotsThatCompile.
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &block : workspace.library().category(category).blocks) {
            for (int slot = 0; slot < block->argCount(); ++slot) {
                // The type number stands beside the signature to help tell rows apart when
                // signatures are alike.
                QTest::addRow("%s (type %d), slot %d",
                              qPrintable(block->signature),
                              block->objectType,
                              slot)
                        << block->codeCall << slot
                        << emptySlotsThatCompile.contains({block->codeCall, slot});
            }
        }
    }
}

void TestProgramChecks::emptySlotsOfTheCatalogue()
{
    QFETCH(QString, codeCall);
    QFETCH(int, slot);
    QFETCH(bool, compiles);
    const Workspace workspace;
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &block : workspace.library().category(category).blocks) {
            // The code template is the key, as in the list of exceptions, and it need not be
            // unique: the sensors without code share the empty one. Every block with the template
            // has to give the same answer. For "(%n + %n)" slot 0 may be empty, while slot 1 is
            // not in the list and so must be filled.
            if (block->codeCall == codeCall)
                QCOMPARE(BlockRoles::mayBeEmpty(*block, slot), compiles);
        }
    }
}

void TestProgramChecks::rolesAreTheCatalogueBlocks()
{
    // Only one direction is tested. Each template that BlockRoles names must exist in the
    // catalogue, but a catalogue block without a role is no failure.
    QSet<QString> catalogue;
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const Catalogue::Entry &entry : Catalogue::entries(category))
            catalogue.insert(QString::fromLatin1(entry.codeTemplate));
    }
    // BlockRoles refers to blocks by the text of their template. If a template were edited in the
    // catalogue alone, its role would silently match no block; here the stale text is printed.
    for (const QString &codeCall : BlockRoles::templates())
        QVERIFY2(catalogue.contains(codeCall), qPrintable(codeCall));
}

void TestProgramChecks::describeNamesTheBlockAndTheMessage_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("line");
    // The whole line is written out, with block text, colon and message, so the quotation marks of
    // each language are part of what is tested.
    QTest::newRow("Russian") << false
                             << "«Серво zzz на угол 90»: Нет серво с именем zzz: добавьте блок "
                                "«Настроить серво zzz на пин □» из «Управление»";
    QTest::newRow("English") << true
                             << "“Turn servo zzz to 90 degrees”: There is no servo called zzz: "
                                "add the block “Set up servo zzz on pin □” from “Controls”";
}

void TestProgramChecks::describeNamesTheBlockAndTheMessage()
{
    QFETCH(bool, english);
    QFETCH(QString, line);
    // The language is set before the workspace is made and the check is run, because the expected
    // line holds words from both the block and the message.
    m_interface.speak(english);
    Workspace workspace;
    // The servo is turned but never set up, which is the only mistake in this program.
    StudentProgram(workspace).put("%s.write(%d)", {"zzz", "90"});
    const QList<Problem> problems = ProgramCheck::run(workspace);
    // The size is compared first because constFirst() on an empty list is undefined; a failed
    // QCOMPARE returns before reaching it.
    QCOMPARE(problems.size(), 1);
    QCOMPARE(ProgramCheck::describe(problems.constFirst()), line);
}

// The sketch leaves out what hangs from no head of its own.
void TestProgramChecks::looseStacksAreNotChecked()
{
    Workspace workspace;
    StudentProgram student(workspace);
    Block *wait = student.put("delay(%n*1000)");
    // The empty slot of the delay gives one problem while the block is attached. Without this step
    // the empty result at the end could just as well mean that the mistake is not recognised at
    // all.
    QCOMPARE(ProgramCheck::run(workspace).size(), 1);
    workspace.detach(wait, wait);
    // Makes sure the block really became a head of its own, so that the result below is due to the
    // detaching.
    QVERIFY(workspace.isHead(wait));
    QCOMPARE(said(ProgramCheck::run(workspace)), QStringList());
}

void TestProgramChecks::eachPinIsToldOnce()
{
    Workspace workspace;
    StudentProgram student(workspace);
    // Neither pin has been set up with pinMode. Pin 13 is used twice and pin 12 twice, once with
    // blanks around it, so four blocks must lead to two problems: " 12 " has to count as the same
    // pin as "12".
    Block *first = student.put("digitalWrite(%d, HIGH)", {"13"});
    student.put("digitalWrite(%d, HIGH)", {"13"});
    Block *other = student.put("digitalWrite(%d, LOW)", {"12"});
    student.put("digitalWrite(%d, LOW)", {" 12 "});
    const QList<Problem> problems = ProgramCheck::run(workspace);
    QCOMPARE(problems.size(), 2);
    // The blocks are compared by address: the problem belongs to the first block that uses the
    // pin, and the problems follow the order of the program.
    QCOMPARE(problems.at(0).block, first);
    QCOMPARE(problems.at(1).block, other);
}

void TestProgramChecks::innerLoopAnswersForItsOwnPrinting_data()
{
    QTest::addColumn<bool>("printsInTheInnerLoop");
    QTest::newRow("printing in the inner loop") << true;
    // What follows the inner loop is the outer loop's again.
    QTest::newRow("printing after the inner loop") << false;
}

void TestProgramChecks::innerLoopAnswersForItsOwnPrinting()
{
    QFETCH(bool, printsInTheInnerLoop);
    Workspace workspace;
    StudentProgram student(workspace);
    // Starting the serial port keeps any complaint about printing without it out of the result, so
    // the one problem left is about a loop.
    student.put("Serial.begin(9600)");
    // Blocks put after open() go into the loop opened last, until close() ends it. The first
    // close() below therefore ends the inner loop, and a print put after it lands in the outer
    // one.
    Block *outer = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(outer, 0, "true");
    Block *inner = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(inner, 0, "true");
    if (printsInTheInnerLoop)
        student.put("Serial.println(%s)", {"a"});
    student.close();
    if (!printsInTheInnerLoop)
        student.put("Serial.println(%s)", {"a"});
    student.close();
    const QList<Problem> problems = ProgramCheck::run(workspace);
    // Exactly one problem: when the inner loop floods the port, the outer loop around it must not
    // be warned about as well.
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.constFirst().block, printsInTheInnerLoop ? inner : outer);
}

// The loop calls f(), which calls g(): what g() does counts in the loop.
void TestProgramChecks::loopFollowsItsCallsDown_data()
{
    QTest::addColumn<QString>("inG");
    QTest::addColumn<bool>("loopPrints");
    QTest::addColumn<bool>("floods");
    // In the first row the loop itself prints and only g() waits, so a check that missed the call
    // would give a false warning. In the second the loop has no print of its own, so such a check
    // would give no warning at all.
    QTest::newRow("a wait in g() slows the loop") << "delay(%n*1000)" << true << false;
    QTest::newRow("printing in g() floods the loop") << "Serial.println(%s)" << false << true;
}

void TestProgramChecks::loopFollowsItsCallsDown()
{
    QFETCH(QString, inG);
    QFETCH(bool, loopPrints);
    QFETCH(bool, floods);
    Workspace workspace;
    StudentProgram student(workspace);
    student.function("void:g", "g()");
    // The argument "1" suits both templates: a delay of one second in the first row, a printed 1
    // in the second.
    student.put(inG, {"1"});
    student.function("void:f", "f()");
    student.put("g()");
    student.startChain();
    student.put("Serial.begin(9600)");
    Block *loop = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(loop, 0, "true");
    if (loopPrints)
        student.put("Serial.println(%s)", {"a"});
    student.put("f()");
    student.close();
    QList<const Block *> warned;
    for (const Problem &problem : ProgramCheck::run(workspace))
        warned.append(problem.block);
    // The whole list is compared, so a warning placed on the print inside g() instead of on the
    // loop would fail too.
    QCOMPARE(warned, floods ? QList<const Block *>{loop} : QList<const Block *>());
}

void TestProgramChecks::assignmentInACalledFunctionGivesAValue()
{
    Workspace workspace;
    StudentProgram student(workspace);
    student.createVariable("x", 1);
    student.function("void:начать", "nachat()");
    // The first slot is left blank here because a variable block is plugged into it on the next
    // line; only the 0 is typed text.
    Block *zero = student.put("%n = %n", {"", "0"});
    student.plugVariable(zero, 0, "int:x");
    student.startChain();
    // The function is called by its transliterated name. x gets its only value inside that
    // function, so the delay below is free of problems only if the check follows the call before
    // it looks at the use.
    student.put("nachat()");
    student.put("delay(%n*1000)", {"x"});
    QCOMPARE(said(ProgramCheck::run(workspace)), QStringList());
}

void TestProgramChecks::analogPinNamesAreNumbers()
{
    Workspace workspace;
    StudentProgram student(workspace);
    student.put("pinMode(%d, OUTPUT)", {"A0"});
    student.put("digitalWrite(%d, HIGH)", {"A0"});
    QCOMPARE(said(ProgramCheck::run(workspace)), QStringList());
    // Anywhere but in a pin's slot it is no number.
    student.put("delay(%n*1000)", {"A0"});
    // The delay is added to a program just shown to have no problems, so the single problem can
    // only come from A0 in its slot.
    QCOMPARE(ProgramCheck::run(workspace).size(), 1);
}

void TestProgramChecks::pinNamesAreToldAsNumbers_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");
    const QString uno = "Arduino Uno";
    const QString mega = "Arduino Mega 2560";
    const QString nodeMcu = "NodeMCU v3";
    // The %1 stands for the text exactly as the student typed it, blanks and Cyrillic letters
    // included, since the message has to quote it back. The number it advises is 13 in each row
    // that uses it.
    const QString d13 = "Номер пина пишут числом: впишите 13 вместо «%1»";
    QTest::newRow("D13") << uno << "D13" << d13.arg("D13");
    QTest::newRow("d13 with a blank") << uno << "d 13" << d13.arg("d 13");
    QTest::newRow("d2") << uno << "d2"
                        << "Номер пина пишут числом: впишите 2 вместо «d2»";
    QTest::newRow("пин 13") << uno << "пин 13" << d13.arg("пин 13");
    QTest::newRow("Pin13") << uno << "Pin13" << d13.arg("Pin13");
    QTest::newRow("Russian Д") << uno << "Д13" << d13.arg("Д13");
    // An empty third column means that no problem at all is expected, not a problem with an empty
    // message.
    QTest::newRow("13") << uno << "13" << QString();
    QTest::newRow("A0") << uno << "A0" << QString();
    // Only the lower-case letter differs from the accepted "A0" above. Analog names are turned
    // into the board's own numbers: on the Uno A0 is 14, so A5 in the next row is 14 + 5 = 19,
    // while on the Mega A0 is 54.
    QTest::newRow("a0 on the Uno")
            << uno << "a0"
            << "Номер пина пишут числом. На плате Arduino Uno пин A0 — это 14: впишите 14 "
               "вместо «a0»";
    QTest::newRow("Russian А5 on the Uno")
            << uno << "А5"
            << "Номер пина пишут числом. На плате Arduino Uno пин A5 — это 19: впишите 19 "
               "вместо «А5»";
    QTest::newRow("пин A 0 on the Mega")
            << mega << "пин A 0"
            << "Номер пина пишут числом. На плате Arduino Mega 2560 пин A0 — это 54: впишите 54 "
               "вместо «пин A 0»";
    // The Uno's numbers end at 19, which is A5. A6 would be 20, so the message gives the range
    // instead of a number to type. The same text is accepted for the Mega in the next row.
    QTest::newRow("A6 on the Uno")
            << uno << "A6"
            << "На плате Arduino Uno нет пина «A6». Впишите номер пина числом от 0 до 19";
    QTest::newRow("A6 on the Mega") << mega << "A6" << QString();
    QTest::newRow("D25 on the Uno")
            << uno << "D25"
            << "На плате Arduino Uno нет пина «D25». Впишите номер пина числом от 0 до 19";
    // On this board the D names are names in their own right, so "D2" passes where the Uno's rows
    // refuse "d2". Their numbers differ from the digit in the name: D4 is 2.
    QTest::newRow("D2 on the NodeMCU") << nodeMcu << "D2" << QString();
    QTest::newRow("d4 on the NodeMCU")
            << nodeMcu << "d4"
            << "Номер пина пишут числом. На плате NodeMCU v3 пин D4 — это 2: впишите 2 вместо "
               "«d4»";
    // A variable the student has made goes before the reading as a pin name.
    QTest::newRow("a real variable D13") << uno << "=D13" << QString();
    // Text that does not look like a pin falls through to the usual message about an unknown
    // variable.
    QTest::newRow("no pin at all")
            << uno << "светодиод"
            << "Нет переменной с именем светодиод. Создайте её в разделе «Математика» или "
               "проверьте, как написано имя";
}

// A text beginning with "=" names a variable made beforehand, as the identifier rules let
// a student name one like a pin.
void TestProgramChecks::pinNamesAreToldAsNumbers()
{
    QFETCH(QString, board);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    Workspace workspace;
    StudentProgram student(workspace);
    // The "=" is only a mark for this test and is removed before the name is used. The variable is
    // also given the value 13, so that its use as a pin does not lead to a complaint about a
    // variable without a value.
    if (typed.startsWith('=')) {
        typed.remove(0, 1);
        student.createVariable(typed, TypeNames::Int);
        Block *value = student.put("%n = %n", {"", "13"});
        student.plugVariable(value, 0, "int:" + typed);
    }
    student.put("pinMode(%d, OUTPUT)", {typed});
    QStringList messages;
    // The board's name is passed to the check because the same text can be right on one board and
    // wrong on another.
    for (const Problem &problem : ProgramCheck::run(workspace, board))
        messages.append(problem.message);
    QCOMPARE(messages, told.isEmpty() ? QStringList() : QStringList{told});
}

void TestProgramChecks::suggestedBlocksStandInTheirCategories_data()
{
    QTest::addColumn<bool>("english");
    QTest::newRow("Russian") << false;
    QTest::newRow("English") << true;
}

// Every block a check tells the student to add is named with the category that holds it:
// its words, as the palette shows them with the slots filled in, are a block of that
// category.
void TestProgramChecks::suggestedBlocksStandInTheirCategories()
{
    QFETCH(bool, english);
    m_interface.speak(english);
    // Each group stops at its closing quotation mark, so a message that suggests two blocks yields
    // two matches instead of one long one. The words between the quotation marks differ by
    // language, hence the two patterns.
    const QRegularExpression named(english ? "“([^”]+)” from “([^”]+)”" : "«([^»]+)» из «([^»]+)»");
    QSet<QString> suggested;
    for (const FaultyPrograms::Program &program : FaultyPrograms::programs()) {
        Workspace workspace;
        program.build(workspace);
        for (const Problem &problem : ProgramCheck::run(workspace)) {
            auto match = named.globalMatch(problem.message);
            while (match.hasNext()) {
                const QRegularExpressionMatch found = match.next();
                // The set drops repeats, as several programs can lead to the same suggestion. The
                // " | " is split again below, at its first occurrence.
                suggested.insert(found.captured(1) + " | " + found.captured(2));
            }
        }
    }
    // If the wording of the messages changed so that the pattern no longer matched, the set would
    // be empty and the loop below would pass without testing anything. The lower bound prevents
    // that and prints what was found.
    QVERIFY2(suggested.size() >= 9, qPrintable(QStringList(suggested.values()).join('\n')));
    const Workspace palette;
    for (const QString &suggestion : qAsConst(suggested)) {
        const QString words = suggestion.section(" | ", 0, 0);
        const QString category = suggestion.section(" | ", 1);
        bool found = false;
        for (int i = 0; i < BlocksLibrary::categoryCount && !found; ++i) {
            // Categories are compared by the name shown to the student, so the entries of a right
            // block in a wrongly named category are not even looked at.
            if (BlocksLibrary::categoryName(i) != category)
                continue;
            for (const Catalogue::Entry &entry : Catalogue::entries(i)) {
                // A block is made from the catalogue entry only to ask for the words it shows. The
                // code template is irrelevant for the match.
                const StackPtr block(new Block(entry.objectType,
                                               0,
                                               0,
                                               QString::fromUtf8(entry.signature),
                                               entry.codeTemplate,
                                               QColor()));
                // A filled slot shows what the student is to type.
                QStringList pieces = shownText(*block).split(QStringLiteral("□"));
                // The fixed words are escaped, so that brackets or signs in a block's text match
                // themselves and do not act as pattern characters.
                for (QString &piece : pieces)
                    piece = QRegularExpression::escape(piece);
                // Each slot becomes ".+" and the anchors demand the whole text. A block shown as
                // "Set up servo □ on pin □" would thus match "Set up servo zzz on pin □": the name
                // fills the first slot, and the box left in the message fits the second.
                const QString shape = "^" + pieces.join(QStringLiteral(".+")) + "$";
                found |= QRegularExpression(shape).match(words).hasMatch();
            }
        }
        QVERIFY2(found, qPrintable(suggestion));
    }
}

// The test class is declared in a source file, so the output of moc is included at the end, after
// the class. Without it the meta-object that lists the test slots would be undefined.
QTEST_MAIN(TestProgramChecks)
#include "tst_program_checks.moc"
