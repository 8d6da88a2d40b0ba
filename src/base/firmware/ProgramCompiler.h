#pragma once

#include "ProgramSize.h"
#include "ToolchainRun.h"

#include <optional>

// Compiles the sketch that the run panel has just written: runs the toolchain with the
// target "build", turns its output into progress and recognises a failed build.
class ProgramCompiler : public ToolchainRun
{
    Q_OBJECT

public:
    explicit ProgramCompiler(const QString &appFolderPath, QObject *parent = nullptr);

    // The programmer does not matter for a build.
    void start(const QString &buildFolder,
               const QString &sketchName,
               const QString &port,
               int boardIndex,
               int programmerIndex);

    // Whether a build reached its size check; the run panel reads and clears it.
    bool sizeCheckReached() const { return m_sizeCheckReached; }
    void clearSizeCheck();
    // How much of the board the program of the last build takes, when it reported it.
    std::optional<ProgramSize> programSize() const { return m_programSize; }

protected:
    void handleOutput(const QByteArray &chunk) override;
    QString logOpenFailureTitle() const override;
    QString startFailureText() const override;

private:
    enum State { Running = 0, Failed = 3 };

    int m_state = Running;
    float m_progress = 0;
    bool m_sizeCheckReached = false;
    std::optional<ProgramSize> m_programSize;
};
