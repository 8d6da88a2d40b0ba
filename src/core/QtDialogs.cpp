/*
 * Carries out dialog requests with modal Qt boxes and pickers, each call returning once the user
 * has finished. A cancelled file picker gives an empty string and a cancelled colour picker an
 * invalid colour, so callers have to check for these.
 */
#include "QtDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    // Listed instead of a default case, so compilers can warn when a new icon is not handled.
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtDialogs::message(const Message &message)
{
    QMessageBox box(boxIcon(message.icon), message.title, message.text, QMessageBox::Ok, message.parent);
    if (message.font)
        box.setFont(*message.font);
    box.exec();
}

int QtDialogs::ask(QWidget *parent,
                   const QString &title,
                   const QString &text,
                   const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Filled in the order of `buttons`, so a position here is also the index to return.
    QList<QAbstractButton *> added;
    for (int i = 0; i < buttons.size(); ++i) {
        // The last button is the one that closing the box stands for.
        const auto role
                = i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        added.append(box.addButton(buttons.at(i), role));
    }
    box.exec();
    // For the buttons Save, Discard and Cancel, closing the box counts as Cancel and returns 2. A
    // button that is not in the list gives -1.
    return added.indexOf(box.clickedButton());
}

QString QtDialogs::openFileName(const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, start, filter);
}

QString QtDialogs::saveFileName(const QString &caption, const QString &start, const QString &filter)
{
    return QFileDialog::getSaveFileName(nullptr, caption, start, filter);
}

QColor QtDialogs::colour(const QColor &initial)
{
    return QColorDialog::getColor(initial);
}
