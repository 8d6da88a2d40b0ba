#pragma once

#include "gui/blocks/BlockPainter.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>

class BlocksLibrary;
class FunctionForm;
class QPainter;
class QWidget;
class VariableForm;

// The strip at the left of the workspace from which blocks are taken: a vertical bar of
// six category tabs, the blocks of the library's current category in one column, and,
// over the bottom of categories 4 and 5, the variable and function forms. It paints
// itself with the palette surface's painter, again whenever the library changes;
// coordinates are the palette's (origin top left).
class Palette : public QObject
{
    Q_OBJECT

public:
    explicit Palette(BlocksLibrary &library);
    ~Palette() override;

    // Creates the forms as children of `formHost` and lays everything out for the
    // painter's window.
    void show(QPainter &painter, QWidget *formHost, const QColor &background);
    VariableForm *variableForm() const;
    FunctionForm *functionForm() const;

    // The width that holds every block of every category whole beside the tabs, or
    // `least` when that is wider. Block sizes are fixed at start, and so is this.
    int fittingWidth(int least);
    // Adopts a new painter (the surface makes a new one with every new size).
    void resize(QPainter &painter);
    // Paints the whole palette; does nothing before the palette is shown.
    void redraw();
    // Positive deltas move the content down. Over the tab strip the strip scrolls,
    // elsewhere the current category's blocks.
    void wheel(int delta);
    void scrollBlocks(int delta);
    void scrollTabs(int delta);
    void pressAt(int x, int y);
    void hoverAt(int x, int y);
    // Deletes the hovered user block when the release hits its cross; true when it did.
    bool releaseAt(int x, int y);
    void layoutForms();

    // The form buttons: "+" of the variable form, "Создать функцию" and "Цвет".
    void applyVariableForm();
    void createFunction();
    void chooseFunctionColour();

    int currentCategory() const { return m_current; }
    QRect tabRect(int category) const;
    int tabsTop() const { return m_tabsTop; }
    QPoint origin(int category) const { return m_views.at(size_t(category)).origin; }
    int contentHeight(int category) const { return m_views.at(size_t(category)).contentHeight; }
    int visibleHeight(int category) const { return m_views.at(size_t(category)).visibleHeight; }
    // The user block under the pointer that shows its delete cross, or -1.
    int hoveredIndex() const { return m_hovered; }
    QSize size() const { return m_size; }
    const QFont &font() const { return m_font; }

signals:
    // The palette's picture changed: its surface puts it on screen.
    void painted();

private:
    // Layout constants, scaled once when the palette is made.
    struct Metrics
    {
        Metrics();
        int gap;
        QPoint baseOrigin;
        int tabTextMargin;
        int markerWidth;
        int separatorHeight;
        int tabTextX;
        int shadowWidth;
        int tabTextBoxHeight;
        int fontPointSize;
        int tabWidth;
    };

    struct CategoryView
    {
        QPoint origin;
        int contentHeight = 0;
        int visibleHeight = 0;
    };

    struct Tab
    {
        int height = 0;
        int bottom = 0;
    };

    void layoutTabs();
    void paintBlocks();
    void paintTab(int category);
    void showForms();
    // The user blocks of the current category that can be deleted with the cross.
    bool isUserEntry(int index) const;
    int entryAt(int x, int y) const;
    const Block &entry(int index) const;
    void clearCross(int index);
    void drawCross(int index);
    void deleteEntry(int index);

    BlocksLibrary &m_library;
    const Metrics m_metrics;
    QPainter *m_painter = nullptr;
    QColor m_background{57, 57, 57};
    QFont m_font;
    BlockPainter m_blockPainter;
    std::array<CategoryView, 6> m_views;
    std::array<Tab, 6> m_tabs;
    int m_tabsTop = 0;
    int m_totalTabHeight = 0;
    int m_current = 0;
    QSize m_size;
    QPoint m_pointer;
    int m_hovered = -1;
    // Owned by the form host (a widget of the window), which may go first.
    QPointer<VariableForm> m_variableForm;
    QPointer<FunctionForm> m_functionForm;
};
