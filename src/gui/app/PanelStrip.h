#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <vector>

class Surface;
class UI_Panel;

// The side panels at the right edge of the window: their tabs open and close them, one at
// a time; dragging the open panel's tab resizes it; a tab's tooltip names its panel. The
// strip is drawn on its own surface, whose width follows the open panel.
class PanelStrip : public QObject
{
    Q_OBJECT

public:
    // `surface` is the strip's surface, owned by the window.
    explicit PanelStrip(Surface &surface);
    ~PanelStrip() override;

    // Adds a panel below the others and hands it back.
    template<typename P>
    P *add(std::unique_ptr<P> panel)
    {
        P *raw = panel.get();
        m_panels.push_back(std::move(panel));
        return raw;
    }
    const std::vector<std::unique_ptr<UI_Panel>> &panels() const { return m_panels; }
    int openPanelIndex() const { return m_openPanel; }
    // The width the strip takes from the window: the open panel's, or a tab's.
    int width() const { return m_width; }

    // Whether the point (window coordinates) lies on a tab or on the open panel: what the
    // strip takes there is not the workspace's.
    bool holds(const QPoint &window) const;
    // The mouse, in window coordinates; the window is `windowWidth` wide.
    void press(const QPoint &window);
    void move(const QPoint &window, int windowWidth);
    void release(const QPoint &window);

    void layoutWidgets();
    void paint();

signals:
    // The strip took another width: the window lays itself out again.
    void resized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggle(int index);
    QPoint onStrip(const QPoint &window) const;

    // Owned by the window, which may go first.
    QPointer<Surface> m_surface;
    std::vector<std::unique_ptr<UI_Panel>> m_panels;
    int m_width;
    int m_openPanel = -1;
    // Resizing by the open tab: the panel, where the press was, the width and the strip's
    // place then, and whether the press became a drag (then its release is no click).
    int m_resizing = -1;
    QPoint m_pressPoint;
    int m_widthAtPress = 0;
    bool m_dragged = false;
};
