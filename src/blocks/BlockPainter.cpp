/*
 * Places, measures and paints blocks in one walk: paintStack goes down a chain, paintBlock draws a
 * block, and paintContents recurses into its arguments. The positions and connector points written
 * on the way are the ones used afterwards for hit testing and snapping, so they are updated even
 * where shown() rejects the drawing. Each step returns an advance that places whatever follows.
 */
#include "BlockPainter.h"

#include "ArgLineEdit.h"
#include "Block.h"
#include "BlockLayout.h"
#include "BlockMetrics.h"
#include "TypeNames.h"

#include <QPainter>
#include <QPolygon>

const QColor BlockPainter::normalOutline(50, 50, 50, 50);
const QColor BlockPainter::selectedOutline(200, 200, 200, 255);
const QColor BlockPainter::errorOutline(255, 20, 20, 255);
const QColor BlockPainter::labelColour(255, 255, 255, 255);

namespace {

bool isBoolSlot(const Block *block)
{
    return block->objectType == Block::SlotPlaceholder && block->returnType == TypeNames::Bool;
}

} // namespace

BlockPainter::BlockPainter() = default;

QSize BlockPainter::paintStackAt(Block *head, QPainter &painter)
{
    return paintStack(head, head->x, head->y, painter);
}

QSize BlockPainter::paintStack(Block *head, int x, int y, QPainter &painter)
{
    const int gap = BlockMetrics::current().stackGap;
    const QPoint start(x, y);
    for (Block *block = head; block; block = block->next) {
        block->x = x;
        block->y = y;
        // paintBlock draws with the stored width and height, so they are brought up to date first.
        computeSize(block);
        const QPoint step = paintBlock(block, painter);
        // The horizontal step carries the indentation from one block to the next.
        x += step.x();
        y += step.y() + gap;
    }
    return QSize(x - start.x(), y - start.y());
}

QPoint BlockPainter::paintBlock(Block *block, QPainter &painter)
{
    QColor outline = normalOutline;
    int outlineWidth = 1;
    if (block->selected)
        outline = selectedOutline;
    // Tested after the selection, so an error outline wins when both apply.
    if (block->error()) {
        outline = errorOutline;
        outlineWidth = 3;
    }
    // Only non-bool slots are drawn as pictures of a text field; a bool slot gets a pointed shape
    // like the conditions that go into it.
    if (block->objectType == Block::SlotPlaceholder && !isBoolSlot(block)) {
        updateConnectors(block);
        if (shown(QRect(block->x, block->y, block->width, block->height)))
            painter.drawPixmap(block->x, block->y, slotPicture(block));
    } else {
        drawShape(block, painter, block->view.mainColor, outline, outlineWidth);
    }
    // The spine waits for the end bar because only then are both of its ends placed.
    if (block->objectType == Block::EndBar && block->owner)
        drawSpine(block, painter);
    // Painted last, so labels and arguments lie on top of the shape and the spine.
    paintContents(block, painter);
    return advance(block);
}

// A slotted block moves its surroundings right by its width, a statement moves them down by its
// height. A compound block also steps right by the indent, and the block before an end bar steps
// back. With an indent of 12 and an empty loop, the loop does both, +12 and -12, so its end bar
// lands straight below it.
QPoint BlockPainter::advance(const Block *block) const
{
    if (block->inSlot)
        return QPoint(block->width, 0);
    const int indent = BlockMetrics::current().indent;
    int dx = 0;
    if (block->isCompound())
        dx += indent;
    if (block->next && block->next->objectType == Block::EndBar)
        dx -= indent;
    return QPoint(dx, block->height);
}

void BlockPainter::drawSpine(const Block *endBar, QPainter &painter)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const Block *owner = endBar->owner;
    // Reaches a notch depth into both the owner and the end bar, more than their bevel, so the cut
    // corners leave no gap.
    const QPoint from(owner->x, owner->y + owner->height - metrics.notchDepth);
    const QPoint to(endBar->x + metrics.spineWidth, endBar->y + metrics.notchDepth);
    const QRect spine = QRect(from, to).normalized();
    if (!shown(spine.adjusted(-1, -1, 1, 1)))
        return;
    painter.setBrush(brush(owner->view.mainColor));
    painter.setPen(pen(owner->view.mainColor, 1));
    painter.drawRect(spine);
}

void BlockPainter::drawShape(
        Block *block, QPainter &painter, const QColor &fill, const QColor &outline, int width)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const int type = block->objectType;
    const bool pointed = type == Block::Comparison || type == Block::Connective
                         || type == Block::PlainValue || isBoolSlot(block);
    // Half the height as corner size makes the upper and lower corners meet in a point: a height
    // of 20 puts both side points at y + 10. Other shapes just have their corners cut.
    const int r = pointed ? block->height / 2 : metrics.bevel;
    updateConnectors(block);
    // The else bar is drawn further left than the body, but its connector points, computed just
    // before, keep the body's position. paintStack assigns x anew on every pass, so the shift does
    // not add up. It comes before the visibility test so that hit testing sees the same x for
    // hidden bars.
    if (type == Block::ElseBar)
        block->x -= metrics.spineWidth;

    const int x = block->x;
    const int y = block->y;
    const int w = block->width;
    const int h = block->height;
    const int n = metrics.notchDepth;
    // The tab hangs below the block, and the widest outline reaches two pixels out.
    if (!shown(QRect(x, y, w, h + n).adjusted(-2, -2, 2, 2)))
        return;

    painter.setBrush(brush(fill));
    painter.setPen(pen(outline, width));
    const int tx = block->view.topPoint.x();
    const int bx = block->view.bottomPoint.x();
    // Runs from the lower left along the bottom, up the right side and back along the top;
    // drawPolygon closes the path.
    QPolygon outlinePath;
    outlinePath << QPoint(x, y + h - r) << QPoint(x + r, y + h);
    // With a notch depth of 5, the tab spans bx - 10 to bx + 10 and hangs 5 deep, the same form as
    // the notch below, so stacked blocks interlock. Blocks whose bottomPoint is not updated show
    // no tab.
    if (block->bottomSlotVisible) {
        outlinePath << QPoint(bx - 2 * n, y + h) << QPoint(bx - n, y + h + n)
                    << QPoint(bx + n, y + h + n) << QPoint(bx + 2 * n, y + h);
    }
    outlinePath << QPoint(x + w - r, y + h) << QPoint(x + w, y + h - r) << QPoint(x + w, y + r)
                << QPoint(x + w - r, y);
    if (block->topSlotVisible) {
        outlinePath << QPoint(tx + 2 * n, y) << QPoint(tx + n, y + n) << QPoint(tx - n, y + n)
                    << QPoint(tx - 2 * n, y);
    }
    outlinePath << QPoint(x + r, y) << QPoint(x, y + r);
    painter.drawPolygon(outlinePath);
}

void BlockPainter::paintContents(Block *block, QPainter &painter)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    int cx = block->x + metrics.textLeft;
    // Counts slots separately from labels: for the labels "wait ", "" and "ms", argument 0 is
    // painted at label index 1.
    int k = 0;
    for (int i = 0; i < block->labels.size(); ++i) {
        const QString &label = block->labels.at(i);
        if (!label.isEmpty()) {
            // value() yields 0 for a label without a measured width instead of reading past the
            // end.
            const int width = block->view.labelWidths.value(i);
            drawLabel(
                    painter, label, width, cx, block->y + (block->height - metrics.textHeight) / 2);
            cx += width;
            continue;
        }
        // A signature ending in a bare "%" marks a slot it never made.
        if (k >= block->argCount())
            continue;
        Block *argument = block->getArg(k++);
        argument->x = cx;
        argument->y = block->y + (block->height - argument->height) / 2;
        computeSize(argument);
        paintBlock(argument, painter);
        cx += argument->width + metrics.notchDepth;
    }
}

QPoint BlockPainter::drawLabel(QPainter &painter, const QString &text, int width, int x, int y)
{
    if (!shown(QRect(x, y, width, BlockMetrics::current().textHeight)))
        return QPoint(width, 0);
    auto label = m_labels.find(text);
    if (label == m_labels.end()) {
        QStaticText prepared(text);
        // Without this, Qt would guess the format and could treat a label containing tags as rich
        // text.
        prepared.setTextFormat(Qt::PlainText);
        // Prepared for the font that is set on the painter below; with a different one Qt would
        // have to lay out the text again.
        prepared.prepare(QTransform(), BlockMetrics::current().labelFont);
        label = m_labels.insert(text, prepared);
    }
    painter.setPen(pen(labelColour, 1));
    painter.setFont(BlockMetrics::current().labelFont);
    painter.drawStaticText(x, y, *label);
    return QPoint(width, 0);
}

const QPen &BlockPainter::pen(const QColor &colour, int width)
{
    // The colour takes the upper bits and the width the lowest eight, so the error outline at
    // width 3 has the key 0xffff141403. Widths above 255 would collide with smaller ones.
    const quint64 key = (quint64(colour.rgba()) << 8) | quint64(width & 0xff);
    auto found = m_pens.find(key);
    if (found == m_pens.end())
        found = m_pens.insert(key,
                              QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    return *found;
}

const QBrush &BlockPainter::brush(const QColor &colour)
{
    auto found = m_brushes.find(colour.rgba());
    if (found == m_brushes.end())
        found = m_brushes.insert(colour.rgba(), QBrush(colour));
    return *found;
}

// A picture stored on the slot itself comes first and never enters the shared cache, where slots
// with equal text share one picture.
QPixmap BlockPainter::slotPicture(const Block *slot)
{
    if (slot->view.slotPixmap)
        return *slot->view.slotPixmap;
    const QString &text = slot->lineEditText;
    auto picture = m_slotPictures.find(text);
    if (picture == m_slotPictures.end()) {
        if (text.isEmpty()) {
            // A new slot: an empty field of the default slot size.
            ArgLineEdit field;
            // The default constructor does not fit the field to its text, so the size is given
            // here; the constructor taking a text does it itself.
            field.setFixedSize(BlockMetrics::current().defaultSlotSize);
            picture = m_slotPictures.insert(text, field.grab());
        } else {
            picture = m_slotPictures.insert(text, ArgLineEdit(text).grab());
        }
    }
    return *picture;
}
