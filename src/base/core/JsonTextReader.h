#pragma once

#include "DuplicateKeys.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <vector>

class QIODevice;

// Reads a JSON document from a device piece by piece, so that a large document is never
// held whole, neither as text nor as Qt's values: the caller walks its objects and arrays
// and reads the values it wants whole, as Qt's values. Whatever the caller reads or skips,
// every byte passed is checked, so that a text which QJsonDocument::fromJson rejects ends
// in an error here too; the values read are the ones Qt reads.
//
// The reader stands before a value at the start (the document), after nextMember() and
// after nextElement(). That value is read with readValue(), skipped with skipValue() or
// entered with enterObject() or enterArray(); a value that the caller passes over is
// skipped. After an error every call does nothing and returns false or an empty value.
//
// Qt's parser leaks the dropped value of a duplicate key (see DuplicateKeys), so an object
// or array that has one is built here member by member instead, a later member replacing
// an earlier one of its name as in Qt's object; only its numbers, strings and literals go
// to Qt.
class JsonTextReader
{
public:
    static constexpr int defaultChunkSize = 1024 * 1024;

    // Reads the device `chunkSize` bytes at a time; a read that gives nothing ends the
    // text. It holds a chunk and the value being read, never the whole text; a number or
    // literal is refused at its first byte that cannot belong to one, not held first.
    explicit JsonTextReader(QIODevice &device, int chunkSize = defaultChunkSize);

    // The type of the value the reader stands before: Undefined when it stands before
    // none, or before a byte that cannot begin one.
    QJsonValue::Type nextType();

    // Enters the value the reader stands before; false, with nothing read, when it is not
    // an object (an array).
    bool enterObject();
    bool enterArray();
    // Moves to the next member of the object entered last and gives its key; false when
    // the object ends, which leaves it.
    bool nextMember(QString &key);
    // Moves to the next element of the array entered last; false when the array ends,
    // which leaves it.
    bool nextElement();
    // Skips the rest of the object or array entered last and leaves it.
    void leave();

    QJsonValue readValue();
    // The element the reader stands before and those that follow it in the same array
    // while the ones taken span less than `maxBytes` of the text; the reader then stands
    // after the last of them. Many small values cost one parse instead of one each.
    QJsonArray readElements(int maxBytes);
    void skipValue();

    // The whole document was read and found well formed: its outermost value was left
    // or read, and nothing but white space follows it.
    bool atEnd() const { return m_finished && !hasError(); }
    bool hasError() const { return !m_errorString.isEmpty(); }
    QString errorString() const { return m_errorString; }
    // Where in the device's text the error was found.
    qint64 errorOffset() const { return m_errorOffset; }

private:
    struct Level
    {
        bool object;
        bool empty;
    };

    // The bytes not yet consumed, at least `count` of them unless the text ends first.
    bool ensure(qsizetype count);
    bool fill();
    qsizetype available() const { return m_buffer.size() - m_pos; }
    const char *data() const { return m_buffer.constData() + m_pos; }
    // The byte `offset` bytes ahead, or -1 after the end of the text.
    int byteAt(qsizetype offset);
    int peekPastSpace();
    void beginDocument();

    // The first byte of the value the reader stands before, or -1 after an error.
    int startValue();
    void enter(bool object);
    bool advanceMember(QString *key);
    bool advanceElement();
    void close();
    void valueEnded();
    void checkTrailingSpace();

    // The end of the value beginning `offset` bytes ahead, or -1 after an error.
    qsizetype scanValue(qsizetype offset);
    qsizetype scanContainer(qsizetype offset);
    qsizetype scanString(qsizetype offset);
    qsizetype scanWord(qsizetype offset);
    void skipScalar();
    // The value ahead, its objects and arrays built from their members and elements; and
    // the `count` elements ahead, each built so.
    QJsonValue build();
    QJsonArray buildElements(int count);
    // Qt's value of the `size` bytes ahead: a container, or scalars that `wrap` puts into
    // an array.
    QJsonValue parse(qsizetype size, bool wrap);
    bool readKey(QString *key);

    bool fail(QJsonParseError::ParseError error, qsizetype offset = 0);
    bool fail(const QString &text, qsizetype offset = 0);
    QJsonParseError::ParseError unterminated() const;

    QIODevice &m_device;
    const int m_chunkSize;
    QByteArray m_buffer;
    // The consumed bytes at the front of the buffer, and those dropped before it.
    qsizetype m_pos = 0;
    qint64 m_dropped = 0;
    bool m_deviceEnded = false;
    bool m_started = false;
    bool m_valuePending = true;
    bool m_finished = false;
    std::vector<Level> m_open;
    DuplicateKeys m_duplicateKeys;
    QString m_errorString;
    qint64 m_errorOffset = -1;
};
