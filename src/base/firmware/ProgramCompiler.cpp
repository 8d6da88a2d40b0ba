/*
 * Runs a build and follows it through the output. start() resets the state and launches the
 * toolchain; handleOutput() then judges each chunk by the contract's markers. An error marker
 * moves the run to Failed, which only the next start() leaves, while the size check completes the
 * bar and yields the program size.
 */
#include "ProgramCompiler.h"

#include "ToolchainContract.h"

#include <QDebug>

namespace {

// Every chunk of a build that goes well moves the bar this far.
constexpr float progressPerChunk = 3.5f;

} // namespace

ProgramCompiler::ProgramCompiler(const QString &appFolderPath, QObject *parent)
    : ToolchainRun(appFolderPath,
                   {QStringLiteral("compile_log.txt"),
                    QStringLiteral("compile_failure_"),
                    LogFormat::RawBytes},
                   parent)
{}

void ProgramCompiler::start(const QString &buildFolder,
                            const QString &sketchName,
                            const QString &port,
                            int boardIndex,
                            int)
{
    // When the run does not open, the previous run's state, progress and size stay as they were.
    if (!openRun(buildFolder, sketchName, port, boardIndex))
        return;
    m_state = Running;
    m_progress = 0;
    m_programSize.reset();
    const QStringList arguments = toolchainArguments({QStringLiteral("-f"), sketchPath().trimmed()},
                                                     QStringLiteral("build"));
    startToolchain(arguments);
    QString line = QStringLiteral("python.exe arguments: ");
    for (const QString &argument : arguments)
        line += argument + QLatin1Char(' ');
    appendOutput(line.toUtf8());
    writeRunLog();
}

void ProgramCompiler::clearSizeCheck()
{
    // start() leaves this flag alone, so it stays set across runs until cleared here.
    m_sizeCheckReached = false;
}

void ProgramCompiler::handleOutput(const QByteArray &chunk)
{
    // Three good chunks make 10.5, emitted as 10.
    if (m_state != Failed)
        m_progress += progressPerChunk;
    QString message;
    if (chunk.contains(ToolchainContract::Marker::error)) {
        m_state = Failed;
        m_progress = 0;
        qDebug() << chunk;
        message = tr("Компиляция не удалась: в программе есть ошибки. Они перечислены под кнопками "
                     "и отмечены на блоках красным.");
    }
    // Once failed, later chunks are still reported, with an empty message, and a size check among
    // them no longer counts.
    if (m_state == Failed) {
        reportFailure(chunk, message);
    } else if (chunk.contains(ToolchainContract::Marker::sizeCheck)) {
        m_sizeCheckReached = true;
        m_progress = 100;
        // The size report shares the marker's chunk, so this chunk alone is searched.
        m_programSize = ProgramSize::find(chunk);
    }
    emit progressUpdated(int(m_progress));
}

QString ProgramCompiler::logOpenFailureTitle() const
{
    return tr("Не удается открыть файл лога: ");
}

QString ProgramCompiler::startFailureText() const
{
    return tr("Не удается запустить средства сборки программы: не найден %1");
}
