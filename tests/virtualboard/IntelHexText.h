#pragma once

#include <QByteArray>
#include <QVector>

// Intel HEX text for the simulator's tests, written here rather than by the toolchain so
// that a firmware of a few hand-assembled instructions, or a file damaged on purpose, is
// exactly what the test says.

// One record, its checksum computed: ":LLAAAATT<data>CC".
QByteArray hexRecord(quint16 address, quint8 type, const QByteArray &data);
// A firmware of these instruction words from byte address `origin`, sixteen bytes a record,
// and its end record; each line ends with a line feed.
QByteArray intelHex(const QVector<quint16> &words, quint16 origin = 0);
