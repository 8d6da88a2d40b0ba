#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

// Every modal box and dialog of the program goes through this one seam, so that tests
// can script the answers and the headless converter can print the messages instead.
class Dialogs
{
public:
    // The symbol beside a message's text.
    enum class Icon { None, Information, Warning, Critical };

    struct Message
    {
        QString title;
        QString text;
        Icon icon = Icon::None;
        QWidget *parent = nullptr;
        std::optional<QFont> font;
    };

    // One entry of a list to choose from: its name and a line that says more.
    struct Choice
    {
        QString title;
        QString description;
    };

    struct ChoiceList
    {
        QString title;
        QString text;
        QList<Choice> choices;
        QString acceptCaption;
        QString cancelCaption;
        QWidget *parent = nullptr;
    };

    // A task that goes on while the program is used: what it does, how many steps it
    // takes, and a button to cancel it.
    struct ProgressBox
    {
        QString title;
        QString text;
        int steps = 0;
        QString cancelCaption;
        QWidget *parent = nullptr;
    };

    // The box of a task under way; it closes when this goes.
    class Progress
    {
    public:
        virtual ~Progress();
        virtual void setDone(int steps) = 0;
    };

    virtual ~Dialogs();

    virtual void message(const Message &message) = 0;
    // Shows a question with the given button captions; returns the index of the button
    // chosen, or -1 when the box was closed without choosing one.
    virtual int
    ask(QWidget *parent, const QString &title, const QString &text, const QStringList &buttons)
            = 0;
    // Both return an empty string when the user cancels.
    virtual QString
    openFileName(const QString &caption, const QString &start, const QString &filter)
            = 0;
    virtual QString
    saveFileName(const QString &caption, const QString &start, const QString &filter)
            = 0;
    // Returns an invalid colour when the user cancels.
    virtual QColor colour(const QColor &initial) = 0;
    // Shows the list with its first entry chosen; returns the index of the entry the user
    // takes, or -1 when the user cancels.
    virtual int choose(const ChoiceList &list) = 0;
    // Shows the pages that `paint` draws, titled `title`, in a print preview from which the
    // user prints them.
    virtual void print(const QString &title, const std::function<void(QPagedPaintDevice &)> &paint)
            = 0;
    // Shows the box of a task without waiting for it (and only once the task has lasted
    // long enough to need one); `cancel` is called when the user cancels the task.
    virtual std::unique_ptr<Progress> progress(const ProgressBox &box, std::function<void()> cancel)
            = 0;

    static Dialogs &instance();
    // Replaces the process-wide implementation and returns the previous one.
    static std::unique_ptr<Dialogs> install(std::unique_ptr<Dialogs> dialogs);
};
