#pragma once

#include "gui/core/UI_Panel.h"

#include <QString>

#include <functional>

class Highlighter;
class QTextEdit;

// The side panel that shows the sketch generated from the blocks, highlighted.
class CodeBrowserPanel : public UI_Panel
{
    Q_OBJECT

public:
    // Gives the program's sketch as it is now.
    using SketchSource = std::function<QString()>;

    CodeBrowserPanel(Surface *background, QWidget *host, const Tab &tab, SketchSource sketch);

    void layoutWidgets() override;
    // The program changed: an open panel shows its sketch; anything typed into the text
    // area is replaced. A closed panel asks for the sketch only when it opens: neither the
    // text nor its highlighting is worth making for a panel nobody sees.
    void programChanged();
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
    SketchSource m_sketch;
    QString m_shown;
};
