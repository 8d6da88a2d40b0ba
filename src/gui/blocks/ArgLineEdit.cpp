/*
 * Keeps the field's font and fixed size in step with its text and scale.
 */
#include "ArgLineEdit.h"

#include "BlockMetrics.h"

ArgLineEdit::ArgLineEdit()
{
    setWhite();
}

ArgLineEdit::ArgLineEdit(const QString &text, double scale)
{
    setWhite();
    // The text goes in first, because setScale ends by sizing the field to it.
    setText(text);
    setScale(scale);
}

void ArgLineEdit::setScale(double scale)
{
    m_scale = scale;
    // Starts from the metrics' font, so repeated scales don't compound.
    QFont font = BlockMetrics::current().editFont;
    font.setPointSizeF(font.pointSizeF() * scale);
    setFont(font);
    autoResize();
}

void ArgLineEdit::setWhite()
{
    setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 255); }"));
}

void ArgLineEdit::autoResize()
{
    // Measured like the slots of a loaded project, so both always agree.
    setFixedSize(BlockMetrics::scaled(BlockMetrics::current().slotSizeFor(text()), m_scale));
}
