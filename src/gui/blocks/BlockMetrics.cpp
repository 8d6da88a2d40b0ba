/*
 * Turns one interface scale into the fonts and pixel sizes blocks are laid out with, and keeps
 * them in a single process-wide object. compute() builds that object and current() hands it out,
 * building it first if there is none. Text widths are measured on first request and kept in hashes
 * that const methods fill, so those methods belong to one thread at a time.
 */
#include "BlockMetrics.h"

#include <QDebug>
#include <QFontInfo>

#include <algorithm>

namespace {

std::unique_ptr<BlockMetrics> &instance()
{
    static std::unique_ptr<BlockMetrics> metrics;
    return metrics;
}

QFont makeFont(const QString &family, int pointSize)
{
    QFont font(family);
    // Qt accepts only point sizes above 0: scale 0.1 gives an edit size of 0, which becomes 1
    // here.
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    return font;
}

int heightOf(const QFont &font)
{
    return QFontMetrics(font).height();
}

int cachedAdvance(QHash<QString, int> &cache, const QFontMetrics &metrics, const QString &text)
{
    auto it = cache.constFind(text);
    if (it == cache.constEnd())
        it = cache.insert(text, metrics.horizontalAdvance(text));
    return it.value();
}

} // namespace

namespace {

quint32 made = 0;

} // namespace

// Later members are computed from earlier ones, so the header must keep declaring them in this
// order. A text height of 16 gives rows of 18, heads of 27, a notch depth of 4 and an indent of (1
// + 2) + 8 = 11.
BlockMetrics::BlockMetrics(double scale)
    : fontPointSize(int(scale * 10))
    , editFontPointSize(fontPointSize - 1)
    , blockFontFamily(QStringLiteral("MS Shell Dlg 2"))
    , editFontFamily(QStringLiteral("Verdana"))
    , labelFont(makeFont(blockFontFamily, fontPointSize))
    , editFont(makeFont(editFontFamily, editFontPointSize))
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
    , notchClearance(std::max(1, rowHeight / 8))
    , defaultSlotSize(textHeight, textHeight)
    , generation(++made)
    , m_labelMetrics(labelFont)
    , m_editMetrics(editFont)
{}

void BlockMetrics::compute(double scale)
{
    // The old metrics are destroyed here, and references taken from current() before end with
    // them.
    instance() = std::make_unique<BlockMetrics>(scale);
    qDebug() << "Default textHeight =" << instance()->textHeight;
}

const BlockMetrics &BlockMetrics::current()
{
    if (!instance())
        compute(1.0);
    return *instance();
}

int BlockMetrics::labelWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    return cachedAdvance(m_labelWidths, m_labelMetrics, text);
}

const QVector<int> &BlockMetrics::labelWidths(const QStringList &labels) const
{
    auto found = m_piecesWidths.constFind(labels);
    if (found == m_piecesWidths.constEnd()) {
        QVector<int> widths;
        widths.reserve(labels.size());
        for (const QString &label : labels)
            widths.append(labelWidth(label));
        found = m_piecesWidths.insert(labels, widths);
    }
    return *found;
}

QSize BlockMetrics::scaled(const QSize &size, double scale)
{
    return QSize(qRound(size.width() * scale), qRound(size.height() * scale));
}

QFont BlockMetrics::withFoundFamily(const QFont &font)
{
    QFont found(font);
    found.setFamily(QFontInfo(font).family());
    return found;
}

QFont BlockMetrics::newLabelFont() const
{
    // Built anew from the family name, since a copy of `labelFont` would share its data.
    return makeFont(blockFontFamily, fontPointSize);
}

QSize BlockMetrics::slotSizeFor(const QString &text) const
{
    // An advance of 5 gives 11, raised to 14; one of 20 gives 26.
    const int width = cachedAdvance(m_slotWidths, m_editMetrics, text) + 6;
    return QSize(std::max(14, width), defaultSlotSize.height());
}
