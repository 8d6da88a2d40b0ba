// The map from a debug build's flash addresses to the program's blocks, made from line
// tables that the real toolchain printed (tests/fixtures/debug) and from small hand-made
// ones for the cases that a capture cannot be relied on to hold.

#include "base/blocks/Block.h"
#include "base/debugger/BlockAddresses.h"
#include "base/debugger/FirmwareCode.h"
#include "base/debugger/LineTable.h"
#include "base/debugger/SymbolTable.h"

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

// The functions of the captured debug build that the stacks below pass through.
constexpr quint32 serialBegin = 0xa04;
constexpr quint32 serialWrite = 0x8f0;
constexpr quint32 printWrite = 0xcc0;
constexpr quint32 delayFunction = 0x558;
// The serial port's receiving interrupt, and where it returns (its last instruction).
constexpr quint32 serialInterrupt = 0xc06;
constexpr quint32 serialInterruptReturn = 0xc50;

QByteArray littleEndian(quint16 word)
{
    return QByteArray(1, char(word & 0xff)) + char(word >> 8);
}

// The calls as they lie in the flash, from the AVR Instruction Set Manual.
QByteArray call(quint32 target)
{
    const quint32 word = target / 2;
    return littleEndian(quint16(0x940e | (word >> 17 & 0x1f) << 4 | (word >> 16 & 1)))
           + littleEndian(quint16(word));
}

QByteArray relativeCall(quint32 at, quint32 target)
{
    return littleEndian(quint16(0xd000 | ((int(target) - int(at) - 2) / 2 & 0xfff)));
}

const QByteArray indirectCall = littleEndian(0x9509);
const QByteArray returnFromInterrupt = littleEndian(0x9518);

// The code of the captured debug build as far as `flash` gives it.
FirmwareCode debugBuildCode(const FirmwareCode::Memory &flash)
{
    const SymbolTable symbols = SymbolTable::fromNm(fixture(QStringLiteral("debug-build.symbols")));
    FirmwareCode code(symbols.functionStarts(), symbols.codeEnd());
    code.take(flash);
    return code;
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
    void callerOfACapturedStallIsThePrintingBlock();
    void codeIsReadInRangesOfOneReadEach();
    void interruptHandlersReturnAtTheirReti();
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
    QTest::addColumn<quint32>("pc");
    QTest::addColumn<FirmwareCode::Memory>("flash");
    QTest::addColumn<int>("line");
    // Serial.begin (line 10) takes 0x1a4 to 0x1b4, where line 11 begins: its last
    // instruction calls HardwareSerial::begin and returns to 0x1b4, word 0xda.
    const QByteArray behindSerialBegin("\x00\xda", 2);
    const FirmwareCode::Memory callsBegin{{0x1b0, call(serialBegin)}};
    QTest::newRow("call at the end of a block")
            << behindSerialBegin << 2 << serialBegin + 0x10 << callsBegin << 10;
    QTest::newRow("3-byte return address")
            << QByteArray("\x00\x00\xda", 3) << 3 << serialBegin + 0x10 << callsBegin << 10;
    QTest::newRow("relative call")
            << behindSerialBegin << 2 << serialBegin + 0x10
            << FirmwareCode::Memory{{0x1b2, relativeCall(0x1b2, serialBegin)}} << 10;
    QTest::newRow("indirect call") << behindSerialBegin << 2 << serialBegin + 0x10
                                   << FirmwareCode::Memory{{0x1b2, indirectCall}} << 10;
    // Held in HardwareSerial::write, called through Print::write (at 0xcd0, returning to
    // word 0x669) from the block; other bytes of the core's frames before it.
    QTest::newRow("through the core")
            << QByteArray("\x08\x40\x06\x69\x55\x00\xda", 7) << 2 << serialWrite + 0x10
            << FirmwareCode::Memory{{0xcd0, indirectCall}, {0x1b0, call(printWrite)}} << 10;
    QTest::newRow("innermost wins")
            << QByteArray("\x00\xda\x00\xde", 4) << 2 << serialBegin + 0x10
            << FirmwareCode::Memory{{0x1b0, call(serialBegin)}, {0x1b8, call(serialBegin)}} << 10;
    // A value that points just behind a block's code is no return address by itself.
    QTest::newRow("behind no call")
            << behindSerialBegin << 2 << serialBegin + 0x10 << FirmwareCode::Memory() << 0;
    // A call of another function, as a value in the core's frame may point behind: a pointer
    // into the data memory looks like an address in the sketch's code.
    QTest::newRow("call that leads elsewhere")
            << behindSerialBegin << 2 << serialWrite + 0x10
            << FirmwareCode::Memory{{0x1b0, call(delayFunction)}} << 0;
    // At its return, an interrupt handler has its frame off the stack: the first value is
    // where the interrupt came, in a block (0x1ac, word 0xd6) or in the core (0x908).
    const FirmwareCode::Memory interruptReturns{{serialInterruptReturn, returnFromInterrupt}};
    QTest::newRow("interrupt in a block, held at its return")
            << QByteArray("\x00\xd6", 2) << 2 << serialInterruptReturn << interruptReturns << 10;
    QTest::newRow("interrupt in the core, held at its return")
            << QByteArray("\x04\x84\x00\xda", 4) << 2 << serialInterruptReturn
            << (interruptReturns + FirmwareCode::Memory{{0x1b0, call(serialWrite)}}) << 10;
    QTest::newRow("inside an interrupt handler")
            << QByteArray("\x00\xd6", 2) << 2 << serialInterrupt + 0x10 << interruptReturns << 0;
    QTest::newRow("empty") << QByteArray() << 2 << serialBegin + 0x10 << callsBegin << 0;
}

void TestBlockAddresses::callerIsFoundOnTheStack()
{
    QFETCH(QByteArray, stack);
    QFETCH(int, addressBytes);
    QFETCH(quint32, pc);
    QFETCH(FirmwareCode::Memory, flash);
    QFETCH(int, line);
    Program program;
    addSketchStatements(program);
    const BlockAddresses addresses = debugBuildAddresses(program);
    QCOMPARE(addresses.callerOnStack(stack, addressBytes, pc, debugBuildCode(flash)),
             program.byLine().statementAt(line));
}

// The benchmark program of 400 statements (printing-stalled.ino) prints without the serial
// port set up, until the printing waits for ever inside HardwareSerial::write; held there,
// its stack as the simulator read it. Bytes 3 and 4, half of a zero and half of a pointer,
// happen to make the return address of a call of delay() in line 22: only the chain of calls
// down from where it is held leads to the block that printed, line 19.
void TestBlockAddresses::callerOfACapturedStallIsThePrintingBlock()
{
    const LineTable table = LineTable::fromObjdump(
            fixture(QStringLiteral("printing-stalled.lines")), QStringLiteral("sketch.ino"));
    Program program;
    for (const int line : table.lines())
        program.add(line);
    const BlockAddresses addresses(table, program.byLine());
    const SymbolTable symbols
            = SymbolTable::fromNm(fixture(QStringLiteral("printing-stalled.symbols")));
    FirmwareCode code(symbols.functionStarts(), symbols.codeEnd());
    code.take({{0, fixture(QStringLiteral("printing-stalled.flash"))}});
    const QByteArray stack = QByteArray::fromHex(
            "00000000a1a30130088e16680000a301c8080000089a162aa301c70808a4000017e7c7080000000000"
            "000000000000000000000000000000000000c80808c31aa900003f3000a301000000000a08d3172503"
            "01a301000000000a0008e116b9a30100000a0008eb17660000a30100000a0008f7008108fb180e0034"
            "005b");
    QCOMPARE(addresses.callerOnStack(stack, 2, 0x34b8, code), program.byLine().statementAt(19));
}

void TestBlockAddresses::codeIsReadInRangesOfOneReadEach()
{
    const FirmwareCode code({0x68, 0xbe}, 10000);
    QCOMPARE(code.ranges(), (FirmwareCode::Ranges{{0, 4096}, {4096, 4096}, {8192, 1808}}));
}

void TestBlockAddresses::interruptHandlersReturnAtTheirReti()
{
    const FirmwareCode code = debugBuildCode(
            {{serialInterruptReturn, returnFromInterrupt}, {0x1b0, call(serialWrite)}});
    QCOMPARE(code.interruptReturns(), QList<quint32>{serialInterruptReturn});
    QVERIFY(code.returnsFromInterrupt(serialInterruptReturn));
    QVERIFY(!code.returnsFromInterrupt(0x1b0));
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
