#include "ArgLineEdit.h"

#include "Block.h"
#include "BlockMetrics.h"
#include "core/RendererInterface.h"

namespace {

RendererInterface *renderer = nullptr;

} // namespace

ArgLineEdit::ArgLineEdit()
{
    setWhite();
    connect(this, &QLineEdit::textChanged, this, &ArgLineEdit::onTextChanged);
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
    if (!block)
        return;
    block->view.slotPixmap = grab();
    block->view.slotSize = size();
    block->setLineEditText(text(), size());
}

void ArgLineEdit::onTextChanged()
{
    autoResize();
    // Twice, so that the new slot size reaches the blocks around it.
    if (renderer) {
        renderer->repaintAndRefresh();
        renderer->repaintAndRefresh();
    }
}

void ArgLineEdit::setRenderer(RendererInterface *newRenderer)
{
    renderer = newRenderer;
}
