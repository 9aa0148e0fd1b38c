/*
 * Turns a range of values into labelled steps along one edge of the plot area, and draws the
 * ticks, labels, title and grid lines for them. The range comes from the dataset through
 * UpdateBounds or is fixed by the caller. Measuring and drawing walk the same steps: GetValue
 * gives the value of a step, GetLabel its text and ToGraphics its pixel. Round step values are
 * cached, so whatever changes the range, the count or the rounding must refresh them before the
 * axis is measured or drawn.
 */
#include "NumberAxis.h"

#include "AxisScale.h"
#include "XYDataset.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <wx/settings.h>

namespace
{

constexpr double kTickLength = 4.0;
constexpr double kLabelGap = 4.0;
constexpr double kMinLabelSpacing = 8.0;

// Used before measuring as well as before drawing, so that the sizes found by GetExtent and
// GetOverhang match the labels Draw writes.
void SetLabelFont(ChartDC& dc)
{
    dc.SetFont(dc.labelFont.IsOk() ? dc.labelFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                  wxColour(60, 60, 60));
}

} // namespace

NumberAxis::NumberAxis(AxisLocation location) : location_(location) {}

NumberAxis::~NumberAxis() = default;

void NumberAxis::SetLabelCount(std::size_t count)
{
    if (count == labelCount_)
        return;
    labelCount_ = count;
    FireAxisChanged();
}

void NumberAxis::SetRoundLabels(bool round)
{
    roundLabels_ = round;
    FireAxisChanged();
}

void NumberAxis::UpdateRoundValues()
{
    roundValues_ = roundLabels_ ? RoundValues() : std::vector<double>();
}

std::vector<double> NumberAxis::RoundValues() const
{
    return plot::NiceTicks(min_, max_, labelCount_);
}

// From here on UpdateBounds leaves the range alone, so new data no longer moves it.
void NumberAxis::SetFixedBounds(double min, double max)
{
    fixedBounds_ = true;
    min_ = min;
    max_ = max;
    FireAxisChanged();
}

void NumberAxis::UpdateBounds(const XYDataset& dataset)
{
    if (fixedBounds_)
        return;
    bool hasPoints = false;
    // Stops at the first serie that has points; one is enough for the dataset to have a range.
    for (std::size_t serie = 0; serie < dataset.GetSerieCount() && !hasPoints; ++serie)
        hasPoints = dataset.GetCount(serie) > 0;
    if (!hasPoints)
    {
        // Without points there are no extremes to ask for, so the axis shows 0 to 1 and still has
        // a range of some length to map to pixels.
        min_ = 0;
        max_ = 1;
        UpdateRoundValues();
        return;
    }
    min_ = IsVertical() ? dataset.GetMinY() : dataset.GetMinX();
    max_ = IsVertical() ? dataset.GetMaxY() : dataset.GetMaxX();
    // No event is fired on this path, so the cached values have to be refreshed here.
    UpdateRoundValues();
}

double NumberAxis::GetValue(std::size_t step) const
{
    // A step past the end of the round values gives the upper bound instead of reading outside the
    // list.
    if (roundLabels_)
        return step < roundValues_.size() ? roundValues_[step] : max_;
    return plot::LabelValue(step, labelCount_, min_, max_);
}

void NumberAxis::GetLabel(std::size_t step, wxString& label) const
{
    // With fewer than two round values there is no distance to take the decimals from, so two are
    // used.
    if (!roundLabels_ || roundValues_.size() < 2)
    {
        label = wxString::Format("%.2f", GetValue(step));
        return;
    }
    // As many decimals as the step between labels needs: 0.25 two, 2.5 one, 5 none.
    const double between = roundValues_[1] - roundValues_[0];
    int decimals = 0;
    // Tries more decimals until the scaled step is a whole number: 0.125 gives 1.25, 12.5, then
    // 125, so three. The tolerance grows with the scale and so stays at 0.000001 of the value,
    // which absorbs floating-point error. Six decimals are the limit.
    while (decimals < 6 && std::fabs(between * std::pow(10.0, decimals) - std::round(between * std::pow(10.0, decimals))) >
                               1e-6 * std::pow(10.0, decimals))
        ++decimals;
    label = wxString::Format("%.*f", decimals, GetValue(step));
}

double NumberAxis::ToGraphics(double value, const wxRect2DDouble& area) const
{
    // Screen y grows downwards, so the range runs from the bottom edge to the top and larger
    // values stand higher.
    if (IsVertical())
        return plot::ValueToPixel(value, min_, max_, area.GetBottom(), area.GetTop());
    return plot::ValueToPixel(value, min_, max_, area.GetLeft(), area.GetRight());
}

void NumberAxis::FireAxisChanged()
{
    // Every change of the count or fixed bounds passes here: the round labels follow.
    UpdateRoundValues();
    FireEvent([this](AxisObserver& observer) { observer.AxisChanged(*this); });
}

// The depth the axis needs outside the plot area: tick, gap, largest label, gap and title. With
// labels 30 wide on a vertical axis, a title 15 high and a scale of 1, that is 30 + 12 + 19 = 61.
// All labels count, including those Draw may skip.
double NumberAxis::GetExtent(ChartDC& dc) const
{
    SetLabelFont(dc);
    double widest = 0, tallest = 0;
    for (std::size_t step = 0; !IsEnd(step); ++step)
    {
        wxString label;
        GetLabel(step, label);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(label, &width, &height);
        widest = std::max(widest, width);
        tallest = std::max(tallest, height);
    }
    return (IsVertical() ? widest : tallest) + dc.Dip(kTickLength + 2 * kLabelGap) + TitleHeight(dc);
}

// The height is right for vertical axes too: their title is turned a quarter, so its height runs
// across the axis.
double NumberAxis::TitleHeight(ChartDC& dc) const
{
    if (title_.empty())
        return 0;
    SetLabelFont(dc);
    double width = 0, height = 0;
    dc.gc.GetTextExtent(title_, &width, &height);
    return height + dc.Dip(kLabelGap);
}

void NumberAxis::DrawTitle(ChartDC& dc, const wxRect2DDouble& area) const
{
    if (title_.empty())
        return;
    SetLabelFont(dc);
    double width = 0, height = 0;
    dc.gc.GetTextExtent(title_, &width, &height);
    double outer = GetExtent(dc);
    const double quarterTurn = 1.5707963267948966;
    switch (location_)
    {
    case AXIS_LEFT:
        // The turned text runs upwards from its starting corner, so it starts half its width below
        // the middle. For an area from 100 to 300 and a title 60 wide, it starts at 230 and ends
        // at 170.
        dc.DrawText(title_, area.GetLeft() - outer, area.m_y + (area.m_height + width) / 2, quarterTurn);
        break;
    case AXIS_RIGHT:
        // Turned this way, the text extends to the right of its corner by its height, which is
        // subtracted to end it at the outer edge of the axis.
        dc.DrawText(title_, area.GetRight() + outer - height, area.m_y + (area.m_height + width) / 2,
                       quarterTurn);
        break;
    case AXIS_TOP:
        dc.DrawText(title_, area.m_x + (area.m_width - width) / 2, area.GetTop() - outer);
        break;
    case AXIS_BOTTOM:
        dc.DrawText(title_, area.m_x + (area.m_width - width) / 2, area.GetBottom() + outer - height);
        break;
    }
}

double NumberAxis::GetOverhang(ChartDC& dc) const
{
    SetLabelFont(dc);
    double overhang = 0;
    for (std::size_t step : {std::size_t(0), labelCount_ - 1})
    {
        if (IsEnd(step))
            continue;
        wxString label;
        GetLabel(step, label);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(label, &width, &height);
        // Labels are centred on their values, so one at the very end of the area sticks out by
        // half its size along the axis: 20 for a label 40 wide under the plot.
        overhang = std::max(overhang, (IsVertical() ? height : width) / 2);
    }
    return overhang;
}

void NumberAxis::DrawGrid(ChartDC& dc, const wxRect2DDouble& area) const
{
    wxGraphicsPath grid = dc.gc.CreatePath();
    for (std::size_t step = 0; !IsEnd(step); ++step)
    {
        // On pixel centres, so that a one-pixel line stays one pixel.
        double at = std::floor(ToGraphics(GetValue(step), area)) + 0.5;
        if (IsVertical())
        {
            grid.MoveToPoint(area.GetLeft(), at);
            grid.AddLineToPoint(area.GetRight(), at);
        }
        else
        {
            grid.MoveToPoint(at, area.GetTop());
            grid.AddLineToPoint(at, area.GetBottom());
        }
    }
    dc.gc.SetPen(wxPen(wxColour(225, 225, 225), 1, wxPENSTYLE_SOLID));
    dc.gc.StrokePath(grid);
}

// Measures all labels first, since how many must be skipped depends on every position and size,
// then draws ticks and labels in a second pass.
void NumberAxis::Draw(ChartDC& dc, const wxRect2DDouble& area) const
{
    SetLabelFont(dc);
    std::vector<wxString> labels;
    std::vector<double> centres, sizes, widths, heights;
    for (std::size_t step = 0; !IsEnd(step); ++step)
    {
        wxString label;
        GetLabel(step, label);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(label, &width, &height);
        labels.push_back(label);
        centres.push_back(ToGraphics(GetValue(step), area));
        // The size along the axis decides whether neighbours collide: the height on a vertical
        // axis, the width on a horizontal one.
        sizes.push_back(IsVertical() ? height : width);
        widths.push_back(width);
        heights.push_back(height);
    }
    std::size_t stride = plot::LabelStride(centres, sizes, dc.Dip(kMinLabelSpacing));

    double tick = dc.Dip(kTickLength), gap = dc.Dip(kLabelGap);
    wxGraphicsPath ticks = dc.gc.CreatePath();
    for (std::size_t step = 0; step < labels.size(); ++step)
    {
        // Rounded as in DrawGrid, so that each tick meets its grid line.
        double at = std::floor(centres[step]) + 0.5;
        switch (location_)
        {
        case AXIS_LEFT:
            ticks.MoveToPoint(area.GetLeft() - tick, at);
            ticks.AddLineToPoint(area.GetLeft(), at);
            break;
        case AXIS_RIGHT:
            ticks.MoveToPoint(area.GetRight(), at);
            ticks.AddLineToPoint(area.GetRight() + tick, at);
            break;
        case AXIS_TOP:
            ticks.MoveToPoint(at, area.GetTop() - tick);
            ticks.AddLineToPoint(at, area.GetTop());
            break;
        case AXIS_BOTTOM:
            ticks.MoveToPoint(at, area.GetBottom());
            ticks.AddLineToPoint(at, area.GetBottom() + tick);
            break;
        }
        // Every step keeps its tick, but only each stride-th one its label: with a stride of 2,
        // steps 0, 2 and 4 are labelled. The stride must be at least 1 for the remainder to be
        // defined.
        if (step % stride != 0)
            continue;
        double x = 0, y = 0;
        switch (location_)
        {
        case AXIS_LEFT:
            // The label's width is subtracted so that labels of different lengths end at the same
            // distance from the ticks.
            x = area.GetLeft() - tick - gap - widths[step];
            y = centres[step] - heights[step] / 2;
            break;
        case AXIS_RIGHT:
            x = area.GetRight() + tick + gap;
            y = centres[step] - heights[step] / 2;
            break;
        case AXIS_TOP:
            x = centres[step] - widths[step] / 2;
            y = area.GetTop() - tick - gap - heights[step];
            break;
        case AXIS_BOTTOM:
            x = centres[step] - widths[step] / 2;
            y = area.GetBottom() + tick + gap;
            break;
        }
        dc.DrawText(labels[step], x, y);
    }
    dc.gc.SetPen(wxPen(wxColour(60, 60, 60), 1, wxPENSTYLE_SOLID));
    dc.gc.StrokePath(ticks);
    DrawTitle(dc, area);
}
