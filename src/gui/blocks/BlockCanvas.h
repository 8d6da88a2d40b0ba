#pragma once

#include <QRect>
#include <QRgb>
#include <QString>

class Block;

// What pictures of blocks are made of, piece by piece in the order in which they are
// drawn. The block painter draws each piece as it comes; a picture of the program keeps
// them, so that they can be drawn on another thread while the program goes on changing.
class BlockCanvas
{
public:
    struct Piece
    {
        enum Kind : quint8 { Shape, Spine, Label, Slot };

        Kind kind = Shape;
        // Shapes: how wide the outline is, and which connectors show as notches.
        quint8 outlineWidth = 1;
        bool hasTopNotch = false;
        bool hasBottomNotch = false;
        QRect area;
        // Labels: the text; slots: the text of their entry field.
        QString text;
        // Shapes and spines.
        QRgb fill = 0;
        QRgb outline = 0;
        int radius = 0;
        int topNotch = 0;
        int bottomNotch = 0;
    };

    virtual ~BlockCanvas();

    // The pieces of a chain block and of the values in its slots, however deep.
    void addBlock(const Block *block);
    // The spine that runs from the compound block that `endBar` closes down to it.
    void addSpine(const Block *endBar);

protected:
    virtual void add(const Piece &piece) = 0;

private:
    void addShape(const Block *block);
    void addContents(const Block *block);
};
