#pragma once

// The stripes as the window shows them and the exporter writes them: one drawing for both.

#include "ChartDC.h"
#include "StripesModel.h"

#include <optional>
#include <wx/geometry.h>

/// Where the parts of the stripes fall inside a picture of a given size.
struct StripesLayout
{
    wxRect2DDouble stripes;   ///< all bands, first band on top
    double bandHeight = 0;    ///< one band's stripes
    double bandStep = 0;      ///< from one band's top to the next one's (label row included)
    double labelHeight = 0;   ///< the row above each band with its name (0 when plain)
    double scaleLeft = 0;     ///< where each band's colour scale starts (labelled only)
};

StripesLayout LayOutStripes(ChartDC& dc, const wxRect2DDouble& rect, const StripesModel& model, bool plain);

/// Draws `model` into `rect`: plain, the stripes alone; labelled, with each band's name and
/// normal, the years below and each band's colour scale in degrees beside it.
void DrawStripes(ChartDC& dc, const wxRect2DDouble& rect, const StripesModel& model, bool plain);

/// A year of a band under a point of the picture.
struct StripeHit
{
    std::size_t band = 0;
    int year = 0;
};
std::optional<StripeHit> HitStripe(const StripesLayout& layout, const StripesModel& model, double x, double y);

/// What the readout says of a year of a band: "1976: 8.12 °C, 0.53 °C below the 1971-2000
/// normal", or that the year has no annual mean. UTF-8.
std::string StripeReadout(const StripesModel& model, const StripeHit& hit);
