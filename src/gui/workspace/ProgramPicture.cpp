#include "ProgramPicture.h"

#include "base/blocks/Block.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockLayout.h"

#include <QPainter>
#include <QSet>

#include <algorithm>

namespace {

// Room around the blocks, enough for the widest outline and a tab hanging below.
constexpr int margin = 10;

const Block *headOf(const Block *block)
{
    while (block->parent)
        block = block->parent;
    while (block->prev)
        block = block->prev;
    return block;
}

} // namespace

ProgramPicture::ProgramPicture(const Workspace &workspace)
{
    QSet<const Block *> chosen;
    for (const Block *block : workspace.selectedBlocks())
        chosen.insert(headOf(block));
    for (const StackPtr &head : workspace.heads()) {
        if (chosen.isEmpty() || chosen.contains(head.get()))
            m_heads.append(head.get());
    }
    QRect blocks;
    for (Block *head : qAsConst(m_heads)) {
        layoutStack(head, head->x, head->y);
        for (const Block *block = head; block; block = block->next)
            blocks |= QRect(block->x, block->y, block->width, block->height);
    }
    if (!blocks.isNull())
        m_area = blocks.adjusted(-margin, -margin, margin, margin);
}

QList<int> ProgramPicture::blockTops() const
{
    QList<int> tops;
    for (const Block *head : m_heads) {
        for (const Block *block = head; block; block = block->next)
            tops.append(block->y - m_area.top());
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

void ProgramPicture::paint(QPainter &painter,
                           double scale,
                           BlockPainter::Slots slotDrawing,
                           const QRect &part) const
{
    BlockPainter blocks(slotDrawing);
    blocks.setScale(scale);
    blocks.setViewport(part.isNull() ? QRect() : part.translated(m_area.topLeft()));
    painter.save();
    painter.translate(-m_area.topLeft());
    for (const Block *head : m_heads)
        blocks.drawStack(head, painter);
    painter.restore();
}
