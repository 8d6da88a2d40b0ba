/*
 * Derives the measurements of blocks from one scale factor, mostly by way of the label font's
 * height, and shares them through a single instance. compute replaces that instance, so a
 * reference obtained from current() must not be kept across it. Label widths are cached inside the
 * instance and vanish with it.
 */
#include "BlockMetrics.h"

#include <QDebug>

namespace {

std::unique_ptr<BlockMetrics> &instance()
{
    static std::unique_ptr<BlockMetrics> metrics;
    return metrics;
}

QFont makeFont(const QString &family, int pointSize)
{
    QFont font(family);
    // Qt accepts only point sizes above zero; a scale of 0.05 truncates to 0 and is raised to 1
    // here.
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    return font;
}

int heightOf(const QFont &font)
{
    return QFontMetrics(font).height();
}

} // namespace

// Later values build on earlier ones, so the members must be declared in this order. A text height
// of 18 gives a row height of 20, a head height of 30, a bar height of 17, a notch depth of 5 and
// an indent of 3 + 9 = 12.
BlockMetrics::BlockMetrics(double scale)
    : fontPointSize(int(scale * 10))
    , editFontPointSize(fontPointSize - 1)
    , blockFontFamily(QStringLiteral("MS Shell Dlg 2"))
    , editFontFamily(QStringLiteral("Verdana"))
    , labelFont(makeFont(blockFontFamily, fontPointSize))
    , textHeight(heightOf(labelFont))
    , rowHeight(textHeight + 2)
    , headHeight(int(rowHeight * 1.5))
    , barHeight(rowHeight - 3)
    , boolSlotWidth(int(rowHeight * 1.05))
    , notchX(rowHeight + 2)
    , bevel(rowHeight / 9)
    , notchDepth(rowHeight / 4)
    , sidePadding(int(rowHeight / 1.5))
    , stackGap(rowHeight / 15)
    , spineWidth(rowHeight / 2 - 1)
    , textLeft(rowHeight / 2 - 2)
    , indent((rowHeight / 15 + 2) + (rowHeight / 2 - 1))
    , defaultSlotSize(textHeight, textHeight)
    , m_labelMetrics(labelFont)
{}

// Does not touch the label widths and connector offsets that existing blocks have stored in their
// views.
void BlockMetrics::compute(double scale)
{
    instance() = std::make_unique<BlockMetrics>(scale);
    qDebug() << "Default textHeight =" << instance()->textHeight;
}

const BlockMetrics &BlockMetrics::current()
{
    // The first use without a prior compute falls back to scale 1.0.
    if (!instance())
        compute(1.0);
    return *instance();
}

int BlockMetrics::labelWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    auto it = m_labelWidths.constFind(text);
    if (it == m_labelWidths.constEnd())
        it = m_labelWidths.insert(text, m_labelMetrics.horizontalAdvance(text));
    return it.value();
}
