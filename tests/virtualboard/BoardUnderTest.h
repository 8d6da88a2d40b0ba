#pragma once

#include "base/virtualboard/BoardReport.h"

#include <QList>
#include <QString>

#include <memory>

class BoardWindow;
class ProgramCompiler;
class ProgramUploader;
class SerialReader;
class VirtualBoard;

// The virtual board with its window, and the real compiler and uploader of a run tree
// wired to it as the program wires them: a sketch built here runs on the real simulator.
class BoardUnderTest
{
public:
    // The first build in a build folder compiles the Arduino core too.
    static constexpr int buildTimeoutMs = 300000;

    // Sketches are written to and built in `buildFolder`.
    BoardUnderTest(const QString &runTree, const QString &buildFolder);
    ~BoardUnderTest();
    BoardUnderTest(const BoardUnderTest &) = delete;
    BoardUnderTest &operator=(const BoardUnderTest &) = delete;

    VirtualBoard &board() const { return *m_board; }
    BoardWindow &window() const { return *m_window; }
    ProgramUploader &uploader() const { return *m_uploader; }

    // Builds the sketch for the virtual board's port through the toolchain layer; true
    // when it compiled.
    bool compile(const QString &sketch);
    // Builds and uploads it through the board's port and bootloader; true when the board
    // runs it. A terminal on the port lends it for the upload, and the board restarts as it
    // takes it back.
    bool run(const QString &sketch, SerialReader *terminal = nullptr);
    // The board's next report; an empty one when none came in time.
    BoardReport nextReport();
    // When the pin changed its level, in µs since the reset, from the reports until
    // `count` changes were seen or `timeoutMs` of wall time passed; changes before `fromUs`
    // are passed over.
    QList<qint64> pinChanges(int pin, int count, int timeoutMs, qint64 fromUs = 0);

private:
    QString m_buildFolder;
    std::unique_ptr<VirtualBoard> m_board;
    std::unique_ptr<BoardWindow> m_window;
    std::unique_ptr<ProgramCompiler> m_compiler;
    std::unique_ptr<ProgramUploader> m_uploader;
};
