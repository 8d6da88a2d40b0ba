#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// How much of the board's program memory a compiled program takes, as the build reports it.
struct ProgramSize
{
    qint64 used = 0;
    qint64 maximum = 0;

    // The size report in a build's output, if the output holds one.
    static std::optional<ProgramSize> find(const QByteArray &output);
    // A number of bytes in groups of three digits, as the interface language writes them:
    // "32 256" with a space that never breaks a line in Russian, "32,256" in English.
    static QString grouped(qint64 bytes);
};
