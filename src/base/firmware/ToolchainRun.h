#pragma once

#include "ErrorParserGCC.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class ToolchainProcess;

// One run of the build toolchain (the Python launcher and the build script beside the
// executable) as a child process: what the compiler and the uploader share. It keeps
// everything the toolchain printed since the program started, writes it to the logs,
// parses compiler errors after a failure and reports the end of the run.
class ToolchainRun : public QObject
{
    Q_OBJECT

public:
    ~ToolchainRun() override;

    // The errors parsed from the output of the last run, empty when it went well; callers
    // may empty the list after they have handed the errors on.
    QList<SourceCodeError> &errors();
    // Whether the toolchain of a run is still working.
    bool isRunning() const;
    // A variable the toolchain finds in its environment in every later run.
    void setEnvironmentValue(const QString &name, const QString &value);

signals:
    void progressUpdated(int progress);
    void uploadFinished(int errorCode);

public slots:
    void processFinished(int exitCode);

protected:
    enum class LogFormat { RawBytes, Utf8Text };
    struct LogFiles
    {
        QString log;
        QString failurePrefix;
        LogFormat format;
    };

    ToolchainRun(const QString &appFolderPath, const LogFiles &logFiles, QObject *parent);

    // Announces progress 0; when a port is chosen, keeps the run's settings, otherwise
    // tells the user that no board is connected and answers false.
    bool openRun(const QString &buildFolder,
                 const QString &sketchName,
                 const QString &port,
                 int boardIndex);
    // The build script and its fixed options for a target, with `sketchArguments`
    // before the board and the target.
    static QStringList toolchainArguments(const QStringList &sketchArguments,
                                          const QString &target);
    // Starts the toolchain in the program's folder; the chosen port reaches it in the
    // environment, since the command line has no place for it.
    void startToolchain(const QStringList &arguments);
    // Handles a chunk of output after it was logged, unless it ended the run.
    virtual void handleOutput(const QByteArray &chunk) = 0;
    // The failure of a run: the message (when there is one), the errors once the
    // toolchain reported its end, and a time-stamped failure log.
    void reportFailure(const QByteArray &chunk, const QString &message);
    void writeLog(const QString &fileName) const;
    // The log of every run since the program started.
    void writeRunLog() const;
    // Ends the toolchain and everything it started, such as a hanging avrdude.
    void endProcessTree();

    // The texts both runs show, each translated in its own class's context.
    virtual QString logOpenFailureTitle() const = 0;
    virtual QString startFailureText() const = 0;

    // The build folder followed directly by the sketch file's name.
    QString sketchPath() const;
    int boardIndex() const { return m_boardIndex; }
    // The port as the user chose it.
    QString port() const { return m_port; }
    void appendOutput(const QByteArray &text);

private:
    void receive(const QByteArray &chunk);
    void reportFailedStart();

    QString m_appFolderPath;
    QByteArray m_output;
    // Where the output of the current run begins.
    int m_runStart = 0;
    QString m_buildFolder;
    QString m_sketchName;
    QString m_port;
    int m_boardIndex = 0;
    LogFiles m_logFiles;
    QProcessEnvironment m_extraEnvironment;
    ErrorParserGCC m_parser;
    ToolchainProcess *m_process;
};
