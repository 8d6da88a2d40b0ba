/*
 * Answers dialogs from lists that a test fills beforehand, and records what each box showed.
 * Answers are taken from the front, one for each call, and an empty list acts as a cancelled
 * dialog: -1, an empty name or an invalid colour. Progress boxes write to their own task record
 * and can cancel the task at a chosen step.
 */
#include "ScriptedDialogs.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

// Keeps what the box of a task shows in its record, and cancels as the script says.
class ScriptedProgress : public Dialogs::Progress
{
public:
    // The task's record must already be appended, as progress() does, since the last one is taken
    // as its own. The exchange uses up the script, so a later task is not cancelled too.
    ScriptedProgress(ScriptedDialogs &dialogs, std::function<void()> cancel)
        : m_dialogs(dialogs)
        , m_task(dialogs.tasks.size() - 1)
        , m_cancelAfter(std::exchange(dialogs.cancelAfter, std::nullopt))
        , m_cancel(std::move(cancel))
    {
        // Negative values count back from the end: -1 with 5 steps becomes 5, the last step.
        if (m_cancelAfter && *m_cancelAfter < 0)
            *m_cancelAfter += dialogs.tasks.last().steps + 1;
        // A script of 0 cancels here, before the caller has the box.
        cancelWhenDone(0);
    }
    ~ScriptedProgress() override { m_dialogs.tasks[m_task].open = false; }
    void setDone(int steps) override
    {
        m_dialogs.tasks[m_task].done.append(steps);
        cancelWhenDone(steps);
    }

private:
    void cancelWhenDone(int steps)
    {
        if (m_cancelAfter && steps >= *m_cancelAfter) {
            // Cleared before the call, so a setDone() made during cancelling cannot cancel again.
            m_cancelAfter.reset();
            m_cancel();
        }
    }

    ScriptedDialogs &m_dialogs;
    const int m_task;
    std::optional<int> m_cancelAfter;
    std::function<void()> m_cancel;
};

} // namespace

ScriptedDialogs *ScriptedDialogs::install()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move, which hands ownership to Dialogs and empties the local pointer.
    ScriptedDialogs *installed = dialogs.get();
    Dialogs::install(std::move(dialogs));
    return installed;
}

void ScriptedDialogs::message(const Message &message)
{
    boxes.append({message.title, message.text});
}

int ScriptedDialogs::ask(QWidget *, const QString &title, const QString &text, const QStringList &)
{
    boxes.append({title, text});
    return answers.isEmpty() ? -1 : answers.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &start, const QString &)
{
    boxes.append({caption, QString()});
    fileDialogStarts.append(start);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString
ScriptedDialogs::saveFileName(const QString &caption, const QString &start, const QString &filter)
{
    return openFileName(caption, start, filter);
}

QColor ScriptedDialogs::colour(const QColor &)
{
    return colours.isEmpty() ? QColor() : colours.takeFirst();
}

int ScriptedDialogs::choose(const ChoiceList &list)
{
    boxes.append({list.title, list.text});
    offered.append(list.choices);
    return chosen.isEmpty() ? -1 : chosen.takeFirst();
}

void ScriptedDialogs::print(const QString &title,
                            const std::function<void(QPagedPaintDevice &)> &paint)
{
    boxes.append({title, QString()});
    // The pages go to a PDF that the test can read, as a printer that prints to a file does.
    printed.clear();
    QBuffer buffer(&printed);
    buffer.open(QIODevice::WriteOnly);
    // Declared after the buffer, so it is destroyed first, while the buffer still exists.
    QPdfWriter printer(&buffer);
    paint(printer);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList result;
    for (const Box &box : boxes)
        result.append(box.text);
    return result;
}

std::unique_ptr<Dialogs::Progress> ScriptedDialogs::progress(const ProgressBox &box,
                                                             std::function<void()> cancel)
{
    tasks.append({box.title, box.text, box.steps, {}, true});
    return std::make_unique<ScriptedProgress>(*this, std::move(cancel));
}
