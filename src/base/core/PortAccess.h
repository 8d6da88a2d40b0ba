#pragma once

#include <QString>

// What this user may do with a serial port, and how to be let in when the port refuses.
class PortAccess
{
public:
    // By the rights this process has now, not those it started with.
    static bool mayReadAndWrite(const QString &device);
    // The port refused this user: the group that owns it, and the command that joins it.
    static QString noAccessText(const QString &portName, const QString &device);
};
