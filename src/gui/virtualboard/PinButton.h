#pragma once

#include <QAbstractButton>

// The push button beside a digital input's switch, drawn as a tactile button: down while
// the mouse button or, with the focus, the space bar is held. It comes up whenever the
// pointer leaves it, it loses the focus, its window goes to the background or it is hidden
// or disabled, so that it never stays stuck down.
class PinButton : public QAbstractButton
{
    Q_OBJECT

public:
    PinButton(int pin, QWidget *parent);

    int pin() const { return m_pin; }
    bool isHeld() const { return m_held; }

    QSize sizeHint() const override;

signals:
    void heldChanged(int pin, bool held);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followDown();

    int m_pin;
    bool m_held = false;
};
