#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <memory>

class Surface;
class QWidget;

// One side panel: a tab with an icon at the right edge of the window and, while open,
// a coloured body holding the panel's own widgets. The widgets belong to the host widget
// (the window's central widget); a panel destroyed before its host takes them along.
class UI_Panel : public QObject
{
    Q_OBJECT

public:
    struct Tab
    {
        QString iconPath;
        int iconSize;
        QPoint iconOffset;
        int topBase;
        // What the tab's tooltip calls the panel.
        QString name;
    };

    UI_Panel(Surface *background, QWidget *host, const Tab &tab, const QColor &colour, int width);
    ~UI_Panel() override;

    virtual void paint();
    virtual void layoutWidgets();

    void drawTab();
    void setWidgetsVisible(bool visible);
    // Whether the point (panel-surface coordinates) lies strictly inside the tab.
    bool tabContains(const QPoint &point) const;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int tabTop() const { return m_tabTop; }
    const QString &name() const { return m_name; }

protected:
    // The panel has just been opened or closed.
    virtual void openChanged(bool open);

    // Puts a widget of the panel's body into the window, which owns it from then on.
    template<typename W>
    W *addWidget(std::unique_ptr<W> widget)
    {
        W *raw = widget.get();
        adoptWidget(std::move(widget));
        return raw;
    }

    Surface &background() const { return *m_background; }
    // The widget the panel's widgets live in.
    QWidget *host() const { return m_host; }
    QSize size() const { return m_size; }

private:
    void adoptWidget(std::unique_ptr<QWidget> widget);

    Surface *m_background;
    QWidget *m_host;
    QPixmap m_icon;
    QPoint m_iconOffset;
    bool m_open = false;
    int m_tabSize;
    int m_tabTop;
    QString m_name;
    QColor m_openColour;
    QColor m_closedColour;
    int m_width;
    QSize m_size;
    // Cleared by Qt when the host deletes a widget first.
    QList<QPointer<QWidget>> m_widgets;
};
