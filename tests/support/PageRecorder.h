#pragma once

#include <QList>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

// A printer that prints nothing but keeps what it is asked to draw, page by page: where
// each shape and text lands on its page, and whether the page shows all of it.
class PageRecorder : public QPagedPaintDevice
{
public:
    struct Drawn
    {
        QRectF area;
        QString text; // empty for a shape
        int corners = 0;
        // On the sheet, and a shape inside the clip.
        bool whole = true;
    };
    // An A4 sheet without its margins at the screen's resolution: 267 mm are 1009 pixels.
    static constexpr QSize sheet = QSize(718, 1009);

    PageRecorder();

    bool newPage() override;
    QPaintEngine *paintEngine() const override;

    QList<QList<Drawn>> pages{QList<Drawn>()};

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PageRecorder &device);
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override;
        void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override;
        void drawPath(const QPainterPath &path) override;
        void drawRects(const QRectF *rects, int count) override;
        void drawPixmap(const QRectF &area, const QPixmap &, const QRectF &) override;
        void drawTextItem(const QPointF &at, const QTextItem &item) override;

    private:
        void record(const QRectF &area, const QString &text, int corners);

        PageRecorder &m_device;
        QTransform m_transform;
        std::optional<QRectF> m_clip;
    };

    mutable Engine m_engine;
};
