#include "SlotStamps.h"

#include "ArgLineEdit.h"
#include "BlockMetrics.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <algorithm>

SlotStamps::SlotStamps(Look look, double scale)
    : m_look(look)
    , m_scale(scale)
{}

SlotStamps::Key SlotStamps::key(const QString &text, const QSize &size)
{
    return {text, quint64(quint32(size.width())) << 32 | quint32(size.height())};
}

bool SlotStamps::add(const Field &slot)
{
    Q_ASSERT_X(QThread::currentThread() == QCoreApplication::instance()->thread(),
               "SlotStamps::add",
               "an entry field is a widget, which only the GUI thread may make");
    const Key stamp = key(slot.text, slot.size);
    if (m_look == Look::Pictures) {
        if (m_pictures.contains(stamp))
            return false;
        // Made at the device's size and drawn back at the block's, so it stays sharp; below
        // 100 % a field has no room for its text, so it is made at 100 % and shrunk.
        const double scale = std::max(1.0, m_scale);
        ArgLineEdit field(slot.text, scale);
        field.setFixedSize(BlockMetrics::scaled(slot.size, scale));
        QImage picture = field.grab().toImage();
        picture.setDevicePixelRatio(scale);
        m_pictures.insert(stamp, picture);
        return true;
    }
    if (m_recordings.contains(stamp))
        return false;
    ArgLineEdit field(slot.text);
    field.setFont(BlockMetrics::withFoundFamily(field.font()));
    field.setFixedSize(slot.size);
    QPicture recording;
    QPainter painter(&recording);
    field.render(&painter, QPoint());
    painter.end();
    m_recordings.insert(stamp, recording);
    return true;
}

QImage SlotStamps::picture(const QString &text, const QSize &size) const
{
    return m_pictures.value(key(text, size));
}

bool SlotStamps::draw(QPainter &painter, const QString &text, const QRect &area) const
{
    const Key stamp = key(text, area.size());
    if (m_look == Look::Pictures) {
        const auto picture = m_pictures.constFind(stamp);
        if (picture == m_pictures.constEnd())
            return false;
        painter.drawImage(area.topLeft(), *picture);
        return true;
    }
    const auto recording = m_recordings.constFind(stamp);
    if (recording == m_recordings.constEnd())
        return false;
    // The field was recorded on a fresh painter, whose pen and brush it relies on. A
    // recording grows with the device's resolution, which the painter's scale already
    // stands for.
    painter.save();
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.translate(area.topLeft());
    const QPaintDevice &device = *painter.device();
    painter.scale(double(recording->logicalDpiX()) / device.logicalDpiX(),
                  double(recording->logicalDpiY()) / device.logicalDpiY());
    painter.drawPicture(QPoint(), *recording);
    painter.restore();
    return true;
}
