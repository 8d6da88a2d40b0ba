/*
 * Holds the built-in blocks as constant tables and answers questions about them: the rows of a
 * category, the row behind a block, the words it shows, its colour and the names that sketches
 * take. Rows are matched by type, signature and code template together, through an index built on
 * first use. Signatures and templates from earlier versions are first mapped to the present ones:
 * fileSignature does it for signatures, and the caller has to apply it before find, while find
 * maps templates itself. A row that was found then goes to wording, which parses its translated
 * label and remembers the result.
 */
#include "Catalogue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMultiHash>

namespace Catalogue {

namespace {

using T = Block::ObjectType;

// A row gives the type, the signature, the label and the code template. The signature puts the
// value type before its first colon and marks a slot by % and a type; the label numbers the same
// slots from 1, so that a translation can move them. In the first row %1 is the servo and %2 the
// angle: with a servo called arm and 90, "%s.write(%d)" becomes arm.write(90). Since find compares
// signature and template as whole strings, rewording either one cuts off blocks saved with the old
// text unless a pair in the tables of earlier forms leads to the new one.
constexpr Entry motion[] = {
        {T::Call,
         "void:Серво %Servo на угол %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Серво %1 на угол %2"),
         "%s.write(%d)"},
        {T::Call,
         "void:Мотор %DC_Motor со скоростью %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Мотор %1 со скоростью %2"),
         "%s.setSpeed(%d)"},
        {T::Call,
         "void:Шаговый %StepperMotor повернуть на %int со скоростью %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Шаговый %1 повернуть на %2 со скоростью %3"),
         "%s.run(%d, %d)"},
        {T::Call,
         "void:Шаговики %StepperMotor %StepperMotor повернуть на %int %int со скоростью %int %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Шаговики %1 %2 повернуть на %3 %4 со скоростью %5 %6"),
         "StepperMotor::runPair(%s, %s, %d, %d, %d, %d)"},
};

// The stick rows have a second colon that belongs to the words, as their labels show. The value
// type therefore ends at the first colon: "int:Правый стик: X" is an int with the words "Правый
// стик: X".
constexpr Entry sensors[] = {
        {T::Call,
         "int:Считать расстояние %Ultrasonic",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Считать расстояние %1"),
         "%s.getDistance()"},
        {T::Call,
         "int:Считать цвет %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Считать цвет %1"),
         ""},
        {T::Call,
         "int:Считать свет %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Считать свет %1"),
         ""},
        {T::Call,
         "int:Правый стик: X",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Правый стик: X"),
         "wifiController.getRightStickX()"},
        {T::Call,
         "int:Правый стик: Y",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Правый стик: Y"),
         "wifiController.getRightStickY()"},
        {T::Call,
         "int:Левый стик: X",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Левый стик: X"),
         "wifiController.getLeftStickX()"},
        {T::Call,
         "int:Левый стик: Y",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Левый стик: Y"),
         "wifiController.getLeftStickY()"},
};

// The Start head's blanks widen it, in every language.
constexpr Entry conditions[] = {
        {T::StartHead,
         "void: Старт      ",
         QT_TRANSLATE_NOOP("BlocksLibrary", " Старт      "),
         "",
         Shade::Start},
        {T::If,
         "void:Если %bool то:",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Если %1 то:"),
         "if(%b) {"},
        {T::IfElse,
         "void:Если %bool то:",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Если %1 то:"),
         "if(%b) {"},
        {T::WhileLoop,
         "void:Пока верно %bool выполнять:",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Пока верно %1 выполнять:"),
         "while(%b) {"},
        {T::Connective,
         "bool:%bool и %bool",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1 и %2"),
         "%b && %b",
         Shade::Logic},
        {T::Connective,
         "bool:%bool или %bool",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1 или %2"),
         "%b || %b",
         Shade::Logic},
        {T::Comparison,
         "bool:  %a < %a  ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "  %1 < %2  "),
         "%a < %a",
         Shade::Logic},
        {T::Comparison,
         "bool:  %a <= %a  ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "  %1 <= %2  "),
         "%a <= %a",
         Shade::Logic},
        {T::Comparison,
         "bool:  %a > %a  ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "  %1 > %2  "),
         "%a > %a",
         Shade::Logic},
        {T::Comparison,
         "bool:  %a >= %a  ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "  %1 >= %2  "),
         "%a >= %a",
         Shade::Logic},
        {T::Comparison,
         "bool:  %a = %a  ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "  %1 = %2  "),
         "%a == %a",
         Shade::Logic},
        {T::Comparison,
         "bool: истина ",
         QT_TRANSLATE_NOOP("BlocksLibrary", " истина "),
         "true",
         Shade::Logic},
        {T::Comparison,
         "bool: ложь ",
         QT_TRANSLATE_NOOP("BlocksLibrary", " ложь "),
         "false",
         Shade::Logic},
        {T::Call,
         "void: прервать цикл ",
         QT_TRANSLATE_NOOP("BlocksLibrary", " прервать цикл "),
         "break",
         Shade::Start},
        {T::Return,
         "void: остановить все ",
         QT_TRANSLATE_NOOP("BlocksLibrary", " остановить все "),
         "return",
         Shade::Start},
        {T::Return,
         "a: вернуть %a",
         QT_TRANSLATE_NOOP("BlocksLibrary", " вернуть %1"),
         "return %a",
         Shade::Start},
};

// The wait in seconds scales in its template, because delay takes milliseconds: 2 in the slot
// gives delay(2*1000), a wait of 2000 ms. The ObjectSetup rows have the class of their object
// where other rows have a value type, and that object is their first slot.
constexpr Entry controls[] = {
        {T::Call,
         "void:Подождать %n секунд",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Подождать %1 секунд"),
         "delay(%n*1000)"},
        // The block promises microseconds, so the value goes through unscaled.
        {T::Call,
         "void:Подождать %n микросекунд",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Подождать %1 микросекунд"),
         "delayMicroseconds(%n)"},
        {T::Call,
         "void:Настроить пин %int как выход",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить пин %1 как выход"),
         "pinMode(%d, OUTPUT)"},
        {T::Call,
         "void:Настроить пин %int как вход",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить пин %1 как вход"),
         "pinMode(%d, INPUT)"},
        {T::Call,
         "void:Подать напряжение на пин %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Подать напряжение на пин %1"),
         "digitalWrite(%d, HIGH)"},
        {T::Call,
         "void:Снять напряжение с пина %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Снять напряжение с пина %1"),
         "digitalWrite(%d, LOW)"},
        {T::Call,
         "int:Считать с цифрового пина %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Считать с цифрового пина %1"),
         "digitalRead(%d)"},
        {T::Call,
         "int:Считать с аналогового пина %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Считать с аналогового пина %1"),
         "analogRead(%d)"},
        {T::Call,
         "void:Включить вывод на экран",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Включить вывод на экран"),
         "Serial.begin(9600)"},
        {T::ObjectSetup,
         "Servo:Настроить серво %Servo на пин %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить серво %1 на пин %2"),
         "%s.attach(%d)"},
        {T::ObjectSetup,
         "DC_Motor:Настроить мотор %DC_Motor на пины %int %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить мотор %1 на пины %2 %3"),
         "%s.initPins(%d, %d)"},
        {T::ObjectSetup,
         "StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить шаговик %1 на пины %2 %3 %4 %5"),
         "%s.InitPins(%d, %d, %d, %d)"},
        {T::ObjectSetup,
         "Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Настроить сонар %1 на пины %2 %3"),
         "%s.initPins(%d, %d)"},
        {T::Call,
         "void:Напечатать %a",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Напечатать %1"),
         "Serial.println(%s)"},
        {T::Call,
         "int:Количество принятых символов",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Количество принятых символов"),
         "Serial.available()"},
        {T::Call,
         "char:Прочитать символ",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Прочитать символ"),
         "Serial.read()"},
        {T::Call,
         "void:Метка %void",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Метка %1"),
         "%v:",
         Shade::Label},
        {T::Call,
         "void:Перейти к метке %void",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Перейти к метке %1"),
         "goto %v",
         Shade::GoTo},
        {T::Call,
         "void:Включить Wi-Fi",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Включить Wi-Fi"),
         "wifiController.initializeSystem()",
         Shade::WiFi},
        {T::Call,
         "void:Напечатать в приложение %a",
         QT_TRANSLATE_NOOP("BlocksLibrary", "Напечатать в приложение %1"),
         "wifiController.sendLogMsg(%s)",
         Shade::WiFi},
};

// The Arithmetic templates bring their own brackets, since their code is pasted into other
// templates. The sum of 1 and 2 in the wait block gives delay((1 + 2)*1000), which is 3000;
// without the brackets it would be 1 + 2*1000, which is 2001. The letters of a template's marks
// need not repeat those of the signature: the assignment has %a slots and the template "%n = %n".
constexpr Entry math[] = {
        {T::Arithmetic,
         "n:%n  +  %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1  +  %2"),
         "(%n + %n)"},
        {T::Arithmetic,
         "n:%n  -  %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1  -  %2"),
         "(%n - %n)"},
        {T::Arithmetic,
         "n:%n  *  %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1  *  %2"),
         "(%n * %n)"},
        {T::Arithmetic,
         "n:%n  /  %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1  /  %2"),
         "(%n / %n)"},
        {T::Arithmetic, "n:-  %n", QT_TRANSLATE_NOOP("BlocksLibrary", "-  %1"), "(-%n)"},
        {T::Assignment, "a:%a  =  %a", QT_TRANSLATE_NOOP("BlocksLibrary", "%1  =  %2"), "%n = %n"},
        {T::Call, "n:модуль %n", QT_TRANSLATE_NOOP("BlocksLibrary", "модуль %1"), "abs(%n)"},
        {T::Call,
         "n:кв. корень %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "кв. корень %1"),
         "sqrt(%n)"},
        {T::Call,
         "n:%n в степени %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "%1 в степени %2"),
         "pow(%n, %n)"},
        {T::Call, "n:синус %n", QT_TRANSLATE_NOOP("BlocksLibrary", "синус %1"), "sin(%n)"},
        {T::Call, "n:косинус %n", QT_TRANSLATE_NOOP("BlocksLibrary", "косинус %1"), "cos(%n)"},
        {T::Call, "n:тангенс %n", QT_TRANSLATE_NOOP("BlocksLibrary", "тангенс %1"), "tan(%n)"},
        {T::Call, "n:арксинус %n", QT_TRANSLATE_NOOP("BlocksLibrary", "арксинус %1"), "asin(%n)"},
        {T::Call,
         "n:арккосинус %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "арккосинус %1"),
         "acos(%n)"},
        {T::Call,
         "n:арктангенс %n %n",
         QT_TRANSLATE_NOOP("BlocksLibrary", "арктангенс %1 %2"),
         "atan2(%n, %n)"},
        {T::Call, "float:Пи", QT_TRANSLATE_NOOP("BlocksLibrary", "Пи"), "M_PI"},
};

// elseBar and endBar pick these rows by position, so their order is fixed. The braces pair up with
// the openings in the conditions table: "if(%b) {", then "} else {", then "}". The end bar shows
// no words, hence its null label, which wording answers with null.
constexpr Entry bars[] = {
        {T::ElseBar, "void:иначе:", QT_TRANSLATE_NOOP("BlocksLibrary", "иначе:"), "} else {"},
        {T::EndBar, "void:", nullptr, "}"},
};

// The words earlier versions wrote into files in the English interface, and the built-in
// signatures they stand for.
constexpr std::pair<const char *, const char *> englishSignatures[] = {
        {"void: Start      ", "void: Старт      "},
        {"void:If %bool else:", "void:Если %bool то:"},
        {"void:While %bool do:", "void:Пока верно %bool выполнять:"},
        {"bool:%bool and %bool", "bool:%bool и %bool"},
        {"bool:%bool or %bool", "bool:%bool или %bool"},
        {"bool: true ", "bool: истина "},
        {"bool: false ", "bool: ложь "},
        {"void: break the cycle ", "void: прервать цикл "},
        {"void: stop all ", "void: остановить все "},
        {"a: return %a", "a: вернуть %a"},
        {"void: Delay %n seconds", "void:Подождать %n секунд"},
        {"void: Delay %n microseconds", "void:Подождать %n микросекунд"},
        {"n:module %n", "n:модуль %n"},
        {"n:square root %n", "n:кв. корень %n"},
        {"n:%n in degree %n", "n:%n в степени %n"},
        {"n: sin %n", "n:синус %n"},
        {"n:cosine %n", "n:косинус %n"},
        {"n:tangent %n", "n:тангенс %n"},
        {"n:arcsin %n", "n:арксинус %n"},
        {"n:arccos %n", "n:арккосинус %n"},
        {"n:arctan %n %n", "n:арктангенс %n %n"},
        {"float:PI", "float:Пи"},
        {"void:other:", "void:иначе:"},
};

// Templates that earlier versions wrote for a built-in block: they still name it.
constexpr std::pair<const char *, const char *> earlierTemplates[] = {
        {"delayMicroseconds(%n*1000)", "delayMicroseconds(%n)"},
};

// N is deduced from the table, so a row added to a table needs no count changed elsewhere.
template<size_t N>
std::vector<Entry> list(const Entry (&entries)[N])
{
    // These are copies: their addresses differ from those of the table rows that find returns.
    return std::vector<Entry>(entries, entries + N);
}

// Gives the present form of a template from an earlier version, and any other template unchanged:
// "delayMicroseconds(%n*1000)" comes back as "delayMicroseconds(%n)". The result is not looked up
// again, so each pair has to lead straight to the template now in the tables, not to another
// earlier one.
QString currentTemplate(const QString &codeTemplate)
{
    for (const auto &[earlier, current] : earlierTemplates) {
        if (codeTemplate == QLatin1String(earlier))
            return QString::fromLatin1(current);
    }
    return codeTemplate;
}

// Every entry by its signature; If and IfElse share theirs.
const QMultiHash<QString, const Entry *> &entriesBySignature()
{
    // Built on the first call and kept until the program ends. The index stores pointers to the
    // rows, which stay valid because the tables have static storage.
    static const QMultiHash<QString, const Entry *> index = [] {
        QMultiHash<QString, const Entry *> entries;
        // The parameter is generic because tables of different lengths are different types; taken
        // by reference, an array keeps its length and can be looped over.
        auto add = [&entries](const auto &list) {
            for (const Entry &entry : list)
                entries.insert(QString::fromUtf8(entry.signature), &entry);
        };
        // A new table has to be added here as well as in entries(), or its blocks could be listed
        // but not found.
        add(motion);
        add(sensors);
        add(conditions);
        add(controls);
        add(math);
        // The bars are indexed although entries() lists them under no category, so find recognises
        // them too.
        add(bars);
        return entries;
    }();
    return index;
}

} // namespace

// The category numbers are a contract with the callers: 0 motion, 1 sensors, 2 conditions, 3
// controls, 4 math. Any other number gives an empty list. Each call makes a new vector that
// belongs to the caller.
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
        return {};
    }
}

const Entry &startHead()
{
    // The Start head has to stay the first row of the conditions table, since it is taken by
    // position.
    return conditions[0];
}

const Entry &elseBar()
{
    return bars[0];
}

const Entry &endBar()
{
    return bars[1];
}

// A named shade wins over the category: a Label block is (248, 70, 0) wherever it is listed, while
// Category hands back the colour passed in. The switch has no default, so that compilers can warn
// when a new shade is left out.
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
    case Shade::Category:
        break;
    }
    return categoryColour;
}

// Returns the table row of a built-in block, or null when type, signature and template do not all
// agree with one row. The signature has to be in its present Russian form, so one from a file goes
// through fileSignature first. For example, Call with "n:модуль %n" and "abs(%n)" gives the row of
// that block; the same words with another template give null.
const Entry *find(int objectType, const QString &signature, const QString &codeTemplate)
{
    // What the user names and the slots are never built-in blocks.
    if (objectType == T::SlotPlaceholder || objectType == T::VariableBlock
        || objectType == T::ObjectVariable || objectType == T::FunctionHeader)
        return nullptr;
    // The template tells a built-in block from a function of the user that has its words
    // (a function called Пи returning a float has the signature of the block Пи).
    const QString wanted = currentTemplate(codeTemplate);
    const auto &index = entriesBySignature();
    // Rows with equal signatures lie next to each other in the hash, so the walk ends at the first
    // other key. The end is tested first because the end iterator has no key to read.
    for (auto it = index.constFind(signature); it != index.constEnd() && it.key() == signature;
         ++it) {
        const Entry *entry = it.value();
        // If and IfElse agree in signature and in template, "if(%b) {", so only the type separates
        // them: for type 2 the If row is passed over and the IfElse row returned. Templates are
        // compared as Latin-1 and have to stay free of Cyrillic, unlike signatures, which are read
        // as UTF-8.
        if (entry->objectType == objectType && wanted == QLatin1String(entry->codeTemplate))
            return entry;
    }
    return nullptr;
}

// Translates a signature written in the English interface: "n:module %n" becomes "n:модуль %n". A
// signature without a pair comes back unchanged, so calling this on a present one is harmless. The
// whole string has to match, blanks included: "void: Delay %n seconds" has a blank after the
// colon.
QString fileSignature(const QString &signature)
{
    static const QHash<QString, QString> builtIn = [] {
        QHash<QString, QString> signatures;
        // The Russian side has to be spelt exactly as in the block tables, or find would miss the
        // block after the mapping.
        for (const auto &[english, russian] : englishSignatures)
            signatures.insert(QString::fromLatin1(english), QString::fromUtf8(russian));
        return signatures;
    }();
    return builtIn.value(signature, signature);
}

// Gives the words of a row in the current interface language, or null when it has no label or the
// label cannot be parsed. The result points into a shared hash: use it before the next call, which
// may move the stored values or replace them after a change of language. The hash has no lock, so
// calls must not overlap between threads.
const Wording *wording(const Entry &entry, int slotCount)
{
    if (!entry.label)
        return nullptr;
    // Parsed once per text: blocks of one kind in one language share their words. A big
    // program holds thousands of each kind, so each entry remembers its last words.
    struct Words
    {
        QString shown;
        std::optional<Wording> wording;
    };
    // The key is the row's address, so pass rows that live as long as the program, such as those
    // from find, rather than short-lived copies from entries().
    static QHash<const Entry *, Words> remembered;
    // Translated anew on every call, which is how a change of language gets noticed; without a
    // translation, Qt returns the label itself.
    const QString shown = QCoreApplication::translate("BlocksLibrary", entry.label);
    Words &words = remembered[&entry];
    // A fresh record has a null text. It is tested apart because Qt treats null and empty strings
    // as equal. The slot count is not compared, so a row has to come with the same count each
    // time.
    if (words.shown.isNull() || words.shown != shown) {
        words.shown = shown;
        words.wording = Wording::parse(shown, slotCount);
        if (!words.wording) {
            qDebug() << "EXCEPTION: the label" << shown << "does not show the" << slotCount
                     << "slots of" << QString::fromUtf8(entry.signature);
            // A translation that does not fit the slots falls back to the Russian label. The
            // record keeps the translated text all the same, so the failure is parsed and logged
            // once per text, not on every call.
            words.wording = Wording::parse(QString::fromUtf8(entry.label), slotCount);
        }
    }
    // Still null if the fallback could not be parsed either; callers have to be ready for that.
    return words.wording ? &*words.wording : nullptr;
}

// Names that already mean something in a generated sketch, beyond the reserved words of C. When a
// block template starts to call another free function or name another constant, add it here, as
// delay is listed for "delay(%n*1000)". Methods called on an object, such as write or attach, are
// not listed. Case counts: "Servo" is in the set, "servo" is not.
const QSet<QString> &sketchIdentifiers()
{
    static const QSet<QString> names = [] {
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
        // Filled once, on the first call; later calls return the same set, and a word listed twice
        // would count once.
        QSet<QString> set;
        for (const char *word : words)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return names;
}

} // namespace Catalogue
