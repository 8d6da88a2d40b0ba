/*
 * Turns GCC's error texts into plain sentences by trying each message against a fixed table of
 * patterns. explain() takes the errors of one compile, finds through the line map the statement
 * that wrote each line, and has explanation() match the text, fill in the caught name and tie the
 * sentence to that block. The table is built once and shared by all calls, while the translation
 * is looked up anew each time.
 */
#include "CompilerMessages.h"

#include "base/blocks/Block.h"
#include "base/blocks/BlockText.h"
#include "base/blocks/LineMap.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace CompilerMessages {

namespace {

// GCC quotes names with typographic quotes in a UTF-8 locale and with apostrophes in the
// C locale.
const QString quoted = QStringLiteral("[‘'](.+?)[’']");

// One row of the table. The sentence stays an untranslated literal here, because the table
// outlives a change of the interface language; explanation() translates it when it is needed.
struct Rule
{
    // Anchored at the start in each rule, so the message has to begin with GCC's own words,
    // without a file name, a line number or "error:" in front.
    QRegularExpression pattern;
    // The sentence; "%1" stands for the first name the pattern caught.
    const char *sentence;
};

// Puts the expression for a quoted name in place of each %q, so "^label %q used" matches both
// ‘loop1’ and 'loop1' and catches loop1. Each %q also brings a capture group. A rule whose
// sentence contains %1 must have its %q as the first group, since explanation() reads group 1; in
// the redefinition rule the name is only group 3, and its sentence uses no name.
QRegularExpression rulePattern(const QString &pattern)
{
    return QRegularExpression(QString(pattern).replace(QLatin1String("%q"), quoted));
}

// The messages seen when compiling programs made of the catalogue's blocks, one rule each.
const QList<Rule> &rules()
{
    // Rows are tried from top to bottom and the first match wins, so a broad pattern belongs below
    // the narrower ones it would swallow. The two "expected" rules do not compete: one wants the
    // bare word primary-expression, the other a quote right after "expected". The context given to
    // QT_TRANSLATE_NOOP must equal the one used in explanation(), or the translation is not found.
    static const QList<Rule> rules = {
            {rulePattern(QStringLiteral("^%q was not declared in this scope")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "В программе нет ничего с именем %1. Создайте переменную с этим "
                               "именем или настройте объект блоком «Настроить …», либо исправьте "
                               "имя в блоке")},
            {rulePattern(QStringLiteral("^expected primary-expression before")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "В блоке не хватает значения. Заполните все пустые окошки блока")},
            {rulePattern(QStringLiteral("^stray .* in program")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "В окошке блока есть буквы или знаки, которых компилятор не "
                               "понимает, например русские буквы в имени. Вставьте переменную из "
                               "палитры или напишите текст в кавычках")},
            {rulePattern(QStringLiteral(
                     "^(invalid conversion from|cannot convert|ambiguous overload for) ")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "В окошко вставлено значение не того вида, например текст там, "
                               "где нужно число. Вставьте значение того вида, которого ждёт "
                               "окошко")},
            {rulePattern(QStringLiteral("^too few arguments to function")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Функция получает меньше значений, чем у неё параметров. Заполните "
                               "все окошки блока")},
            {rulePattern(QStringLiteral("^too many arguments to function")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Функция получает больше значений, чем у неё параметров. Возьмите "
                               "блок функции из палитры заново")},
            {rulePattern(QStringLiteral(
                     "^((redefinition|redeclaration|conflicting declaration) of |%q redeclared as "
                     "different kind of symbol)")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Это имя в программе занято дважды: две переменные или функции "
                               "названы одинаково, или имя совпадает со встроенным. Переименуйте "
                               "одну из них")},
            {rulePattern(QStringLiteral("^expected %q before")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Компилятор не может прочитать блок: в окошке лишний текст, "
                               "например два числа через пробел. Оставьте в каждом окошке одно "
                               "значение")},
            {rulePattern(QStringLiteral("^lvalue required as left operand of assignment")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Слева в блоке присваивания должна стоять переменная. Вставьте "
                               "туда переменную из палитры")},
            {rulePattern(QStringLiteral("^label %q used but not defined")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Метки %1 в этой части программы нет. Добавьте блок метки с этим "
                               "именем или исправьте имя")},
            {rulePattern(
                     QStringLiteral("^(void value not ignored|invalid use of void expression)")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Функция в окошке ничего не возвращает, а блок ждёт от неё "
                               "значения. Вставьте в окошко значение или функцию, которая "
                               "возвращает результат")},
            {rulePattern(QStringLiteral("^(invalid operands of types|no match for [‘']operator)")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "Эти значения нельзя сложить или сравнить друг с другом, например "
                               "текст и число. Используйте значения одного вида")},
            {rulePattern(
                     QStringLiteral("^request for member %q in %q, which is of non-class type")),
             QT_TRANSLATE_NOOP("CompilerMessages",
                               "В окошко для объекта вставлено не то: нужен серво, мотор, "
                               "шаговик или сонар, настроенный блоком «Настроить …», а не "
                               "переменная или число")},
    };
    return rules;
}

} // namespace

// Changes the errors in place. An error on a line that no statement wrote keeps the explanation it
// had; one on a statement's line that no rule matches gets an empty explanation.
void explain(QList<SourceCodeError> &errors, const LineMap &statements)
{
    for (SourceCodeError &error : errors) {
        if (const Block *block = statements.statementAt(error.line))
            error.explanation = explanation(error.message, *block);
    }
}

// For "'led' was not declared in this scope" the first rule matches, group 1 is led, %1 in the
// translated sentence becomes led, and toldOf() joins the result with the block.
QString explanation(const QString &message, const Block &block)
{
    for (const Rule &rule : rules()) {
        const QRegularExpressionMatch match = rule.pattern.match(message);
        if (!match.hasMatch())
            continue;
        QString sentence = QCoreApplication::translate("CompilerMessages", rule.sentence);
        // Only some sentences have a place for the name, and Qt prints a warning when arg() finds
        // no marker to replace. The test runs on the translated text, so a translation may also
        // leave the name out.
        if (sentence.contains(QLatin1String("%1")))
            sentence = sentence.arg(match.captured(1));
        return toldOf(block, sentence);
    }
    return {};
}

} // namespace CompilerMessages
