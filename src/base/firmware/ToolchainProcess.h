#pragma once

#include <QProcess>

// A child process that leads a process group of its own, so that it can be ended together
// with everything it started (avrdude under the build script) and nothing else.
class ToolchainProcess : public QProcess
{
    Q_OBJECT

public:
    explicit ToolchainProcess(QObject *parent = nullptr);
    // Asks the whole group to terminate and ends the process itself without waiting for
    // the rest of the group.
    ~ToolchainProcess() override;

    // Ends the process and every process it started, at once.
    void endTree();
    // Why the program cannot be started: the program itself when it is missing or not
    // executable, otherwise the missing interpreter named on its "#!" line.
    QString missingProgram() const;

protected:
    void setupChildProcess() override;

#ifdef Q_OS_UNIX
private:
    void signalGroup(int signal);
#endif
};
