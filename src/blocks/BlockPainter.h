#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStaticText>
#include <QString>

class Block;
class QPainter;

// Lays out and paints blocks: the workspace and the palette both draw with it. Pens,
// label texts and slot pictures are made once and reused, since every mouse move
// repaints the whole program.
class BlockPainter
{
public:
    BlockPainter();

    // Places and paints the chain from its head's own position.
    QSize paintStackAt(Block *head, QPainter &painter);
    // Places the chain at (x, y) block by block and returns the total advance.
    QSize paintStack(Block *head, int x, int y, QPainter &painter);
    // Paints one block with its contents and returns the advance to the next block.
    QPoint paintBlock(Block *block, QPainter &painter);
    void drawShape(
            Block *block, QPainter &painter, const QColor &fill, const QColor &outline, int width);
    void paintContents(Block *block, QPainter &painter);
    QPoint drawLabel(QPainter &painter, const QString &text, int width, int x, int y);

    // What a slot placeholder looks like: the picture the editor left on it, or a white
    // entry field showing its text.
    QPixmap slotPicture(const Block *slot);

    static const QColor normalOutline;
    static const QColor selectedOutline;
    static const QColor errorOutline;
    static const QColor labelColour;

private:
    QPoint advance(const Block *block) const;
    void drawSpine(const Block *endBar, QPainter &painter);

    QHash<QString, QStaticText> m_labels;
    QHash<QString, QPixmap> m_slotPictures;
};
