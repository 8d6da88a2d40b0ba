#pragma once

#include <QLineEdit>

class Block;
class RendererInterface;

// The white entry field of an argument slot: the one editor of the workspace, and the
// source of the pictures with which slots are drawn.
class ArgLineEdit : public QLineEdit
{
public:
    // The editor: follows its text with its size and, while it edits a slot, the slot.
    ArgLineEdit();
    // A field used only to make the picture of a slot showing `text`.
    explicit ArgLineEdit(const QString &text);

    // Fits the width to the text; an edited slot takes the field's picture and text.
    void autoResize();
    void onTextChanged();

    static void setRenderer(RendererInterface *renderer);

    Block *block = nullptr;

private:
    void setWhite();
};
