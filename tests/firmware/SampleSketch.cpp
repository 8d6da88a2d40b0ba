/*
 * Turns a project file into sketch text: the file is loaded into a workspace, whose Start chain,
 * function headers and variables then go to the generator.
 */
#include "SampleSketch.h"

#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"

QString projectSketch(const QString &path, const QString &boardName)
{
    Workspace workspace;
    if (!SketchWriter(QString(), QString()).loadProject(workspace, path))
        return QString();
    // The board enters as its define, not its display name, for example ARDUINO_UNO for "Arduino
    // Uno".
    return SketchGenerator()
            .generateSketch(workspace.findStartHead(),
                            workspace.functionHeaders(),
                            workspace.library().variables(),
                            boardDefine(boardName))
            .text;
}

QString sampleSketch(const QString &boardName)
{
    return projectSketch(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"), boardName);
}
