#pragma once

#include "PictureExport.h"
#include "base/core/Dialogs.h"
#include "base/project/ExampleIndex.h"
#include "gui/core/UI_Panel.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class SketchWriter;
class Workspace;

// The side panel that starts, opens and saves projects, opens the examples of
// `examplesFolder` as new programs, and keeps the path of the current project. File
// dialogs start at `dialogStart` (the home folder when it is empty).
class SaveLoadPanel : public UI_Panel
{
    Q_OBJECT

public:
    SaveLoadPanel(Surface *background,
                  QWidget *host,
                  const Tab &tab,
                  SketchWriter &writer,
                  Workspace &workspace,
                  const QString &dialogStart,
                  const QString &examplesFolder);

    void layoutWidgets() override;

    // Whether the program may be replaced or closed: at once when nothing would be lost;
    // otherwise the user is asked, under `title`, whether to save it first (cancelling
    // the question or the save keeps everything).
    bool settleUnsavedWork(const QString &title);
    // A fresh program with one Start head and no path, once unsaved work is settled.
    void startNew();
    void open();
    // Opens a known path; a file that cannot be read changes nothing.
    void openFile(const QString &path);
    // Lets the user choose an example, once unsaved work is settled, and opens it as a new
    // program without a path, so that saving never writes the example itself.
    void openExample();
    // A picture of the selected stacks, or of the whole program, to a file or to paper.
    void exportPicture();
    void print();
    // Opens work kept in a recovery copy as unsaved changes to `projectPath` (a new
    // project when it is empty); the project file stays as it is until the user saves.
    bool restore(const QString &copyPath, const QString &projectPath);
    // Both report whether the project was written.
    bool saveAs();
    bool save();

    const QString &projectPath() const { return m_projectPath; }
    // The interface languages to choose from, each named in itself, and the one in use.
    void offerLanguages(const QStringList &names, int current);

signals:
    void codeLoadComplete();
    // The project now lives at this path (opened or saved under a new name).
    void projectPathChanged(const QString &path);
    // The project was written as it is now.
    void projectSaved();
    // The user chose the interface language at `index` of those offered.
    void languageChosen(int index);

private:
    QString dialogStart() const;
    // The project now lives at `path`; whoever shows or remembers it is told.
    void rememberPath(const QString &path);
    QPushButton *makeButton(const QString &caption);
    Dialogs::ChoiceList exampleList(const QList<ExampleIndex::Example> &examples) const;
    // Replaces the program with the one in `file`, which then lives at `projectPath`.
    void load(const QString &file, const QString &projectPath);
    bool write(const QString &path);

    QString m_projectPath;
    const QString m_dialogStart;
    const QString m_examplesFolder;
    SketchWriter &m_writer;
    Workspace &m_workspace;
    QPushButton *m_saveButton;
    QPushButton *m_openButton;
    QPushButton *m_saveAsButton;
    QPushButton *m_newButton;
    QPushButton *m_examplesButton;
    QPushButton *m_pictureButton;
    QPushButton *m_printButton;
    QLabel *m_languageLabel;
    QComboBox *m_languageBox;
    PictureExport m_pictures;
};
