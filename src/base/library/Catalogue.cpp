/*
 * Holds the palette's built-in blocks as constant tables, one for each of the categories 0 to 4.
 * entries() copies out the table of a category; signature() and colour() then turn a single entry
 * into the text and the colour to show. The tables keep the source texts, so the language is
 * settled only when signature() runs. sketchIdentifiers() is tied to the tables by content alone:
 * it lists the names that their templates and the sketch around them rely on, so a new global name
 * in a template belongs there too.
 */
#include "Catalogue.h"

#include <QCoreApplication>

namespace Catalogue {

namespace {

using T = Block::ObjectType;

// Makes an entry whose signature is looked up in the translations. The literal must still be
// wrapped in QT_TRANSLATE_NOOP where it is written: the macro leaves the text as it is, but
// lupdate collects texts only from such marks, under the context given there. That context has to
// be the one signature() asks for, "BlocksLibrary", or the lookup finds nothing.
constexpr Entry
translated(T type, const char *signature, const char *codeTemplate, Shade shade = Shade::Category)
{
    // The values follow the order of the fields in Entry, so a field added or moved there must be
    // matched here.
    return {type, signature, codeTemplate, shade, true};
}

// The word before the colon of a signature is the block's result type, and each % word after it is
// a slot. The template has one placeholder for each slot, in the same order: runPair has six of
// both, the two motors first and then the four numbers. Templates carry no semicolon, so the code
// that writes out a statement has to add it.
constexpr Entry motion[] = {
        {T::Call, "void:Серво %Servo на угол %n", "%s.write(%d)"},
        {T::Call, "void:Мотор %DC_Motor со скоростью %int", "%s.setSpeed(%d)"},
        {T::Call,
         "void:Шаговый %StepperMotor повернуть на %int со скоростью %int",
         "%s.run(%d, %d)"},
        {T::Call,
         "void:Шаговики %StepperMotor %StepperMotor повернуть на %int %int со скоростью %int %int",
         "StepperMotor::runPair(%s, %s, %d, %d, %d, %d)"},
};

// The stick entries have no slots, so their templates are complete calls with no placeholder to
// fill. Their result type is int, which makes them values to put into other blocks rather than
// statements.
constexpr Entry sensors[] = {
        {T::Call, "int:Считать расстояние %Ultrasonic", "%s.getDistance()"},
        {T::Call, "int:Считать цвет %int", ""},
        {T::Call, "int:Считать свет %int", ""},
        {T::Call, "int:Правый стик: X", "wifiController.getRightStickX()"},
        {T::Call, "int:Правый стик: Y", "wifiController.getRightStickY()"},
        {T::Call, "int:Левый стик: X", "wifiController.getLeftStickX()"},
        {T::Call, "int:Левый стик: Y", "wifiController.getLeftStickY()"},
};

// If and IfElse share both signature and template; the object type is all that tells them apart,
// so neither text can serve as a key. The templates of If, IfElse and WhileLoop end with an open
// brace, which whoever writes out the body must close. The spaces inside the translated texts
// count: the source text is the lookup key, so changing even one space loses the translation until
// the catalogues are updated.
constexpr Entry conditions[] = {
        translated(T::StartHead,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void: Старт      "),
                   "",
                   Shade::Start),
        translated(T::If, QT_TRANSLATE_NOOP("BlocksLibrary", "void:Если %bool то:"), "if(%b) {"),
        translated(
                T::IfElse, QT_TRANSLATE_NOOP("BlocksLibrary", "void:Если %bool то:"), "if(%b) {"),
        translated(T::WhileLoop,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void:Пока верно %bool выполнять:"),
                   "while(%b) {"),
        translated(T::Connective,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "bool:%bool и %bool"),
                   "%b && %b",
                   Shade::Logic),
        translated(T::Connective,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "bool:%bool или %bool"),
                   "%b || %b",
                   Shade::Logic),
        {T::Comparison, "bool:  %a < %a  ", "%a < %a", Shade::Logic},
        {T::Comparison, "bool:  %a <= %a  ", "%a <= %a", Shade::Logic},
        {T::Comparison, "bool:  %a > %a  ", "%a > %a", Shade::Logic},
        {T::Comparison, "bool:  %a >= %a  ", "%a >= %a", Shade::Logic},
        {T::Comparison, "bool:  %a = %a  ", "%a == %a", Shade::Logic},
        translated(T::Comparison,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "bool: истина "),
                   "true",
                   Shade::Logic),
        translated(T::Comparison,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "bool: ложь "),
                   "false",
                   Shade::Logic),
        translated(T::Call,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void: прервать цикл "),
                   "break",
                   Shade::Start),
        translated(T::Return,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void: остановить все "),
                   "return",
                   Shade::Start),
        translated(T::Return,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "a: вернуть %a"),
                   "return %a",
                   Shade::Start),
};

// delay() takes milliseconds, hence the factor: 2 seconds become delay(2*1000), a wait of 2000 ms.
// A sum in that slot stays correct because the arithmetic templates bring their own parentheses.
// ObjectSetup entries name the class of the object before the colon, where a plain statement has
// void.
constexpr Entry controls[] = {
        translated(T::Call,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void:Подождать %n секунд"),
                   "delay(%n*1000)"),
        // The block promises microseconds, so the value goes through unscaled.
        translated(T::Call,
                   QT_TRANSLATE_NOOP("BlocksLibrary", "void:Подождать %n микросекунд"),
                   "delayMicroseconds(%n)"),
        {T::Call, "void:Настроить пин %int как выход", "pinMode(%d, OUTPUT)"},
        {T::Call, "void:Настроить пин %int как вход", "pinMode(%d, INPUT)"},
        {T::Call, "void:Подать напряжение на пин %int", "digitalWrite(%d, HIGH)"},
        {T::Call, "void:Снять напряжение с пина %int", "digitalWrite(%d, LOW)"},
        {T::Call, "int:Считать с цифрового пина %int", "digitalRead(%d)"},
        {T::Call, "int:Считать с аналогового пина %int", "analogRead(%d)"},
        {T::Call, "void:Включить вывод на экран", "Serial.begin(9600)"},
        {T::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "%s.attach(%d)"},
        {T::ObjectSetup,
         "DC_Motor:Настроить мотор %DC_Motor на пины %int %int",
         "%s.initPins(%d, %d)"},
        {T::ObjectSetup,
         "StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int %int",
         "%s.InitPins(%d, %d, %d, %d)"},
        {T::ObjectSetup,
         "Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int",
         "%s.initPins(%d, %d)"},
        {T::Call, "void:Напечатать %a", "Serial.println(%s)"},
        {T::Call, "int:Количество принятых символов", "Serial.available()"},
        {T::Call, "char:Прочитать символ", "Serial.read()"},
        {T::Call, "void:Метка %void", "%v:", Shade::Label},
        {T::Call, "void:Перейти к метке %void", "goto %v", Shade::GoTo},
        {T::Call, "void:Включить Wi-Fi", "wifiController.initializeSystem()", Shade::WiFi},
        {T::Call, "void:Напечатать в приложение %a", "wifiController.sendLogMsg(%s)", Shade::WiFi},
};

// The arithmetic templates wrap themselves in parentheses so that nested blocks keep their
// grouping in the generated text: 1 + 2 put into a product with 3 gives ((1 + 2) * 3), which is 9,
// while without them 1 + 2 * 3 would give 7. The sine, cosine and tangent work in radians, as the
// C functions they call do.
constexpr Entry math[] = {
        {T::Arithmetic, "n:%n  +  %n", "(%n + %n)"},
        {T::Arithmetic, "n:%n  -  %n", "(%n - %n)"},
        {T::Arithmetic, "n:%n  *  %n", "(%n * %n)"},
        {T::Arithmetic, "n:%n  /  %n", "(%n / %n)"},
        {T::Arithmetic, "n:-  %n", "(-%n)"},
        {T::Assignment, "a:%a  =  %a", "%n = %n"},
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:модуль %n"), "abs(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:кв. корень %n"), "sqrt(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:%n в степени %n"), "pow(%n, %n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:синус %n"), "sin(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:косинус %n"), "cos(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:тангенс %n"), "tan(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:арксинус %n"), "asin(%n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:арккосинус %n"), "acos(%n)"),
        translated(
                T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "n:арктангенс %n %n"), "atan2(%n, %n)"),
        translated(T::Call, QT_TRANSLATE_NOOP("BlocksLibrary", "float:Пи"), "M_PI"),
};

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to update. The entries are copied, but their texts are pointers to string literals, which
// live as long as the program; an entry may therefore outlive the vector it came in.
template<size_t N>
std::vector<Entry> list(const Entry (&entries)[N])
{
    return std::vector<Entry>(entries, entries + N);
}

} // namespace

// The numbers must stay equal to BlocksLibrary::CategoryIndex, since nothing ties the two together
// at compile time. The order within a table is the order of the returned list.
std::vector<Entry> entries(int category)
{
    switch (category) {
    case 0:
        return list(motion);
    case 1:
        return list(sensors);
    case 2:
        return list(conditions);
    case 3:
        return list(controls);
    case 4:
        return list(math);
    default:
        // Category 5 holds only the user's functions and has no built-in entries; a number outside
        // the range gets the same empty list.
        return {};
    }
}

// A shade with a colour of its own ignores `categoryColour`: GoTo gives (197, 42, 255) in whatever
// category it stands.
QColor colour(Shade shade, const QColor &categoryColour)
{
    switch (shade) {
    case Shade::Start:
        return QColor(216, 121, 93);
    case Shade::Logic:
        return QColor(70, 150, 0);
    case Shade::Label:
        return QColor(248, 70, 0);
    case Shade::GoTo:
        return QColor(197, 42, 255);
    case Shade::WiFi:
        return QColor(200, 120, 50);
    // Listed by name instead of a default, so that compilers which check switches over enums can
    // warn when a new shade has no case. It leaves the switch for the return below, which hands
    // back the category's colour.
    case Shade::Category:
        break;
    }
    return categoryColour;
}

// The lookup happens at each call, so a string obtained before a change of language keeps the old
// text and has to be asked for again.
QString signature(const Entry &entry)
{
    // Without a matching translation translate() returns the source text, so the block appears in
    // Russian rather than empty. The other branch needs fromUtf8 because the literals hold
    // Cyrillic: "Серво" is 5 letters but 10 bytes, and reading it as Latin-1 would give 10 wrong
    // characters.
    return entry.translated ? QCoreApplication::translate("BlocksLibrary", entry.signature)
                            : QString::fromUtf8(entry.signature);
}

const QSet<QString> &sketchIdentifiers()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The language guarantees that the initialisation runs
    // once, even when threads call together.
    static const QSet<QString> names = [] {
        // Matching is exact, case included: "Serial" is taken, "serial" is not. Methods such as
        // write or attach are left out, because the templates call them on an object and a global
        // name does not clash with them. Words that C reserves too, such as break and return, are
        // also absent, as they belong to the separate C list.
        const char *const words[] = {// the sketch's frame and the objects it declares or uses
                                     "setup",
                                     "loop",
                                     "main",
                                     "Serial",
                                     "String",
                                     "Servo",
                                     "DC_Motor",
                                     "StepperMotor",
                                     "Ultrasonic",
                                     "wifiController",
                                     "QuellixCoreLib",
                                     // what the block templates call, and the constants they name
                                     "delay",
                                     "delayMicroseconds",
                                     "pinMode",
                                     "digitalWrite",
                                     "digitalRead",
                                     "analogRead",
                                     "abs",
                                     "sqrt",
                                     "pow",
                                     "sin",
                                     "cos",
                                     "tan",
                                     "asin",
                                     "acos",
                                     "atan2",
                                     "M_PI",
                                     "HIGH",
                                     "LOW",
                                     "INPUT",
                                     "OUTPUT",
                                     // C++ keywords that the C list of reserved words does not hold
                                     "alignas",
                                     "alignof",
                                     "and",
                                     "and_eq",
                                     "asm",
                                     "bitand",
                                     "bitor",
                                     "bool",
                                     "catch",
                                     "class",
                                     "compl",
                                     "concept",
                                     "const_cast",
                                     "constexpr",
                                     "decltype",
                                     "delete",
                                     "dynamic_cast",
                                     "explicit",
                                     "export",
                                     "false",
                                     "friend",
                                     "inline",
                                     "mutable",
                                     "namespace",
                                     "new",
                                     "noexcept",
                                     "not",
                                     "not_eq",
                                     "nullptr",
                                     "operator",
                                     "or",
                                     "or_eq",
                                     "private",
                                     "protected",
                                     "public",
                                     "reinterpret_cast",
                                     "requires",
                                     "static_assert",
                                     "static_cast",
                                     "template",
                                     "this",
                                     "thread_local",
                                     "throw",
                                     "true",
                                     "try",
                                     "typeid",
                                     "typename",
                                     "using",
                                     "virtual",
                                     "wchar_t",
                                     "xor",
                                     "xor_eq"};
        QSet<QString> set;
        // The words are all ASCII, so Latin-1 reads them correctly; a word listed twice would
        // simply merge in the set.
        for (const char *word : words)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return names;
}

} // namespace Catalogue
