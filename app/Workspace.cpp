#include "Workspace.h"

#include "StoredText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <wx/config.h>

namespace
{

/// A configuration group per database: its path with every byte but letters, digits, dot,
/// minus and underscore written %XX, so that no two paths share a group.
wxString GroupOf(const std::string& databasePath)
{
    std::string name = "/Workspaces/";
    for (unsigned char c : databasePath)
    {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            name += static_cast<char>(c);
        else
        {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    return wxString::FromAscii(name.c_str());
}

wxString Number(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString::FromAscii(std::string(buffer, result.ptr).c_str());
}

/// What the reads of one group found wrong, as notes "Name=value (the reason)".
using Notes = std::vector<std::string>;

void Note(Notes& notes, const wxString& name, const wxString& text, const char* reason)
{
    notes.push_back((name + "=" + text).utf8_string() + " (" + reason + ")");
}

/// The number kept under `name` when it is one and `fits` it; `fallback` (with a note) when it is
/// not, and when there is none.
template <class Fits> double ReadNumber(wxConfigBase& config, const wxString& name, double fallback, Fits&& fits,
                                        Notes& notes)
{
    wxString stored;
    if (!config.Read(name, &stored))
        return fallback;
    const std::string text = stored.utf8_string();
    double value = fallback;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    {
        Note(notes, name, stored, "not a number");
        return fallback;
    }
    if (!fits(value))
    {
        Note(notes, name, stored, "out of range");
        return fallback;
    }
    return value;
}

/// A whole number between `low` and `high` kept under `name`, else `fallback`.
long ReadWhole(wxConfigBase& config, const wxString& name, long fallback, long low, long high, Notes& notes)
{
    const double value = ReadNumber(
        config, name, static_cast<double>(fallback),
        [&](double v) { return v >= low && v <= high && v == std::floor(v); }, notes);
    return static_cast<long>(value);
}

bool ReadFlag(wxConfigBase& config, const wxString& name, bool fallback, Notes& notes)
{
    return ReadWhole(config, name, fallback ? 1 : 0, 0, 1, notes) != 0;
}

void WriteKeys(wxConfigBase& config, const wxString& prefix, const std::vector<std::string>& keys)
{
    config.Write(prefix + "Count", static_cast<long>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        config.Write(wxString::Format("%s%zu", prefix, i + 1), ToDisplay(keys[i]));
}

// More entries than any chart holds: a count above it is damage, not a workspace.
constexpr long maxKeys = 10000;

std::vector<std::string> ReadKeys(wxConfigBase& config, const wxString& prefix, Notes& notes)
{
    std::vector<std::string> keys;
    const long count = ReadWhole(config, prefix + "Count", 0, 0, maxKeys, notes);
    for (long i = 1; i <= count; ++i)
    {
        wxString key;
        if (config.Read(wxString::Format("%s%ld", prefix, i), &key) && !key.empty())
            keys.push_back(ToStored(key));
    }
    return keys;
}

// Julian days of 0001-01-01 and 9999-12-31: a date limit outside them is no date.
constexpr double firstDay = 1721423.5;
constexpr double lastDay = 5373484.5;

bool IsDateLimit(double day)
{
    return day <= 0 || (day >= firstDay && day <= lastDay);
}

bool IsValueLimit(double value)
{
    return value == -1000000.0 || (value >= -1000.0 && value <= 1000.0);
}

} // namespace

void SaveWorkspace(wxConfigBase& config, const std::string& databasePath, const Workspace& workspace)
{
    const wxString group = GroupOf(databasePath);
    config.DeleteGroup(group);
    const wxString oldPath = config.GetPath();
    config.SetPath(group);
    WriteKeys(config, "Entry", workspace.entries);
    WriteKeys(config, "Hidden", std::vector<std::string>(workspace.hidden.begin(), workspace.hidden.end()));
    const ChartSettings& s = workspace.settings;
    config.Write("XLabels", static_cast<long>(s.xLabelCount));
    config.Write("YLabels", static_cast<long>(s.yLabelCount));
    config.Write("LineWidth", static_cast<long>(s.lineWidth));
    config.Write("DateLow", Number(s.dateLow));
    config.Write("DateHigh", Number(s.dateHigh));
    config.Write("Days", s.showDays);
    config.Write("Symbols", s.showSymbols);
    config.Write("ValueLow", Number(s.valueLow));
    config.Write("ValueHigh", Number(s.valueHigh));
    config.SetPath(oldPath);
    config.Flush();
}

std::optional<Workspace> LoadWorkspace(wxConfigBase& config, const std::string& databasePath,
                                       std::vector<std::string>* dropped)
{
    const wxString group = GroupOf(databasePath);
    if (!config.HasGroup(group))
        return std::nullopt;
    const wxString oldPath = config.GetPath();
    config.SetPath(group);
    Notes notes;
    Workspace workspace;
    workspace.entries = ReadKeys(config, "Entry", notes);
    for (const std::string& key : ReadKeys(config, "Hidden", notes))
        workspace.hidden.insert(key);
    // The ranges of the chart's option controls.
    ChartSettings& s = workspace.settings;
    s.xLabelCount = static_cast<std::int32_t>(ReadWhole(config, "XLabels", s.xLabelCount, 3, 100, notes));
    s.yLabelCount = static_cast<std::int32_t>(ReadWhole(config, "YLabels", s.yLabelCount, 3, 100, notes));
    s.lineWidth = static_cast<std::int32_t>(ReadWhole(config, "LineWidth", s.lineWidth, 1, 5, notes));
    s.dateLow = ReadNumber(config, "DateLow", s.dateLow, IsDateLimit, notes);
    s.dateHigh = ReadNumber(config, "DateHigh", s.dateHigh, IsDateLimit, notes);
    if (s.dateLow > 0 && s.dateHigh > 0 && s.dateLow >= s.dateHigh)
    {
        Note(notes, "DateHigh", Number(s.dateHigh), "not after DateLow");
        s.dateHigh = ChartSettings().dateHigh;
    }
    s.showDays = ReadFlag(config, "Days", s.showDays, notes);
    s.showSymbols = ReadFlag(config, "Symbols", s.showSymbols, notes);
    s.valueLow = ReadNumber(config, "ValueLow", s.valueLow, IsValueLimit, notes);
    s.valueHigh = ReadNumber(config, "ValueHigh", s.valueHigh, IsValueLimit, notes);
    config.SetPath(oldPath);
    if (dropped != nullptr)
        *dropped = notes;
    return workspace;
}
