#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

class FunctionDraft;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

// The form at the bottom of the palette's category 5 with which the user creates a
// function: its name and colour, its return type, a row per parameter, and the buttons
// that add a parameter row and create the function.
class FunctionForm : public QWidget
{
    Q_OBJECT

public:
    explicit FunctionForm(QWidget *parent);

    // What the form describes now; parameters from the oldest row to the newest.
    FunctionDraft draft() const;
    void addParameterRow();
    void removeParameterRows();
    int parameterRowCount() const { return int(m_parameterTypes.size()); }
    // Builds the form upwards from the bottom of a palette of the given size, with its
    // left edge at x0 and sized for the panel scale.
    void place(int x0, const QSize &palette, double panelScale, const QFont &font);

    QLineEdit &nameField() const { return *m_name; }
    QComboBox &returnSelector() const { return *m_returnType; }
    QPushButton &colourButton() const { return *m_colour; }
    QPushButton &addParameterButton() const { return *m_addParameter; }
    QPushButton &createButton() const { return *m_create; }
    // Newest row first.
    const QList<QComboBox *> &parameterTypes() const { return m_parameterTypes; }
    const QList<QLineEdit *> &parameterNames() const { return m_parameterNames; }
    QLabel &nameLabel() const { return *m_nameLabel; }
    QLabel &returnLabel() const { return *m_returnLabel; }

signals:
    void createRequested();
    void colourRequested();

private:
    void layoutWidgets();

    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QPushButton *m_colour;
    QLabel *m_returnLabel;
    QComboBox *m_returnType;
    QList<QComboBox *> m_parameterTypes;
    QList<QLineEdit *> m_parameterNames;
    QPushButton *m_addParameter;
    QPushButton *m_create;
    // Where the last placement put the form, for the layout after a row change.
    int m_x0 = 0;
    QSize m_palette;
    double m_scale = 1.0;
};
