/*
 * Turns a stripes model into a picture: bands of one-year stripes, and in labelled mode also
 * names, year labels and a colour scale beside each band. A single layout computation fixes where
 * everything falls; the drawing code derives its coordinates from it, and the hit test needs the
 * same layout to turn a point back into a band and year. That hit then selects the year whose
 * values the readout puts into words. Plain mode gives the whole rectangle to the stripes and
 * skips all text. Colours come from the model's step for each year, with grey for a negative step.
 */
#include "StripesDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

namespace
{

constexpr double kGap = 6.0;
constexpr double kScaleWidth = 170.0;
constexpr double kScaleBoxHeight = 10.0;
// The literal is split before the C because C is a hex digit: unsplit, the compiler would read it
// as part of the \xB0 escape. The bytes are UTF-8, so text using this goes through
// wxString::FromUTF8.
const char* const kDegrees = "\xC2\xB0" "C";

wxColour Colour(std::uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

wxFont LabelFont(const ChartDC& dc)
{
    return dc.labelFont.IsOk() ? dc.labelFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

// A value that rounds to zero at one decimal loses its sign: -0.04 with "%+.1f" prints as "-0.0"
// and comes back as "0.0".
std::string Fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string result = text;
    if (result == "-0.0" || result == "+0.0")
        return "0.0";
    return result;
}

double TextHeight(ChartDC& dc)
{
    double width = 0, height = 0;
    dc.gc.GetTextExtent("2000", &width, &height);
    return height;
}

/// A round number of years between year labels so that labels keep apart.
int YearStride(double pixelsPerYear, double labelWidth)
{
    // Takes the first stride whose labels get 1.6 times their own width. With 5 pixels a year and
    // labels 28 wide, 44.8 pixels are needed: stride 5 gives 25, stride 10 gives 50, so 10 is
    // used.
    for (int stride : {1, 2, 5, 10, 20, 25, 50, 100, 200, 500})
        if (stride * pixelsPerYear >= labelWidth * 1.6)
            return stride;
    return 1000;
}

void DrawScale(ChartDC& dc, const StripeBand& band, double left, double top, double width)
{
    // Without a normal or a deviation every stripe of the band is grey, so a note stands in place
    // of the scale.
    if (std::isnan(band.deviation) || std::isnan(band.normal))
    {
        dc.DrawText(wxString::FromUTF8("no normal or no spread: grey"), left, top);
        return;
    }
    const double box = width / 16.0;
    dc.gc.SetPen(*wxTRANSPARENT_PEN);
    for (int step = 0; step < 16; ++step)
    {
        dc.gc.SetBrush(wxBrush(Colour(kStripeColours[step])));
        // The extra half unit overlaps the next box, which is painted afterwards, so no seam shows
        // between two colours.
        dc.gc.DrawRectangle(left + step * box, top, box + 0.5, dc.Dip(kScaleBoxHeight));
    }
    // Step 16 is the upper end of the scale, and the lower end is its mirror image. A deviation of
    // 0.8 gives 2.08, labelled "-2.1" and "+2.1 °C".
    const double edge = StripeStepEdge(16, band.deviation);
    const wxString low = wxString::FromUTF8(Fixed("%+.1f", -edge));
    const wxString high = wxString::FromUTF8(Fixed("%+.1f", edge) + " " + kDegrees);
    double w = 0, h = 0;
    const double textTop = top + dc.Dip(kScaleBoxHeight) + 1;
    dc.DrawText(low, left, textTop);
    dc.gc.GetTextExtent("0", &w, &h);
    dc.DrawText("0", left + width / 2 - w / 2, textTop);
    dc.gc.GetTextExtent(high, &w, &h);
    dc.DrawText(high, left + width - w, textTop);
}

} // namespace

StripesLayout LayOutStripes(ChartDC& dc, const wxRect2DDouble& rect, const StripesModel& model, bool plain)
{
    StripesLayout layout;
    // Counting at least one band keeps the divisions below defined for a model without bands.
    const std::size_t bands = std::max<std::size_t>(1, model.bands.size());
    if (plain)
    {
        layout.stripes = rect;
        layout.bandStep = rect.m_height / bands;
        layout.bandHeight = layout.bandStep;
        return layout;
    }
    // The font must be set before TextHeight, which measures with whatever font is current.
    dc.SetFont(LabelFont(dc), *wxBLACK);
    const double text = TextHeight(dc);
    const double gap = dc.Dip(kGap);
    layout.labelHeight = text + gap / 2;
    const double scaleWidth = std::min(dc.Dip(kScaleWidth), rect.m_width / 4);
    const double left = rect.m_x + gap;
    const double width = std::max(1.0, rect.m_width - 3 * gap - scaleWidth);
    const double top = rect.m_y + gap;
    // Besides the gaps above and below, this leaves one text line and half a gap under the stripes
    // for the year labels that DrawStripes puts there.
    const double height = std::max(1.0, rect.m_height - 2 * gap - text - gap / 2);
    layout.stripes = wxRect2DDouble(left, top, width, height);
    layout.bandStep = height / bands;
    // A band's step holds its label row, its stripes and half a gap. With a step of 100, text 14
    // high and a gap of 6, the label row takes 17 and the stripes get 80.
    layout.bandHeight = std::max(1.0, layout.bandStep - layout.labelHeight - gap / 2);
    layout.scaleLeft = left + width + gap;
    return layout;
}

void DrawStripes(ChartDC& dc, const wxRect2DDouble& rect, const StripesModel& model, bool plain)
{
    dc.gc.SetPen(*wxTRANSPARENT_PEN);
    dc.gc.SetBrush(*wxWHITE_BRUSH);
    dc.gc.DrawRectangle(rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    const StripesLayout layout = LayOutStripes(dc, rect, model, plain);
    const wxFont font = LabelFont(dc);
    dc.SetFont(font, *wxBLACK);
    if (model.Empty())
    {
        if (!plain)
            dc.DrawText(wxString::FromUTF8("No annual means to show: add a daily or monthly entry with 12 "
                                              "months in a year."),
                           layout.stripes.m_x, layout.stripes.m_y);
        return;
    }
    // At least 1 here, because an empty model has already returned, so the division below is
    // defined.
    const int years = model.YearCount();
    const double yearWidth = layout.stripes.m_width / years;
    // One brush per colour of the scale, made once: a new brush per stripe costs more than the stripe.
    std::array<wxGraphicsBrush, 16> brushes;
    for (std::size_t step = 0; step < brushes.size(); ++step)
        brushes[step] = dc.gc.CreateBrush(wxBrush(Colour(kStripeColours[step])));
    const wxGraphicsBrush missing = dc.gc.CreateBrush(wxBrush(Colour(kStripeMissingColour)));
    for (std::size_t b = 0; b < model.bands.size(); ++b)
    {
        const StripeBand& band = model.bands[b];
        const double bandTop = layout.stripes.m_y + b * layout.bandStep + layout.labelHeight;
        dc.gc.SetPen(*wxTRANSPARENT_PEN);
        for (int year = model.firstYear; year <= model.lastYear; ++year)
        {
            const double left = layout.stripes.m_x + (year - model.firstYear) * yearWidth;
            // Each stripe reaches to the next one's edge, so no seam shows between them.
            const double right = layout.stripes.m_x + (year - model.firstYear + 1) * yearWidth;
            // The loop runs over the model's common years, so a year outside this band's own
            // record has no annual mean, gives -1 and is drawn grey.
            const int step = band.Step(year);
            dc.gc.SetBrush(step < 0 ? missing : brushes[step]);
            // Rounding outwards makes neighbours share a pixel column. With stripes 3.4 wide from
            // 0, the first covers 0 to 4 and the second 3 to 7.
            dc.gc.DrawRectangle(std::floor(left), bandTop, std::ceil(right) - std::floor(left), layout.bandHeight);
        }
        if (plain)
            continue;
        dc.SetFont(font, *wxBLACK);
        std::string label = band.name;
        // The 29 here and the 24 in the text below repeat kNormalYears - 1 and kNormalYearsNeeded
        // from StripesModel.cpp; change them together or the label misstates the normal.
        if (!std::isnan(band.normal))
            label += "   normal " + std::to_string(model.normalFirst) + "-" + std::to_string(model.normalFirst + 29) +
                     ": " + Fixed("%.2f", band.normal) + " " + kDegrees;
        else
            label += "   no normal " + std::to_string(model.normalFirst) + "-" +
                     std::to_string(model.normalFirst + 29) + " (fewer than 24 annual means)";
        dc.DrawText(wxString::FromUTF8(label), layout.stripes.m_x, bandTop - layout.labelHeight);
        DrawScale(dc, band, layout.scaleLeft, bandTop, rect.m_x + rect.m_width - dc.Dip(kGap) - layout.scaleLeft);
    }
    if (plain)
        return;
    // Years along the bottom, at round steps.
    dc.SetFont(font, *wxBLACK);
    double labelWidth = 0, labelHeight = 0;
    dc.gc.GetTextExtent("0000", &labelWidth, &labelHeight);
    const int stride = YearStride(yearWidth, labelWidth);
    const double baseline = layout.stripes.m_y + layout.stripes.m_height + dc.Dip(kGap) / 2;
    // Rounds up to the first multiple of the stride inside the range: 1881 with stride 10 gives
    // 1890, while 1880 stays 1880.
    const int first = (model.firstYear + stride - 1) / stride * stride;
    for (int year = first; year <= model.lastYear; year += stride)
    {
        const wxString text = wxString::Format("%d", year);
        double w = 0, h = 0;
        dc.gc.GetTextExtent(text, &w, &h);
        const double centre = layout.stripes.m_x + (year - model.firstYear + 0.5) * yearWidth;
        const double x = std::clamp(centre - w / 2, layout.stripes.m_x,
                                    layout.stripes.m_x + layout.stripes.m_width - w);
        dc.DrawText(text, x, baseline);
    }
}

std::optional<StripeHit> HitStripe(const StripesLayout& layout, const StripesModel& model, double x, double y)
{
    if (model.Empty() || !layout.stripes.Contains(wxPoint2DDouble(x, y)))
        return std::nullopt;
    const double yearWidth = layout.stripes.m_width / model.YearCount();
    StripeHit hit;
    // A point exactly on the right edge divides out to YearCount(), one past the last stripe, so
    // the index is capped to the last year.
    hit.year = model.firstYear + std::min(model.YearCount() - 1, static_cast<int>((x - layout.stripes.m_x) / yearWidth));
    const double below = y - layout.stripes.m_y;
    // Dividing by the full band step means that a point in a label row belongs to the band below
    // that label. The cap does for the bottom edge what the one above does for the right.
    hit.band = std::min(model.bands.size() - 1, static_cast<std::size_t>(std::max(0.0, below / layout.bandStep)));
    return hit;
}

std::string StripeReadout(const StripesModel& model, const StripeHit& hit)
{
    // Only the band index needs this check; a year outside the band reads as NaN and gets the "no
    // annual mean" text.
    if (hit.band >= model.bands.size())
        return std::string();
    const StripeBand& band = model.bands[hit.band];
    const std::string year = std::to_string(hit.year);
    const double annual = band.Annual(hit.year);
    // Tested before the anomaly, which is NaN too when the annual mean is missing. Past this point
    // a NaN anomaly can only mean that the band has no normal.
    if (std::isnan(annual))
        return year + ": no annual mean (fewer than 12 months)";
    const std::string normal = std::to_string(model.normalFirst) + "-" + std::to_string(model.normalFirst + 29);
    const double anomaly = band.Anomaly(hit.year);
    if (std::isnan(anomaly))
        return year + ": " + Fixed("%.2f", annual) + " " + kDegrees + ", no " + normal + " normal";
    return year + ": " + Fixed("%.2f", annual) + " " + kDegrees + ", anomaly " + Fixed("%+.2f", anomaly) + " " +
           kDegrees + " against " + normal;
}
