#include "FirmwareClient.h"
#include "IntelHexText.h"

#include "Processes.h"
#include "base/app/Translations.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/virtualboard/BoardWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <csignal>

#include <memory>

namespace {

constexpr int timeoutMs = 10000;

// sei; rjmp .-2: waits for ever with interrupts on.
const QVector<quint16> waitForEver{0x9478, 0xcfff};
// ldi r30, 0x00; ldi r31, 0xff; ldi r16, PGERS|SPMEN; out SPMCSR, r16; spm: erases the page
// at 0xff00, beyond the Uno's 32 KiB of flash.
const QVector<quint16> eraseBeyondFlash{0xe0e0, 0xefff, 0xe003, 0xbf07, 0x95e8};

} // namespace

// The board's window over the real simulator of the run tree, with firmware made by hand and
// handed over as the toolchain does: what the user is shown when a firmware, its file or the
// simulator is at fault.
class TestBoardWindowFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void damagedFileIsRefusedInTheUsersLanguage_data();
    void damagedFileIsRefusedInTheUsersLanguage();
    void firmwareReachingBeyondItsFlashIsShownCrashed();
    void silentSimulatorIsShownNotResponding();

private:
    QJsonObject handOver(const QByteArray &hexText);
    qint64 simulator() const;

    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<VirtualBoard> m_board;
    std::unique_ptr<BoardWindow> m_window;
};

void TestBoardWindowFaults::initTestCase()
{
    qRegisterMetaType<BoardReport>();
    registerTranslationResources();
}

void TestBoardWindowFaults::init()
{
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    m_board = std::make_unique<VirtualBoard>(QStringLiteral(ZOLVEX_RUN_DIR));
    m_window = std::make_unique<BoardWindow>(*m_board);
}

void TestBoardWindowFaults::cleanup()
{
    m_window.reset();
    m_board.reset();
    m_home.reset();
}

QJsonObject TestBoardWindowFaults::handOver(const QByteArray &hexText)
{
    m_home->writeFile(QStringLiteral("sketch.ino.hex"), hexText);
    m_home->writeFile(QStringLiteral("sketch.ino"), "#define ARDUINO_UNO 1\n");
    return handOverFirmware(m_board->handOverAddress(),
                            firmwareRequest(m_home->filePath(QStringLiteral("sketch.ino.hex")),
                                            m_home->filePath(QStringLiteral("sketch.ino"))));
}

// The simulator that this process started.
qint64 TestBoardWindowFaults::simulator() const
{
    return ownProcesses({"zolvex-simulator", "--firmware"}).value(0, -1);
}

void TestBoardWindowFaults::damagedFileIsRefusedInTheUsersLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian") << ":Translations/ZolvexStudio_ru"
                             << "Виртуальная плата не может запустить программу: в строке 2 "
                                "файла прошивки неверная контрольная сумма";
    QTest::newRow("English") << ":Translations/ZolvexStudio_en"
                             << "The virtual board cannot run the program: line 2 of the "
                                "firmware file has a wrong checksum";
}

void TestBoardWindowFaults::damagedFileIsRefusedInTheUsersLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, text);
    QTranslator translator;
    QVERIFY(translator.load(catalogue));
    QCoreApplication::installTranslator(&translator);
    QByteArray damaged = intelHex(QVector<quint16>(16, 0) + waitForEver);
    // The second record's checksum, one off.
    const int checksum = damaged.indexOf('\n', damaged.indexOf('\n') + 1) - 1;
    damaged[checksum] = damaged.at(checksum) == '0' ? '1' : '0';
    const QJsonObject answer = handOver(damaged);
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(answer.value("error").toString().contains("checksum"),
             qPrintable(answer.value("error").toString()));
    QTRY_COMPARE(m_dialogs->texts(), QStringList{text});
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
    QVERIFY(!m_window->isVisible());
}

void TestBoardWindowFaults::firmwareReachingBeyondItsFlashIsShownCrashed()
{
    QCOMPARE(handOver(intelHex(eraseBeyondFlash + waitForEver)), (QJsonObject{{"ok", true}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->status().text().startsWith(
                                     QStringLiteral("Программа платы сломалась и остановилась: ")),
                             timeoutMs);
    QVERIFY2(m_window->status().text().contains("beyond the end of the flash"),
             qPrintable(m_window->status().text()));
    QCOMPARE(m_board->state(), VirtualBoard::State::Halted);
    QVERIFY(m_window->resetButton().isEnabled());
    QCOMPARE(m_dialogs->boxes.size(), 0);
}

// The one test that waits for the silence to last.
void TestBoardWindowFaults::silentSimulatorIsShownNotResponding()
{
    QSignalSpy reported(m_board.get(), &VirtualBoard::reported);
    const auto lastTimeUs = [&reported] {
        return reported.isEmpty() ? -1
                                  : reported.constLast().constFirst().value<BoardReport>().timeUs;
    };
    QCOMPARE(handOver(intelHex(waitForEver)), (QJsonObject{{"ok", true}}));
    // Long enough for a reset to show.
    QTRY_VERIFY_WITH_TIMEOUT(lastTimeUs() > 1000000, timeoutMs);
    QVERIFY(m_window->status().text().startsWith(QStringLiteral("Работает")));
    const qint64 pid = simulator();
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGSTOP);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->status().text(), QStringLiteral("Плата не отвечает"), 3000);
    // A reset pressed meanwhile reaches the board once it answers again.
    QVERIFY(m_window->resetButton().isEnabled());
    QTest::mouseClick(&m_window->resetButton(), Qt::LeftButton);
    reported.clear();
    ::kill(pid_t(pid), SIGCONT);
    QTRY_VERIFY(m_window->status().text().startsWith(QStringLiteral("Работает")));
    QTRY_VERIFY2(lastTimeUs() >= 0 && lastTimeUs() < 1000000,
                 qPrintable(QString::number(lastTimeUs())));

    // A board switched off says nothing more.
    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    QTRY_VERIFY(!processRuns(pid));
    QTest::qWait(1500);
    QCOMPARE(m_window->status().text(), QStringLiteral("Плата выключена"));

    // Nor does switching off wait for a board that does not answer.
    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    QTRY_VERIFY(m_window->status().text().startsWith(QStringLiteral("Работает")));
    const qint64 second = simulator();
    QVERIFY(second > 0 && second != pid);
    ::kill(pid_t(second), SIGSTOP);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->status().text(), QStringLiteral("Плата не отвечает"), 3000);
    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    QCOMPARE(m_window->status().text(), QStringLiteral("Плата выключена"));
    QTRY_VERIFY(!processRuns(second));
}

QTEST_MAIN(TestBoardWindowFaults)
#include "tst_board_window_faults.moc"
