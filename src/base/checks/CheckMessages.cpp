/*
 * Composes the sentences shown for each kind of problem. Each function translates a fixed Russian
 * text under the context "ProgramCheck" and only then fills its numbered places, so a translation
 * is free to move them. Names of palette sections and blocks come from PaletteNames and are not
 * written into the sentences. The Russian text is both the key of the translation and what is
 * shown when there is none, so rewording it here loses the translations made for the old words.
 */
#include "CheckMessages.h"

#include "PaletteNames.h"
#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

#include <QCoreApplication>

namespace CheckMessages {

namespace {

// The object's name in "нет серво", "имя мотора", "для шаговика".
QString objectNoun(int type)
{
    // The nouns are in the genitive, which every sentence that takes one is built around: "имя
    // мотора", "для мотора", "Нет мотора". A sentence that needs another case cannot use them.
    switch (type) {
    case TypeNames::Servo:
        return QCoreApplication::translate("ProgramCheck", "серво");
    case TypeNames::DcMotor:
        return QCoreApplication::translate("ProgramCheck", "мотора");
    case TypeNames::StepperMotor:
        return QCoreApplication::translate("ProgramCheck", "шаговика");
    // Any type but the three above reads as a sonar, even Int, so callers should pass only types
    // that isObjectType() accepts.
    default:
        return QCoreApplication::translate("ProgramCheck", "сонара");
    }
}

} // namespace

QString emptyPin()
{
    return QCoreApplication::translate("ProgramCheck",
                                       "Не указан номер пина. Впишите его в окошко, например 13");
}

QString emptyNumber()
{
    return QCoreApplication::translate(
            "ProgramCheck", "Окошко пустое. Впишите в него число или вставьте переменную");
}

QString emptyCondition()
{
    // The section is found by the kind of block, Comparison, so the sentence holds no section name
    // of its own.
    return QCoreApplication::translate("ProgramCheck",
                                       "Нет условия. Вставьте в окошко блок сравнения из %1")
            .arg(PaletteNames::categoryOfKind(Block::Comparison));
}

// The section is asked for with Int, the same argument that noVariable() passes, so both messages
// send the user to the same place.
QString emptyAssignmentTarget()
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Слева от знака «=» нет переменной. Вставьте туда блок переменной из %1")
            .arg(PaletteNames::variableCategory(TypeNames::Int));
}

QString emptyLabel()
{
    return QCoreApplication::translate("ProgramCheck",
                                       "Не указано имя метки. Впишите его в окошко, например круг");
}

QString emptyText()
{
    return QCoreApplication::translate("ProgramCheck",
                                       "Окошко для текста пустое. Впишите в него текст");
}

QString emptyCharacter()
{
    return QCoreApplication::translate(
            "ProgramCheck", "Окошко для символа пустое. Впишите в него одну букву или цифру");
}

// The setup block is asked for by type alone, since an empty slot offers no name to show in it;
// noObject() has a name and passes it on.
QString emptyObject(int type)
{
    return QCoreApplication::translate("ProgramCheck",
                                       "Окошко пустое. Впишите в него имя %1, заданное в блоке %2")
            .arg(objectNoun(type), PaletteNames::objectSetup(type));
}

QString unnamedObject(int type)
{
    return QCoreApplication::translate(
                   "ProgramCheck", "Окошко для имени пустое. Придумайте имя для %1 и впишите его")
            .arg(objectNoun(type));
}

QString notANumber(const QString &text)
{
    return QCoreApplication::translate("ProgramCheck",
                                       "«%1» — не число. Впишите число, например 90")
            .arg(text);
}

// Both texts are filled in by one arg() call, so a "%2" inside the name would be shown as it is
// and not replaced by the section.
QString noVariable(const QString &name)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Нет переменной с именем %1. Создайте её в разделе %2 или проверьте, как "
                   "написано имя")
            .arg(name, PaletteNames::variableCategory(TypeNames::Int));
}

QString noObject(int type, const QString &name)
{
    return QCoreApplication::translate("ProgramCheck", "Нет %1 с именем %2: добавьте блок %3")
            .arg(objectNoun(type), name, PaletteNames::objectSetup(type, name));
}

// "%v:" is the template that BlockRoles lists as Role::Label. The missing name goes into the block
// shown as well as into the sentence, so the user sees the very label to add.
QString noLabel(const QString &name)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Нет метки с именем %1. Поставьте блок %2 туда, куда нужно перейти")
            .arg(name, PaletteNames::blockWithTemplate(QStringLiteral("%v:"), {name}));
}

QString invalidName(const QString &text)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, "
                   "цифры и знак _ и начинайте с буквы")
            .arg(text);
}

// The places are not in parameter order: %1 is the number to write and %2 the text found. For the
// text "D5" and number 5 the sentence ends "впишите 5 вместо «D5»".
QString pinIsANumber(const QString &text, int number)
{
    return QCoreApplication::translate("ProgramCheck",
                                       "Номер пина пишут числом: впишите %1 вместо «%2»")
            .arg(QString::number(number), text);
}

// %3 stands twice in the sentence and one argument fills both. With the name A0 and number 14 it
// says that the pin is 14 and tells the user to write 14, while %4 quotes what was typed.
QString pinNamed(const QString &text, const QString &board, const QString &name, int number)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Номер пина пишут числом. На плате %1 пин %2 — это %3: впишите %3 вместо "
                   "«%4»")
            .arg(board, name, QString::number(number), text);
}

// `last` is shown as the upper end of the range and so must be a valid pin number itself, not the
// count of pins: 20 pins from 0 need 19.
QString noSuchPin(const QString &text, const QString &board, int last)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "На плате %1 нет пина «%2». Впишите номер пина числом от 0 до %3")
            .arg(board, text, QString::number(last));
}

// The pin goes in twice, once in the sentence and once in the slot of the pinMode block to add.
QString pinNotOutput(const QString &pin)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Пин %1 не настроен как выход: светодиод не загорится. Добавьте %2 в начало "
                   "программы")
            .arg(pin,
                 PaletteNames::blockWithTemplate(QStringLiteral("pinMode(%d, OUTPUT)"), {pin}));
}

// Uses the INPUT template, the counterpart of the one in pinNotOutput(); the two differ by that
// word alone and BlockRoles gives them different roles.
QString pinNotInput(const QString &pin)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Пин %1 не настроен как вход: плата может прочитать не то, что на нём. "
                   "Добавьте %2 в начало программы")
            .arg(pin, PaletteNames::blockWithTemplate(QStringLiteral("pinMode(%d, INPUT)"), {pin}));
}

// The template has two slots but only the variable's name is passed, as the value to give it is
// the user's choice.
QString usedBeforeValue(const QString &name)
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок "
                   "%2, который даёт ей значение")
            .arg(name, PaletteNames::blockWithTemplate(QStringLiteral("%n = %n"), {name}));
}

// This template has no slots, so no texts are passed with it.
QString outputNotOn()
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Вывод на экран не включён, и плата ничего не напечатает. Добавьте %1 в "
                   "начало программы")
            .arg(PaletteNames::blockWithTemplate(QStringLiteral("Serial.begin(9600)")));
}

// The delay block is named without a number of seconds, which leaves its slot for the user to
// fill.
QString loopFloods()
{
    return QCoreApplication::translate(
                   "ProgramCheck",
                   "Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок "
                   "%1")
            .arg(PaletteNames::blockWithTemplate(QStringLiteral("delay(%n*1000)")));
}

} // namespace CheckMessages
