#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <functional>

// Writes a JSON document piece by piece, byte for byte as QJsonDocument::toJson with the
// Indented format writes the same document, without building the document first (which
// costs more than writing it). The caller writes the keys of each object in the order
// Qt keeps them, sorted by their UTF-16 code units, and only plain ASCII keys.
// The text goes to the sink in chunks of a few dozen kilobytes, and the rest on finish().
class JsonTextWriter
{
public:
    using Sink = std::function<void(const QByteArray &chunk)>;

    explicit JsonTextWriter(Sink sink);

    // The document itself, or the next value of the enclosing array.
    void beginObject();
    void beginArray();
    // Members of the enclosing object.
    void beginArray(QLatin1String key);
    void write(QLatin1String key, int value);
    void write(QLatin1String key, const QString &value);

    void endObject();
    void endArray();
    void finish();

private:
    void beginValue();
    void writeKey(QLatin1String key);
    void open(char bracket);
    void close(char bracket);
    void writeIndent();
    void writeString(const QString &text);

    Sink m_sink;
    QByteArray m_buffer;
    int m_depth = 0;
    // Whether the innermost open object or array has no member yet.
    bool m_empty = true;
};
