#pragma once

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
// Whether `path` is still the FIFO or device it was made as.
bool isSpecial(const QString &path);

// Runs `work` in a forked copy of this test process and answers its result (0 to 255), or
// nothing when it has not ended within `timeoutMs`; the copy is then killed.
std::optional<int> resultInChild(const std::function<int()> &work, int timeoutMs = 30000);
