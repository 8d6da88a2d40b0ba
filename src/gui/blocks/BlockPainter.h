#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <memory>
#include <utility>

class ArgLineEdit;
class Block;
class QPainter;

// Lays out and paints blocks: the workspace, the palette and the pictures of a program
// all draw with it. Pens, label texts and slot pictures are made once and reused, since
// every mouse move repaints the whole program.
class BlockPainter
{
public:
    // How slots reach the device: as pictures made once per text and size (screens and
    // bitmaps), or drawn by the entry field itself each time (vector files and printers,
    // where a slot's text stays text).
    enum class Slots { Pictures, Drawn };

    explicit BlockPainter(Slots slotDrawing = Slots::Pictures);
    ~BlockPainter();
    BlockPainter(const BlockPainter &) = delete;
    BlockPainter &operator=(const BlockPainter &) = delete;

    // How many device pixels a unit of block geometry covers (the zoom): labels and slot
    // pictures are made at that size, so that they stay sharp.
    void setScale(double scale);
    double scale() const { return m_scale; }

    // Lays out and paints the chain from its head's own position.
    QSize paintStackAt(Block *head, QPainter &painter);
    // Lays out the chain at (x, y) block by block, paints it and returns the total advance.
    QSize paintStack(Block *head, int x, int y, QPainter &painter);
    // Paints a chain whose layout is still valid, where it stands now.
    void drawStack(const Block *head, QPainter &painter);

    // What a slot placeholder looks like: a white entry field showing its text, as large
    // as the slot, at the painter's scale.
    QPixmap slotPicture(const Block *slot);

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
    void drawBlock(const Block *block, QPainter &painter);
    void drawSlotField(const Block *slot, QPainter &painter);
    void drawShape(const Block *block, QPainter &painter);
    void drawContents(const Block *block, QPainter &painter);
    void drawLabel(QPainter &painter, const QString &text, int width, int x, int y);
    void drawSpine(const Block *endBar, QPainter &painter);
    // Pens and brushes allocate when made; the few colours in use are made once.
    const QPen &pen(const QColor &colour, int width);
    const QBrush &brush(const QColor &colour);
    bool shown(const QRect &area) const
    {
        return m_viewport.isNull() || m_viewport.intersects(area);
    }

    const Slots m_slots;
    // Vector files name the font that was found for the label font.
    const QFont m_labelFont;
    double m_scale = 1;
    // The field that draws slots when they are not pictures.
    std::unique_ptr<ArgLineEdit> m_field;
    QRect m_viewport;
    QHash<quint64, QPen> m_pens;
    QHash<QRgb, QBrush> m_brushes;
    QHash<QString, QStaticText> m_labels;
    // A slot's text and its size, width in the high half.
    using SlotKey = std::pair<QString, quint64>;
    QHash<SlotKey, QPixmap> m_slotPictures;
};
