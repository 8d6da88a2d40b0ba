/*
 * Paints chains of blocks through a QPainter. paintStack() lays a chain out and passes its rows to
 * drawStack(), which picks the rows near the viewport and gives their blocks to a canvas; the
 * canvas returns them as pieces to draw(), which chooses a routine by the kind of piece. Those
 * routines share the viewport, the fade and the caches of pens, brushes, label texts and slot
 * stamps, so setScale(), setFade() and setViewport() must come before the drawing they are meant
 * for.
 */
#include "BlockPainter.h"

#include "BlockLayout.h"
#include "BlockMetrics.h"
#include "base/blocks/Block.h"
#include "base/blocks/ChainRows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>
#include <utility>

const QColor BlockPainter::normalOutline(50, 50, 50, 50);
const QColor BlockPainter::selectedOutline(200, 200, 200, 255);
const QColor BlockPainter::errorOutline(255, 20, 20, 255);
const QColor BlockPainter::warningOutline(255, 230, 40, 255);
const QColor BlockPainter::labelColour(255, 255, 255, 255);

namespace {

QFont labelFontFor(BlockPainter::Slots slotDrawing, const QFont &font)
{
    return slotDrawing == BlockPainter::Slots::Pictures ? font
                                                        : BlockMetrics::withFoundFamily(font);
}

// Dots per inch down the screen, the direction in which fontFor() compares devices; 96 stands in
// when there is no primary screen.
double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96;
}

// The font at the size it has on the screen, where blocks were measured, for a device
// of another resolution: a device makes its own dots of a font's points, and a printer's
// are many times the screen's.
QFont fontFor(const QFont &font, double screenDpi, const QPaintDevice *device)
{
    QFont sized(font);
    // A 10 point font measured at 96 dpi becomes 0.8 points on a 1200 dpi device: both come to
    // about 13.3 dots, so the text keeps the proportions its block was measured with.
    sized.setPointSizeF(font.pointSizeF() * screenDpi / device->logicalDpiY());
    return sized;
}

// Draws every piece as it is handed over.
class PainterCanvas : public BlockCanvas
{
public:
    PainterCanvas(BlockPainter &blocks, QPainter &painter)
        : m_blocks(blocks)
        , m_painter(painter)
    {}

protected:
    void add(const Piece &piece) override { m_blocks.draw(piece, m_painter); }

private:
    BlockPainter &m_blocks;
    QPainter &m_painter;
};

} // namespace

BlockPainter::BlockPainter(Slots slotDrawing)
    : m_makesStamps(true)
    , m_labelFont(labelFontFor(slotDrawing, BlockMetrics::current().labelFont))
    , m_screenDpi(screenDpi())
    , m_stamps(slotDrawing, 1)
{}

BlockPainter::BlockPainter(SlotStamps stamps)
    : m_makesStamps(false)
    , m_labelFont(labelFontFor(stamps.look(), BlockMetrics::current().newLabelFont()))
    , m_screenDpi(screenDpi())
    , m_stamps(std::move(stamps))
{}

BlockPainter::~BlockPainter() = default;

void BlockPainter::setScale(double scale)
{
    Q_ASSERT(m_makesStamps);
    if (scale == m_stamps.scale())
        return;
    // Stamps and prepared labels were made for the old scale and have to go together. Pens and
    // brushes do not depend on it and stay.
    m_stamps = SlotStamps(m_stamps.look(), scale);
    m_labels.clear();
}

QSize BlockPainter::paintStack(Block *head, int x, int y, QPainter &painter)
{
    // Must come first: drawStack() relies on the positions and sizes that the layout sets.
    const QSize advance = layoutStack(head, x, y);
    drawStack(ChainRows(head), painter);
    return advance;
}

void BlockPainter::drawStack(const ChainRows &rows, QPainter &painter)
{
    // The tab hangs below the block, and the widest outline reaches two pixels out. Most
    // blocks of a big program lie above or below the view: only the rows in it are drawn.
    const int margin = BlockMetrics::current().notchDepth + 2;
    const bool everything = m_viewport.isNull();
    const int top = m_viewport.top() - margin;
    const int bottom = m_viewport.bottom() + margin;
    // The range is half open: `end` is the first row not drawn. With no viewport it covers the
    // whole chain.
    const auto [first, end]
            = everything ? std::make_pair(0, rows.size()) : rows.rowsBetween(top, bottom);
    PainterCanvas canvas(*this, painter);
    for (int row = first; row < end; ++row) {
        const Block *block = rows.at(row);
        // A spine runs from its compound block down to the end bar: either may be out of
        // view while the spine is not.
        if (block->objectType == Block::EndBar && block->owner)
            canvas.addSpine(block);
        // With a viewport from 100 to 299 and a margin of 6, a block whose lower edge is at 93 is
        // skipped and one at 94 is kept.
        if (!everything && (block->y + block->height < top || block->y > bottom))
            continue;
        const QRect area(block->x, block->y, block->width, block->height);
        if (shown(area.adjusted(-margin, -margin, margin, margin)))
            canvas.addBlock(block);
    }
    // The compounds still open after the last row drawn run on below the view: their
    // spines cross it, innermost first.
    if (rows.size() == 0)
        return;
    // Starts from the last row drawn. If no row was in range, it starts from the row where the
    // range would have begun, held to the last row because `first` may lie past the end.
    int open = end > first ? end - 1 : std::min(first, rows.size() - 1);
    if (!rows.at(open)->isCompound())
        open = rows.enclosing(open);
    for (; open >= 0; open = rows.enclosing(open)) {
        const Block *bar = rows.at(rows.endOf(open));
        // Bars before `end` had their spines drawn in the loop above. With `end` at 9, a compound
        // closed in row 8 is done, while one closed in row 12 gets its spine here. When every row
        // was in range, nothing is left to add.
        if (rows.endOf(open) >= end && bar->objectType == Block::EndBar && bar->owner)
            canvas.addSpine(bar);
    }
}

void BlockPainter::draw(const BlockCanvas::Piece &piece, QPainter &painter)
{
    switch (piece.kind) {
    case BlockCanvas::Piece::Shape:
        drawShape(piece, painter);
        break;
    case BlockCanvas::Piece::Spine:
        drawSpine(piece, painter);
        break;
    case BlockCanvas::Piece::Label:
        drawLabel(piece, painter);
        break;
    case BlockCanvas::Piece::Slot:
        drawSlot(piece, painter);
        break;
    }
}

void BlockPainter::drawSlot(const BlockCanvas::Piece &slot, QPainter &painter)
{
    // A stamp is a picture: only its few pixels are blended.
    const qreal opacity = painter.opacity();
    // The stamp's own pixels cannot be recoloured by faded(), so it is made translucent instead: a
    // share of 0.25 leaves 0.75 of the painter's opacity. The old opacity is put back at the end,
    // or later pieces would be faded twice.
    if (m_fade > 0)
        painter.setOpacity(opacity * (1 - m_fade));
    // A missing stamp is made and drawn at once, but only by a painter that makes its own. One
    // given its stamps beforehand leaves the slot out, as it may be on a thread where no widget
    // can be made.
    if (!m_stamps.draw(painter, slot.text, slot.area) && m_makesStamps) {
        m_stamps.add({slot.text, slot.area.size()});
        m_stamps.draw(painter, slot.text, slot.area);
    }
    painter.setOpacity(opacity);
}

void BlockPainter::setFade(const QColor &towards, qreal share)
{
    m_fadeTowards = towards;
    m_fade = share;
}

// Moves each channel by the share: red 200 towards 100 at 0.25 gives 175. Alpha is kept, so a
// translucent outline stays translucent.
QRgb BlockPainter::faded(QRgb colour) const
{
    if (m_fade <= 0)
        return colour;
    const auto mix = [this](int from, int to) { return qRound(from + (to - from) * m_fade); };
    return qRgba(mix(qRed(colour), m_fadeTowards.red()),
                 mix(qGreen(colour), m_fadeTowards.green()),
                 mix(qBlue(colour), m_fadeTowards.blue()),
                 qAlpha(colour));
}

void BlockPainter::drawSpine(const BlockCanvas::Piece &spine, QPainter &painter)
{
    // The one-pixel pen draws on the rectangle's edge and reaches past it, hence the wider area
    // tested.
    if (!shown(spine.area.adjusted(-1, -1, 1, 1)))
        return;
    painter.setBrush(brush(faded(spine.fill)));
    painter.setPen(pen(faded(spine.fill), 1));
    painter.drawRect(spine.area);
}

void BlockPainter::drawShape(const BlockCanvas::Piece &shape, QPainter &painter)
{
    const int r = shape.radius;
    const int x = shape.area.x();
    const int y = shape.area.y();
    const int w = shape.area.width();
    const int h = shape.area.height();
    const int n = BlockMetrics::current().notchDepth;
    const int tx = shape.topNotch;
    const int bx = shape.bottomNotch;

    painter.setBrush(brush(faded(shape.fill)));
    painter.setPen(pen(faded(shape.outline), shape.outlineWidth));
    // The outline runs from the lower left corner along the bottom, up the right side and back
    // along the top; drawPolygon() closes the left side. Each corner is cut off by `r`.
    QPolygon outlinePath;
    outlinePath << QPoint(x, y + h - r) << QPoint(x + r, y + h);
    // The tab sticks out by `n` below the block. With `n` 4 and `bx` 40 it leaves the edge at 32,
    // is flat from 36 to 44 and returns at 48.
    if (shape.hasBottomNotch) {
        outlinePath << QPoint(bx - 2 * n, y + h) << QPoint(bx - n, y + h + n)
                    << QPoint(bx + n, y + h + n) << QPoint(bx + 2 * n, y + h);
    }
    outlinePath << QPoint(x + w - r, y + h) << QPoint(x + w, y + h - r) << QPoint(x + w, y + r)
                << QPoint(x + w - r, y);
    // The dent has the tab's measures, so the two fit when their centres line up. Its points run
    // from right to left, as the path does here; another order would make the outline cross
    // itself.
    if (shape.hasTopNotch) {
        outlinePath << QPoint(tx + 2 * n, y) << QPoint(tx + n, y + n) << QPoint(tx - n, y + n)
                    << QPoint(tx - 2 * n, y);
    }
    outlinePath << QPoint(x + r, y) << QPoint(x, y + r);
    painter.drawPolygon(outlinePath);
}

void BlockPainter::drawLabel(const BlockCanvas::Piece &label, QPainter &painter)
{
    if (!shown(label.area))
        return;
    painter.setPen(pen(faded(labelColour.rgba()), 1));
    // Prepared texts are for bitmaps; printers and files take the text itself.
    if (m_stamps.look() == Slots::Drawn) {
        painter.setFont(fontFor(m_labelFont, m_screenDpi, painter.device()));
        painter.drawText(label.area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.text);
        return;
    }
    painter.setFont(m_labelFont);
    // The text alone is enough as a key, because the font never changes and setScale() empties the
    // cache.
    auto prepared = m_labels.find(label.text);
    if (prepared == m_labels.end()) {
        QStaticText text(label.text);
        // Without this Qt would guess the format, and a label that looks like markup would be
        // shown as rich text.
        text.setTextFormat(Qt::PlainText);
        const double scale = m_stamps.scale();
        text.prepare(QTransform::fromScale(scale, scale), m_labelFont);
        prepared = m_labels.insert(label.text, text);
    }
    painter.drawStaticText(label.area.topLeft(), *prepared);
}

const QPen &BlockPainter::pen(QRgb colour, int width)
{
    // The colour takes the bits above the lowest eight and the width those eight, so widths from 0
    // to 255 get keys of their own.
    const quint64 key = (quint64(colour) << 8) | quint64(width & 0xff);
    auto found = m_pens.find(key);
    if (found == m_pens.end())
        found = m_pens.insert(
                key,
                QPen(QColor::fromRgba(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    return *found;
}

const QBrush &BlockPainter::brush(QRgb colour)
{
    auto found = m_brushes.find(colour);
    // fromRgba() keeps the alpha, which building a QColor straight from a QRgb would drop.
    if (found == m_brushes.end())
        found = m_brushes.insert(colour, QBrush(QColor::fromRgba(colour)));
    return *found;
}

QImage BlockPainter::slotPicture(const Block *slot)
{
    const QSize size = slotSize(slot);
    // Does nothing if the stamp exists. Otherwise it makes an entry field, whichever way this
    // painter was built, so this method is for the GUI thread. With recordings in place of
    // pictures the result is a null image.
    m_stamps.add({slot->lineEditText, size});
    return m_stamps.picture(slot->lineEditText, size);
}
