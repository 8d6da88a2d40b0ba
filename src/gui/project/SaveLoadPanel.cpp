/*
 * Carries out the panel's buttons: asks for files, has the SketchWriter read and write the
 * Workspace, and tells listeners by signals. The buttons that replace the program go through
 * settleUnsavedWork() first, which may save through save(); openFile() and restore() skip that
 * question and replace the program at once. load() and restore() read a file and write() stores
 * one. m_projectPath changes only in rememberPath(), so the path and projectPathChanged stay in
 * step. Pictures and printing are handed to m_pictures.
 */
#include "SaveLoadPanel.h"

#include "base/core/AppConstants.h"
#include "base/core/HomeFolder.h"
#include "base/core/ScaleFactors.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "gui/core/Surface.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A name and then the pattern in brackets is the form Qt's file dialogs read, so a translation
// must keep the brackets and the %1.
QString projectFilter()
{
    return SaveLoadPanel::tr("Проекты Zolvex Studio (*.%1)").arg(AppConstants::projectExtension);
}

// Qt finds a translation by context and text together: moving this string from the QMessageBox
// context to tr() would need its translations moved as well.
void reportNoFile(const QString &title)
{
    Dialogs::instance().message({title,
                                 QCoreApplication::translate("QMessageBox", "Файл не выбран!"),
                                 Dialogs::Icon::Information});
}

} // namespace

SaveLoadPanel::SaveLoadPanel(Surface *background,
                             QWidget *host,
                             const Tab &tab,
                             SketchWriter &writer,
                             Workspace &workspace,
                             const QString &dialogStart,
                             const QString &examplesFolder)
    : UI_Panel(
            background, host, tab, QColor(162, 215, 215, 255), int(220 * ScaleFactors::current().S))
    , m_dialogStart(dialogStart)
    , m_examplesFolder(examplesFolder)
    , m_writer(writer)
    , m_workspace(workspace)
    , m_saveButton(makeButton(tr("Сохранить")))
    , m_openButton(makeButton(tr("Открыть")))
    , m_saveAsButton(makeButton(tr("Сохранить как")))
    , m_newButton(makeButton(tr("Новый")))
    , m_examplesButton(makeButton(tr("Примеры")))
    , m_pictureButton(makeButton(tr("Экспорт картинки…")))
    , m_printButton(makeButton(tr("Печать…")))
    , m_languageLabel(addWidget(std::make_unique<QLabel>(tr("Язык интерфейса:"))))
    , m_languageBox(addWidget(std::make_unique<QComboBox>()))
    , m_pictures(workspace)
{
    m_languageBox->setAccessibleName(tr("Язык интерфейса"));
    // activated comes from a choice the user makes, even of the language already shown;
    // setCurrentIndex() does not send it.
    connect(m_languageBox,
            QOverload<int>::of(&QComboBox::activated),
            this,
            &SaveLoadPanel::languageChosen);
    connect(m_saveButton, &QPushButton::released, this, &SaveLoadPanel::save);
    connect(m_saveAsButton, &QPushButton::released, this, &SaveLoadPanel::saveAs);
    connect(m_openButton, &QPushButton::released, this, &SaveLoadPanel::open);
    connect(m_newButton, &QPushButton::released, this, &SaveLoadPanel::startNew);
    connect(m_examplesButton, &QPushButton::released, this, &SaveLoadPanel::openExample);
    connect(m_pictureButton, &QPushButton::released, this, &SaveLoadPanel::exportPicture);
    connect(m_printButton, &QPushButton::released, this, &SaveLoadPanel::print);
    // Comes last, when every widget that layoutWidgets() moves has been made.
    layoutWidgets();
}

// The width set here is provisional: layoutWidgets() replaces it with one that follows the panel,
// while the height of 25 scaled units stays.
QPushButton *SaveLoadPanel::makeButton(const QString &caption)
{
    const double scale = ScaleFactors::current().S;
    auto button = std::make_unique<QPushButton>(caption);
    button->setFixedSize(int(100 * scale), int(25 * scale));
    return addWidget(std::move(button));
}

void SaveLoadPanel::layoutWidgets()
{
    UI_Panel::layoutWidgets();
    const double scale = ScaleFactors::current().S;
    const int left = background().x() + ScaleFactors::current().T + 5;
    const int top = background().y();
    // Takes off T and 5 pixels on either side: a width of 220 with T at 20 gives buttons of 190. A
    // very narrow panel gives 0, since a widget's width cannot be negative.
    const int buttonWidth = std::max(0, width() - ScaleFactors::current().T - 10);
    // Rows lie 30 scaled units apart, 5 more than a button is high; at a scale of 1.5 the first
    // two are 75 and 120 pixels down.
    m_saveButton->move(left, top + int(50 * scale));
    m_saveAsButton->move(left, top + int(80 * scale));
    m_openButton->move(left, top + int(110 * scale));
    m_newButton->move(left, top + int(140 * scale));
    m_examplesButton->move(left, top + int(170 * scale));
    // Pictures are a step apart from the project's own files.
    m_pictureButton->move(left, top + int(215 * scale));
    m_printButton->move(left, top + int(245 * scale));
    m_languageLabel->move(left, top + int(290 * scale));
    m_languageLabel->setFixedWidth(buttonWidth);
    m_languageBox->move(left, top + int(310 * scale));
    m_languageBox->setFixedSize(buttonWidth, int(25 * scale));
    for (QPushButton *button : {m_saveButton,
                                m_saveAsButton,
                                m_openButton,
                                m_newButton,
                                m_examplesButton,
                                m_pictureButton,
                                m_printButton})
        button->setFixedWidth(buttonWidth);
}

void SaveLoadPanel::offerLanguages(const QStringList &names, int current)
{
    // While this lives, no slot hears of the steps between, such as the empty box after clear().
    const QSignalBlocker quiet(m_languageBox);
    m_languageBox->clear();
    m_languageBox->addItems(names);
    m_languageBox->setCurrentIndex(current);
}

void SaveLoadPanel::exportPicture()
{
    m_pictures.exportPicture(dialogStart(), host() ? host()->window() : nullptr);
}

void SaveLoadPanel::print()
{
    m_pictures.print();
}

QString SaveLoadPanel::dialogStart() const
{
    return m_dialogStart.isEmpty() ? homeFolder() : m_dialogStart;
}

bool SaveLoadPanel::settleUnsavedWork(const QString &title)
{
    // An empty program that never had a file has nothing to lose either.
    if (!m_workspace.isModified() || (m_projectPath.isEmpty() && m_workspace.isEmpty()))
        return true;
    const int answer
            = Dialogs::instance().ask(host() ? host()->window() : nullptr,
                                      title,
                                      tr("Сохранить изменения?"),
                                      {QCoreApplication::translate("QMessageBox", "Да"),
                                       QCoreApplication::translate("QMessageBox", "Нет"),
                                       QCoreApplication::translate("QMessageBox", "Отмена")});
    // Answers count from 0 in the order of the labels. 1 (no) goes on and gives the changes up; 0
    // (yes) goes on only if save() wrote the file, so a cancelled file dialog or a failed write
    // stops the caller too. Any other answer stops it.
    return answer == 1 || (answer == 0 && save());
}

void SaveLoadPanel::startNew()
{
    if (!settleUnsavedWork(tr("Новый проект")))
        return;
    m_workspace.clear();
    m_workspace.addStartHead();
    // The path is dropped before codeLoadComplete goes out, so a slot that asks projectPath()
    // already gets the new state, and the next save() asks for a name.
    rememberPath(QString());
    emit codeLoadComplete();
}

void SaveLoadPanel::open()
{
    // Settled before a file is picked: a save made here stands even if the file dialog is then
    // cancelled.
    if (!settleUnsavedWork(QCoreApplication::translate("QMessageBox", "Открыть проект")))
        return;
    const QString path = Dialogs::instance().openFileName(
            tr("Выберите файл..."), dialogStart(), projectFilter());
    if (path.isEmpty()) {
        reportNoFile(QCoreApplication::translate("QMessageBox", "Открыть проект"));
        return;
    }
    openFile(path);
}

// The path read is also the path remembered, so save() writes back to it. Nothing is asked about
// unsaved work here; a caller that must keep it calls settleUnsavedWork() first, as open() does.
void SaveLoadPanel::openFile(const QString &path)
{
    load(path, path);
}

void SaveLoadPanel::openExample()
{
    const QList<ExampleIndex::Example> examples
            = ExampleIndex(m_examplesFolder, ExampleIndex::interfaceLanguage()).examples();
    // Checked before the question about unsaved work, which would be pointless with nothing to
    // choose from.
    if (examples.isEmpty()) {
        Dialogs::instance().message({tr("Примеры"),
                                     tr("Примеры не найдены в папке\n%1")
                                             .arg(QDir::toNativeSeparators(m_examplesFolder)),
                                     Dialogs::Icon::Warning});
        return;
    }
    if (!settleUnsavedWork(tr("Открыть пример")))
        return;
    // A negative index means that no example was chosen, and the program stays.
    const int chosen = Dialogs::instance().choose(exampleList(examples));
    if (chosen >= 0)
        load(examples.at(chosen).path, QString());
}

Dialogs::ChoiceList SaveLoadPanel::exampleList(const QList<ExampleIndex::Example> &examples) const
{
    Dialogs::ChoiceList list{tr("Примеры"),
                             tr("Выберите пример: он откроется как новая программа."),
                             {},
                             tr("Открыть"),
                             QCoreApplication::translate("QMessageBox", "Отмена"),
                             host() ? host()->window() : nullptr};
    // The choices keep the order of `examples`, because openExample() applies the chosen index to
    // that list; sorting or skipping here would open another example than the one picked.
    for (const ExampleIndex::Example &example : examples)
        list.choices.append({example.title, example.description});
    return list;
}

void SaveLoadPanel::load(const QString &file, const QString &projectPath)
{
    // A failed read ends here, with the remembered path unchanged and no signal sent.
    if (!m_writer.loadProject(m_workspace, file))
        return;
    rememberPath(projectPath);
    emit codeLoadComplete();
}

bool SaveLoadPanel::restore(const QString &copyPath, const QString &projectPath)
{
    if (!m_writer.loadProject(m_workspace, copyPath))
        return false;
    if (!projectPath.isEmpty())
        rememberPath(projectPath);
    emit codeLoadComplete();
    // Marked after the load and after directly connected slots have run, so that nothing they do
    // to the state can leave the recovered work looking saved to settleUnsavedWork().
    m_workspace.markUnsaved();
    return true;
}

bool SaveLoadPanel::saveAs()
{
    const QString path = Dialogs::instance().saveFileName(
            tr("Сохранить как..."), dialogStart(), projectFilter());
    if (path.isEmpty()) {
        reportNoFile(QCoreApplication::translate("QMessageBox", "Сохранить проект"));
        return false;
    }
    // The new path is taken over only once the file is written; after a failure save() still goes
    // to the old one.
    if (!write(path))
        return false;
    rememberPath(path);
    return true;
}

bool SaveLoadPanel::write(const QString &path)
{
    if (!m_writer.saveProject(m_workspace, path))
        return false;
    // Saved as it is: closing asks no more, and undoing back here leaves it unchanged.
    m_workspace.markSaved();
    // In saveAs() this goes out before rememberPath(), so a slot run directly from here still gets
    // the former path from projectPath().
    emit projectSaved();
    return true;
}

void SaveLoadPanel::rememberPath(const QString &path)
{
    m_projectPath = path;
    emit projectPathChanged(path);
}

bool SaveLoadPanel::save()
{
    // A new program or an opened example has no path, so the user names a file first, and
    // cancelling that dialog counts as not saved.
    if (m_projectPath.isEmpty())
        return saveAs();
    return write(m_projectPath);
}
