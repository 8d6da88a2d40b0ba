#include "BlockPainter.h"

#include "ArgLineEdit.h"
#include "BlockLayout.h"
#include "BlockMetrics.h"
#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

#include <algorithm>

const QColor BlockPainter::normalOutline(50, 50, 50, 50);
const QColor BlockPainter::selectedOutline(200, 200, 200, 255);
const QColor BlockPainter::errorOutline(255, 20, 20, 255);
const QColor BlockPainter::warningOutline(255, 230, 40, 255);
const QColor BlockPainter::labelColour(255, 255, 255, 255);

namespace {

bool isBoolSlot(const Block *block)
{
    return block->objectType == Block::SlotPlaceholder && block->returnType == TypeNames::Bool;
}

// The font under the name of the family the system found for it. Files name their fonts
// for the program that shows them, which may not find the same family for the name asked.
QFont named(const QFont &font)
{
    QFont found(font);
    found.setFamily(QFontInfo(font).family());
    return found;
}

// The font at the size it has on the screen, where blocks were measured, for a device
// of another resolution: a device makes its own dots of a font's points, and a printer's
// are many times the screen's.
QFont fontFor(const QFont &font, const QPaintDevice *device)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInchY() : 96;
    QFont sized(font);
    sized.setPointSizeF(font.pointSizeF() * screenDpi / device->logicalDpiY());
    return sized;
}

} // namespace

BlockPainter::BlockPainter(Slots slotDrawing)
    : m_slots(slotDrawing)
    , m_labelFont(slotDrawing == Slots::Pictures ? BlockMetrics::current().labelFont
                                                 : named(BlockMetrics::current().labelFont))
{}

BlockPainter::~BlockPainter() = default;

void BlockPainter::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    m_labels.clear();
    m_slotPictures.clear();
}

QSize BlockPainter::paintStackAt(Block *head, QPainter &painter)
{
    return paintStack(head, head->x, head->y, painter);
}

QSize BlockPainter::paintStack(Block *head, int x, int y, QPainter &painter)
{
    const QSize advance = layoutStack(head, x, y);
    drawStack(head, painter);
    return advance;
}

void BlockPainter::drawStack(const Block *head, QPainter &painter)
{
    // The tab hangs below the block, and the widest outline reaches two pixels out. Most
    // blocks of a big program lie above or below the view: the rows decide first.
    const int margin = BlockMetrics::current().notchDepth + 2;
    const bool everything = m_viewport.isNull();
    const int top = m_viewport.top() - margin;
    const int bottom = m_viewport.bottom() + margin;
    for (const Block *block = head; block; block = block->next) {
        // A spine runs from its compound block down to the end bar: either may be out of
        // view while the spine is not.
        if (block->objectType == Block::EndBar && block->owner)
            drawSpine(block, painter);
        if (!everything && (block->y + block->height < top || block->y > bottom))
            continue;
        const QRect area(block->x, block->y, block->width, block->height);
        if (shown(area.adjusted(-margin, -margin, margin, margin)))
            drawBlock(block, painter);
    }
}

void BlockPainter::drawBlock(const Block *block, QPainter &painter)
{
    if (block->objectType == Block::SlotPlaceholder && !isBoolSlot(block)) {
        if (m_slots == Slots::Pictures)
            painter.drawPixmap(block->x, block->y, slotPicture(block));
        else
            drawSlotField(block, painter);
    } else {
        drawShape(block, painter);
    }
    drawContents(block, painter);
}

void BlockPainter::drawSlotField(const Block *slot, QPainter &painter)
{
    if (!m_field) {
        m_field = std::make_unique<ArgLineEdit>(QString());
        m_field->setFont(named(m_field->font()));
    }
    m_field->setText(slot->lineEditText);
    m_field->setFixedSize(slotSize(slot));
    // The field draws with this painter, which must not lend it the block's brush.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    m_field->render(&painter, QPoint(slot->x, slot->y));
    painter.restore();
}

void BlockPainter::drawSpine(const Block *endBar, QPainter &painter)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const Block *owner = endBar->owner;
    const QPoint from(owner->x, owner->y + owner->height - metrics.notchDepth);
    const QPoint to(endBar->x + metrics.spineWidth, endBar->y + metrics.notchDepth);
    const QRect spine = QRect(from, to).normalized();
    if (!shown(spine.adjusted(-1, -1, 1, 1)))
        return;
    painter.setBrush(brush(owner->view.mainColor));
    painter.setPen(pen(owner->view.mainColor, 1));
    painter.drawRect(spine);
}

void BlockPainter::drawShape(const Block *block, QPainter &painter)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    QColor outline = normalOutline;
    int outlineWidth = 1;
    if (block->selected)
        outline = selectedOutline;
    // A mark wins over the selection, and an error over a warning.
    if (const Problem *problem = block->problem()) {
        outline = problem->kind == Problem::Kind::Error ? errorOutline : warningOutline;
        outlineWidth = 3;
    }
    if (block->error()) {
        outline = errorOutline;
        outlineWidth = 3;
    }
    const int type = block->objectType;
    const bool pointed = type == Block::Comparison || type == Block::Connective
                         || type == Block::PlainValue || isBoolSlot(block);
    const int r = pointed ? block->height / 2 : metrics.bevel;
    const int x = block->x;
    const int y = block->y;
    const int w = block->width;
    const int h = block->height;
    const int n = metrics.notchDepth;

    painter.setBrush(brush(block->view.mainColor));
    painter.setPen(pen(outline, outlineWidth));
    const int tx = block->view.topPoint.x();
    const int bx = block->view.bottomPoint.x();
    QPolygon outlinePath;
    outlinePath << QPoint(x, y + h - r) << QPoint(x + r, y + h);
    if (block->bottomSlotVisible) {
        outlinePath << QPoint(bx - 2 * n, y + h) << QPoint(bx - n, y + h + n)
                    << QPoint(bx + n, y + h + n) << QPoint(bx + 2 * n, y + h);
    }
    outlinePath << QPoint(x + w - r, y + h) << QPoint(x + w, y + h - r) << QPoint(x + w, y + r)
                << QPoint(x + w - r, y);
    if (block->topSlotVisible) {
        outlinePath << QPoint(tx + 2 * n, y) << QPoint(tx + n, y + n) << QPoint(tx - n, y + n)
                    << QPoint(tx - 2 * n, y);
    }
    outlinePath << QPoint(x + r, y) << QPoint(x, y + r);
    painter.drawPolygon(outlinePath);
}

void BlockPainter::drawContents(const Block *block, QPainter &painter)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    int cx = block->x + metrics.textLeft;
    int k = 0;
    for (int i = 0; i < block->labels.size(); ++i) {
        const QString &label = block->labels.at(i);
        if (!label.isEmpty()) {
            const int width = block->view.labelWidths.value(i);
            drawLabel(
                    painter, label, width, cx, block->y + (block->height - metrics.textHeight) / 2);
            cx += width;
        } else if (k < block->argCount()) {
            const Block *argument = block->getArg(k++);
            drawBlock(argument, painter);
            cx = argument->x + argument->width + metrics.notchDepth;
        }
    }
}

void BlockPainter::drawLabel(QPainter &painter, const QString &text, int width, int x, int y)
{
    const QRect area(x, y, width, BlockMetrics::current().textHeight);
    if (!shown(area))
        return;
    painter.setPen(pen(labelColour, 1));
    // Prepared texts are for bitmaps; printers and files take the text itself.
    if (m_slots == Slots::Drawn) {
        painter.setFont(fontFor(m_labelFont, painter.device()));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
        return;
    }
    painter.setFont(m_labelFont);
    auto label = m_labels.find(text);
    if (label == m_labels.end()) {
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform::fromScale(m_scale, m_scale), m_labelFont);
        label = m_labels.insert(text, prepared);
    }
    painter.drawStaticText(x, y, *label);
}

const QPen &BlockPainter::pen(const QColor &colour, int width)
{
    const quint64 key = (quint64(colour.rgba()) << 8) | quint64(width & 0xff);
    auto found = m_pens.find(key);
    if (found == m_pens.end())
        found = m_pens.insert(key,
                              QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    return *found;
}

const QBrush &BlockPainter::brush(const QColor &colour)
{
    auto found = m_brushes.find(colour.rgba());
    if (found == m_brushes.end())
        found = m_brushes.insert(colour.rgba(), QBrush(colour));
    return *found;
}

QPixmap BlockPainter::slotPicture(const Block *slot)
{
    const QString &text = slot->lineEditText;
    const QSize size = slotSize(slot);
    const SlotKey key{text, quint64(quint32(size.width())) << 32 | quint32(size.height())};
    auto picture = m_slotPictures.find(key);
    if (picture == m_slotPictures.end()) {
        // The field the editor shows: a slot looks the same while it is edited and after.
        // Made at the device's size and drawn back at the block's, so it stays sharp; below
        // 100 % a field has no room for its text, so it is made at 100 % and shrunk.
        const double scale = std::max(1.0, m_scale);
        ArgLineEdit field(text, scale);
        field.setFixedSize(BlockMetrics::scaled(size, scale));
        QPixmap grabbed = field.grab();
        grabbed.setDevicePixelRatio(scale);
        picture = m_slotPictures.insert(key, grabbed);
    }
    return *picture;
}
