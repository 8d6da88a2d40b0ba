#include "ArgLineEdit.h"

#include "Block.h"
#include "BlockMetrics.h"
#include "app/RendererInterface.h"

#include <algorithm>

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
    const int width = std::max(minWidth, fontMetrics().horizontalAdvance(text()) + 6);
    setFixedSize(width, BlockMetrics::current().defaultSlotSize.height());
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
