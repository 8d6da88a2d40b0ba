/*
 * Describes small Arduino programs, block by block, and pairs each with the problems the checks
 * are expected to report. An entry holds a name, a function that fills the workspace it is given,
 * and the expected problems in Russian and English. Making the lists builds nothing: a program
 * comes into being when a caller runs its function on a workspace. Five helpers group the faulty
 * programs by the kind of mistake, and small builders supply the texts that depend on a pin or
 * recur between entries. Sound programs use the same form with an empty list.
 */
#include "FaultyPrograms.h"

#include "StudentProgram.h"
#include "base/blocks/TypeNames.h"
#include "base/workspace/Workspace.h"

namespace FaultyPrograms {

namespace {

constexpr Problem::Kind error = Problem::Kind::Error;
constexpr Problem::Kind warning = Problem::Kind::Warning;

// Programs that print put this block before their first print, so that a missing output does not
// add a second warning to the one they are about. The program on printing with the output off
// leaves it out.
const QString outputOn = QStringLiteral("Serial.begin(9600)");
const QString print = QStringLiteral("Serial.println(%s)");
// The slot takes seconds while delay() takes milliseconds, hence the factor: 0.5 in the slot gives
// delay(0.5*1000), half a second.
const QString wait = QStringLiteral("delay(%n*1000)");
// The part before the colon is the type of the object, the rest is the block's wording with a slot
// at each percent sign. Values fill the slots from left to right: "серво-1" and "9" make the block
// read «Настроить серво серво-1 на пин 9».
const QString servoSetUp = QStringLiteral("Servo:Настроить серво %Servo на пин %int");
const QString motorSetUp = QStringLiteral("DC_Motor:Настроить мотор %DC_Motor на пины %int %int");

// The advice is fixed, but the block's text holds the printed words, so the caller passes it in
// both languages. The problem is a warning, not an error, as the program still compiles and merely
// prints nothing.
Expected outputOff(const QString &block, const QString &englishBlock)
{
    return {warning,
            block,
            "Вывод на экран не включён, и плата ничего не напечатает. Добавьте «Включить вывод на "
            "экран» из «Управление» в начало программы",
            "Output to the screen is not switched on, so the board will print nothing. Add "
            "“Turn on printing to the screen” from “Controls” at the start of the program",
            englishBlock};
}

// Leaves the English block text out, so blockIn() gives the same text for both languages. That
// suits a block made of signs and the student's own names, such as «счёт < □»; a block with words
// from the catalogue needs an entry with its English text.
Expected emptyNumber(const QString &block)
{
    return {error,
            block,
            "Окошко пустое. Впишите в него число или вставьте переменную",
            "The box is empty. Type a number into it or put a variable into it"};
}

// Writing a pin that is set up as an input, or not at all.
Expected notAnOutput(const QString &pin)
{
    // The block named here is the one that writes HIGH, as its wording about turning the pin on
    // shows. A program whose first faulty write is LOW would need another text.
    return {warning,
            QStringLiteral("Подать напряжение на пин %1").arg(pin),
            QStringLiteral(
                    "Пин %1 не настроен как выход: светодиод не загорится. Добавьте «Настроить "
                    "пин %1 как выход» из «Управление» в начало программы")
                    .arg(pin),
            QStringLiteral("Pin %1 is not set up as an output: the LED will not light up. Add "
                           "“Set pin %1 as output” from “Controls” at the start of the program")
                    .arg(pin),
            QStringLiteral("Turn on pin %1").arg(pin)};
}

// The block's text shows □ where the number is missing, so the caller has to pass the wording with
// the empty slot already in it.
Expected emptyPin(const QString &block, const QString &englishBlock)
{
    return {error,
            block,
            "Не указан номер пина. Впишите его в окошко, например 13",
            "The pin number is missing. Type it into the box, for example 13",
            englishBlock};
}

// Each program breaks one rule about pins, except the motor at the end, which has two gaps in a
// single block. Pin numbers are passed as text, just as they are typed into a slot.
QList<Program> mistakesWithPins()
{
    return {
            {"blink without its pin set as an output",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // No pinMode block comes before this write, and that is the whole mistake.
                 student.put("digitalWrite(%d, HIGH)", {"13"});
                 student.put(wait, {"1"});
                 // The second write to pin 13 has the same fault, yet the list below holds one
                 // entry, for the first write. The warning is expected once for the pin, not once
                 // for each block.
                 student.put("digitalWrite(%d, LOW)", {"13"});
                 student.put(wait, {"1"});
             },
             {notAnOutput("13")}},
            {"pin set as an input and then written",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // Setting the pin up is not enough, it has to be set up as an output: the
                 // expected warning is the same as for a pin with no setup at all.
                 student.put("pinMode(%d, INPUT)", {"7"});
                 student.put("digitalWrite(%d, HIGH)", {"7"});
             },
             {notAnOutput("7")}},
            {"pin left empty",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // No values are given, so the only slot stays empty and shows as □ in the
                 // expected text.
                 student.put("pinMode(%d, OUTPUT)");
             },
             {emptyPin("Настроить пин □ как выход", "Set pin □ as output")}},
            {"pin read without being set as an input",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put(outputOn);
                 Block *show = student.put(print);
                 // The reading goes into the print block's slot 0, and the warning is expected on
                 // this inner block, not on the print block around it. Compare the sound program
                 // that reads pin 7 after setting it as an input.
                 student.plugValue(show, 0, "digitalRead(%d)", {"7"});
             },
             {{warning,
               "Считать с цифрового пина 7",
               "Пин 7 не настроен как вход: плата может прочитать не то, что на нём. Добавьте "
               "«Настроить пин 7 как вход» из «Управление» в начало программы",
               "Pin 7 is not set up as an input: the board may read something other than what is "
               "on it. Add “Set pin 7 as input” from “Controls” at the start of the program",
               "Read digital pin 7"}}},
            {"motor with its name and one pin missing",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The values are name, first pin, second pin. Two are empty, so two errors are
                 // expected on the same block, the name before the pin; the 6 is there to show
                 // that a filled slot raises nothing.
                 student.setUp(motorSetUp, {"", "", "6"});
             },
             {{error,
               "Настроить мотор □ на пины □ 6",
               "Окошко для имени пустое. Придумайте имя для мотора и впишите его",
               "The name box is empty. Think of a name for the motor and type it in",
               "Set up motor □ on pins □ 6"},
              emptyPin("Настроить мотор □ на пины □ 6", "Set up motor □ on pins □ 6")}},
    };
}

// These programs name a servo, motor, stepper or sonar wrongly or not at all. The name can fail
// where the object is used, as with zzz, or where it is set up, as with the sonar; the expected
// advice differs between the two.
QList<Program> mistakesWithObjects()
{
    return {
            {"servo that was never set up",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The name is typed into the slot by hand, so nothing ties it to a setup block.
                 // The angle is valid, which leaves the unknown name as the single error.
                 student.put("%s.write(%d)", {"zzz", "90"});
             },
             {{error,
               "Серво zzz на угол 90",
               "Нет серво с именем zzz: добавьте блок «Настроить серво zzz на пин □» из "
               "«Управление»",
               "There is no servo called zzz: add the block “Set up servo zzz on pin □” from "
               "“Controls”",
               "Turn servo zzz to 90 degrees"}}},
            {"motor set up under another name",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // A motor does exist here, so the case shows that the name has to match and not
                 // just the type: мотор1 is set up, мотор2 is run. The pins and the speed are
                 // filled in to keep other errors away.
                 student.setUp(motorSetUp, {"мотор1", "5", "6"});
                 student.put("%s.setSpeed(%d)", {"мотор2", "100"});
             },
             {{error,
               "Мотор мотор2 со скоростью 100",
               "Нет мотора с именем мотор2: добавьте блок «Настроить мотор мотор2 на пины □ □» из "
               "«Управление»",
               "There is no motor called мотор2: add the block “Set up motor мотор2 on pins □ □” "
               "from “Controls”",
               "Run motor мотор2 at speed 100"}}},
            {"stepper without its name",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // An empty name gets its own text. It asks for the name of a stepper from a setup
                 // block, while an unknown name, like zzz above, asks for a setup block to be
                 // added.
                 student.put("%s.run(%d, %d)", {"", "100", "10"});
             },
             {{error,
               "Шаговый □ повернуть на 100 со скоростью 10",
               "Окошко пустое. Впишите в него имя шаговика, заданное в блоке «Настроить шаговик □ "
               "на пины □ □ □ □» из «Управление»",
               "The box is empty. Type into it the name of a stepper set up by the block "
               "“Set up stepper □ on pins □ □ □ □” from “Controls”",
               "Turn stepper □ by 100 steps at speed 10"}}},
            {"sonar set up without a name",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // Here the empty slot is where the name is first given, so the text asks the
                 // student to think of one. Both pins are filled, unlike in the motor program, and
                 // one error is left.
                 student.setUp("Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int",
                               {"", "2", "3"});
             },
             {{error,
               "Настроить сонар □ на пины 2 3",
               "Окошко для имени пустое. Придумайте имя для сонара и впишите его",
               "The name box is empty. Think of a name for the sonar and type it in",
               "Set up sonar □ on pins 2 3"}}},
            {"servo named with signs",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The hyphen is the fault, not the Cyrillic letters: мотор1 in a program above is
                 // an accepted name, and the expected text allows letters, digits and the sign _.
                 student.setUp(servoSetUp, {"серво-1", "9"});
             },
             {{error,
               "Настроить серво серво-1 на пин 9",
               "В имени «серво-1» есть знаки, которых в имени быть не может. Пишите только буквы, "
               "цифры и знак _ и начинайте с буквы",
               "The name “серво-1” has signs that a name cannot have. Use only letters, digits and "
               "the sign _, and begin with a letter",
               "Set up servo серво-1 on pin 9"}}},
    };
}

// Covers what stands in number slots, conditions and both sides of an assignment. Variables have
// to be created in the workspace before blocks refer to them, except where the missing variable is
// the mistake.
QList<Program> mistakesWithValues()
{
    return {
            {"decimal comma",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The text has to come back unchanged in both languages, comma included. With a
                 // point, as in the 0.5 of the sound blink program, no problem is expected.
                 student.put(wait, {"1,5"});
             },
             {{error,
               "Подождать 1,5 секунд",
               "«1,5» — не число. Впишите число, например 90",
               "“1,5” is not a number. Type a number, for example 90",
               "Wait 1,5 seconds"}}},
            {"variable that does not exist",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The same slot as in the decimal comma program, but a word that could be a name
                 // is expected to be taken for a variable, so the error speaks of a missing
                 // variable and not of a wrong number.
                 student.put(wait, {"скорость"});
             },
             {{error,
               "Подождать скорость секунд",
               "Нет переменной с именем скорость. Создайте её в разделе «Математика» или "
               "проверьте, как написано имя",
               "There is no variable called скорость. Create it in “Math” or check how the name is "
               "written",
               "Wait скорость seconds"}}},
            {"condition left empty",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // Each open() needs its close(), even with nothing inside, or blocks put later
                 // would land in the body.
                 student.open("if(%b) {", Block::If);
                 student.close();
             },
             {{error,
               "Если □ то:",
               "Нет условия. Вставьте в окошко блок сравнения из «Условия»",
               "The condition is missing. Put a comparison block from “Conditions” into the "
               "box",
               "If □ then"}}},
            {"comparison with a side left empty",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.createVariable("счёт", TypeNames::Int);
                 // Slot 0 is left empty for the variable that the next line plugs in, and slot 1
                 // holds the 0. This gives счёт a value first, so that its use in the comparison
                 // does not raise the warning about a variable without one.
                 Block *zero = student.put("%n = %n", {"", "0"});
                 student.plugVariable(zero, 0, "int:счёт");
                 Block *check = student.open("if(%b) {", Block::If);
                 // Both slots start empty and only slot 0 is filled next, which leaves «счёт < □».
                 // The error is expected on this comparison, not on the condition that holds it.
                 Block *less = student.plugValue(check, 0, "%a < %a");
                 student.plugVariable(less, 0, "int:счёт");
                 student.close();
             },
             {emptyNumber("счёт < □")}},
            {"assignment without its variable",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The right side is filled, so the empty left side is the only mistake. The block
                 // reads «□ = 5» in both languages, and the entry needs no English block text.
                 student.put("%n = %n", {"", "5"});
             },
             {{error,
               "□ = 5",
               "Слева от знака «=» нет переменной. Вставьте туда блок переменной из «Математика»",
               "There is no variable left of the “=” sign. Put a variable block from “Math” "
               "there"}}},
            {"variable used before it has a value",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.createVariable("счёт", TypeNames::Int);
                 student.put(outputOn);
                 Block *show = student.put(print);
                 // The print comes before the assignment below, and this order is the mistake.
                 // Swapping the two would leave nothing to warn about.
                 student.plugVariable(show, 0, "int:счёт");
                 Block *one = student.put("%n = %n", {"", "1"});
                 student.plugVariable(one, 0, "int:счёт");
             },
             {{warning,
               "Напечатать счёт",
               "Переменную счёт используют раньше, чем ей дают значение. Поставьте выше блок "
               "«счёт = □» из «Математика», который даёт ей значение",
               "The variable счёт is used before it is given a value. Above this block, put the "
               "block “счёт = □” from “Math” that gives it a value",
               "Print счёт"}}},
    };
}

// Labels and parameters belong to one function, and these programs cross that border or misname
// what is inside it. A chain of blocks started after a function's header stands outside that
// function.
QList<Program> mistakesWithLabelsAndFunctions()
{
    // Shared by two programs: for the student, a label in another function is as good as none, so
    // both expect the same words.
    const QString noLabel = "Нет метки с именем круг. Поставьте блок «Метка круг» из «Управление» "
                            "туда, куда нужно перейти";
    const QString noLabelEnglish = "There is no label called круг. Put the block “Label круг” from "
                                   "“Controls” where the jump should go";
    return {
            {"jump to a label that is nowhere",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put("goto %v", {"круг"});
             },
             {{error, "Перейти к метке круг", noLabel, noLabelEnglish, "Go to label круг"}}},
            {"jump to a label of another function",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.function("void:мигнуть", "mignut()");
                 student.put("%v:", {"круг"});
                 // Ends the function's chain, so the jump below lies outside mignut(). C++ lets
                 // goto reach labels of its own function only, though a label круг does exist.
                 student.startChain();
                 student.put("goto %v", {"круг"});
             },
             {{error, "Перейти к метке круг", noLabel, noLabelEnglish, "Go to label круг"}}},
            {"label named with signs",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The label is never jumped to, so the exclamation mark in its name is the one
                 // thing to report.
                 student.put("%v:", {"круг!"});
             },
             {{error,
               "Метка круг!",
               "В имени «круг!» есть знаки, которых в имени быть не может. Пишите только буквы, "
               "цифры и знак _ и начинайте с буквы",
               "The name “круг!” has signs that a name cannot have. Use only letters, digits and "
               "the sign _, and begin with a letter",
               "Label круг!"}}},
            {"parameter used outside its function",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 // The header is kept because the parameter block below is made from it:
                 // plugParameter() takes the header and the parameter's index, 0 for шаги.
                 const Block *header = student.function("void:шагать %int", "shagat(%d)", {"шаги"});
                 student.startChain();
                 Block *pause = student.put(wait);
                 // The parameter's block is genuine, but it sits in a chain outside the function.
                 // The expected text is the one for a variable that does not exist.
                 student.plugParameter(pause, 0, header, 0);
             },
             {{error,
               "Подождать шаги секунд",
               "Нет переменной с именем шаги. Создайте её в разделе «Математика» или проверьте, "
               "как написано имя",
               "There is no variable called шаги. Create it in “Math” or check how the name is "
               "written",
               "Wait шаги seconds"}}},
            {"text left empty in a call",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.function("void:сказать %String", "skazat(%s)", {"слово"});
                 student.startChain();
                 // The call leaves out the text that the function's %String parameter needs. The
                 // word сказать is the student's own, not the catalogue's, so the block reads the
                 // same in English and the entry gives no second text.
                 student.put("skazat(%s)");
             },
             {{error,
               "сказать □",
               "Окошко для текста пустое. Впишите в него текст",
               "The text box is empty. Type some text into it"}}},
    };
}

// Both programs would compile; the trouble shows when they run, so warnings are expected and not
// errors.
QList<Program> mistakesWithPrinting()
{
    return {
            {"printing with the output off",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put(print, {"Привет"});
                 // A second print without output adds no second warning: the list holds only the
                 // one for «Привет».
                 student.put(print, {"Пока"});
             },
             {outputOff("Напечатать Привет", "Print Привет")}},
            {"loop that prints without a pause",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put(outputOn);
                 Block *loop = student.open("while(%b) {", Block::WhileLoop);
                 // A condition that is always true makes the loop endless, and without a wait
                 // block in the body the prints follow each other at full speed.
                 student.plugValue(loop, 0, "true");
                 student.put(print, {"Привет"});
                 student.close();
             },
             {{warning,
               "Пока верно истина выполнять:",
               "Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок "
               "«Подождать □ секунд» из «Управление»",
               "The loop prints without a pause and will flood the terminal with lines. Add the "
               "block “Wait □ seconds” from “Controls” to the loop",
               "Repeat while true"}}},
    };
}

} // namespace

// The groups keep their order, so the programs come out in the order in which they stand above.
QList<Program> programs()
{
    return mistakesWithPins() + mistakesWithObjects() + mistakesWithValues()
           + mistakesWithLabelsAndFunctions() + mistakesWithPrinting();
}

// Guards against false alarms: each program comes close to a mistake from the lists above but
// avoids it, and its list of problems is empty. A new check that reports anything here is too
// strict.
QList<Program> soundPrograms()
{
    return {
            {"blink",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put("pinMode(%d, OUTPUT)", {"13"});
                 Block *loop = student.open("while(%b) {", Block::WhileLoop);
                 student.plugValue(loop, 0, "true");
                 student.put("digitalWrite(%d, HIGH)", {"13"});
                 student.put(wait, {"0.5"});
                 student.put("digitalWrite(%d, LOW)", {"13"});
                 student.put(wait, {"0.5"});
                 student.close();
             },
             {}},
            {"pin set as an input and read",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put("pinMode(%d, INPUT)", {"7"});
                 student.put(outputOn);
                 Block *show = student.put(print);
                 student.plugValue(show, 0, "digitalRead(%d)", {"7"});
             },
             {}},
            {"echo: a loop that prints what arrives",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put(outputOn);
                 Block *loop = student.open("while(%b) {", Block::WhileLoop);
                 student.plugValue(loop, 0, "true");
                 // The loop has no pause, like the faulty one that floods the terminal, but it
                 // prints only when Serial.available() is above 0. The arriving data sets the
                 // pace, so no warning is expected.
                 Block *arrived = student.open("if(%b) {", Block::If);
                 Block *more = student.plugValue(arrived, 0, "%a > %a", {"", "0"});
                 student.plugValue(more, 0, "Serial.available()");
                 Block *show = student.put(print);
                 student.plugValue(show, 0, "Serial.read()");
                 student.close();
                 student.close();
             },
             {}},
            {"empty slots that compile",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.put(outputOn);
                 // An empty line, a negative number, a return without a value.
                 student.put(print);
                 Block *show = student.put(print);
                 // With the left slot empty, (%n - %n) and 5 leave ( - 5), which C++ reads as a
                 // unary minus.
                 student.plugValue(show, 0, "(%n - %n)", {"", "5"});
                 student.put("return %a");
             },
             {}},
            {"servo set up and turned, counting in a loop with a pause",
             [](Workspace &workspace) {
                 StudentProgram student(workspace);
                 student.createVariable("угол", TypeNames::Int);
                 student.setUp(servoSetUp, {"рука", "9"});
                 // Gives угол its value before the loop compares, turns and prints it.
                 Block *start = student.put("%n = %n", {"", "0"});
                 student.plugVariable(start, 0, "int:угол");
                 student.put(outputOn);
                 Block *loop = student.open("while(%b) {", Block::WhileLoop);
                 Block *less = student.plugValue(loop, 0, "%a < %a", {"", "180"});
                 student.plugVariable(less, 0, "int:угол");
                 // The two slots are filled in different ways: the servo рука is plugged in as a
                 // block, while угол is typed as text. A typed name of an existing variable has to
                 // pass as well as a plugged one.
                 Block *turn = student.put("%s.write(%d)", {"", "угол"});
                 student.plugVariable(turn, 0, "Servo:рука");
                 Block *show = student.put(print);
                 student.plugVariable(show, 0, "int:угол");
                 student.put(wait, {"1"});
                 // The label stands after the loop, further down the same chain. A jump forward
                 // and out of a loop is legal, so the search for a label must not stop at the
                 // blocks above the jump.
                 student.put("goto %v", {"конец"});
                 student.close();
                 student.put("%v:", {"конец"});
             },
             {}},
    };
}

} // namespace FaultyPrograms
