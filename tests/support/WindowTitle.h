#pragma once

#include <QString>

class QWidget;

// The title as the desktop shows it: with the asterisk of unsaved changes where the
// window's title asks for it, or without. The window gets its platform window for it.
QString shownTitle(QWidget &window);
