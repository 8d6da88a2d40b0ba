/*
 * Takes a message through showing, waiting, fading and hiding without blocking the program.
 * Telling a text resets what an earlier notice left behind, places the box and starts a one-shot
 * timer; its timeout starts the opacity animation, and the animation's end hides the box. The
 * close button ends this sequence at either stage.
 */
#include "WorkspaceNotice.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QToolButton>

#include <algorithm>

namespace {

// From the workspace's edges, and the widest a notice grows before it wraps.
constexpr int margin = 12;
constexpr int widest = 460;

} // namespace

WorkspaceNotice::WorkspaceNotice(QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(this))
    , m_close(new QToolButton(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fading(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setObjectName(QStringLiteral("workspaceNotice"));
    setStyleSheet(QStringLiteral("#workspaceNotice { background: rgba(20, 20, 20, 225);"
                                 " border: 1px solid rgb(110, 110, 110); border-radius: 6px; }"
                                 "#workspaceNotice QLabel { color: rgb(240, 240, 240); }"
                                 "#workspaceNotice QToolButton { color: rgb(200, 200, 200);"
                                 " border: none; padding: 0 2px; }"));
    m_label->setWordWrap(true);
    m_close->setText(QStringLiteral("\u2715"));
    m_close->setToolTip(tr("Закрыть"));
    m_close->setAccessibleName(tr("Закрыть"));
    m_close->setCursor(Qt::ArrowCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 4, 6);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    layout->addWidget(m_close, 0, Qt::AlignTop);
    setGraphicsEffect(m_opacity);
    m_fading->setDuration(fadeMs);
    m_fading->setStartValue(1.0);
    m_fading->setEndValue(0.0);
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &WorkspaceNotice::fadeOut);
    // This signal comes only when the fade runs to its end, not when it is stopped early.
    connect(m_fading, &QPropertyAnimation::finished, this, &QWidget::hide);
    connect(m_close, &QToolButton::clicked, this, [this] {
        m_timer.stop();
        m_fading->stop();
        hide();
    });
    hide();
}

void WorkspaceNotice::tell(const QString &text, const QRect &area)
{
    // Stopping a fade midway leaves the opacity where it was, so it is set back to full by hand.
    m_fading->stop();
    m_opacity->setOpacity(1);
    m_label->setText(text);
    // A wrapping label would take the narrowest width it can: a short word stays on one
    // line, a long one wraps at the widest.
    m_label->setFixedWidth(std::min(m_label->fontMetrics().horizontalAdvance(text) + 2, widest));
    // The new size must be settled before the move, which uses the height: with the area's bottom
    // at 599 and a height of 40, the top lands at 547.
    adjustSize();
    move(area.left() + margin, area.bottom() - margin - height());
    show();
    raise();
    // Starting a timer that is already running restarts it, so a replacing text gets its full
    // time.
    m_timer.start();
}

QString WorkspaceNotice::text() const
{
    return m_label->text();
}

void WorkspaceNotice::fadeOut()
{
    m_timer.stop();
    // A hidden notice has nothing to fade, and a fade under way is left to finish.
    if (!isHidden() && m_fading->state() != QAbstractAnimation::Running)
        m_fading->start();
}
