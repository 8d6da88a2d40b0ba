#pragma once

class QFont;

// The fixed-pitch font of the text areas that show code, compiler errors and what the board
// prints; never smaller than one point.
QFont courierFont(int pointSize);
