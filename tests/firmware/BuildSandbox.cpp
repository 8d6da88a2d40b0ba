/*
 * Swaps two environment variables for a temporary folder and puts them back on destruction, so
 * nested objects must go in reverse order.
 */
#include "BuildSandbox.h"

#include <QDir>

namespace {

void restore(const char *name, const QByteArray &value)
{
    // A null value means the variable was unset; one set to nothing is empty but not null.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

BuildSandbox::BuildSandbox()
    : m_previousHome(qgetenv("HOME"))
    , m_previousCache(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral(".cache")).toUtf8());
}

BuildSandbox::~BuildSandbox()
{
    restore("HOME", m_previousHome);
    restore("XDG_CACHE_HOME", m_previousCache);
}

QString BuildSandbox::buildFolder() const
{
    const QString folder = m_dir.filePath(QStringLiteral("ZolvexStudio"));
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}
