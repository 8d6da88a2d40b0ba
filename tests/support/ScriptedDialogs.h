#pragma once

#include "base/core/Dialogs.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Stands in for the real dialogs: records every box and answers from prepared lists.
// Unprepared questions are answered as if the user closed the box; unprepared file
// dialogs, colour dialogs and lists as if cancelled; tasks are not cancelled unless told.
class ScriptedDialogs : public Dialogs
{
public:
    struct Box
    {
        QString title;
        QString text;
    };

    // Installs a fresh instance process-wide; the seam owns it until the next install.
    static ScriptedDialogs *install();

    void message(const Message &message) override;
    int ask(QWidget *parent,
            const QString &title,
            const QString &text,
            const QStringList &buttons) override;
    QString
    openFileName(const QString &caption, const QString &start, const QString &filter) override;
    QString
    saveFileName(const QString &caption, const QString &start, const QString &filter) override;
    QColor colour(const QColor &initial) override;
    int choose(const ChoiceList &list) override;
    void print(const QString &title,
               const std::function<void(QPagedPaintDevice &)> &paint) override;
    std::unique_ptr<Progress> progress(const ProgressBox &box,
                                       std::function<void()> cancel) override;

    // Texts of the boxes shown so far, in order.
    QStringList texts() const;

    QList<Box> boxes;
    QList<int> answers;
    QStringList fileNames;
    QStringList fileDialogStarts;
    QList<QColor> colours;
    // The entries of each list shown, and the indices to take from the lists to come.
    QList<QList<Choice>> offered;
    QList<int> chosen;
    // What the last print preview printed, as a PDF.
    QByteArray printed;

    // The box of every task, with the steps it was shown done, while it is open.
    struct Task
    {
        QString title;
        QString text;
        int steps = 0;
        QList<int> done;
        bool open = true;
    };
    QList<Task> tasks;
    // The user cancels the next task once it shows this many steps done: at once for 0,
    // counted back from its last step when negative (-1: once all are done).
    std::optional<int> cancelAfter;
};
