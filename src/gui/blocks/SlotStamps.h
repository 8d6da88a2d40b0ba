#pragma once

#include <QHash>
#include <QImage>
#include <QPicture>
#include <QRect>
#include <QSize>
#include <QString>

#include <utility>

class QPainter;

// What the entry fields of slots look like, made once per text and size by the field
// the editor shows, so that a slot looks the same while it is edited and after. A field
// is a widget, which only the GUI thread may make: stamps made there beforehand let a
// picture of blocks be drawn on another thread.
class SlotStamps
{
public:
    // How slots reach the device: as pictures at the painter's scale (screens and
    // bitmaps), or as recordings of the field's own drawing, in which a slot's text stays
    // text (vector files and printers).
    enum class Look { Pictures, Drawn };
    // A slot's entry field: the text it shows, and its size.
    struct Field
    {
        QString text;
        QSize size;
    };

    SlotStamps(Look look, double scale);

    Look look() const { return m_look; }
    // How many device pixels a unit of block geometry covers, for pictures.
    double scale() const { return m_scale; }

    // Makes the stamp of a field, unless it is there already; whether it made one. On the
    // GUI thread only.
    bool add(const Field &slot);
    // The picture of a field that add() made; null when it made none or makes recordings.
    QImage picture(const QString &text, const QSize &size) const;
    // Draws the stamp of a field showing `text` over `area`, on any thread; false when
    // there is none.
    bool draw(QPainter &painter, const QString &text, const QRect &area) const;

private:
    // A slot's text and its size, width in the high half.
    using Key = std::pair<QString, quint64>;
    static Key key(const QString &text, const QSize &size);

    Look m_look;
    double m_scale;
    QHash<Key, QImage> m_pictures;
    QHash<Key, QPicture> m_recordings;
};
