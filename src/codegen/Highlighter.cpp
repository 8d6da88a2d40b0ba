/*
 * Colours text one line at a time as Qt asks for it. The constructor prepares the formats and then
 * a list of pattern and format pairs; for a line, the pairs are applied in list order and block
 * comments are painted over the result. Whether a line ends inside a block comment is kept in Qt's
 * block state, which is how a comment carries on over several lines.
 */
#include "Highlighter.h"

#include <QFont>
#include <QStringList>

namespace {

// The last five have no closing word boundary, so they also colour the start of a longer word.
const QStringList &keywordPatterns()
{
    // Regular expressions, built once and shared by all highlighters. The word boundaries keep
    // "int" from being coloured inside "print".
    static const QStringList patterns = {
            QStringLiteral("\\bvolatile\\b"),      QStringLiteral("\\bvoid\\b"),
            QStringLiteral("\\bvirtual\\b"),       QStringLiteral("\\bunsigned\\b"),
            QStringLiteral("\\bunion\\b"),         QStringLiteral("\\btypename\\b"),
            QStringLiteral("\\btypedef\\b"),       QStringLiteral("\\btemplate\\b"),
            QStringLiteral("\\bstruct\\b"),        QStringLiteral("\\bstatic\\b"),
            QStringLiteral("\\bslots\\b"),         QStringLiteral("\\bsigned\\b"),
            QStringLiteral("\\bsignals\\b"),       QStringLiteral("\\bshort\\b"),
            QStringLiteral("\\bpublic\\b"),        QStringLiteral("\\bprotected\\b"),
            QStringLiteral("\\bprivate\\b"),       QStringLiteral("\\boperator\\b"),
            QStringLiteral("\\bnamespace\\b"),     QStringLiteral("\\blong\\b"),
            QStringLiteral("\\bUltrasonic\\b"),    QStringLiteral("\\bStepperMotor\\b"),
            QStringLiteral("\\bDC_Motor\\b"),      QStringLiteral("\\bServo\\b"),
            QStringLiteral("\\bSerial\\b"),        QStringLiteral("\\bString\\b"),
            QStringLiteral("\\bbool\\b"),          QStringLiteral("\\bfloat\\b"),
            QStringLiteral("\\bint\\b"),           QStringLiteral("\\binline\\b"),
            QStringLiteral("\\bfriend\\b"),        QStringLiteral("\\bexplicit\\b"),
            QStringLiteral("\\benum\\b"),          QStringLiteral("\\bdouble\\b"),
            QStringLiteral("\\bgoto\\b"),          QStringLiteral("\\bconst\\b"),
            QStringLiteral("\\bclass\\b"),         QStringLiteral("\\bchar\\b"),
            QStringLiteral("\\bARDUINO_NANO_328"), QStringLiteral("\\bARDUINO_UNO"),
            QStringLiteral("\\bNODEMCU_V3"),       QStringLiteral("\\bARDUINO_NANO"),
            QStringLiteral("\\bQuellixCoreLib"),
    };
    return patterns;
}

QTextCharFormat colouredFormat(Qt::GlobalColor colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

} // namespace

Highlighter::Highlighter(QTextDocument *parent)
    : QSyntaxHighlighter(parent)
    , m_commentStartExpression(QStringLiteral("/\\*"))
    , m_commentEndExpression(QStringLiteral("\\*/"))
{
    // The formats must exist before the rules, because a rule stores its own copy of a format.
    // Changing a format member later does not reach the rules already made.
    createFormats();
    createRules();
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

// Later rules overwrite earlier ones where they overlap, so the order is part of the result.
void Highlighter::createRules()
{
    // Keywords come first, so a later rule can recolour them: in "int(x)" the word "int" ends up
    // in the function format.
    for (const QString &pattern : keywordPatterns())
        m_rules.append({QRegExp(pattern), m_keywordFormat});
    m_rules.append({QRegExp(QStringLiteral("\\bQ[A-Za-z]+\\b")), m_classFormat});
    m_rules.append({QRegExp(QStringLiteral("//[^\n]*")), m_singleLineCommentFormat});
    m_rules.append({QRegExp(QStringLiteral("\".*\"")), m_quotationFormat});
    // The lookahead requires an opening bracket but leaves it out of the match, so in
    // "delay(1000)" the five letters of "delay" are coloured and the bracket is not.
    m_rules.append({QRegExp(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()")), m_functionFormat});
}

void Highlighter::highlightBlock(const QString &text)
{
    applyRules(text);
    // The state is reset before comments are looked for. Otherwise a line whose comment has since
    // been closed would keep its old state 1 and the following lines would stay coloured as a
    // comment.
    setCurrentBlockState(0);
    // Runs last so that the comment colour covers keywords, strings and calls found inside the
    // comment.
    highlightMultiLineComments(text);
}

void Highlighter::applyRules(const QString &text)
{
    for (const HighlightingRule &rule : qAsConst(m_rules)) {
        int index = rule.pattern.indexIn(text);
        while (index >= 0) {
            const int length = rule.pattern.matchedLength();
            setFormat(index, length, rule.format);
            // The search goes on behind the last match. The loop ends because no rule can match an
            // empty string; a pattern that could would find the same place for ever.
            index = rule.pattern.indexIn(text, index + length);
        }
    }
}

// State 1 marks a line that ends inside a comment, so the next line starts inside it.
void Highlighter::highlightMultiLineComments(const QString &text)
{
    // A line that continues a comment starts at 0 without needing an opening mark. Otherwise -1
    // means the line opens no comment, and the loop is skipped.
    int start = previousBlockState() == 1 ? 0 : m_commentStartExpression.indexIn(text);
    while (start >= 0) {
        const int end = m_commentEndExpression.indexIn(text, start);
        int length;
        if (end == -1) {
            // With no closing mark the rest of the line belongs to the comment, and state 1 passes
            // this on to the next line.
            setCurrentBlockState(1);
            length = text.length() - start;
        } else {
            length = end - start + m_commentEndExpression.matchedLength();
        }
        setFormat(start, length, m_multiLineCommentFormat);
        start = m_commentStartExpression.indexIn(text, start + length);
    }
}
