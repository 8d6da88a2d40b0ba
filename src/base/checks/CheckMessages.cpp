#include "CheckMessages.h"

#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/library/Catalogue.h"

#include <QCoreApplication>

namespace CheckMessages {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("ProgramCheck", text);
}

// The object's name in "нет серво", "имя мотора", "для шаговика".
QString objectNoun(int type)
{
    switch (type) {
    case TypeNames::Servo:
        return translated("серво");
    case TypeNames::DcMotor:
        return translated("мотора");
    case TypeNames::StepperMotor:
        return translated("шаговика");
    default:
        return translated("сонара");
    }
}

// The words of the catalogue block that sets such an object up, as the palette shows
// them: "Настроить серво".
QString setupBlockName(int type)
{
    const QString prefix = typeName(type) + QLatin1Char(':');
    for (const Catalogue::Entry &entry : Catalogue::entries(BlocksLibrary::Controls)) {
        const QString signature = Catalogue::signature(entry);
        if (entry.objectType == Block::ObjectSetup && signature.startsWith(prefix))
            return signature.mid(prefix.size()).section(QLatin1Char('%'), 0, 0).trimmed();
    }
    return QString();
}

} // namespace

QString emptyPin()
{
    return translated("Не указан номер пина. Впишите его в окошко, например 13");
}

QString emptyNumber()
{
    return translated("Окошко пустое. Впишите в него число или вставьте переменную");
}

QString emptyCondition()
{
    return translated("Нет условия. Вставьте в окошко блок сравнения из раздела «Условия»");
}

QString emptyAssignmentTarget()
{
    return translated("Слева от знака «=» нет переменной. Вставьте туда блок переменной из раздела "
                      "«Математика»");
}

QString emptyLabel()
{
    return translated("Не указано имя метки. Впишите его в окошко, например круг");
}

QString emptyText()
{
    return translated("Окошко для текста пустое. Впишите в него текст");
}

QString emptyCharacter()
{
    return translated("Окошко для символа пустое. Впишите в него одну букву или цифру");
}

QString emptyObject(int type)
{
    return translated("Окошко пустое. Впишите в него имя %1 из блока «%2»")
            .arg(objectNoun(type), setupBlockName(type));
}

QString unnamedObject(int type)
{
    return translated("Окошко для имени пустое. Придумайте имя для %1 и впишите его")
            .arg(objectNoun(type));
}

QString notANumber(const QString &text)
{
    return translated("«%1» — не число. Впишите число, например 90").arg(text);
}

QString noVariable(const QString &name)
{
    return translated("Нет переменной с именем %1. Создайте её в разделе «Математика» или "
                      "проверьте, как "
                      "написано имя")
            .arg(name);
}

QString noObject(int type, const QString &name)
{
    return translated("Нет %1 с именем %2: добавьте блок «%3» с этим именем")
            .arg(objectNoun(type), name, setupBlockName(type));
}

QString noLabel(const QString &name)
{
    return translated(
                   "Нет метки с именем %1. Поставьте блок «Метка» с этим именем туда, куда нужно "
                   "перейти")
            .arg(name);
}

QString invalidName(const QString &text)
{
    return translated(
                   "В имени «%1» есть знаки, которых в имени быть не может. Пишите только буквы, "
                   "цифры и знак _ и начинайте с буквы")
            .arg(text);
}

QString pinNotOutput(const QString &pin)
{
    return translated("Пин %1 не настроен как выход: светодиод не загорится. Добавьте «Настроить "
                      "пин %1 "
                      "как выход» в начало программы")
            .arg(pin);
}

QString pinNotInput(const QString &pin)
{
    return translated(
                   "Пин %1 не настроен как вход: плата может прочитать не то, что на нём. Добавьте "
                   "«Настроить пин %1 как вход» в начало программы")
            .arg(pin);
}

QString usedBeforeValue(const QString &name)
{
    return translated("Переменную %1 используют раньше, чем ей дают значение. Поставьте выше блок "
                      "«=», "
                      "который даёт ей значение")
            .arg(name);
}

QString outputNotOn()
{
    return translated(
            "Вывод на экран не включён, и плата ничего не напечатает. Добавьте «Включить вывод "
            "на экран» в начало программы");
}

QString loopFloods()
{
    return translated(
            "Цикл печатает без остановки и завалит терминал строками. Добавьте в цикл блок "
            "«Подождать … секунд»");
}

} // namespace CheckMessages
