#include "JsonTextReader.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Qt's parser refuses documents nested deeper than this.
constexpr qsizetype nestingLimit = 1024;
// Qt's byte arrays cannot grow much beyond this; a single value that needs more is refused
// rather than left to fail an allocation.
constexpr qsizetype maxBuffered = qsizetype(1) << 30;

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that a scan through an object or array passes over: white space and the
// separators. Anything else begins a string, a bracket or a word.
const std::array<bool, 256> &separatorBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> bytes{};
        for (const char c : {' ', '\t', '\n', '\r', ',', ':'})
            bytes[uchar(c)] = true;
        return bytes;
    }();
    return table;
}

// The bytes that end a number or a word such as "true": what may follow a value, and
// what cannot belong to one.
const std::array<bool, 256> &wordEnds()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> bytes{};
        for (const char c : {' ', '\t', '\n', '\r', ',', ':', '"', '{', '}', '[', ']'})
            bytes[uchar(c)] = true;
        return bytes;
    }();
    return table;
}

// Follows a word byte by byte as Qt's parser reads a number or a literal, so that a word is
// refused at its first byte that neither can have there instead of being buffered whole
// first. Qt reads a number as an optional minus, a zero or a run of digits, an optional
// point with digits and an optional exponent with a sign and digits, every run possibly
// empty; whether that makes a number is for Qt to say once the word has ended.
class WordShape
{
public:
    // Whether the word may go on with `c`.
    bool admits(char c)
    {
        if (m_literal) {
            if (*m_literal == '\0' || *m_literal != c)
                return false;
            ++m_literal;
            return true;
        }
        if (m_part == Part::Start) {
            for (const char *literal : {"true", "false", "null"}) {
                if (c == literal[0]) {
                    m_literal = literal + 1;
                    return true;
                }
            }
        }
        m_part = next(m_part, c);
        return m_part != Part::None;
    }

private:
    enum class Part { Start, Minus, Zero, Integer, Fraction, Exponent, ExponentDigits, None };

    static Part next(Part part, char c)
    {
        const bool digit = c >= '0' && c <= '9';
        const bool exponent = c == 'e' || c == 'E';
        switch (part) {
        case Part::Start:
            if (c == '-')
                return Part::Minus;
            [[fallthrough]];
        case Part::Minus:
            if (c == '0')
                return Part::Zero;
            if (digit)
                return Part::Integer;
            [[fallthrough]];
        case Part::Zero:
            if (c == '.')
                return Part::Fraction;
            return exponent ? Part::Exponent : Part::None;
        case Part::Integer:
            if (digit)
                return Part::Integer;
            if (c == '.')
                return Part::Fraction;
            return exponent ? Part::Exponent : Part::None;
        case Part::Fraction:
            if (digit)
                return Part::Fraction;
            return exponent ? Part::Exponent : Part::None;
        case Part::Exponent:
            if (c == '-' || c == '+')
                return Part::ExponentDigits;
            [[fallthrough]];
        case Part::ExponentDigits:
            return digit ? Part::ExponentDigits : Part::None;
        case Part::None:
            break;
        }
        return Part::None;
    }

    Part m_part = Part::Start;
    // The rest of the literal the word began, once it began one.
    const char *m_literal = nullptr;
};

// An object or array being built from its members or elements, with the key it has in the
// object around it.
struct Building
{
    bool object;
    QString key;
    QJsonObject members;
    QJsonArray elements;

    void add(const QString &memberKey, const QJsonValue &value)
    {
        if (object)
            members.insert(memberKey, value);
        else
            elements.append(value);
    }
    QJsonValue value() const { return object ? QJsonValue(members) : QJsonValue(elements); }
};

bool isLiteral(const char *text, qsizetype size)
{
    const auto equals = [text, size](const char *literal) {
        return size == qsizetype(std::strlen(literal)) && std::memcmp(text, literal, size) == 0;
    };
    return equals("true") || equals("false") || equals("null");
}

// A string that Qt takes as it is: seven-bit bytes without escapes.
bool isPlainAscii(const char *text, qsizetype size)
{
    return std::none_of(text, text + size, [](char c) { return c == '\\' || uchar(c) >= 0x80; });
}

} // namespace

JsonTextReader::JsonTextReader(QIODevice &device, int chunkSize)
    : m_device(device)
    , m_chunkSize(std::max(chunkSize, 1))
{}

QJsonValue::Type JsonTextReader::nextType()
{
    if (hasError() || !m_valuePending)
        return QJsonValue::Undefined;
    beginDocument();
    const int c = peekPastSpace();
    if (c >= '0' && c <= '9')
        return QJsonValue::Double;
    switch (c) {
    case '{':
        return QJsonValue::Object;
    case '[':
        return QJsonValue::Array;
    case '"':
        return QJsonValue::String;
    case 't':
    case 'f':
        return QJsonValue::Bool;
    case 'n':
        return QJsonValue::Null;
    // Qt's parser reads a number from any of these, as in ".5".
    case '-':
    case '+':
    case '.':
    case 'e':
    case 'E':
        return QJsonValue::Double;
    default:
        return QJsonValue::Undefined;
    }
}

bool JsonTextReader::enterObject()
{
    if (startValue() != '{')
        return false;
    enter(true);
    return !hasError();
}

bool JsonTextReader::enterArray()
{
    if (startValue() != '[')
        return false;
    enter(false);
    return !hasError();
}

bool JsonTextReader::nextMember(QString &key)
{
    if (hasError())
        return false;
    if (m_open.empty() || !m_open.back().object)
        return fail(QStringLiteral("no object is open"));
    if (m_valuePending)
        skipValue();
    return !hasError() && advanceMember(&key);
}

bool JsonTextReader::nextElement()
{
    if (hasError())
        return false;
    if (m_open.empty() || m_open.back().object)
        return fail(QStringLiteral("no array is open"));
    if (m_valuePending)
        skipValue();
    return !hasError() && advanceElement();
}

void JsonTextReader::leave()
{
    if (hasError())
        return;
    if (m_open.empty()) {
        fail(QStringLiteral("nothing is open"));
        return;
    }
    // A loop over the levels rather than a recursion, so that no nesting exhausts the stack.
    const size_t depth = m_open.size();
    while (!hasError() && m_open.size() >= depth) {
        if (m_valuePending) {
            const int c = startValue();
            if (c == '{' || c == '[')
                enter(c == '{');
            else if (c >= 0)
                skipScalar();
        } else if (m_open.back().object) {
            advanceMember(nullptr);
        } else {
            advanceElement();
        }
    }
}

QJsonValue JsonTextReader::readValue()
{
    const int c = startValue();
    if (c < 0)
        return {};
    m_duplicateKeys.clear();
    const qsizetype end = scanValue(0);
    if (end < 0)
        return {};
    if (m_duplicateKeys.found())
        return build();
    const bool container = c == '{' || c == '[';
    const QJsonValue value = parse(end, !container);
    if (hasError())
        return {};
    m_pos += end;
    valueEnded();
    return container ? value : value.toArray().at(0);
}

QJsonArray JsonTextReader::readElements(int maxBytes)
{
    if (hasError())
        return {};
    if (m_open.empty() || m_open.back().object) {
        fail(QStringLiteral("no array is open"));
        return {};
    }
    if (startValue() < 0)
        return {};
    m_duplicateKeys.clear();
    qsizetype end = scanValue(0);
    int count = 1;
    while (end >= 0 && end < maxBytes) {
        qsizetype next = end;
        int c = byteAt(next);
        for (; isSpace(c); c = byteAt(next))
            ++next;
        if (c != ',')
            break;
        c = byteAt(++next);
        for (; isSpace(c); c = byteAt(next))
            ++next;
        // What cannot begin a value is left for nextElement() to report.
        if (c < 0 || c == ']' || c == '}' || c == ',' || c == ':')
            break;
        end = scanValue(next);
        ++count;
    }
    if (end < 0)
        return {};
    if (m_duplicateKeys.found())
        return buildElements(count);
    const QJsonValue elements = parse(end, true);
    if (hasError())
        return {};
    m_pos += end;
    m_valuePending = false;
    return elements.toArray();
}

void JsonTextReader::skipValue()
{
    const int c = startValue();
    if (c == '{' || c == '[') {
        enter(c == '{');
        leave();
    } else if (c >= 0) {
        skipScalar();
    }
}

bool JsonTextReader::ensure(qsizetype count)
{
    while (available() < count) {
        if (!fill())
            return false;
    }
    return true;
}

bool JsonTextReader::fill()
{
    if (m_deviceEnded || hasError())
        return false;
    // What was consumed goes; the value being scanned stays whole at the front.
    if (m_pos > 0) {
        m_dropped += m_pos;
        m_buffer.remove(0, int(m_pos));
        m_pos = 0;
    }
    const qsizetype kept = m_buffer.size();
    if (kept > maxBuffered)
        return fail(QJsonParseError::DocumentTooLarge);
    // After a long value the buffer gives back what it grew to.
    if (m_buffer.capacity() > 4 * qsizetype(m_chunkSize) && kept < m_chunkSize)
        m_buffer.squeeze();
    m_buffer.resize(int(kept + m_chunkSize));
    const qint64 count = m_device.read(m_buffer.data() + kept, m_chunkSize);
    m_buffer.resize(int(kept + std::max<qint64>(count, 0)));
    if (count > 0)
        return true;
    m_deviceEnded = true;
    if (count < 0)
        fail(QStringLiteral("cannot read: %1").arg(m_device.errorString()));
    return false;
}

int JsonTextReader::byteAt(qsizetype offset)
{
    if (offset >= available() && !ensure(offset + 1))
        return -1;
    return uchar(data()[offset]);
}

int JsonTextReader::peekPastSpace()
{
    for (;;) {
        const char *bytes = data();
        const qsizetype size = available();
        qsizetype k = 0;
        while (k < size && isSpace(bytes[k]))
            ++k;
        m_pos += k;
        if (k < size)
            return uchar(bytes[k]);
        if (!fill())
            return -1;
    }
}

void JsonTextReader::beginDocument()
{
    if (m_started)
        return;
    m_started = true;
    // Qt's parser passes over a UTF-8 byte order mark at the start.
    if (ensure(3) && std::memcmp(data(), "\xef\xbb\xbf", 3) == 0)
        m_pos += 3;
}

int JsonTextReader::startValue()
{
    if (hasError())
        return -1;
    if (!m_valuePending) {
        fail(QStringLiteral("no value stands next"));
        return -1;
    }
    beginDocument();
    const int c = peekPastSpace();
    if (c < 0) {
        fail(unterminated());
        return -1;
    }
    // A document is an object or an array.
    if (m_open.empty() && c != '{' && c != '[') {
        fail(QJsonParseError::IllegalValue);
        return -1;
    }
    return c;
}

void JsonTextReader::enter(bool object)
{
    if (qsizetype(m_open.size()) >= nestingLimit) {
        fail(QJsonParseError::DeepNesting);
        return;
    }
    ++m_pos;
    m_open.push_back({object, true});
    m_valuePending = false;
}

bool JsonTextReader::advanceMember(QString *key)
{
    int c = peekPastSpace();
    if (c == '}') {
        close();
        return false;
    }
    if (!m_open.back().empty) {
        if (c != ',')
            return fail(QJsonParseError::UnterminatedObject);
        ++m_pos;
        c = peekPastSpace();
        if (c == '}')
            return fail(QJsonParseError::MissingObject);
    }
    if (c != '"')
        return fail(QJsonParseError::UnterminatedObject);
    if (!readKey(key))
        return false;
    c = peekPastSpace();
    if (c != ':')
        return fail(c < 0 ? QJsonParseError::UnterminatedObject
                          : QJsonParseError::MissingNameSeparator);
    ++m_pos;
    m_open.back().empty = false;
    m_valuePending = true;
    return true;
}

bool JsonTextReader::advanceElement()
{
    int c = peekPastSpace();
    if (c == ']') {
        close();
        return false;
    }
    if (!m_open.back().empty) {
        if (c != ',')
            return fail(c < 0 ? QJsonParseError::UnterminatedArray
                              : QJsonParseError::MissingValueSeparator);
        ++m_pos;
        c = peekPastSpace();
        if (c == ']')
            return fail(QJsonParseError::MissingObject);
    }
    if (c < 0)
        return fail(QJsonParseError::UnterminatedArray);
    m_open.back().empty = false;
    m_valuePending = true;
    return true;
}

void JsonTextReader::close()
{
    ++m_pos;
    m_open.pop_back();
    valueEnded();
}

void JsonTextReader::valueEnded()
{
    m_valuePending = false;
    if (m_open.empty())
        checkTrailingSpace();
}

void JsonTextReader::checkTrailingSpace()
{
    if (peekPastSpace() >= 0)
        fail(QJsonParseError::GarbageAtEnd);
    m_finished = true;
}

qsizetype JsonTextReader::scanValue(qsizetype offset)
{
    const int c = byteAt(offset);
    if (c == '{' || c == '[')
        return scanContainer(offset);
    if (c == '"')
        return scanString(offset);
    const qsizetype end = scanWord(offset);
    if (end < 0)
        return -1;
    if (end == offset) {
        fail(c == '}' || c == ']' ? QJsonParseError::MissingObject : QJsonParseError::IllegalValue,
             offset);
        return -1;
    }
    return end;
}

qsizetype JsonTextReader::scanContainer(qsizetype offset)
{
    const QJsonParseError::ParseError unterminated = data()[offset] == '{'
                                                             ? QJsonParseError::UnterminatedObject
                                                             : QJsonParseError::UnterminatedArray;
    const std::array<bool, 256> &separators = separatorBytes();
    const qsizetype outer = qsizetype(m_open.size());
    qsizetype depth = 0;
    qsizetype k = offset;
    for (;;) {
        if (k >= available() && !ensure(k + 1)) {
            fail(unterminated, k);
            return -1;
        }
        const char *bytes = data();
        const qsizetype size = available();
        while (k < size && separators[uchar(bytes[k])])
            ++k;
        if (k == size)
            continue;
        switch (bytes[k]) {
        case '"': {
            const qsizetype end = scanString(k);
            if (end > 0)
                m_duplicateKeys.string(data() + k + 1, end - k - 2);
            k = end;
            break;
        }
        case '{':
        case '[':
            // The depth is counted here, as the bytes go by, so that no nesting recurses.
            if (++depth + outer > nestingLimit) {
                fail(QJsonParseError::DeepNesting, k);
                return -1;
            }
            m_duplicateKeys.open(bytes[k] == '{');
            ++k;
            break;
        case '}':
        case ']':
            m_duplicateKeys.close();
            ++k;
            if (--depth == 0)
                return k;
            break;
        default:
            // A number or a literal, refused at its first byte that cannot belong to one.
            k = scanWord(k);
            m_duplicateKeys.scalar();
        }
        if (k < 0)
            return -1;
    }
}

qsizetype JsonTextReader::scanString(qsizetype offset)
{
    qsizetype k = offset + 1;
    for (;;) {
        if (k >= available() && !ensure(k + 1)) {
            fail(QJsonParseError::UnterminatedString, offset);
            return -1;
        }
        const char *bytes = data();
        const auto *quote
                = static_cast<const char *>(std::memchr(bytes + k, '"', size_t(available() - k)));
        if (!quote) {
            k = available();
            continue;
        }
        // A quote is escaped by an odd run of backslashes before it; the opening quote
        // ends the run at the latest.
        const qsizetype at = quote - bytes;
        qsizetype backslashes = 0;
        while (bytes[at - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at + 1;
        k = at + 1;
    }
}

qsizetype JsonTextReader::scanWord(qsizetype offset)
{
    const std::array<bool, 256> &ends = wordEnds();
    WordShape shape;
    qsizetype k = offset;
    for (;;) {
        // The end of the text ends a word too; what should have followed is missed later.
        if (k >= available() && !ensure(k + 1))
            return k;
        const char *bytes = data();
        const qsizetype size = available();
        for (; k < size && !ends[uchar(bytes[k])]; ++k) {
            if (!shape.admits(bytes[k])) {
                fail(QJsonParseError::IllegalValue, k);
                return -1;
            }
        }
        if (k < size)
            return k;
    }
}

void JsonTextReader::skipScalar()
{
    const bool string = data()[0] == '"';
    const qsizetype end = string ? scanString(0) : scanValue(0);
    if (end < 0)
        return;
    // Qt is asked only about what cannot be told at a glance.
    const bool plain = string ? isPlainAscii(data() + 1, end - 2) : isLiteral(data(), end);
    if (!plain)
        parse(end, true);
    if (hasError())
        return;
    m_pos += end;
    valueEnded();
}

QJsonValue JsonTextReader::build()
{
    // The containers being built, the innermost last. A loop rather than a recursion, so
    // that no nesting exhausts the stack.
    std::vector<Building> open;
    QString key;
    for (;;) {
        const int c = startValue();
        if (c == '{' || c == '[') {
            enter(c == '{');
            open.push_back({c == '{', key, {}, {}});
        } else {
            const QJsonValue value = readValue();
            if (open.empty())
                return value;
            open.back().add(key, value);
        }
        if (hasError())
            return {};
        // On to the next value, finishing the containers that end before it.
        while (!(open.back().object ? advanceMember(&key) : advanceElement())) {
            if (hasError())
                return {};
            const Building done = std::move(open.back());
            open.pop_back();
            if (open.empty())
                return done.value();
            open.back().add(done.key, done.value());
        }
    }
}

QJsonArray JsonTextReader::buildElements(int count)
{
    QJsonArray elements;
    for (int i = 0; i < count && (i == 0 || nextElement()); ++i)
        elements.append(build());
    if (hasError())
        return {};
    return elements;
}

QJsonValue JsonTextReader::parse(qsizetype size, bool wrap)
{
    QJsonParseError error{};
    QJsonDocument document;
    if (wrap) {
        QByteArray text;
        text.reserve(int(size + 2));
        text += '[';
        text.append(data(), int(size));
        text += ']';
        document = QJsonDocument::fromJson(text, &error);
    } else {
        document = QJsonDocument::fromJson(QByteArray::fromRawData(data(), int(size)), &error);
    }
    if (error.error != QJsonParseError::NoError) {
        fail(error.error, std::max<qsizetype>(error.offset - (wrap ? 1 : 0), 0));
        return {};
    }
    if (document.isObject())
        return document.object();
    return document.array();
}

bool JsonTextReader::readKey(QString *key)
{
    const qsizetype end = scanString(0);
    if (end < 0)
        return false;
    if (isPlainAscii(data() + 1, end - 2)) {
        if (key)
            *key = QString::fromLatin1(data() + 1, int(end - 2));
    } else {
        const QJsonValue value = parse(end, true);
        if (hasError())
            return false;
        if (key)
            *key = value.toArray().at(0).toString();
    }
    m_pos += end;
    return true;
}

bool JsonTextReader::fail(QJsonParseError::ParseError error, qsizetype offset)
{
    QJsonParseError parseError{};
    parseError.error = error;
    return fail(parseError.errorString(), offset);
}

bool JsonTextReader::fail(const QString &text, qsizetype offset)
{
    // The first error is the one that explains the others.
    if (hasError())
        return false;
    m_errorString = text;
    m_errorOffset = m_dropped + m_pos + offset;
    return false;
}

QJsonParseError::ParseError JsonTextReader::unterminated() const
{
    if (m_open.empty())
        return QJsonParseError::IllegalValue;
    return m_open.back().object ? QJsonParseError::UnterminatedObject
                                : QJsonParseError::UnterminatedArray;
}
