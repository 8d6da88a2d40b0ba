#pragma once

#include <QLineEdit>

class RendererInterface;

// The white entry field of an argument slot: the one editor of the workspace, and the
// source of the pictures with which slots are drawn.
class ArgLineEdit : public QLineEdit
{
public:
    // The editor, without a font until its owner gives it one.
    ArgLineEdit();
    // A field used only to draw a slot showing `text`, `scale` times its size.
    explicit ArgLineEdit(const QString &text, double scale = 1);

    // The zoom of the workspace it lies over: font and size grow with it.
    void setScale(double scale);
    double scale() const { return m_scale; }
    // Fits the width to the text.
    void autoResize();
    // After the text changed and the slot took it: the field fits itself to the text, and
    // the window is repainted, so that the block holding the slot grows or shrinks with it.
    void onTextChanged();

    static void setRenderer(RendererInterface *renderer);

private:
    void setWhite();

    double m_scale = 1;
};
