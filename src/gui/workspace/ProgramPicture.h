#pragma once

#include "gui/blocks/BlockPainter.h"

#include <QList>
#include <QRect>
#include <QSize>

class Block;
class QPainter;
class Workspace;

// A picture of blocks for worksheets and slides: the stacks that hold a selected block, or
// the whole program when nothing is selected, cropped to the blocks with a small margin.
// It is drawn at 100 % whatever the view's zoom, by the painter the screen uses, so it
// looks as the screen does.
class ProgramPicture
{
public:
    // Lays out the stacks it shows.
    explicit ProgramPicture(const Workspace &workspace);

    bool isEmpty() const { return m_heads.isEmpty(); }
    // In units of block geometry, which are pixels at 100 %.
    QSize size() const { return m_area.size(); }
    // Where the picture lies on the workspace.
    const QRect &area() const { return m_area; }
    // The top of every block in a stack, from the picture's top, in order: where a page
    // may end without cutting through a block.
    QList<int> blockTops() const;

    // Paints the picture with its top left corner at the painter's origin. `scale` is how
    // many device pixels a unit covers under the painter's transform; `part` (picture
    // coordinates) limits the drawing to what a page shows, a null one draws everything.
    void paint(QPainter &painter,
               double scale,
               BlockPainter::Slots slotDrawing,
               const QRect &part = QRect()) const;

private:
    QList<Block *> m_heads;
    QRect m_area;
};
