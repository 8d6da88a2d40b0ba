#pragma once

#include "base/blocks/Variable.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class Block;
class ProgramSnapshot;
class QIODevice;
class Workspace;

// Writes the generated sketch for the toolchain, and reads and writes programs in the
// project file format (also used for the block clipboard).
class SketchWriter
{
public:
    SketchWriter(const QString &folder, const QString &name);

    // Writes the sketch as "<name>.ino" in the folder (the stored ones when empty),
    // creating the folder one level deep. A failure is shown to the user.
    bool writeSketch(const QString &code,
                     const QString &folder = QString(),
                     const QString &name = QString());
    QString sketchPath() const;
    const QString &folder() const { return m_folder; }
    const QString &name() const { return m_name; }

    // The whole workspace and its variables. A file that cannot be written is reported
    // and left as it was.
    bool saveProject(Workspace &workspace, const QString &path) const;
    // Chains from the given start blocks; chain k stops after lengths[k] blocks when
    // lengths are given.
    bool writeProgram(const QList<Block *> &starts,
                      const QList<int> *lengths,
                      const QList<Variable> *variables,
                      const QString &path) const;
    // Replaces the workspace with the project; a file that cannot be read or is not a
    // project is reported and changes nothing.
    bool loadProject(Workspace &workspace, const QString &path) const;
    // Adds the file's stacks to the workspace, moved so that they land at `offset` when
    // one is given. False only when the file cannot be opened.
    bool
    readProgram(Workspace &workspace, const QString &path, std::optional<QPoint> offset = {}) const;

    // Writes the snapshot's project file at `path`, replacing it in one step; the system's
    // reason when it cannot. Tells nobody, so that it can run on any thread.
    static std::optional<QString> writeSnapshot(const ProgramSnapshot &snapshot,
                                                const QString &path);
    // The project file's text for the given chains, as writeProgram writes it.
    static QByteArray programText(const QList<Block *> &starts,
                                  const QList<int> *lengths,
                                  const QList<Variable> *variables);
    // The whole workspace and its variables as saveProject writes them.
    static QByteArray projectText(Workspace &workspace);
    // Adds the stacks, variables and functions of a project file's text, read from the
    // device, as readProgram does; a text that is not a project adds nothing and gives
    // false.
    static bool
    readProgramText(Workspace &workspace, QIODevice &device, std::optional<QPoint> offset = {});
    // The path a project is written to: with ".zvx" added unless the file name's
    // complete suffix is exactly "zvx".
    static QString projectFilePath(const QString &path);

private:
    // Writes the snapshot at the project path of `path`; a failure is shown to the user.
    bool save(const ProgramSnapshot &snapshot, const QString &path) const;
    static QByteArray text(const ProgramSnapshot &snapshot);

    QString m_folder;
    QString m_name;
};
