/*
 * Lays out and paints the strip of category tabs and blocks, and answers the pointer over it.
 * show() makes the two forms and hands the painter to resize(), which sets view heights, clamps
 * scroll positions and places tabs and forms; neither of them paints. Scrolling moves only stored
 * positions, and paintBlocks() measures the content height with which later scrolls are clamped.
 * hoverAt() paints a delete cross straight onto the picture, and releaseAt() deletes through the
 * index it kept. redraw() forgets that index, since the blocks may have changed.
 */
#include "Palette.h"

#include "FunctionForm.h"
#include "VariableForm.h"
#include "base/core/Dialogs.h"
#include "base/core/ScaleFactors.h"
#include "base/library/BlocksLibrary.h"
#include "base/library/FunctionDraft.h"
#include "gui/blocks/BlockLayout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The forms cover the bottom of their categories by these fixed heights, whatever the
// real height of their widgets.
constexpr int variableFormHeight = 45;
constexpr int functionFormHeight = 160;
// The delete cross: its place from the palette's right edge, its size, and the area
// around it that is cleared before it is drawn (plain pixels, not scaled).
constexpr int crossLeft = 30;
constexpr int crossRight = 15;
constexpr int crossSize = 15;
constexpr int crossAreaLeft = 40;
constexpr int crossAreaWidth = 30;
constexpr int crossAreaMargin = 5;

// Translucent, so painting it again on the same pixels darkens them: redraw() erases first, and
// paintTab() refills a tab before its separator.
QColor shadowColour()
{
    return QColor(0, 0, 0, 100);
}

} // namespace

Palette::Metrics::Metrics()
{
    const double s = ScaleFactors::current().s;
    gap = int(20 * s);
    baseOrigin = QPoint(qRound(60 * s), qRound(20 * s));
    tabTextMargin = int(15 * s);
    markerWidth = int(5 * s);
    separatorHeight = int(2 * s);
    tabTextX = int(5 * s);
    shadowWidth = int(5 * s);
    tabTextBoxHeight = int(45 * s);
    fontPointSize = std::max(1, int(12 * s));
    tabWidth = int(30 * ScaleFactors::current().S);
}

Palette::Palette(BlocksLibrary &library)
    : m_library(library)
{
    for (CategoryView &view : m_views)
        view.origin = m_metrics.baseOrigin;
    connect(&library, &BlocksLibrary::changed, this, &Palette::redraw);
}

Palette::~Palette() = default;

// Call it once, as another call makes a second pair of forms. Font and background must be set
// before resize(), which measures the tabs with the one and erases with the other.
void Palette::show(QPainter &painter, QWidget *formHost, const QColor &background)
{
    m_background = background;
    m_font = painter.font();
    m_font.setPointSize(m_metrics.fontPointSize);
    m_variableForm = new VariableForm(formHost);
    m_functionForm = new FunctionForm(formHost);
    connect(m_variableForm, &VariableForm::createRequested, this, &Palette::applyVariableForm);
    connect(m_functionForm, &FunctionForm::createRequested, this, &Palette::createFunction);
    connect(m_functionForm, &FunctionForm::colourRequested, this, &Palette::chooseFunctionColour);
    resize(painter);
}

void Palette::applyVariableForm()
{
    if (const auto choice = m_variableForm->choice())
        m_library.createVariable(m_variableForm->name(), choice->type, choice->colour);
}

void Palette::createFunction()
{
    if (m_library.addFunction(m_functionForm->draft()))
        m_functionForm->removeParameterRows();
}

void Palette::chooseFunctionColour()
{
    // A cancelled dialog answers an invalid colour; the current one then stays.
    const QColor chosen = Dialogs::instance().colour(Qt::white);
    if (chosen.isValid())
        m_library.functionColour = chosen;
}

VariableForm *Palette::variableForm() const
{
    return m_variableForm;
}

FunctionForm *Palette::functionForm() const
{
    return m_functionForm;
}

int Palette::fittingWidth(int least)
{
    int right = 0;
    for (int i = 0; i < BlocksLibrary::categoryCount; ++i) {
        for (const StackPtr &entry : m_library.category(i).blocks) {
            layoutStack(entry.get(), m_metrics.baseOrigin.x(), 0);
            // QRect::right() is the last pixel inside, hence the + 1: a chain from x 60 that is
            // 100 wide has right() 159 and needs 160.
            right = std::max(right, entry->chainArea().right() + 1);
        }
    }
    // Room after the widest block, the edge's shadow in it.
    return std::max(least, right + m_metrics.gap);
}

// Keeps the painter by pointer, so it must stay alive until the next resize(). The new layout
// shows only after a redraw().
void Palette::resize(QPainter &painter)
{
    m_painter = &painter;
    m_size = painter.window().size();
    painter.setBackground(m_background);
    for (CategoryView &view : m_views)
        view.visibleHeight = m_size.height();
    m_views[BlocksLibrary::Math].visibleHeight -= variableFormHeight;
    m_views[BlocksLibrary::MyBlocks].visibleHeight -= functionFormHeight;
    // Clamps only the current category, with the visible heights just set; the others catch up in
    // pressAt() when they are chosen.
    scrollBlocks(0);
    m_tabsTop = std::clamp(m_tabsTop, -std::max(0, m_totalTabHeight - m_size.height()), 0);
    layoutTabs();
    layoutForms();
}

void Palette::layoutTabs()
{
    const QFontMetrics metrics(m_font);
    int bottom = m_tabsTop;
    for (int i = 0; i < BlocksLibrary::categoryCount; ++i) {
        // The name is painted turned by 90 degrees, so its width becomes the tab's height: a name
        // 70 wide with margins of 15 gives 100.
        const int height = metrics.horizontalAdvance(m_library.category(i).name)
                           + 2 * m_metrics.tabTextMargin;
        bottom += height;
        m_tabs[size_t(i)] = {height, bottom};
    }
    m_totalTabHeight = bottom - m_tabsTop;
}

QRect Palette::tabRect(int category) const
{
    const Tab &tab = m_tabs.at(size_t(category));
    return QRect(0, tab.bottom - tab.height, m_metrics.tabWidth, tab.height);
}

void Palette::layoutForms()
{
    if (!m_variableForm || !m_functionForm)
        return;
    const double S = ScaleFactors::current().S;
    const QFont font(QStringLiteral("Verdana"),
                     std::max(1, int(10 * ScaleFactors::current().s) - 1));
    const int x0 = int(m_metrics.baseOrigin.x() - 10 * S);
    m_variableForm->place(QPoint(x0, m_size.height() - variableFormHeight), S, font);
    m_functionForm->place(x0, m_size, S, font);
}

void Palette::redraw()
{
    if (!m_painter)
        return;
    QPainter &painter = *m_painter;
    painter.resetTransform();
    // The order is the stacking: erase, then blocks, then the edge shadow and the tabs over
    // whatever runs beneath them.
    painter.eraseRect(painter.window());
    // Whatever the cross stood on has just been painted over.
    m_hovered = -1;
    paintBlocks();
    painter.fillRect(m_size.width() - m_metrics.shadowWidth,
                     0,
                     m_metrics.shadowWidth,
                     m_size.height(),
                     shadowColour());
    for (int i = 0; i < BlocksLibrary::categoryCount; ++i)
        paintTab(i);
    showForms();
    emit painted();
}

void Palette::paintBlocks()
{
    CategoryView &view = m_views[size_t(m_current)];
    m_blockPainter.setViewport(QRect(QPoint(0, 0), m_size));
    const int x = view.origin.x();
    int y = view.origin.y();
    // y moves down by the painted height plus a gap, so the content height includes a last gap:
    // blocks of 40 and 60 with a gap of 20 give 140.
    for (const StackPtr &entry : m_library.category(m_current).blocks)
        y += m_blockPainter.paintStack(entry.get(), x, y, *m_painter).height() + m_metrics.gap;
    view.contentHeight = y - view.origin.y();
}

void Palette::paintTab(int category)
{
    QPainter &painter = *m_painter;
    const BlocksLibrary::Category &shown = m_library.category(category);
    const Tab &tab = m_tabs[size_t(category)];
    const int margin = m_metrics.tabTextMargin;
    painter.fillRect(tabRect(category), m_background);
    if (category == m_current)
        painter.fillRect(0,
                         tab.bottom - tab.height + margin,
                         m_metrics.markerWidth,
                         tab.height - 2 * margin,
                         shown.colour);

    painter.save();
    painter.setPen(shown.colour);
    painter.setFont(m_font);
    // After the move and the turn, x runs up the tab and y to the right. With a tab bottom of 100
    // and a margin of 15, the text starts at y 85 and reads upwards.
    painter.translate(m_metrics.tabTextX, tab.bottom - margin);
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, m_size.width(), m_metrics.tabTextBoxHeight),
                     Qt::AlignLeft | Qt::AlignTop,
                     shown.name);
    painter.restore();

    painter.fillRect(0,
                     tab.bottom - m_metrics.separatorHeight,
                     m_metrics.tabWidth,
                     m_metrics.separatorHeight,
                     shadowColour());
}

void Palette::showForms()
{
    if (m_variableForm)
        m_variableForm->setVisible(m_current == BlocksLibrary::Math);
    if (m_functionForm)
        m_functionForm->setVisible(m_current == BlocksLibrary::MyBlocks);
}

void Palette::scrollBlocks(int delta)
{
    CategoryView &view = m_views[size_t(m_current)];
    const int top = m_metrics.gap;
    // The lowest origin leaves the last block one gap above the visible bottom: content of 500 in
    // 400 visible with a gap of 20 gives 20 - 120 = -100. When the content fits, lowest equals top
    // and nothing moves.
    const int lowest = top - std::max(0, view.contentHeight - view.visibleHeight + top);
    view.origin.setY(std::clamp(view.origin.y() + delta, lowest, top));
}

void Palette::scrollTabs(int delta)
{
    // A strip of 700 in a palette 500 high can move from 0 to -200; a shorter one stays at 0.
    m_tabsTop = std::clamp(m_tabsTop + delta, -std::max(0, m_totalTabHeight - m_size.height()), 0);
    layoutTabs();
}

void Palette::wheel(int delta)
{
    // The pointer's place comes from the last hoverAt(), as this call brings none.
    if (m_pointer.x() < m_metrics.tabWidth)
        scrollTabs(delta);
    else
        scrollBlocks(delta);
}

void Palette::pressAt(int x, int y)
{
    for (int i = 0; i < BlocksLibrary::categoryCount; ++i) {
        const Tab &tab = m_tabs[size_t(i)];
        // Both ends count, so a press on the line between two tabs goes to the upper one, which
        // the loop meets first.
        if (x > m_metrics.tabWidth || y < tab.bottom - tab.height || y > tab.bottom)
            continue;
        if (i != m_current) {
            m_current = i;
            // Needs the new m_current: it brings that category's kept origin into range, as the
            // palette may have been resized since it was last shown.
            scrollBlocks(0);
            scrollTabs(0);
            redraw();
        }
        return;
    }
}

bool Palette::isUserEntry(int index) const
{
    if (m_current == BlocksLibrary::MyBlocks)
        return true;
    return m_current == BlocksLibrary::Math && entry(index).isVariable();
}

const Block &Palette::entry(int index) const
{
    return *m_library.category(m_current).blocks.at(size_t(index));
}

int Palette::entryAt(int x, int y) const
{
    if (m_current != BlocksLibrary::Math && m_current != BlocksLibrary::MyBlocks)
        return -1;
    // The row counts up to the palette's right edge, beyond the block itself, so the pointer can
    // reach the cross there without losing the block.
    if (x <= m_views[size_t(m_current)].origin.x() || x >= m_size.width())
        return -1;
    const int count = int(m_library.category(m_current).blocks.size());
    for (int i = 0; i < count; ++i) {
        const Block &block = entry(i);
        if (isUserEntry(i) && y > block.y && y < block.y + block.height)
            return i;
    }
    return -1;
}

void Palette::hoverAt(int x, int y)
{
    m_pointer = QPoint(x, y);
    if (!m_painter)
        return;
    const int found = entryAt(x, y);
    // Moves within one block stop here, which also keeps the translucent cross from being painted
    // over itself.
    if (found == m_hovered)
        return;
    if (m_hovered != -1)
        clearCross(m_hovered);
    if (found != -1) {
        clearCross(found);
        drawCross(found);
    }
    m_hovered = found;
    emit painted();
}

void Palette::clearCross(int index)
{
    const Block &block = entry(index);
    m_painter->fillRect(m_size.width() - crossAreaLeft,
                        block.y - crossAreaMargin,
                        crossAreaWidth,
                        block.height + 2 * crossAreaMargin,
                        m_background);
}

void Palette::drawCross(int index)
{
    const int top = entry(index).y;
    const int left = m_size.width() - crossLeft;
    const int right = m_size.width() - crossRight;
    m_painter->setPen(QPen(QColor(255, 0, 0, 120), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_painter->drawLine(left, top, right, top + crossSize);
    m_painter->drawLine(left, top + crossSize, right, top);
}

bool Palette::releaseAt(int x, int y)
{
    if (m_hovered == -1)
        return false;
    const int top = entry(m_hovered).y;
    const int width = m_size.width();
    // With a palette 200 wide the cross takes x 170 to 185 and the 15 pixels below the block's
    // top, ends included. Other releases delete nothing.
    if (x < width - crossLeft || x > width - crossRight || y < top || y > top + crossSize)
        return false;
    deleteEntry(m_hovered);
    return true;
}

void Palette::deleteEntry(int index)
{
    if (m_current == BlocksLibrary::MyBlocks) {
        m_library.removeFunction(index);
        return;
    }
    // The k-th user block of category 4 belongs to the k-th variable placed there.
    int k = index - m_library.firstUserIndex();
    for (const Variable &variable : m_library.variables()) {
        // Only variables of this category count k down: with a first user index of 10, index 12
        // gives k = 2 and stops at the third such variable.
        if (variable.category == BlocksLibrary::Math && k-- == 0) {
            const QString name = variable.name; // the record goes with the variable
            m_library.deleteVariable(name);
            // The loop must end here, because the deletion changed the list it walks.
            return;
        }
    }
}
