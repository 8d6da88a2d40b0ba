#include "FirmwareClient.h"
#include "IntelHexText.h"

#include "app/Translations.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "virtualboard/BoardWindow.h"
#include "virtualboard/VirtualBoard.h"

#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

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
// handed over as the toolchain does: what the user is shown when a firmware or its file is at
// fault.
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

private:
    QJsonObject handOver(const QByteArray &hexText);

    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<VirtualBoard> m_board;
    std::unique_ptr<BoardWindow> m_window;
};

void TestBoardWindowFaults::initTestCase()
{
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

QTEST_MAIN(TestBoardWindowFaults)
#include "tst_board_window_faults.moc"
