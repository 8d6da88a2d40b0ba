#pragma once

#include "base/core/RendererInterface.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class UI_Manager;

// The one top-level window. It places itself from the preferences, keeps the title,
// hands mouse, wheel, keyboard shortcuts and resizes to the UI manager that builds
// everything inside it, and asks before closing with unsaved changes.
class MainWindow : public QMainWindow, public RendererInterface
{
    Q_OBJECT

public:
    // The program's folder, where it finds its toolchain, icons and examples, is the
    // executable's unless `appFolder` names another.
    explicit MainWindow(const QString &projectPath,
                        const QString &appFolder = QString(),
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    UI_Manager &uiManager() const { return *m_uiManager; }

    // Shows the project path after the base title, or the base title alone for an empty
    // path. Unsaved changes add an asterisk, after the path when there is one.
    void setProjectTitle(const QString &path);

    void mouseMoved(int x, int y) override;

public slots:
    void copyShortcut();
    void pasteShortcut();
    void undoShortcut();
    void redoShortcut();
    void deleteShortcut();
    void saveShortcut();
    void newShortcut();
    void openShortcut();
    void compileShortcut();
    void uploadShortcut();
    void zoomInShortcut();
    void zoomOutShortcut();
    void zoomResetShortcut();
    void breakpointShortcut();
    void stepShortcut();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString enterApplicationFolder(const QString &projectPath, const QString &appFolder);
    void logScreen();
    void setupForm();
    // The title's asterisk follows whether the program differs from the one saved.
    void followUnsavedChanges();
    void createShortcuts();
    void placeWindow();
    void placeByDefault();
    void storeGeometry() const;

    std::unique_ptr<UI_Manager> m_uiManager;
    const QString m_baseTitle;
    QRect m_screenGeometry;
};
