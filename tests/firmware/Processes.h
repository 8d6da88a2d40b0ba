#pragma once

#include <QByteArray>
#include <QList>

// What the tests see of the computer's processes, read from /proc.

// Whether the process runs; a zombie that nobody has reaped yet has ended.
bool processRuns(qint64 pid);
// The running processes whose command line contains every one of `words`.
QList<qint64> runningProcesses(const QList<QByteArray> &words);
// The process that started it, or -1 when it is unknown.
qint64 parentOf(qint64 pid);
// Those of runningProcesses(words) that this process started, directly or through others:
// tests running side by side must not count each other's.
QList<qint64> ownProcesses(const QList<QByteArray> &words);
