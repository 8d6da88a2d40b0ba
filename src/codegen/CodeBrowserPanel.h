#pragma once

#include "core/UI_Panel.h"

#include <QString>

class Highlighter;
class QTextEdit;

// The side panel that shows the sketch generated from the blocks, highlighted.
class CodeBrowserPanel : public UI_Panel
{
    Q_OBJECT

public:
    CodeBrowserPanel(Surface *background, QWidget *host, const Tab &tab);

    void layoutWidgets() override;
    // Shows the sketch, at once while the panel is open, otherwise when it opens; anything
    // typed into the text area is replaced.
    void setSketch(const QString &sketch);
    QTextEdit &textArea() const { return *m_textArea; }

    // Where two texts differ: from `start`, `removed` characters of the first became
    // `inserted` characters of the second.
    struct Difference
    {
        int start;
        int removed;
        int inserted;
    };
    static Difference differenceOf(const QString &before, const QString &after);

protected:
    void openChanged(bool open) override;

private:
    void show(const QString &sketch);

    QTextEdit *m_textArea;
    Highlighter *m_highlighter;
    QString m_shown;
    QString m_latest;
};
