#pragma once

#include <QLineEdit>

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

private:
    void setWhite();

    double m_scale = 1;
};
