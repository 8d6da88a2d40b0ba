/*
 * Holds JsonTextReader, which reads a device chunk by chunk, to the verdict and values of Qt's own
 * parser. A text is put in a device, walkDevice() goes through it in one of several ways, and
 * atEnd() after the walk tells whether it was accepted; compareWithQt() repeats this for each walk
 * and chunk size. Other tests use the reader directly, to check its order of calls, how far it
 * reads into the device, and what it does after an error. Where Qt cannot judge, the expected
 * values are written out by hand.
 */
#include "base/core/JsonTextReader.h"

#include <QtTest>

#include <cstring>

namespace {

// The ways a caller may go through a document. Each must reach Qt's verdict on the text,
// and those that keep what they read must rebuild Qt's value.
enum class Walk {
    EnterAll,     // every object and array entered, scalars read one by one
    ReadWhole,    // the document read as one value
    ReadBelowTop, // the outermost level entered, its values read whole
    Batches,      // arrays read a few elements at a time
    SkipAll,      // the document skipped
    LeaveEarly,   // the first value of the outermost level read, the rest left
};

// Declared ahead because it and the two functions below call each other, once per level of
// nesting.
QJsonValue walkValue(JsonTextReader &reader, Walk walk, int depth);

// The reader must already have entered the object. depth is the level of the object itself, 0 for
// the outermost, so its values are read at depth + 1.
QJsonValue walkObject(JsonTextReader &reader, Walk walk, int depth)
{
    QJsonObject object;
    QString key;
    // nextMember() gives false both at the closing bracket and after an error. A damaged text
    // therefore ends the loop early with a partial object, and the caller has to ask atEnd() which
    // of the two it was.
    while (reader.nextMember(key)) {
        // A later member of the same name replaces an earlier one, as in Qt's object.
        object.insert(key, walkValue(reader, walk, depth + 1));
        // leave() passes over the other members and ends this object, so the loop must stop here.
        // A mistake in the part passed over must still be found, as the verdict is compared with
        // Qt's.
        if (walk == Walk::LeaveEarly && depth == 0) {
            reader.leave();
            break;
        }
    }
    return object;
}

QJsonValue walkArray(JsonTextReader &reader, Walk walk, int depth)
{
    QJsonArray array;
    while (reader.nextElement()) {
        // nextElement() has just said that an element stands next; readElements() takes that one
        // and perhaps several more. The loop then goes on after the last one taken. Containers
        // among the elements come back whole, so this walk does not enter them.
        if (walk == Walk::Batches) {
            for (const QJsonValue &value : reader.readElements(8))
                array.append(value);
        } else {
            array.append(walkValue(reader, walk, depth + 1));
        }
        if (walk == Walk::LeaveEarly && depth == 0) {
            reader.leave();
            break;
        }
    }
    return array;
}

QJsonValue walkValue(JsonTextReader &reader, Walk walk, int depth)
{
    // Tells whether the value is taken in one call. For ReadBelowTop and LeaveEarly this depends
    // on the level: at depth 0 the container is entered, from depth 1 on its values are read
    // whole.
    const bool whole = walk == Walk::ReadWhole || (walk == Walk::ReadBelowTop && depth > 0)
                       || (walk == Walk::LeaveEarly && depth > 0);
    if (!whole) {
        switch (reader.nextType()) {
        case QJsonValue::Object:
            // If the container cannot be entered, a null value is returned and the walk unwinds.
            // The value does not matter then, because the verdict comes from atEnd().
            if (reader.enterObject())
                return walkObject(reader, walk, depth);
            return {};
        case QJsonValue::Array:
            if (reader.enterArray())
                return walkArray(reader, walk, depth);
            return {};
        default:
            break;
        }
    }
    // Reached for scalars, for values wanted whole, and when nextType() finds no value to name; in
    // the last case readValue() is left to deal with the text.
    return reader.readValue();
}

struct Outcome
{
    // True if the walk got to the end of a correct document. The value counts only when this is
    // true and the walk keeps what it reads.
    bool accepted;
    QJsonValue value;
};

Outcome walkDevice(QIODevice &device, Walk walk, int chunkSize)
{
    JsonTextReader reader(device, chunkSize);
    if (walk == Walk::SkipAll) {
        reader.skipValue();
        return {reader.atEnd(), {}};
    }
    // Kept as a statement of its own: inside the braces below, atEnd() would be evaluated first,
    // before anything had been read.
    const QJsonValue value = walkValue(reader, walk, 0);
    return {reader.atEnd(), value};
}

Outcome walkDocument(const QByteArray &text, Walk walk, int chunkSize)
{
    QBuffer device;
    // The data is set before the buffer is opened, since QBuffer ignores setData() while it is
    // open.
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    return walkDevice(device, walk, chunkSize);
}

Outcome qtOutcome(const QByteArray &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return {false, {}};
    // Qt 5.15 accepts only an object or an array at the top, so a document that parsed and is no
    // object is an array.
    if (document.isObject())
        return {true, document.object()};
    return {true, document.array()};
}

// Equal values. Numbers are compared as doubles: Qt 5.15 passes an integer put into an
// array or object through a double, so the walks that rebuild containers round large ones.
bool sameValue(const QJsonValue &a, const QJsonValue &b)
{
    // Types are compared first, so the string "1" and the number 1 differ, and the conversions
    // below get the type they expect.
    if (a.type() != b.type())
        return false;
    if (a.isDouble())
        return a.toDouble() == b.toDouble();
    if (a.isArray()) {
        const QJsonArray first = a.toArray();
        const QJsonArray second = b.toArray();
        if (first.size() != second.size())
            return false;
        for (int i = 0; i < first.size(); ++i) {
            if (!sameValue(first.at(i), second.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        const QJsonObject first = a.toObject();
        const QJsonObject second = b.toObject();
        // QJsonObject gives its keys sorted, so the order of the members in the text has no
        // influence here.
        if (first.keys() != second.keys())
            return false;
        for (auto it = first.begin(); it != first.end(); ++it) {
            if (!sameValue(it.value(), second.value(it.key())))
                return false;
        }
        return true;
    }
    return a == b;
}

// Compares every walk at the given chunk sizes with Qt's verdict and value.
void compareWithQt(const QByteArray &text, const QList<int> &chunkSizes)
{
    // Qt parses the text once. Its outcome does not depend on walks or chunks, so the reader's
    // must not either.
    const Outcome qt = qtOutcome(text);
    for (int chunkSize : chunkSizes) {
        for (Walk walk : {Walk::EnterAll,
                          Walk::ReadWhole,
                          Walk::ReadBelowTop,
                          Walk::Batches,
                          Walk::SkipAll,
                          Walk::LeaveEarly}) {
            const Outcome ours = walkDocument(text, walk, chunkSize);
            // Names the failing case. The text is cut to 200 bytes and percent-encoded except for
            // JSON's own punctuation, so that nul and high bytes can be read in the log.
            const QByteArray where = QByteArray("walk ") + QByteArray::number(int(walk))
                                     + " in chunks of " + QByteArray::number(chunkSize) + ": "
                                     + text.left(200).toPercentEncoding(" {}[]\":,");
            // A failure returns from this function only. A caller that loops over many texts goes
            // on with the next one, though the test is already marked as failed.
            QVERIFY2(ours.accepted == qt.accepted, where.constData());
            // A refused text has no value to compare, and these two walks do not keep the whole
            // document. For them the verdict is the entire test.
            if (!qt.accepted || walk == Walk::SkipAll || walk == Walk::LeaveEarly)
                continue;
            // This walk returns the reader's value untouched, so exact equality is asked for; the
            // other walks put values into containers of their own first.
            if (walk == Walk::ReadWhole)
                QVERIFY2(ours.value == qt.value, where.constData());
            else
                QVERIFY2(sameValue(ours.value, qt.value), where.constData());
        }
    }
}

QByteArray nested(const QByteArray &open, const QByteArray &close, int depth)
{
    // For instance, "[" and "]" with a depth of 3 give "[[[]]]".
    return open.repeated(depth) + close.repeated(depth);
}

// A document with some of everything that needs care: escapes, brackets and quotes in
// strings, multi-byte characters, numbers of every form, literals, empty containers and
// white space of each kind.
const QByteArray richDocument
        = "\xef\xbb\xbf {\"heads\": [[{\"ObjectType\": 4, \"Position_x\":"
          " -12, \"Args\": [{\"LineEditText\": \"a \\\"[b]\\\" {c}\"}]},"
          " {\"k\\u00e9y\": \"\xd0\x9f\xd1\x80\xd0\xb8 \\\\\", \"n\": 1.5e3}],"
          "\t[], {}, [true, false, null, -0, .5, 12345678901234567890]],\r\n"
          "\"variables\": [ {\"Name\": \"\\/\\b\\f\\n\\r\\t\", \"Type\": 1} ] }\n";

} // namespace

class TestJsonTextReader : public QObject
{
    Q_OBJECT

private slots:
    void verdictAndValuesMatchQt_data();
    void verdictAndValuesMatchQt();
    void everyCutAndChangedByteGetsQtsVerdict();
    void membersComeInTheFilesOrder();
    void unreadValuesAreSkipped();
    void batchesStopNearTheirSize();
    void deviceIsReadPieceByPiece();
    void longValuesSpanManyChunks();
    void wordsGetQtsVerdict_data();
    void wordsGetQtsVerdict();
    void endlessWordsAreRefusedAtTheirFirstWrongByte_data();
    void endlessWordsAreRefusedAtTheirFirstWrongByte();
    void duplicateKeysOfContainersAreNotLeftToQt_data();
    void duplicateKeysOfContainersAreNotLeftToQt();
    void deepNestingIsRefusedWithoutRecursion_data();
    void deepNestingIsRefusedWithoutRecursion();
    void errorsEndTheReading();
    void failingDeviceIsReported();
    void misuseIsAnErrorNotACrash();
};

void TestJsonTextReader::verdictAndValuesMatchQt_data()
{
    // A row has no expected result, because Qt's parser is asked when the test runs. A new text
    // can be added without working out whether it is valid.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty object") << QByteArray("{}");
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("rich document") << richDocument;
    QTest::newRow("scalars") << QByteArray(
            R"([1, -2, 3.25, 1e10, 1E+2, 0, "x", true, false, null])");
    QTest::newRow("fractions without digits") << QByteArray("[.5, -.5, 1.]");
    QTest::newRow("huge integer") << QByteArray("[123456789012345678901234567890]");
    QTest::newRow("escaped quotes and backslashes")
            << QByteArray(R"(["\"", "\\", "\\\"", "a\\\\\"b", "\\\\\\\\"])");
    QTest::newRow("brackets and quotes in strings")
            << QByteArray(R"({"[": "]", "{": "}", "a": ["]", "}", "\"]"]})");
    QTest::newRow("escaped key") << QByteArray(R"({"h\u0065ads": 1, "\"": 2})");
    QTest::newRow("unknown escape") << QByteArray(R"(["\q"])");
    QTest::newRow("lone surrogate escape") << QByteArray(R"(["\ud800"])");
    QTest::newRow("raw control characters") << QByteArray("[\"a\x01\x1f\tb\"]");
    QTest::newRow("multi-byte text") << QByteArray("{\"\xd0\xba\": \"\xf0\x9f\x98\x80\"}");
    QTest::newRow("duplicate keys") << QByteArray(R"({"a": 1, "b": [2], "a": {"c": 3}})");
    QTest::newRow("white space everywhere")
            << QByteArray(" \t\r\n{ \"a\" \n:\t[ 1 ,\r2 ] , \"b\" : { } }\n\t ");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[1]");
    // Together with the 1025 rows further down this brackets Qt's limit on nesting, which is 1024.
    // For the objects, 1023 wrappers and the innermost {} make 1024 levels.
    QTest::newRow("nested 1024 deep") << nested("[", "]", 1024);
    QTest::newRow("objects nested 1024 deep")
            << QByteArray("{\"a\":").repeated(1023) + "{}" + QByteArray("}").repeated(1023);

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("white space only") << QByteArray(" \n ");
    QTest::newRow("byte order mark only") << QByteArray("\xef\xbb\xbf");
    // The mark is given behind a blank here, whereas the two rows with a mark before this one have
    // it at the very start.
    QTest::newRow("byte order mark after space") << QByteArray(" \xef\xbb\xbf{}");
    QTest::newRow("scalar document") << QByteArray("1");
    QTest::newRow("string document") << QByteArray("\"a\"");
    QTest::newRow("garbage after the end") << QByteArray("{} x");
    QTest::newRow("second document") << QByteArray("{}{}");
    QTest::newRow("bracket after the end") << QByteArray("[1]]");
    // The length is given because a QByteArray made from a plain literal would stop at the nul,
    // and the row would then test only "[1]".
    QTest::newRow("nul after the end") << QByteArray("[1]\0", 4);
    QTest::newRow("form feed is no space") << QByteArray("[\f1]");
    QTest::newRow("truncated object") << QByteArray(R"({"a": [1, 2)");
    QTest::newRow("truncated after a key") << QByteArray(R"({"a")");
    QTest::newRow("truncated after a colon") << QByteArray(R"({"a": )");
    QTest::newRow("truncated after a comma") << QByteArray("[1,");
    QTest::newRow("truncated number") << QByteArray("[12");
    QTest::newRow("truncated literal") << QByteArray("[tru");
    QTest::newRow("missing comma") << QByteArray("[1 2]");
    QTest::newRow("missing comma between members") << QByteArray(R"({"a": 1 "b": 2})");
    QTest::newRow("trailing comma in array") << QByteArray("[1,]");
    QTest::newRow("trailing comma in object") << QByteArray(R"({"a": 1,})");
    QTest::newRow("leading comma") << QByteArray("[,1]");
    QTest::newRow("double comma") << QByteArray("[1,,2]");
    QTest::newRow("missing colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("colon in array") << QByteArray("[1:2]");
    QTest::newRow("comma for a colon") << QByteArray(R"({"a", 1})");
    QTest::newRow("missing value") << QByteArray(R"({"a":})");
    QTest::newRow("key is no string") << QByteArray("{1: 2}");
    QTest::newRow("mismatched brackets") << QByteArray("[1}");
    QTest::newRow("mismatched nested brackets") << QByteArray(R"({"a": [1}})");
    QTest::newRow("unterminated string") << QByteArray(R"(["abc])");
    QTest::newRow("string ends with an escaped quote") << QByteArray(R"(["abc\"])");
    QTest::newRow("unterminated key") << QByteArray(R"({"abc: 1})");
    QTest::newRow("short unicode escape") << QByteArray(R"(["\u12"])");
    QTest::newRow("bad unicode escape") << QByteArray(R"(["\u12g4"])");
    QTest::newRow("escaped multi-byte character") << QByteArray("[\"\\\xc3\xa9\"]");
    // 0xC3 begins a character of two bytes, but a quotation mark follows instead of the second
    // byte.
    QTest::newRow("invalid UTF-8 in a value") << QByteArray("[\"\xc3\"]");
    QTest::newRow("invalid UTF-8 in a key") << QByteArray("{\"\xff\": 1}");
    // 0xC0 0x80 would spell U+0000 in two bytes where one is enough, which UTF-8 forbids. The next
    // row spells U+D800, half of a surrogate pair, which is forbidden too.
    QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\x80\"]");
    QTest::newRow("encoded surrogate") << QByteArray("[\"\xed\xa0\x80\"]");
    QTest::newRow("bad literal") << QByteArray("[nul]");
    QTest::newRow("literal with a tail") << QByteArray("[truex]");
    QTest::newRow("capital literal") << QByteArray("[True]");
    QTest::newRow("leading zero") << QByteArray("[01]");
    QTest::newRow("minus alone") << QByteArray("[-]");
    QTest::newRow("plus sign") << QByteArray("[+1]");
    // A well-formed number, but beyond the largest double, about 1.8e308.
    QTest::newRow("number too large") << QByteArray("[1e400]");
    QTest::newRow("hex number") << QByteArray("[0x10]");
    QTest::newRow("number glued to a string") << QByteArray(R"([1"a"])");
    // Seven bytes, counting the nul. The blank after \0 also keeps the 2 from being read as part
    // of the octal escape.
    QTest::newRow("nul inside") << QByteArray("[1,\0 2]", 7);
    QTest::newRow("nested 1025 deep") << nested("[", "]", 1025);
    QTest::newRow("objects nested 1025 deep")
            << QByteArray("{\"a\":").repeated(1024) + "{}" + QByteArray("}").repeated(1024);
}

void TestJsonTextReader::verdictAndValuesMatchQt()
{
    QFETCH(QByteArray, text);
    // With a chunk size of 1 each token, escape and multi-byte character is cut at every possible
    // place. The larger sizes move the cuts, and the last is the size used when none is given.
    compareWithQt(text, {1, 2, 3, 7, 64, JsonTextReader::defaultChunkSize});
}

// Damage in any place of a document, of the kinds a broken disk or an editor makes.
void TestJsonTextReader::everyCutAndChangedByteGetsQtsVerdict()
{
    // Sixteen characters are written, and the length of 17 takes in the nul that ends the literal.
    // A nul byte is thus one of the replacements.
    const QByteArray replacements(" \"\\{}[],:x1\xc3\x80-.e", 17);
    // Every beginning of the document is tried, from the empty text to the one that lacks only its
    // last byte.
    for (int size = 0; size < richDocument.size(); ++size)
        compareWithQt(richDocument.left(size), {3});
    // Each position is damaged in three ways: its byte is replaced, a byte is inserted before it,
    // and the byte is removed. The chunk sizes differ between the kinds, so chunk borders fall in
    // different places.
    for (int i = 0; i < richDocument.size(); ++i) {
        for (char replacement : replacements) {
            QByteArray changed = richDocument;
            changed[i] = replacement;
            compareWithQt(changed, {5});
            compareWithQt(richDocument.left(i) + replacement + richDocument.mid(i), {4});
        }
        compareWithQt(richDocument.left(i) + richDocument.mid(i + 1), {6});
    }
}

void TestJsonTextReader::membersComeInTheFilesOrder()
{
    QBuffer device;
    // "b" comes twice and both must be told, unlike in a QJsonObject, which keeps one. The last
    // key is written with an escape and must arrive as "c".
    device.setData(R"({"b": 1, "a": [2, 3], "b": "x", "\u0063": null})");
    device.open(QIODevice::ReadOnly);
    JsonTextReader reader(device, 4);
    QVERIFY(reader.enterObject());
    QStringList keys;
    QList<QJsonValue::Type> types;
    QString key;
    while (reader.nextMember(key)) {
        keys.append(key);
        // nextType() only looks at the value and does not consume it, so the value is still there
        // to be skipped.
        types.append(reader.nextType());
        reader.skipValue();
    }
    QCOMPARE(keys, QStringList({"b", "a", "b", "c"}));
    QCOMPARE(
            types,
            QList<QJsonValue::Type>(
                    {QJsonValue::Double, QJsonValue::Array, QJsonValue::String, QJsonValue::Null}));
    QVERIFY(reader.atEnd());
    // After the end of the document there is no next value, which is told as Undefined and not as
    // Null, since null is a real value.
    QCOMPARE(reader.nextType(), QJsonValue::Undefined);
}

void TestJsonTextReader::unreadValuesAreSkipped()
{
    QBuffer device;
    // The string "]}" stands inside the part that is passed over. Counting brackets without regard
    // to strings would end the skipped object too early.
    device.setData(R"({"skip": {"deep": [[1, {"x": "]}"}]]}, "take": [1, 2, 3], "also": [4, 5]})");
    device.open(QIODevice::ReadOnly);
    JsonTextReader reader(device, 3);
    QVERIFY(reader.enterObject());
    QString key;
    QVERIFY(reader.nextMember(key));
    QCOMPARE(key, QString("skip"));
    QVERIFY(reader.nextMember(key)); // the object is passed over whole
    QCOMPARE(key, QString("take"));
    QVERIFY(reader.enterArray());
    QVERIFY(reader.nextElement());
    QCOMPARE(reader.readValue(), QJsonValue(1));
    // Also ends the array, so the next call can ask the outer object for its next member.
    reader.leave(); // 2 and 3 are not wanted
    QVERIFY(reader.nextMember(key));
    QCOMPARE(key, QString("also"));
    QCOMPARE(reader.readValue(), QJsonValue(QJsonArray{4, 5}));
    // The false here means the end of the object. Since an error gives false as well, the two
    // checks after it tell the cases apart.
    QVERIFY(!reader.nextMember(key));
    QVERIFY(reader.atEnd());
    QVERIFY(!reader.hasError());
}

void TestJsonTextReader::batchesStopNearTheirSize()
{
    QJsonArray elements;
    // The strings are 0 to 6 characters long, so the elements differ in length and the batches
    // need not hold the same number of them.
    for (int i = 0; i < 100; ++i)
        elements.append(QJsonObject{{"n", i}, {"text", QString(i % 7, QChar('x'))}});
    QBuffer device;
    // The elements are wrapped in one more array, which is why the reader enters two arrays before
    // it reads any of them.
    device.setData(QJsonDocument(QJsonArray{elements}).toJson());
    device.open(QIODevice::ReadOnly);
    JsonTextReader reader(device, 16);
    QVERIFY(reader.enterArray());
    QVERIFY(reader.nextElement());
    QVERIFY(reader.enterArray());
    QJsonArray read;
    int batches = 0;
    while (reader.nextElement()) {
        const QJsonArray batch = reader.readElements(200);
        // One element always; more only while they begin within the size.
        QVERIFY(!batch.isEmpty());
        // The size asked for limits where an element may begin, not where it ends, so a batch can
        // exceed 200 bytes. The limit of 600 leaves room for the last element and for different
        // white space.
        QVERIFY(QJsonDocument(batch).toJson().size() < 2 * 200 + 200);
        ++batches;
        for (const QJsonValue &value : batch)
            read.append(value);
    }
    QCOMPARE(read, elements);
    // One hundred batches would mean one element each, and a handful would mean that the size was
    // not heeded.
    QVERIFY(batches > 5 && batches < 100);
    // The loop has already ended the inner array, so this call asks the outer one, which has no
    // second element.
    QVERIFY(!reader.nextElement());
    QVERIFY(reader.atEnd());
}

// The device is read a chunk at a time, as far as the values asked for reach.
void TestJsonTextReader::deviceIsReadPieceByPiece()
{
    QByteArray text = "[";
    // The raw string uses the delimiter J because its text contains )" after f, which would end a
    // plain raw string. An element has 36 characters; with commas and brackets the text comes to
    // 740,001 bytes.
    for (int i = 0; i < 20000; ++i)
        text += QByteArray(i ? "," : "") + R"J({"ObjectType": 8, "CodeCall": "f()"})J";
    text += "]";
    QBuffer device;
    device.setData(text);
    device.open(QIODevice::ReadOnly);
    const int chunkSize = 4096;
    JsonTextReader reader(device, chunkSize);
    QVERIFY(reader.enterArray());
    QVERIFY(reader.nextElement());
    QCOMPARE(reader.readValue(), QJsonValue(QJsonObject{{"ObjectType", 8}, {"CodeCall", "f()"}}));
    // The buffer's position shows how much the reader has taken. One short element must not cost
    // more than a single chunk.
    QVERIFY(device.pos() <= chunkSize);
    int count = 1;
    bool halfway = false;
    while (reader.nextElement()) {
        count += reader.readElements(1000).size();
        // Half of the elements end near byte 370,000. The limit of three quarters, about 555,000,
        // allows for reading ahead by a chunk and a batch, but not for loading the rest of the
        // text.
        if (!halfway && count >= 10000) {
            halfway = true;
            QVERIFY(device.pos() < text.size() * 3 / 4);
        }
    }
    QCOMPARE(count, 20000);
    QVERIFY(reader.atEnd());
    QCOMPARE(device.pos(), qint64(text.size()));
}

void TestJsonTextReader::longValuesSpanManyChunks()
{
    // Each round adds a quotation mark and a backslash, which need escapes, then brackets, a
    // Cyrillic letter of two bytes and an emoji of four. That makes 15 bytes in JSON, so one
    // string is about 750,000 bytes long and spans more than ten chunks even at 65536.
    QString text;
    for (int i = 0; i < 50000; ++i)
        text += QString("a\"\\]}[{") + QChar(0x416) + QChar(0xd83d) + QChar(0xde00);
    const QJsonArray document{QJsonObject{{"text", text}, {"list", QJsonArray{text, 1, text}}},
                              text};
    compareWithQt(QJsonDocument(document).toJson(QJsonDocument::Compact), {1000, 65536});
}

void TestJsonTextReader::wordsGetQtsVerdict_data()
{
    QTest::addColumn<QByteArray>("word");
    const QByteArray words
            = "0 -0 7 -12 12.50 0.5 -0.0e0 1e5 1E+5 1e-05 .5 -.5 1. 1e e5 . - 1e+ 0e "
              ".e1 123456789012345678901234567890 1e400 01 -01 00 --1 +1 1.2.3 "
              "1e5e5 1e5.0 1.e. 0x10 1x 1- -e- "
              "true false null tru fals nul t truex nulll falsee truetrue True "
              "NULL t1 n-1 x _";
    // The list is split at single blanks, so each line of the literal above has to end with one;
    // otherwise its last word would be joined to the first of the next line.
    for (const QByteArray &word : words.split(' '))
        QTest::newRow(word.constData()) << word;
    QTest::newRow("nul") << QByteArray(1, '\0');
    QTest::newRow("number and nul") << QByteArray("12\0", 3);
    QTest::newRow("literal and nul") << QByteArray("true\0", 5);
    // The literal has four characters, so the length of 5 adds its ending nul: the word has one
    // nul inside and one at its end.
    QTest::newRow("nul in a literal") << QByteArray("nu\0l", 5);
    QTest::newRow("number and high byte") << QByteArray("1\xff");
    QTest::newRow("minus and high byte") << QByteArray("-\x80");
    QTest::newRow("form feed after a number") << QByteArray("1\f");
}

// A word is refused as soon as it cannot be a number or a literal, but only where Qt's
// parser refuses it too: at the top of an array, among other values, as a member's value
// and deep inside a value that is read whole.
void TestJsonTextReader::wordsGetQtsVerdict()
{
    QFETCH(QByteArray, word);
    // The last form leaves the array open, so the word is ended by the end of the text instead of
    // by a comma or bracket. A number cut off there must not pass as complete.
    for (const QByteArray &text : {"[" + word + "]",
                                   "[1, " + word + ", 2]",
                                   "{\"a\": " + word + "}",
                                   "{\"a\": " + word + ", \"b\": 1}",
                                   "[{\"a\": [[" + word + "], 3]}]",
                                   "[" + word})
        compareWithQt(text, {1, 2, 64});
}

namespace {

// A text of `prefix` and then `count` copies of one byte, made as it is read, so that a
// text of any length costs no memory; it tells how much of itself was read.
class RepeatingDevice : public QIODevice
{
public:
    RepeatingDevice(const QByteArray &prefix, char filler, qint64 count)
        : m_prefix(prefix)
        , m_filler(filler)
        , m_size(prefix.size() + count)
    {
        // Unbuffered, because QIODevice would otherwise read ahead into a buffer of its own, and
        // produced() would count bytes that the reader had not asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 produced() const { return m_produced; }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        // Never more than what is left, so m_produced cannot pass m_size and count cannot be
        // negative. At the end it is 0.
        const qint64 count = std::min(size, m_size - m_produced);
        // The part of this read that still lies in the prefix. With a prefix of 10 bytes, 4 of
        // them given, and a read of 100, it is 6, and the other 94 bytes are filler. Once the
        // prefix is used up the difference is zero or negative and is clamped to 0.
        const qint64 fromPrefix = std::clamp<qint64>(m_prefix.size() - m_produced, 0, count);
        std::memcpy(data, m_prefix.constData() + m_produced, size_t(fromPrefix));
        std::memset(data + fromPrefix, m_filler, size_t(count - fromPrefix));
        m_produced += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_prefix;
    const char m_filler;
    const qint64 m_size;
    qint64 m_produced = 0;
};

} // namespace

void TestJsonTextReader::endlessWordsAreRefusedAtTheirFirstWrongByte_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<char>("filler");
    // In each row the prefix could still begin a correct document and the filler breaks it. In
    // "[12" with nul bytes the number is fine until the first nul; in "[[true" the first further
    // "e" spoils the literal.
    QTest::newRow("nul bytes for the blocks") << QByteArray(R"({"heads":[)") << '\0';
    QTest::newRow("nul bytes for a block's value")
            << QByteArray(R"({"heads":[[{"ObjectType": )") << '\0';
    QTest::newRow("digits and then nul bytes") << QByteArray("[12") << '\0';
    QTest::newRow("a literal that goes on") << QByteArray("[[true") << 'e';
    QTest::newRow("a number that goes on with letters") << QByteArray(R"([{"a": 1)") << 'x';
    QTest::newRow("minus signs") << QByteArray("[-") << '-';
    QTest::newRow("high bytes") << QByteArray("[[") << '\xff';
}

// A file of two gigabytes of nul bytes after its first line was read into memory up to a
// gigabyte before it was refused; it must be refused within the first piece read.
void TestJsonTextReader::endlessWordsAreRefusedAtTheirFirstWrongByte()
{
    QFETCH(QByteArray, prefix);
    QFETCH(char, filler);
    const int chunkSize = 65536;
    for (Walk walk :
         {Walk::EnterAll, Walk::ReadWhole, Walk::ReadBelowTop, Walk::Batches, Walk::SkipAll}) {
        // 64 MiB of filler, made anew for each walk because the device keeps count of what it has
        // given. A reader that gathered a word to its end before judging it would run through all
        // of it.
        RepeatingDevice device(prefix, filler, qint64(64) << 20);
        QVERIFY(!walkDevice(device, walk, chunkSize).accepted);
        // Being refused is not enough, since that would also happen at the end of the filler. The
        // reader may have taken two chunks at most, 131,072 bytes.
        QVERIFY2(
                device.produced() <= 2 * chunkSize,
                qPrintable(QString("walk %1 read %2 bytes").arg(int(walk)).arg(device.produced())));
    }
}

void TestJsonTextReader::duplicateKeysOfContainersAreNotLeftToQt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QJsonValue>("value");
    // In each row with a repeated key the last value has to win, whatever type the earlier ones
    // had.
    QTest::newRow("array dropped for a number") << QByteArray(R"({"a": 1, "b": [1], "b": 2})")
                                                << QJsonValue(QJsonObject{{"a", 1}, {"b", 2}});
    QTest::newRow("object dropped for a string")
            << QByteArray(R"({"a": 1, "b": {"x": 1}, "b": "s"})")
            << QJsonValue(QJsonObject{{"a", 1}, {"b", "s"}});
    QTest::newRow("three arrays") << QByteArray(R"({"a": [1], "a": [2], "a": [3]})")
                                  << QJsonValue(QJsonObject{{"a", QJsonArray{3}}});
    QTest::newRow("empty arrays") << QByteArray(R"({"z": 1, "a": [], "a": [], "a": 1})")
                                  << QJsonValue(QJsonObject{{"a", 1}, {"z", 1}});
    QTest::newRow("array after a number")
            << QByteArray(R"({"b": 1, "a": 1, "a": [1]})")
            << QJsonValue(QJsonObject{{"a", QJsonArray{1}}, {"b", 1}});
    QTest::newRow("escaped key") << QByteArray(R"({"b": 1, "a": [1], "a": 2})")
                                 << QJsonValue(QJsonObject{{"a", 2}, {"b", 1}});
    QTest::newRow("in a nested object")
            << QByteArray(R"({"a": {"b": 1, "c": [1], "c": 1}, "c": 2})")
            << QJsonValue(QJsonObject{{"a", QJsonObject{{"b", 1}, {"c", 1}}}, {"c", 2}});
    QTest::newRow("among other elements")
            << QByteArray(R"([[1, {"a": 1, "b": [1], "b": 2}, "x", {"c": [2]}]])")
            << QJsonValue(QJsonArray{QJsonArray{1,
                                                QJsonObject{{"a", 1}, {"b", 2}},
                                                "x",
                                                QJsonObject{{"c", QJsonArray{2}}}}});
    // The same key in two neighbouring objects is no duplicate. What is remembered about keys must
    // not carry over from one object to the next.
    QTest::newRow("no duplicate in sibling objects")
            << QByteArray(R"([{"a": [1]}, {"a": [2]}])")
            << QJsonValue(QJsonArray{QJsonObject{{"a", QJsonArray{1}}},
                                     QJsonObject{{"a", QJsonArray{2}}}});

    // A block's arguments many levels down, as a damaged project file has them.
    QByteArray text = R"({"Args": [{"x": 1, "Args": [1], "Args": 2}]})";
    // The same value as the text above, with the duplicate already settled: "Args" is 2. The loop
    // wraps both forms alike, so they stay equal.
    QJsonObject block{{"Args", QJsonArray{QJsonObject{{"x", 1}, {"Args", 2}}}}};
    // Each round adds two levels, an object and its array, so the duplicate ends up more than 80
    // levels deep, still far below the limit of 1024.
    for (int i = 0; i < 40; ++i) {
        text = R"({"ObjectType": 8, "Args": [)" + text + "]}";
        block = QJsonObject{{"ObjectType", 8}, {"Args", QJsonArray{block}}};
    }
    QTest::newRow("deep in a block")
            << QByteArray(R"({"heads": [[)" + text + "]]}")
            << QJsonValue(QJsonObject{{"heads", QJsonArray{QJsonArray{block}}}});
}

// Qt 5.15's parser leaks the dropped value of a duplicate key in some such texts, which the
// sanitizer build reports when the test ends. Qt is no judge of these texts, so the values
// are written out here.
void TestJsonTextReader::duplicateKeysOfContainersAreNotLeftToQt()
{
    QFETCH(QByteArray, text);
    QFETCH(QJsonValue, value);
    for (int chunkSize : {1, 7, JsonTextReader::defaultChunkSize}) {
        for (Walk walk : {Walk::EnterAll,
                          Walk::ReadWhole,
                          Walk::ReadBelowTop,
                          Walk::Batches,
                          Walk::SkipAll,
                          Walk::LeaveEarly}) {
            const Outcome outcome = walkDocument(text, walk, chunkSize);
            const QByteArray where = "walk " + QByteArray::number(int(walk)) + " in chunks of "
                                     + QByteArray::number(chunkSize);
            QVERIFY2(outcome.accepted, where.constData());
            // The other walks only have to accept the text. LeaveEarly returns just the first
            // member or element, which would not equal the full value.
            if (walk != Walk::SkipAll && walk != Walk::LeaveEarly)
                QVERIFY2(sameValue(outcome.value, value), where.constData());
        }
    }
}

void TestJsonTextReader::deepNestingIsRefusedWithoutRecursion_data()
{
    QTest::addColumn<QByteArray>("text");
    // 200,000 levels is far beyond the limit of 1024. Code that called itself once per level could
    // exhaust the stack here, which would end the whole test program instead of failing one row.
    QTest::newRow("arrays") << nested("[", "]", 200000);
    // These objects are never closed. The reader should give up on the depth long before it could
    // notice the missing brackets.
    QTest::newRow("objects") << QByteArray("{\"a\":").repeated(200000);
    QTest::newRow("inside a value") << "[[" + nested("[", "]", 200000) + "]]";
    QTest::newRow("unclosed") << QByteArray("[").repeated(200000);
}

void TestJsonTextReader::deepNestingIsRefusedWithoutRecursion()
{
    QFETCH(QByteArray, text);
    for (Walk walk : {Walk::SkipAll, Walk::ReadWhole, Walk::ReadBelowTop, Walk::Batches})
        QVERIFY(!walkDocument(text, walk, 4096).accepted);
    // Confirms that Qt refuses the text as well, so the refusal is in line with the other tests.
    QVERIFY(QJsonDocument::fromJson(text).isNull());
}

void TestJsonTextReader::errorsEndTheReading()
{
    QBuffer device;
    device.setData(R"({"a": [1, 2 3], "b": 4})");
    device.open(QIODevice::ReadOnly);
    JsonTextReader reader(device, 2);
    QVERIFY(reader.enterObject());
    QString key;
    QVERIFY(reader.nextMember(key));
    // The value of "a" was not read, so this call has to pass over it, and on the way it meets the
    // missing comma.
    QVERIFY(!reader.nextMember(key));
    QVERIFY(reader.hasError());
    // Counted from 0, byte 12 is the 3, the place where a comma or a closing bracket was due.
    QCOMPARE(reader.errorOffset(), qint64(12));
    QVERIFY(!reader.errorString().isEmpty());
    // From here on each call is made on a reader that has already failed. They must give empty or
    // false results and not go on reading behind the mistake.
    QCOMPARE(reader.readValue(), QJsonValue());
    QVERIFY(!reader.nextElement());
    QVERIFY(!reader.enterObject());
    reader.skipValue();
    reader.leave();
    QVERIFY(!reader.atEnd());
    // The later calls have not replaced the place of the first error, which is the one worth
    // telling the user.
    QCOMPARE(reader.errorOffset(), qint64(12));
}

namespace {

// A device whose reads fail after the first few bytes, as a disk's can.
class FailingDevice : public QIODevice
{
public:
    FailingDevice() { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        // -1 reports a failure, whereas 0 would look like a device with nothing more to give. The
        // first read must succeed, so that the failure comes in the middle of the document.
        if (m_done)
            return -1;
        m_done = true;
        const QByteArray start = R"({"heads": [[)";
        // A caller may ask for fewer bytes than the 12 of the text, and no more than that may be
        // written to its buffer.
        const qint64 count = std::min<qint64>(size, start.size());
        std::memcpy(data, start.constData(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool m_done = false;
};

} // namespace

void TestJsonTextReader::failingDeviceIsReported()
{
    FailingDevice device;
    JsonTextReader reader(device, 64);
    // The text breaks off inside two open arrays, so skipping the value needs a second read, and
    // that one fails.
    reader.skipValue();
    QVERIFY(reader.hasError());
    QVERIFY(!reader.atEnd());
}

void TestJsonTextReader::misuseIsAnErrorNotACrash()
{
    QBuffer device;
    device.setData(R"([{"a": 1}])");
    device.open(QIODevice::ReadOnly);
    JsonTextReader reader(device);
    QString key;
    QVERIFY(!reader.nextElement()); // nothing entered yet
    QVERIFY(reader.hasError());

    // An error stays with its reader, so each case gets a new one. The device is set back to its
    // start because the reader before has moved it.
    device.seek(0);
    JsonTextReader again(device);
    // Asking for the wrong kind of container is a question, not a mistake: it gives false and
    // consumes nothing, so enterArray() still works below. Asking for a member inside an array,
    // however, breaks the order of calls and is an error.
    QVERIFY(!again.enterObject()); // an array, which is no error
    QVERIFY(!again.hasError());
    QVERIFY(again.enterArray());
    QVERIFY(!again.nextMember(key)); // in an array
    QVERIFY(again.hasError());

    device.seek(0);
    JsonTextReader third(device);
    QVERIFY(third.enterArray());
    QVERIFY(third.nextElement());
    QVERIFY(third.enterObject());
    // In an object nextMember() has to take the key before its value can be read. Here the key is
    // still next.
    QCOMPARE(third.readValue(), QJsonValue()); // no value stands next
    QVERIFY(third.hasError());
}

QTEST_MAIN(TestJsonTextReader)
#include "tst_json_text_reader.moc"
