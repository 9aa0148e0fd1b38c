#include "Workspace.h"

#include "StoredText.h"

#include <charconv>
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

double ReadNumber(wxConfigBase& config, const wxString& name, double fallback)
{
    const std::string text = config.Read(name, wxString()).ToStdString();
    double value = fallback;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : fallback;
}

void WriteKeys(wxConfigBase& config, const wxString& prefix, const std::vector<std::string>& keys)
{
    config.Write(prefix + "Count", static_cast<long>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        config.Write(wxString::Format("%s%zu", prefix, i + 1), ToDisplay(keys[i]));
}

std::vector<std::string> ReadKeys(wxConfigBase& config, const wxString& prefix)
{
    std::vector<std::string> keys;
    const long count = config.ReadLong(prefix + "Count", 0);
    for (long i = 1; i <= count; ++i)
    {
        wxString key;
        if (config.Read(wxString::Format("%s%ld", prefix, i), &key))
            keys.push_back(ToStored(key));
    }
    return keys;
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

std::optional<Workspace> LoadWorkspace(wxConfigBase& config, const std::string& databasePath)
{
    const wxString group = GroupOf(databasePath);
    if (!config.HasGroup(group))
        return std::nullopt;
    const wxString oldPath = config.GetPath();
    config.SetPath(group);
    Workspace workspace;
    workspace.entries = ReadKeys(config, "Entry");
    for (const std::string& key : ReadKeys(config, "Hidden"))
        workspace.hidden.insert(key);
    ChartSettings& s = workspace.settings;
    s.xLabelCount = static_cast<std::int32_t>(config.ReadLong("XLabels", s.xLabelCount));
    s.yLabelCount = static_cast<std::int32_t>(config.ReadLong("YLabels", s.yLabelCount));
    s.lineWidth = static_cast<std::int32_t>(config.ReadLong("LineWidth", s.lineWidth));
    s.dateLow = ReadNumber(config, "DateLow", s.dateLow);
    s.dateHigh = ReadNumber(config, "DateHigh", s.dateHigh);
    s.showDays = config.ReadBool("Days", s.showDays);
    s.showSymbols = config.ReadBool("Symbols", s.showSymbols);
    s.valueLow = ReadNumber(config, "ValueLow", s.valueLow);
    s.valueHigh = ReadNumber(config, "ValueHigh", s.valueHigh);
    config.SetPath(oldPath);
    return workspace;
}
