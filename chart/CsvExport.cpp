#include "CsvExport.h"

#include "JulianDay.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <charconv>
#include <map>
#include <memory>
#include <optional>

namespace
{

/// Stored bytes (UTF-8 with a few Latin-1 capitals) as UTF-8.
std::string Utf8(const std::string& stored)
{
    return ToDisplay(stored).utf8_string();
}

/// Ten significant digits, trailing zeros dropped: every stored value as it was imported, and
/// computed means without the noise of their last bits.
std::string ShortestNumber(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return std::string(buffer, result.ptr);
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
    // same row when a month's point falls on a day that has a daily value.
    std::map<std::string, std::vector<std::optional<double>>> rows;
    for (std::size_t column = 0; column < series.size(); ++column)
    {
        for (const obPoint& point : *series[column])
        {
            if (!window.Contains(point.x))
                continue;
            auto& cells = rows[FormatStoredDay(point.x, "%Y-%m-%d")];
            cells.resize(series.size());
            if (!cells[column])
                cells[column] = point.y;
        }
    }
    for (const auto& [date, cells] : rows)
    {
        text += date;
        for (const std::optional<double>& cell : cells)
        {
            text += ',';
            if (cell)
                text += ShortestNumber(*cell);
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
