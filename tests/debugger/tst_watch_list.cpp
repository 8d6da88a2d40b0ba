// The watch list: the variables' places from a real firmware's symbols
// (tests/fixtures/debug), their values decoded from the bytes that the simulator reads.

#include "base/blocks/TypeNames.h"
#include "base/blocks/Variable.h"
#include "base/debugger/SymbolTable.h"
#include "base/debugger/WatchList.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace {

// A fixture that cannot be opened gives the parser an empty text instead of stopping here, so the
// failure appears in the calling test as missing symbols.
SymbolTable fixtureSymbols()
{
    QFile file(QStringLiteral(ZOLVEX_FIXTURES "/debug/debug-build.symbols"));
    return SymbolTable::fromNm(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// The identifier is what a watch list looks up among the firmware's symbols; the name is what its
// entries show. The tests keep the two different, so mixing them up would fail.
Variable variable(const QString &name, const QString &identifier, int type)
{
    Variable made;
    made.name = name;
    made.identifier = identifier;
    made.type = type;
    return made;
}

} // namespace

// No simulator runs here. Each watch list is built from variables and a symbol table,
// variableRanges() tells which bytes it wants, and the tests hand such bytes back through
// takeVariables() and, for strings, takeTexts().
class TestWatchList : public QObject
{
    Q_OBJECT

private slots:
    void symbolsGiveDataAddresses();
    void linesThatAreNoVariablesAreSkipped();
    void sizeThatWrapsRoundLeavesOnlyItsSymbolOut();
    void symbolsGiveWhereTheFunctionsAre();
    void valuesAreDecodedByType_data();
    void valuesAreDecodedByType();
    void stringTextIsReadThroughItsBuffer();
    void longStringIsCut_data();
    void longStringIsCut();
    void variablesTheFirmwareLacksAndObjectsAreLeftOut();
    void bytesOfTheWrongSizeShowNothing();
};

void TestWatchList::symbolsGiveDataAddresses()
{
    const SymbolTable symbols = fixtureSymbols();
    QVERIFY(symbols.variable(QStringLiteral("count")));
    // The nm listing of an AVR program puts data memory at 0x800000 and up. The table keeps the
    // address without that offset, so a symbol listed at 0080014c is found at 0x14c.
    QCOMPARE(symbols.variable(QStringLiteral("count"))->address, quint16(0x14c));
    QCOMPARE(symbols.variable(QStringLiteral("count"))->size, quint16(2));
    QCOMPARE(symbols.variable(QStringLiteral("text"))->address, quint16(0x146));
    QCOMPARE(symbols.variable(QStringLiteral("text"))->size, quint16(6));
    // Functions live in the flash, not in the data memory.
    QVERIFY(!symbols.variable(QStringLiteral("_Z10blinkTwiceii")));
    QVERIFY(!symbols.variable(QStringLiteral("setup")));
}

void TestWatchList::linesThatAreNoVariablesAreSkipped()
{
    // Each rejected line breaks one rule: no size, a code kind at a data address, a size that is
    // not hexadecimal, an end past 16 bits (0xfff0 + 0x20 = 0x10010), a kind of two letters, a
    // single word. The good line comes last, to show that parsing goes on after the bad ones; its
    // small "b" counts as data just as "B" does.
    const SymbolTable symbols = SymbolTable::fromNm("00800100 D __data_start\n"
                                                    "0080014c 00000002 T notData\n"
                                                    "0080014c 0000zz02 B badSize\n"
                                                    "0080fff0 00000020 B pastTheEnd\n"
                                                    "0080014c 00000002 bB twoKinds\n"
                                                    "garbage\n"
                                                    "0080014e 00000004 b speed\n");
    QVERIFY(!symbols.variable(QStringLiteral("__data_start")));
    QVERIFY(!symbols.variable(QStringLiteral("notData")));
    QVERIFY(!symbols.variable(QStringLiteral("badSize")));
    QVERIFY(!symbols.variable(QStringLiteral("pastTheEnd")));
    QVERIFY(!symbols.variable(QStringLiteral("twoKinds")));
    QVERIFY(symbols.variable(QStringLiteral("speed")));
}

// Added in 32 bits, the size would wrap round to an end inside the data memory (or the
// flash); the simulator would then refuse the one read of all the variables.
void TestWatchList::sizeThatWrapsRoundLeavesOnlyItsSymbolOut()
{
    // In 32 bits the ends would be 0x00800101, 0x00800100 and 0xff: each lies below its own start,
    // yet looks like a valid address to a check of the end alone.
    const SymbolTable symbols = SymbolTable::fromNm("00800102 ffffffff B wrap\n"
                                                    "00800104 fffffffc B wrapsToItsStart\n"
                                                    "00000100 ffffffff T wrappingFunction\n"
                                                    "0080014e 00000004 b speed\n");
    QVERIFY(!symbols.variable(QStringLiteral("wrap")));
    QVERIFY(!symbols.variable(QStringLiteral("wrapsToItsStart")));
    QVERIFY(symbols.functionStarts().isEmpty());
    // With no function accepted, the end of the code stays 0.
    QCOMPARE(symbols.codeEnd(), quint32(0));
    WatchList list({variable(QStringLiteral("обёртка"), QStringLiteral("wrap"), TypeNames::Int),
                    variable(QStringLiteral("скорость"), QStringLiteral("speed"), TypeNames::Int)},
                   symbols);
    // The variable without a usable symbol asks for nothing, and the other one is still read.
    QCOMPARE(list.variableRanges(), (WatchList::Ranges{{0x14e, 4}}));
}

void TestWatchList::symbolsGiveWhereTheFunctionsAre()
{
    const SymbolTable symbols = fixtureSymbols();
    const QVector<quint32> &starts = symbols.functionStarts();
    QVERIFY(std::is_sorted(starts.begin(), starts.end()));
    // blinkTwice, HardwareSerial::write; labels without a size are no functions.
    QVERIFY(starts.contains(0x158));
    QVERIFY(starts.contains(0x8f0));
    QVERIFY(!starts.contains(0xe8));
    // __do_global_dtors is the last function: 0x16b6 and 22 bytes.
    QCOMPARE(symbols.codeEnd(), quint32(0x16cc));
}

// The bytes are little-endian, as AVR stores them: a0 86 01 00 is 0x000186a0, which is 100000, and
// fe ff is 0xfffe, -2 as a signed 16-bit number. The arrays are given their length because a zero
// byte would otherwise end the literal.
void TestWatchList::valuesAreDecodedByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("value");
    QTest::newRow("int") << int(TypeNames::Int) << QByteArray("\x2a\x00", 2) << "42";
    QTest::newRow("negative int") << int(TypeNames::Int) << QByteArray("\xfe\xff", 2) << "-2";
    // The same type as the two-byte rows: the size of the symbol decides how wide the number is.
    QTest::newRow("long") << int(TypeNames::Int) << QByteArray("\xa0\x86\x01\x00", 4) << "100000";
    QTest::newRow("float") << int(TypeNames::Float) << QByteArray("\x00\x00\x20\x40", 4) << "2.5";
    QTest::newRow("true") << int(TypeNames::Bool) << QByteArray("\x01", 1) << "true";
    QTest::newRow("false") << int(TypeNames::Bool) << QByteArray("\x00", 1) << "false";
    QTest::newRow("char") << int(TypeNames::Char) << QByteArray("A") << "'A'";
}

void TestWatchList::valuesAreDecodedByType()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, value);
    // The symbol's size is made from the row's bytes, two of them giving "00000002", so the range
    // asked for and the bytes handed back agree in every row.
    const SymbolTable symbols = SymbolTable::fromNm(
            "00800150 " + QByteArray::number(bytes.size(), 16).rightJustified(8, '0') + " B v\n");
    WatchList list({variable(QStringLiteral("значение"), QStringLiteral("v"), type)}, symbols);
    QCOMPARE(list.variableRanges(), (WatchList::Ranges{{0x150, bytes.size()}}));
    // An empty result means that no second read is needed; only a String asks for one.
    QVERIFY(list.takeVariables({{0x150, bytes}}).isEmpty());
    QCOMPARE(list.entries().size(), 1);
    QCOMPARE(list.entries().at(0).name, QStringLiteral("значение"));
    QCOMPARE(list.entries().at(0).value, value);
}

void TestWatchList::stringTextIsReadThroughItsBuffer()
{
    WatchList list({variable(QStringLiteral("текст"), QStringLiteral("text"), TypeNames::String)},
                   fixtureSymbols());
    QCOMPARE(list.variableRanges(), (WatchList::Ranges{{0x146, 6}}));
    // Buffer at 0x2f0, capacity 5, length 5.
    const WatchList::Ranges texts
            = list.takeVariables({{0x146, QByteArray("\xf0\x02\x05\x00\x05\x00", 6)}});
    // The six bytes hold three 16-bit little-endian fields, so f0 02 is the address 0x2f0. The
    // characters lie elsewhere, hence the second range, as long as the text; the value is complete
    // once takeTexts() has its bytes.
    QCOMPARE(texts, (WatchList::Ranges{{0x2f0, 5}}));
    list.takeTexts({{0x2f0, QByteArray("hello")}});
    QCOMPARE(list.entries().at(0).value, QStringLiteral("\"hello\""));
}

void TestWatchList::longStringIsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString latin(64, 'x');
    // 64 of these letters take 128 bytes, so a limit counted in bytes would cut a text that has to
    // stay whole.
    const QString cyrillic(64, QChar(0x44f));
    QTest::newRow("64 characters, whole") << latin << latin;
    QTest::newRow("65 characters") << latin + 'y' << latin + "…";
    QTest::newRow("300 characters") << QString(300, 'x') << latin + "…";
    // Two bytes each in UTF-8, in which the String counts its length.
    QTest::newRow("64 Russian letters, whole") << cyrillic << cyrillic;
    QTest::newRow("65 Russian letters") << cyrillic + QChar(0x44e) << cyrillic + "…";
    // An emoji is two halves in UTF-16: the one across the bound goes whole.
    QTest::newRow("emoji across the bound")
            << QString(63, 'x') + QString::fromUtf8("\xf0\x9f\x98\x80") << QString(63, 'x') + "…";
}

void TestWatchList::longStringIsCut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    WatchList list({variable(QStringLiteral("текст"), QStringLiteral("text"), TypeNames::String)},
                   fixtureSymbols());
    // Buffer at 0x300; capacity and length alike. No more is read than 64 characters take.
    const QByteArray utf8 = text.toUtf8();
    QByteArray length(2, '\0');
    // A length of 300 is stored as 2c 01, low byte first, like the buffer's address 00 03 for
    // 0x300.
    qToLittleEndian<quint16>(quint16(utf8.size()), length.data());
    const QByteArray string = QByteArray("\x00\x03", 2) + length + length;
    // 256 is 64 characters of at most four UTF-8 bytes each. Of 300 Latin letters 256 bytes are
    // read, still more than the 64 shown, so the cut remains visible as an ellipsis.
    const int read = std::min(utf8.size(), 256);
    QCOMPARE(list.takeVariables({{0x146, string}}), (WatchList::Ranges{{0x300, read}}));
    list.takeTexts({{0x300, utf8.left(read)}});
    QCOMPARE(list.entries().at(0).value, '"' + shown + '"');
}

void TestWatchList::variablesTheFirmwareLacksAndObjectsAreLeftOut()
{
    // Two separate reasons to leave a variable out: "dropped" has no symbol in the firmware, and
    // "Serial" has an object type. Only "count" is left to read.
    WatchList list({variable(QStringLiteral("счёт"), QStringLiteral("count"), TypeNames::Int),
                    variable(QStringLiteral("нет"), QStringLiteral("dropped"), TypeNames::Int),
                    variable(QStringLiteral("порт"), QStringLiteral("Serial"), TypeNames::Servo)},
                   fixtureSymbols());
    QCOMPARE(list.variableRanges(), (WatchList::Ranges{{0x14c, 2}}));
}

void TestWatchList::bytesOfTheWrongSizeShowNothing()
{
    WatchList list({variable(QStringLiteral("счёт"), QStringLiteral("count"), TypeNames::Int)},
                   fixtureSymbols());
    // One byte arrives for a two-byte variable, together with a block at an address that the list
    // never asked for. The entry stays in the list with an empty value; half a number is not
    // decoded.
    list.takeVariables({{0x14c, QByteArray("\x01", 1)}, {0x200, QByteArray("\x01\x02", 2)}});
    QCOMPARE(list.entries().at(0).value, QString());
}

// Symbols and values need no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestWatchList)
#include "tst_watch_list.moc"
