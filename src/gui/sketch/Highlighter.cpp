#include "Highlighter.h"

#include <QFont>
#include <QSet>

namespace {

// Keywords are whole words...
const QSet<QString> &closedKeywords()
{
    static const QSet<QString> words = {
            QStringLiteral("volatile"),   QStringLiteral("void"),
            QStringLiteral("virtual"),    QStringLiteral("unsigned"),
            QStringLiteral("union"),      QStringLiteral("typename"),
            QStringLiteral("typedef"),    QStringLiteral("template"),
            QStringLiteral("struct"),     QStringLiteral("static"),
            QStringLiteral("slots"),      QStringLiteral("signed"),
            QStringLiteral("signals"),    QStringLiteral("short"),
            QStringLiteral("public"),     QStringLiteral("protected"),
            QStringLiteral("private"),    QStringLiteral("operator"),
            QStringLiteral("namespace"),  QStringLiteral("long"),
            QStringLiteral("Ultrasonic"), QStringLiteral("StepperMotor"),
            QStringLiteral("DC_Motor"),   QStringLiteral("Servo"),
            QStringLiteral("Serial"),     QStringLiteral("String"),
            QStringLiteral("bool"),       QStringLiteral("float"),
            QStringLiteral("int"),        QStringLiteral("inline"),
            QStringLiteral("friend"),     QStringLiteral("explicit"),
            QStringLiteral("enum"),       QStringLiteral("double"),
            QStringLiteral("goto"),       QStringLiteral("const"),
            QStringLiteral("class"),      QStringLiteral("char"),
    };
    return words;
}

// ...but these also colour the start of a longer word; the longest comes first.
const QLatin1String openKeywords[] = {
        QLatin1String("ARDUINO_NANO_328"),
        QLatin1String("QuellixCoreLib"),
        QLatin1String("ARDUINO_NANO"),
        QLatin1String("ARDUINO_UNO"),
        QLatin1String("NODEMCU_V3"),
};

// What a word boundary separates: letters of every script, digits, marks and the underscore.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiWordCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || c == QLatin1Char('_');
}

// Calls fn(start, end) for every word of the line.
template<typename Fn>
void forEachWord(const QString &text, const Fn &fn)
{
    const int size = text.size();
    int start = 0;
    while (start < size) {
        if (!isWordCharacter(text.at(start))) {
            ++start;
            continue;
        }
        int end = start + 1;
        while (end < size && isWordCharacter(text.at(end)))
            ++end;
        fn(start, end);
        start = end;
    }
}

// A class name of Qt's kind: a word of a "Q" and Latin letters only.
bool isClassName(const QString &text, int start, int end)
{
    if (end - start < 2 || text.at(start) != QLatin1Char('Q'))
        return false;
    for (int i = start + 1; i < end; ++i) {
        if (!isAsciiLetter(text.at(i)))
            return false;
    }
    return true;
}

// The length of the function name the word begins with: Latin letters, digits and
// underscores right before an opening parenthesis; 0 when there is none.
int functionNameLength(const QString &text, int start)
{
    int end = start;
    while (end < text.size() && isAsciiWordCharacter(text.at(end)))
        ++end;
    return end > start && end < text.size() && text.at(end) == QLatin1Char('(') ? end - start : 0;
}

// How much of the word is a keyword: all of it, the open keyword it begins with, or none.
int keywordLength(const QStringRef &word)
{
    if (closedKeywords().contains(word.toString()))
        return word.size();
    for (const QLatin1String &keyword : openKeywords) {
        if (word.startsWith(keyword))
            return keyword.size();
    }
    return 0;
}

QTextCharFormat colouredFormat(Qt::GlobalColor colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

const QString commentStart = QStringLiteral("/*");
const QString commentEnd = QStringLiteral("*/");

} // namespace

Highlighter::Highlighter(QTextDocument *parent)
    : QSyntaxHighlighter(parent)
{
    createFormats();
}

void Highlighter::createFormats()
{
    m_keywordFormat = colouredFormat(Qt::darkBlue);
    m_keywordFormat.setFontWeight(QFont::Bold);
    m_classFormat = colouredFormat(Qt::darkMagenta);
    m_classFormat.setFontWeight(QFont::Bold);
    m_singleLineCommentFormat = colouredFormat(Qt::red);
    m_multiLineCommentFormat = colouredFormat(Qt::red);
    m_quotationFormat = colouredFormat(Qt::darkGreen);
    m_functionFormat = colouredFormat(Qt::blue);
    m_functionFormat.setFontItalic(true);
}

// Each pass goes over the line once; a big change brings thousands of lines to colour.
// Later passes overwrite earlier ones where they overlap, so the order is part of the
// result.
void Highlighter::highlightBlock(const QString &text)
{
    highlightWords(text);
    highlightLineComment(text);
    highlightQuotation(text);
    highlightFunctionNames(text);
    setCurrentBlockState(0);
    highlightMultiLineComments(text);
}

void Highlighter::highlightWords(const QString &text)
{
    forEachWord(text, [&](int start, int end) {
        if (const int length = keywordLength(text.midRef(start, end - start)))
            setFormat(start, length, m_keywordFormat);
        if (isClassName(text, start, end))
            setFormat(start, end - start, m_classFormat);
    });
}

void Highlighter::highlightLineComment(const QString &text)
{
    const int start = text.indexOf(QLatin1String("//"));
    if (start >= 0)
        setFormat(start, text.size() - start, m_singleLineCommentFormat);
}

// From the first quotation mark of the line to its last.
void Highlighter::highlightQuotation(const QString &text)
{
    const int first = text.indexOf(QLatin1Char('"'));
    const int last = text.lastIndexOf(QLatin1Char('"'));
    if (first >= 0 && last > first)
        setFormat(first, last - first + 1, m_quotationFormat);
}

void Highlighter::highlightFunctionNames(const QString &text)
{
    forEachWord(text, [&](int start, int) {
        if (const int length = functionNameLength(text, start))
            setFormat(start, length, m_functionFormat);
    });
}

// State 1 marks a line that ends inside a comment, so the next line starts inside it.
void Highlighter::highlightMultiLineComments(const QString &text)
{
    int start = previousBlockState() == 1 ? 0 : text.indexOf(commentStart);
    while (start >= 0) {
        const int end = text.indexOf(commentEnd, start);
        int length;
        if (end == -1) {
            setCurrentBlockState(1);
            length = text.length() - start;
        } else {
            length = end - start + commentEnd.size();
        }
        setFormat(start, length, m_multiLineCommentFormat);
        start = text.indexOf(commentStart, start + length);
    }
}
