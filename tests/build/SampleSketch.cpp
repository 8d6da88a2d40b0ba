/*
 * Turns the sample project file into sketch text for the named board by loading it into a
 * workspace and generating code from its start head; the result is an empty string when loading
 * fails.
 */
#include "SampleSketch.h"

#include "blocks/Workspace.h"
#include "build/Boards.h"
#include "codegen/SketchGenerator.h"
#include "library/BlocksLibrary.h"
#include "project/SketchWriter.h"

QString sampleSketch(const QString &boardName)
{
    Workspace workspace(QPoint(), 20);
    if (!SketchWriter(QString(), QString())
                 .loadProject(workspace, QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx")))
        return QString();
    return SketchGenerator().generateSketch(workspace.findStartHead(),
                                            workspace.functionHeaders(),
                                            workspace.library().variables(),
                                            boardDefine(boardName));
}
