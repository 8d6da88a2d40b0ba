/*
 * Records what a box shows, then takes its answer from the front of the matching list, so a test
 * queues answers in the order the boxes will come. The colour dialog takes an answer too but
 * leaves no record in boxes.
 */
#include "ScriptedDialogs.h"

#include <QBuffer>
#include <QPdfWriter>

ScriptedDialogs *ScriptedDialogs::install()
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move empties the unique_ptr; the caller may use it but must not delete it.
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
    // Save dialogs share fileNames with open dialogs, so a test queues both in one sequence.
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
    // Declared after the buffer, so the writer is destroyed first, while its device still exists.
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
