#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A private home folder for one test: HOME points into a fresh temporary folder for the
// life of the object, so nothing touches the real per-user files.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString path() const { return m_home.path(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }
    // The program's per-user folder inside this home, created.
    QString userFolder() const;
    void writeFile(const QString &name, const QByteArray &content) const;

private:
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};
