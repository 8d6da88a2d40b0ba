/*
 * Reads the title from the window's QWindow, which winId() brings into being first.
 */
#include "WindowTitle.h"

#include <QWidget>
#include <QWindow>

QString shownTitle(QWidget &window)
{
    window.winId();
    return window.windowHandle()->title();
}
