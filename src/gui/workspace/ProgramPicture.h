#pragma once

#include "base/core/PageSplit.h"
#include "gui/blocks/BlockCanvas.h"
#include "gui/blocks/BlockPainter.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <vector>

class QPainter;
class Workspace;

// A picture of blocks for worksheets and slides: the stacks that hold a selected block, or
// the whole program when nothing is selected, cropped to the blocks with a small margin.
// It is drawn at 100 % whatever the view's zoom, by the painter the screen uses, so it
// looks as the screen does. What it shows is copied out of the program when it is made,
// so that it can be drawn on another thread while the program goes on changing.
class ProgramPicture
{
public:
    // Where one block of a stack's chain, with the values in its slots, is drawn: from the
    // picture's top, its outline and the tab that hangs below it included.
    using Row = PageSplit::Span;

    // Lays out the stacks it shows and copies them; on the GUI thread.
    explicit ProgramPicture(const Workspace &workspace);

    bool isEmpty() const { return m_rows.empty(); }
    // In units of block geometry, which are pixels at 100 %.
    QSize size() const { return m_area.size(); }
    // Where the picture lies on the workspace.
    const QRect &area() const { return m_area; }
    // The rows in the order in which they are drawn, stack after stack.
    const std::vector<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

    // The entry fields of its slots, as often as they are shown: what its stamps are made
    // of before another thread draws it.
    std::vector<SlotStamps::Field> slotFields() const;
    // A block painter with the stamps of this picture's slots made at once: made on the
    // GUI thread, it may then draw the picture on any thread.
    std::unique_ptr<BlockPainter> painter(BlockPainter::Slots look, double scale) const;

    // Each paints with the picture's top left corner at the painter's origin. All of it:
    void paint(QPainter &painter, BlockPainter &blocks) const;
    // The rows from `first` to before `last`, with their spines: all of it, in steps.
    void paintRows(QPainter &painter, BlockPainter &blocks, int first, int last) const;
    // What reaches into the band from `top` to before `bottom` (picture coordinates): a
    // strip of a bitmap, which cuts off what reaches beyond it.
    void paintBand(QPainter &painter, BlockPainter &blocks, int top, int bottom) const;
    // The rows whose tops lie in the band from `top` to before `bottom`, whole, and the
    // spines that run through the band, cut to it: a page.
    void paintPage(QPainter &painter, BlockPainter &blocks, int top, int bottom) const;

private:
    // The pieces of a row, the spine that ends at it first unless told otherwise.
    void
    paintPieces(QPainter &painter, BlockPainter &blocks, size_t row, bool withSpine = true) const;
    void paintSpine(QPainter &painter,
                    BlockPainter &blocks,
                    const BlockCanvas::Piece &spine,
                    const QRect &band) const;
    // The band from `top` to before `bottom` on the workspace.
    QRect band(int top, int bottom) const;
    const BlockCanvas::Piece *spineOf(size_t row) const;

    std::vector<BlockCanvas::Piece> m_pieces;
    std::vector<Row> m_rows;
    // Where the pieces of each row begin; a spine that ends at the row comes first.
    std::vector<size_t> m_firstPieces;
    QRect m_area;
};
