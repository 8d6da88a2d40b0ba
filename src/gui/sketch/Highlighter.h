#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

// Colours sketch text line by line: the generated sketch in the code browser and the
// compiler output in the run panel.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *parent);

protected:
    void highlightBlock(const QString &text) override;

private:
    void createFormats();
    void highlightWords(const QString &text);
    void highlightLineComment(const QString &text);
    void highlightQuotation(const QString &text);
    void highlightFunctionNames(const QString &text);
    void highlightMultiLineComments(const QString &text);

    QTextCharFormat m_keywordFormat;
    QTextCharFormat m_classFormat;
    QTextCharFormat m_singleLineCommentFormat;
    QTextCharFormat m_multiLineCommentFormat;
    QTextCharFormat m_quotationFormat;
    QTextCharFormat m_functionFormat;
};
