/*
 * Sends requests to a FirmwareHandOver listening in a temporary folder and checks the JSON object
 * that comes back. A request that names a firmware raises the offered signal and stays open until
 * the receiver accepts or refuses it; one without a firmware raises portAsked and is answered with
 * a port. Malformed or overlong requests must raise no offer, and a newer offer must push out an
 * open one. Every test gets a fresh folder and a fresh server, so no connection or open offer
 * carries over.
 */
#include "FirmwareClient.h"

#include "base/virtualboard/FirmwareHandOver.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Lets an offer be held in a QVariant, which QSignalSpy needs to record the arguments of the
// signals.
Q_DECLARE_METATYPE(FirmwareOffer)

// The socket through which the toolchain hands a firmware to the virtual board.
class TestFirmwareHandOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offerIsReadAndAnswered();
    void refusalIsAnswered();
    void requestWithoutFirmwareAsksForThePort();
    void badRequestsAreRefusedAtOnce_data();
    void badRequestsAreRefusedAtOnce();
    void overlongRequestIsCutOff();
    void newerOfferReplacesTheOpenOne();
    void socketIsForThisUserOnly();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FirmwareHandOver> m_handOver;
};

// The folder has to exist before the server, which puts its socket there under the name "board".
void TestFirmwareHandOver::init()
{
    qRegisterMetaType<FirmwareOffer>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_handOver = std::make_unique<FirmwareHandOver>(m_folder->path());
    QCOMPARE(m_handOver->address(), m_folder->filePath("board"));
}

// The server goes first, since its socket lies in the folder that is removed next.
void TestFirmwareHandOver::cleanup()
{
    m_handOver.reset();
    m_folder.reset();
}

void TestFirmwareHandOver::offerIsReadAndAnswered()
{
    FirmwareOffer received;
    // The handler runs while handOverFirmware below is waiting, because the answer depends on
    // accept(); received is therefore filled once that call returns. A failing QVERIFY in here
    // leaves only the lambda, and the offer then stays unanswered.
    connect(m_handOver.get(), &FirmwareHandOver::offered, this, [&](const FirmwareOffer &offer) {
        received = offer;
        QVERIFY(m_handOver->hasOpenOffer());
        m_handOver->accept();
    });
    const QJsonObject answer = handOverFirmware(
            m_handOver->address(),
            firmwareRequest(
                    "/b/sketch.ino.hex", "/b/sketch.ino", "atmega2560", "Arduino Mega 2560"));
    QCOMPARE(answer, (QJsonObject{{"ok", true}}));
    QCOMPARE(received.firmware, QStringLiteral("/b/sketch.ino.hex"));
    QCOMPARE(received.sketch, QStringLiteral("/b/sketch.ino"));
    QCOMPARE(received.mcu, QStringLiteral("atmega2560"));
    QCOMPARE(received.board, QStringLiteral("Arduino Mega 2560"));
    // Accepting closes the offer: it was open inside the handler and is gone after the answer.
    QVERIFY(!m_handOver->hasOpenOffer());
}

void TestFirmwareHandOver::refusalIsAnswered()
{
    connect(m_handOver.get(), &FirmwareHandOver::offered, this, [this] {
        m_handOver->refuse("no simulator");
    });
    QCOMPARE(handOverFirmware(m_handOver->address(), firmwareRequest("/a.hex", "/a.ino")),
             (QJsonObject{{"error", "no simulator"}}));
}

// An upload through the bootloader asks only for the board's port, and is answered with it.
void TestFirmwareHandOver::requestWithoutFirmwareAsksForThePort()
{
    // Stays at zero to show that a request for the port is not also announced as an offer.
    QSignalSpy offered(m_handOver.get(), &FirmwareHandOver::offered);
    FirmwareOffer asked;
    connect(m_handOver.get(), &FirmwareHandOver::portAsked, this, [&](const FirmwareOffer &offer) {
        asked = offer;
        m_handOver->answerPort("/dev/pts/9");
    });
    // Written out by hand to leave out the "firmware" key, whose absence turns the request into a
    // question for the port. The line break ends the request.
    QCOMPARE(handOverFirmware(m_handOver->address(),
                              "{\"mcu\": \"atmega2560\", \"board\": \"Arduino Mega 2560\", "
                              "\"sketch\": \"/b/sketch.ino\"}\n"),
             (QJsonObject{{"port", "/dev/pts/9"}}));
    QCOMPARE(asked.mcu, QStringLiteral("atmega2560"));
    QCOMPARE(asked.board, QStringLiteral("Arduino Mega 2560"));
    QCOMPARE(asked.sketch, QStringLiteral("/b/sketch.ino"));
    QVERIFY(asked.firmware.isEmpty());
    QCOMPARE(offered.count(), 0);
    QVERIFY(!m_handOver->hasOpenOffer());
}

void TestFirmwareHandOver::badRequestsAreRefusedAtOnce_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("not JSON") << QByteArray("hello\n");
    QTest::newRow("not an object") << QByteArray("[1, 2]\n");
    // A missing firmware is allowed and asks for the port, but a missing "mcu" is refused even
    // when a firmware is named.
    QTest::newRow("no microcontroller") << QByteArray("{\"firmware\": \"/a.hex\"}\n");
    QTest::newRow("fields of the wrong kind") << QByteArray("{\"firmware\": 5, \"mcu\": []}\n");
}

void TestFirmwareHandOver::badRequestsAreRefusedAtOnce()
{
    QFETCH(QByteArray, request);
    QSignalSpy offered(m_handOver.get(), &FirmwareHandOver::offered);
    QSignalSpy portAsked(m_handOver.get(), &FirmwareHandOver::portAsked);
    QCOMPARE(handOverFirmware(m_handOver->address(), request),
             (QJsonObject{{"error", "bad request"}}));
    // Counts cannot be negative, so a sum of zero means that neither signal was raised.
    QCOMPARE(offered.count() + portAsked.count(), 0);
}

void TestFirmwareHandOver::overlongRequestIsCutOff()
{
    QSignalSpy offered(m_handOver.get(), &FirmwareHandOver::offered);
    QLocalSocket socket;
    socket.connectToServer(m_handOver->address());
    QVERIFY(socket.waitForConnected(5000));
    // There is no line break in these 200000 bytes, so the request never ends; the server has to
    // hang up because of the length instead of collecting further input.
    socket.write(QByteArray(200000, 'x'));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(offered.count(), 0);
}

void TestFirmwareHandOver::newerOfferReplacesTheOpenOne()
{
    // A bare socket, because handOverFirmware would wait for an answer that must not come yet.
    // Nothing is connected to accept this first offer, so it is still open when the second one
    // arrives.
    QLocalSocket older;
    older.connectToServer(m_handOver->address());
    QVERIFY(older.waitForConnected(5000));
    older.write(firmwareRequest("/old.hex", "/old.ino"));
    QSignalSpy offered(m_handOver.get(), &FirmwareHandOver::offered);
    QVERIFY(offered.wait(5000));

    // Connected only after the first offer has been announced. Connected earlier, it would accept
    // /old.hex, and no open offer would be left to replace.
    connect(m_handOver.get(), &FirmwareHandOver::offered, this, [this] { m_handOver->accept(); });
    QCOMPARE(handOverFirmware(m_handOver->address(), firmwareRequest("/new.hex", "/new.ino")),
             (QJsonObject{{"ok", true}}));
    // The older client gets its refusal on its own connection, separately from the answer to the
    // newer one, so the test waits for a whole line before reading.
    QTRY_VERIFY(older.canReadLine());
    QCOMPARE(QJsonDocument::fromJson(older.readLine()).object(),
             (QJsonObject{{"error", "a newer firmware came"}}));
}

void TestFirmwareHandOver::socketIsForThisUserOnly()
{
    // Only the read and write bits of group and others are looked at; the owner's bits are masked
    // out and may be anything.
    const QFile::Permissions others
            = QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup;
    QCOMPARE(QFileInfo(m_handOver->address()).permissions() & others, QFile::Permissions());
}

QTEST_MAIN(TestFirmwareHandOver)
#include "tst_firmware_hand_over.moc"
