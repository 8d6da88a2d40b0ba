#pragma once

#include <QString>
#include <QStringList>

// The boards a sketch can be built for and the programmers that upload it, in the
// order the run panel lists them.

const QStringList &boardNames();
const QStringList &programmerNames();
// The programmer proposed for a board index; "Arduino" for an unknown index.
QString recommendedProgrammer(int boardIndex);
// The sketch's board define: the display name in upper case, with blanks and hyphens
// turned into underscores ("Arduino Nano 328" gives ARDUINO_NANO_328).
QString boardDefine(const QString &boardName);
// The port name of the program's virtual board, as the toolchain knows it and as it is
// remembered; it names no device.
QString virtualBoardPort();
