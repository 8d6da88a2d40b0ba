/*
 * Turns the choices made in the function form into the two strings of a palette block, its
 * signature and its code template. Both walk the same parameter list and look words up by index,
 * so slots and placeholders agree in number and order. Parameter names enter neither string.
 */
#include "FunctionDraft.h"

#include "base/core/Identifiers.h"

#include <QDebug>

#include <array>

namespace {

// void takes index 0 here, so int is 1 as a result but 0 as a parameter. The two tables below
// share one index and must keep the same order: 1 gives " %float" and "%f".
const std::array<const char *, 6> returnWords = {"void", "int", "float", "String", "char", "bool"};
const std::array<const char *, 5> slotWords = {" %int", " %float", " %String", " %char", " %bool"};
const std::array<const char *, 5> placeholders = {"%d", "%f", "%s", "%c", "%b"};

template<size_t N>
QLatin1String wordAt(const std::array<const char *, N> &words, int index)
{
    // An index outside the table, such as -1, gives an empty word instead of a read out of bounds.
    return index >= 0 && index < int(N) ? QLatin1String(words[size_t(index)]) : QLatin1String();
}

} // namespace

QString FunctionDraft::trimmedName() const
{
    return name.trimmed();
}

QStringList FunctionDraft::parameterNames() const
{
    QStringList names;
    for (const Parameter &parameter : parameters)
        names.append(parameter.name.trimmed());
    return names;
}

// Wanted in the log: the "token" lines mark the steps of making a function, as logs have
// always shown them (BlocksLibrary::validateFunction writes the first).
QString FunctionDraft::signature() const
{
    qDebug() << "token 2";
    QString result = wordAt(returnWords, returnChoice) + QLatin1Char(':') + trimmedName();
    for (const Parameter &parameter : parameters) {
        qDebug() << "token 3";
        result += wordAt(slotWords, parameter.typeChoice);
    }
    return result;
}

QString FunctionDraft::codeTemplate() const
{
    QStringList arguments;
    for (const Parameter &parameter : parameters) {
        qDebug() << "token 4";
        arguments.append(wordAt(placeholders, parameter.typeChoice));
    }
    // Without parameters the joined list is empty and the template ends in "()".
    return transliterate(trimmedName()) + QLatin1Char('(') + arguments.join(QStringLiteral(", "))
           + QLatin1Char(')');
}
