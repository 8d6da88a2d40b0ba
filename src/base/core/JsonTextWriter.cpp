#include "JsonTextWriter.h"

#include <charconv>
#include <cstring>

namespace {

// Large enough to keep system calls few, small enough to stay below the size from which
// the allocator maps fresh pages for every request.
constexpr int chunkSize = 64 * 1024;

char hexDigit(uint value)
{
    return "0123456789abcdef"[value & 0xf];
}

char *writeUnicodeEscape(char *out, uint code)
{
    *out++ = '\\';
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = hexDigit(code >> shift);
    return out;
}

char *writeAsciiEscape(char *out, char letter)
{
    *out++ = '\\';
    *out++ = letter;
    return out;
}

// Escapes as Qt's writer does: quote, backslash and control characters; the latter by
// their short names where JSON has one.
char *writeAscii(char *out, ushort code)
{
    if (code >= 0x20 && code != '"' && code != '\\') {
        *out++ = char(code);
        return out;
    }
    switch (code) {
    case '"':
        return writeAsciiEscape(out, '"');
    case '\\':
        return writeAsciiEscape(out, '\\');
    case '\b':
        return writeAsciiEscape(out, 'b');
    case '\f':
        return writeAsciiEscape(out, 'f');
    case '\n':
        return writeAsciiEscape(out, 'n');
    case '\r':
        return writeAsciiEscape(out, 'r');
    case '\t':
        return writeAsciiEscape(out, 't');
    default:
        return writeUnicodeEscape(out, code);
    }
}

// UTF-8, as Qt's writer encodes; `in` follows `code` and moves past the low surrogate
// that completes a pair.
char *writeNonAscii(char *out, ushort code, const ushort *&in, const ushort *end)
{
    if (code < 0x800) {
        *out++ = char(0xc0 | code >> 6);
    } else if (!QChar::isSurrogate(code)) {
        *out++ = char(0xe0 | code >> 12);
        *out++ = char(0x80 | (code >> 6 & 0x3f));
    } else if (QChar::isHighSurrogate(code) && in != end && QChar::isLowSurrogate(*in)) {
        const uint point = QChar::surrogateToUcs4(code, *in++);
        *out++ = char(0xf0 | point >> 18);
        *out++ = char(0x80 | (point >> 12 & 0x3f));
        *out++ = char(0x80 | (point >> 6 & 0x3f));
        code = ushort(point);
    } else {
        // A surrogate without its partner has no UTF-8 form; Qt escapes it.
        return writeUnicodeEscape(out, code);
    }
    *out++ = char(0x80 | (code & 0x3f));
    return out;
}

} // namespace

JsonTextWriter::JsonTextWriter(Sink sink)
    : m_sink(std::move(sink))
{
    // Reserved, so that emptying the buffer after each chunk keeps its memory.
    m_buffer.reserve(chunkSize + chunkSize / 4);
}

void JsonTextWriter::beginObject()
{
    beginValue();
    open('{');
}

void JsonTextWriter::beginArray()
{
    beginValue();
    open('[');
}

void JsonTextWriter::beginArray(QLatin1String key)
{
    writeKey(key);
    open('[');
}

void JsonTextWriter::write(QLatin1String key, int value)
{
    writeKey(key);
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    m_buffer.append(digits, int(end.ptr - digits));
}

void JsonTextWriter::write(QLatin1String key, const QString &value)
{
    writeKey(key);
    writeString(value);
}

void JsonTextWriter::endObject()
{
    close('}');
    if (m_depth == 0)
        m_buffer.append('\n');
    if (m_buffer.size() >= chunkSize) {
        m_sink(m_buffer);
        m_buffer.resize(0);
    }
}

void JsonTextWriter::endArray()
{
    close(']');
}

void JsonTextWriter::finish()
{
    if (!m_buffer.isEmpty())
        m_sink(m_buffer);
    m_buffer.resize(0);
}

void JsonTextWriter::beginValue()
{
    if (!m_empty)
        m_buffer.append(",\n", 2);
    m_empty = false;
    writeIndent();
}

void JsonTextWriter::writeKey(QLatin1String key)
{
    beginValue();
    m_buffer.append('"');
    m_buffer.append(key.data(), key.size());
    m_buffer.append("\": ", 3);
}

void JsonTextWriter::open(char bracket)
{
    m_buffer.append(bracket);
    m_buffer.append('\n');
    ++m_depth;
    m_empty = true;
}

void JsonTextWriter::close(char bracket)
{
    --m_depth;
    if (!m_empty)
        m_buffer.append('\n');
    writeIndent();
    m_buffer.append(bracket);
    // The enclosing object or array holds at least the one just closed.
    m_empty = false;
}

void JsonTextWriter::writeIndent()
{
    const int size = m_buffer.size();
    m_buffer.resize(size + 4 * m_depth);
    std::memset(m_buffer.data() + size, ' ', size_t(4 * m_depth));
}

void JsonTextWriter::writeString(const QString &text)
{
    // At most six bytes for each UTF-16 unit (an escape), and the quotes.
    const int size = m_buffer.size();
    m_buffer.resize(size + 6 * text.size() + 2);
    char *out = m_buffer.data() + size;
    *out++ = '"';
    const ushort *in = text.utf16();
    const ushort *const end = in + text.size();
    while (in != end) {
        const ushort code = *in++;
        out = code < 0x80 ? writeAscii(out, code) : writeNonAscii(out, code, in, end);
    }
    *out++ = '"';
    m_buffer.resize(int(out - m_buffer.constData()));
}
