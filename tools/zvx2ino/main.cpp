// zvx2ino: prints the Arduino sketch of a Zolvex Studio project, for teachers and build
// scripts, or checks its blocks. The project is read, the sketch generated and the blocks
// checked by the same code as in the program, so the output is exactly what the program
// shows.

#include "base/app/Preferences.h"
#include "base/app/Translations.h"
#include "base/checks/ProgramCheck.h"
#include "base/core/AppConstants.h"
#include "base/core/Dialogs.h"
#include "base/core/SafeFile.h"
#include "base/core/SpecialFiles.h"
#include "base/core/StderrDialogs.h"
#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

enum ExitStatus { Success = 0, ProjectFailure = 1, UsageFailure = 2, ErrorsFound = 3 };

// The model writes many debug lines while it works; standard error carries only the
// converter's own messages and real failures.
void quietMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        StderrDialogs::printLine(message);
}

int usageError(const QString &text)
{
    StderrDialogs::printLine(text);
    StderrDialogs::printLine(QStringLiteral("try \"zvx2ino --help\" for more information"));
    return UsageFailure;
}

bool writeStandardOutput(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
           && std::fflush(stdout) == 0;
}

// Whether two paths name one file, also through links of either kind.
bool sameFile(const QString &first, const QString &second)
{
#ifdef Q_OS_UNIX
    struct stat a = {};
    struct stat b = {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
           && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
#else
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
#endif
}

// A device, a FIFO or a terminal gets the sketch written straight into it: an atomic write
// renames a new file over its target, which would replace the special file itself.
bool writeOutputFile(const QString &path, const QByteArray &sketch, QString &errorText)
{
    if (!isSpecialFile(path))
        return writeFileAtomically(path, sketch, errorText);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && file.write(sketch) == sketch.size())
        return true;
    errorText = file.errorString();
    return false;
}

// Prints a line for every problem that the checks before a compile find in the program
// built for the board: "error" or "warning", the block's text and the message.
int checkProgram(const Workspace &workspace, const QString &board)
{
    QString lines;
    bool errors = false;
    for (const Problem &problem : ProgramCheck::run(workspace, board)) {
        const bool error = problem.kind == Problem::Kind::Error;
        errors |= error;
        lines += (error ? QStringLiteral("error: ") : QStringLiteral("warning: "))
                 + ProgramCheck::describe(problem) + QLatin1Char('\n');
    }
    if (!writeStandardOutput(lines.toUtf8())) {
        StderrDialogs::printLine(QStringLiteral("cannot write the problems to standard output"));
        return ProjectFailure;
    }
    return errors ? ErrorsFound : Success;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessageHandler);
    // The model needs no screen and no fonts: teachers run this from scripts and over SSH.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zvx2ino"));
    QCoreApplication::setApplicationVersion(AppConstants::studioVersion);

    // Messages read from the project follow the interface language the user chose in
    // the program.
    registerTranslationResources();
    QTranslator translator;
    translator.load(selectTranslation(readUiLanguage()));
    app.installTranslator(&translator);
    Dialogs::install(std::make_unique<StderrDialogs>());

    const QString defaultBoard = boardNames().constFirst();
    QCommandLineParser parser;
    parser.setApplicationDescription(
            QStringLiteral("Writes the Arduino sketch of a Zolvex Studio project (.zvx), or "
                           "checks its blocks.\n\n"
                           "Exit status:\n"
                           "  0  success (with --check: no error found)\n"
                           "  1  the project cannot be read, or the output cannot be written\n"
                           "  2  wrong command line\n"
                           "  3  --check found at least one error"));
    // Our own help option: Qt's also adds "--help-all", which only showHelp() can
    // answer, and that ends the process with exit() instead of returning.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption boardOption(QStringLiteral("board"),
                                         QStringLiteral("The board to write the sketch for, as "
                                                        "the run panel names it (default: \"%1\").")
                                                 .arg(defaultBoard),
                                         QStringLiteral("NAME"),
                                         defaultBoard);
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Write the sketch to OUT instead of "
                                                         "standard output."),
                                          QStringLiteral("OUT"));
    const QCommandLineOption checkOption(
            QStringLiteral("check"),
            QStringLiteral("Check the blocks as the program does before a compile instead of "
                           "writing the sketch: one line per problem (\"error\" or \"warning\", "
                           "the block's text, the message). Exit status 3 when there is an "
                           "error."));
    parser.addOption(boardOption);
    parser.addOption(outputOption);
    parser.addOption(checkOption);
    parser.addPositionalArgument(QStringLiteral("FILE.zvx"), QStringLiteral("The project file."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        return writeStandardOutput(parser.helpText().toUtf8()) ? Success : ProjectFailure;
    if (parser.isSet(versionOption)) {
        const QString version = QStringLiteral("%1 %2\n").arg(
                QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
        return writeStandardOutput(version.toUtf8()) ? Success : ProjectFailure;
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(QStringLiteral("no project file given"));
    if (files.size() > 1)
        return usageError(QStringLiteral("one project file expected, %1 given").arg(files.size()));
    const QString board = parser.value(boardOption);
    if (!boardNames().contains(board)) {
        return usageError(QStringLiteral("unknown board \"%1\"; the boards are: \"%2\"")
                                  .arg(board, boardNames().join(QStringLiteral("\", \""))));
    }

    if (parser.isSet(checkOption) && parser.isSet(outputOption))
        return usageError(QStringLiteral("--check writes no sketch: it does not go with --output"));

    // Writing the sketch over its own project would lose the project.
    const QString output = parser.value(outputOption);
    if (parser.isSet(outputOption) && sameFile(output, files.constFirst())) {
        return usageError(QStringLiteral("the output %1 is the project file itself")
                                  .arg(QDir::toNativeSeparators(output)));
    }

    Workspace workspace;
    // The reader has already told what went wrong, through the dialogs.
    if (!SketchWriter(QString(), QString()).loadProject(workspace, files.constFirst()))
        return ProjectFailure;
    if (parser.isSet(checkOption))
        return checkProgram(workspace, board);
    SketchGenerator generator;
    const QByteArray sketch = generator
                                      .generateSketch(workspace.findStartHead(),
                                                      workspace.functionHeaders(),
                                                      workspace.library().variables(),
                                                      boardDefine(board))
                                      .text.toUtf8();

    if (parser.isSet(outputOption)) {
        QString errorText;
        if (!writeOutputFile(output, sketch, errorText)) {
            StderrDialogs::printLine(QStringLiteral("cannot write %1: %2")
                                             .arg(QDir::toNativeSeparators(output), errorText));
            return ProjectFailure;
        }
    } else if (!writeStandardOutput(sketch)) {
        StderrDialogs::printLine(QStringLiteral("cannot write the sketch to standard output"));
        return ProjectFailure;
    }
    return Success;
}
