/*
 * Turns raw bytes of the board's data memory into the names and values of a watch list. The
 * constructor pairs program variables with their symbols, and one round of reading then runs in a
 * fixed order: variableRanges says what to read, takeVariables stores the bytes and answers with
 * the texts that Strings point to, takeTexts stores those, and entries formats the result. No
 * memory is read here; the caller fetches each set of ranges and hands it back.
 */
#include "WatchList.h"

#include "base/blocks/TypeNames.h"

#include <QtEndian>

#include <algorithm>

namespace {

// An Arduino String on the AVR: the text's address, its capacity and its length, 16 bits
// each, least significant byte first.
constexpr int stringSize = 6;
constexpr int stringLengthOffset = 4;
// A longer text is shown cut, with an ellipsis. A String's length is in bytes of UTF-8, up
// to four a character: as many are read as the longest text shown can take.
constexpr int longestText = 64;
constexpr int longestTextBytes = 4 * longestText;

bool isWatchable(int type)
{
    return type == TypeNames::Int || type == TypeNames::Float || type == TypeNames::Number
           || type == TypeNames::Bool || type == TypeNames::String || type == TypeNames::Char;
}

// The caller makes sure that two bytes are there at `offset`; nothing is checked here.
quint16 word(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

} // namespace

WatchList::WatchList(const QList<Variable> &variables, const SymbolTable &symbols)
{
    // A variable without a symbol in data memory, or of a type that has no display, is left out of
    // the list.
    for (const Variable &variable : variables) {
        const SymbolTable::Variable *symbol = symbols.variable(variable.identifier);
        if (symbol && isWatchable(variable.type))
            m_watched.append({variable.name, variable.type, symbol->address, symbol->size, {}});
    }
}

WatchList::Ranges WatchList::variableRanges() const
{
    Ranges ranges;
    for (const Watched &watched : m_watched)
        ranges.append({watched.address, watched.size});
    return ranges;
}

WatchList::Ranges WatchList::takeVariables(const Memory &memory)
{
    Ranges texts;
    for (Watched &watched : m_watched) {
        // A range counts only if both address and size match what was asked for; otherwise the
        // bytes of the last round stay.
        for (const auto &range : memory) {
            if (range.first == watched.address && range.second.size() == watched.size)
                watched.bytes = range.second;
        }
        watched.textAddress = 0;
        if (watched.type == TypeNames::String && watched.bytes.size() == stringSize) {
            const int length = word(watched.bytes, stringLengthOffset);
            watched.textAddress = word(watched.bytes, 0);
            // An empty String has no text to read, so its old text must go here.
            watched.text.clear();
            // With 300 bytes only 256 are read, so the cut has to be noted now: takeText sees just
            // what was read.
            watched.textCut = length > longestTextBytes;
            if (watched.textAddress && length > 0)
                texts.append({watched.textAddress, std::min(length, longestTextBytes)});
        }
    }
    return texts;
}

void WatchList::takeTexts(const Memory &memory)
{
    for (Watched &watched : m_watched) {
        for (const auto &range : memory) {
            if (watched.textAddress && range.first == watched.textAddress)
                takeText(watched, QString::fromUtf8(range.second));
        }
    }
}

void WatchList::takeText(Watched &watched, const QString &text)
{
    // The limit counts UTF-16 units: after 63 letters, an emoji's first half would be the 64th,
    // and 63 are kept.
    watched.text = text.left(longestText);
    // A character outside the Basic Multilingual Plane is not cut in half.
    if (watched.text.size() == longestText && watched.text.at(longestText - 1).isHighSurrogate())
        watched.text.chop(1);
    watched.textCut = watched.textCut || watched.text.size() < text.size();
}

QList<WatchList::Entry> WatchList::entries() const
{
    QList<Entry> entries;
    for (const Watched &watched : m_watched)
        entries.append({watched.name, valueOf(watched)});
    return entries;
}

QString WatchList::valueOf(const Watched &watched)
{
    const QByteArray &bytes = watched.bytes;
    // Nothing has been read yet, so the value stays blank.
    if (bytes.isEmpty())
        return QString();
    switch (watched.type) {
    case TypeNames::Bool:
        return bytes.at(0) ? QStringLiteral("true") : QStringLiteral("false");
    case TypeNames::Char:
        return QStringLiteral("'%1'").arg(QLatin1Char(bytes.at(0)));
    case TypeNames::String:
        return QLatin1Char('"') + watched.text
               + (watched.textCut ? QStringLiteral("…\"") : QStringLiteral("\""));
    case TypeNames::Float:
    case TypeNames::Number:
        if (bytes.size() == 4)
            return QString::number(qFromLittleEndian<float>(bytes.constData()), 'g', 7);
        break;
    default:
        break;
    }
    // Whole numbers go by their size in memory: two bytes ff ff give -1, while a single byte ff
    // gives 255.
    if (bytes.size() == 2)
        return QString::number(qFromLittleEndian<qint16>(bytes.constData()));
    if (bytes.size() == 4)
        return QString::number(qFromLittleEndian<qint32>(bytes.constData()));
    return QString::number(quint8(bytes.at(0)));
}
