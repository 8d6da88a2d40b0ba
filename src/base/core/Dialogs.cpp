#include "Dialogs.h"

#include "StderrDialogs.h"

namespace {

std::unique_ptr<Dialogs> &current()
{
    // Until the program installs the real boxes: a process without windows prints them.
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<StderrDialogs>();
    return dialogs;
}

} // namespace

Dialogs::Progress::~Progress() = default;

Dialogs::~Dialogs() = default;

Dialogs &Dialogs::instance()
{
    return *current();
}

std::unique_ptr<Dialogs> Dialogs::install(std::unique_ptr<Dialogs> dialogs)
{
    std::swap(current(), dialogs);
    return dialogs;
}
