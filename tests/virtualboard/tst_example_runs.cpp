#include "BoardUnderTest.h"
#include "BuildSandbox.h"
#include "SampleSketch.h"
#include "SerialReader.h"

#include "base/project/ExampleIndex.h"
#include "base/virtualboard/DeviceReadings.h"
#include "base/virtualboard/VirtualBoard.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// Every example that comes with the program, as the run tree holds it, built by the real
// toolchain and run on the real simulator: it does what its description promises.

namespace {

const QString examplesFolder = QStringLiteral(ZOLVEX_RUN_DIR "/examples");
// Every example shows its first results within five seconds; the checks give it a little
// longer on a busy machine.
constexpr int watchMs = 8000;
// Optiboot flashes the LED and waits a second after the board is reset from its port.
constexpr qint64 bootloaderWaitUs = 1000000;

// The last line gets its line end too: "1" and "2" give "1\r\n2\r\n". The bytes are UTF-8, so
// Russian text can be compared as it is.
QByteArray lines(const QStringList &texts)
{
    return (texts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Whether a line with the number alone arrives, once what came before is forgotten.
bool printsNumber(SerialReader &terminal, int number)
{
    // Older output may hold the same number from an earlier step, which would pass as an answer to
    // the new one.
    terminal.forget();
    // The line ends on both sides make it the whole number: 12 is found neither in 512 nor in 123.
    // A number at the very start of the fresh text has no line end before it, so it counts only
    // when it is printed again.
    const QByteArray line = "\n" + QByteArray::number(number) + "\r\n";
    return terminal.readUntil(line).contains(line);
}

} // namespace

class TestExampleRuns : public QObject
{
    Q_OBJECT

public:
    // What an example promises, checked on the board that runs it, with the terminal that
    // was open from the start.
    using Promise = void (TestExampleRuns::*)(SerialReader &terminal);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void everyExampleIsRun();
    void exampleKeepsItsPromise_data();
    void exampleKeepsItsPromise();

private:
    // One example and its check. The file name also becomes the name of the test row.
    struct Run
    {
        const char *file;
        Promise promise;
    };
    static QList<Run> runs();

    // The checks are not slots, so Qt Test does not call them by itself; a failure in one is
    // reported under the row of its example.
    void blinksEveryHalfSecond(SerialReader &terminal);
    void lightsTakeTurns(SerialReader &terminal);
    void countsInTheTerminal(SerialReader &terminal);
    void printsTheAnswers(SerialReader &terminal);
    void countsDown(SerialReader &terminal);
    void switchLightsTheLed(SerialReader &terminal);
    void switchesCombineWithAndAndOr(SerialReader &terminal);
    void printsTheAnalogInput(SerialReader &terminal);
    void echoesWhatIsSent(SerialReader &terminal);
    void blinksThreeTimesThenTwice(SerialReader &terminal);
    void servoSweepsBackAndForth(SerialReader &terminal);
    void motorTurnsForwardThenBack(SerialReader &terminal);
    void stepperTurnsAndComesBack(SerialReader &terminal);
    void nearObstacleLightsTheLed(SerialReader &terminal);

    // Whether the pin reaches the level within the watch time.
    bool reaches(int pin, int level);
    // Watches the reports until `done` answers true for one of them or the watch time is
    // over; whether it did.
    bool watch(const std::function<bool(const BoardReport &)> &done);

    // Outlives the boards of all the rows, which build in its folder.
    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<BoardUnderTest> m_rig;
};

// Lets the member pointer be stored in a column of the test table and fetched from it. The macro
// stands outside the class, so Promise has to be public.
Q_DECLARE_METATYPE(TestExampleRuns::Promise)

QList<TestExampleRuns::Run> TestExampleRuns::runs()
{
    // The order has to be that of the example index, because everyExampleIsRun() compares the two
    // lists place by place. A new example needs an entry here.
    return {{"01-blink.zvx", &TestExampleRuns::blinksEveryHalfSecond},
            {"02-traffic-light.zvx", &TestExampleRuns::lightsTakeTurns},
            {"03-counter.zvx", &TestExampleRuns::countsInTheTerminal},
            {"04-arithmetic.zvx", &TestExampleRuns::printsTheAnswers},
            {"05-countdown.zvx", &TestExampleRuns::countsDown},
            {"06-button.zvx", &TestExampleRuns::switchLightsTheLed},
            {"07-two-buttons.zvx", &TestExampleRuns::switchesCombineWithAndAndOr},
            {"08-potentiometer.zvx", &TestExampleRuns::printsTheAnalogInput},
            {"09-echo.zvx", &TestExampleRuns::echoesWhatIsSent},
            {"10-function.zvx", &TestExampleRuns::blinksThreeTimesThenTwice},
            {"11-servo-sweep.zvx", &TestExampleRuns::servoSweepsBackAndForth},
            {"12-dc-motor.zvx", &TestExampleRuns::motorTurnsForwardThenBack},
            {"13-stepper.zvx", &TestExampleRuns::stepperTurnsAndComesBack},
            {"14-sonar-alarm.zvx", &TestExampleRuns::nearObstacleLightsTheLed}};
}

void TestExampleRuns::initTestCase()
{
    qRegisterMetaType<BoardReport>();
    // One sandbox for all: the Arduino core is compiled once.
    m_sandbox = std::make_unique<BuildSandbox>();
}

void TestExampleRuns::init()
{
    ScriptedDialogs::install();
    // Runs before every row, so no example sees pin levels, distances or output left by the one
    // before.
    m_rig = std::make_unique<BoardUnderTest>(QStringLiteral(ZOLVEX_RUN_DIR),
                                             m_sandbox->buildFolder());
}

void TestExampleRuns::cleanup()
{
    m_rig.reset();
}

void TestExampleRuns::cleanupTestCase()
{
    // Comes after the last cleanup(), when no board uses the build folder any more.
    m_sandbox.reset();
}

void TestExampleRuns::everyExampleIsRun()
{
    // An example without a check, a check without an example and a different order all make the
    // lists differ.
    QStringList indexed;
    for (const ExampleIndex::Example &example :
         ExampleIndex(examplesFolder, QStringLiteral("ru")).examples())
        indexed.append(QFileInfo(example.path).fileName());
    QStringList run;
    for (const Run &entry : runs())
        run.append(QString::fromLatin1(entry.file));
    QCOMPARE(run, indexed);
}

void TestExampleRuns::exampleKeepsItsPromise_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Promise>("promise");
    for (const Run &entry : runs())
        QTest::newRow(entry.file) << QDir(examplesFolder).filePath(QString::fromLatin1(entry.file))
                                  << entry.promise;
}

void TestExampleRuns::exampleKeepsItsPromise()
{
    QFETCH(QString, path);
    QFETCH(Promise, promise);
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(terminal.isOpen());
    const QString sketch = projectSketch(path, QStringLiteral("Arduino Uno"));
    QVERIFY(!sketch.isEmpty());
    QVERIFY(m_rig->run(sketch, &terminal));
    (this->*promise)(terminal);
}

bool TestExampleRuns::watch(const std::function<bool(const BoardReport &)> &done)
{
    QElapsedTimer timer;
    timer.start();
    // The time is looked at only between reports, so a wait inside nextReport() is not cut short
    // and the total can run a little over.
    while (timer.elapsed() < watchMs) {
        // `done` gets each report once and in order, so it may collect what it sees; after its
        // first true it is not called again.
        if (done(m_rig->nextReport()))
            return true;
    }
    return false;
}

bool TestExampleRuns::reaches(int pin, int level)
{
    return watch([pin, level](const BoardReport &report) {
        const PinReading reading = report.pin(pin);
        // The level alone is not enough: a pin that the sketch has not set up yet reads 0 as an
        // input, and a pulled-up one can read 1.
        return reading.mode == PinReading::Output && reading.level == level;
    });
}

void TestExampleRuns::blinksEveryHalfSecond(SerialReader &)
{
    // The bootloader flashes the same LED as the terminal's opening resets the board, then
    // waits a second for an upload: the program's blinks come after.
    const QList<qint64> changes = m_rig->pinChanges(13, 5, watchMs, bootloaderWaitUs);
    QVERIFY2(changes.size() >= 5, qPrintable(QString::number(changes.size())));
    for (int i = 1; i < changes.size(); ++i) {
        const qint64 interval = changes.at(i) - changes.at(i - 1);
        QVERIFY2(qAbs(interval - 500000) < 2000, qPrintable(QString::number(interval)));
    }
}

// Red (12), green (10), yellow (11), and red again: one light at a time.
void TestExampleRuns::lightsTakeTurns(SerialReader &)
{
    QList<int> turns;
    watch([&turns](const BoardReport &report) {
        QList<int> lit;
        for (const int pin : {12, 10, 11}) {
            if (report.pin(pin).mode == PinReading::Output && report.pin(pin).level == 1)
                lit.append(pin);
        }
        // Reports with no light or several lights on are passed over, and a light that stays on is
        // noted once: 12, 12, 10 gives 12, 10.
        if (lit.size() == 1 && (turns.isEmpty() || turns.constLast() != lit.constFirst()))
            turns.append(lit.constFirst());
        // The result of watch() is not needed, since too few turns make the comparison below fail
        // and show what was seen.
        return turns.size() >= 4;
    });
    QCOMPARE(turns, (QList<int>{12, 10, 11, 12}));
}

void TestExampleRuns::countsInTheTerminal(SerialReader &terminal)
{
    const QByteArray counted = lines({"1", "2", "3"});
    // The counter may already have sent more than three numbers, so only the start is compared.
    // Anything printed before the 1 still fails.
    QCOMPARE(terminal.readUntil(counted).left(counted.size()), counted);
}

void TestExampleRuns::printsTheAnswers(SerialReader &terminal)
{
    const QByteArray answers = lines({"Сумма:",
                                      "16",
                                      "Разность:",
                                      "8",
                                      "Произведение:",
                                      "48",
                                      "Каждому другу:",
                                      "3",
                                      "Площадь круга:",
                                      "12.57"});
    // Nothing is cut off here, so extra bytes read before or along with the answers make the
    // comparison fail.
    QCOMPARE(terminal.readUntil(answers), answers);
}

void TestExampleRuns::countsDown(SerialReader &terminal)
{
    // The word changes between 4 and 3, so the list takes in both branches and the closing line.
    const QByteArray countdown = lines(
            {"5", "ждём", "4", "ждём", "3", "скоро!", "2", "скоро!", "1", "скоро!", "Пуск!"});
    QCOMPARE(terminal.readUntil(countdown), countdown);
}

void TestExampleRuns::switchLightsTheLed(SerialReader &)
{
    // Waits until the sketch has made the pin an output and left it low, so that the LED seen next
    // is the work of the switch.
    QVERIFY(reaches(13, 0));
    for (const bool on : {true, false, true}) {
        m_rig->board().setLevel(2, on);
        QVERIFY2(reaches(13, on ? 1 : 0), on ? "on" : "off");
    }
}

void TestExampleRuns::switchesCombineWithAndAndOr(SerialReader &)
{
    // The switches of pins 2 and 3, then the LEDs of "and" (13) and "or" (12).
    const int table[][4] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 0, 0}};
    // The rows follow on from each other on the same running board. From {1, 0} to {1, 1} only the
    // "and" LED has to change, and from {1, 1} to {0, 1} only that one again.
    for (const auto &row : table) {
        m_rig->board().setLevel(2, row[0] == 1);
        m_rig->board().setLevel(3, row[1] == 1);
        const bool shown = watch([&row](const BoardReport &report) {
            // Without the check of the mode the first row, all zeros, would already match a board
            // on which the sketch has not set its pins.
            return report.pin(13).level == row[2] && report.pin(12).level == row[3]
                   && report.pin(13).mode == PinReading::Output;
        });
        QVERIFY2(shown, qPrintable(QStringLiteral("switches %1 %2").arg(row[0]).arg(row[1])));
    }
}

void TestExampleRuns::printsTheAnalogInput(SerialReader &terminal)
{
    // Takes in both ends of the range, 0 and 1023. The value is set before printsNumber() forgets
    // the old output, and a late line with the previous value does not match.
    for (const int value : {0, 700, 1023, 12}) {
        m_rig->board().setAnalog(0, value);
        QVERIFY2(printsNumber(terminal, value), qPrintable(QString::number(value)));
    }
}

void TestExampleRuns::echoesWhatIsSent(SerialReader &terminal)
{
    const QByteArray prompt = lines({"Напиши что-нибудь и нажми «Отправить»"});
    // The prompt shows that the sketch is running and ready, so the text is sent only after it.
    QCOMPARE(terminal.readUntil(prompt), prompt);
    terminal.forget();
    QVERIFY(terminal.send("ok"));
    // Each character comes back on a line of its own, so "ok" returns as two lines.
    QCOMPARE(terminal.readUntil("o\r\nk\r\n"), QByteArray("o\r\nk\r\n"));
}

// The function is called for pin 13 with three blinks, then for pin 12 with two, over and
// over: a whole round, between two of pin 12, shows both calls.
void TestExampleRuns::blinksThreeTimesThenTwice(SerialReader &)
{
    // The two 12s on either side bound the 13s, so exactly three are proved. Starting with pin 13,
    // the lightings are 13, 13, 13, 12, 12, 13, 13, 13, 12, 12, and the last seven match at the
    // tenth.
    const QList<int> round{12, 12, 13, 13, 13, 12, 12};
    QList<int> lightings;
    QMap<int, int> levels;
    const bool seen = watch([&](const BoardReport &report) {
        for (const int pin : {13, 12}) {
            const int level = report.pin(pin).level;
            // Counts only the change from dark to lit, so a blink that spans several reports is
            // one lighting. A pin not seen before has level 0 in the map.
            if (level == 1 && levels.value(pin) == 0)
                lightings.append(pin);
            levels[pin] = level;
        }
        // The size is checked first so that the start of the cut cannot be negative; only the
        // latest seven lightings are compared.
        return lightings.size() >= round.size()
               && lightings.mid(lightings.size() - round.size()) == round;
    });
    QVERIFY2(seen, qPrintable(QString::number(lightings.size())));
}

void TestExampleRuns::servoSweepsBackAndForth(SerialReader &)
{
    QSet<int> angles;
    bool reachedTop = false;
    const bool cameBack = watch([&](const BoardReport &report) {
        const std::optional<int> angle = servoAngle(report.pin(9));
        // There is no angle while the pin carries no servo pulses, as before the sketch attaches
        // the servo; such reports are skipped.
        if (!angle)
            return false;
        angles.insert(*angle);
        // The reports are samples of a moving servo, so coming within 5° of an end is enough. The
        // top has to be seen first, otherwise a servo resting at 0° would already count as back.
        reachedTop = reachedTop || *angle >= 175;
        return reachedTop && *angle <= 5;
    });
    QVERIFY2(cameBack, qPrintable(QString::number(angles.size())));
    // Ten different angles tell a sweep from a jump between the two ends.
    QVERIFY2(angles.size() >= 10, qPrintable(QString::number(angles.size())));
}

void TestExampleRuns::motorTurnsForwardThenBack(SerialReader &)
{
    // 200 of 255 is 78 % of full speed.
    QList<int> phases;
    watch([&phases](const BoardReport &report) {
        const int speed = motorSpeedPercent(report.pin(5), report.pin(6));
        // 78 % lies above the limit of 70, so it counts as a full phase; 2 marks speeds in
        // between, which are not noted.
        const int phase = speed >= 70 ? 1 : speed <= -70 ? -1 : speed == 0 ? 0 : 2;
        if (phase != 2 && (phases.isEmpty() || phases.constLast() != phase))
            phases.append(phase);
        return phases.endsWith(-1);
    });
    // The motor may stand still before its first turn, giving 0, 1, 0, -1, so only the last three
    // phases are compared. max() keeps the start at 0 if fewer were seen.
    QCOMPARE(phases.mid(std::max(0, phases.size() - 3)), (QList<int>{1, 0, -1}));
}

void TestExampleRuns::stepperTurnsAndComesBack(SerialReader &)
{
    // A motor stays where it is when the board resets, as the terminal's opening does, and
    // the coils the program sets first may be a step or two off the ones it was left at: the
    // steps count from where the first report finds it, within those steps.
    constexpr qint64 slack = 4;
    std::optional<qint64> start;
    bool turned = false;
    const bool cameBack = watch([&](const BoardReport &report) {
        if (report.steppers.isEmpty())
            return false;
        const qint64 position = report.steppers.constFirst();
        if (!start)
            start = position;
        turned = turned || qAbs(position - *start - 512) <= slack;
        return turned && qAbs(position - *start) <= slack;
    });
    QVERIFY(turned);
    QVERIFY(cameBack);
}

void TestExampleRuns::nearObstacleLightsTheLed(SerialReader &terminal)
{
    // The limit is 20 cm, and each distance lies on the other side of it from the one before: the
    // LED has to go off, on, off, on. 19 is just below the limit.
    for (const int cm : {150, 10, 60, 19}) {
        m_rig->board().setDistance(7, cm);
        // The printed distance shows that the sketch has measured the new value; the LED is looked
        // at after that.
        QVERIFY2(printsNumber(terminal, cm), qPrintable(QString::number(cm)));
        QVERIFY2(reaches(13, cm < 20 ? 1 : 0), qPrintable(QString::number(cm)));
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc file included below has to be part
// of this same source.
QTEST_MAIN(TestExampleRuns)
#include "tst_example_runs.moc"
