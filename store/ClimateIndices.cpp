#include "ClimateIndices.h"

#include "LocalDays.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>

namespace
{

const double kMissing = std::numeric_limits<double>::quiet_NaN();

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysOfYear(int year) { return IsLeap(year) ? 366 : 365; }

long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// Days from 1 January of year 1 to 1 January of `year`, proleptic Gregorian.
long DaysBeforeYear(int year)
{
    const long y = year - 1L;
    return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

/// Days from 1 January of `from` to 1 January of `to`.
int DaysBetweenYears(int from, int to) { return static_cast<int>(DaysBeforeYear(to) - DaysBeforeYear(from)); }

/// Days of the year before the first of each month, in a common year.
const int kMonthStarts[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int DayOfYear(int monthIndex, int day, int year)
{
    return kMonthStarts[monthIndex] + day - 1 + (monthIndex >= 2 && IsLeap(year) ? 1 : 0);
}

const ClimateIndexInfo kIndices[kClimateIndexCount] = {
    {ClimateIndex::FD, "FD", "FD", "frost days (TN < 0 \xC2\xB0" "C)",
     "Frost days: days of the year whose lowest temperature is below 0 \xC2\xB0" "C", IndexInput::TN,
     IndexUnit::Days, false, false, false},
    {ClimateIndex::SU, "SU", "SU", "summer days (TX > 25 \xC2\xB0" "C)",
     "Summer days: days of the year whose highest temperature is above 25 \xC2\xB0" "C", IndexInput::TX,
     IndexUnit::Days, false, false, false},
    {ClimateIndex::ID, "ID", "ID", "icing days (TX < 0 \xC2\xB0" "C)",
     "Icing days: days of the year whose highest temperature stays below 0 \xC2\xB0" "C", IndexInput::TX,
     IndexUnit::Days, false, false, false},
    {ClimateIndex::TR, "TR", "TR", "tropical nights (TN > 20 \xC2\xB0" "C)",
     "Tropical nights: days of the year whose lowest temperature stays above 20 \xC2\xB0" "C", IndexInput::TN,
     IndexUnit::Days, false, false, false},
    {ClimateIndex::GSL, "GSL", "GSL", "growing season length",
     "Growing season length: days from the first 6 days in a row with a mean above 5 \xC2\xB0" "C to the first "
     "6 days in a row with a mean below 5 \xC2\xB0" "C after 1 July",
     IndexInput::TG, IndexUnit::Days, false, false, false},
    {ClimateIndex::TXx, "TXX", "TXx", "warmest day (highest TX)", "The highest of the days' highest temperatures",
     IndexInput::TX, IndexUnit::DegreesCelsius, true, false, true},
    {ClimateIndex::TNx, "TNX", "TNx", "warmest night (highest TN)", "The highest of the days' lowest temperatures",
     IndexInput::TN, IndexUnit::DegreesCelsius, true, false, true},
    {ClimateIndex::TXn, "TXN", "TXn", "coldest day (lowest TX)", "The lowest of the days' highest temperatures",
     IndexInput::TX, IndexUnit::DegreesCelsius, true, false, true},
    {ClimateIndex::TNn, "TNN", "TNn", "coldest night (lowest TN)", "The lowest of the days' lowest temperatures",
     IndexInput::TN, IndexUnit::DegreesCelsius, true, false, true},
    {ClimateIndex::TN10p, "TN10P", "TN10p", "cold nights (TN < 10th percentile of %s), % of days",
     "Cold nights: share of days whose lowest temperature is below the 10th percentile of that calendar "
     "day in the base period",
     IndexInput::TN, IndexUnit::PercentOfDays, true, true, false},
    {ClimateIndex::TX10p, "TX10P", "TX10p", "cold days (TX < 10th percentile of %s), % of days",
     "Cold days: share of days whose highest temperature is below the 10th percentile of that calendar "
     "day in the base period",
     IndexInput::TX, IndexUnit::PercentOfDays, true, true, false},
    {ClimateIndex::TN90p, "TN90P", "TN90p", "warm nights (TN > 90th percentile of %s), % of days",
     "Warm nights: share of days whose lowest temperature is above the 90th percentile of that calendar "
     "day in the base period",
     IndexInput::TN, IndexUnit::PercentOfDays, true, true, false},
    {ClimateIndex::TX90p, "TX90P", "TX90p", "warm days (TX > 90th percentile of %s), % of days",
     "Warm days: share of days whose highest temperature is above the 90th percentile of that calendar "
     "day in the base period",
     IndexInput::TX, IndexUnit::PercentOfDays, true, true, false},
    {ClimateIndex::WSDI, "WSDI", "WSDI", "warm spell days (6+ days TX > 90th percentile of %s)",
     "Warm spell duration: days of the year in runs of at least 6 days whose highest temperature is above "
     "the 90th percentile of the base period",
     IndexInput::TX, IndexUnit::Days, false, true, false},
    {ClimateIndex::CSDI, "CSDI", "CSDI", "cold spell days (6+ days TN < 10th percentile of %s)",
     "Cold spell duration: days of the year in runs of at least 6 days whose lowest temperature is below "
     "the 10th percentile of the base period",
     IndexInput::TN, IndexUnit::Days, false, true, false},
    {ClimateIndex::DTR, "DTR", "DTR", "daily temperature range (mean TX - TN)",
     "Daily temperature range: the mean of the highest minus the lowest temperature of each day",
     IndexInput::TXandTN, IndexUnit::DegreesCelsius, true, false, false},
};

/// Where the quantile of type 8 of n sorted values lies: the 1-based rank below it and the
/// fraction of the way to the next, held at the ends.
struct Rank
{
    int below = 1;
    double fraction = 0.0;
};

Rank RankOf(int n, double p)
{
    const double h = (n + 1.0 / 3.0) * p + 1.0 / 3.0;
    Rank rank;
    rank.below = static_cast<int>(h); // h > 0: the floor
    rank.fraction = h - rank.below;
    if (rank.below < 1)
        rank = Rank{1, 0.0};
    else if (rank.below >= n)
        rank = Rank{n, 0.0};
    return rank;
}

double Between(double lower, double upper, double fraction)
{
    return fraction == 0.0 ? lower : lower + fraction * (upper - lower);
}

/// A threshold needs at least 10 % of the values a calendar day could have: 5 per base year.
bool EnoughForThreshold(int values, int years) { return 10 * values >= 5 * years; }

/// Where the 5-day window of calendar day `calendarDay` lies in a year, leap or common, as its
/// first and last day counted from the year's first day: 29 February lies beside 28 February,
/// and days before 1 January or after 31 December are those of the neighbouring years.
struct WindowPlaces
{
    int open = 0;
    int close = 0;

    WindowPlaces(int calendarDay, bool leap)
    {
        // A calendar day's place in the year, for the window's first and last day: 28 February
        // opens a window and 29 February closes one.
        auto place = [leap](int day, bool closing)
        {
            if (day < 0)
                return day;
            if (day >= 365)
                return day + (leap ? 1 : 0);
            return day + (leap && (day > 58 || (day == 58 && closing)) ? 1 : 0);
        };
        open = place(calendarDay - 2, false);
        close = place(calendarDay + 2, true);
    }
};

/// The days with a value in the order of their values, equal values in the order of the days,
/// and each day's place in that order (-1 for a day without value).
struct ValueOrder
{
    struct Placed
    {
        Placed() {} // left unset: each is written once its place is known
        Placed(double value, int day) : value(value), day(day) {}
        double value;
        int day;
    };
    std::vector<Placed> placed;
    std::vector<int> placeOfDay;
};

ValueOrder OrderValues(const double* days, int total)
{
    ValueOrder order;
    // Counted in four lanes side by side, without a branch: a NaN is not below or above
    // anything, nor equal to itself.
    constexpr int kLanes = 4;
    int counts[kLanes] = {};
    double lows[kLanes];
    double highs[kLanes];
    std::fill(lows, lows + kLanes, std::numeric_limits<double>::infinity());
    std::fill(highs, highs + kLanes, -std::numeric_limits<double>::infinity());
    auto take = [&](int lane, double v)
    {
        counts[lane] += v == v ? 1 : 0;
        lows[lane] = v < lows[lane] ? v : lows[lane];
        highs[lane] = v > highs[lane] ? v : highs[lane];
    };
    const int whole = total - total % kLanes;
    for (int day = 0; day < whole; day += kLanes)
        for (int lane = 0; lane < kLanes; ++lane)
            take(lane, days[day + lane]);
    for (int day = whole; day < total; ++day)
        take(day - whole, days[day]);
    int count = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (int lane = 0; lane < kLanes; ++lane)
    {
        count += counts[lane];
        lowest = std::min(lowest, lows[lane]);
        highest = std::max(highest, highs[lane]);
    }
    // Spread over buckets by value, then sorted within them: a larger value never goes to an
    // earlier bucket, as each step of the bucket's reckoning keeps the order. Each day's bucket
    // waits where its place will go. Twice as many buckets as values leave fewer values to be
    // put in order within a bucket, for a little more counting.
    const int buckets = 2 * count + 1;
    const bool spread = highest > lowest && std::isfinite(highest - lowest);
    const double scale = spread ? buckets / (highest - lowest) : 0.0;
    std::vector<int>& placeOfDay = order.placeOfDay;
    placeOfDay.resize(total);
    std::vector<int> ends(buckets + 1, 0);
    for (int day = 0; day < total; ++day)
    {
        const double v = days[day];
        const int bucket = std::isnan(v) ? -1 : spread ? std::min(buckets - 1, static_cast<int>((v - lowest) * scale)) : 0;
        placeOfDay[day] = bucket;
        ++ends[bucket + 1];
    }
    for (int b = 1; b < buckets; ++b)
        ends[b + 1] += ends[b];
    // Filled from the end of each bucket backwards, taking the days backwards: equal values
    // keep the order of their days.
    std::vector<ValueOrder::Placed>& placed = order.placed;
    placed.resize(count);
    for (int day = total - 1; day >= 0; --day)
    {
        const int bucket = placeOfDay[day];
        if (bucket < 0)
            continue;
        const int place = --ends[bucket + 1];
        placed[place] = ValueOrder::Placed(days[day], day);
        placeOfDay[day] = place;
    }
    // Each value moves back past the larger ones before it, which are all in its own bucket;
    // should the buckets hold too many values out of order, all are sorted at once instead.
    long moves = 0;
    for (int k = 1; k < count && moves <= 8L * count; ++k)
    {
        // A value in order after the one before it stays where it is.
        if (!(placed[k].value < placed[k - 1].value))
            continue;
        const ValueOrder::Placed at = placed[k];
        int j = k;
        for (; j > 0 && at.value < placed[j - 1].value; --j)
        {
            placed[j] = placed[j - 1];
            placeOfDay[placed[j].day] = j;
        }
        placed[j] = at;
        placeOfDay[at.day] = j;
        moves += k - j;
    }
    if (moves > 8L * count)
    {
        std::stable_sort(placed.begin(), placed.end(),
                         [](const ValueOrder::Placed& a, const ValueOrder::Placed& b) { return a.value < b.value; });
        for (int place = 0; place < count; ++place)
            placeOfDay[placed[place].day] = place;
    }
    return order;
}

/// The bits set in `bits`, added up in place without a call: the processors this program is
/// built for need not have an instruction for it.
inline int BitCount(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

/// A set of places in a ValueOrder, as bits, that reads the values at its lowest and highest
/// places in order.
class PlaceSet
{
public:
    explicit PlaceSet(const ValueOrder& order)
        : order_(order), words_((order.placed.size() + 63) / 64 + 1, 0),
          nowhere_(static_cast<int>(words_.size() - 1) * 64)
    {
    }

    /// The first and last word that places added since the last widen() went to, kept by the
    /// caller in a local of its own while it marks a calendar day's windows: the set's own bounds
    /// would be read and written again after each store the marking makes.
    struct Reach
    {
        int lowest = std::numeric_limits<int>::max();
        int highest = -1;
    };

    /// Adds or removes the place of `day`, if it has a value; 1 if it has, else 0. An added
    /// place widens `reach` to its word. A day without a value marks a word of its own that is
    /// never read, so that no branch turns on it.
    int mark(int day, bool in, Reach& reach)
    {
        const int place = order_.placeOfDay[day];
        const bool has = place >= 0;
        const int at = has ? place : nowhere_;
        const int word = at >> 6;
        const std::uint64_t bit = std::uint64_t{1} << (at & 63);
        words_[word] = in ? words_[word] | bit : words_[word] & ~bit;
        reach.lowest = in && has ? std::min(reach.lowest, word) : reach.lowest;
        reach.highest = in && has ? std::max(reach.highest, word) : reach.highest;
        return has ? 1 : 0;
    }

    /// Takes in the words places were added to: read() looks no further than its bounds.
    void widen(const Reach& reach)
    {
        lowest_ = std::min(lowest_, reach.lowest);
        highest_ = std::max(highest_, reach.highest);
    }

    /// The `n` values of the set in order into `values` and their days into `days`: the first
    /// `lowEnd` and those from `highStart` on (the others left as they are).
    void read(int n, int lowEnd, int highStart, std::vector<double>& values, std::vector<int>& days);

    /// read(), a word's bits counted by `bitCount(word)`: made once for each way of counting.
    template <class BitCounter>
    __attribute__((always_inline)) void readCounting(int n, int lowEnd, int highStart, std::vector<double>& values,
                                                     std::vector<int>& days, BitCounter bitCount)
    {
        values.resize(n);
        days.resize(n);
        while (lowest_ <= highest_ && words_[lowest_] == 0)
            ++lowest_;
        while (highest_ >= lowest_ && words_[highest_] == 0)
            --highest_;
        // The places first, a word at a time: each word's places are written four at a time
        // whatever it holds (places past its last are written over or left unread), so that the
        // loops do not turn on the values' bits.
        const int end = std::max(lowEnd, highStart);
        places_.resize(std::max(lowEnd, n - end) + 64 + 4);
        int* places = places_.data();
        int k = 0;
        for (int w = lowest_; w <= highest_ && k < lowEnd; ++w)
        {
            std::uint64_t bits = words_[w];
            const int count = bitCount(bits);
            int* out = places + k;
            const int first = w * 64;
            int i = 0;
            do
            {
                // Bit 63 set on top leaves the lowest set bit where it is and a word with no bit
                // left a place to write.
                for (int j = 0; j < 4; ++j, bits &= bits - 1)
                    out[i + j] = first + __builtin_ctzll(bits | (std::uint64_t{1} << 63));
                i += 4;
            } while (i < count);
            k += count;
        }
        const ValueOrder::Placed* placed = order_.placed.data();
        for (int i = 0; i < std::min(k, lowEnd); ++i)
        {
            const ValueOrder::Placed& at = placed[places[i]];
            values[i] = at.value;
            days[i] = at.day;
        }
        // Likewise from the highest places down.
        k = 0;
        for (int w = highest_; w >= lowest_ && k < n - end; --w)
        {
            std::uint64_t bits = words_[w];
            const int count = bitCount(bits);
            int* out = places + k;
            const int first = w * 64;
            int i = 0;
            do
            {
                // Bit 0 set below leaves the highest set bit where it is.
                for (int j = 0; j < 4; ++j)
                {
                    const int bit = 63 - __builtin_clzll(bits | 1);
                    out[i + j] = first + bit;
                    bits &= ~(std::uint64_t{1} << bit);
                }
                i += 4;
            } while (i < count);
            k += count;
        }
        for (int i = 0; i < std::min(k, n - end); ++i)
        {
            const ValueOrder::Placed& at = placed[places[i]];
            values[n - 1 - i] = at.value;
            days[n - 1 - i] = at.day;
        }
    }

private:
    const ValueOrder& order_;
    std::vector<std::uint64_t> words_; ///< and one for the days without a value
    int nowhere_;                      ///< the place of those days
    std::vector<int> places_;          ///< room for the places read
    int lowest_ = std::numeric_limits<int>::max(); ///< no word before it has a place
    int highest_ = -1;                             ///< nor any after this one
};

// Most processors count a word's bits with one instruction, which the baseline this program is
// built for lacks, and have the instructions that find, and clear, a word's lowest or highest set
// bit in one: where the processor has them all, the places are read with them.
__attribute__((target("popcnt,bmi,bmi2,lzcnt"))) void ReadWithBitCountInstruction(PlaceSet& set, int n, int lowEnd,
                                                                                 int highStart,
                                                                                 std::vector<double>& values,
                                                                                 std::vector<int>& days)
{
    set.readCounting(n, lowEnd, highStart, values, days, [](std::uint64_t bits) { return __builtin_popcountll(bits); });
}

void ReadWithBitCountInPlace(PlaceSet& set, int n, int lowEnd, int highStart, std::vector<double>& values,
                             std::vector<int>& days)
{
    set.readCounting(n, lowEnd, highStart, values, days, BitCount);
}

bool gBitCountInstruction = true; // where the processor has it

void PlaceSet::read(int n, int lowEnd, int highStart, std::vector<double>& values, std::vector<int>& days)
{
    static const bool instruction = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
                                    __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("lzcnt");
    (gBitCountInstruction && instruction ? ReadWithBitCountInstruction : ReadWithBitCountInPlace)(
        *this, n, lowEnd, highStart, values, days);
}

/// The threshold's rank for each size a replicate's sample can have on one calendar day, counted
/// from the size of `all` less the largest window (`most` values); and by the size of the own
/// window, each year's replicate's rank, made when first needed.
struct ReplicateRanks
{
    static constexpr int kWindowSizes = 6 + 1; // a window holds at most 6 values (29 February)
    static constexpr int kSizes = 2 * 6 + 1;
    int smallest = 0;
    int fewest = 0;
    int most = 0;
    Rank rank[kSizes];
    bool enough[kSizes] = {};
    bool made[kWindowSizes] = {};
    /// By own window size and year: the rank's lower place, and 1 where the year's replicate
    /// has a threshold (0 where not).
    std::vector<int>& belowByYear;
    std::vector<int>& countsByYear;

    ReplicateRanks(int n, int fewest, int most, int years, double p, std::vector<int>& belowRoom,
                   std::vector<int>& countsRoom)
        : smallest(n - most), fewest(fewest), most(most), belowByYear(belowRoom), countsByYear(countsRoom)
    {
        // A replicate's sample is `all` less one window and with another: no smaller than with
        // the fewest values for the largest window, nor larger than the other way round.
        for (int k = fewest; k <= 2 * most - fewest && k < kSizes; ++k)
        {
            rank[k] = RankOf(smallest + k, p);
            enough[k] = EnoughForThreshold(smallest + k, years);
        }
        belowByYear.resize(static_cast<std::size_t>(kWindowSizes) * years);
        countsByYear.resize(belowByYear.size());
    }

    /// Each year's replicate where the own window has `ownSize` values: its rank's lower place
    /// and whether it counts, from `below` and `counts` on for each year in order.
    void ofYears(int ownSize, const std::vector<int>& sizes, const int*& below, const int*& counts)
    {
        const int years = static_cast<int>(sizes.size());
        int* belowOfYear = belowByYear.data() + ownSize * years;
        int* countsOfYear = countsByYear.data() + ownSize * years;
        if (!made[ownSize] && fewest == most)
        {
            // All windows alike: one rank for all.
            made[ownSize] = true;
            std::fill(belowOfYear, belowOfYear + years, rank[most].below);
            std::fill(countsOfYear, countsOfYear + years, enough[most] ? 1 : 0);
        }
        if (!made[ownSize])
        {
            made[ownSize] = true;
            // By the other window's size, in tables of the function's own, which the loop's
            // stores cannot touch.
            int belowOfSize[kWindowSizes] = {};
            int countsOfSize[kWindowSizes] = {};
            for (int size = fewest; size <= most; ++size)
            {
                belowOfSize[size] = rank[most - ownSize + size].below;
                countsOfSize[size] = enough[most - ownSize + size] ? 1 : 0;
            }
            for (int year = 0; year < years; ++year)
            {
                belowOfYear[year] = belowOfSize[sizes[year]];
                countsOfYear[year] = countsOfSize[sizes[year]];
            }
        }
        below = belowOfYear;
        counts = countsOfYear;
    }
};

/// The windows of one calendar day in the base's days: their values, all of them sorted with
/// the day of each, and each year's span of days.
struct CalendarDayWindows
{
    const std::vector<double>& all;
    const std::vector<int>& allDays;
    const double* days; ///< the base's days, NaN where a day has no value
    /// Each year's window: the values in it, and its first and last day (first > last for none).
    const std::vector<int>& sizes;
    const std::vector<int>& spanFirst;
    const std::vector<int>& spanLast;
    const std::vector<int>& yearOfDay; ///< the base year of each day of the base
    int fewest;
    int most;
    std::vector<int>& befores; ///< room for a count per year

    const double* windowBegin(int year) const { return days + spanFirst[year]; }
    const double* windowEnd(int year) const { return days + std::max(spanFirst[year], spanLast[year] + 1); }

    /// The year whose window holds `day`: its own, or a neighbour's across New Year.
    int owner(int day) const
    {
        const int year = yearOfDay[day];
        return year - (day < spanFirst[year] ? 1 : 0) + (day > spanLast[year] ? 1 : 0);
    }
};

/// The share of resampled thresholds `x` is past (`Above` it, or below it), for one day of base
/// year `ownYear`; each replicate puts another year's window in place of the own year's. Counts
/// stand in for the order statistics, so each replicate costs a few comparisons, and most days
/// are settled for all replicates at once. The caller knows that at least `from` and at most
/// `to` values of the calendar day's windows lie before x.
template <bool Above>
double ResampledShare(double x, int ownYear, ReplicateRanks& ranks, const CalendarDayWindows& day, int from, int to)
{
    const std::vector<int>& sizes = day.sizes;
    const double* all = day.all.data();
    const int n = static_cast<int>(day.all.size());
    const int fewest = day.fewest;
    const int most = day.most;
    const int ownSize = sizes[ownYear];
    const int years = static_cast<int>(sizes.size());
    const int nRest = n - ownSize;
    // Values of the rest (all without own) before x: below x (above) or at most x (below).
    auto before = [x](double v) { return Above ? v < x : v <= x; };
    int countAll = from;
    if (to - from <= 32)
    {
        for (int k = from; k < to; ++k)
            countAll += before(all[k]) ? 1 : 0;
    }
    else
    {
        countAll = static_cast<int>((Above ? std::lower_bound(all, all + n, x) : std::upper_bound(all, all + n, x)) - all);
    }
    // No value is before a NaN, nor a NaN before x: the own window's days are counted as they are.
    int count = countAll;
    for (const double *v = day.windowBegin(ownYear), *end = day.windowEnd(ownYear); v < end; ++v)
        count -= before(*v) ? 1 : 0;

    if (years < 2)
        return kMissing;
    // A replicate's sample: the rest and another year's window, found in the table by its size.
    const int sizeIndex = nRest - ranks.smallest;
    if (EnoughForThreshold(nRest + fewest, years))
    {
        // Every replicate has a threshold, whose rank grows by at most one per added value:
        // settle all replicates at once where x is far from it.
        const Rank largest = ranks.rank[sizeIndex + most];
        if (count >= largest.below + 1)
            return Above ? 1.0 : 0.0;
        if (count + most < largest.below)
            return Above ? 0.0 : 1.0;
    }

    // The rest's neighbours of x, for the replicates x is at the threshold's rank of: the
    // largest value before x and the smallest after.
    double restLower = -std::numeric_limits<double>::infinity();
    double restUpper = std::numeric_limits<double>::infinity();
    auto findNeighbours = [&]
    {
        // Walk down from the first value after x, and up from it, past the year's own values.
        for (int i = countAll - 1; i >= 0; --i)
        {
            if (day.owner(day.allDays[i]) != ownYear)
            {
                restLower = all[i];
                break;
            }
        }
        for (int i = countAll; i < n; ++i)
        {
            if (day.owner(day.allDays[i]) != ownYear)
            {
                restUpper = all[i];
                break;
            }
        }
    };

    // Each year's window values before x, counted on the shorter side of x in `all`.
    std::vector<int>& befores = day.befores;
    if (countAll <= n - countAll)
    {
        std::fill(befores.begin(), befores.end(), 0);
        for (int k = 0; k < countAll; ++k)
            ++befores[day.owner(day.allDays[k])];
    }
    else
    {
        std::copy(sizes.begin(), sizes.end(), befores.begin());
        for (int k = countAll; k < n; ++k)
            --befores[day.owner(day.allDays[k])];
    }

    // Each other year's replicate, where it has a threshold, by the values before x against the
    // threshold's rank: counted in a loop without a branch or a store (the own year taken with
    // the others and then taken out again), then, if x is at the rank of any, those years in a
    // second such loop.
    const int* belowOf = nullptr;
    const int* countsOf = nullptr;
    ranks.ofYears(ownSize, sizes, belowOf, countsOf);
    auto pastOf = [&](int year)
    {
        const int counted = count + befores[year];
        return countsOf[year] & ((Above ? counted > belowOf[year] : counted < belowOf[year]) ? 1 : 0);
    };
    auto atRankOf = [&](int year) { return countsOf[year] & (count + befores[year] == belowOf[year] ? 1 : 0); };
    int valid = -countsOf[ownYear];
    int past = -pastOf(ownYear);
    int atRanks = -atRankOf(ownYear);
    for (int year = 0; year < years; ++year)
    {
        valid += countsOf[year];
        past += pastOf(year);
        atRanks += atRankOf(year);
    }
    if (atRanks > 0)
    {
        // x at the threshold's rank: the threshold lies between the replicate's neighbours of x,
        // its largest value before x and its smallest after. The other year's window is part of
        // the rest already, so those are the rest's own neighbours, whichever year it is: only
        // the rank's fraction, which turns on the window's size, tells the replicates apart.
        findNeighbours();
        int pastOfSize[ReplicateRanks::kWindowSizes] = {};
        for (int size = fewest; size <= most; ++size)
        {
            // Above, x is above the threshold when it lies below x; below, x is below it when it
            // lies above x, which it can only do between two values.
            const Rank rank = ranks.rank[sizeIndex + size];
            const double threshold = Between(restLower, restUpper, rank.fraction);
            pastOfSize[size] = (Above ? x > threshold : rank.fraction > 0.0 && x < threshold) ? 1 : 0;
        }
        past -= atRankOf(ownYear) & pastOfSize[ownSize];
        for (int year = 0; year < years; ++year)
            past += atRankOf(year) & pastOfSize[sizes[year]];
    }
    return valid == 0 ? kMissing : static_cast<double>(past) / valid;
}

/// What one day gives an index: whether it has what the index needs, and its contribution.
struct DayValue
{
    bool present = false;
    double value = 0.0;
};

/// Sums, extremes and counts of the days of one month or year.
struct Tally
{
    int lacking = 0;  ///< days without what the index needs
    int present = 0;
    double sum = 0.0;
    double extreme = kMissing;
    double extremeDay = kMissing;
};

constexpr int kMonthLackingAllowed = 3;
constexpr int kYearLackingAllowed = 15;

/// Calls visit(day, calendarDay) for each day of the columns in order: its index, and the day
/// of a common year it counts as (29 February as 28 February).
template <class Visit> void ForEachDay(const DailyColumns& columns, Visit visit)
{
    int day = 0;
    for (int year = columns.firstYear; year <= columns.lastYear; ++year)
    {
        const bool leap = IsLeap(year);
        for (int ofYear = 0; ofYear < 365 + (leap ? 1 : 0); ++ofYear, ++day)
            visit(day, leap && ofYear >= 59 ? ofYear - 1 : ofYear);
    }
}

/// The tallies of each month of the columns, of what dayOf(day, calendarDay) says each day
/// gives; with `extremes`, the highest (or else lowest) value and its day.
template <class DayOf>
std::vector<Tally> MonthTallies(const DailyColumns& columns, bool extremes, bool highest, DayOf dayOf)
{
    std::vector<Tally> tallies(static_cast<std::size_t>(columns.lastYear - columns.firstYear + 1) * 12);
    int day = 0;
    Tally* tally = tallies.data();
    for (int year = columns.firstYear; year <= columns.lastYear; ++year)
    {
        const bool leap = IsLeap(year);
        for (int month = 0; month < 12; ++month, ++tally)
        {
            const int end = day + kMonthStarts[month + 1] - kMonthStarts[month] + (leap && month == 1 ? 1 : 0);
            // The month's days count on from its first day's place in a common year, 29 February
            // as 28 February.
            const int calendarStart = kMonthStarts[month] - day;
            Tally days{}; // kept apart from the values while it is added up
            for (; day < end; ++day)
            {
                const DayValue v = dayOf(day, std::min(calendarStart + day, kMonthStarts[month + 1] - 1));
                if (!v.present)
                {
                    ++days.lacking;
                    continue;
                }
                ++days.present;
                days.sum += v.value;
                if (extremes && (std::isnan(days.extreme) || (highest ? v.value > days.extreme : v.value < days.extreme)))
                {
                    days.extreme = v.value;
                    days.extremeDay = columns.dayNumbers[day];
                }
            }
            *tally = days;
        }
    }
    return tallies;
}

/// Day indices of the runs of at least `shortest` days in a row whose `in(day)` holds, within
/// [begin, end): calls mark(day) for each day in such a run.
template <class In, class Mark> void ForEachRunDay(int begin, int end, int shortest, In in, Mark mark)
{
    int runStart = begin;
    for (int day = begin; day <= end; ++day)
    {
        if (day < end && in(day))
            continue;
        if (day - runStart >= shortest)
            for (int k = runStart; k < day; ++k)
                mark(k);
        runStart = day + 1;
    }
}

/// First day in [from, end) starting `length` days in a row whose `in(day)` holds; -1 for none.
template <class In> int FirstRun(int from, int end, int length, In in)
{
    int run = 0;
    for (int day = from; day < end; ++day)
    {
        run = in(day) ? run + 1 : 0;
        if (run == length)
            return day - length + 1;
    }
    return -1;
}

/// The growing season of one year: NaN when the year has no value.
double GrowingSeason(const DailyColumns& columns, int year)
{
    const std::vector<double>& tg = columns.tg;
    const int start = columns.yearStart(year);
    const int end = start + DaysOfYear(year);
    const int first = FirstRun(start, end, 6, [&](int d) { return tg[d] > 5.0; });
    if (first < 0)
        return 0.0;
    // The end is looked for in runs starting after 1 July, and after the season began.
    const int july2 = start + DayOfYear(6, 2, year);
    const int last = FirstRun(std::max(july2, first + 1), end, 6, [&](int d) { return tg[d] < 5.0; });
    return last < 0 ? end - first : last - first;
}

} // namespace

void UseBitCountInstruction(bool use) { gBitCountInstruction = use; }

const ClimateIndexInfo& IndexInfo(ClimateIndex index) { return kIndices[static_cast<int>(index)]; }

bool IndexOfCode(const std::string& code, ClimateIndex& index)
{
    for (const ClimateIndexInfo& info : kIndices)
    {
        if (code == info.code)
        {
            index = info.index;
            return true;
        }
    }
    return false;
}

const char* UnitText(IndexUnit unit)
{
    switch (unit)
    {
    case IndexUnit::Days:
        return "days";
    case IndexUnit::PercentOfDays:
        return "% of days";
    default:
        return "\xC2\xB0" "C";
    }
}

std::string SeriesUnit(const obTimeSeries& series)
{
    const auto* index = dynamic_cast<const obIndexSeries*>(&series);
    return UnitText(index != nullptr ? index->unit() : IndexUnit::DegreesCelsius);
}

std::string CommonUnit(const std::vector<const obTimeSeries*>& series)
{
    std::string common;
    for (const obTimeSeries* one : series)
    {
        const std::string unit = SeriesUnit(*one);
        if (!common.empty() && unit != common)
            return "mixed units";
        common = unit;
    }
    return common.empty() ? UnitText(IndexUnit::DegreesCelsius) : common;
}

int DailyColumns::yearStart(int year) const { return DaysBetweenYears(firstYear, year); }

const std::vector<double>& DailyColumns::column(IndexInput input) const
{
    switch (input)
    {
    case IndexInput::TN:
        return tn;
    case IndexInput::TG:
        return tg;
    default:
        return tx;
    }
}

int CalendarDay(int monthIndex, int day, int year)
{
    const int ofYear = DayOfYear(monthIndex, day, year);
    return IsLeap(year) && ofYear >= 59 ? ofYear - 1 : ofYear;
}

namespace
{

/// Columns of the years firstYear to lastYear without values.
void StartColumns(DailyColumns& columns, int firstYear, int lastYear)
{
    columns.firstYear = firstYear;
    columns.lastYear = lastYear;
    const int count = columns.yearStart(lastYear + 1);
    for (std::vector<double>* column : {&columns.tx, &columns.tn, &columns.tg, &columns.dayNumbers})
        column->assign(count, kMissing);
}

/// A point's value on day `index` of `values` (a column of `columns`): the first point of a
/// day counts.
void PutFirst(DailyColumns& columns, double* values, int index, const obPoint& point)
{
    if (std::isnan(values[index]))
    {
        values[index] = point.y;
        if (std::isnan(columns.dayNumbers[index]))
            columns.dayNumbers[index] = point.x;
    }
}

/// TG where it has no value: the mean of TX and TN where both are there.
void MeanWhereMissing(DailyColumns& columns)
{
    for (std::size_t index = 0; index < columns.tg.size(); ++index)
        if (std::isnan(columns.tg[index]))
            columns.tg[index] = (columns.tx[index] + columns.tn[index]) / 2; // NaN unless both
}

} // namespace

namespace
{

/// MakeDailyColumns for points in any order.
DailyColumns DailyColumnsInAnyOrder(const obTimeSeries* tx, const obTimeSeries* tn, const obTimeSeries* tg)
{
    DailyColumns columns;
    // Each point's local date as days from 1 January of year 1, worked out once.
    std::vector<long> days[3];
    const obTimeSeries* series[3] = {tx, tn, tg};
    StoredDayCalendar calendar;
    int firstYear = std::numeric_limits<int>::max();
    int lastYear = std::numeric_limits<int>::min();
    for (int s = 0; s < 3; ++s)
    {
        if (series[s] == nullptr)
            continue;
        days[s].reserve(series[s]->size());
        int year = 0;
        long yearStart = 0;
        for (const obPoint& point : *series[s])
        {
            const LocalDate date = calendar.date(point.x);
            if (date.year != year || days[s].empty())
            {
                year = date.year;
                yearStart = DaysBeforeYear(year);
                firstYear = std::min(firstYear, year);
                lastYear = std::max(lastYear, year);
            }
            days[s].push_back(yearStart + DayOfYear(date.monthIndex, date.day, date.year));
        }
    }
    if (firstYear > lastYear)
        return columns;
    StartColumns(columns, firstYear, lastYear);
    const long first = DaysBeforeYear(firstYear);
    std::vector<double>* targets[3] = {&columns.tx, &columns.tn, &columns.tg};
    for (int s = 0; s < 3; ++s)
    {
        if (series[s] == nullptr)
            continue;
        auto point = series[s]->begin();
        for (long day : days[s])
            PutFirst(columns, targets[s]->data(), static_cast<int>(day - first), *point++);
    }
    MeanWhereMissing(columns);
    return columns;
}

} // namespace


DailyColumns MakeDailyColumns(const obTimeSeries* tx, const obTimeSeries* tn, const obTimeSeries* tg)
{
    // Points come in time order: the first and last give the years, and each point goes to its
    // day as its date is worked out. A point outside those years shows another order.
    const obTimeSeries* series[3] = {tx, tn, tg};
    StoredDayCalendar calendar;
    int firstYear = std::numeric_limits<int>::max();
    int lastYear = std::numeric_limits<int>::min();
    for (const obTimeSeries* one : series)
    {
        if (one == nullptr || one->size() == 0)
            continue;
        for (const int year : {calendar.date(one->begin()->x).year, calendar.date((one->end() - 1)->x).year})
        {
            firstYear = std::min(firstYear, year);
            lastYear = std::max(lastYear, year);
        }
    }
    DailyColumns columns;
    if (firstYear > lastYear)
        return columns;
    StartColumns(columns, firstYear, lastYear);
    const int count = columns.days();
    // A point's place in the columns: its local day less that of 1 January of the first year.
    const long long firstDay = DaysBeforeYear(firstYear) - DaysBeforeYear(1970);
    std::vector<double>* targets[3] = {&columns.tx, &columns.tn, &columns.tg};
    for (int s = 0; s < 3; ++s)
    {
        if (series[s] == nullptr)
            continue;
        double* values = targets[s]->data();
        for (const obPoint& point : *series[s])
        {
            const long long index = calendar.localDay(point.x) - firstDay;
            if (index < 0 || index >= count)
                return DailyColumnsInAnyOrder(tx, tn, tg);
            PutFirst(columns, values, static_cast<int>(index), point);
        }
    }
    if (tx != nullptr && tn != nullptr) // otherwise no day has both
        MeanWhereMissing(columns);
    return columns;
}

double QuantileType8(const std::vector<double>& sorted, double p)
{
    const int n = static_cast<int>(sorted.size());
    if (n == 0)
        return kMissing;
    const Rank rank = RankOf(n, p);
    return Between(sorted[rank.below - 1], rank.fraction == 0.0 ? 0.0 : sorted[rank.below], rank.fraction);
}

int PercentileBase::thresholdDays() const
{
    int days = 0;
    for (size_t d = 0; d < low.size(); ++d)
        days += !std::isnan(low[d]) && !std::isnan(high[d]) ? 1 : 0;
    return days;
}

PercentileBase MakePercentileBase(const DailyColumns& columns, const std::vector<double>& values, int firstYear,
                                  int lastYear)
{
    PercentileBase base;
    base.firstYear = firstYear;
    base.lastYear = lastYear;
    const int years = lastYear - firstYear + 1;
    int baseDays = 0;
    for (int y = firstYear; y <= lastYear; ++y)
        baseDays += DaysOfYear(y);
    base.belowInBase.assign(baseDays, kMissing);
    base.aboveInBase.assign(baseDays, kMissing);
    std::vector<int> baseYearStarts(years + 1, 0);
    for (int i = 0; i < years; ++i)
        baseYearStarts[i + 1] = baseYearStarts[i] + DaysOfYear(firstYear + i);

    // The base's days in a row, NaN outside the columns: each year's window is a run of them.
    // Where the base lies within the columns' years, that is the column itself.
    std::vector<double> padded;
    const double* days = nullptr;
    if (columns.firstYear <= firstYear && lastYear <= columns.lastYear)
        days = values.data() + columns.yearStart(firstYear);
    else
    {
        padded.reserve(baseDays);
        for (int year = firstYear; year <= lastYear; ++year)
        {
            if (year < columns.firstYear || year > columns.lastYear)
            {
                padded.insert(padded.end(), DaysOfYear(year), kMissing);
                continue;
            }
            const auto from = values.begin() + columns.yearStart(year);
            padded.insert(padded.end(), from, from + DaysOfYear(year));
        }
        days = padded.data();
    }
    std::vector<char> leap(years);
    for (int i = 0; i < years; ++i)
        leap[i] = IsLeap(firstYear + i);

    // The values of all windows of the calendar day in order, with the day each came from.
    // Every value of the base has its place in one order of them all; a calendar day's windows
    // are a set of places, kept as bits, from which the lowest and highest values the day needs
    // are read in order. From one calendar day to the next a window loses its first days and
    // gains days at its end: a bit each.
    const ValueOrder order = OrderValues(days, baseDays);
    PlaceSet present(order);
    std::vector<double> all;
    std::vector<int> allDays;
    std::vector<int> spanFirst(years, 0);
    std::vector<int> spanLast(years, -1);
    std::vector<int> sizes(years); // the values in each base year's window
    std::vector<int> befores(years);
    std::vector<int> lowRanksByYear[2];
    std::vector<int> highRanksByYear[2];
    std::vector<int> yearOfDay(baseDays);
    for (int i = 0; i < years; ++i)
        std::fill(yearOfDay.begin() + baseYearStarts[i], yearOfDay.begin() + baseYearStarts[i + 1], i);
    // The values of `all` that settle a day: at or past lowPast it is not below any replicate's
    // 10th percentile, below lowShort it is below all; likewise above highPast and at or below
    // highShort for the 90th.
    struct Settled
    {
        double lowPast = kMissing;
        double lowShort = kMissing;
        double highPast = kMissing;
        double highShort = kMissing;
        // Where a day not settled by them lies: the values of `all` before it are at least
        // the first and at most the second.
        int lowFrom = 0;
        int lowTo = 0;
        int highFrom = 0;
        int highTo = 0;
    };
    Settled settledBy[8];
    // A base day to be worked out with the resampling: where it lies among the base's days, and
    // its base year. Room for each year's day and its 29 February.
    struct Pending
    {
        int at;
        int year;
    };
    std::vector<Pending> lowPending(2 * years);
    std::vector<Pending> highPending(2 * years);
    double* below = base.belowInBase.data();
    double* above = base.aboveInBase.data();
    WindowPlaces previous[2] = {WindowPlaces(0, false), WindowPlaces(0, true)}; // of the calendar day before
    for (int calendarDay = 0; calendarDay < 365; ++calendarDay)
    {
        int most = 0;
        int fewest = std::numeric_limits<int>::max();
        int n = 0;
        // Each year's window, cut at the ends of the base period (empty, first > last, where it
        // lies wholly outside).
        const WindowPlaces places[2] = {WindowPlaces(calendarDay, false), WindowPlaces(calendarDay, true)};
        PlaceSet::Reach reach;
        // Mostly every window loses its first day and gains the one after its last: where both
        // kinds of year's places move on by a day and the ends of the base cut neither the first
        // year's window of the day before nor the last year's of this day.
        bool slides = calendarDay > 0 && years > 0;
        for (int kind = 0; kind < 2; ++kind)
            slides = slides && places[kind].open == previous[kind].open + 1 &&
                     places[kind].close == previous[kind].close + 1;
        slides = slides && previous[leap[0] ? 1 : 0].open >= 0 &&
                 baseYearStarts[years - 1] + places[leap[years - 1] ? 1 : 0].close <= baseDays - 1;
        previous[0] = places[0];
        previous[1] = places[1];
        for (int i = 0; slides && i < years; ++i)
        {
            const int first = spanFirst[i] + 1;
            const int last = spanLast[i] + 1;
            int size = sizes[i];
            size -= present.mark(first - 1, false, reach);
            size += present.mark(last, true, reach);
            sizes[i] = size;
            spanFirst[i] = first;
            spanLast[i] = last;
            most = std::max(most, size);
            fewest = std::min(fewest, size);
            n += size;
        }
        for (int i = 0; !slides && i < years; ++i)
        {
            const WindowPlaces& inYear = places[leap[i] ? 1 : 0];
            const int first = std::max(0, baseYearStarts[i] + inYear.open);
            const int last = std::min(baseDays - 1, baseYearStarts[i] + inYear.close);
            int size = sizes[i];
            if (first == spanFirst[i] + 1 && last == spanLast[i] + 1 && first <= last)
            {
                // Mostly the window loses a day and gains the next.
                size -= present.mark(first - 1, false, reach);
                size += present.mark(last, true, reach);
            }
            else
            {
                for (int day = spanFirst[i]; day < first && day <= spanLast[i]; ++day)
                    size -= present.mark(day, false, reach);
                for (int day = std::max(first, spanLast[i] + 1); day <= last; ++day)
                    size += present.mark(day, true, reach);
            }
            sizes[i] = size;
            spanFirst[i] = first;
            spanLast[i] = last;
            most = std::max(most, size);
            fewest = std::min(fewest, size);
            n += size;
        }
        // The values of `all` that are read below: where every replicate has a threshold and
        // the sample is large, only those around the thresholds' ranks (see ResampledShare,
        // which counts on the shorter side of x), otherwise all of them.
        int lowEnd = n;
        int highStart = n;
        if (years >= 2 && EnoughForThreshold(n - most + fewest, years))
        {
            const int lowRank = RankOf(n + most, 0.1).below;
            const int highRank = RankOf(n, 0.9).below;
            if (2 * (lowRank + most) <= n && 2 * (highRank - most) > n && lowRank + 2 * most + 2 < highRank - 2 * most - 2)
            {
                lowEnd = lowRank + 2 * most + 2;
                highStart = highRank - 2 * most - 2;
            }
        }
        present.widen(reach);
        present.read(n, lowEnd, highStart, all, allDays);
        const bool enough = n > 0 && EnoughForThreshold(n, years);
        base.low[calendarDay] = enough ? QuantileType8(all, 0.1) : kMissing;
        base.high[calendarDay] = enough ? QuantileType8(all, 0.9) : kMissing;

        // The base days of this calendar day, each year's own against the others' replicates.
        ReplicateRanks lowRanks(n, fewest, most, years, 0.1, lowRanksByYear[0], lowRanksByYear[1]);
        ReplicateRanks highRanks(n, fewest, most, years, 0.9, highRanksByYear[0], highRanksByYear[1]);
        const CalendarDayWindows windowsOfDay{all,      allDays,   days,   sizes, spanFirst,
                                              spanLast, yearOfDay, fewest, most,  befores};
        // Where every replicate has a threshold, a day whose value lies far enough below or above
        // the thresholds' ranks is settled by two values of `all` (see ResampledShare: the rest
        // without the own window has at least as many values before x as `all` less the own
        // window, and at most as many as `all`; x itself is one of the own window's values,
        // before x on the low side and not on the high one, which narrows either by one). By the
        // own window's size; NaN where none settles.
        for (int own = fewest; own <= most; ++own)
        {
            Settled& settled = settledBy[own];
            settled = Settled{};
            settled.lowTo = n;
            settled.highTo = n;
            if (years < 2 || !EnoughForThreshold(n - own + fewest, years))
                continue;
            const int lowRank = lowRanks.rank[2 * most - own].below;
            const int highRank = highRanks.rank[2 * most - own].below;
            auto at = [&](int k) { return k >= 0 && k < n ? all[k] : kMissing; };
            settled.lowPast = at(lowRank + own);
            settled.lowShort = at(lowRank - most);
            settled.highPast = at(highRank + own - 1);
            settled.highShort = at(highRank - most - 1);
            settled.lowFrom = std::clamp(lowRank - most, 0, n);
            settled.lowTo = std::clamp(lowRank + own, 0, n);
            settled.highFrom = std::clamp(highRank - most, 0, n);
            settled.highTo = std::clamp(highRank + own, 0, n);
        }
        // Most days are settled by the two values either way: written without a branch, and the
        // others (a few of each calendar day) listed to be worked out after.
        int lows = 0;
        int highs = 0;
        // By past + 2 * short: the share, past taking precedence, NaN for neither.
        static const double kBelow[4] = {kMissing, 0.0, 1.0, 0.0};
        static const double kAbove[4] = {kMissing, 1.0, 0.0, 1.0};
        auto settle = [&](int at, int year, const Settled& settled)
        {
            const double x = days[at];
            const bool has = x == x;
            const int low = (settled.lowPast <= x ? 1 : 0) + (settled.lowShort > x ? 2 : 0);
            below[at] = kBelow[low];
            lowPending[lows] = Pending{at, year};
            lows += has && low == 0 ? 1 : 0;
            const int high = (settled.highPast < x ? 1 : 0) + (settled.highShort >= x ? 2 : 0);
            above[at] = kAbove[high];
            highPending[highs] = Pending{at, year};
            highs += has && high == 0 ? 1 : 0;
        };
        // The day itself, and in a leap year 29 February after 28 February: the day's place in
        // a common year and in a leap one.
        const int inYear[2] = {calendarDay, calendarDay + (calendarDay > 58 ? 1 : 0)};
        for (int i = 0; i < years; ++i)
        {
            const int at = baseYearStarts[i] + inYear[leap[i] ? 1 : 0];
            settle(at, i, settledBy[sizes[i]]);
        }
        if (calendarDay == 58)
            for (int i = 0; i < years; ++i)
                if (leap[i])
                    settle(baseYearStarts[i] + 59, i, settledBy[sizes[i]]);
        for (int k = 0; k < lows; ++k)
        {
            const Pending& day = lowPending[k];
            const Settled& settled = settledBy[sizes[day.year]];
            below[day.at] =
                ResampledShare<false>(days[day.at], day.year, lowRanks, windowsOfDay, settled.lowFrom, settled.lowTo);
        }
        for (int k = 0; k < highs; ++k)
        {
            const Pending& day = highPending[k];
            const Settled& settled = settledBy[sizes[day.year]];
            above[day.at] =
                ResampledShare<true>(days[day.at], day.year, highRanks, windowsOfDay, settled.highFrom, settled.highTo);
        }
    }
    return base;
}

IndexSteps ComputeIndex(ClimateIndex index, bool monthly, const DailyColumns& columns, const PercentileBase* base)
{
    const ClimateIndexInfo& info = IndexInfo(index);
    monthly = monthly && info.monthly;
    IndexSteps result;
    result.steps.unit = monthly ? ClimateSteps::Months : ClimateSteps::Years;
    if (columns.days() == 0)
        return result;
    const int years = columns.lastYear - columns.firstYear + 1;
    const std::vector<double>& values = columns.column(info.input);
    const bool highest = index == ClimateIndex::TXx || index == ClimateIndex::TNx;
    const bool lowest = index == ClimateIndex::TXn || index == ClimateIndex::TNn;

    // What each day gives, by index: present, and the value to sum or to take the extreme of.
    std::vector<Tally> monthTallies;
    auto tally = [&](auto dayOf) { monthTallies = MonthTallies(columns, highest || lowest, highest, dayOf); };
    switch (index)
    {
    case ClimateIndex::FD:
    case ClimateIndex::ID:
        tally([&](int day, int) { return DayValue{!std::isnan(values[day]), values[day] < 0.0 ? 1.0 : 0.0}; });
        break;
    case ClimateIndex::SU:
        tally([&](int day, int) { return DayValue{!std::isnan(values[day]), values[day] > 25.0 ? 1.0 : 0.0}; });
        break;
    case ClimateIndex::TR:
        tally([&](int day, int) { return DayValue{!std::isnan(values[day]), values[day] > 20.0 ? 1.0 : 0.0}; });
        break;
    case ClimateIndex::DTR:
        tally(
            [&](int day, int)
            {
                const double range = columns.tx[day] - columns.tn[day];
                return DayValue{!std::isnan(range), range};
            });
        break;
    case ClimateIndex::GSL:
    case ClimateIndex::TXx:
    case ClimateIndex::TNx:
    case ClimateIndex::TXn:
    case ClimateIndex::TNn:
        tally([&](int day, int) { return DayValue{!std::isnan(values[day]), values[day]}; });
        break;
    default:
    {
        // Percentile indices: past the calendar day's threshold, a share of the resampled
        // thresholds inside the base period (but for spells, which take the thresholds).
        if (base == nullptr)
        {
            tally([](int, int) { return DayValue{}; });
            break;
        }
        const bool spells = index == ClimateIndex::WSDI || index == ClimateIndex::CSDI;
        const bool above = index == ClimateIndex::TN90p || index == ClimateIndex::TX90p || index == ClimateIndex::WSDI;
        const std::array<double, 365>& thresholds = above ? base->high : base->low;
        const std::vector<double>& inBase = above ? base->aboveInBase : base->belowInBase;
        // The base's first day among the columns' days, and its last after it.
        const int baseFirst = DaysBetweenYears(columns.firstYear, base->firstYear);
        const int baseEnd = DaysBetweenYears(columns.firstYear, base->lastYear + 1);
        auto past = [&, spells, above, baseFirst, baseEnd](int day, int calendarDay)
        {
            const double v = values[day];
            if (std::isnan(v))
                return DayValue{};
            if (!spells && day >= baseFirst && day < baseEnd)
            {
                const double share = inBase[day - baseFirst];
                return DayValue{!std::isnan(share), share};
            }
            const double threshold = thresholds[calendarDay];
            if (std::isnan(threshold))
                return DayValue{};
            return DayValue{true, (above ? v > threshold : v < threshold) ? 1.0 : 0.0};
        };
        if (!spells)
        {
            tally(past);
            break;
        }
        // Days in runs of 6 or more past the threshold, looked for within each calendar year:
        // per day 1 where it has what the index needs, 2 where it is past the threshold, 3 in a run.
        std::vector<char> daily(columns.days());
        ForEachDay(columns,
                   [&](int day, int calendarDay)
                   {
                       const DayValue v = past(day, calendarDay);
                       daily[day] = static_cast<char>(v.present ? (v.value > 0.0 ? 2 : 1) : 0);
                   });
        for (int year = columns.firstYear; year <= columns.lastYear; ++year)
        {
            const int start = columns.yearStart(year);
            ForEachRunDay(
                start, start + DaysOfYear(year), 6, [&](int d) { return daily[d] >= 2; }, [&](int d) { daily[d] = 3; });
        }
        tally([&](int day, int) { return DayValue{daily[day] != 0, daily[day] == 3 ? 1.0 : 0.0}; });
        break;
    }
    }

    const bool mean = info.unit != IndexUnit::Days; // DTR and the shares; the extremes take their own
    const int steps = monthly ? years * 12 : years;
    result.steps.first = monthly ? columns.firstYear * 12 : columns.firstYear;

    auto valueOf = [&](const Tally& tally)
    {
        if (highest || lowest)
            return tally.extreme;
        if (mean)
            return tally.present == 0 ? kMissing : tally.sum / tally.present * (info.unit == IndexUnit::PercentOfDays ? 100.0 : 1.0);
        return tally.sum;
    };
    result.steps.values.reserve(steps);
    result.steps.x = monthly ? MonthMiddleDayNumbers(columns.firstYear, columns.lastYear)
                             : MidYearDayNumbers(columns.firstYear, columns.lastYear);
    for (int year = columns.firstYear; year <= columns.lastYear; ++year)
    {
        Tally yearTally;
        bool monthMissing = false;
        for (int month = 0; month < 12; ++month)
        {
            const Tally& tally = monthTallies[(year - columns.firstYear) * 12 + month];
            const bool missing = tally.lacking > kMonthLackingAllowed;
            monthMissing = monthMissing || missing;
            if (monthly)
            {
                result.steps.values.push_back(missing ? kMissing : valueOf(tally));
                result.days.push_back(missing || !(highest || lowest) ? kMissing : tally.extremeDay);
                continue;
            }
            yearTally.lacking += tally.lacking;
            yearTally.present += tally.present;
            yearTally.sum += tally.sum;
            if (!std::isnan(tally.extreme) &&
                (std::isnan(yearTally.extreme) || (highest && tally.extreme > yearTally.extreme) ||
                 (lowest && tally.extreme < yearTally.extreme)))
            {
                yearTally.extreme = tally.extreme;
                yearTally.extremeDay = tally.extremeDay;
            }
        }
        if (monthly)
            continue;
        const bool missing = monthMissing || yearTally.lacking > kYearLackingAllowed;
        double value = missing ? kMissing : valueOf(yearTally);
        if (!missing && index == ClimateIndex::GSL)
            value = GrowingSeason(columns, year);
        result.steps.values.push_back(value);
        result.days.push_back(missing || !(highest || lowest) ? kMissing : yearTally.extremeDay);
    }
    return result;
}
