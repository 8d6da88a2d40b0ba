/*
 * Stands in for dialogs where nobody can answer: a box's text, or its title when the text is
 * blank, goes through printLine() to standard error. Whoever asked gets -1, an empty file name or
 * an invalid colour at once, without waiting.
 */
#include "StderrDialogs.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>

namespace {

// The steps of a task would be lines that nobody reads.
class SilentProgress : public Dialogs::Progress
{
public:
    void setDone(int) override {}
};

} // namespace

void StderrDialogs::message(const Message &message)
{
    printLine(message.text.trimmed().isEmpty() ? message.title : message.text);
}

int StderrDialogs::ask(QWidget *, const QString &title, const QString &text, const QStringList &)
{
    printLine(text.trimmed().isEmpty() ? title : text);
    return -1;
}

QString StderrDialogs::openFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

QString StderrDialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return QString();
}

QColor StderrDialogs::colour(const QColor &)
{
    return QColor();
}

int StderrDialogs::choose(const ChoiceList &list)
{
    printLine(list.text.trimmed().isEmpty() ? list.title : list.text);
    return -1;
}

QString StderrDialogs::oneLine(const QString &text)
{
    // Takes the blanks on both sides of a break with it, and a run of breaks as one: "a ", an
    // empty line and " b" become "a b".
    static const QRegularExpression lineBreak(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t\\r\\n]*"));
    return QString(text).replace(lineBreak, QStringLiteral(" ")).trimmed();
}

void StderrDialogs::printLine(const QString &text)
{
    const QString line = oneLine(text);
    if (line.isEmpty())
        return;
    const QByteArray bytes
            = QStringLiteral("%1: %2\n").arg(QCoreApplication::applicationName(), line).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void StderrDialogs::print(const QString &title, const std::function<void(QPagedPaintDevice &)> &)
{
    // The paint function is not called, so only the title is left of a print job.
    printLine(title);
}

std::unique_ptr<Dialogs::Progress> StderrDialogs::progress(const ProgressBox &box,
                                                           std::function<void()>)
{
    printLine(box.text.trimmed().isEmpty() ? box.title : box.text);
    // The cancel function is dropped, so nothing here can call it while the task runs.
    return std::make_unique<SilentProgress>();
}
