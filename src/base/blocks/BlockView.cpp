/*
 * Builds a view record from its colour, with nothing measured yet.
 */
#include "BlockView.h"

BlockView::BlockView(const QColor &colour)
    : mainColor(colour)
{}
