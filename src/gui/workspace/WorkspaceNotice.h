#pragma once

#include <QFrame>
#include <QTimer>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QToolButton;

// A short word to the student over the workspace that asks for no answer: a small box
// in a corner that fades away by itself after a while, or closes with its button. A new
// word replaces the one shown.
class WorkspaceNotice : public QFrame
{
    Q_OBJECT

public:
    explicit WorkspaceNotice(QWidget *parent);

    // Shows `text` at the bottom left of `area` (the parent's coordinates).
    void tell(const QString &text, const QRect &area);
    QString text() const;
    QToolButton *closeButton() const { return m_close; }

    // What the timer does once the notice has been read: it fades, then hides.
    void fadeOut();

    // How long a notice stays before it fades, and how long the fading takes.
    static constexpr int shownMs = 6000;
    static constexpr int fadeMs = 400;

private:
    QLabel *m_label;
    QToolButton *m_close;
    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fading;
    QTimer m_timer;
};
