#pragma once

// The day numbers of the date texts met during one import, each worked out once. A report
// repeats every date once per station, and the local-time conversion behind a day number
// is the dearest step of storing a row: with TZ unset the C library looks at the zone file
// on every call. An import starts with an empty memo, so that a time zone changed between
// two imports is seen by the second.

#include "ImportSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class DayNumberMemo
{
public:
    struct Day
    {
        std::optional<double> jd; ///< none when the text gives no real date
        ImportSummary::Date date;
    };

    /// The day of a daily row's "Date" attribute text, as the report wrote it; the answer
    /// holds until the next lookup.
    const Day& Daily(const char* text) { return daily_.Find(text, false); }
    /// The month of a monthly row's "Month" attribute text.
    const Day& Monthly(const char* text) { return monthly_.Find(text, true); }
    void Clear();

    /// Works the date text out without the memo.
    static Day Compute(const char* text, bool monthly);

private:
    // Looked up once per row. Date texts are short, so each is kept in place as its own key,
    // and a report lists the same dates in the same order for every station: the entry after
    // the last one found is tried first, so that most lookups read the next few bytes of
    // memory. Otherwise an open index finds it; texts too long to keep in place go to a map.
    class Table
    {
    public:
        const Day& Find(const char* text, bool monthly);
        void Clear();

    private:
        struct Entry
        {
            std::uint64_t key[2];
            Day day;
        };
        std::size_t Home(const std::uint64_t* key) const;
        void Index(std::uint32_t entry);

        std::vector<Entry> entries_;
        std::vector<std::uint32_t> index_; // entry number + 1; 0 for a free slot
        std::size_t last_ = 0;
        std::unordered_map<std::string, Day> long_;
    };

    Table daily_;
    Table monthly_;
};
