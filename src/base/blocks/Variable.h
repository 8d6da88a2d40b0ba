#pragma once

#include <QColor>
#include <QString>

// One user variable or hardware object, with the place of its block in the palette.
struct Variable
{
    int category = 0;
    int index = 0;
    int line = 0;
    int type = 0;
    QString name;
    QString identifier;
    QColor colour;
};
