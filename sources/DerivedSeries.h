#pragma once

#include "DataSource.h"
#include "IndexSeries.h"
#include "obTimeSeries.h"

#include <memory>

/// The series of `source` made from `raw`, the values its station's table holds for its kind and
/// component: the values themselves, their running average, or a climate summary named by its
/// readable name. Carries the entry's key and the gap that breaks its line where a step is
/// missing. Null where the entry gives no series (a trend of fewer than 10 years).
std::unique_ptr<obTimeSeries> DerivedSeries(const DataSource& source, const obTimeSeries& raw);

/// The series of any entry, reading the components of its station's table it needs through
/// `values`: an index's from IndexSeries, any other's from DerivedSeries above.
std::unique_ptr<obTimeSeries> DerivedSeries(const DataSource& source, const ComponentValues& values);

/// The name of a raw series as the registry reads it: "STATION: KIND--COMPONENT".
std::string RawSeriesName(const DataSource& source);
