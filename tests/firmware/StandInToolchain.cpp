#include "StandInToolchain.h"

#include "base/firmware/ToolchainContract.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char standIn[] = ZOLVEX_STAND_IN_TOOLCHAIN "/python";
// The keys under which the stand-in records the variables of the run's environment.
const char portKey[] = "port";
const char virtualBoardKey[] = "virtual_board";
const char debugBuildKey[] = "debug_build";

} // namespace

StandInToolchain::StandInToolchain(const QString &programFolder)
    : m_folder(programFolder)
{
    QDir().mkpath(filePath(QStringLiteral("python")));
    QFile::copy(QString::fromUtf8(standIn), filePath(QStringLiteral("python/python")));
}

StandInToolchain &StandInToolchain::print(const QByteArray &chunk)
{
    // Base64 carries any bytes through JSON, even a chunk that ends inside a UTF-8 character: the
    // single byte 0xD0 becomes "0A==".
    m_steps.append(QJsonArray{QStringLiteral("out"), QString::fromLatin1(chunk.toBase64())});
    return *this;
}

StandInToolchain &StandInToolchain::printError(const QByteArray &chunk)
{
    m_steps.append(QJsonArray{QStringLiteral("err"), QString::fromLatin1(chunk.toBase64())});
    return *this;
}

StandInToolchain &StandInToolchain::startSleeper()
{
    m_steps.append(QJsonArray{QStringLiteral("sleeper"), filePath(QStringLiteral("sleeper.pid"))});
    return *this;
}

StandInToolchain &StandInToolchain::ignoreTermination()
{
    m_steps.append(QJsonArray{QStringLiteral("ignore_term")});
    return *this;
}

StandInToolchain &StandInToolchain::hang()
{
    m_steps.append(QJsonArray{QStringLiteral("hang")});
    return *this;
}

void StandInToolchain::install(const QString &log, int exitCode)
{
    // Without this, started() would stay true from the run before and the getters would report
    // that run.
    QFile::remove(filePath(QStringLiteral("invocation.json")));
    QFile file(filePath(QStringLiteral("script.json")));
    if (file.open(QIODevice::WriteOnly)) {
        using namespace ToolchainContract;
        const QJsonObject variables{{portKey, Variable::uploadPort},
                                    {virtualBoardKey, Variable::virtualBoard},
                                    {debugBuildKey, Variable::debugBuild}};
        const QJsonObject script{{QStringLiteral("steps"), m_steps},
                                 {QStringLiteral("log"), log},
                                 {QStringLiteral("exit"), exitCode},
                                 {QStringLiteral("variables"), variables}};
        file.write(QJsonDocument(script).toJson());
    }
    // The next run starts with no steps, so one object can script several runs in turn.
    m_steps = QJsonArray();
}

bool StandInToolchain::started() const
{
    return QFile::exists(filePath(QStringLiteral("invocation.json")));
}

QStringList StandInToolchain::arguments() const
{
    QStringList arguments;
    const QJsonArray list = invocation(QStringLiteral("arguments")).toArray();
    for (const QJsonValue &argument : list)
        arguments.append(argument.toString());
    return arguments;
}

QString StandInToolchain::uploadPort() const
{
    return environmentValue(portKey);
}

QString StandInToolchain::virtualBoardAddress() const
{
    return environmentValue(virtualBoardKey);
}

QString StandInToolchain::debugBuild() const
{
    return environmentValue(debugBuildKey);
}

QString StandInToolchain::workingDirectory() const
{
    return invocation(QStringLiteral("cwd")).toString();
}

qint64 StandInToolchain::sleeperPid() const
{
    QFile file(filePath(QStringLiteral("sleeper.pid")));
    // Gives 0 when no sleeper has written its id, so a test must check for that before it uses the
    // number as a process.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QJsonValue StandInToolchain::invocation(const QString &key) const
{
    QFile file(filePath(QStringLiteral("invocation.json")));
    // A null value turns into an empty list or string in the callers, so a missing record looks
    // the same as an empty entry; started() tells them apart.
    if (!file.open(QIODevice::ReadOnly))
        return QJsonValue();
    return QJsonDocument::fromJson(file.readAll()).object().value(key);
}

QString StandInToolchain::environmentValue(const char *key) const
{
    return invocation(QStringLiteral("environment"))
            .toObject()
            .value(QLatin1String(key))
            .toString();
}

QString StandInToolchain::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}
