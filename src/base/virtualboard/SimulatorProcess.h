#pragma once

#include "base/firmware/ToolchainProcess.h"

// The simulator as a child process: in a process group of its own like the toolchain, and
// with the board's side of the serial line as its descriptor 3. It dies with the program,
// however the program ends.
class SimulatorProcess : public ToolchainProcess
{
    Q_OBJECT

public:
    static constexpr int serialDescriptor = 3;

    SimulatorProcess(int serialLine, QObject *parent = nullptr);

protected:
    void setupChildProcess() override;

private:
    int m_serialLine;
};
