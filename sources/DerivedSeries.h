#pragma once

#include "ClimateSummaries.h"
#include "DataSource.h"
#include "IndexSeries.h"
#include "obTimeSeries.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

/// First years of the 30-year normal periods that start in a year ending in 1 (1901-1930 to the
/// latest begun) whose every calendar month has a value in at least 24 of the years, in the
/// values of `raw` as `source` takes them (monthly means of daily values).
std::vector<int> CoveredNormals(const DataSource& source, const obTimeSeries& raw);

/// Why `source` gives no series, or an empty one, from `raw`, in words for the user ("1991-2020
/// needs 24 years with values; this station has 20: try 1981-2010"); empty when it has values.
std::string SummaryProblem(const DataSource& source, const obTimeSeries& raw);

/// The figures of a trend entry (slope, interval, p, least squares, years); none for another
/// entry or one with too few years.
std::optional<TrendFigures> TrendFiguresOf(const DataSource& source, const obTimeSeries& raw);
