#include "DayNumberMemo.h"

#include "DayNumber.h"
#include "wxImportXml.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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
    daily_.Clear();
    monthly_.Clear();
}

void DayNumberMemo::Table::Clear()
{
    entries_.clear();
    index_.clear();
    last_ = 0;
    long_.clear();
}

std::size_t DayNumberMemo::Table::Home(const std::uint64_t* key) const
{
    // Every byte of the text moves every bit of the result (the finaliser of splitmix64):
    // dates differ in a few digits only, which a plain product would leave in its high bits.
    std::uint64_t hash = key[0] ^ (key[1] * 0x9E3779B97F4A7C15ull);
    hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ull;
    hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(hash ^ (hash >> 31)) & (index_.size() - 1);
}

void DayNumberMemo::Table::Index(std::uint32_t entry)
{
    if (2 * (entry + 1) > index_.size())
    {
        // Kept at most half full, so that a probe ends soon.
        index_.assign(std::max<std::size_t>(index_.size() * 2, 1024), 0);
        for (std::uint32_t i = 0; i < entry; ++i)
            Index(i);
    }
    std::size_t at = Home(entries_[entry].key);
    while (index_[at] != 0)
        at = (at + 1) & (index_.size() - 1);
    index_[at] = entry + 1;
}

const DayNumberMemo::Day& DayNumberMemo::Table::Find(const char* text, bool monthly)
{
    // A text of up to 15 bytes, padded with zeros, is its own key: it holds no zero byte.
    const std::size_t length = strnlen(text, 16);
    if (length == 16)
    {
        const std::string key(text);
        const auto known = long_.find(key);
        if (known != long_.end())
            return known->second;
        return long_.emplace(key, Compute(text, monthly)).first->second;
    }
    std::uint64_t key[2] = {0, 0};
    std::memcpy(key, text, length);
    const auto same = [&key](const Entry& entry) { return entry.key[0] == key[0] && entry.key[1] == key[1]; };
    if (last_ + 1 < entries_.size() && same(entries_[last_ + 1]))
        return entries_[++last_].day;
    if (!entries_.empty())
    {
        for (std::size_t at = Home(key); index_[at] != 0; at = (at + 1) & (index_.size() - 1))
        {
            if (same(entries_[index_[at] - 1]))
            {
                last_ = index_[at] - 1;
                return entries_[last_].day;
            }
        }
    }
    entries_.push_back(Entry{{key[0], key[1]}, Compute(text, monthly)});
    last_ = entries_.size() - 1;
    Index(static_cast<std::uint32_t>(last_));
    return entries_[last_].day;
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
