#pragma once

// The series of temperature-index entries, made from the components of their station's daily
// table. Thresholds of percentile indices are worked out once per station, component and base
// period and kept while the values they were made from are (the registry reads them afresh when
// the database changes).

#include "DataSource.h"
#include "obTimeSeries.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The values of one component ("TAX") of the entry's station table; null where there are none.
using ComponentValues = std::function<std::shared_ptr<const obTimeSeries>(const std::string& component)>;

/// The components of its station's table an entry reads: its own, or those an index is made of.
std::vector<std::string> ComponentsRead(const DataSource& source);

/// True when the station's table has what the index of `source` is made of.
bool IndexApplies(const DataSource& source, const ComponentValues& values);

/// Why the index of `source` cannot be made (a sentence for people, stored bytes): no values, or
/// a base period that gives no threshold for most calendar days. Empty when it can.
std::string IndexRefusal(const DataSource& source, const ComponentValues& values);

/// How many percentile bases have been worked out so far in this program: a base is made once
/// per station, component and base period, and again only when its values are read again.
long PercentileBasesMade();

/// The series of an index entry: its monthly or annual values (an extreme's with their days),
/// their running mean, or their trend with its figures in the name. Null where it gives none.
std::unique_ptr<obTimeSeries> IndexSeries(const DataSource& source, const ComponentValues& values);
