#pragma once

#include "IErrorParser.h"

// Reads GCC's error lines from the toolchain's output, whose lines end with CR LF.
class ErrorParserGCC : public IErrorParser
{
public:
    void parse(const QString &output) override;
    QList<SourceCodeError> &errors() override;

private:
    QList<SourceCodeError> m_errors;
};
