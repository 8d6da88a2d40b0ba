#pragma once

#include "ToolchainRun.h"

#include <optional>

// Sends the last compiled program to the board: runs the toolchain with the target
// "upload", turns the transfer's progress symbols into progress and tells the user what
// went wrong when the toolchain prints a known failure.
class ProgramUploader : public ToolchainRun
{
    Q_OBJECT

public:
    explicit ProgramUploader(const QString &appFolderPath, QObject *parent = nullptr);

    // The programmer does not matter: the toolchain takes it from the board.
    void start(const QString &buildFolder,
               const QString &sketchName,
               const QString &port,
               int boardIndex,
               int programmerIndex);

protected:
    void handleOutput(const QByteArray &chunk) override;
    QString logOpenFailureTitle() const override;
    QString startFailureText() const override;

private:
    enum State { Counting = 1, Failed = 3 };

    void beginTransfer();
    void countSymbols(const QByteArray &chunk);
    // Tests the chunk against the known failures; answers the message to show, if any.
    QString failureMessage(const QByteArray &chunk);
    // avrdude could not open the port, or found another chip than the board's.
    std::optional<QString> portOrChipFailure(const QString &text);

    int m_state = Counting;
    int m_symbolCount = 0;
    int m_progress = 0;
    int m_progressBase = 0;
    float m_symbolScale = 0;
    float m_rebuildFactor = 1.0f;
    // The chip's signature as avrdude read it in this run.
    QString m_signature;
};
