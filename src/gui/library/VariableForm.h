#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QComboBox;
class QFont;
class QLineEdit;
class QPushButton;

// The row at the bottom of the palette's category 4 with which the user creates a
// variable: a type selector, a name field and a "+" button.
class VariableForm : public QWidget
{
    Q_OBJECT

public:
    // The type and block colour that the selected item stands for.
    struct Choice
    {
        int type;
        QColor colour;
    };

    explicit VariableForm(QWidget *parent);

    // The selector's items in the interface language; parameter rows offer the same.
    static QStringList typeItems();

    // The name field's text without white space at either end.
    QString name() const;
    std::optional<Choice> choice() const;
    // Puts the row's top left corner at `topLeft` (palette coordinates), sized for the
    // panel scale.
    void place(const QPoint &topLeft, double panelScale, const QFont &font);

    QComboBox &typeSelector() const { return *m_type; }
    QLineEdit &nameField() const { return *m_name; }
    QPushButton &createButton() const { return *m_create; }

signals:
    // The "+" button, or Enter in the name field.
    void createRequested();

protected:
    // A click into the name field while it still shows its prompt selects the prompt, so
    // that typing replaces it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QString prompt();

    QComboBox *m_type;
    QLineEdit *m_name;
    QPushButton *m_create;
};
