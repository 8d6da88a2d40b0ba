/*
 * Builds the lists of blocks, grouped into coloured categories, and manages the variables and
 * functions that users add to them. The constructor sets up empty categories, init appends the
 * built-in blocks and then records how many each category holds. createVariable and
 * restoreFunction append through the same addBlock, so after init the users' blocks stand behind
 * the built-in ones. Each variable's record holds the position of its block in the category list,
 * so code that inserts or removes blocks must keep the records and the lists in step. The names
 * and function keys used to refuse duplicates are stored apart from the lists and must change
 * together with them.
 */
#include "BlocksLibrary.h"

#include "FunctionDraft.h"
#include "blocks/TypeNames.h"
#include "core/Identifiers.h"

#include <QDebug>

#include <algorithm>

namespace {

// These colours mark blocks that stand out from their category. The start colour is shared by the
// start head and the blocks that break, return or return a value.
const QColor startColour(216, 121, 93);
const QColor logicColour(70, 150, 0);
const QColor labelColour(248, 70, 0);
const QColor gotoColour(197, 42, 255);
const QColor wifiColour(200, 120, 50);

// The answer of placementOf: the category whose list takes the variable's block, and the object
// type that block is built with.
struct Placement
{
    int category;
    int objectType;
};

// Where a variable of the given type lives in the palette; category -1 when the type
// cannot be a variable at all.
Placement placementOf(int type)
{
    switch (type) {
    case TypeNames::Servo:
    case TypeNames::DcMotor:
    case TypeNames::StepperMotor:
        return {BlocksLibrary::Motion, Block::ObjectVariable};
    case TypeNames::Ultrasonic:
        return {BlocksLibrary::Sensors, Block::ObjectVariable};
    default:
        // The hardware types are caught by the cases above, so any other type from 0 to count - 1
        // is a plain value and goes to Math. A negative type, or count itself, falls through to
        // the -1 pair.
        if (type >= 0 && type < TypeNames::count)
            return {BlocksLibrary::Math, Block::VariableBlock};
        return {-1, -1};
    }
}

// The label text of a signature: everything after the return type.
QString signatureKey(const QString &signature)
{
    // Only the first colon separates the return type, so a label may hold colons of its own:
    // "int:Правый стик: X" gives "Правый стик: X". A signature with no colon gives an empty key,
    // so all such signatures would count as the same function.
    const int colon = signature.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : signature.mid(colon + 1);
}

} // namespace

// Sets titles and colours only; the block lists stay empty until init. The fill methods read their
// colour from here, so changing it here recolours the blocks that have no colour of their own.
BlocksLibrary::BlocksLibrary()
{
    m_categories[Motion] = {QStringLiteral("Движение"), QColor(102, 138, 235), {}};
    m_categories[Sensors] = {tr("Датчики"), QColor(162, 118, 231), {}};
    m_categories[Conditions] = {tr("Условия"), QColor(216, 162, 10), {}};
    m_categories[Controls] = {tr("Управление"), QColor(232, 144, 70), {}};
    m_categories[Math] = {tr("Математика"), QColor(134, 178, 55), {}};
    m_categories[MyBlocks] = {tr("Мои блоки"), QColor(98, 178, 175), {}};
}

BlocksLibrary::~BlocksLibrary() = default;

// Has to run once, before any variable is created. The fill methods append without clearing, so a
// second run would double the blocks.
void BlocksLibrary::init()
{
    fillMotion();
    fillSensors();
    fillConditions();
    fillControls();
    fillMath();
    // The counts are taken after the last fill method, because clearVariables cuts the lists back
    // to them. A variable added before this point would be counted as built in and survive the
    // clearing.
    for (int i = 0; i < categoryCount; ++i)
        m_builtInCounts[size_t(i)] = m_categories[size_t(i)].blocks.size();
}

void BlocksLibrary::fillMotion()
{
    const QColor colour = m_categories[Motion].colour;
    addBlock(8,
             QStringLiteral("void:Серво %Servo на угол %n"),
             QStringLiteral("%s.write(%d)"),
             Motion,
             colour);
    addBlock(8,
             QStringLiteral("void:Мотор %DC_Motor со скоростью %int"),
             QStringLiteral("%s.setSpeed(%d)"),
             Motion,
             colour);
    addBlock(8,
             QStringLiteral("void:Шаговый %StepperMotor повернуть на %int со скоростью %int"),
             QStringLiteral("%s.run(%d, %d)"),
             Motion,
             colour);
    // The call goes to the class and not to one motor, so both motors are passed as arguments. The
    // placeholders follow the order of the slots in the label: two motors, two angles, two speeds.
    addBlock(8,
             QStringLiteral("void:Шаговики %StepperMotor %StepperMotor повернуть на %int %int "
                            "со скоростью %int %int"),
             QStringLiteral("StepperMotor::runPair(%s, %s, %d, %d, %d, %d)"),
             Motion,
             colour);
}

void BlocksLibrary::fillSensors()
{
    const QColor colour = m_categories[Sensors].colour;
    addBlock(8,
             QStringLiteral("int:Считать расстояние %Ultrasonic"),
             QStringLiteral("%s.getDistance()"),
             Sensors,
             colour);
    addBlock(8, QStringLiteral("int:Считать цвет %int"), QString(), Sensors, colour);
    addBlock(8, QStringLiteral("int:Считать свет %int"), QString(), Sensors, colour);
    addBlock(8,
             QStringLiteral("int:Правый стик: X"),
             QStringLiteral("wifiController.getRightStickX()"),
             Sensors,
             colour);
    addBlock(8,
             QStringLiteral("int:Правый стик: Y"),
             QStringLiteral("wifiController.getRightStickY()"),
             Sensors,
             colour);
    addBlock(8,
             QStringLiteral("int:Левый стик: X"),
             QStringLiteral("wifiController.getLeftStickX()"),
             Sensors,
             colour);
    addBlock(8,
             QStringLiteral("int:Левый стик: Y"),
             QStringLiteral("wifiController.getLeftStickY()"),
             Sensors,
             colour);
}

void BlocksLibrary::fillConditions()
{
    const QColor colour = m_categories[Conditions].colour;
    // The start head comes ready made from createStartHead, so it is pushed directly and stands
    // first in the category.
    m_categories[Conditions].blocks.push_back(createStartHead());
    // The template holds only the opening brace, which leaves room for the code of the inner
    // blocks before the closing one.
    addBlock(1, tr("void:Если %bool то:"), QStringLiteral("if(%b) {"), Conditions, colour);
    // Has the same label and template as the block above; only the object type, 2 instead of 1,
    // tells them apart.
    addBlock(2, tr("void:Если %bool то:"), QStringLiteral("if(%b) {"), Conditions, colour);
    addBlock(0,
             tr("void:Пока верно %bool выполнять:"),
             QStringLiteral("while(%b) {"),
             Conditions,
             colour);
    addBlock(10, tr("bool:%bool и %bool"), QStringLiteral("%b && %b"), Conditions, logicColour);
    addBlock(10, tr("bool:%bool или %bool"), QStringLiteral("%b || %b"), Conditions, logicColour);
    addBlock(9,
             QStringLiteral("bool:  %a < %a  "),
             QStringLiteral("%a < %a"),
             Conditions,
             logicColour);
    addBlock(9,
             QStringLiteral("bool:  %a <= %a  "),
             QStringLiteral("%a <= %a"),
             Conditions,
             logicColour);
    addBlock(9,
             QStringLiteral("bool:  %a > %a  "),
             QStringLiteral("%a > %a"),
             Conditions,
             logicColour);
    addBlock(9,
             QStringLiteral("bool:  %a >= %a  "),
             QStringLiteral("%a >= %a"),
             Conditions,
             logicColour);
    // The label shows a single equals sign, but the code has to compare and not assign, hence the
    // double one.
    addBlock(9,
             QStringLiteral("bool:  %a = %a  "),
             QStringLiteral("%a == %a"),
             Conditions,
             logicColour);
    addBlock(9, tr("bool: истина "), QStringLiteral("true"), Conditions, logicColour);
    addBlock(9, tr("bool: ложь "), QStringLiteral("false"), Conditions, logicColour);
    addBlock(8, tr("void: прервать цикл "), QStringLiteral("break"), Conditions, startColour);
    addBlock(17, tr("void: остановить все "), QStringLiteral("return"), Conditions, startColour);
    addBlock(17, tr("a: вернуть %a"), QStringLiteral("return %a"), Conditions, startColour);
}

void BlocksLibrary::fillControls()
{
    const QColor colour = m_categories[Controls].colour;
    // The label speaks of seconds while delay takes milliseconds: 2 in the slot gives
    // delay(2*1000).
    addBlock(8, tr("void:Подождать %n секунд"), QStringLiteral("delay(%n*1000)"), Controls, colour);
    // The block promises microseconds, so the value goes through unscaled.
    addBlock(8,
             tr("void:Подождать %n микросекунд"),
             QStringLiteral("delayMicroseconds(%n)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("void:Настроить пин %int как выход"),
             QStringLiteral("pinMode(%d, OUTPUT)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("void:Настроить пин %int как вход"),
             QStringLiteral("pinMode(%d, INPUT)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("void:Подать напряжение на пин %int"),
             QStringLiteral("digitalWrite(%d, HIGH)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("void:Снять напряжение с пина %int"),
             QStringLiteral("digitalWrite(%d, LOW)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("int:Считать с цифрового пина %int"),
             QStringLiteral("digitalRead(%d)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("int:Считать с аналогового пина %int"),
             QStringLiteral("analogRead(%d)"),
             Controls,
             colour);
    // Serial.begin opens the port at 9600 baud, so this block has to run before the Serial blocks
    // further down can print or read.
    addBlock(8,
             QStringLiteral("void:Включить вывод на экран"),
             QStringLiteral("Serial.begin(9600)"),
             Controls,
             colour);
    // The setup blocks for hardware use object type 7 and name the hardware type, not void, as
    // their return type.
    addBlock(7,
             QStringLiteral("Servo:Настроить серво %Servo на пин %int"),
             QStringLiteral("%s.attach(%d)"),
             Controls,
             colour);
    addBlock(7,
             QStringLiteral("DC_Motor:Настроить мотор %DC_Motor на пины %int %int"),
             QStringLiteral("%s.initPins(%d, %d)"),
             Controls,
             colour);
    addBlock(7,
             QStringLiteral(
                     "StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int %int"),
             QStringLiteral("%s.InitPins(%d, %d, %d, %d)"),
             Controls,
             colour);
    addBlock(7,
             QStringLiteral("Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int"),
             QStringLiteral("%s.initPins(%d, %d)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("void:Напечатать %a"),
             QStringLiteral("Serial.println(%s)"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("int:Количество принятых символов"),
             QStringLiteral("Serial.available()"),
             Controls,
             colour);
    addBlock(8,
             QStringLiteral("char:Прочитать символ"),
             QStringLiteral("Serial.read()"),
             Controls,
             colour);
    // A label and a jump meet only through the text in their slots: with "again" in both, the code
    // holds "again:" and "goto again". C++ lets goto reach labels of the same function only.
    addBlock(8, QStringLiteral("void:Метка %void"), QStringLiteral("%v:"), Controls, labelColour);
    addBlock(8,
             QStringLiteral("void:Перейти к метке %void"),
             QStringLiteral("goto %v"),
             Controls,
             gotoColour);
    addBlock(8,
             QStringLiteral("void:Включить Wi-Fi"),
             QStringLiteral("wifiController.initializeSystem()"),
             Controls,
             wifiColour);
    addBlock(8,
             QStringLiteral("void:Напечатать в приложение %a"),
             QStringLiteral("wifiController.sendLogMsg(%s)"),
             Controls,
             wifiColour);
}

void BlocksLibrary::fillMath()
{
    const QColor colour = m_categories[Math].colour;
    // The parentheses keep the operation whole inside another template. With 1 and 2 in the slots,
    // the waiting block gives delay((1 + 2)*1000), which is 3000; without them 1 + 2*1000 would be
    // 2001.
    addBlock(12, QStringLiteral("n:%n  +  %n"), QStringLiteral("(%n + %n)"), Math, colour);
    addBlock(12, QStringLiteral("n:%n  -  %n"), QStringLiteral("(%n - %n)"), Math, colour);
    addBlock(12, QStringLiteral("n:%n  *  %n"), QStringLiteral("(%n * %n)"), Math, colour);
    addBlock(12, QStringLiteral("n:%n  /  %n"), QStringLiteral("(%n / %n)"), Math, colour);
    addBlock(12, QStringLiteral("n:-  %n"), QStringLiteral("(-%n)"), Math, colour);
    addBlock(5, QStringLiteral("a:%a  =  %a"), QStringLiteral("%n = %n"), Math, colour);
    addBlock(8, tr("n:модуль %n"), QStringLiteral("abs(%n)"), Math, colour);
    addBlock(8, tr("n:кв. корень %n"), QStringLiteral("sqrt(%n)"), Math, colour);
    addBlock(8, tr("n:%n в степени %n"), QStringLiteral("pow(%n, %n)"), Math, colour);
    // The trigonometric functions from here on work in radians, both for the angles they take and
    // for those they return.
    addBlock(8, tr("n:синус %n"), QStringLiteral("sin(%n)"), Math, colour);
    addBlock(8, tr("n:косинус %n"), QStringLiteral("cos(%n)"), Math, colour);
    addBlock(8, tr("n:тангенс %n"), QStringLiteral("tan(%n)"), Math, colour);
    addBlock(8, tr("n:арксинус %n"), QStringLiteral("asin(%n)"), Math, colour);
    addBlock(8, tr("n:арккосинус %n"), QStringLiteral("acos(%n)"), Math, colour);
    // atan2 takes y before x, so the first slot is y and the second x.
    addBlock(8, tr("n:арктангенс %n %n"), QStringLiteral("atan2(%n, %n)"), Math, colour);
    addBlock(8, tr("float:Пи"), QStringLiteral("M_PI"), Math, colour);
}

// Appends a block to the end of the category's list, which is what lets createVariable predict its
// index. The signature is the return type, a colon and the label with its % slots; codeCall is the
// code template. The list owns the block, and the returned pointer is only for further setup, as
// in restoreFunction.
Block *BlocksLibrary::addBlock(int objectType,
                               const QString &signature,
                               const QString &codeCall,
                               int category,
                               const QColor &colour)
{
    StackPtr block(new Block(objectType, 0, 0, signature, codeCall, colour));
    block->setNameFromLabel();
    m_categories.at(size_t(category)).blocks.push_back(std::move(block));
    // The local pointer was emptied by the move, so the block is fetched back from the end of the
    // list.
    return m_categories[size_t(category)].blocks.back().get();
}

// Makes a new start head on each call and hands its ownership to the caller; fillConditions takes
// the one for the list from here.
StackPtr BlocksLibrary::createStartHead() const
{
    return StackPtr(
            new Block(Block::StartHead, 100, 100, tr("void: Старт      "), QString(), startColour));
}

// All checks come before the first change, so a refused variable leaves the records, the names and
// the lists as they were. Names are compared as typed, and deleteVariable relies on them being
// unique.
bool BlocksLibrary::createVariable(const QString &name, int type, const QColor &colour)
{
    if (variableNameExists(name)) {
        showMessage(tr("Ошибка при создании переменной. Такое имя уже есть!"));
        return false;
    }
    // The rules for identifiers are applied to the transliterated name, so a name in Cyrillic
    // letters can pass while the label still shows it as typed.
    const QString identifier = transliterate(name);
    if (!isValidIdentifier(identifier)) {
        showMessage(
                tr("Некорректное имя переменной. Имя не должно: \n1) быть пустым \n2) содержать "
                   "символы (кроме нижнего подчеркивания: _) \n3) начинаться с цифры \n"));
        return false;
    }
    const Placement placement = placementOf(type);
    if (placement.category < 0) {
        qDebug() << "ERROR! It is not hardware block";
        return false;
    }
    Variable variable;
    variable.category = placement.category;
    // Has to be read before addBlock below: the size of the list now is the position the new block
    // will get. After init Motion holds 4 blocks, so the first motor variable gets index 4 and the
    // next one 5.
    variable.index = int(m_categories[size_t(placement.category)].blocks.size());
    variable.type = type;
    variable.name = name;
    variable.identifier = identifier;
    variable.colour = colour;
    m_variables.append(variable);
    m_variableNames.insert(name);
    addBlock(placement.objectType,
             typeName(type) + QLatin1Char(':') + name,
             QString(),
             placement.category,
             colour);
    return true;
}

// Removes the record, the name and the block together, and destroys the block, so no pointer to it
// may be used afterwards. An unknown name changes nothing and returns false.
bool BlocksLibrary::deleteVariable(const QString &name)
{
    const auto found = std::find_if(m_variables.begin(),
                                    m_variables.end(),
                                    [&name](const Variable &v) { return v.name == name; });
    if (found == m_variables.end())
        return false;
    // A copy is needed, because erasing the record invalidates the iterator while the category and
    // index are still used below.
    const Variable removed = *found;
    m_variables.erase(found);
    m_variableNames.remove(name);
    // Blocks behind the removed one move up by one place, so their records must follow. With
    // variables at 4, 5 and 6 in one category, deleting the one at 5 turns 6 into 5 and leaves 4
    // alone. Other categories have their own numbering and are not touched.
    for (Variable &other : m_variables) {
        if (other.category == removed.category && other.index > removed.index)
            --other.index;
    }
    BlockList &blocks = m_categories.at(size_t(removed.category)).blocks;
    if (removed.index >= 0 && removed.index < int(blocks.size()))
        blocks.erase(blocks.begin() + removed.index);
    return true;
}

// The categories listed here must match those that placementOf can return. If a type were placed
// in a further category, its blocks would stay in the list after their records were gone.
void BlocksLibrary::clearVariables()
{
    // The variables' blocks follow the built-in ones in their categories.
    for (int category : {Motion, Sensors, Math}) {
        BlockList &blocks = m_categories[size_t(category)].blocks;
        // Cuts from the first block after the built-in ones to the end. With 4 built-in blocks and
        // 2 variables, positions 4 and 5 go.
        blocks.erase(blocks.begin() + long(m_builtInCounts[size_t(category)]), blocks.end());
    }
    m_variables.clear();
    m_variableNames.clear();
}

bool BlocksLibrary::variableNameExists(const QString &name) const
{
    return m_variableNames.contains(name);
}

// Checks only the names and changes nothing. addFunction does not repeat these checks, so they
// have to be made before it is called; whether the function already exists is checked there and
// not here.
bool BlocksLibrary::validateFunction(const FunctionDraft &draft) const
{
    const QStringList parameterNames = draft.parameterNames();
    // removeDuplicates returns how many entries it dropped, and it works on a temporary copy, so
    // parameterNames stays complete for the check below. For a, b, a it returns 1 and the draft is
    // refused.
    if (QStringList(parameterNames).removeDuplicates() > 0) {
        showMessage(tr("Ошибка при создании функции. Имена параметров не должны совпадать!"));
        return false;
    }
    qDebug() << "token 1";
    if (!isValidIdentifier(transliterate(draft.trimmedName()))) {
        showMessage(tr("Ошибка при создании функции. Имя функции не может быть пустым, содержать "
                       "символы или начинаться с цифры!"));
        return false;
    }
    // For an empty list all_of is true, so a function without parameters passes.
    const bool parametersValid
            = std::all_of(parameterNames.begin(), parameterNames.end(), [](const QString &n) {
                  return isValidIdentifier(transliterate(n));
              });
    if (!parametersValid) {
        showMessage(tr("Ошибка при создании функции. Имя параметра не может быть пустым, содержать "
                       "символы или начинаться с цифры!"));
        return false;
    }
    return true;
}

// Adds a function drafted by the user. It looks for a duplicate itself, although restoreFunction
// does so too, because only this method tells the user why the function was refused.
bool BlocksLibrary::addFunction(const FunctionDraft &draft)
{
    const QString signature = draft.signature();
    const QString codeCall = draft.codeTemplate();
    qDebug() << signature;
    qDebug() << codeCall;
    if (functionSignatureExists(signature)) {
        showMessage(tr("Ошибка при создании функции. Функция с такой сигнатурой (именем и "
                       "параметрами) уже есть!"));
        return false;
    }
    return restoreFunction(signature, codeCall, functionColour, draft.parameterNames());
}

// Adds a function from its finished parts and refuses a duplicate silently, by returning false.
// The block and its key are added together, since later duplicate checks look only at the keys.
bool BlocksLibrary::restoreFunction(const QString &signature,
                                    const QString &codeCall,
                                    const QColor &colour,
                                    const QStringList &paramNames)
{
    if (functionSignatureExists(signature))
        return false;
    addBlock(Block::Call, signature, codeCall, MyBlocks, colour)->setParamNames(paramNames);
    m_functionKeys.insert(signatureKey(signature));
    return true;
}

// The return type is left out of the comparison: "int:f %int" and "void:f %int" count as the same
// function, while "int:f %float" is a different one.
bool BlocksLibrary::functionSignatureExists(const QString &signature) const
{
    return m_functionKeys.contains(signatureKey(signature));
}

// The whole list can go, unlike in clearVariables, because init puts no built-in blocks into this
// category. The keys must go with it, or the same functions could not be added again.
void BlocksLibrary::clearFunctions()
{
    m_categories[MyBlocks].blocks.clear();
    m_functionKeys.clear();
}
