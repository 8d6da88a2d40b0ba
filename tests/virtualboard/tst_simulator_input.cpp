/*
 * Drives a CommandReader over a real pipe inside the test's own process, and checks the lines it
 * hands out, the bytes it holds and moves, and the complaints it prints. PipeReader owns the pipe
 * and an in-memory stream for the complaints; a test writes bytes, then calls read(), which
 * collects lines until the pipe is empty or the reader has ended. Writing and reading share one
 * thread, so each write must fit in the pipe before the read that drains it. The excerpt tests
 * need no pipe and compare excerpt()'s result directly.
 */
#include "CommandReader.h"
#include "Excerpt.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int longestLine = int(CommandReader::longestLine);
// Longer than any complaint about one line may be.
constexpr int longestComplaint = 160;

// A reader on a pipe whose other end the test writes, with its complaints kept in memory.
class PipeReader
{
public:
    PipeReader()
    {
        if (::pipe2(m_ends, O_CLOEXEC) != 0)
            qFatal("no pipe");
        m_complaints = ::open_memstream(&m_complaintText, &m_complaintSize);
        // The reader is lent the read end and the stream, which the destructor below closes. As a
        // member it is destroyed after that destructor's body, so its own destructor must use
        // neither.
        m_reader = std::make_unique<CommandReader>(m_ends[0], m_complaints);
    }
    ~PipeReader()
    {
        closeWriter();
        ::close(m_ends[0]);
        // Closing the stream may still update the buffer pointer, so the buffer, which is the
        // caller's to free, goes last.
        std::fclose(m_complaints);
        std::free(m_complaintText);
    }
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    const CommandReader &reader() const { return *m_reader; }

    // Up to the pipe's capacity at a time, as the test does not read while it writes.
    void write(const QByteArray &bytes)
    {
        // The pipe blocks: a write larger than its free space would hang, as nobody else reads. On
        // a mismatch QCOMPARE returns from this helper only; the test is marked failed but runs
        // on.
        QCOMPARE(::write(m_ends[1], bytes.constData(), size_t(bytes.size())),
                 ssize_t(bytes.size()));
    }
    void closeWriter()
    {
        if (m_ends[1] >= 0)
            ::close(m_ends[1]);
        // Marks the end as closed, so the destructor may call this again after a test has.
        m_ends[1] = -1;
    }

    // Reads until the pipe is empty; the most the reader held after any one read is in
    // mostHeld().
    QByteArrayList read()
    {
        QByteArrayList lines;
        // The reader is asked at least once: on a pipe closed while empty, poll() reports a
        // hang-up without POLLIN, and only a read lets the reader notice the end.
        do {
            for (const std::string &line : m_reader->read())
                lines.append(QByteArray::fromStdString(line));
            m_mostHeld = std::max(m_mostHeld, m_reader->held());
        } while (readable() && !m_reader->ended());
        return lines;
    }
    size_t mostHeld() const { return m_mostHeld; }

    QByteArrayList complaints()
    {
        // A memory stream brings its pointer and size up to date only when flushed or closed.
        std::fflush(m_complaints);
        QByteArrayList lines = QByteArray(m_complaintText, int(m_complaintSize)).split('\n');
        // Splitting leaves an empty piece after the last line break, and a single empty piece when
        // nothing was said, so no complaints gives an empty list.
        lines.removeLast();
        return lines;
    }

private:
    bool readable() const
    {
        pollfd source{m_ends[0], POLLIN, 0};
        // A timeout of 0 asks without waiting.
        return ::poll(&source, 1, 0) > 0 && (source.revents & POLLIN);
    }

    int m_ends[2];
    char *m_complaintText = nullptr;
    size_t m_complaintSize = 0;
    std::FILE *m_complaints;
    std::unique_ptr<CommandReader> m_reader;
    size_t m_mostHeld = 0;
};

QByteArrayList copies(const QByteArray &line, int count)
{
    QByteArrayList list;
    for (int i = 0; i < count; ++i)
        list.append(line);
    return list;
}

QByteArrayList pieces(const QByteArray &bytes, int size)
{
    QByteArrayList list;
    for (int at = 0; at < bytes.size(); at += size)
        list.append(bytes.mid(at, size));
    return list;
}

} // namespace

// How the simulator reads the program's commands: what it takes for a command, what it holds
// meanwhile, what it costs, when it stops, and how it quotes a line it cannot use.
class TestSimulatorInput : public QObject
{
    Q_OBJECT

private slots:
    void linesAreTakenWithinTheLongestLine_data();
    void linesAreTakenWithinTheLongestLine();
    void aBurstOfLinesMovesOnlyTheLineThatHasNotEnded();
    void commandsLeftAtTheCloseAreNotTaken_data();
    void commandsLeftAtTheCloseAreNotTaken();
    void excerptQuotesTheStartOfALine_data();
    void excerptQuotesTheStartOfALine();
};

void TestSimulatorInput::linesAreTakenWithinTheLongestLine_data()
{
    QTest::addColumn<QByteArrayList>("written");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("complaints");
    // The line break is not counted in the length. The rows below with fixed sizes of 5000 and
    // 60000 bytes count on longestLine being smaller than those.
    const QByteArray longest(longestLine, 'x');
    const QByteArray tooLong(longestLine + 1, 'x');
    QTest::newRow("one command") << QByteArrayList{"pause\n"} << QByteArrayList{"pause"} << 0;
    QTest::newRow("a command in pieces")
            << QByteArrayList{"pa", "us", "e\n"} << QByteArrayList{"pause"} << 0;
    QTest::newRow("several in one piece") << QByteArrayList{"run\nsonar 2 3\n\npause\n"}
                                          << QByteArrayList{"run", "sonar 2 3", "", "pause"} << 0;
    QTest::newRow("not ended yet") << QByteArrayList{"run\npau"} << QByteArrayList{"run"} << 0;
    QTest::newRow("the longest line")
            << QByteArrayList{longest + "\npause\n"} << QByteArrayList{longest, "pause"} << 0;
    QTest::newRow("the longest line after a short one")
            << QByteArrayList{"run\n" + longest + "\n"} << QByteArrayList{"run", longest} << 0;
    QTest::newRow("a byte too long")
            << QByteArrayList{tooLong + "\npause\n"} << QByteArrayList{"pause"} << 1;
    QTest::newRow("too long, in one piece with the next")
            << QByteArrayList{QByteArray(60000, 'x') + "\npause\n"} << QByteArrayList{"pause"} << 1;
    // What ends a line too long is no command of its own.
    QTest::newRow("too long, its end a command")
            << QByteArrayList{QByteArray(5000, ' '), "pause\nrun\n"} << QByteArrayList{"run"} << 1;
    // Cut into 64 pieces of 16384 bytes and a last one of 5, "\nrun\n"; the whole megabyte earns
    // one complaint, not one for each piece.
    QTest::newRow("a megabyte without a line break")
            << pieces(QByteArray(1 << 20, 'x') + "\nrun\n", 1 << 14) << QByteArrayList{"run"} << 1;
    QTest::newRow("two too long") << QByteArrayList{tooLong + '\n' + tooLong + "\nrun\n"}
                                  << QByteArrayList{"run"} << 2;
}

void TestSimulatorInput::linesAreTakenWithinTheLongestLine()
{
    QFETCH(QByteArrayList, written);
    QFETCH(QByteArrayList, lines);
    QFETCH(int, complaints);
    PipeReader pipe;
    QByteArrayList read;
    for (const QByteArray &piece : written) {
        // Each piece is read before the next is written, so the reader really meets a line cut at
        // that point.
        pipe.write(piece);
        read += pipe.read();
    }
    QCOMPARE(read, lines);
    QVERIFY2(pipe.mostHeld() <= CommandReader::longestLine,
             qPrintable(QString::number(pipe.mostHeld())));
    const QByteArrayList said = pipe.complaints();
    QCOMPARE(said.size(), complaints);
    for (const QByteArray &complaint : said)
        QVERIFY2(complaint.size() < longestComplaint, complaint.constData());
    QVERIFY(!pipe.reader().ended());
}

void TestSimulatorInput::aBurstOfLinesMovesOnlyTheLineThatHasNotEnded()
{
    PipeReader pipe;
    const QByteArray burst = QByteArray("a\n").repeated(2000) + "paus";
    pipe.write(burst);
    QCOMPARE(pipe.read(), copies("a", 2000));
    // Only the 4 bytes of "paus" are moved. Moving the rest up after each of the 2000 lines would
    // come to about 4 million bytes.
    QCOMPARE(pipe.reader().moved(), size_t(4));
    pipe.write("e\n" + QByteArray("b\n").repeated(2000));
    QCOMPARE(pipe.read(), QByteArrayList{"pause"} + copies("b", 2000));
    // The count is a running total: the second burst ends with a line break, leaves no tail and
    // adds nothing.
    QCOMPARE(pipe.reader().moved(), size_t(4));
}

void TestSimulatorInput::commandsLeftAtTheCloseAreNotTaken_data()
{
    QTest::addColumn<QByteArray>("left");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("commands") << QByteArray("pause\nresume\n");
    QTest::newRow("half a command") << QByteArray("pau");
    QTest::newRow("more than a buffer") << QByteArray("pause\n").repeated(2000);
}

void TestSimulatorInput::commandsLeftAtTheCloseAreNotTaken()
{
    QFETCH(QByteArray, left);
    PipeReader pipe;
    pipe.write("run\n");
    QCOMPARE(pipe.read(), QByteArrayList{"run"});
    pipe.write(left);
    // Closed before the next read, so the reader finds the bytes and the close together; read
    // earlier, whole lines among them would rightly be taken.
    pipe.closeWriter();
    QCOMPARE(pipe.read(), QByteArrayList());
    QVERIFY(pipe.reader().ended());
}

void TestSimulatorInput::excerptQuotesTheStartOfALine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("quoted");
    // An excerpt shows at most 64 bytes of the line; "..." is added only when something was cut.
    const QByteArray full(64, 'x');
    QTest::newRow("short") << QByteArray("sonar 2 x") << QByteArray("sonar 2 x");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("as long as an excerpt") << full << full;
    QTest::newRow("a byte longer") << full + 'y' << full + "...";
    QTest::newRow("a megabyte") << QByteArray(1 << 20, 'x') << full + "...";
    QTest::newRow("terminal control")
            << QByteArray("\x1b[31mred\r\t") << QByteArray("\\x1b[31mred\\x0d\\x09");
    // The explicit length keeps the zero byte, at which a plain literal would end.
    QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("a\\x00b");
    // The backslash is escaped too, so text that looks like an escape can be told from an escaped
    // byte.
    QTest::newRow("backslash") << QByteArray("a\\x41") << QByteArray("a\\x5cx41");
    QTest::newRow("beyond ASCII") << QByteArray("\xd0\x9f\x7f") << QByteArray("\\xd0\\x9f\\x7f");
    // The limit applies before escaping: 64 of the 65 bytes become 4 characters each, 256 in all,
    // plus the dots.
    QTest::newRow("escapes counted by the line's bytes")
            << QByteArray(65, '\x01') << QByteArray("\\x01").repeated(64) + "...";
}

void TestSimulatorInput::excerptQuotesTheStartOfALine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, quoted);
    QCOMPARE(QByteArray::fromStdString(excerpt({line.constData(), size_t(line.size())})), quoted);
}

QTEST_APPLESS_MAIN(TestSimulatorInput)
#include "tst_simulator_input.moc"
