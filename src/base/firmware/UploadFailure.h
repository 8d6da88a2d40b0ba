#pragma once

#include <QString>

// What avrdude's words about a failed upload mean for the student: what went wrong and
// what to do next.
class UploadFailure
{
public:
    // avrdude could not open the port; `reason` is the system's, as avrdude quotes it, empty
    // when it gave none.
    static QString portRefused(const QString &port, const QString &device, const QString &reason);
    // The board's bootloader did not answer on the port.
    static QString noAnswer(const QString &port, int boardIndex);
    // The board stopped speaking the bootloader's protocol in the middle of the upload.
    static QString brokenOff(const QString &port);
    // The board answered with the signature (six hexadecimal digits) of a chip that the
    // chosen board does not have.
    static QString otherChip(const QString &signature, int boardIndex);
};
