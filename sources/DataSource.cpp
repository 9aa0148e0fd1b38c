/*
 * Turns the description of a data series into a text key and back, and derives new series from
 * existing ones. Key appends the derived parts after the station in one fixed order, and FromKey
 * takes them off from the end in the reverse order. FromKey then accepts the result only if Valid
 * allows it and Key spells it exactly as it was read, so a new part must be added to all three.
 * The With methods work on a copy and hand back nothing when the combination is not allowed,
 * leaving the object itself unchanged. ReadableName is for display and is never parsed here.
 */
#include "DataSource.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// FromKey counts on the length of three in its offsets, and erases eight characters for this plus
// TREND, so a change here must be made there too.
const char kSeparator[] = "-|-";

struct SummaryTag
{
    Summary summary;
    const char* key;   ///< what the key carries
    const char* words; ///< what the readable name carries
};

// Key and FromKey share this table, so writing and reading cannot drift apart. Changing a key text
// makes keys written earlier unreadable as summaries.
const SummaryTag kSummaryTags[] = {
    {Summary::Monthly, "MONTHLY", "monthly means"}, {Summary::Annual, "ANNUAL", "annual means"},
    {Summary::Winter, "DJF", "winter (DJF) means"}, {Summary::Spring, "MAM", "spring (MAM) means"},
    {Summary::Summer, "JJA", "summer (JJA) means"}, {Summary::Autumn, "SON", "autumn (SON) means"},
};

// Summary::None has no row and gives null, which is how callers know to add nothing.
const SummaryTag* TagOf(Summary summary)
{
    for (const SummaryTag& tag : kSummaryTags)
        if (tag.summary == summary)
            return &tag;
    return nullptr;
}

// Relies on the order of the enum: everything from Winter on counts as a season.
bool IsSeason(Summary summary) { return summary >= Summary::Winter; }

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap around for a
    // text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// The whole text as an integer; none for anything else.
std::optional<int> WholeNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Empty text and overflow give an error, while "12a" stops before the end. A minus sign is
    // accepted, a plus sign or leading space is not.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/// Takes "-|-<tag>" followed by the rest of the text off the end of `rest`, and hands back what
/// followed the tag; none when `rest` holds no such part.
std::optional<std::string> TakeTail(std::string& rest, const std::string& tag)
{
    const std::string marker = std::string(kSeparator) + tag;
    // Searches from the end, so an earlier match stays in the rest. With the tag "RMEAN-",
    // "OSLO-|-RMEAN-5" leaves "OSLO" and hands back "5". The value is not checked here, which is
    // why callers pass a copy.
    const size_t at = rest.rfind(marker);
    if (at == std::string::npos)
        return std::nullopt;
    std::string value = rest.substr(at + marker.size());
    rest.erase(at);
    return value;
}

std::string TwoDecimals(double value)
{
    // Large enough for any double printed with two decimals (up to 309 digits before the point).
    char text[320];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

bool BasePossible(int first, int last)
{
    // Both end years count, hence the added one: 1961 to 1990 is 30 years.
    return first >= 1 && last <= 9999 && last - first + 1 >= DataSource::kBaseFewestYears;
}

/// "-|-ETCCDI-<CODE>[-MONTHLY][-<first>-<last>]" of an index entry.
std::string IndexTag(const DataSource& source)
{
    // The index must be set, as it is dereferenced unchecked. A first base year of 0 means that
    // there is no base period to write.
    std::string tag = std::string(kSeparator) + "ETCCDI-" + IndexInfo(*source.index).code;
    if (source.indexMonthly)
        tag += "-MONTHLY";
    if (source.baseFrom != 0)
        tag += "-" + std::to_string(source.baseFrom) + "-" + std::to_string(source.baseTo);
    return tag;
}

/// Reads what follows "-|-ETCCDI-" into the index fields; false where it does not read as one
/// (the key check settles the exact spelling).
bool ReadIndexTag(const std::string& text, DataSource& source)
{
    std::vector<std::string> parts;
    // Splits at every dash, so "X-MONTHLY-1961-1990" gives four parts. Even empty text gives one
    // part, so parts[0] below always exists.
    for (size_t from = 0;;)
    {
        const size_t dash = text.find('-', from);
        parts.push_back(text.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
        if (dash == std::string::npos)
            break;
        from = dash + 1;
    }
    ClimateIndex index;
    if (!IndexOfCode(parts[0], index))
        return false;
    // Counts the parts used so far; the final test demands that none is left over.
    size_t next = 1;
    source.index = index;
    source.indexMonthly = next < parts.size() && parts[next] == "MONTHLY";
    if (source.indexMonthly)
        ++next;
    // Base years are read only as a pair that ends the text. A single year stays unused and makes
    // the result false.
    if (next + 2 == parts.size())
    {
        const std::optional<int> first = WholeNumber(parts[next]);
        const std::optional<int> last = WholeNumber(parts[next + 1]);
        if (!first || !last)
            return false;
        source.baseFrom = *first;
        source.baseTo = *last;
        next += 2;
    }
    return next == parts.size();
}

bool NormalYearsPossible(int firstYear) { return firstYear >= 1 && firstYear + DataSource::kNormalYears - 1 <= 9999; }

// A station name holding the separator would let a key's endings be taken for part of it, or
// a name for another station's summary (a station OSLO-|-ANNUAL for OSLO's annual means): in a
// key such a name has every backslash and bar escaped by a backslash. A name with neither (all
// but a few) stays as it is, and an escaped name is known by its backslash.
std::string KeyStation(const std::string& station)
{
    // OSLO-|-ANNUAL becomes OSLO-\|-ANNUAL, which no longer contains the separator. A bar alone,
    // as in A|B, needs no escaping.
    if (station.find(kSeparator) == std::string::npos && station.find('\\') == std::string::npos)
        return station;
    std::string escaped;
    for (const char c : station)
    {
        if (c == '\\' || c == '|')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string StationOfKey(const std::string& text)
{
    if (text.find('\\') == std::string::npos)
        return text;
    std::string station;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Drops the backslash and keeps the character after it, even another backslash. A lone one
        // at the end is kept, and the key check in FromKey then refuses it, since Key would write
        // it doubled.
        if (text[i] == '\\' && i + 1 < text.size())
            ++i;
        station += text[i];
    }
    return station;
}

} // namespace

DataSource::DataSource(const std::string& kind, const std::string& component, const std::string& station)
    : kind(kind), component(component), station(station)
{
}

// Takes the window unchecked, unlike WithRunningAverage.
DataSource::DataSource(const std::string& kind, const std::string& component, const std::string& station,
                       bool runningAverage, double days)
    : kind(kind), component(component), station(station), runningAverage(runningAverage), days(days)
{
}

std::string DataSource::Key() const
{
    // Only the station is escaped. Kind and component are written as they are and must not hold
    // the separator, because FromKey cuts at the first two it finds.
    std::string key = kind + kSeparator + component + kSeparator + KeyStation(station);
    if (index)
        key += IndexTag(*this);
    if (const SummaryTag* tag = TagOf(summary))
        key += kSeparator + std::string(tag->key);
    // The last year follows from the first and is written only for the reader and the key check.
    if (normalFrom != 0)
        key += kSeparator + std::string("ANOM-") + std::to_string(normalFrom) + "-" +
               std::to_string(normalFrom + kNormalYears - 1);
    if (runningCount != 0)
        key += kSeparator + std::string("RMEAN-") + std::to_string(runningCount);
    if (trend)
        key += kSeparator + std::string("TREND");
    // Only two decimals survive: a window of 1.234 days comes back from its key as 1.23.
    if (runningAverage)
        key += kSeparator + std::string("RAVG-") + TwoDecimals(days);
    return key;
}

std::optional<DataSource> DataSource::FromKey(const std::string& key)
{
    const size_t afterKind = key.find(kSeparator);
    if (afterKind == std::string::npos)
        return std::nullopt;
    const size_t componentAt = afterKind + 3;
    const size_t afterComponent = key.find(kSeparator, componentAt);
    if (afterComponent == std::string::npos)
        return std::nullopt;
    DataSource source(key.substr(0, afterKind), key.substr(componentAt, afterComponent - componentAt), "");
    std::string rest = key.substr(afterComponent + 3);

    // The derived parts follow the station in a fixed order; take them off from the end. A part
    // that does not read as one stays with the station, and the key check below settles it.
    std::string taken = rest;
    // Works on a copy, so that the rest loses this part only once its number has been read.
    if (auto window = TakeTail(taken, "RAVG-"))
    {
        char* end = nullptr;
        const double days = std::strtod(window->c_str(), &end);
        // An empty value is tested apart, because strtod would also stop at its terminator. Other
        // spellings such as "1e1" pass here but fail the key check, as Key writes "10.00".
        if (!window->empty() && *end == '\0')
        {
            source.runningAverage = true;
            source.days = days;
            rest = taken;
        }
    }
    if (EndsWith(rest, std::string(kSeparator) + "TREND"))
    {
        source.trend = true;
        // Eight is the separator's three characters plus the five of TREND.
        rest.erase(rest.size() - 8);
    }
    taken = rest;
    if (auto count = TakeTail(taken, "RMEAN-"))
    {
        if (auto value = WholeNumber(*count))
        {
            source.runningCount = *value;
            rest = taken;
        }
    }
    taken = rest;
    if (auto years = TakeTail(taken, "ANOM-"))
    {
        // Starts at the second character so that a leading minus belongs to the first year.
        // "1961-1990" splits at position 4. The second year is not read here; a wrong one fails
        // the key check.
        const size_t dash = years->find('-', 1);
        if (dash != std::string::npos)
        {
            if (auto first = WholeNumber(years->substr(0, dash)))
            {
                source.normalFrom = *first;
                rest = taken;
            }
        }
    }
    // Takes off one summary at most. In "OSLO-|-ANNUAL-|-DJF" the first stays in the station name,
    // where Key would escape it, so the whole key is refused.
    for (const SummaryTag& tag : kSummaryTags)
    {
        if (EndsWith(rest, std::string(kSeparator) + tag.key))
        {
            source.summary = tag.summary;
            rest.erase(rest.size() - 3 - std::string(tag.key).size());
            break;
        }
    }
    taken = rest;
    if (auto tag = TakeTail(taken, "ETCCDI-"))
    {
        // ReadIndexTag may fill some fields before it fails, so it gets a copy that is kept only
        // on success.
        DataSource indexed = source;
        if (ReadIndexTag(*tag, indexed))
        {
            source = indexed;
            rest = taken;
        }
    }
    // Unescaping has to wait until the endings are gone, or a name holding the separator could be
    // taken for one.
    source.station = StationOfKey(rest);
    // Spelling the key again refuses every variant form: "RMEAN-05" reads as 5 but would be
    // written "RMEAN-5". Each accepted series thus has a single key.
    if (!source.Valid() || source.Key() != key)
        return std::nullopt;
    return source;
}

bool DataSource::MonthlyValues() const
{
    // Tells whether a running mean counts months or years. A valid index entry gives false, even a
    // monthly one, which Valid bars from running means.
    return summary == Summary::Monthly || (summary == Summary::None && kind == kMonthlyTemperature);
}

bool DataSource::Valid() const
{
    // An index entry has its own rules and never reaches the checks further down.
    if (index)
    {
        const ClimateIndexInfo& info = IndexInfo(*index);
        // A percentile index needs a base period; any other must have both years 0, so that one
        // series cannot have two keys.
        const bool base = info.percentile ? BasePossible(baseFrom, baseTo) : baseFrom == 0 && baseTo == 0;
        // Running means and trends are of annual values.
        return kind == kDailyTemperature && base && (!indexMonthly || info.monthly) && !runningAverage &&
               summary == Summary::None && normalFrom == 0 && runningCount >= 0 && runningCount != 1 &&
               (!indexMonthly || (runningCount == 0 && !trend)) && !(runningCount != 0 && trend);
    }
    // A running average in days combines with no other derived part.
    if (runningAverage && (summary != Summary::None || normalFrom != 0 || runningCount != 0 || trend))
        return false;
    if (summary == Summary::Monthly && kind != kDailyTemperature)
        return false;
    // Anomalies need monthly or annual values, so seasons and plain daily values are refused.
    if (normalFrom != 0 &&
        (!NormalYearsPossible(normalFrom) || !(MonthlyValues() || summary == Summary::Annual)))
        return false;
    // Zero means no running mean, and a count of 1 or less than 0 is refused. Plain values that
    // are not monthly must be summarised first.
    if (runningCount != 0 && (runningCount < 2 || trend || !(MonthlyValues() || summary != Summary::None)))
        return false;
    // A trend runs over one value a year, so monthly means do not qualify.
    if (trend && summary != Summary::Annual && !IsSeason(summary))
        return false;
    return true;
}

std::string DataSource::ComponentMeaning(const std::string& component)
{
    static const char* const meanings[][2] = {
        {"TAM", "mean"},    {"TAN", "lowest"},          {"TAX", "highest"},
        {"TAMA", "deviation from normal"}, {"TANM", "lowest minimum"}, {"TAXM", "highest maximum"},
    };
    for (const auto& meaning : meanings)
        if (component == meaning[0])
            return meaning[1];
    // An unknown code is no error: ReadableName then leaves the meaning out.
    return "";
}

std::string DataSource::ReadableName() const
{
    // A middle dot between spaces, written as UTF-8 bytes.
    const char* dot = " \xC2\xB7 ";
    std::string name = station + dot;
    if (index)
    {
        name += IndexWords(*index, baseFrom, baseTo);
        if (indexMonthly)
            name += ", monthly";
    }
    else
    {
        // A kind that is neither daily nor monthly temperature appears under its own name.
        name += component + " ";
        name += kind == kDailyTemperature ? "daily" : kind == kMonthlyTemperature ? "monthly" : kind;
        const std::string meaning = ComponentMeaning(component);
        if (!meaning.empty())
            name += " " + meaning;
    }
    if (const SummaryTag* tag = TagOf(summary))
        name += dot + std::string(tag->words);
    if (normalFrom != 0)
        name += dot + std::string("anomalies from the ") + std::to_string(normalFrom) + "-" +
                std::to_string(normalFrom + kNormalYears - 1) + " normal";
    if (runningCount != 0)
        name += dot + std::string("running mean ") + std::to_string(runningCount) +
                (MonthlyValues() ? " months" : " years");
    if (trend)
        name += dot + std::string("trend");
    if (runningAverage)
    {
        std::string window = TwoDecimals(days);
        // Trims "7.50" to "7.5" and "10.00" to "10". Without a point in the text, trimming would
        // eat zeros of the whole number.
        if (window.find('.') != std::string::npos)
        {
            while (window.back() == '0')
                window.pop_back();
            if (window.back() == '.')
                window.pop_back();
        }
        name += dot + std::string("running mean ") + window + " days";
    }
    return name;
}

std::string DataSource::IndexWords(ClimateIndex index, int baseFrom, int baseTo)
{
    std::string words = IndexInfo(index).words;
    // The marker is replaced as plain text, not by printf. Words without it ignore the base years.
    const size_t at = words.find("%s");
    if (at != std::string::npos)
        words.replace(at, 2, std::to_string(baseFrom) + "-" + std::to_string(baseTo));
    return words;
}

std::optional<DataSource> DataSource::WithIndex(ClimateIndex target, bool monthly, int baseFirst, int baseLast) const
{
    if (kind != kDailyTemperature || runningAverage || summary != Summary::None || normalFrom != 0 ||
        runningCount != 0 || trend || index)
        return std::nullopt;
    const ClimateIndexInfo& info = IndexInfo(target);
    DataSource derived = *this;
    derived.index = target;
    // A monthly request is dropped silently when the index has no monthly form, and base years are
    // dropped when it is no percentile index, as Valid would refuse them.
    derived.indexMonthly = monthly && info.monthly;
    derived.baseFrom = info.percentile ? baseFirst : 0;
    derived.baseTo = info.percentile ? baseLast : 0;
    return derived.Valid() ? std::optional<DataSource>(derived) : std::nullopt;
}

std::optional<DataSource> DataSource::WithSummary(Summary target) const
{
    if (index)
        return std::nullopt;
    // Monthly means may still be turned into annual or seasonal ones; the new summary replaces the
    // old.
    const bool plain = !runningAverage && normalFrom == 0 && runningCount == 0 && !trend &&
                       (summary == Summary::None || summary == Summary::Monthly);
    if (!plain || target == Summary::None || target == summary)
        return std::nullopt;
    DataSource derived = *this;
    derived.summary = target;
    return derived.Valid() ? std::optional<DataSource>(derived) : std::nullopt;
}

std::optional<DataSource> DataSource::WithAnomaly(int firstYear) const
{
    if (runningAverage || normalFrom != 0 || runningCount != 0 || trend || index || !NormalYearsPossible(firstYear))
        return std::nullopt;
    DataSource derived = *this;
    // Daily values become monthly means first, since Valid allows no anomalies of daily ones.
    // Seasonal means are left as they are and refused by Valid.
    if (summary == Summary::None && kind == kDailyTemperature)
        derived.summary = Summary::Monthly;
    derived.normalFrom = firstYear;
    return derived.Valid() ? std::optional<DataSource>(derived) : std::nullopt;
}

std::optional<DataSource> DataSource::WithRunningMean(int count) const
{
    if (runningAverage || trend || count < 2)
        return std::nullopt;
    DataSource derived = *this;
    // Replaces an existing count rather than stacking: 5 followed by 11 gives 11.
    derived.runningCount = count;
    return derived.Valid() ? std::optional<DataSource>(derived) : std::nullopt;
}

std::optional<DataSource> DataSource::WithTrend() const
{
    if (runningAverage || runningCount != 0 || trend)
        return std::nullopt;
    // Needed here because Valid does not look at the kind of a trend.
    if (kind != kDailyTemperature && kind != kMonthlyTemperature)
        return std::nullopt;
    DataSource derived = *this;
    // Plain and monthly entries move to annual means, keeping any anomaly, while seasons stay. An
    // index entry must keep its summary unset to be valid.
    if (!index && (summary == Summary::None || summary == Summary::Monthly))
        derived.summary = Summary::Annual;
    derived.trend = true;
    return derived.Valid() ? std::optional<DataSource>(derived) : std::nullopt;
}

std::optional<DataSource> DataSource::WithRunningAverage(double window) const
{
    // Written as a negated comparison so that NaN is refused too; isfinite stops infinity. These
    // guards cover what Valid asks of a running average, so it is not called below.
    if (!(window > 0) || !std::isfinite(window) || summary != Summary::None || normalFrom != 0 ||
        runningCount != 0 || trend || index)
        return std::nullopt;
    DataSource derived = *this;
    derived.runningAverage = true;
    derived.days = window;
    return derived;
}
