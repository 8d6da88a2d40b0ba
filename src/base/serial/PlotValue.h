#pragma once

#include <QString>
#include <QVector>

// One number of a line that the board printed, with the label of its series: the name
// printed before it, or its position among the numbers of the line when it has none.
struct PlotValue
{
    QString label;
    double value = 0;
};

// The numbers of one line, in the order they were printed.
using PlotLine = QVector<PlotValue>;
