#pragma once

#include "base/blocks/Variable.h"

#include <QColor>
#include <QString>
#include <QStringList>

// Told of every variable and function that the user's gestures create or delete, so that
// they can be taken back. Loading a program tells it nothing.
class LibraryJournal
{
public:
    // A function's palette entry, as much as it takes to make it again.
    struct Function
    {
        QString signature;
        QString codeCall;
        QColor colour;
        QStringList paramNames;
    };

    virtual ~LibraryJournal() = default;

    virtual void variableCreated(const Variable &variable) = 0;
    // `position` is the record's place in the list of variables.
    virtual void variableDeleted(const Variable &variable, int position) = 0;
    virtual void functionAdded(const Function &function) = 0;
    virtual void functionRemoved(const Function &function, int index) = 0;
};
