#include "BuildSandbox.h"
#include "Processes.h"
#include "RunSpy.h"
#include "SimulatedBoard.h"

#include "base/firmware/Boards.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/UploadFailure.h"
#include "base/project/SketchWriter.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int runTimeoutMs = 300000;
// Long enough for the board to come out of its bootloader and blink twice.
constexpr int blinkTimeoutMs = 10000;
constexpr int blinkMs = 200;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sketch for the board that blinks pin 13 with this period, and `padding` bytes of
// constants more in its flash.
QString blinkSketch(const QString &boardName, int periodMs, int padding = 0)
{
    QString text = QStringLiteral("#define %1 1\n").arg(boardDefine(boardName));
    if (padding > 0)
        text += QStringLiteral("const unsigned char padding[%1] PROGMEM = {1};\n").arg(padding);
    text += QStringLiteral("void setup() {\n    pinMode(13, OUTPUT);\n");
    if (padding > 0)
        text += QStringLiteral("    pinMode(12, pgm_read_byte(&padding[millis() % %1]));\n")
                        .arg(padding);
    return text
           + QStringLiteral("}\nvoid loop() {\n    digitalWrite(13, HIGH);\n    delay(%1);\n"
                            "    digitalWrite(13, LOW);\n    delay(%1);\n}\n")
                     .arg(periodMs / 2);
}

// A pseudo-terminal whose other end never answers, like a port with no bootloader.
class SilentPort
{
public:
    // The other end can be opened only after grantpt() and unlockpt(). If a step fails, port()
    // stays empty. O_NOCTTY keeps the terminal from becoming the test's controlling one.
    SilentPort()
        : m_master(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_port = QString::fromUtf8(::ptsname(m_master));
    }
    ~SilentPort()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would close the same descriptor a second time.
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    QString port() const { return m_port; }

private:
    // Negative when the terminal could not be opened; the destructor then has nothing to close.
    int m_master;
    QString m_port;
};

} // namespace

// The uploader driving the real toolchain and avrdude to boards with their real bootloaders
// on the simulator: what a student's upload to a board on USB goes through.
class TestToolchainUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firmwareRunsOnTheBoard_data();
    void firmwareRunsOnTheBoard();
    void secondUploadReplacesTheFirst();
    void wrongBoardFailsWithWhatToCheck_data();
    void wrongBoardFailsWithWhatToCheck();
    void resetDuringTheUploadLeavesTheBoardUsable();
    void notRespondingEndsTheProcessTree();

private:
    bool compile(const QString &sketch, int boardIndex);
    bool upload(const QString &port, int boardIndex);

    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<BuildSandbox> m_sandbox;
    QString m_folder;
    QByteArray m_log;
    QList<int> m_progress;
};

void TestToolchainUpload::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_sandbox = std::make_unique<BuildSandbox>();
    m_folder = m_sandbox->buildFolder();
}

void TestToolchainUpload::cleanup()
{
    m_sandbox.reset();
}

// The upload button is usable only after a compile; the toolchain uploads what it built.
bool TestToolchainUpload::compile(const QString &sketch, int boardIndex)
{
    if (!SketchWriter(m_folder, QStringLiteral("sketch")).writeSketch(sketch))
        return false;
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&compiler);
    compiler.start(m_folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), boardIndex, 0);
    return spy.waitForEnd(runTimeoutMs) && spy.exitCode() == 0;
}

// Whether the upload succeeded; its log and progress are kept either way.
bool TestToolchainUpload::upload(const QString &port, int boardIndex)
{
    ProgramUploader uploader(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&uploader);
    uploader.start(m_folder, QStringLiteral("sketch"), port, boardIndex, 0);
    const bool ended = spy.waitForEnd(runTimeoutMs);
    m_log = readFile(m_folder + QStringLiteral("upload_log.txt"));
    m_progress = spy.progress();
    return ended && spy.exitCode() == 0;
}

void TestToolchainUpload::firmwareRunsOnTheBoard_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("bootloader");
    QTest::addColumn<bool>("fromNothing");
    QTest::addColumn<bool>("otherSpeed");
    QTest::newRow("Uno") << "Arduino Uno" << int(SimulatedBoard::Optiboot) << false << false;
    QTest::newRow("Uno, rebuilding all first")
            << "Arduino Uno" << int(SimulatedBoard::Optiboot) << true << false;
    QTest::newRow("Nano 328 with Optiboot")
            << "Arduino Nano 328" << int(SimulatedBoard::Optiboot) << false << false;
    QTest::newRow("Nano 328 with the old bootloader, at 57600 baud")
            << "Arduino Nano 328" << int(SimulatedBoard::OldNanoBootloader) << false << true;
    QTest::newRow("Mega 2560") << "Arduino Mega 2560" << int(SimulatedBoard::MegaBootloader)
                               << false << false;
}

void TestToolchainUpload::firmwareRunsOnTheBoard()
{
    QFETCH(QString, board);
    QFETCH(int, bootloader);
    QFETCH(bool, fromNothing);
    QFETCH(bool, otherSpeed);
    const int boardIndex = boardNames().indexOf(board);
    QVERIFY(compile(blinkSketch(board, blinkMs), boardIndex));
    if (fromNothing)
        QVERIFY(QDir(m_folder + QStringLiteral("build-") + boardDefine(board).toLower())
                        .removeRecursively());
    SimulatedBoard simulated{SimulatedBoard::Bootloader(bootloader)};
    QVERIFY(!simulated.port().isEmpty());

    QVERIFY2(upload(simulated.port(), boardIndex), m_log.constData());
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(m_progress.constLast(), 100);
    QCOMPARE(m_log.contains("rebuilding all"), fromNothing);
    QCOMPARE(m_log.contains("avrdude: no answer at 115200 baud, trying 57600 baud"), otherSpeed);
    QVERIFY(simulated.waitForPeriod(13, blinkMs * 1000, blinkTimeoutMs));
}

// The board keeps the new program only: the bootloader wrote over the old one.
void TestToolchainUpload::secondUploadReplacesTheFirst()
{
    const int uno = boardNames().indexOf(QStringLiteral("Arduino Uno"));
    SimulatedBoard simulated(SimulatedBoard::Optiboot);
    QVERIFY(!simulated.port().isEmpty());
    for (const int periodMs : {blinkMs, blinkMs / 2}) {
        QVERIFY(compile(blinkSketch(QStringLiteral("Arduino Uno"), periodMs), uno));
        QVERIFY2(upload(simulated.port(), uno), m_log.constData());
        QVERIFY(simulated.waitForPeriod(13, periodMs * 1000, blinkTimeoutMs));
    }
}

void TestToolchainUpload::wrongBoardFailsWithWhatToCheck_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("bootloader");
    // avrdude speaks STK500 version 2 to the Mega, which Optiboot does not understand.
    QTest::newRow("Mega chosen, an Uno plugged in")
            << "Arduino Mega 2560" << int(SimulatedBoard::Optiboot);
    QTest::newRow("Uno chosen, a Nano with the old bootloader plugged in")
            << "Arduino Uno" << int(SimulatedBoard::OldNanoBootloader);
}

void TestToolchainUpload::wrongBoardFailsWithWhatToCheck()
{
    QFETCH(QString, board);
    QFETCH(int, bootloader);
    const int boardIndex = boardNames().indexOf(board);
    QVERIFY(compile(blinkSketch(board, blinkMs), boardIndex));
    SimulatedBoard simulated{SimulatedBoard::Bootloader(bootloader)};
    QVERIFY(!simulated.port().isEmpty());
    QVERIFY(!upload(simulated.port(), boardIndex));
    QCOMPARE(m_dialogs->texts(),
             QStringList{UploadFailure::noAnswer(simulated.port(), boardIndex)});
}

// A board reset while the bootloader writes starts its bootloader again, which knows
// nothing of the upload. Between two pages the upload goes on; within one, what was written
// does not verify. Either way the upload ends, and the next one writes the whole program.
void TestToolchainUpload::resetDuringTheUploadLeavesTheBoardUsable()
{
    const int uno = boardNames().indexOf(QStringLiteral("Arduino Uno"));
    QVERIFY(compile(blinkSketch(QStringLiteral("Arduino Uno"), blinkMs, 20000), uno));
    SimulatedBoard simulated(SimulatedBoard::Optiboot);
    QVERIFY(!simulated.port().isEmpty());
    ProgramUploader uploader(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&uploader);
    uploader.start(m_folder, QStringLiteral("sketch"), simulated.port(), uno, 0);
    QVERIFY(simulated.waitForReceived(5000, runTimeoutMs));
    simulated.reset();
    QVERIFY(spy.waitForEnd(runTimeoutMs));
    QCOMPARE(spy.progress().constLast(), spy.exitCode() == 0 ? 100 : 0);
    m_dialogs->boxes.clear();

    QVERIFY2(upload(simulated.port(), uno), m_log.constData());
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(m_dialogs->texts().join('|')));
    QVERIFY(simulated.waitForPeriod(13, blinkMs * 1000, blinkTimeoutMs));
}

void TestToolchainUpload::notRespondingEndsTheProcessTree()
{
    QVERIFY(compile(blinkSketch(QStringLiteral("Arduino Uno"), blinkMs), 0));
    const SilentPort silent;
    QVERIFY(!silent.port().isEmpty());
    ProgramUploader uploader(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&uploader);
    uploader.start(m_folder, QStringLiteral("sketch"), silent.port(), 0, 0);
    QVERIFY(spy.waitForEnd(runTimeoutMs));

    QCOMPARE(m_dialogs->texts().size(), 1);
    QVERIFY(m_dialogs->texts().constFirst().startsWith(
            QStringLiteral("Плата на порту %1 не отвечает.").arg(silent.port())));
    QVERIFY(spy.exitCode() != 0);
    // avrdude would have tried nine times more before the toolchain printed its end.
    const QByteArray log = readFile(m_folder + QStringLiteral("upload_log.txt"));
    QVERIFY(log.contains("programmer is not responding"));
    QVERIFY(!log.contains("exit status"));
    QTRY_VERIFY_WITH_TIMEOUT(runningProcesses({"avrdude", silent.port().toUtf8()}).isEmpty(),
                             10000);
}

QTEST_MAIN(TestToolchainUpload)
#include "tst_toolchain_upload.moc"
