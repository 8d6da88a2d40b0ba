#include "SampleSketch.h"

#include "codegen/SketchGenerator.h"
#include "firmware/Boards.h"
#include "library/BlocksLibrary.h"
#include "project/SketchWriter.h"
#include "workspace/Workspace.h"

QString sampleSketch(const QString &boardName)
{
    Workspace workspace;
    if (!SketchWriter(QString(), QString())
                 .loadProject(workspace, QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx")))
        return QString();
    return SketchGenerator().generateSketch(workspace.findStartHead(),
                                            workspace.functionHeaders(),
                                            workspace.library().variables(),
                                            boardDefine(boardName));
}
