#pragma once

#include <QString>

class QFile;

// Where the program expects a file, a user or the system may have put something else. A
// FIFO blocks whoever opens it until someone writes into it, a device such as /dev/zero
// never ends, and a file replaced by renaming over it (an atomic save) would replace the
// device itself.

// Whether `path` leads to something that exists and is neither a regular file nor a
// folder: a FIFO, a device, a terminal or a socket.
bool isSpecialFile(const QString &path);

// Opens `file` for reading, unless its name leads to something that is no regular file;
// whether it could.
bool openRegularFile(QFile &file);
