/*
 * Finds processes through /proc: by words in their command lines, and then by whether their chain
 * of parents leads to this process. A process can end between two reads; its files then read as
 * empty and it counts as not running.
 */
#include "Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

QByteArray readProcFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool processRuns(qint64 pid)
{
    // The state follows the command name, which is in parentheses and may hold blanks.
    const QByteArray stat = readProcFile(pid, "stat");
    // The last parenthesis, as the name may hold some itself. In "12 (a) b) S 1" the state S is
    // two characters on. Z, a zombie, counts as ended.
    const int end = stat.lastIndexOf(')');
    return end >= 0 && stat.mid(end + 2, 1) != "Z";
}

QList<qint64> runningProcesses(const QList<QByteArray> &words)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QByteArray commandLine = readProcFile(pid, "cmdline");
        const bool matches = std::all_of(words.begin(), words.end(), [&](const QByteArray &word) {
            return commandLine.contains(word);
        });
        if (matches && processRuns(pid))
            found.append(pid);
    }
    return found;
}

qint64 parentOf(qint64 pid)
{
    // After the command name: the state, then the parent's id.
    const QByteArray stat = readProcFile(pid, "stat");
    const int end = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    bool isPid = false;
    // value() gives an empty field if the text is too short, and the conversion then fails.
    const qint64 parent = fields.value(1).toLongLong(&isPid);
    return end >= 0 && isPid ? parent : -1;
}

QList<qint64> ownProcesses(const QList<QByteArray> &words)
{
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> own;
    for (const qint64 pid : runningProcesses(words)) {
        qint64 ancestor = parentOf(pid);
        // Ends at process 1, or at 0 or -1 when no parent is found.
        while (ancestor > 1 && ancestor != self)
            ancestor = parentOf(ancestor);
        if (ancestor == self)
            own.append(pid);
    }
    return own;
}
