/*
 * Builds Intel HEX text from raw instruction words, one record at a time.
 */
#include "IntelHexText.h"

QByteArray hexRecord(quint16 address, quint8 type, const QByteArray &data)
{
    QByteArray bytes;
    bytes.append(char(data.size()));
    bytes.append(char(address >> 8));
    bytes.append(char(address & 0xff));
    bytes.append(char(type));
    bytes.append(data);
    quint8 sum = 0;
    for (const char byte : qAsConst(bytes))
        sum = quint8(sum + quint8(byte));
    // The two's complement makes all the record's bytes add up to 0 modulo 256: the end record
    // sums to 01, so its checksum is FF and it reads :00000001FF.
    bytes.append(char(quint8(-sum)));
    return ':' + bytes.toHex().toUpper();
}

QByteArray intelHex(const QVector<quint16> &words, quint16 origin)
{
    QByteArray code;
    for (const quint16 word : words) {
        // Low byte first: the word 0x940C becomes 0C 94.
        code.append(char(word & 0xff));
        code.append(char(word >> 8));
    }
    QByteArray text;
    for (int at = 0; at < code.size(); at += 16)
        text += hexRecord(quint16(origin + at), 0, code.mid(at, 16)) + '\n';
    return text + hexRecord(0, 1, QByteArray()) + '\n';
}
