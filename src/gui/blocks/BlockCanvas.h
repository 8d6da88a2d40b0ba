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
    // A picture of a big program keeps hundreds of thousands of pieces: the members are
    // ordered by size, so that none is padded.
    struct Piece
    {
        enum Kind : quint8 { Shape, Spine, Label, Slot };

        // Labels: the text; slots: the text of their entry field.
        QString text;
        QRect area;
        // The colour of shapes and spines.
        QRgb fill = 0;
        // Shapes: the outline's colour, the corners' radius and where the notches are.
        QRgb outline = 0;
        int radius = 0;
        int topNotch = 0;
        int bottomNotch = 0;
        Kind kind = Shape;
        // Shapes: how wide the outline is, and which connectors show as notches.
        quint8 outlineWidth = 1;
        bool hasTopNotch = false;
        bool hasBottomNotch = false;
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
