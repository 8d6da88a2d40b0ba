/*
 * Puts the questions of the Dialogs interface to the user with Qt's own boxes; apart from
 * progress(), each call waits in its own event loop until the user is done.
 */
#pragma once

#include "base/core/Dialogs.h"

// The real Qt boxes and dialogs.
class QtDialogs : public Dialogs
{
public:
    void message(const Message &message) override;
    // Returns the position in `buttons` of the button pressed; closing the box counts as pressing
    // the last one.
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
};
