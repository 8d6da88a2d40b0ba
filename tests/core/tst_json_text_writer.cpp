/*
 * Checks the text that JsonTextWriter streams out, byte for byte, against the indented JSON that
 * Qt makes of the same data. A test builds a writer on sink(), drives it from beginObject() to
 * finish(), then compares the joined chunks in m_text with qtText() of an equivalent QJsonObject.
 * Since QJsonObject keeps its keys sorted, the tests must write keys in that order too, or the
 * texts would differ.
 */
#include "base/core/JsonTextWriter.h"

#include <QtTest>

#include <climits>

namespace {

// What Qt's own writer makes of the document.
QByteArray qtText(const QJsonObject &document)
{
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// A UTF-16 string from its code units, lone surrogates included.
QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort code : codes)
        text.append(QChar(code));
    return text;
}

} // namespace

class TestJsonTextWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyDocument();
    void nestedContainersAndEmptyArrays();
    void strings_data();
    void strings();
    void integers_data();
    void integers();
    void largeDocumentsArriveInSeveralChunks();

private:
    // Collects what the writer hands over.
    JsonTextWriter::Sink sink();

    QByteArray m_text;
    QList<QByteArray> m_chunks;
};

void TestJsonTextWriter::init()
{
    // Qt Test calls init() before each test function and each data row, so text from one row can't
    // end up in front of the next.
    m_text.clear();
    m_chunks.clear();
}

JsonTextWriter::Sink TestJsonTextWriter::sink()
{
    // The lambda holds a bare this, which suffices because every writer is local to a test method
    // and dies before the test object.
    return [this](const QByteArray &chunk) {
        m_chunks.append(chunk);
        m_text += chunk;
    };
}

void TestJsonTextWriter::emptyDocument()
{
    JsonTextWriter writer(sink());
    writer.beginObject();
    writer.endObject();
    writer.finish();
    QCOMPARE(m_text, qtText(QJsonObject()));
}

void TestJsonTextWriter::nestedContainersAndEmptyArrays()
{
    JsonTextWriter writer(sink());
    writer.beginObject();
    writer.beginArray(QLatin1String("a"));
    writer.endArray();
    writer.beginArray(QLatin1String("b"));
    // Inside an array the begin calls take no key; inside an object they do.
    writer.beginArray();
    writer.endArray();
    writer.beginArray();
    writer.beginObject();
    writer.write(QLatin1String("x"), 1);
    writer.beginArray(QLatin1String("y"));
    writer.beginObject();
    writer.endObject();
    writer.endArray();
    writer.endObject();
    writer.beginObject();
    writer.write(QLatin1String("z"), QStringLiteral("Привет"));
    writer.endObject();
    writer.endArray();
    writer.endArray();
    // A null QString is expected as the empty string "", not as JSON null.
    writer.write(QLatin1String("c"), QString());
    writer.endObject();
    writer.finish();

    const QJsonArray inner{QJsonObject{{"x", 1}, {"y", QJsonArray{QJsonObject()}}},
                           QJsonObject{{"z", "Привет"}}};
    QCOMPARE(m_text,
             qtText({{"a", QJsonArray()}, {"b", QJsonArray{QJsonArray(), inner}}, {"c", ""}}));
}

void TestJsonTextWriter::strings_data()
{
    QTest::addColumn<QString>("text");
    QString ascii;
    // Includes the control characters, the quote and the backslash, which JSON requires to be
    // escaped.
    for (ushort code = 0; code < 0x80; ++code)
        ascii.append(QChar(code));
    QTest::newRow("all of ASCII") << ascii;
    // In a raw literal \b stays a backslash and a letter, not a backspace.
    QTest::newRow("quotes and slashes") << QString(R"("a\b/c\\"")");
    QTest::newRow("Russian") << QStringLiteral("Подождать %n секунд");
    // Edges of the UTF-8 lengths: 0x80 and 0x7ff take two bytes, 0x800 and 0xffff three.
    QTest::newRow("two and three bytes") << units({0x80, 0xe9, 0x7ff, 0x800, 0xfffe, 0xffff});
    QTest::newRow("surrogate pair") << QStringLiteral("a😀b");
    QTest::newRow("lone high surrogate") << units({'a', 0xd800, 'b'});
    QTest::newRow("high surrogate at the end") << units({'a', 0xd83d});
    QTest::newRow("lone low surrogate") << units({0xdc00, 'b'});
    // The first high surrogate is alone, while the second pairs with 0xde00, so handling the first
    // must not swallow the second.
    QTest::newRow("two high surrogates and a low one") << units({0xd83d, 0xd83d, 0xde00});
    QTest::newRow("empty") << QString();
}

void TestJsonTextWriter::strings()
{
    QFETCH(QString, text);
    JsonTextWriter writer(sink());
    writer.beginObject();
    writer.write(QLatin1String("text"), text);
    writer.endObject();
    writer.finish();
    QCOMPARE(m_text, qtText({{"text", text}}));
}

void TestJsonTextWriter::integers_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -250;
    QTest::newRow("large") << 1000000;
    QTest::newRow("largest") << INT_MAX;
    // Its magnitude is INT_MAX + 1, so negating it as an int would overflow.
    QTest::newRow("smallest") << INT_MIN;
}

void TestJsonTextWriter::integers()
{
    QFETCH(int, value);
    JsonTextWriter writer(sink());
    writer.beginObject();
    writer.write(QLatin1String("value"), value);
    writer.endObject();
    writer.finish();
    QCOMPARE(m_text, qtText({{"value", value}}));
}

void TestJsonTextWriter::largeDocumentsArriveInSeveralChunks()
{
    JsonTextWriter writer(sink());
    QJsonArray expected;
    writer.beginObject();
    writer.beginArray(QLatin1String("blocks"));
    for (int i = 0; i < 10000; ++i) {
        const QString text = QStringLiteral("блок %1").arg(i);
        writer.beginObject();
        writer.write(QLatin1String("Name"), text);
        writer.write(QLatin1String("Type"), i);
        writer.endObject();
        expected.append(QJsonObject{{"Name", text}, {"Type", i}});
    }
    writer.endArray();
    writer.endObject();
    // Checked before finish(), to prove that text is handed over while writing goes on.
    QVERIFY(!m_chunks.isEmpty());
    writer.finish();
    QVERIFY(m_chunks.size() > 2);
    QCOMPARE(m_text, qtText({{"blocks", expected}}));
}

QTEST_MAIN(TestJsonTextWriter)
#include "tst_json_text_writer.moc"
