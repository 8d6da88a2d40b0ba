#include "CodeBrowserPanel.h"

#include "Highlighter.h"
#include "base/core/Fonts.h"
#include "base/core/ScaleFactors.h"
#include "gui/core/Surface.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

CodeBrowserPanel::CodeBrowserPanel(Surface *background,
                                   QWidget *host,
                                   const Tab &tab,
                                   SketchSource sketch)
    : UI_Panel(
            background, host, tab, QColor(232, 144, 70, 200), int(420 * ScaleFactors::current().S))
    , m_textArea(addWidget(std::make_unique<QTextEdit>()))
    , m_highlighter(new Highlighter(m_textArea->document()))
    , m_sketch(std::move(sketch))
{
    m_textArea->setFont(courierFont(int(10 * ScaleFactors::current().s)));
    // The text is the program's, replaced at every change; there is nothing to undo.
    m_textArea->setUndoRedoEnabled(false);
    layoutWidgets();
}

void CodeBrowserPanel::layoutWidgets()
{
    UI_Panel::layoutWidgets();
    const ScaleFactors &scale = ScaleFactors::current();
    const QPoint origin = background().pos();
    m_textArea->move(int(origin.x() + scale.T + 2 * scale.S), int(origin.y() + 2 * scale.S));
    m_textArea->setFixedSize(std::max(0, int(width() - scale.T - 4 * scale.S)),
                             std::max(0, int(size().height() - 4 * scale.S)));
}

void CodeBrowserPanel::programChanged()
{
    if (isOpen())
        show(m_sketch());
}

void CodeBrowserPanel::openChanged(bool open)
{
    if (open)
        show(m_sketch());
}

void CodeBrowserPanel::show(const QString &sketch)
{
    // Regenerated after every change of the program: only what changed is replaced, so
    // that neither the text nor its highlighting is rebuilt for a big program. Whatever
    // the user typed is replaced as a whole.
    QTextDocument &document = *m_textArea->document();
    if (document.isModified() || m_shown.isEmpty()) {
        m_textArea->setPlainText(sketch);
    } else if (sketch != m_shown) {
        const Difference difference = differenceOf(m_shown, sketch);
        QTextCursor cursor(&document);
        cursor.setPosition(difference.start);
        cursor.setPosition(difference.start + difference.removed, QTextCursor::KeepAnchor);
        cursor.insertText(sketch.mid(difference.start, difference.inserted));
    }
    document.setModified(false);
    m_shown = sketch;
}

CodeBrowserPanel::Difference CodeBrowserPanel::differenceOf(const QString &before,
                                                            const QString &after)
{
    const int shorter = std::min(before.size(), after.size());
    int start = 0;
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    int end = 0; // characters at the end that stay, not reaching back into the start
    while (end < shorter - start
           && before.at(before.size() - 1 - end) == after.at(after.size() - 1 - end))
        ++end;
    return {start, before.size() - start - end, after.size() - start - end};
}
