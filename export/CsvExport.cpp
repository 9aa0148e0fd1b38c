#include "CsvExport.h"

#include "ClimateIndices.h"
#include "JulianDay.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <cctype>
#include <charconv>
#include <cmath>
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

bool ReadsAsFormula(const std::string& text)
{
    if (text.empty())
        return false;
    switch (text[0])
    {
    case '=':
    case '@':
        return true;
    case '+':
    case '-':
        // "-5" and "+.5" are numbers; "-OSLO" or "+A1" a formula.
        return text.size() > 1 && !std::isdigit(static_cast<unsigned char>(text[1])) && text[1] != '.';
    default:
        return false;
    }
}

std::string CsvField(const std::string& text)
{
    const bool formula = ReadsAsFormula(text);
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    // A spreadsheet takes a cell that starts with a quote mark as text.
    std::string quoted = formula ? "\"'" : "\"";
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
    // Each series' value column, and beside it the days of a highest or lowest index value.
    std::vector<std::size_t> columnOf;
    std::vector<const obIndexSeries*> dated;
    std::size_t columns = 0;
    for (const obTimeSeries* one : series)
    {
        text += "," + CsvField(Utf8(one->name()));
        columnOf.push_back(columns++);
        const auto* index = dynamic_cast<const obIndexSeries*>(one);
        const bool days = index != nullptr && index->size() > 0 && !std::isnan(index->day_of(0));
        dated.push_back(days ? index : nullptr);
        if (days)
        {
            text += "," + CsvField(Utf8(one->name()) + ": date");
            ++columns;
        }
    }
    text += "\r\n";

    // ISO dates sort as the days they name. A daily and a monthly series meet on the
    // same row when a month's point falls on a day that has a daily value. Series mostly
    // share their day numbers, so each number's date is worked out once.
    using Cells = std::vector<std::optional<double>>;
    std::map<std::string, Cells> rows;
    std::unordered_map<double, Cells*> rowOfDay;
    std::vector<bool> dateColumn(columns, false);
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        const std::size_t column = columnOf[s];
        std::size_t index = 0;
        for (auto point = series[s]->begin(); point != series[s]->end(); ++point, ++index)
        {
            if (!window.Contains(point->x))
                continue;
            Cells*& cells = rowOfDay[point->x];
            if (cells == nullptr)
            {
                cells = &rows[FormatStoredDay(point->x, "%Y-%m-%d")];
                cells->resize(columns);
            }
            if ((*cells)[column])
                continue;
            (*cells)[column] = point->y;
            if (dated[s] != nullptr)
            {
                dateColumn[column + 1] = true;
                const double day = dated[s]->day_of(index);
                if (!std::isnan(day))
                    (*cells)[column + 1] = day;
            }
        }
    }
    char number[64];
    for (const auto& [date, cells] : rows)
    {
        text += date;
        for (std::size_t column = 0; column < cells.size(); ++column)
        {
            text += ',';
            if (!cells[column])
                continue;
            if (dateColumn[column])
                text += FormatStoredDay(*cells[column], "%Y-%m-%d");
            else
                text.append(number, FormatNumber(*cells[column], number, sizeof number));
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
