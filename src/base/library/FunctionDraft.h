#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A user function as the function form describes it, before it becomes a palette block.
// Type choices are the indices of the form's selectors.
class FunctionDraft
{
public:
    struct Parameter
    {
        int typeChoice = 0; // int, float, String, char, bool
        QString name;       // as typed
    };

    QString name;                // as typed
    int returnChoice = 0;        // nothing, int, float, String, char, bool
    QList<Parameter> parameters; // oldest first

    QString trimmedName() const;
    QStringList parameterNames() const;
    // The palette block's signature ("void:move %int %float") and template ("move(%d, %f)").
    QString signature() const;
    QString codeTemplate() const;
};
