#include "CsvExport.h"

#include "JulianDay.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace
{

/// Stored bytes (UTF-8 with a few Latin-1 capitals) as UTF-8.
std::string Utf8(const std::string& stored)
{
    return ToDisplay(stored).utf8_string();
}

/// Ten significant digits, trailing zeros dropped: every stored value as it was imported, and
/// computed means without the noise of their last bits. Returns the end of the text.
char* FormatNumber(double value, char* buffer, std::size_t size)
{
    return std::to_chars(buffer, buffer + size, value, std::chars_format::general, 10).ptr;
}

} // namespace

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvTable(const std::vector<const obTimeSeries*>& series, const DateWindow& window)
{
    std::string text = "date";
    for (const obTimeSeries* one : series)
        text += "," + CsvField(Utf8(one->name()));
    text += "\r\n";

    // ISO dates sort as the days they name. A daily and a monthly series meet on the
    // same row when a month's point falls on a day that has a daily value. Series mostly
    // share their day numbers, so each number's date is worked out once.
    using Cells = std::vector<std::optional<double>>;
    std::map<std::string, Cells> rows;
    std::unordered_map<double, Cells*> rowOfDay;
    for (std::size_t column = 0; column < series.size(); ++column)
    {
        for (const obPoint& point : *series[column])
        {
            if (!window.Contains(point.x))
                continue;
            Cells*& cells = rowOfDay[point.x];
            if (cells == nullptr)
            {
                cells = &rows[FormatStoredDay(point.x, "%Y-%m-%d")];
                cells->resize(series.size());
            }
            if (!(*cells)[column])
                (*cells)[column] = point.y;
        }
    }
    char number[64];
    for (const auto& [date, cells] : rows)
    {
        text += date;
        for (const std::optional<double>& cell : cells)
        {
            text += ',';
            if (cell)
                text.append(number, FormatNumber(*cell, number, sizeof number));
        }
        text += "\r\n";
    }
    return text;
}

std::string TabSeparatedTable(const std::vector<const obTimeSeries*>& series, const DateWindow& window)
{
    std::vector<std::unique_ptr<obTimeSeries>> shown;
    std::vector<const obTimeSeries*> columns;
    for (const obTimeSeries* one : series)
    {
        shown.push_back(std::make_unique<obTimeSeries>(one->name()));
        for (const obPoint& point : *one)
            if (window.Contains(point.x))
                shown.back()->append(point);
        columns.push_back(shown.back().get());
    }
    return Utf8(SeriesTableText(columns));
}
