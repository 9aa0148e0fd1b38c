#include "DayNumberMemo.h"

#include "DayNumber.h"
#include "wxImportXml.h"

#include <climits>
#include <cstdlib>

namespace
{

// Reads up to `count` integers the way an input stream does: leading blanks skipped, and
// after the first that cannot be read the rest keep 0.
void ReadIntegers(const std::string& text, int* values, int count)
{
    const char* position = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const long value = std::strtol(position, &end, 10);
        if (end == position || value < INT_MIN || value > INT_MAX)
            return;
        values[i] = static_cast<int>(value);
        position = end;
    }
}

} // namespace

void DayNumberMemo::Clear()
{
    daily_.clear();
    monthly_.clear();
}

const DayNumberMemo::Day& DayNumberMemo::Find(Memo& memo, const char* text, bool monthly)
{
    key_.assign(text);
    const auto known = memo.find(key_);
    if (known != memo.end())
        return known->second;
    return memo.emplace(key_, Compute(text, monthly)).first->second;
}

DayNumberMemo::Day DayNumberMemo::Compute(const char* text, bool monthly)
{
    // The separators sit at fixed places: day and month take two characters each.
    Day day;
    std::string date = wxImportXml::Underscored(wxImportXml::Trimmed(text));
    if (date.size() < (monthly ? 3u : 6u))
        return day;
    date[2] = ' ';
    if (monthly)
    {
        int fields[2] = {0, 0};
        ReadIntegers(date, fields, 2);
        day.date = {fields[1], fields[0], 0};
        day.jd = MonthlyDayNumber(wxImportXml::MonthIndex(fields[0]), fields[1]);
        return day;
    }
    date[5] = ' ';
    int fields[3] = {0, 0, 0};
    ReadIntegers(date, fields, 3);
    day.date = {fields[2], fields[1], fields[0]};
    day.jd = DailyDayNumber(fields[0], wxImportXml::MonthIndex(fields[1]), fields[2]);
    return day;
}
