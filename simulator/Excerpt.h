#pragma once

#include <string>
#include <string_view>

// The start of a line the simulator cannot use, fit to be quoted on standard error: no
// more than a short prefix, however long the line, with bytes that are not printable
// ASCII written as \xNN so that nothing a line holds reaches the terminal or the log as is.
std::string excerpt(std::string_view line);
