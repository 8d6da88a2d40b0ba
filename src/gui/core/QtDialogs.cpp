#include "QtDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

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
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The entries with their descriptions on a line of their own below the titles.
QListWidget *choiceListWidget(const QList<Dialogs::Choice> &choices, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setWordWrap(true);
    list->setAlternatingRowColors(true);
    list->setSpacing(2);
    for (const Dialogs::Choice &choice : choices) {
        auto *item
                = new QListWidgetItem(choice.title + QLatin1Char('\n') + choice.description, list);
        item->setToolTip(choice.description);
    }
    list->setCurrentRow(0);
    return list;
}

QDialogButtonBox *acceptOrCancel(QDialog &dialog, const QString &accept, const QString &cancel)
{
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(accept, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A task's box shows only when the task lasts longer than this, in milliseconds.
constexpr int progressShownAfter = 500;

// A progress dialog that leaves the window free to be used: it waits for nobody, and the
// task goes on behind it. (A modal one would run the event loop inside every step shown.)
class ProgressDialog : public Dialogs::Progress
{
public:
    ProgressDialog(const Dialogs::ProgressBox &box, std::function<void()> cancel)
        : m_dialog(new QProgressDialog(box.text, box.cancelCaption, 0, box.steps, box.parent))
    {
        m_dialog->setWindowTitle(box.title);
        m_dialog->setWindowModality(Qt::NonModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(progressShownAfter);
        QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, std::move(cancel));
        m_dialog->setValue(0);
    }
    // The box may be in the middle of its own signal, which cancelled the task; it is gone
    // already when its window was closed.
    ~ProgressDialog() override
    {
        if (!m_dialog)
            return;
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    void setDone(int steps) override { m_dialog->setValue(steps); }

private:
    QPointer<QProgressDialog> m_dialog;
};

} // namespace

void QtDialogs::message(const Message &message)
{
    QMessageBox box(
            boxIcon(message.icon), message.title, message.text, QMessageBox::Ok, message.parent);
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
    QList<QAbstractButton *> added;
    for (int i = 0; i < buttons.size(); ++i) {
        // The last button is the one that closing the box stands for.
        const auto role
                = i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        added.append(box.addButton(buttons.at(i), role));
    }
    box.exec();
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

int QtDialogs::choose(const ChoiceList &list)
{
    QDialog dialog(list.parent);
    dialog.setWindowTitle(list.title);
    dialog.resize(560, 480);
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(list.text, &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    QListWidget *entries = choiceListWidget(list.choices, &dialog);
    layout->addWidget(entries);
    layout->addWidget(acceptOrCancel(dialog, list.acceptCaption, list.cancelCaption));
    // A double click or Enter on an entry takes it at once.
    QObject::connect(entries, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted ? entries->currentRow() : -1;
}

void QtDialogs::print(const QString &title, const std::function<void(QPagedPaintDevice &)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(title);
    QObject::connect(&preview,
                     &QPrintPreviewDialog::paintRequested,
                     &preview,
                     [&paint](QPrinter *target) { paint(*target); });
    preview.exec();
}

std::unique_ptr<Dialogs::Progress> QtDialogs::progress(const ProgressBox &box,
                                                       std::function<void()> cancel)
{
    return std::make_unique<ProgressDialog>(box, std::move(cancel));
}
