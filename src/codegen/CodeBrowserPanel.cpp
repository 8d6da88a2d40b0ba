/*
 * Fills a side panel with a highlighted fixed-pitch text area, fits it to the panel at the current
 * scale and replaces its text only when needed.
 */
#include "CodeBrowserPanel.h"

#include "Highlighter.h"
#include "core/ScaleFactors.h"
#include "core/Surface.h"

#include <QTextEdit>

CodeBrowserPanel::CodeBrowserPanel(Surface *background, QWidget *host, const Tab &tab)
    : UI_Panel(
            background, host, tab, QColor(232, 144, 70, 200), int(420 * ScaleFactors::current().S))
    , m_textArea(addWidget(std::make_unique<QTextEdit>()))
    , m_highlighter(new Highlighter(m_textArea->document()))
{
    QFont font(QStringLiteral("Courier"));
    // Lets Qt pick another typewriter face where Courier is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Keeps the point size valid at very small scales.
    font.setPointSize(std::max(1, int(10 * ScaleFactors::current().s)));
    m_textArea->setFont(font);
    // Called within the constructor, this runs the version of this class, and it needs m_textArea
    // to exist.
    layoutWidgets();
}

void CodeBrowserPanel::layoutWidgets()
{
    UI_Panel::layoutWidgets();
    const ScaleFactors &scale = ScaleFactors::current();
    const QPoint origin = background().pos();
    m_textArea->move(int(origin.x() + scale.T + 2 * scale.S), int(origin.y() + 2 * scale.S));
    // A panel narrower than its margins would give a negative size, which widgets do not accept.
    m_textArea->setFixedSize(std::max(0, int(width() - scale.T - 4 * scale.S)),
                             std::max(0, int(size().height() - 4 * scale.S)));
}

void CodeBrowserPanel::setSketch(const QString &sketch)
{
    // Regenerated after every mouse move: the text (and its highlighting) is only
    // rebuilt when it changed or the user typed into it.
    if (sketch == m_shown && !m_textArea->document()->isModified())
        return;
    m_textArea->setPlainText(sketch);
    // Cleared after filling, so that the flag tells of typing by the user alone when the next
    // sketch arrives.
    m_textArea->document()->setModified(false);
    m_shown = sketch;
}
