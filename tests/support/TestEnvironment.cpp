/*
 * Points HOME at a temporary folder on construction and puts the earlier value back on
 * destruction.
 */
#include "TestEnvironment.h"

#include "base/app/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestEnvironment::TestEnvironment()
    : m_previousHome(qgetenv("HOME"))
{
    qputenv("HOME", m_home.path().toUtf8());
}

TestEnvironment::~TestEnvironment()
{
    qputenv("HOME", m_previousHome);
}

QString TestEnvironment::userFolder() const
{
    const QString folder = Preferences::perUserFolder();
    QDir().mkpath(folder);
    return folder;
}

void TestEnvironment::writeFile(const QString &name, const QByteArray &content) const
{
    const QString path = filePath(name);
    // QFile creates no folders, so a name such as "a/b.txt" needs its parent made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}
