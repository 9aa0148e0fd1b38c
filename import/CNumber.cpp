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

// Powers of ten that a double holds exactly.
constexpr double exactTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The plain decimals a report's cells hold ("-12.3", "4", at most 15 digits in all) without
// strtod, which takes most of the time of reading a cell. The digits make an integer that a
// double holds exactly, and the power of ten is exact too, so the one rounding of their
// quotient gives the nearest double to the decimal: what strtod gives. Anything else (a sign
// of plus, blanks, exponents, more digits) is none here and left to strtod.
std::optional<double> PlainDecimal(const std::string& text)
{
    const char* c = text.data();
    const char* const end = c + text.size();
    const bool negative = c != end && *c == '-';
    if (negative)
        ++c;
    long long digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; c != end; ++c)
    {
        if (*c >= '0' && *c <= '9')
        {
            if (++count > 15) // before the integer could overflow
                return std::nullopt;
            digits = digits * 10 + (*c - '0');
            decimals += point ? 1 : 0;
        }
        else if (*c == '.' && !point && count > 0)
            point = true;
        else
            return std::nullopt;
    }
    if (count == 0 || (point && decimals == 0))
        return std::nullopt;
    const double value = static_cast<double>(digits) / exactTens[decimals];
    return negative ? -value : value;
}

} // namespace

double LeadingNumber(const char* text)
{
    return strtod_l(text, nullptr, CLocale());
}

std::optional<double> WholeNumber(const std::string& text)
{
    if (const std::optional<double> plain = PlainDecimal(text))
        return plain;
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
