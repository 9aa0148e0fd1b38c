#pragma once

// The file name an export suggests: what is on the chart and the years in view.

#include <string>
#include <vector>

class obTimeSeries;

/// "OSLO_BLINDERN_TAM_2006-2008" for the shown `series` and the time window from `low` to
/// `high` (day numbers; years left out when the window is not set): the first entry's station
/// and component, "and_2_more" for further entries. Letters of any language, digits and '-'
/// stay; other characters become '_'. UTF-8, without an extension; "chart" without series.
std::string SuggestedExportName(const std::vector<const obTimeSeries*>& series, double low, double high);
