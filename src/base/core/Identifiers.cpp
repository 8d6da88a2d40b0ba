/*
 * Turns typed names into Latin text and tests texts for use as identifiers or numbers.
 * transliterate() makes no promise of a valid identifier: it keeps signs such as "-" and a leading
 * digit, which isValidIdentifier() refuses, so a name needs both steps. The lookup tables are
 * built on first use and shared by later calls.
 */
#include "Identifiers.h"

#include "Dialogs.h"

#include <QCoreApplication>

#include <array>

namespace {

const char allowedCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890"
                                 "-_,.()[]{}<>~!@#$%^&*+=?/\\|\"";

// One flag per ASCII code: whether transliteration keeps the character as it is.
const std::array<bool, 128> &allowedTable()
{
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> t{};
        for (const char *c = allowedCharacters; *c; ++c)
            t[static_cast<unsigned char>(*c)] = true;
        return t;
    }();
    return table;
}

// Spellings of the 31 letters of the Cyrillic alphabets below, in their order.
const std::array<const char *, 31> upperSpellings
        = {"A", "B", "V", "G", "D", "E", "Jo", "Zh", "Z",  "I",  "J",  "K",  "L",  "M",  "N", "O",
           "P", "R", "S", "T", "U", "F", "H",  "C",  "Ch", "Sh", "Sh", "Hi", "Ie", "Ju", "Ja"};
const std::array<const char *, 31> lowerSpellings
        = {"a", "b", "v", "g", "d", "e", "jo", "zh", "z",  "i",  "j",  "k",  "l",  "m",  "n", "o",
           "p", "r", "s", "t", "u", "f", "h",  "c",  "ch", "sh", "sh", "hi", "ie", "ju", "ja"};

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// "Мой дом" becomes "Moj_dom". The result can be longer than the text, since some letters take two
// characters, or empty when nothing in it can be kept.
QString transliterate(const QString &text)
{
    const auto &allowed = allowedTable();
    // Fetched through the catalogue (which may replace them) for the first character
    // that needs them: names typed in Latin letters never do.
    QString upper;
    QString lower;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code < allowed.size()) {
            // Of the ASCII characters outside the table only the space leaves a trace; a tab or a
            // semicolon vanishes.
            if (allowed[code])
                result.append(c);
            else if (c == QLatin1Char(' '))
                result.append(QLatin1Char('_'));
            continue;
        }
        if (upper.isEmpty()) {
            upper = QCoreApplication::translate("pCommon", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЭЮЯ");
            lower = QCoreApplication::translate("pCommon", "абвгдеёжзийклмнопрстуфхцчшщыэюя");
        }
        // The size check matters because a translated alphabet may be longer than the spellings; a
        // letter beyond them is dropped instead of being read past the array.
        if (const int i = upper.indexOf(c); i >= 0 && i < int(upperSpellings.size()))
            result.append(QLatin1String(upperSpellings[size_t(i)]));
        else if (const int j = lower.indexOf(c); j >= 0 && j < int(lowerSpellings.size()))
            result.append(QLatin1String(lowerSpellings[size_t(j)]));
    }
    return result;
}

bool isValidIdentifier(const QString &text)
{
    // The empty test must come before at(0) below. Reserved words match by exact case: "int" is
    // refused, "Int" passes.
    if (text.isEmpty() || reservedWords().contains(text))
        return false;
    const QChar first = text.at(0);
    if (first != QLatin1Char('_') && !isAsciiLetter(first))
        return false;
    for (const QChar c : text) {
        if (c != QLatin1Char('_') && !isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    }
    return true;
}

QString trimTrailingSpace(const QString &text)
{
    // Only the end is cut: leading blanks stay, and a text of nothing but blanks becomes empty.
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool isNumberText(const QString &text)
{
    bool number = false;
    text.toInt(&number, 10);
    // The second try also takes whole numbers too large for an int: "3000000000" fails toInt() but
    // passes here, as do "2.5" and "1e3".
    if (!number)
        text.toDouble(&number);
    return number;
}

const QStringList &reservedWords()
{
    static const QStringList words = {
            QStringLiteral("auto"),    QStringLiteral("break"),    QStringLiteral("case"),
            QStringLiteral("char"),    QStringLiteral("const"),    QStringLiteral("continue"),
            QStringLiteral("default"), QStringLiteral("printf"),   QStringLiteral("double"),
            QStringLiteral("else"),    QStringLiteral("enum"),     QStringLiteral("extern"),
            QStringLiteral("float"),   QStringLiteral("for"),      QStringLiteral("goto"),
            QStringLiteral("if"),      QStringLiteral("int"),      QStringLiteral("do"),
            QStringLiteral("long"),    QStringLiteral("register"), QStringLiteral("return"),
            QStringLiteral("short"),   QStringLiteral("signed"),   QStringLiteral("sizeof"),
            QStringLiteral("static"),  QStringLiteral("struct"),   QStringLiteral("switch"),
            QStringLiteral("typedef"), QStringLiteral("union"),    QStringLiteral("unsigned"),
            QStringLiteral("void"),    QStringLiteral("volatile"), QStringLiteral("while"),
    };
    return words;
}

void showMessage(const QString &text)
{
    // Icon, parent and font keep their defaults; the message goes to whichever Dialogs is
    // installed at the time.
    Dialogs::instance().message({QString(), text});
}
