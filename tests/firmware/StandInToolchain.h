#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// A program folder whose "python/python" stands in for the toolchain. The stand-in
// prints the chunks it is given one by one, each only after the program has logged the
// one before, so that every chunk reaches the program on its own.
class StandInToolchain
{
public:
    // Lays the stand-in out in `programFolder`.
    explicit StandInToolchain(const QString &programFolder);

    QString folder() const { return m_folder; }

    // The steps of the next run, in order.
    StandInToolchain &print(const QByteArray &chunk);
    StandInToolchain &printError(const QByteArray &chunk);
    // A child that sleeps in the run's process group, as avrdude runs under the script.
    StandInToolchain &startSleeper();
    // From here on the run ignores requests to end; a sleeper started before does not.
    StandInToolchain &ignoreTermination();
    StandInToolchain &hang();
    // Writes the run's script; `log` is the log the program writes after every chunk.
    void install(const QString &log, int exitCode = 0);

    // How the last run was started.
    bool started() const;
    QStringList arguments() const;
    QString uploadPort() const;
    // Where the run was told to hand firmware to the virtual board.
    QString virtualBoardAddress() const;
    // Whether the run was asked for a debug build ("1"); empty when not.
    QString debugBuild() const;
    QString workingDirectory() const;
    qint64 sleeperPid() const;

private:
    QJsonValue invocation(const QString &key) const;
    QString environmentValue(const char *key) const;
    QString filePath(const QString &name) const;

    QString m_folder;
    QJsonArray m_steps;
};
