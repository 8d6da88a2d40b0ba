#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

// The virtual board's own folder in the system's temporary folder, named after the program
// ("ZolvexStudio-XXXXXX"), with a lock inside that marks it as the folder of a program that
// runs. A program that is killed or crashes cannot remove its folder; the next one to start
// removes every such folder of the same user whose lock no running program holds, the check
// the recovery copies' locks make. Symbolic links are never followed.
class BoardFolder
{
public:
    BoardFolder();
    BoardFolder(const BoardFolder &) = delete;
    BoardFolder &operator=(const BoardFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QLockFile m_lock;
};
