/*
 * Builds a file name from the first series' station and component, or its plain name when its key
 * does not parse, then a count of further series and the years in view. The parts are joined with
 * spaces, and one cleaning pass at the end turns those into underscores.
 */
#include "ExportName.h"

#include "DataSource.h"
#include "LocalDays.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <cctype>
#include <wx/string.h>

namespace
{

// A run of dropped characters gives a single '_', and none at either end: " a, (b) " becomes
// "a_b".
std::string Cleaned(const std::string& utf8)
{
    std::string name;
    for (wxUniChar c : wxString::FromUTF8(utf8))
    {
        // Letters beyond ASCII stay whatever the C library's locale says of them.
        const wxUint32 code = c.GetValue();
        const bool keep = code > 127 || (code < 128 && std::isalnum(static_cast<int>(code))) || c == '-';
        if (keep)
            name += wxString(c).utf8_string();
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

} // namespace

std::string SuggestedExportName(const std::vector<const obTimeSeries*>& series, double low, double high)
{
    if (series.empty())
        return "chart";
    std::string name;
    if (const std::optional<DataSource> first = DataSource::FromKey(series.front()->key()))
        name = ToDisplay(first->station).utf8_string() + " " + first->component;
    else
        name = ToDisplay(series.front()->name()).utf8_string();
    if (series.size() > 1)
        name += " and " + std::to_string(series.size() - 1) + " more";
    if (low > 0 && high > low)
    {
        // A window inside one year gives that year once.
        const int from = LocalDateOfStoredDay(low).year, to = LocalDateOfStoredDay(high).year;
        name += " " + std::to_string(from) + (to != from ? "-" + std::to_string(to) : std::string());
    }
    const std::string cleaned = Cleaned(name);
    // A name of nothing but punctuation cleans to an empty string.
    return cleaned.empty() ? "chart" : cleaned;
}
