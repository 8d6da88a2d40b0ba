/*
 * Turns a saved project into sketch text by loading it into a temporary workspace and passing the
 * start chain, function headers and variables to the generator with the board's define.
 */
#include "SampleSketch.h"

#include "codegen/SketchGenerator.h"
#include "firmware/Boards.h"
#include "library/BlocksLibrary.h"
#include "project/SketchWriter.h"
#include "workspace/Workspace.h"

QString projectSketch(const QString &path, const QString &boardName)
{
    Workspace workspace;
    // A failed load ends here, so no sketch is generated from a half-read project.
    if (!SketchWriter(QString(), QString()).loadProject(workspace, path))
        return QString();
    return SketchGenerator().generateSketch(workspace.findStartHead(),
                                            workspace.functionHeaders(),
                                            workspace.library().variables(),
                                            boardDefine(boardName));
}

QString sampleSketch(const QString &boardName)
{
    return projectSketch(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"), boardName);
}
