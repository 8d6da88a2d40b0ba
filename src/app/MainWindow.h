#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class UI_Manager;

// The one top-level window. It places itself from the preferences, keeps the title and
// owns the UI manager that builds everything inside it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const QString &projectPath, QWidget *parent = nullptr);
    ~MainWindow() override;

    UI_Manager &uiManager() const { return *m_uiManager; }

    // Shows the project path after the base title; an empty path keeps the last one.
    static void setProjectTitle(const QString &path);

private:
    void enterApplicationFolder(const QString &projectPath);
    void logScreen();
    void setupForm();
    void placeWindow();
    void placeByDefault();
    void storeGeometry() const;

    std::unique_ptr<UI_Manager> m_uiManager;
    const QString m_baseTitle;
    QString m_titleSuffix;
    QRect m_screenGeometry;
};
