/*
 * Sizes a white text field by the same metrics that size slots and repaints through a renderer
 * pointer shared by every field of the class.
 */
#include "ArgLineEdit.h"

#include "BlockMetrics.h"
#include "core/RendererInterface.h"

namespace {

RendererInterface *renderer = nullptr;

} // namespace

ArgLineEdit::ArgLineEdit()
{
    setWhite();
}

ArgLineEdit::ArgLineEdit(const QString &text)
{
    setFont(BlockMetrics::current().editFont);
    setWhite();
    setText(text);
    autoResize();
}

void ArgLineEdit::setWhite()
{
    setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 255); }"));
}

void ArgLineEdit::autoResize()
{
    // Measured like the slots of a loaded project, so both always agree.
    setFixedSize(BlockMetrics::current().slotSizeFor(text()));
}

void ArgLineEdit::onTextChanged()
{
    autoResize();
    // Until setRenderer has supplied a renderer, a text change only resizes the field.
    if (renderer)
        renderer->repaintAndRefresh();
}

void ArgLineEdit::setRenderer(RendererInterface *newRenderer)
{
    renderer = newRenderer;
}
