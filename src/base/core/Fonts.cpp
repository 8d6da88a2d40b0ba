#include "Fonts.h"

#include <QFont>

#include <algorithm>

QFont courierFont(int pointSize)
{
    QFont font(QStringLiteral("Courier"));
    // Where no Courier is installed, another fixed-pitch font stands in.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(std::max(1, pointSize));
    return font;
}
