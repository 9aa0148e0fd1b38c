/*
 * Draws one line per year over a shared January to December axis, with the normal period's band
 * and mean behind the chosen years, and describes a given point of the chart as text. LayOutYears
 * turns the rectangle, the font and the data range into a YearsLayout, through which both drawing
 * and readout convert between pixels, calendar slots and values. YearsReadout therefore needs the
 * layout of the chart on screen, made from the same model. DrawYears paints back to front: grid,
 * band, all years, the normal's mean, record dots, chosen years, frame. A missing value is NaN
 * throughout.
 */
#include "YearsDrawing.h"

#include "AxisScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

namespace
{

constexpr double kGap = 6.0;
// Split in two because C is a hexadecimal digit and would otherwise be read as part of \xB0.
const char* const kDegrees = "\xC2\xB0" "C";
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Legend and lines both index this by position modulo its size, which keeps their colours in step;
// the seventh year takes the first colour again.
const wxColour kHighlight[] = {wxColour(215, 25, 28), wxColour(44, 123, 182), wxColour(253, 174, 97),
                               wxColour(26, 150, 65), wxColour(123, 50, 148), wxColour(0, 0, 0)};
const wxColour kGreyYear(150, 150, 150, 70);
const wxColour kBand(198, 219, 239);
const wxColour kNormal(8, 48, 107);

wxFont LabelFont(const ChartDC& dc)
{
    return dc.labelFont.IsOk() ? dc.labelFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

std::string Fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

/// The year's values as a path, broken where a value is missing (monthly data: joined from
/// month to month).
wxGraphicsPath LinePath(ChartDC& dc, const YearsLayout& layout, const std::vector<double>& values, bool daily,
                        int lastSlot)
{
    wxGraphicsPath path = dc.gc.CreatePath();
    // open tells whether the next value may be joined to the last one. A gap ends the line in
    // daily data. Monthly data have a value at one slot per month and NaN between, so there a gap
    // leaves it open. A daily value with gaps on both sides adds no segment.
    bool open = false;
    for (int slot = 0; slot <= lastSlot; ++slot)
    {
        const double value = values[slot];
        if (std::isnan(value))
        {
            open = open && !daily;
            continue;
        }
        const double x = layout.SlotX(slot);
        const double y = layout.ValueY(value);
        if (open)
            path.AddLineToPoint(x, y);
        else
            path.MoveToPoint(x, y);
        open = true;
    }
    return path;
}

} // namespace

// Keeps the order of look.highlighted and drops repeats and years without a line, because
// DrawYears uses the pointer from model.Line untested. If nothing remains, the latest year stands
// in; an empty model gives an empty list.
std::vector<int> HighlightedYears(const YearsModel& model, const YearsLook& look)
{
    std::vector<int> years;
    for (int year : look.highlighted)
        if (model.Line(year) != nullptr && std::find(years.begin(), years.end(), year) == years.end())
            years.push_back(year);
    if (years.empty() && !model.Empty())
        years.push_back(model.LatestYear());
    return years;
}

int YearsLayout::SlotAt(double x) const
{
    // The right edge itself computes to kCalendarSlots, one too many, and a point outside the plot
    // falls further off; the clamp brings both to the nearest end slot.
    const int slot = static_cast<int>(std::floor((x - plot.m_x) / plot.m_width * kCalendarSlots));
    return std::clamp(slot, 0, kCalendarSlots - 1);
}

double YearsLayout::ValueY(double value) const
{
    // Pixel rows grow downward, so the lowest value goes with the bottom edge.
    return plot::ValueToPixel(value, valueMin, valueMax, plot.m_y + plot.m_height, plot.m_y);
}

YearsLayout LayOutYears(ChartDC& dc, const wxRect2DDouble& rect, const YearsModel& model, const YearsLook& look)
{
    YearsLayout layout;
    dc.SetFont(LabelFont(dc), *wxBLACK);
    double textWidth = 0, textHeight = 0;
    dc.gc.GetTextExtent("-00.0", &textWidth, &textHeight);
    const double gap = dc.Dip(kGap);
    const double left = rect.m_x + textWidth + 2 * gap;
    const double top = rect.m_y + 2 * textHeight + 2 * gap;
    const double right = rect.m_x + rect.m_width - 2 * gap;
    const double bottom = rect.m_y + rect.m_height - textHeight - 2 * gap;
    // At least one pixel each way, which keeps SlotAt from dividing by zero in a tiny window.
    layout.plot = wxRect2DDouble(left, top, std::max(1.0, right - left), std::max(1.0, bottom - top));
    double min = model.valueMin, max = model.valueMax;
    // Equal bounds would leave no range to scale over: 5 to 5 becomes 4 to 6.
    if (!(max > min))
    {
        min -= 1;
        max += 1;
    }
    layout.ticks = plot::NiceTicks(min, max, look.valueLabels);
    if (layout.ticks.size() >= 2)
    {
        // The axis ends on round values one step beyond the data.
        const double step = layout.ticks[1] - layout.ticks[0];
        // If the ticks for data from -3 to 17 are 0, 5, 10 and 15, the axis becomes -5 to 20 and
        // both ends join the ticks. An end tick that already reaches the data stays the end of the
        // axis.
        layout.valueMin = layout.ticks.front() > min ? layout.ticks.front() - step : layout.ticks.front();
        layout.valueMax = layout.ticks.back() < max ? layout.ticks.back() + step : layout.ticks.back();
        if (layout.ticks.front() > min)
            layout.ticks.insert(layout.ticks.begin(), layout.valueMin);
        if (layout.ticks.back() < max)
            layout.ticks.push_back(layout.valueMax);
    }
    else
    {
        layout.valueMin = min;
        layout.valueMax = max;
    }
    return layout;
}

void DrawYears(ChartDC& dc, const wxRect2DDouble& rect, const YearsModel& model, const YearsLook& look)
{
    wxGraphicsContext& gc = dc.gc;
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(*wxWHITE_BRUSH);
    gc.DrawRectangle(rect.m_x, rect.m_y, rect.m_width, rect.m_height);
    const wxFont font = LabelFont(dc);
    dc.SetFont(font, *wxBLACK);
    const YearsLayout layout = LayOutYears(dc, rect, model, look);
    const wxRect2DDouble& plot = layout.plot;
    const double gap = dc.Dip(kGap);
    double w = 0, h = 0;
    if (model.Empty())
    {
        dc.DrawText(wxString::FromUTF8("No values to show: add a daily or monthly entry."), plot.m_x, plot.m_y);
        return;
    }
    const std::vector<int> highlighted = HighlightedYears(model, look);

    // Title, and the highlighted years' legend below it.
    const std::string normal = std::to_string(model.normalFirst) + "-" + std::to_string(model.normalFirst + 29);
    // The period is thirty years with both ends counted, hence the + 29 above: 1991 gives
    // 1991-2020.
    const std::string band = model.band == NormalBand::Percentiles ? "5th-95th percentile" : "\xC2\xB1" "1 standard deviation";
    dc.DrawText(wxString::FromUTF8(model.name + "   normal " + normal + ", band " + band), plot.m_x, rect.m_y + gap / 2);
    gc.GetTextExtent("Ag", &w, &h);
    double legendX = plot.m_x;
    const double legendY = rect.m_y + gap + h;
    for (std::size_t i = 0; i < highlighted.size(); ++i)
    {
        const wxColour colour = kHighlight[i % std::size(kHighlight)];
        gc.SetPen(wxPen(colour, std::max(1, static_cast<int>(dc.Dip(3)))));
        gc.StrokeLine(legendX, legendY + h / 2, legendX + dc.Dip(18), legendY + h / 2);
        const wxString text = wxString::Format("%d", highlighted[i]);
        dc.DrawText(text, legendX + dc.Dip(22), legendY);
        gc.GetTextExtent(text, &w, &h);
        legendX += dc.Dip(22) + w + dc.Dip(14);
    }
    gc.SetPen(wxPen(kNormal, 2));
    gc.StrokeLine(legendX, legendY + h / 2, legendX + dc.Dip(18), legendY + h / 2);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kBand));
    gc.DrawRectangle(legendX, legendY + 1, dc.Dip(18), h / 2 - 2);
    dc.DrawText(wxString::FromUTF8("normal " + normal), legendX + dc.Dip(22), legendY);

    // Value grid and labels, month grid and labels.
    gc.SetPen(wxPen(wxColour(230, 230, 230), 1));
    for (double tick : layout.ticks)
    {
        // Half-pixel positions put a one-pixel line on a single row instead of smearing it over
        // two.
        const double y = std::floor(layout.ValueY(tick)) + 0.5;
        gc.StrokeLine(plot.m_x, y, plot.m_x + plot.m_width, y);
        // The tolerance takes a tick such as 2.9999999999 for the whole number 3.
        const wxString text = wxString::FromUTF8(std::fabs(tick - std::round(tick)) < 1e-9 ? Fixed("%.0f", tick)
                                                                                             : Fixed("%.1f", tick));
        gc.GetTextExtent(text, &w, &h);
        dc.DrawText(text, plot.m_x - gap - w, y - h / 2);
    }
    gc.GetTextExtent(wxString::FromUTF8(kDegrees), &w, &h);
    for (int month = 1; month <= 12; ++month)
    {
        const int slot = CalendarSlot(month, 1);
        const double x = std::floor(plot.m_x + slot * plot.m_width / kCalendarSlots) + 0.5;
        gc.SetPen(wxPen(wxColour(230, 230, 230), 1));
        gc.StrokeLine(x, plot.m_y, x, plot.m_y + plot.m_height);
        const int next = month < 12 ? CalendarSlot(month + 1, 1) : kCalendarSlots;
        const double centre = plot.m_x + (slot + next) / 2.0 * plot.m_width / kCalendarSlots;
        gc.GetTextExtent(kMonths[month - 1], &w, &h);
        dc.DrawText(kMonths[month - 1], centre - w / 2, plot.m_y + plot.m_height + gap / 2);
    }

    // Lasts until ResetClip below. Title and labels are drawn before it because it would cut them
    // off.
    gc.Clip(plot.m_x, plot.m_y, plot.m_width, plot.m_height);
    // The band, as one filled shape per run of days that have it (monthly data: the months'
    // middles joined, as their lines are).
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(kBand));
    std::vector<std::vector<int>> runs;
    for (int slot = 0; slot < kCalendarSlots; ++slot)
    {
        if (std::isnan(model.normal[slot].low))
        {
            // Several missing days in a row open only one new run: with slots 3, 4 and 7 present,
            // the runs are {3, 4} and {7}.
            if (model.daily && !runs.empty() && !runs.back().empty())
                runs.emplace_back();
            continue;
        }
        if (runs.empty())
            runs.emplace_back();
        runs.back().push_back(slot);
    }
    for (const std::vector<int>& run : runs)
    {
        // One slot encloses no area, and an empty run left by a gap at the year's end has no
        // front() to ask for.
        if (run.size() < 2)
            continue;
        wxGraphicsPath area = gc.CreatePath();
        // Out along the highs and back along the lows, so the closed outline surrounds the band.
        area.MoveToPoint(layout.SlotX(run.front()), layout.ValueY(model.normal[run.front()].high));
        for (int s : run)
            area.AddLineToPoint(layout.SlotX(s), layout.ValueY(model.normal[s].high));
        for (auto s = run.rbegin(); s != run.rend(); ++s)
            area.AddLineToPoint(layout.SlotX(*s), layout.ValueY(model.normal[*s].low));
        area.CloseSubpath();
        gc.FillPath(area);
    }
    // Every year thin and grey.
    gc.SetPen(wxPen(kGreyYear, 1));
    for (const YearLine& line : model.years)
        gc.StrokePath(LinePath(dc, layout, line.values, model.daily, line.lastSlot));
    // The normal's mean.
    std::vector<double> means(kCalendarSlots);
    // Copied into the shape of a year's values so that LinePath treats gaps in the normal the same
    // way.
    for (int slot = 0; slot < kCalendarSlots; ++slot)
        means[slot] = model.normal[slot].mean;
    gc.SetPen(wxPen(kNormal, std::max(1, static_cast<int>(dc.Dip(2)))));
    gc.StrokePath(LinePath(dc, layout, means, model.daily, kCalendarSlots - 1));
    if (look.records)
    {
        const double radius = dc.Dip(1.6);
        gc.SetPen(*wxTRANSPARENT_PEN);
        for (int slot = 0; slot < kCalendarSlots; ++slot)
        {
            if (std::isnan(model.recordHigh[slot]))
                continue;
            gc.SetBrush(wxBrush(wxColour(165, 15, 21)));
            gc.DrawEllipse(layout.SlotX(slot) - radius, layout.ValueY(model.recordHigh[slot]) - radius, 2 * radius,
                           2 * radius);
            gc.SetBrush(wxBrush(wxColour(8, 81, 156)));
            gc.DrawEllipse(layout.SlotX(slot) - radius, layout.ValueY(model.recordLow[slot]) - radius, 2 * radius,
                           2 * radius);
        }
    }
    // The chosen years on top, drawn up to their last day.
    for (std::size_t i = highlighted.size(); i-- > 0;)
    {
        // The loop runs backward so the first chosen year is painted last and lies on top, while i
        // still picks the legend's colour.
        const YearLine* line = model.Line(highlighted[i]);
        gc.SetPen(wxPen(kHighlight[i % std::size(kHighlight)], std::max(2, static_cast<int>(dc.Dip(2.5)))));
        gc.StrokePath(LinePath(dc, layout, line->values, model.daily, line->lastSlot));
    }
    gc.ResetClip();
    gc.SetPen(wxPen(wxColour(120, 120, 120), 1));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRectangle(std::floor(plot.m_x) + 0.5, std::floor(plot.m_y) + 0.5, std::floor(plot.m_width),
                     std::floor(plot.m_height));
}

// Gives an empty text outside the plot or without data. Otherwise it starts with the date, adds
// the year and value nearest in height if any year has one at the slot, and the normal if its mean
// exists, as in "2018-07-14: 17.3 °C; normal 15.1 °C, band 11.0 to 19.2 °C".
std::string YearsReadout(const YearsLayout& layout, const YearsModel& model, double x, double y)
{
    if (model.Empty() || !layout.plot.Contains(wxPoint2DDouble(x, y)))
        return std::string();
    int slot = layout.SlotAt(x);
    if (!model.daily)
    {
        // Monthly values stand at the middle of their month.
        int month = 0, day = 0;
        SlotDate(slot, month, day);
        // Halfway between the first slots of this month and the next; if those are 0 and 31, slot
        // 15.
        slot = (CalendarSlot(month, 1) + (month < 12 ? CalendarSlot(month + 1, 1) : kCalendarSlots)) / 2;
    }
    const YearLine* nearest = nullptr;
    double distance = 0;
    for (const YearLine& line : model.years)
    {
        const double value = line.values[slot];
        if (std::isnan(value))
            continue;
        const double d = std::fabs(layout.ValueY(value) - y);
        // With equal distances the earlier entry in model.years wins.
        if (nearest == nullptr || d < distance)
        {
            nearest = &line;
            distance = d;
        }
    }
    int month = 0, day = 0;
    SlotDate(slot, month, day);
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d", month, day);
    std::string text = model.daily ? std::string(date) : std::string(kMonths[month - 1]);
    if (nearest != nullptr)
        text = std::to_string(nearest->year) + "-" + text + ": " + Fixed("%.1f", nearest->values[slot]) + " " + kDegrees;
    const NormalDay& normal = model.normal[slot];
    if (!std::isnan(normal.mean))
        text += "; normal " + Fixed("%.1f", normal.mean) + " " + kDegrees + ", band " + Fixed("%.1f", normal.low) +
                " to " + Fixed("%.1f", normal.high) + " " + kDegrees;
    return text;
}
