/*
 * Runs ProgramUploader against a scripted toolchain and checks how it reads the output: progress
 * from the transfer's symbols, failures from known phrases, and the box, log files and exit status
 * that follow. A test queues chunks with print(), attaches a RunSpy and calls upload(), which
 * starts the run and waits for its end. Tests with translators show that failures are recognised
 * in either language of the interface while the box follows the catalogue. The last groups let the
 * toolchain hang, and check that its processes end with a failure or with the uploader, or keep
 * the log or the launcher from being opened.
 */
#include "BuildSandbox.h"
#include "Processes.h"
#include "RunSpy.h"
#include "StandInToolchain.h"

#include "base/app/Translations.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "support/ScriptedDialogs.h"
#include "support/UserAccount.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray startMarker = QByteArray(ToolchainContract::Marker::transferStart) + "\r\n";
const QByteArray finishedMarker = QByteArray(ToolchainContract::Marker::runEnd) + "\r\n";
// Either line marks the run as failed but brings no box of its own; a box comes from a more
// specific phrase, if there is one.
const QByteArray russianFailureLine = ToolchainContract::Marker::uploadFailed;
const QByteArray englishFailureLine = ToolchainContract::Marker::uploadFailedInEnglish;

const QString missingFirmware = QStringLiteral("Программатор не может найти файл прошивки");
const QString cannotConnect = QStringLiteral("Не удается подключиться к плате");
// Names the port and the board that upload() uses by default, so a test that passes others cannot
// compare with this text.
const QString notResponding = QStringLiteral(
        "Плата на порту ttyACM0 не отвечает.\n\nПроверьте, что выбран порт этой платы и что в "
        "списке плат выбрана именно она (сейчас «Arduino Uno»). Если всё верно, нажмите на "
        "плате кнопку сброса и загрузите программу снова.");
const QString brokenOff = QStringLiteral(
        "Загрузка на плату на порту ttyACM0 прервалась на середине: плату сбросили или "
        "отключили, или в порт пишет другая программа.\n\nПрограмма на плате могла стереться. "
        "Закройте другие программы, которые открывают порт, и загрузите программу снова.");
const QString groundStation = QStringLiteral(
        "Произошла ошибка при загрузке прошивки. Убедитесь что программа QuellixGroundStation "
        "запущена и попробуйте снова.");
const QString wifi = QStringLiteral(
        "Произошла ошибка при загрузке прошивки. Убедитесь что компьютер подключен к Wi-Fi сети "
        "Quellix и отображается в QuellixGroundStation.");
const QString disconnected = QStringLiteral(
        "Произошла ошибка при загрузке прошивки. Quellix отключился от QuellixGroundStation во "
        "время прошивки. Подключите его снова или перезагрузите питание Quellix.");
const QString tryAgain
        = QStringLiteral("Произошла ошибка при загрузке прошивки. Попробуйте еще раз.");
const QString notSimulated = QStringLiteral(
        "Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano 328, Arduino Mini "
        "328P или Arduino Mega 2560. Выберите одну из них в списке плат.");

// Position in the board list, as passed to start(). This board needs more symbols for a full bar
// than board 0.
constexpr int nodeMcu = 3;

// The English catalogue's entries for the texts these tests look up.
class EnglishUploaderTexts : public QTranslator
{
public:
    // A translator without loaded data counts as empty, and installTranslator() reports failure
    // for an empty one.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string means "no entry": Qt then asks the next translator and in the end shows
        // the source text.
        if (qstrcmp(context, "ProgramUploader") != 0)
            return QString();
        // The source text arrives as UTF-8 bytes, so it is decoded before it is compared with the
        // Cyrillic constant.
        if (cannotConnect == QString::fromUtf8(sourceText))
            return QStringLiteral("Cannot connect to the board");
        return QString();
    }
};

// The English catalogue as a translator may have edited it: every text worded otherwise.
class RewordedCatalogue : public QTranslator
{
public:
    // Keeps a reference only, so the catalogue has to outlive this object.
    explicit RewordedCatalogue(const QTranslator &catalogue)
        : m_catalogue(catalogue)
    {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context,
                      const char *sourceText,
                      const char *disambiguation,
                      int n) const override
    {
        const QString english = m_catalogue.translate(context, sourceText, disambiguation, n);
        // A missing entry is passed on unchanged, so the source text still appears for it. An
        // existing one gets the suffix: "Cannot connect to the board (reworded)".
        return english.isEmpty() ? english : english + QStringLiteral(" (reworded)");
    }

private:
    const QTranslator &m_catalogue;
};

enum class Catalogue { None, English, Reworded };

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output as the transfer prints it, where each symbol moves the bar a little.
QByteArray symbols(int count, char symbol = '#')
{
    return QByteArray(count, symbol);
}

} // namespace

// Needed for the data column of this type. The macro specialises a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Catalogue)

class TestProgramUploader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandLineAndEnvironment();
    void noPortShowsBoxAndStartsNothing();
    void environmentValuesReachEveryLaterRun();
    void progress_data();
    void progress();
    void failureTable_data();
    void failureTable();
    void boardProblemsAreExplained_data();
    void boardProblemsAreExplained();
    void failedRunIsNotTestedAgain();
    void englishInterface_data();
    void englishInterface();
    void failureIsRecognisedWhateverTheCatalogue_data();
    void failureIsRecognisedWhateverTheCatalogue();
    void closingMarkerChangesOnlyTheLog();
    void eachRunStartsAfresh();
    void uploadLogIsUtf8Text();
    void failedRebuildParsesErrorsAndWritesFailureLog();
    void notRespondingEndsTheProcessTree();
    void destructionEndsTheProcessTree();
    void destructionDoesNotWaitForTheToolchain();
    void logThatCannotBeOpenedIsReported();
    void toolchainThatCannotStartIsReported();

private:
    bool upload(RunSpy &spy, int board = 0, const QString &port = QStringLiteral("ttyACM0"));
    // Appended without a separator: m_buildFolder has to end in a slash.
    QString uploadLog() const { return m_buildFolder + QStringLiteral("upload_log.txt"); }
    QStringList failureLogs() const;

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<StandInToolchain> m_toolchain;
    std::unique_ptr<ProgramUploader> m_uploader;
    // Borrowed from ScriptedDialogs::install(); each init() sets it anew, so boxes of an earlier
    // test are not counted.
    ScriptedDialogs *m_dialogs = nullptr;
    QString m_buildFolder;
    // Loaded once for the whole class, and installed only by the tests that want it.
    QTranslator m_english;
};

void TestProgramUploader::initTestCase()
{
    // The catalogue is read from a resource path, so the resources have to be registered before
    // load(). If the load fails, Qt Test runs none of the test functions.
    registerTranslationResources();
    QVERIFY(m_english.load(QStringLiteral(":Translations/ZolvexStudio_en")));
}

void TestProgramUploader::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_sandbox = std::make_unique<BuildSandbox>();
    m_buildFolder = m_sandbox->buildFolder();
    m_toolchain = std::make_unique<StandInToolchain>(m_sandbox->filePath("program"));
    m_uploader = std::make_unique<ProgramUploader>(m_toolchain->folder());
}

void TestProgramUploader::cleanup()
{
    // The uploader goes first, because its destruction ends a toolchain that may still be running
    // in the folder the sandbox removes.
    m_uploader.reset();
    m_toolchain.reset();
    m_sandbox.reset();
}

bool TestProgramUploader::upload(RunSpy &spy, int board, const QString &port)
{
    // The first 0 is emitted during this call, so a spy attached later would miss it.
    m_uploader->start(m_buildFolder, QStringLiteral("sketch"), port, board, 0);
    return spy.waitForEnd();
}

QStringList TestProgramUploader::failureLogs() const
{
    return QDir(m_buildFolder)
            .entryList({QStringLiteral("upload_failure_*")}, QDir::Files, QDir::Name);
}

void TestProgramUploader::commandLineAndEnvironment()
{
    m_toolchain->print(startMarker).install(uploadLog());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy, 0, QStringLiteral("ttyACM1")));

    // The sketch file is not named here, and the last argument selects the upload. The port is not
    // in the list either; it is checked through uploadPort().
    QCOMPARE(m_toolchain->arguments(),
             (QStringList{"quellix-esp-core-lib/run-platformio.py",
                          "-i",
                          "127.0.0.1",
                          "-p",
                          "3333",
                          "-c",
                          "8266",
                          "-b",
                          "UNDEF",
                          "-t",
                          "upload"}));
    QCOMPARE(m_toolchain->uploadPort(), QStringLiteral("ttyACM1"));
    QCOMPARE(m_toolchain->workingDirectory(), QFileInfo(m_toolchain->folder()).canonicalFilePath());
    // The upload log holds the output alone, without a command line in front.
    QCOMPARE(readFile(uploadLog()), startMarker);
}

void TestProgramUploader::noPortShowsBoxAndStartsNothing()
{
    m_toolchain->print(startMarker).install(uploadLog());
    RunSpy spy(m_uploader.get());
    // Not through upload(): nothing is started without a port, so there is no end to wait for.
    m_uploader->start(m_buildFolder, QStringLiteral("sketch"), QString(), 0, 0);

    QCOMPARE(spy.progress(), QList<int>{0});
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, QStringLiteral("Загрузка невозможна"));
    QCOMPARE(m_dialogs->boxes.constFirst().text,
             QStringLiteral("COM порты не обнаружены. Проверьте подключение платы к компьютеру."));
    QVERIFY(!m_toolchain->started());
    QVERIFY(!spy.finished());
}

void TestProgramUploader::environmentValuesReachEveryLaterRun()
{
    using namespace ToolchainContract::Variable;
    // Set once, before the loop. The second run shows that starting a run does not use the value
    // up.
    m_uploader->setEnvironmentValue(QLatin1String(virtualBoard), QStringLiteral("/x/board"));
    for (int run = 0; run < 2; ++run) {
        m_toolchain->print(startMarker).install(uploadLog());
        RunSpy spy(m_uploader.get());
        QVERIFY(upload(spy, 0, QLatin1String(virtualBoardPort)));
        QCOMPARE(m_toolchain->virtualBoardAddress(), QStringLiteral("/x/board"));
        QCOMPARE(m_toolchain->uploadPort(), QLatin1String(virtualBoardPort));
    }
}

void TestProgramUploader::progress_data()
{
    QTest::addColumn<int>("board");
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<int>>("expected");

    // Each list opens with the 0 of the start, followed by one value per chunk. The ## and dots in
    // the third chunk come before the start marker and so count for nothing.
    QTest::newRow("nothing counts before the transfer")
            << 0
            << QList<QByteArray>{"rebuilding all\r\n",
                                 "Building for Arduino Uno (arduino:avr:uno)\r\n",
                                 "Sketch uses 664 bytes (2%). Maximum is 32256 bytes.\r\n##..\r\n"}
            << QList<int>{0, 0, 0, 0};
    QTest::newRow("151 symbols fill the bar")
            << 0 << QList<QByteArray>{startMarker, symbols(151) + "\r\n"} << QList<int>{0, 0, 100};
    // Fractions are carried along and cut only when shown: at about 0.66 a symbol, 50 symbols make
    // 33.1 and 100 make 66.2, shown as 33 and 66.
    QTest::newRow("piece by piece")
            << 0 << QList<QByteArray>{startMarker, symbols(50), symbols(50), symbols(51)}
            << QList<int>{0, 0, 33, 66, 100};
    QTest::newRow("dots are symbols too")
            << 0 << QList<QByteArray>{startMarker, symbols(75, '.'), symbols(76)}
            << QList<int>{0, 0, 49, 100};
    // Counting begins within the marker's own chunk: 4 symbols make about 2.6, shown as 2.
    QTest::newRow("symbols in the marker's chunk")
            << 0 << QList<QByteArray>{startMarker + symbols(4)} << QList<int>{0, 2};
    // Here a symbol is worth about 0.4: 151 of them make 60.4, shown as 60, and 252 make 100.8,
    // shown as 100.
    QTest::newRow("NodeMCU v3 reaches 60 with 151 symbols")
            << nodeMcu << QList<QByteArray>{startMarker, symbols(151)} << QList<int>{0, 0, 60};
    QTest::newRow("NodeMCU v3 needs 252 symbols")
            << nodeMcu << QList<QByteArray>{startMarker, symbols(252)} << QList<int>{0, 0, 100};
    // Once "rebuilding all" has been seen, a symbol is worth about 0.2: 504 symbols make 100.8 and
    // the 151 of the next row make 30.2, shown as 100 and 30.
    QTest::newRow("after rebuilding all 504 symbols fill the bar")
            << 0 << QList<QByteArray>{"rebuilding all\r\n", startMarker, symbols(504)}
            << QList<int>{0, 0, 0, 100};
    QTest::newRow("after rebuilding all 151 symbols give 30")
            << 0 << QList<QByteArray>{"rebuilding all\r\n", startMarker, symbols(151)}
            << QList<int>{0, 0, 0, 30};
    // The second marker keeps the 33 reached so far and spreads the remaining 67 over 151 symbols,
    // about 0.44 each. At the first rate the bar would end near 133.
    QTest::newRow("a second transfer fills what is left")
            << 0 << QList<QByteArray>{startMarker, symbols(50), startMarker, symbols(151)}
            << QList<int>{0, 0, 33, 33, 100};
    QTest::newRow("values above 100 are emitted")
            << 0 << QList<QByteArray>{startMarker, symbols(200)} << QList<int>{0, 0, 132};
    // Failure sets 0, and the 10 symbols after it leave it there. Only a new start marker resumes
    // the count, from 0, so 151 symbols fill the bar again.
    QTest::newRow("a failure drops to 0 until the next transfer")
            << 0
            << QList<QByteArray>{startMarker,
                                 symbols(50),
                                 "can't open device\r\n",
                                 symbols(10),
                                 startMarker,
                                 symbols(151)}
            << QList<int>{0, 0, 33, 0, 0, 0, 100};
}

void TestProgramUploader::progress()
{
    QFETCH(int, board);
    QFETCH(QList<QByteArray>, chunks);
    for (const QByteArray &chunk : qAsConst(chunks))
        m_toolchain->print(chunk);
    // The closing marker is printed for each row and adds no value, so the expected lists leave it
    // out.
    m_toolchain->print(finishedMarker).install(uploadLog());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy, board));
    QTEST(spy.progress(), "expected");
}

void TestProgramUploader::failureTable_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("message");

    // An empty message means that no box may appear, whether the chunk counts as a failure or not.
    QTest::newRow("missing firmware") << QByteArray("avrdude: can't open input file sketch.ino.hex")
                                      << true << missingFirmware;
    QTest::newRow("port that cannot be opened")
            << QByteArray("avrdude: ser_open(): can't open device \"/dev/ttyACM0\"") << true
            << cannotConnect;
    QTest::newRow("the toolchain's failure line") << russianFailureLine << true << QString();
    QTest::newRow("programmer not responding")
            << QByteArray("avrdude error: programmer is not responding") << true << notResponding;
    // The failure line in the same chunk must not replace or repeat the message that the first
    // line brings.
    QTest::newRow("out of sync half way")
            << QByteArray("avrdude error: programmer is out of sync\r\n") + russianFailureLine
            << true << brokenOff;
    QTest::newRow("ESP upload failure")
            << QByteArray("espcomm_upload_mem failed") << true << notResponding;
    QTest::newRow("ground station -1") << QByteArray("mavespota error:-1") << true << groundStation;
    QTest::newRow("ground station -2") << QByteArray("mavespota error:-2") << true << groundStation;
    QTest::newRow("Wi-Fi") << QByteArray("error code: 6") << true << wifi;
    QTest::newRow("disconnected") << QByteArray("error code: 5") << true << disconnected;
    QTest::newRow("other error code") << QByteArray("error code: 3") << true << tryAgain;
    // Both codes match, but a single box appears, the one for code 6.
    QTest::newRow("Wi-Fi row comes before the disconnection row")
            << QByteArray("error code: 5\r\nerror code: 6") << true << wifi;
    // Alone, the first phrase would give the message on connecting; with both in a chunk, the user
    // sees one box and it is the ground station's.
    QTest::newRow("the later row's message wins")
            << QByteArray("can't open device\r\nmavespota error:-1") << true << groundStation;
    // The failure line has no text to show, and this absence must not erase the text already
    // found.
    QTest::newRow("a row without message keeps the earlier one")
            << QByteArray("can't open device\r\n") + russianFailureLine << true << cannotConnect;
    // The counterpart to the failures: no box, no failure log, and the progress stays above 0.
    QTest::newRow("nothing known") << QByteArray("avrdude done  Thank you") << false << QString();
    QTest::newRow("a board the virtual board does not simulate")
            << QByteArray("virtual board: cannot simulate Arduino Leonardo; it simulates Arduino "
                          "Uno, Arduino Nano 328, Arduino Mini 328P, Arduino Mega 2560\r\n")
                       + russianFailureLine
            << true << notSimulated;
    // The board's window has told the user why already.
    QTest::newRow("the virtual board refused the firmware")
            << QByteArray("virtual board: the simulator ended\r\n") + russianFailureLine << true
            << QString();
}

void TestProgramUploader::failureTable()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, failed);
    QFETCH(QString, message);
    // The 30 symbols lift the progress to 19 before the chunk under test arrives. Without them a
    // last value of 0 would say nothing about a failure.
    m_toolchain->print(startMarker).print(symbols(30)).print(chunk + "\r\n").install(uploadLog());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    QCOMPARE(m_dialogs->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(spy.progress().constLast() == 0, failed);
    // Each failing row writes exactly one failure log, including those that show no box.
    QCOMPARE(failureLogs().size(), failed ? 1 : 0);
}

// What avrdude says of the port and the board, told with the next step, for the board chosen.
void TestProgramUploader::boardProblemsAreExplained_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("board");
    QTest::addColumn<QString>("message");

    // What follows the last colon is the system's reason, and it selects the message. Without a
    // reason, as in failureTable_data(), the box falls back to the plain text on connecting. The
    // expected text for a refused right names the account the test runs under, twice, from one
    // arg().
    const QByteArray refused = "avrdude: ser_open(): can't open device \"/dev/ttyACM0\": ";
    // Whether a board is plugged in there or not, Debian names the group dialout.
    QTest::newRow("no right to the port")
            << refused + "Permission denied" << 0
            << QStringLiteral("Нет доступа к порту ttyACM0: порт принадлежит группе dialout, а "
                              "пользователь %1 не входит в неё.\n\nЧтобы войти в группу, "
                              "выполните в терминале команду\nsudo usermod -aG dialout %1\nа "
                              "затем выйдите из системы и войдите снова.")
                       .arg(UserAccount::name());
    QTest::newRow("port held by another program")
            << refused + "Device or resource busy" << 0
            << QStringLiteral("Порт ttyACM0 занят другой программой: монитором порта или "
                              "загрузкой из другой программы.\n\nЗакройте её и загрузите "
                              "программу снова.");
    QTest::newRow("port gone")
            << refused + "No such file or directory" << 0
            << QStringLiteral("Порт ttyACM0 не найден: плата отключена или выбран не тот порт.\n\n"
                              "Подключите плату, выберите её порт в списке и загрузите программу "
                              "снова.");
    // Two speeds were tried, and the box names both. The line about the first speed arrives in an
    // earlier chunk than the failure, so it has to be remembered until then.
    QTest::newRow("a Nano silent at both bootloader speeds")
            << QByteArray("avrdude: no answer at 115200 baud, trying 57600 baud\r\n"
                          "avrdude error: programmer is not responding")
            << 2
            << QStringLiteral("Плата на порту ttyACM0 не отвечает.\n\nПроверьте, что выбран порт "
                              "этой платы и что в списке плат выбрана именно она (сейчас «Arduino "
                              "Nano 328»). Если всё верно, нажмите на плате кнопку сброса и "
                              "загрузите программу снова.\n\nЗагрузчик не ответил ни на скорости "
                              "57 600, ни на 115 200 бод: на плате может не быть загрузчика "
                              "Arduino.");
    // Names the chip that the chosen board should have. The chip really found is in the line
    // before it, so both lines are needed for the message.
    const QByteArray expected328p = "avrdude error: expected signature for ATmega328P is 1E 95 0F";
    QTest::newRow("a Mega where an Uno was chosen")
            << "avrdude: device signature = 0x1e9801 (probably m2560)\r\n" + expected328p << 0
            << QStringLiteral("На плате микроконтроллер ATmega2560, а выбрана плата «Arduino "
                              "Uno».\n\nВыберите в списке плат «Arduino Mega 2560» и загрузите "
                              "программу снова.");
    // The phrases start with capitals and lack "error" here, and have to be recognised all the
    // same. Signature 1e950f fits three boards of the list, so the advice names the three.
    QTest::newRow("an Uno where a Mega was chosen, in the older words")
            << QByteArray("avrdude: Device signature = 0x1e950f\r\n"
                          "avrdude: Expected signature for ATmega2560 is 1E 98 01")
            << 8
            << QStringLiteral("На плате микроконтроллер ATmega328P, а выбрана плата «Arduino Mega "
                              "2560».\n\nВыберите в списке плат «Arduino Uno», «Arduino Nano 328» "
                              "или «Arduino Mini 328P» и загрузите программу снова.");
    // No chip name can be given for this signature, so the message quotes its digits, without the
    // 0x, and suggests no board.
    QTest::newRow("a chip no board of the list has")
            << "avrdude: device signature = 0x1e9205\r\n" + expected328p << 0
            << QStringLiteral("Микроконтроллер платы (подпись 1e9205) не подходит к плате "
                              "«Arduino Uno».\n\nПроверьте, какая плата подключена, и выберите "
                              "её в списке плат.");
}

void TestProgramUploader::boardProblemsAreExplained()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, board);
    QFETCH(QString, message);
    m_toolchain->print(startMarker);
    // Each line becomes a chunk of its own, so the uploader has to combine what several chunks
    // say. The split removes the line feed, which is put back here.
    for (const QByteArray &line : chunk.split('\n'))
        m_toolchain->print(line + '\n');
    m_toolchain->install(uploadLog(), 1);
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy, board));

    // Exactly one box, however many lines took part in the explanation.
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    QCOMPARE(spy.progress().constLast(), 0);
}

void TestProgramUploader::failedRunIsNotTestedAgain()
{
    // The second line alone would show another box and end the toolchain. After the first failure
    // it must do neither, which the single text and the exit status 1 confirm. No start marker is
    // printed, so failures count before the transfer too.
    m_toolchain->print("can't open device\r\n")
            .print("avrdude error: programmer is not responding\r\n")
            .install(uploadLog(), 1);
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));
    QCOMPARE(m_dialogs->texts(), QStringList{cannotConnect});
    // The run was not ended from outside: the toolchain's own status arrives.
    QCOMPARE(spy.exitCode(), 1);
}

void TestProgramUploader::englishInterface_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QStringList>("boxes");

    // The language of the interface must not decide which failure line is understood: both are
    // tried with the English texts installed, and neither brings a box.
    QTest::newRow("the Russian failure line is one too")
            << russianFailureLine << true << QStringList();
    QTest::newRow("the English failure line is one") << englishFailureLine << true << QStringList();
    QTest::newRow("messages are English") << QByteArray("can't open device") << true
                                          << QStringList{"Cannot connect to the board"};
}

void TestProgramUploader::englishInterface()
{
    QFETCH(QByteArray, chunk);
    QFETCH(bool, failed);
    EnglishUploaderTexts english;
    QCoreApplication::installTranslator(&english);
    m_toolchain->print(startMarker).print(symbols(30)).print(chunk + "\r\n").install(uploadLog());
    RunSpy spy(m_uploader.get());
    const bool ended = upload(spy);
    // Removed before the first check, because a failing check returns at once. For the same reason
    // the result of upload() is kept and verified afterwards; the boxes were recorded during the
    // run and keep their English text.
    QCoreApplication::removeTranslator(&english);

    QVERIFY(ended);
    QTEST(m_dialogs->texts(), "boxes");
    QCOMPARE(spy.progress().constLast() == 0, failed);
    QCOMPARE(failureLogs().size(), failed ? 1 : 0);
}

// The failure is told by the script's own lines, which no catalogue changes; the message
// the user reads is still the catalogue's.
void TestProgramUploader::failureIsRecognisedWhateverTheCatalogue_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QStringList>("boxes");

    // One chunk with the failure lines in both languages and the exit status, none of which has a
    // message to show.
    const QByteArray failed
            = russianFailureLine + "\r\n" + englishFailureLine + "\r\nexit status 1";
    // Put in front of the failure lines, this adds a phrase that does have a message, so the last
    // three rows show the catalogue's wording in the box.
    const QByteArray refused = "avrdude: ser_open(): can't open device \"/dev/ttyACM0\"\r\n";
    const QString english = QStringLiteral("Cannot connect to the board");
    QTest::newRow("Russian") << Catalogue::None << failed << QStringList();
    QTest::newRow("English") << Catalogue::English << failed << QStringList();
    QTest::newRow("English worded otherwise") << Catalogue::Reworded << failed << QStringList();
    QTest::newRow("Russian message")
            << Catalogue::None << refused + failed << QStringList{cannotConnect};
    QTest::newRow("English message")
            << Catalogue::English << refused + failed << QStringList{english};
    QTest::newRow("English message worded otherwise")
            << Catalogue::Reworded << refused + failed << QStringList{english + " (reworded)"};
}

void TestProgramUploader::failureIsRecognisedWhateverTheCatalogue()
{
    QFETCH(Catalogue, catalogue);
    QFETCH(QByteArray, chunk);
    // Wraps the catalogue loaded in initTestCase(), which lives as long as the test class.
    RewordedCatalogue reworded(m_english);
    // Stays null for Catalogue::None; without a translator the source texts, which are Russian,
    // are shown.
    QTranslator *installed = nullptr;
    if (catalogue == Catalogue::English)
        installed = &m_english;
    else if (catalogue == Catalogue::Reworded)
        installed = &reworded;
    if (installed)
        QCoreApplication::installTranslator(installed);
    m_toolchain->print(startMarker)
            .print(symbols(30))
            .print(chunk + "\r\n")
            .install(uploadLog(), 1);
    RunSpy spy(m_uploader.get());
    const bool ended = upload(spy);
    if (installed)
        QCoreApplication::removeTranslator(installed);

    QVERIFY(ended);
    QTEST(m_dialogs->texts(), "boxes");
    QCOMPARE(spy.progress().constLast(), 0);
    QCOMPARE(failureLogs().size(), 1);
}

void TestProgramUploader::closingMarkerChangesOnlyTheLog()
{
    // The chunk starts with the closing marker and goes on with a failure phrase and 40 symbols,
    // so it would change both progress and result if it were examined.
    const QByteArray closing = finishedMarker + "can't open device " + symbols(40) + "\r\n";
    m_toolchain->print(startMarker).print(symbols(30)).print(closing).install(uploadLog());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    // 30 symbols at about 0.66 make 19.9, shown as 19. The closing chunk adds no fourth value.
    QCOMPARE(spy.progress(), (QList<int>{0, 0, 19}));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(failureLogs().isEmpty());
    // The log still receives the closing chunk in full.
    QCOMPARE(readFile(uploadLog()), startMarker + symbols(30) + closing);
}

void TestProgramUploader::eachRunStartsAfresh()
{
    // Leaves behind what a next run could inherit: the slower count after "rebuilding all", a
    // position in the bar and a failure.
    m_toolchain->print("rebuilding all\r\n")
            .print(startMarker)
            .print(symbols(50))
            .print("can't open device\r\n")
            .install(uploadLog(), 1);
    RunSpy failed(m_uploader.get());
    QVERIFY(upload(failed));

    m_toolchain->print("can't open device\r\n")
            .print(startMarker)
            .print(symbols(151))
            .install(uploadLog());
    RunSpy next(m_uploader.get());
    QVERIFY(upload(next));
    // The second box shows that the earlier failure no longer suppresses the test for one. The 100
    // below shows that the rebuild is forgotten too, as 151 symbols would otherwise give 30.
    QCOMPARE(m_dialogs->texts(), (QStringList{cannotConnect, cannotConnect}));
    QCOMPARE(next.progress(), (QList<int>{0, 0, 0, 100}));
}

void TestProgramUploader::uploadLogIsUtf8Text()
{
    m_toolchain->print("caf\xc3\xa9 \xff\r\n").install(QString());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));
    // The output is decoded and encoded again: the valid two bytes of the accented letter survive,
    // and the invalid \xff becomes ef bf bd, the replacement character.
    QCOMPARE(readFile(uploadLog()), QByteArray("caf\xc3\xa9 \xef\xbf\xbd\r\n"));
}

// What the toolchain prints when the rebuild before an upload fails: the compiler's
// errors, its two failure lines and the exit status, in one chunk.
void TestProgramUploader::failedRebuildParsesErrorsAndWritesFailureLog()
{
    QByteArray failure = readFile(QStringLiteral(ZOLVEX_FIXTURES "/compiler/in_function.txt"));
    // Cuts by length, not by content, so the fixture has to end with the exit status line and the
    // closing marker. The lines an upload prints in their place are added next.
    failure.chop(finishedMarker.size() + QByteArray("exit status 1\r\n").size());
    failure += russianFailureLine + "\r\n" + englishFailureLine + "\r\nexit status 1\r\n";
    m_toolchain->print(failure).print(finishedMarker).install(uploadLog(), 1);
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    QVERIFY(m_dialogs->boxes.isEmpty());
    // Two values: the start's 0 and the 0 for the failing chunk. The closing marker gives none.
    QCOMPARE(spy.progress(), (QList<int>{0, 0}));
    QCOMPARE(spy.exitCode(), 1);
    // The uploader lists compiler errors as well, although it shows no box for them.
    QCOMPARE(m_uploader->errors().size(), 1);
    QCOMPARE(m_uploader->errors().constFirst().line, 9);
    QCOMPARE(m_uploader->errors().constFirst().message,
             QStringLiteral("'y' was not declared in this scope"));
    const QStringList logs = failureLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY(QRegularExpression("^upload_failure_\\d{4}(-\\d\\d){5}\\.txt$")
                    .match(logs.constFirst())
                    .hasMatch());
    // The failure log holds the output up to the failure, so the marker printed afterwards is
    // found in the upload log alone.
    QCOMPARE(readFile(m_buildFolder + logs.constFirst()), failure);
    QCOMPARE(readFile(uploadLog()), failure + finishedMarker);
}

void TestProgramUploader::notRespondingEndsTheProcessTree()
{
    // The sleeper is a further process started by the toolchain, and hang() keeps the toolchain
    // from ending by itself. The run can therefore end only if the uploader stops it.
    m_toolchain->startSleeper()
            .print(startMarker)
            .print("avrdude error: programmer is not responding\r\n")
            .hang()
            .install(uploadLog());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    QCOMPARE(m_dialogs->texts(), QStringList{notResponding});
    // Which status a stopped process reports is left open; it just must not look like success.
    QVERIFY(spy.exitCode() != 0);
    const qint64 sleeper = m_toolchain->sleeperPid();
    // Without a real process number the next check would prove nothing.
    QVERIFY(sleeper > 0);
    // The end of a process shows with some delay, so the check is repeated for up to 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(sleeper), 10000);
}

void TestProgramUploader::destructionEndsTheProcessTree()
{
    m_toolchain->startSleeper().print("Building\r\n").hang().install(uploadLog());
    RunSpy spy(m_uploader.get());
    // Not through upload(), which would wait for the end of a toolchain that hangs.
    m_uploader->start(m_buildFolder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
    // The second value belongs to the chunk "Building". The script starts the sleeper before
    // printing it, so its number can be read from here on.
    QTRY_COMPARE_WITH_TIMEOUT(spy.progress().size(), 2, 60000);
    const qint64 sleeper = m_toolchain->sleeperPid();
    QVERIFY(processRuns(sleeper));

    // The step under test. cleanup() later resets the pointer again, which does nothing when it is
    // empty.
    m_uploader.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(sleeper), 10000);
}

// The uploader goes with the window; a toolchain that does not end when asked must not
// hold the window for the seconds of a grace period.
void TestProgramUploader::destructionDoesNotWaitForTheToolchain()
{
    m_toolchain->startSleeper()
            .ignoreTermination()
            .print("Building\r\n")
            .hang()
            .install(uploadLog());
    RunSpy spy(m_uploader.get());
    m_uploader->start(m_buildFolder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(spy.progress().size(), 2, 60000);
    const qint64 sleeper = m_toolchain->sleeperPid();
    QVERIFY(processRuns(sleeper));

    QElapsedTimer clock;
    clock.start();
    m_uploader.reset();
    // The limit covers the destructor alone, as the clock starts right before it. On failure the
    // measured milliseconds are printed.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // Asked once, without a retry: the launcher has to be gone when the destructor returns. The
    // sleeper may take a little longer.
    QVERIFY(runningProcesses({m_toolchain->folder().toUtf8() + "/python/python"}).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(sleeper), 10000);
}

void TestProgramUploader::logThatCannotBeOpenedIsReported()
{
    // A folder that is never created, so the log cannot be opened in it; the trailing slash is
    // needed by uploadLog().
    m_buildFolder = m_sandbox->filePath("missing/");
    m_toolchain->print(startMarker).install(QString());
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    // One box for the whole run, which still goes on to its end without a log.
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, "Не удается открыть файл лога: " + uploadLog());
    QCOMPARE(m_dialogs->boxes.constFirst().text, QStringLiteral("No such file or directory"));
}

void TestProgramUploader::toolchainThatCannotStartIsReported()
{
    const QString launcher = m_toolchain->folder() + QStringLiteral("/python/python");
    // Verified, because with the launcher still in place the toolchain would simply start.
    QVERIFY(QFile::remove(launcher));
    RunSpy spy(m_uploader.get());
    QVERIFY(upload(spy));

    // The failed start is reported as an end with -1, so upload() returns instead of waiting for a
    // process that does not exist.
    QCOMPARE(spy.exitCode(), -1);
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Не удается запустить средства сборки программы: не найден " + launcher});
}

QTEST_GUILESS_MAIN(TestProgramUploader)
#include "tst_program_uploader.moc"
