#pragma once

#include <QObject>
#include <QString>

class ProgramCompiler;

// Holds the program's one compiler, made the first time the run panel asks for it.
class ProgramBuilder : public QObject
{
    Q_OBJECT

public:
    ProgramBuilder(const QString &appFolderPath, QObject *parent);

    ProgramCompiler &compiler();

private:
    QString m_appFolderPath;
    ProgramCompiler *m_compiler = nullptr;
};
