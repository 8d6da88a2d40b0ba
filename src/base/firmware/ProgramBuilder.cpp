/*
 * Creates the compiler with the builder as its QObject parent, so the returned reference lasts no
 * longer than the builder.
 */
#include "ProgramBuilder.h"

#include "ProgramCompiler.h"

ProgramBuilder::ProgramBuilder(const QString &appFolderPath, QObject *parent)
    : QObject(parent)
    , m_appFolderPath(appFolderPath)
{}

ProgramCompiler &ProgramBuilder::compiler()
{
    if (!m_compiler)
        m_compiler = new ProgramCompiler(m_appFolderPath, this);
    return *m_compiler;
}
