/*
 * Compares the constants of ToolchainContract with the text of the build script, without running
 * the script. The script is read once into m_script; each data row then names a constant, the
 * literal it must be assigned and a piece of code that must use it. A second pair of slots
 * compares the reasons for a refused port with the system's own error texts, since those words
 * come from the C library and not from the script.
 */
#include "base/firmware/ToolchainContract.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <locale.h>

using namespace ToolchainContract;

namespace {

// The constant as the script assigns it.
QString pythonString(const char *text)
{
    // Nothing is escaped: the text is compared exactly as it stands between double quotes, so the
    // same string in single quotes in the script would not match.
    return QLatin1Char('"') + QString::fromUtf8(text) + QLatin1Char('"');
}

// The system's text for an error number in the C locale, the one avrdude and the script
// quote.
QString systemReason(int error)
{
    // A locale object of its own leaves the process's locale alone, so the result does not depend
    // on the language of the machine running the test.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // Copied into a QString before the locale is freed, so the result no longer leans on it.
    const QString reason = QString::fromUtf8(strerror_l(error, c));
    freelocale(c);
    return reason;
}

} // namespace

// The build script against the program's side of their agreement: each name and text of
// ToolchainContract is a constant of the script's, assigned once and used where the
// program looks for it, so that neither side can change one without the other.
class TestToolchainContract : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails, so the rows never
    // search a script that could not be opened.
    void initTestCase();
    void scriptHasTheProgramsNamesAndTexts_data();
    void scriptHasTheProgramsNamesAndTexts();
    void portReasonsAreTheSystemsWords_data();
    void portReasonsAreTheSystemsWords();

private:
    QString m_script;
};

void TestToolchainContract::initTestCase()
{
    QFile script(QStringLiteral(ZOLVEX_BUILD_SCRIPT));
    QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(script.fileName()));
    m_script = QString::fromUtf8(script.readAll());
}

void TestToolchainContract::scriptHasTheProgramsNamesAndTexts_data()
{
    // The value is the right-hand side as written in the script, quotes included; the use is a
    // literal piece of its code.
    QTest::addColumn<QString>("constant");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("use");

    QTest::newRow("upload port") << "PORT_VARIABLE" << pythonString(Variable::uploadPort)
                                 << QStringLiteral(R"(os.environ.get(PORT_VARIABLE, ""))");
    QTest::newRow("virtual board's socket")
            << "VIRTUAL_BOARD_VARIABLE" << pythonString(Variable::virtualBoard)
            << QStringLiteral(R"(os.environ.get(VIRTUAL_BOARD_VARIABLE))");
    // This row and the next share one line of use, because a single comparison there ties the
    // variable's name to the value that switches it on.
    QTest::newRow("debug build")
            << "DEBUG_VARIABLE" << pythonString(Variable::debugBuild)
            << QStringLiteral(R"(os.environ.get(DEBUG_VARIABLE, "").strip() == DEBUG_ON)");
    QTest::newRow("debug build asked for")
            << "DEBUG_ON" << pythonString(Variable::debugBuildOn)
            << QStringLiteral(R"(os.environ.get(DEBUG_VARIABLE, "").strip() == DEBUG_ON)");
    QTest::newRow("virtual board's port")
            << "VIRTUAL_BOARD_PORT" << pythonString(Variable::virtualBoardPort)
            << QStringLiteral(R"(os.environ.get(PORT_VARIABLE, "").strip() == VIRTUAL_BOARD_PORT)");
    QTest::newRow("full rebuild") << "REBUILDING_ALL" << pythonString(Marker::fullRebuild)
                                  << QStringLiteral(R"(emit(REBUILDING_ALL))");
    QTest::newRow("size check") << "SIZE_CHECK" << pythonString(Marker::sizeCheck)
                                << QStringLiteral(
                                           R"(emit_lines([SIZE_CHECK] + output.held_lines()))");
    QTest::newRow("transfer start") << "START_UPLOAD_MARKER" << pythonString(Marker::transferStart)
                                    << QStringLiteral(R"(emit_marker(START_UPLOAD_MARKER))");
    QTest::newRow("run end") << "FINISHED_MARKER" << pythonString(Marker::runEnd)
                             << QStringLiteral(R"(emit_marker(FINISHED_MARKER))");
    QTest::newRow("exit status")
            << "EXIT_STATUS" << pythonString(Marker::exitStatus)
            << QStringLiteral(R"(emit_lines(lines + [f"{EXIT_STATUS} {failure.status}"]))");
    QTest::newRow("error") << "ERROR" << pythonString(Marker::error)
                           << QStringLiteral(R"(return f"{ERROR} {text}")");
    // The piece of code stops in the middle of the statement: only the part that holds the marker
    // is fixed, and the rest of the message may change freely.
    QTest::newRow("board not simulated")
            << "CANNOT_SIMULATE" << pythonString(Marker::cannotSimulate)
            << QStringLiteral(R"(raise Failure([f"{CANNOT_SIMULATE} {board.name}; ")");
    // The two upload texts are looked for side by side in one list, so this row and the next also
    // fix their order.
    QTest::newRow("upload failed")
            << "UPLOAD_FAILED" << pythonString(Marker::uploadFailed)
            << QStringLiteral(R"([UPLOAD_FAILED, UPLOAD_FAILED_IN_ENGLISH])");
    QTest::newRow("upload failed, in English")
            << "UPLOAD_FAILED_IN_ENGLISH" << pythonString(Marker::uploadFailedInEnglish)
            << QStringLiteral(R"([UPLOAD_FAILED, UPLOAD_FAILED_IN_ENGLISH])");
    QTest::newRow("no firmware")
            << "CANT_OPEN_INPUT" << pythonString(Avrdude::cannotOpenInput)
            << QStringLiteral(
                       R"(raise Failure([f"{CANT_OPEN_INPUT}: no compiled program was found"]))");
    // The port in quotes and the reason after it, as the uploader's pattern reads them.
    QTest::newRow("port refused")
            << "CANT_OPEN_DEVICE" << pythonString(Avrdude::cannotOpenDevice)
            << QStringLiteral(R"(f'avrdude: ser_open(): {CANT_OPEN_DEVICE} "{port}": {reason}')");
    QTest::newRow("board silent") << "NOT_RESPONDING" << pythonString(Avrdude::notResponding)
                                  << QStringLiteral(R"(lambda m: f"avrdude: {NOT_RESPONDING}")");
    // A number, so it goes without the quotes that pythonString() adds.
    QTest::newRow("success") << "SUCCEEDED" << QString::number(Exit::succeeded)
                             << QStringLiteral("status = SUCCEEDED");
}

void TestToolchainContract::scriptHasTheProgramsNamesAndTexts()
{
    QFETCH(QString, constant);
    QFETCH(QString, value);
    QFETCH(QString, use);
    // With the multiline option the anchors match at every line, so only an assignment starting in
    // the first column counts, and the capture runs to the end of that line. A trailing comment
    // would become part of the value and fail the comparison.
    const QRegularExpression assignment(QStringLiteral("^%1 = (.*)$").arg(constant),
                                        QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator assignments = assignment.globalMatch(m_script);
    // Checked before next(), which needs a match to return.
    QVERIFY2(assignments.hasNext(), "the script has no such constant");
    QCOMPARE(assignments.next().captured(1), value);
    // The first match has been consumed, so anything left is a second assignment, which could
    // override the value just compared.
    QVERIFY2(!assignments.hasNext(), "the script assigns the constant twice");
    // A plain substring search: even a change of spacing in the script's line fails here, and the
    // row's text must then be updated with it.
    QVERIFY2(m_script.contains(use), qPrintable("the script does not use it so: " + use));
}

// avrdude and the script quote the system's reason for a port that cannot be opened.
void TestToolchainContract::portReasonsAreTheSystemsWords_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("error");

    // Each text is paired with the errno value whose message it has to equal, so the expected
    // words are not typed a second time here.
    QTest::newRow("no access") << QString::fromUtf8(Relayed::noAccess) << EACCES;
    QTest::newRow("busy") << QString::fromUtf8(Relayed::busy) << EBUSY;
    QTest::newRow("no such port") << QString::fromUtf8(Relayed::noSuchPort) << ENOENT;
}

void TestToolchainContract::portReasonsAreTheSystemsWords()
{
    QFETCH(QString, reason);
    QFETCH(int, error);
    QCOMPARE(reason, systemReason(error));
}

// No widgets are used, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(TestToolchainContract)
#include "tst_toolchain_contract.moc"
