#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The source files of src/ as the architecture tests read them: which tree and subsystem
// each lies in and what it includes.
namespace SourceTree {

inline const QString base = QStringLiteral("base");
inline const QString gui = QStringLiteral("gui");

// An include of one of the program's own headers, resolved against src/.
struct Include
{
    QString path; // "base/blocks/Block.h"
    QString tree;
    QString subsystem;
    QString stem; // the class: the header's name without ".h"
};

struct File
{
    QString path; // "gui/workspace/WorkspaceView.cpp"
    QString tree;
    QString subsystem;
    QString stem;
    QList<Include> includes;
    // What it includes in angle brackets: "QWidget", "QtWidgets/QLabel", "memory".
    QStringList systemIncludes;
};

// The top of the source tree, where README.md and src/ are.
QString root();
QString readFile(const QString &path);
// base and gui, in that order.
QStringList trees();
QStringList subsystems(const QString &tree);
// Every .h and .cpp file of every subsystem of both trees.
QList<File> files();

} // namespace SourceTree
