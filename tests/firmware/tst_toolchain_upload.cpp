#include "BuildSandbox.h"
#include "Processes.h"
#include "RunSpy.h"
#include "SampleSketch.h"

#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/project/SketchWriter.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int runTimeoutMs = 300000;
constexpr int helperTimeoutMs = 30000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Address and value of every data byte of an Intel HEX file below 64 KiB.
QMap<int, char> hexBytes(const QString &path)
{
    QMap<int, char> bytes;
    const QList<QByteArray> lines = readFile(path).split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray record = QByteArray::fromHex(line.trimmed().mid(1));
        if (record.size() < 5 || record.at(3) != 0)
            continue;
        const int address = quint8(record.at(1)) << 8 | quint8(record.at(2));
        for (int i = 0; i < quint8(record.at(0)); ++i)
            bytes.insert(address + i, record.at(4 + i));
    }
    return bytes;
}

// The stand-in Arduino bootloader on a pseudo-terminal, served by a helper process.
class Stk500Board
{
public:
    explicit Stk500Board(const QString &flashFile)
        : m_flashFile(flashFile)
    {
        m_helper.start(QStringLiteral("python3"),
                       {QStringLiteral(ZOLVEX_STK500_SERVE),
                        QStringLiteral(ZOLVEX_TOOLCHAIN_TESTS),
                        flashFile});
        if (m_helper.waitForReadyRead(helperTimeoutMs))
            m_port = QString::fromUtf8(m_helper.readLine().trimmed());
    }

    QString port() const { return m_port; }

    // What the board's flash memory holds once the helper has stopped serving.
    QByteArray flash()
    {
        m_helper.closeWriteChannel();
        m_helper.waitForFinished(helperTimeoutMs);
        return readFile(m_flashFile);
    }

private:
    QProcess m_helper;
    QString m_flashFile;
    QString m_port;
};

// A pseudo-terminal whose other end never answers, like a port with no bootloader.
class SilentPort
{
public:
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
    SilentPort(const SilentPort &) = delete;
    SilentPort &operator=(const SilentPort &) = delete;

    QString port() const { return m_port; }

private:
    int m_master;
    QString m_port;
};

} // namespace

// The uploader driving the real toolchain and avrdude, with no board attached.
class TestToolchainUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firmwareReachesTheBoard_data();
    void firmwareReachesTheBoard();
    void notRespondingEndsTheProcessTree();

private:
    bool compileSample();

    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<BuildSandbox> m_sandbox;
    QString m_folder;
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
bool TestToolchainUpload::compileSample()
{
    if (!SketchWriter(m_folder, QStringLiteral("sketch")).writeSketch(sampleSketch("Arduino Uno")))
        return false;
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&compiler);
    compiler.start(m_folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
    return spy.waitForEnd(runTimeoutMs) && spy.exitCode() == 0;
}

void TestToolchainUpload::firmwareReachesTheBoard_data()
{
    QTest::addColumn<bool>("fromNothing");
    QTest::newRow("after the compile") << false;
    QTest::newRow("rebuilding all first") << true;
}

void TestToolchainUpload::firmwareReachesTheBoard()
{
    QFETCH(bool, fromNothing);
    QVERIFY(compileSample());
    const QString products = m_folder + QStringLiteral("build-arduino_uno");
    const QMap<int, char> firmware = hexBytes(products + QStringLiteral("/output/sketch.ino.hex"));
    QVERIFY(!firmware.isEmpty());
    if (fromNothing)
        QVERIFY(QDir(products).removeRecursively());

    Stk500Board board(m_sandbox->filePath("flash.bin"));
    QVERIFY(!board.port().isEmpty());
    ProgramUploader uploader(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&uploader);
    uploader.start(m_folder, QStringLiteral("sketch"), board.port(), 0, 0);
    QVERIFY(spy.waitForEnd(runTimeoutMs));

    const QByteArray log = readFile(m_folder + QStringLiteral("upload_log.txt"));
    QVERIFY2(spy.exitCode() == 0, log.constData());
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(spy.progress().constLast(), 100);
    QCOMPARE(log.contains("rebuilding all"), fromNothing);
    const QByteArray flash = board.flash();
    for (auto byte = firmware.cbegin(); byte != firmware.cend(); ++byte)
        QCOMPARE(flash.at(byte.key()), byte.value());
}

void TestToolchainUpload::notRespondingEndsTheProcessTree()
{
    QVERIFY(compileSample());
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
