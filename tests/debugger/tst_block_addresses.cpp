// The map from a debug build's flash addresses to the program's blocks, made from line
// tables that the real toolchain printed (tests/fixtures/debug) and from small hand-made
// ones for the cases that a capture cannot be relied on to hold.

#include "base/blocks/Block.h"
#include "base/debugger/BlockAddresses.h"
#include "base/debugger/LineTable.h"

#include <QFile>
#include <QTest>

#include <vector>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZOLVEX_FIXTURES "/debug/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Blocks standing on sketch lines, as the sketch generator leaves them.
class Program
{
public:
    Block *add(int line, int objectType = Block::Call)
    {
        // A stack of its own, which owns the bars a compound block comes with.
        m_blocks.push_back(StackPtr(
                new Block(objectType, 0, 0, QStringLiteral("void:block"), QString(), Qt::red)));
        Block *block = m_blocks.back().get();
        block->codeLine = line;
        m_byLine.set(line, block);
        return block;
    }
    const LineMap &byLine() const { return m_byLine; }

private:
    std::vector<StackPtr> m_blocks;
    LineMap m_byLine;
};

// The statements of tests/fixtures/debug/sketch.ino, by line.
void addSketchStatements(Program &program)
{
    for (const int line : {10, 11, 12, 14, 15, 16, 17, 19, 22, 24, 29, 30, 31})
        program.add(line);
    program.add(13, Block::WhileLoop);
    program.add(18, Block::IfElse);
    program.add(20, Block::EndBar);
    program.add(21, Block::ElseBar);
    program.add(23, Block::EndBar);
    program.add(25, Block::EndBar);
    program.add(28, Block::FunctionHeader);
}

// The map of the captured debug build of tests/fixtures/debug/sketch.ino.
BlockAddresses debugBuildAddresses(const Program &program)
{
    return BlockAddresses(LineTable::fromObjdump(fixture(QStringLiteral("debug-build.lines")),
                                                 QStringLiteral("sketch.ino")),
                          program.byLine());
}

} // namespace

class TestBlockAddresses : public QObject
{
    Q_OBJECT

private slots:
    void everyStatementOfADebugBuildHasItsCode_data();
    void everyStatementOfADebugBuildHasItsCode();
    void anAddressInsideALineIsItsBlocks();
    void codeOfNoBlockIsNoBlocks();
    void barsAndHeadersAreNotStepped();
    void linesThatLinkTimeOptimisationDroppedAreSteppedOver();
    void sharedAddressBelongsToTheLineWrittenLast();
    void lineSplitByAnotherFileEntersTwice();
    void callerIsFoundOnTheStack_data();
    void callerIsFoundOnTheStack();
    void textThatIsNoLineTableGivesNoMap_data();
    void textThatIsNoLineTableGivesNoMap();
};

void TestBlockAddresses::everyStatementOfADebugBuildHasItsCode_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<quint32>("entry");
    QTest::newRow("Serial.begin") << 10 << quint32(0x1a4);
    QTest::newRow("count = 0") << 11 << quint32(0x1b4);
    QTest::newRow("pinMode") << 12 << quint32(0x1bc);
    QTest::newRow("while (jump back)") << 13 << quint32(0x238);
    QTest::newRow("digitalWrite") << 14 << quint32(0x1c4);
    QTest::newRow("if") << 18 << quint32(0x1f2);
    QTest::newRow("call of blinkTwice") << 19 << quint32(0x1f8);
    QTest::newRow("else branch") << 22 << quint32(0x202);
    QTest::newRow("String assigned") << 24 << quint32(0x210);
    QTest::newRow("inside blinkTwice") << 29 << quint32(0x164);
}

void TestBlockAddresses::everyStatementOfADebugBuildHasItsCode()
{
    QFETCH(int, line);
    QFETCH(quint32, entry);
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses = debugBuildAddresses(program);
    const Block *block = program.byLine().statementAt(line);
    QCOMPARE(addresses.entriesOf(block), QList<quint32>{entry});
    QVERIFY(addresses.allEntries().contains(entry));
    QCOMPARE(addresses.blockAt(entry), block);
}

void TestBlockAddresses::anAddressInsideALineIsItsBlocks()
{
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses = debugBuildAddresses(program);
    // Serial.begin takes 0x1a4 up to the next line at 0x1b4.
    QCOMPARE(addresses.blockAt(0x1a6), program.byLine().statementAt(10));
    QCOMPARE(addresses.blockAt(0x1b2), program.byLine().statementAt(10));
    QCOMPARE(addresses.blockAt(0x1b4), program.byLine().statementAt(11));
}

void TestBlockAddresses::codeOfNoBlockIsNoBlocks()
{
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses = debugBuildAddresses(program);
    // The vector table, the empty loop() on line 34, and the Arduino core's delay().
    QCOMPARE(addresses.blockAt(0x0), nullptr);
    QCOMPARE(addresses.blockAt(0x23c), nullptr);
    QCOMPARE(addresses.blockAt(0x0a00), nullptr);
}

void TestBlockAddresses::barsAndHeadersAreNotStepped()
{
    const LineTable table = LineTable::fromObjdump("sketch.ino 3 0x100\n"
                                                   "sketch.ino 4 0x104\n"
                                                   "sketch.ino 5 0x108\n"
                                                   "sketch.ino 6 0x10c\n",
                                                   QStringLiteral("sketch.ino"));
    Program program;
    const Block *header = program.add(3, Block::FunctionHeader);
    const Block *statement = program.add(4);
    const Block *elseBar = program.add(5, Block::ElseBar);
    const Block *endBar = program.add(6, Block::EndBar);
    const BlockAddresses addresses(table, program.byLine());
    QCOMPARE(addresses.allEntries(), QList<quint32>{0x104});
    QVERIFY(addresses.hasCode(statement));
    QVERIFY(!addresses.hasCode(header));
    QVERIFY(!addresses.hasCode(elseBar));
    QCOMPARE(addresses.blockAt(0x10e), nullptr);
    QCOMPARE(addresses.blockAt(0x10a), nullptr);
    Q_UNUSED(endBar)
}

void TestBlockAddresses::linesThatLinkTimeOptimisationDroppedAreSteppedOver()
{
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses(
            LineTable::fromObjdump(fixture(QStringLiteral("lto-build.lines")),
                                   QStringLiteral("sketch.ino")),
            program.byLine());
    for (const int dropped : {10, 12, 19, 22})
        QVERIFY2(!addresses.hasCode(program.byLine().statementAt(dropped)),
                 qPrintable(QString::number(dropped)));
    for (const int kept : {11, 14, 15, 16, 17, 18, 24})
        QVERIFY2(addresses.hasCode(program.byLine().statementAt(kept)),
                 qPrintable(QString::number(kept)));
    // blinkTwice was inlined into the loop: its body's lines stand among the loop's.
    QCOMPARE(addresses.blockAt(0x9f8), program.byLine().statementAt(29));
    QCOMPARE(addresses.blockAt(0x9d4), program.byLine().statementAt(16));
}

void TestBlockAddresses::sharedAddressBelongsToTheLineWrittenLast()
{
    const LineTable table = LineTable::fromObjdump("sketch.ino 5 0x100\n"
                                                   "sketch.ino 6 0x100\n"
                                                   "sketch.ino 7 0x104\n",
                                                   QStringLiteral("sketch.ino"));
    Program program;
    const Block *merged = program.add(5);
    const Block *kept = program.add(6);
    const BlockAddresses addresses(table, program.byLine());
    QVERIFY(!addresses.hasCode(merged));
    QCOMPARE(addresses.entriesOf(kept), QList<quint32>{0x100});
}

void TestBlockAddresses::lineSplitByAnotherFileEntersTwice()
{
    const LineTable table = LineTable::fromObjdump("sketch.ino 5 0x100\n"
                                                   "sketch.ino 5 0x102\n"
                                                   "wiring.c 31 0x104\n"
                                                   "sketch.ino 5 0x108\n"
                                                   "sketch.ino 6 0x10a\n",
                                                   QStringLiteral("sketch.ino"));
    Program program;
    const Block *block = program.add(5);
    const BlockAddresses addresses(table, program.byLine());
    QCOMPARE(addresses.entriesOf(block), (QList<quint32>{0x100, 0x108}));
    QCOMPARE(addresses.blockAt(0x106), nullptr);
}

void TestBlockAddresses::callerIsFoundOnTheStack_data()
{
    QTest::addColumn<QByteArray>("stack");
    QTest::addColumn<int>("addressBytes");
    QTest::addColumn<int>("line");
    // Serial.begin (line 10) takes 0x1a4 to 0x1b4: a call there returns to 0x1b0, word 0xd8.
    // Before it, bytes of the core's own frames that point at no block.
    QTest::newRow("2-byte return address") << QByteArray("\x08\x40\x00\xd8\x55", 5) << 2 << 10;
    QTest::newRow("3-byte return address") << QByteArray("\x08\x00\x00\xd8", 4) << 3 << 10;
    QTest::newRow("innermost wins") << QByteArray("\x00\xd8\x00\xe0", 4) << 2 << 10;
    QTest::newRow("none") << QByteArray("\x08\x40\x00\x00", 4) << 2 << 0;
    QTest::newRow("empty") << QByteArray() << 2 << 0;
}

void TestBlockAddresses::callerIsFoundOnTheStack()
{
    QFETCH(QByteArray, stack);
    QFETCH(int, addressBytes);
    QFETCH(int, line);
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses = debugBuildAddresses(program);
    QCOMPARE(addresses.callerOnStack(stack, addressBytes), program.byLine().statementAt(line));
}

void TestBlockAddresses::textThatIsNoLineTableGivesNoMap_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("empty") << QByteArray() << "sketch.ino";
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x01\x01\x01\0\0\0",
                                          10)
                            << "sketch.ino";
    QTest::newRow("objdump's error")
            << QByteArray("avr-objdump: 'x.elf': No such file\n") << "sketch.ino";
    QTest::newRow("another sketch's table")
            << fixture(QStringLiteral("debug-build.lines")) << "other.ino";
    QTest::newRow("address too big")
            << QByteArray("sketch.ino 5 0x1234567890abcdef\n") << "sketch.ino";
}

void TestBlockAddresses::textThatIsNoLineTableGivesNoMap()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, fileName);
    Program program;
    addSketchStatements(program);
    const LineTable table = LineTable::fromObjdump(text, fileName);
    QVERIFY(table.isEmpty());
    QVERIFY(BlockAddresses(table, program.byLine()).isEmpty());
}

QTEST_GUILESS_MAIN(TestBlockAddresses)
#include "tst_block_addresses.moc"
