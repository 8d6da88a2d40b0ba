#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// The sizes every block is laid out with, derived once from the label font and the
// interface scale. All divisions truncate, as the block shapes were designed with them.
class BlockMetrics
{
public:
    explicit BlockMetrics(double scale);

    // Replaces the process-wide metrics; called once at start, before any block exists.
    static void compute(double scale);
    // The process-wide metrics; computed for scale 1.0 on first use if nobody did before.
    static const BlockMetrics &current();

    // A size `scale` times as large, rounded to whole pixels.
    static QSize scaled(const QSize &size, double scale);
    // The font under the name of the family the system found for it. Files name their
    // fonts for the program that shows them, which may not find the same family for the
    // name asked.
    static QFont withFoundFamily(const QFont &font);

    // A label font of its own, for a painter on another thread: a font keeps caches for
    // the thread that uses it, and those of `labelFont` are the GUI thread's.
    QFont newLabelFont() const;

    // Horizontal advance of a label piece in the label font. Labels repeat a lot (every
    // copy of a palette block), so the widths are remembered.
    int labelWidth(const QString &text) const;
    // The widths of label pieces, slot markers 0: one list for every block that shows
    // these words (one signature may show other words in another language).
    const QVector<int> &labelWidths(const QStringList &labels) const;
    // The size of a slot entry field showing `text`: as wide as the text in the edit
    // font plus its frame, at least 14 pixels (the field's smallest width); as high as an
    // empty slot.
    QSize slotSizeFor(const QString &text) const;

    const int fontPointSize;
    const int editFontPointSize;
    const QString blockFontFamily;
    const QString editFontFamily;
    const QFont labelFont;
    const QFont editFont;
    const int textHeight;
    const int rowHeight;
    const int headHeight;
    const int barHeight;
    const int boolSlotWidth;
    const int notchX;
    const int bevel;
    const int notchDepth;
    const int sidePadding;
    const int stackGap;
    const int spineWidth;
    const int textLeft;
    const int indent;
    // How far a slot that stands under the top notch keeps below its dent.
    const int notchClearance;
    const QSize defaultSlotSize;
    // Counts the metrics made in this process, from 1: a block measured with other
    // metrics is measured again.
    const quint32 generation;

private:
    QFontMetrics m_labelMetrics;
    QFontMetrics m_editMetrics;
    mutable QHash<QString, int> m_labelWidths;
    mutable QHash<QString, int> m_slotWidths;
    mutable QHash<QStringList, QVector<int>> m_piecesWidths;
};
