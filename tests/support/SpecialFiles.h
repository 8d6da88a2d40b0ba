#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// FIFOs and devices where the program expects files, and a way to try what might block on
// them without blocking the test.

// A FIFO at `path`.
bool makeFifo(const QString &path);
// A device at `path` that works like `device` (such as "/dev/zero"): a device file of the
// same kind when the test runs as root, otherwise a link to the device. Renaming over the
// link cannot reach the system's device without root, and renaming over the copy cannot
// reach it at all.
bool makeDevice(const QString &path, const QString &device);
// One kind of special file that the tables try: a FIFO or an endless device, itself or
// through a link.
struct SpecialFileKind
{
    const char *name;
    QString device; // empty: a FIFO
    bool linked;
};
// Every kind, one row each in the tables of what must refuse them all.
QList<SpecialFileKind> specialFileKinds();

// What the special-file tables make at `path`: a FIFO when `device` is empty, otherwise a
// device like it. With `linked`, `path` is a symbolic link instead, to a FIFO made beside it
// or to the system's device itself, which must be refused exactly as the file it leads to.
bool makeSpecialFile(const QString &path, const QString &device, bool linked);
// Whether `path` is still the FIFO or device it was made as (or still leads to it).
bool isSpecial(const QString &path);

// Runs `work` in a forked copy of this test process and answers its result (0 to 255), or
// nothing when it has not ended within `timeoutMs`; the copy is then killed.
std::optional<int> resultInChild(const std::function<int()> &work, int timeoutMs = 30000);
