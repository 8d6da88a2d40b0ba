#pragma once

#include "base/core/Dialogs.h"

#include <QByteArray>
#include <QList>

// Stands in for the real dialogs: records every box and answers from prepared lists.
// Unprepared questions are answered as if the user closed the box; unprepared file
// dialogs, colour dialogs and lists as if cancelled.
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
};
