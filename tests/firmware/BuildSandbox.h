#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// One test's own folder. While the object lives, HOME and XDG_CACHE_HOME point into
// it, so the per-user folder and the toolchain's record of the last build stay inside.
class BuildSandbox
{
public:
    BuildSandbox();
    ~BuildSandbox();
    BuildSandbox(const BuildSandbox &) = delete;
    BuildSandbox &operator=(const BuildSandbox &) = delete;

    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The program's build folder in this home, created; like the default build folder
    // it ends with a separator.
    QString buildFolder() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    QByteArray m_previousCache;
};
