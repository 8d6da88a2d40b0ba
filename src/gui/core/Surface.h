#pragma once

#include <QLabel>
#include <QPixmap>

#include <memory>

class QPainter;
class RendererInterface;

// A label that shows one picture (its canvas) and reports pointer movement over it in
// main-window coordinates. Presses, releases and wheel turns pass on to the window.
class Surface : public QLabel
{
    // Known by its own class, apart from the panels' text labels.
    Q_OBJECT

public:
    Surface(const QSize &size, RendererInterface *renderer, QWidget *parent);
    ~Surface() override;

    // Both replace the canvas (the old picture is lost) and fix the label to the size.
    void resizeCanvas(const QSize &size);
    void resizeCanvasTransparent(const QSize &size);
    // Fills the whole canvas with full transparency.
    void clearCanvas();
    // Puts the canvas on screen at the next paint of the label.
    void showCanvas();

    QPixmap &canvas() { return m_canvas; }
    QPainter &painter() { return *m_painter; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    // Drawn from the canvas itself: handing the label a copy would copy the whole
    // picture at every event, since the canvas's painter is always active.
    void paintEvent(QPaintEvent *event) override;

private:
    void replaceCanvas(const QSize &size, bool transparent);

    RendererInterface *m_renderer;
    QPixmap m_canvas;
    std::unique_ptr<QPainter> m_painter;
};
