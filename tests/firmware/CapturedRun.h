#pragma once

#include <QByteArray>
#include <QString>

// What the real toolchain printed in a run, captured in tests/fixtures/compiler, without its
// closing "upload_script_finished" line: the stand-in prints that as a chunk of its own, as
// the toolchain does.
QByteArray capturedRun(const QString &name);
