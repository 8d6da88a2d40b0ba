/*
 * Turns a block and the values nested in it into a flat series of pieces, handed one at a time to
 * the subclass's add(). A block's own shape or entry field comes first, then its labels and
 * arguments from left to right, so inner pieces are drawn over outer ones. Positions and sizes are
 * read as they stand, so the blocks must be laid out beforehand.
 */
#include "BlockCanvas.h"

#include "BlockMetrics.h"
#include "BlockPainter.h"
#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

namespace {

// A boolean slot gets a pointed shape instead of an entry field.
bool isBoolSlot(const Block *block)
{
    return block->objectType == Block::SlotPlaceholder && block->returnType == TypeNames::Bool;
}

} // namespace

BlockCanvas::~BlockCanvas() = default;

void BlockCanvas::addBlock(const Block *block)
{
    if (block->objectType == Block::SlotPlaceholder && !isBoolSlot(block)) {
        Piece slot;
        slot.kind = Piece::Slot;
        slot.area = QRect(block->x, block->y, block->width, block->height);
        slot.text = block->lineEditText;
        add(slot);
    } else {
        addShape(block);
    }
    addContents(block);
}

void BlockCanvas::addSpine(const Block *endBar)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const Block *owner = endBar->owner;
    // The spine reaches one notch depth into both blocks: with a depth of 5, an owner ending at y
    // 140 and an end bar at y 200, it runs from 135 to 205. The end bar must have an owner.
    const QPoint from(owner->x, owner->y + owner->height - metrics.notchDepth);
    const QPoint to(endBar->x + metrics.spineWidth, endBar->y + metrics.notchDepth);
    Piece spine;
    spine.kind = Piece::Spine;
    spine.area = QRect(from, to).normalized();
    spine.fill = owner->view.mainColor.rgba();
    add(spine);
}

void BlockCanvas::addShape(const Block *block)
{
    Piece shape;
    shape.outline = BlockPainter::normalOutline.rgba();
    if (block->selected)
        shape.outline = BlockPainter::selectedOutline.rgba();
    // A mark wins over the selection, and an error over a warning.
    if (const Problem *problem = block->problem()) {
        const bool error = problem->kind == Problem::Kind::Error;
        shape.outline = (error ? BlockPainter::errorOutline : BlockPainter::warningOutline).rgba();
        shape.outlineWidth = 3;
    }
    // Checked after the problem, so an error also replaces a warning's colour.
    if (block->error()) {
        shape.outline = BlockPainter::errorOutline.rgba();
        shape.outlineWidth = 3;
    }
    const int type = block->objectType;
    const bool pointed = type == Block::Comparison || type == Block::Connective
                         || type == Block::PlainValue || isBoolSlot(block);
    // Half the height makes the ends pointed: a height of 24 gives 12.
    shape.radius = pointed ? block->height / 2 : BlockMetrics::current().bevel;
    shape.area = QRect(block->x, block->y, block->width, block->height);
    shape.fill = block->view.mainColor.rgba();
    shape.hasTopNotch = block->topSlotVisible;
    shape.hasBottomNotch = block->bottomSlotVisible;
    shape.topNotch = block->view.topPoint.x();
    shape.bottomNotch = block->view.bottomPoint.x();
    add(shape);
}

void BlockCanvas::addContents(const Block *block)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    int cx = block->x + metrics.textLeft;
    // Counts the arguments used so far, apart from the labels: an empty label stands for a slot
    // and takes the next argument, or is skipped when none is left.
    int k = 0;
    for (int i = 0; i < block->labels.size(); ++i) {
        const QString &label = block->labels.at(i);
        if (!label.isEmpty()) {
            Piece piece;
            piece.kind = Piece::Label;
            piece.text = label;
            piece.area = QRect(cx,
                               block->y + (block->height - metrics.textHeight) / 2,
                               block->view.labelWidths.value(i),
                               metrics.textHeight);
            add(piece);
            cx += piece.area.width();
        } else if (k < block->argCount()) {
            const Block *argument = block->shownArg(k++);
            addBlock(argument);
            // Goes on from where the argument really lies: at x 50, 30 wide and with a notch depth
            // of 5, the next piece starts at 85.
            cx = argument->x + argument->width + metrics.notchDepth;
        }
    }
}
