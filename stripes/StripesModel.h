#pragma once

// Warming stripes: one stripe per year, coloured by how far the year's annual mean lies from
// the mean of a 30-year normal period, on a scale of +/- 2.6 standard deviations of the annual
// means in 16 steps. Plain numbers only; the drawing and the windows live beside it.

#include "ClimateSummaries.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The 16 colours of the scale as 0xRRGGBB, coldest first: 8 blues below the normal, 8 reds above.
extern const std::array<std::uint32_t, 16> kStripeColours;
/// The colour of a year without an annual mean.
constexpr std::uint32_t kStripeMissingColour = 0xd9d9d9;
/// Standard deviations of the annual means that the scale runs over on either side of the normal.
constexpr double kStripeScaleDeviations = 2.6;
/// The first year of the normal period unless one is chosen.
constexpr int kStripeDefaultNormal = 1971;

/// The step of the scale (0 coldest to 15 warmest) for an anomaly against a scale of
/// `deviation` standard deviation; anomalies beyond the scale take its end steps, an anomaly
/// of exactly 0 the first red. -1 for a missing anomaly (NaN) or a scale without a deviation.
int StripeStep(double anomaly, double deviation);

/// The colour of a year: the step's colour, light grey where the step is -1.
std::uint32_t StripeColour(double anomaly, double deviation);

/// The anomaly (in the values' unit) at the lower edge of step `step` (0 to 16: 16 is the top).
double StripeStepEdge(int step, double deviation);

/// One band of stripes: the annual means of one entry.
struct StripeBand
{
    std::string name;              ///< the entry's readable name, UTF-8
    int firstYear = 0;             ///< the year of annual[0]
    std::vector<double> annual;    ///< annual means, NaN where a year has none
    double normal = 0;             ///< mean of the annual means of the normal period; NaN without one
    double deviation = 0;          ///< standard deviation the scale is made of; NaN without one
    int deviationFirst = 0;        ///< the years the deviation was taken over
    int deviationLast = 0;

    int LastYear() const { return firstYear + static_cast<int>(annual.size()) - 1; }
    /// The annual mean of `year`, NaN outside the band or where it has none.
    double Annual(int year) const;
    /// The annual mean minus the normal, NaN where either is missing.
    double Anomaly(int year) const;
    /// The scale's step of `year` (-1 for a grey stripe).
    int Step(int year) const { return StripeStep(Anomaly(year), deviation); }
};

/// Sample standard deviation (n - 1) of the values that are not NaN; NaN with fewer than 2.
double SampleDeviation(const std::vector<double>& values);

/// The band of `annual` (annual steps) against the 30 years from `normalFirst`. The normal
/// needs annual means in at least 24 of its 30 years. The deviation is that of the annual
/// means of 1901-2000 when the record covers that century, else of the whole record.
StripeBand MakeStripeBand(const std::string& name, const ClimateSteps& annual, int normalFirst);

/// The annual means (12 of 12 months) of a daily or monthly series.
ClimateSteps AnnualMeansOf(const obTimeSeries& series, bool daily);

/// Every band of the stripes view, over one common run of years.
struct StripesModel
{
    int normalFirst = kStripeDefaultNormal;
    std::vector<StripeBand> bands;
    int firstYear = 0; ///< the first year of any band; 0 without bands
    int lastYear = -1;

    void Add(StripeBand band);
    bool Empty() const { return bands.empty() || lastYear < firstYear; }
    int YearCount() const { return Empty() ? 0 : lastYear - firstYear + 1; }
};

/// The export table of the stripes: per band and year a row "name,year,annual mean,anomaly,colour"
/// after a header, comma-separated (RFC 4180), numbers with a decimal point and 3 decimals,
/// empty cells where a value is missing, the colour as #rrggbb.
std::string StripesTable(const StripesModel& model);
