/*
 * Holds the breaks as a set of pairs, so a pair that was not recorded counts as joined.
 */
#include "XYClimateDataSet.h"

XYClimateDataSet::XYClimateDataSet() = default;
XYClimateDataSet::~XYClimateDataSet() = default;

void XYClimateDataSet::AddBreak(std::size_t serie, std::size_t index)
{
    breaks_.insert(Break(serie, index));
}

bool XYClimateDataSet::IsJoinedToNext(std::size_t serie, std::size_t index) const
{
    return breaks_.count(Break(serie, index)) == 0;
}
