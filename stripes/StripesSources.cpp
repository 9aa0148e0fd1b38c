/*
 * Turns the given entries into bands of annual means, added in the order they are listed.
 */
#include "StripesSources.h"

StripesModel MakeStripes(const std::vector<ViewEntry>& entries, int normalFirst)
{
    StripesModel model;
    model.normalFirst = normalFirst;
    for (const ViewEntry& entry : entries)
        model.Add(MakeStripeBand(entry.name, AnnualMeansOf(*entry.series, entry.daily), normalFirst));
    return model;
}
