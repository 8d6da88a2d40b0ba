#pragma once

#include "base/core/SourceCodeError.h"

#include <QList>
#include <QString>

// Turns what a compiler printed into error records for the run panel and the workspace.
class IErrorParser
{
public:
    virtual ~IErrorParser();

    // Replaces the records with those found in `output`.
    virtual void parse(const QString &output) = 0;
    // The records of the last parse; callers may take them over and empty the list.
    virtual QList<SourceCodeError> &errors() = 0;
};
