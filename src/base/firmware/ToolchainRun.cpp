/*
 * Runs the build toolchain as a child process and gathers what it prints. openRun() stores the
 * run's settings and marks where its output begins, and it has to succeed before startToolchain(),
 * which takes the port from there, and before a log is written, since log paths start with the
 * build folder. From then on receive() appends output to m_output, rewrites the run log and passes
 * the chunk to the derived class, which can call reportFailure() to parse errors out of the same
 * buffer. A normal end and a failed start both leave through processFinished(), so listeners wait
 * for one signal only.
 */
#include "ToolchainRun.h"

#include "ToolchainContract.h"
#include "ToolchainProcess.h"

#include "base/core/Dialogs.h"
#include "base/core/Identifiers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

#ifdef Q_OS_WIN
const char launcher[] = "python/python.exe";
#else
const char launcher[] = "python/python";
#endif
// The code a run reports when its toolchain could not be started at all.
constexpr int failedToStartCode = -1;

QString impossibleTitle()
{
    // Looked up in the context "QMessageBox", not in this class's own, so the translation files
    // must keep the text there.
    return QCoreApplication::translate("QMessageBox", "Загрузка невозможна");
}

} // namespace

ToolchainRun::ToolchainRun(const QString &appFolderPath, const LogFiles &logFiles, QObject *parent)
    : QObject(parent)
    , m_appFolderPath(appFolderPath)
    , m_logFiles(logFiles)
    , m_process(new ToolchainProcess(this))
{
    // Both channels feed the same buffer, so errors and ordinary output lie in m_output in the
    // order in which their signals arrive.
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] {
        receive(m_process->readAllStandardOutput());
    });
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        receive(m_process->readAllStandardError());
    });
    // The slot takes only the first of the signal's two arguments: a crash is passed on by its
    // exit code alone.
    connect(m_process,
            QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this,
            &ToolchainRun::processFinished);
    // Other errors are left alone here: a crash, for one, also emits finished(), and handling it
    // twice would report the end of the run twice.
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            reportFailedStart();
    });
}

// The process outlives this object's derived parts; nothing it reports while it ends
// may reach them.
ToolchainRun::~ToolchainRun()
{
    m_process->disconnect(this);
}

QList<SourceCodeError> &ToolchainRun::errors()
{
    return m_parser.errors();
}

bool ToolchainRun::isRunning() const
{
    // A process that is still starting counts as running too.
    return m_process->state() != QProcess::NotRunning;
}

void ToolchainRun::setEnvironmentValue(const QString &name, const QString &value)
{
    m_extraEnvironment.insert(name, value);
}

void ToolchainRun::processFinished(int exitCode)
{
    emit uploadFinished(exitCode);
}

bool ToolchainRun::openRun(const QString &buildFolder,
                           const QString &sketchName,
                           const QString &port,
                           int boardIndex)
{
    emit progressUpdated(0);
    if (port.isEmpty()) {
        Dialogs::instance().message(
                {impossibleTitle(),
                 QCoreApplication::translate("QMessageBox",
                                             "COM порты не обнаружены. Проверьте подключение "
                                             "платы к компьютеру."),
                 Dialogs::Icon::Information});
        // A refused run leaves the settings and the errors of the run before as they were.
        return false;
    }
    m_buildFolder = buildFolder;
    m_sketchName = sketchName;
    m_port = port;
    m_boardIndex = boardIndex;
    // An offset in bytes: with 5000 bytes kept from earlier runs it is 5000, and mid(5000) later
    // gives this run's output alone.
    m_runStart = m_output.size();
    // A run that goes well must not hand on the errors of the run before.
    m_parser.errors().clear();
    return true;
}

QStringList ToolchainRun::toolchainArguments(const QStringList &sketchArguments,
                                             const QString &target)
{
    // A relative path, which Python resolves against the working directory that startToolchain()
    // sets to the program's folder.
    const QString script = QStringLiteral("quellix-esp-core-lib") + QDir::separator()
                           + QStringLiteral("run-platformio.py");
    return QStringList{script,
                       QStringLiteral("-i"),
                       QStringLiteral("127.0.0.1"),
                       QStringLiteral("-p"),
                       QStringLiteral("3333"),
                       QStringLiteral("-c"),
                       QStringLiteral("8266")}
           + sketchArguments
           + QStringList{
                   QStringLiteral("-b"), QStringLiteral("UNDEF"), QStringLiteral("-t"), target};
}

void ToolchainRun::startToolchain(const QStringList &arguments)
{
    // Later inserts win over earlier ones: the extra variables override the system's, and the
    // chosen port overrides both.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_extraEnvironment);
    environment.insert(QLatin1String(ToolchainContract::Variable::uploadPort), m_port);
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(m_appFolderPath);
    // Does not wait for the process; a launcher that cannot be started is reported through
    // errorOccurred().
    m_process->start(QDir(m_appFolderPath).filePath(QLatin1String(launcher)), arguments);
    qDebug() << "python.exe arguments: " << arguments;
}

void ToolchainRun::reportFailure(const QByteArray &chunk, const QString &message)
{
    if (!message.isEmpty())
        showMessage(message);
    // Only this run's errors: those of earlier runs name lines that hold other blocks now.
    if (chunk.contains(ToolchainContract::Marker::exitStatus)
        || chunk.contains(ToolchainContract::Relayed::errorCode))
        m_parser.parse(QString::fromUtf8(m_output.mid(m_runStart)));
    // Digits and hyphens only, because a colon is not allowed in a Windows file name.
    const QString stamp
            = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    writeLog(m_logFiles.failurePrefix + stamp + QStringLiteral(".txt"));
}

void ToolchainRun::writeLog(const QString &fileName) const
{
    // Joined without a separator, so the build folder has to end with one.
    const QString path = m_buildFolder + fileName;
    QFile file(path);
    const bool text = m_logFiles.format == LogFormat::Utf8Text;
    // WriteOnly empties an existing file, so each call replaces the log with the whole of
    // m_output. Text mode also turns line ends into the platform's own.
    if (!file.open(text ? QIODevice::WriteOnly | QIODevice::Text : QIODevice::WriteOnly)) {
        Dialogs::instance().message(
                {logOpenFailureTitle() + path, file.errorString(), Dialogs::Icon::Information});
        return;
    }
    if (text) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        // The stream decodes the bytes as UTF-8 and encodes them again, whereas the raw format
        // below keeps them exactly as they came.
        stream << m_output;
    } else {
        file.write(m_output);
    }
}

void ToolchainRun::writeRunLog() const
{
    writeLog(m_logFiles.log);
}

void ToolchainRun::endProcessTree()
{
    // Returns without waiting; the end of the run still arrives through finished().
    m_process->endTree();
}

QString ToolchainRun::sketchPath() const
{
    return m_buildFolder + m_sketchName + QStringLiteral(".ino");
}

void ToolchainRun::appendOutput(const QByteArray &text)
{
    // Neither logged nor handled here: the text reaches the file with the next log that is
    // written.
    m_output.append(text);
}

void ToolchainRun::receive(const QByteArray &chunk)
{
    qDebug() << chunk;
    // Stored before handleOutput() runs, because reportFailure() parses m_output and would
    // otherwise miss the chunk that announced the failure.
    m_output.append(chunk);
    writeRunLog();
    if (!chunk.contains(ToolchainContract::Marker::runEnd))
        handleOutput(chunk);
}

// Without this the run would simply never end: a process that cannot be started
// reports no finish.
void ToolchainRun::reportFailedStart()
{
    const QString missing = QDir::toNativeSeparators(m_process->missingProgram());
    qDebug() << "toolchain cannot be started:" << missing << m_process->errorString();
    Dialogs::instance().message(
            {impossibleTitle(), startFailureText().arg(missing), Dialogs::Icon::Critical});
    // Stands in for the missing finish, so that whoever waits for uploadFinished() is released.
    processFinished(failedToStartCode);
}
