#include "PinButton.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb bodyRgb = 0xff2b2e33;
constexpr QRgb capRgb = 0xff4a4f57;
constexpr QRgb capDownRgb = 0xff1c1e22;
constexpr QRgb rimRgb = 0xffaab1ba;
constexpr QRgb focusRgb = 0xff2f8cff;

} // namespace

PinButton::PinButton(int pin, QWidget *parent)
    : QAbstractButton(parent)
    , m_pin(pin)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Кнопка на пине %1: нажата, пока её держат мышью или пробелом").arg(pin));
    setAccessibleName(tr("Кнопка на пине %1").arg(pin));
}

QSize PinButton::sizeHint() const
{
    return QSize(16, 16);
}

// QAbstractButton lets go of a button held with the space bar when the focus leaves it
// without saying so, and knows nothing of a window that goes to the background while the
// mouse holds it: every event is followed by a look at whether the button is down.
bool PinButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::FocusOut:
        setDown(false);
        break;
    default:
        break;
    }
    const bool handled = QAbstractButton::event(event);
    followDown();
    return handled;
}

void PinButton::followDown()
{
    const bool down = isDown() && isEnabled();
    if (down == m_held)
        return;
    m_held = down;
    emit heldChanged(m_pin, down);
}

void PinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height()) - 1.0;
    QRectF body(0, 0, side, side);
    body.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(QColor(rimRgb), std::max(1.0, side / 16)));
    painter.setBrush(QColor(bodyRgb));
    painter.drawRoundedRect(body, side / 8, side / 8);
    // A button held down sinks into its body.
    const double cap = side * (m_held ? 0.26 : 0.32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_held ? capDownRgb : capRgb).lighter(isEnabled() ? 100 : 130));
    painter.drawEllipse(body.center(), cap, cap);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(focusRgb), std::max(1.5, side / 10)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(body.adjusted(1, 1, -1, -1), side / 8, side / 8);
    }
}
