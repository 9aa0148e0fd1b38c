/*
 * Turns a station's daily temperature columns into the series of an index entry, or into the
 * reason why there is none. An entry's columns are read through the caller's callback, and
 * IndexRefusal and IndexSeries then look up a shared record of the combined columns and percentile
 * bases. Checking an entry and then making it therefore works out a base once, as long as the
 * callback hands out the same living objects. The records are plain static state with no lock, so
 * calls belong on one thread.
 */
#include "IndexSeries.h"

#include "ClimateIndices.h"

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace
{

// TXandTN falls to "TAX" here, so a message about both columns has to name them itself, as
// IndexRefusal does.
const char* ComponentOf(IndexInput input)
{
    return input == IndexInput::TN ? "TAN" : input == IndexInput::TG ? "TAM" : "TAX";
}

/// One station's inputs as read, and what was made of them. Entries go when their values do.
struct Made
{
    // Weak, so that a record does not keep a station's values in memory after their owner lets go
    // of them.
    std::weak_ptr<const obTimeSeries> tx, tn, tg;
    // These addresses are compared, never followed. An expired weak pointer cannot tell an input
    // that was null from one since freed; the address can.
    const obTimeSeries* read[3] = {nullptr, nullptr, nullptr}; ///< tx, tn, tg as they were
    std::shared_ptr<const DailyColumns> columns;
    /// Percentile bases by component and period.
    std::map<std::tuple<IndexInput, int, int>, std::shared_ptr<const PercentileBase>> bases;
};

// A reference into this vector holds only until the next call of Record, which may erase records
// or move them as the vector grows.
std::vector<Made>& Kept()
{
    static std::vector<Made> kept;
    return kept;
}

struct Inputs
{
    std::shared_ptr<const obTimeSeries> tx, tn, tg;
};

// Columns the index does not need stay null, and null counts in the lookup: where a station has
// both, a TX index (TAX, null, null) and a TXandTN index (TAX, TAN, null) get separate records. TG
// asks for three, since TAX and TAN together can serve where TAM has no values.
Inputs Read(const DataSource& source, const ComponentValues& values)
{
    const ClimateIndexInfo& info = IndexInfo(*source.index);
    Inputs inputs;
    const bool high = info.input != IndexInput::TN;
    const bool low = info.input != IndexInput::TX;
    if (high)
        inputs.tx = values("TAX");
    if (low)
        inputs.tn = values("TAN");
    if (info.input == IndexInput::TG)
        inputs.tg = values("TAM");
    return inputs;
}

bool HasValues(const std::shared_ptr<const obTimeSeries>& series) { return series && series->size() > 0; }

/// The kept record of these inputs, made afresh where the values were read again.
Made& Record(const Inputs& inputs)
{
    std::vector<Made>& kept = Kept();
    // The same values: the same series, still alive (another may live where a freed one did).
    auto same = [](const std::weak_ptr<const obTimeSeries>& kept, const obTimeSeries* read,
                   const std::shared_ptr<const obTimeSeries>& now)
    { return read == now.get() && (now == nullptr || !kept.expired()); };
    // A record goes when none of its inputs lives. One with a single dead input stays for now but
    // cannot match, because a non-null input must be both the same address and alive.
    for (auto it = kept.begin(); it != kept.end();)
    {
        // What was made of values read again, or no longer used, goes.
        if (it->tx.expired() && it->tn.expired() && it->tg.expired())
        {
            it = kept.erase(it);
            continue;
        }
        if (same(it->tx, it->read[0], inputs.tx) && same(it->tn, it->read[1], inputs.tn) &&
            same(it->tg, it->read[2], inputs.tg))
            return *it;
        ++it;
    }
    Made made;
    made.read[0] = inputs.tx.get();
    made.read[1] = inputs.tn.get();
    made.read[2] = inputs.tg.get();
    made.tx = inputs.tx;
    made.tn = inputs.tn;
    made.tg = inputs.tg;
    made.columns = std::make_shared<const DailyColumns>(MakeDailyColumns(inputs.tx.get(), inputs.tn.get(), inputs.tg.get()));
    kept.push_back(std::move(made));
    return kept.back();
}

long basesMade = 0;

std::shared_ptr<const PercentileBase> BaseOf(Made& made, IndexInput input, int first, int last)
{
    // A new key starts as an empty pointer, which marks a base still to be made. An unusable base
    // is kept too, so asking again about a refused period does not work it out again.
    auto& base = made.bases[{input, first, last}];
    if (!base)
    {
        base = std::make_shared<const PercentileBase>(
            MakePercentileBase(*made.columns, made.columns->column(input), first, last));
        ++basesMade;
    }
    return base;
}

} // namespace

long PercentileBasesMade() { return basesMade; }

std::vector<std::string> ComponentsRead(const DataSource& source)
{
    if (!source.index)
        return {source.component};
    // Must name the components that Read asks for; the default case is TG, with three.
    switch (IndexInfo(*source.index).input)
    {
    case IndexInput::TX:
        return {"TAX"};
    case IndexInput::TN:
        return {"TAN"};
    case IndexInput::TXandTN:
        return {"TAX", "TAN"};
    default:
        return {"TAX", "TAN", "TAM"};
    }
}

bool IndexApplies(const DataSource& source, const ComponentValues& values)
{
    if (!source.index)
        return false;
    const Inputs inputs = Read(source, values);
    switch (IndexInfo(*source.index).input)
    {
    case IndexInput::TX:
        return HasValues(inputs.tx);
    case IndexInput::TN:
        return HasValues(inputs.tn);
    case IndexInput::TXandTN:
        return HasValues(inputs.tx) && HasValues(inputs.tn);
    default:
        return HasValues(inputs.tg) || (HasValues(inputs.tx) && HasValues(inputs.tn));
    }
}

std::string IndexRefusal(const DataSource& source, const ComponentValues& values)
{
    if (!source.index)
        return "";
    const ClimateIndexInfo& info = IndexInfo(*source.index);
    if (!IndexApplies(source, values))
        return source.station + ": no daily " +
               (info.input == IndexInput::TXandTN ? std::string("TAX and TAN")
                : info.input == IndexInput::TG    ? std::string("TAM, or TAX and TAN")
                                                  : std::string(ComponentOf(info.input))) +
               " values for " + info.name + ".";
    if (!info.percentile)
        return "";
    Made& made = Record(Read(source, values));
    if (BaseOf(made, info.input, source.baseFrom, source.baseTo)->usable())
        return "";
    return source.station + ": too few " + ComponentOf(info.input) + " values in " + std::to_string(source.baseFrom) +
           "-" + std::to_string(source.baseTo) + " for a threshold on most calendar days.";
}

std::unique_ptr<obTimeSeries> IndexSeries(const DataSource& source, const ComponentValues& values)
{
    if (!source.index || !IndexApplies(source, values))
        return nullptr;
    const ClimateIndexInfo& info = IndexInfo(*source.index);
    // IndexApplies has read the columns already and this reads them again, so the callback runs
    // twice for each component.
    Made& made = Record(Read(source, values));
    std::shared_ptr<const PercentileBase> base;
    if (info.percentile)
    {
        base = BaseOf(made, info.input, source.baseFrom, source.baseTo);
        if (!base->usable())
            return nullptr;
    }
    IndexSteps index = ComputeIndex(info.index, source.indexMonthly, *made.columns, base.get());
    const std::string unit = UnitText(info.unit);
    // Smoothing comes before the trend, so an entry with both gets its line fitted to the running
    // means.
    if (source.runningCount != 0)
        index.steps = RunningMeanByCount(index.steps, source.runningCount);
    auto series = std::make_unique<obIndexSeries>(source.ReadableName(), info.unit);
    if (source.trend)
    {
        const std::optional<TrendFigures> trend = Trend(index.steps);
        if (!trend)
            return nullptr;
        series = std::make_unique<obIndexSeries>(source.ReadableName() + " " + trend->text(unit), info.unit);
        AppendTrendLine(*trend, index.steps, *series);
        series->set_key(source.Key());
        return series;
    }
    // A running mean mixes several steps, so its values no longer belong to a single day.
    const bool days = info.extreme && source.runningCount == 0;
    for (size_t i = 0; i < index.steps.values.size(); ++i)
    {
        // NaN marks a step without a value. Leaving it out makes the distance between its
        // neighbours wider than max_gap, which breaks the line there. Its day is left out with it,
        // keeping days and points in step.
        if (std::isnan(index.steps.values[i]))
            continue;
        series->append(obPoint{index.steps.x[i], index.steps.values[i]});
        if (days)
            series->append_day(index.days[i]);
    }
    series->set_key(source.Key());
    series->set_max_gap(index.steps.max_gap());
    return series;
}
