/*
 * Records the drawing pieces of the chosen stacks in one flat list, then replays parts of that
 * list on request. The constructor fills the list together with the row spans and, for each row,
 * the index of its first piece, so a row owns the pieces from its own index up to the next row's.
 * Pieces keep workspace coordinates while row spans count from the picture's top; the paint
 * methods bridge the two by shifting the painter by the area's top left corner. Painting reads
 * only these recorded members and never goes back to the blocks.
 */
#include "ProgramPicture.h"

#include "base/blocks/Block.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/blocks/BlockMetrics.h"

#include <QPainter>
#include <QSet>

namespace {

// Room around the blocks, enough for the widest outline and a tab hanging below.
constexpr int margin = 10;
// How far the widest outline reaches out of a block.
constexpr int outlineReach = 2;

// Parent links are used up before the chain is followed: a value nested in slots first reaches the
// outermost block that holds it, and from there the top of the stack.
const Block *headOf(const Block *block)
{
    while (block->parent)
        block = block->parent;
    while (block->prev)
        block = block->prev;
    return block;
}

// Keeps every piece it is handed.
class Recorder : public BlockCanvas
{
public:
    explicit Recorder(std::vector<Piece> &pieces)
        : m_pieces(pieces)
    {}

protected:
    void add(const Piece &piece) override { m_pieces.push_back(piece); }

private:
    std::vector<Piece> &m_pieces;
};

} // namespace

ProgramPicture::ProgramPicture(const Workspace &workspace)
{
    // Several selected blocks of one stack leave a single entry here, so the stack is drawn once.
    // An empty set stands for no selection and lets every stack through.
    QSet<const Block *> chosen;
    for (const Block *block : workspace.selectedBlocks())
        chosen.insert(headOf(block));
    const int tab = BlockMetrics::current().notchDepth;
    Recorder recorder(m_pieces);
    QRect blocks;
    for (const StackPtr &head : workspace.heads()) {
        if (!chosen.isEmpty() && !chosen.contains(head.get()))
            continue;
        // Laid out at the head's own position, so the stack stays where it is; this has to come
        // before the block rectangles are read below.
        layoutStack(head.get(), head->x, head->y);
        for (const Block *block = head.get(); block; block = block->next) {
            blocks |= QRect(block->x, block->y, block->width, block->height);
            // With a tab of 5, a block at y 100 and 30 high gives a row from 98 to 137, so it
            // overlaps the row of a block that follows at 130.
            m_rows.push_back(
                    {block->y - outlineReach, block->y + block->height + tab + outlineReach});
            // Taken before anything is recorded for this block, so that it points at the spine
            // when there is one.
            m_firstPieces.push_back(m_pieces.size());
            if (block->objectType == Block::EndBar && block->owner)
                recorder.addSpine(block);
            recorder.addBlock(block);
        }
    }
    if (blocks.isNull())
        return;
    m_area = blocks.adjusted(-margin, -margin, margin, margin);
    // The topmost block starts at 10, the margin, and its row at 8 because of the outline's reach.
    for (Row &row : m_rows) {
        row.top -= m_area.top();
        row.bottom -= m_area.top();
    }
}

std::vector<SlotStamps::Field> ProgramPicture::slotFields() const
{
    std::vector<SlotStamps::Field> fields;
    for (const BlockCanvas::Piece &piece : m_pieces) {
        if (piece.kind == BlockCanvas::Piece::Slot)
            fields.push_back({piece.text, piece.area.size()});
    }
    return fields;
}

std::unique_ptr<BlockPainter> ProgramPicture::painter(BlockPainter::Slots look, double scale) const
{
    SlotStamps stamps(look, scale);
    for (const SlotStamps::Field &field : slotFields())
        stamps.add(field);
    return std::make_unique<BlockPainter>(std::move(stamps));
}

void ProgramPicture::paint(QPainter &painter, BlockPainter &blocks) const
{
    paintRows(painter, blocks, 0, rowCount());
}

void ProgramPicture::paintRows(QPainter &painter, BlockPainter &blocks, int first, int last) const
{
    painter.save();
    painter.translate(-m_area.topLeft());
    for (int row = first; row < last; ++row)
        paintPieces(painter, blocks, size_t(row));
    painter.restore();
}

void ProgramPicture::paintBand(QPainter &painter, BlockPainter &blocks, int top, int bottom) const
{
    painter.save();
    painter.translate(-m_area.topLeft());
    const QRect strip = band(top, bottom);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Both ends are exclusive: a row that ends at 47 is not drawn into a band that starts at
        // 47.
        if (m_rows[row].bottom > top && m_rows[row].top < bottom) {
            paintPieces(painter, blocks, row);
        } else if (const BlockCanvas::Piece *spine = spineOf(row)) {
            // A spine that ends below the band may run through it; its pen reaches a
            // pixel beyond its rectangle.
            if (strip.intersects(spine->area.adjusted(-1, -1, 1, 1)))
                blocks.draw(*spine, painter);
        }
    }
    painter.restore();
}

void ProgramPicture::paintPage(QPainter &painter, BlockPainter &blocks, int top, int bottom) const
{
    painter.save();
    painter.translate(-m_area.topLeft());
    const QRect page = band(top, bottom);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const BlockCanvas::Piece *spine = spineOf(row);
        // Done for each row, even one whose blocks are on another page. The row's own pieces are
        // then drawn without the spine, which would otherwise appear again uncut.
        if (spine)
            paintSpine(painter, blocks, *spine, page);
        if (m_rows[row].top >= top && m_rows[row].top < bottom)
            paintPieces(painter, blocks, row, false);
    }
    painter.restore();
}

void ProgramPicture::paintSpine(QPainter &painter,
                                BlockPainter &blocks,
                                const BlockCanvas::Piece &spine,
                                const QRect &band) const
{
    // A spine runs on over pages: each shows the part beside its own blocks.
    if (!band.intersects(spine.area.adjusted(-1, -1, 1, 1)))
        return;
    painter.save();
    // Intersecting keeps a clip the caller has set, and the restore below lifts this one before
    // whole blocks are drawn.
    painter.setClipRect(band, Qt::IntersectClip);
    blocks.draw(spine, painter);
    painter.restore();
}

QRect ProgramPicture::band(int top, int bottom) const
{
    return QRect(m_area.left(), m_area.top() + top, m_area.width(), bottom - top);
}

void ProgramPicture::paintPieces(QPainter &painter,
                                 BlockPainter &blocks,
                                 size_t row,
                                 bool withSpine) const
{
    // The last row has no successor to mark its end, so it runs to the end of the list.
    const size_t end = row + 1 < m_firstPieces.size() ? m_firstPieces[row + 1] : m_pieces.size();
    size_t piece = m_firstPieces[row];
    if (!withSpine && spineOf(row))
        ++piece;
    for (; piece < end; ++piece)
        blocks.draw(m_pieces[piece], painter);
}

const BlockCanvas::Piece *ProgramPicture::spineOf(size_t row) const
{
    // Looking at the first piece is enough because the constructor records a spine ahead of its
    // block.
    const BlockCanvas::Piece &first = m_pieces[m_firstPieces[row]];
    return first.kind == BlockCanvas::Piece::Spine ? &first : nullptr;
}
