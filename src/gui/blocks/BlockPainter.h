#pragma once

#include "BlockCanvas.h"
#include "SlotStamps.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>

class Block;
class ChainRows;
class QPainter;

// Lays out and paints blocks: the workspace, the palette and the pictures of a program
// all draw with it. Pens, label texts and slot stamps are made once and reused, since
// every mouse move repaints the whole program.
class BlockPainter
{
public:
    using Slots = SlotStamps::Look;

    // Makes the stamps of slots as it meets them, so it paints on the GUI thread only.
    explicit BlockPainter(Slots slotDrawing = Slots::Pictures);
    // Draws slots with `stamps` only and makes no entry field, and labels in a font of its
    // own: made on the GUI thread, it may then draw on another.
    explicit BlockPainter(SlotStamps stamps);
    ~BlockPainter();
    BlockPainter(const BlockPainter &) = delete;
    BlockPainter &operator=(const BlockPainter &) = delete;

    // How many device pixels a unit of block geometry covers (the zoom): labels and slot
    // pictures are made at that size, so that they stay sharp. Not for a painter with
    // stamps made beforehand, whose scale is theirs.
    void setScale(double scale);
    double scale() const { return m_stamps.scale(); }

    // Lays out the chain at (x, y) block by block, paints it and returns the total advance.
    QSize paintStack(Block *head, int x, int y, QPainter &painter);
    // Paints a chain whose layout is still valid, where it stands now, given its rows.
    void drawStack(const ChainRows &rows, QPainter &painter);
    // Paints one piece of a block's picture.
    void draw(const BlockCanvas::Piece &piece, QPainter &painter);

    // What a slot placeholder looks like: a white entry field showing its text, as large
    // as the slot, at the painter's scale.
    QImage slotPicture(const Block *slot);

    // Blocks drawn from now on have their colours taken `share` of the way towards
    // `towards` (0: as they are): faded into the background, as block editors draw blocks
    // that do not run. Mixing the colours costs nothing, where the painter's opacity would
    // blend every pixel.
    void setFade(const QColor &towards, qreal share);

    // The area that can be seen, in the painter's coordinates. Blocks outside it are laid
    // out but not drawn: most of a big program lies off screen. A null area draws
    // everything.
    void setViewport(const QRect &area) { m_viewport = area; }

    static const QColor normalOutline;
    static const QColor selectedOutline;
    static const QColor errorOutline;
    // A warning of the checks before a compile: as wide as the error's outline, yellow.
    static const QColor warningOutline;
    static const QColor labelColour;

private:
    void drawShape(const BlockCanvas::Piece &shape, QPainter &painter);
    void drawSpine(const BlockCanvas::Piece &spine, QPainter &painter);
    void drawLabel(const BlockCanvas::Piece &label, QPainter &painter);
    void drawSlot(const BlockCanvas::Piece &slot, QPainter &painter);
    // Pens and brushes allocate when made; the few colours in use are made once.
    const QPen &pen(QRgb colour, int width);
    const QBrush &brush(QRgb colour);
    // `colour` as blocks are drawn now, faded or not.
    QRgb faded(QRgb colour) const;
    bool shown(const QRect &area) const
    {
        return m_viewport.isNull() || m_viewport.intersects(area);
    }

    const bool m_makesStamps;
    // Vector files name the font that was found for the label font.
    const QFont m_labelFont;
    // Labels on a device of another resolution are sized for the screen's, where blocks
    // were measured.
    const double m_screenDpi;
    SlotStamps m_stamps;
    QRect m_viewport;
    QColor m_fadeTowards;
    qreal m_fade = 0;
    QHash<quint64, QPen> m_pens;
    QHash<QRgb, QBrush> m_brushes;
    QHash<QString, QStaticText> m_labels;
};
