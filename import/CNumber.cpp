#include "CNumber.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale.h>

namespace
{

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double LeadingNumber(const char* text)
{
    return strtod_l(text, nullptr, CLocale());
}

std::optional<double> WholeNumber(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = strtod_l(start, &end, CLocale());
    if (end == start || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return value;
}

std::optional<int> WholeInteger(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = strtol_l(start, &end, 10, CLocale());
    if (end == start || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
