#pragma once

#include "XYSimpleDataset.h"

#include <cstddef>
#include <set>
#include <utility>

/// The chart's dataset: series of (Julian day, value) points, and the places where a
/// serie's line is broken because its data has a hole there.
class XYClimateDataSet : public XYSimpleDataset
{
public:
    /// A pair (serie, index): the line of that serie does not run from point index to
    /// point index + 1.
    using Break = std::pair<std::size_t, std::size_t>;

    XYClimateDataSet();
    ~XYClimateDataSet() override;

    /// Records a break; one already recorded stays the only one.
    void AddBreak(std::size_t serie, std::size_t index);
    const std::set<Break>& GetBreaks() const { return breaks_; }

    bool IsJoinedToNext(std::size_t serie, std::size_t index) const override;

private:
    std::set<Break> breaks_;
};
