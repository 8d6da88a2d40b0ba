#pragma once

#include "Dialogs.h"

// The dialogs of the programs without a window (the converter, the benchmarks): there is
// nobody to click, so every box becomes one line on standard error, questions are left
// unanswered, file and colour dialogs are cancelled and tasks are never cancelled.
class StderrDialogs : public Dialogs
{
public:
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

    // A box's text as one line: its lines trimmed and joined by single blanks, so that
    // scripts can read one message per line.
    static QString oneLine(const QString &text);
    // Writes the application's name, ": " and the text as one line to standard error.
    static void printLine(const QString &text);
};
