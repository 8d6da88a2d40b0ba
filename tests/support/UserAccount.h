#pragma once

#include <QString>

// The account this process runs as now, by its effective id.
namespace UserAccount {

// Its login name; empty when the system knows none.
QString name();

} // namespace UserAccount
