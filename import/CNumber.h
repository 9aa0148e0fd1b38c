#pragma once

// Number reading that ignores the process's locale: reports write "." as the decimal point
// whatever language the desktop runs in.

#include <optional>
#include <string>

/// The number at the start of `text` as C strtod reads it; 0 when it does not begin with one.
double LeadingNumber(const char* text);

/// The whole of `text` as a C-locale double; none when it is empty, has text after the number
/// or is out of range.
std::optional<double> WholeNumber(const std::string& text);

/// The whole of `text` as a decimal int (C strtol, base 10); none otherwise.
std::optional<int> WholeInteger(const std::string& text);
