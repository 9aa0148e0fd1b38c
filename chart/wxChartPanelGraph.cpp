/*
 * Turns mouse and keyboard input over the chart into a time window, a value window and a set of
 * hidden series, and redraws the chart from them. These live in chartSettings, valueWindow_ and
 * hiddenKeys_; RebuildChart reads all three, so a handler changes that state first, then rebuilds,
 * then tells the owner through ViewChanged. Zoom and arrow-key steps start from the current axis
 * limits, while a drag works from the windows saved when it began. Crosshair, readout and drag box
 * are painted by DrawOverlay, so they need a repaint but no rebuild.
 */
#include "wxChartPanelGraph.h"
#include "ViewEntries.h"

#include "ClimateIndices.h"
#include "DataSources.h"
#include "JulianDay.h"
#include "NearestPoint.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

// A fresh ChartSettings limits the dates to 1 January 1900 onwards. That differs from -1, which
// turns a date limit off, and code elsewhere compares with this value to recognise an untouched
// limit.
ChartSettings::ChartSettings() : dateLow(JulianDayOfLocalDate(1900, 1, 1)) {}

wxChartPanelGraph::wxChartPanelGraph(wxWindow* parent, wxWindowID id) : wxChartPanel(parent, id)
{
    Bind(wxEVT_MOUSEWHEEL, &wxChartPanelGraph::OnMouseWheel, this);
    Bind(wxEVT_LEFT_DOWN, &wxChartPanelGraph::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &wxChartPanelGraph::OnLeftUp, this);
    Bind(wxEVT_MIDDLE_DOWN, &wxChartPanelGraph::OnMiddleDown, this);
    Bind(wxEVT_MIDDLE_UP, &wxChartPanelGraph::OnMiddleUp, this);
    Bind(wxEVT_MOTION, &wxChartPanelGraph::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &wxChartPanelGraph::OnDoubleClick, this);
    Bind(wxEVT_LEAVE_WINDOW, &wxChartPanelGraph::OnLeave, this);
    // Key events arrive only while the view has the focus, which is why the button-down handlers
    // take it.
    Bind(wxEVT_KEY_DOWN, &wxChartPanelGraph::OnKeyDown, this);
    // wxWidgets requires a window that captures the mouse to handle the loss of the capture as
    // well.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxChartPanelGraph::OnCaptureLost, this);
}

wxChartPanelGraph::~wxChartPanelGraph() = default;

std::vector<const obTimeSeries*> wxChartPanelGraph::RegistrySeries()
{
    std::vector<const obTimeSeries*> series;
    // The pointers are borrowed from the registry's entries, so they are gathered anew for each
    // use and not kept.
    for (const auto& one : DataSources::Get().Series())
        series.push_back(one.get());
    return series;
}

std::vector<const obTimeSeries*> wxChartPanelGraph::ShownSeries() const
{
    std::vector<const obTimeSeries*> shown;
    for (const obTimeSeries* one : RegistrySeries())
        if (!IsHidden(one->key()))
            shown.push_back(one);
    return shown;
}

// Rebuilds but does not call onViewChanged; a caller acting for the user adds ViewChanged itself,
// as OnLeftUp does. Showing a key that was not hidden is harmless.
void wxChartPanelGraph::SetHidden(const std::string& key, bool hidden)
{
    if (hidden)
        hiddenKeys_.insert(key);
    else
        hiddenKeys_.erase(key);
    RebuildChart();
}

void wxChartPanelGraph::SetValueWindow(const ValueWindow& window)
{
    valueWindow_ = window;
    RebuildChart();
}

void wxChartPanelGraph::RebuildChart()
{
    // The extremes go back to an inverted range, low above high, which stands for no values seen
    // yet.
    valueMin = 1e32;
    serieCount = 0;
    valueMax = -1e32;
    // All registry series go in, hidden ones too, because the legend still lists them and a click
    // there must be able to bring them back. serieKeys_ has to match this very chart, since
    // OnLeftUp turns a legend index into a key through it.
    SetChart(BuildChart(RegistrySeries(), chartSettings, hiddenKeys_, valueWindow_, &serieKeys_, &colours_));
    serieCount = static_cast<std::int32_t>(serieKeys_.size());
}

void wxChartPanelGraph::AddSeriesToDataset(const obTimeSeries& series, XYClimateDataSet& dataset)
{
    // The builder lives for one call only. The running count and extremes are copied in and back
    // out, so that several calls in a row continue from each other.
    ChartBuilder builder(chartSettings);
    builder.serieCount = serieCount;
    builder.valueMin = valueMin;
    builder.valueMax = valueMax;
    builder.AddSeries(series, dataset);
    serieCount = builder.serieCount;
    valueMin = builder.valueMin;
    valueMax = builder.valueMax;
}

void wxChartPanelGraph::CopyBitmapToClipboard()
{
    // The clipboard hands bitmaps on as PNG and gives up without a handler for it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxTheClipboard->Open())
        return;
    const wxBitmap& buffer = GetBackBuffer();
    // The sub-bitmap of full size has pixels of its own, so later painting into the back buffer
    // cannot change what was copied. The clipboard takes ownership of the data object, which must
    // not be deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(buffer.GetSubBitmap(wxRect(buffer.GetSize()))));
    wxTheClipboard->Close();
}

void wxChartPanelGraph::CopyTableToClipboard()
{
    std::vector<const obTimeSeries*> series = ShownSeries();
    if (series.empty())
        return;
    // The text is finished before the clipboard is opened, so that other programs are locked out
    // only briefly.
    wxString text = ToDisplay(SeriesTableText(series));
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

bool wxChartPanelGraph::ShownWindows(zoom::Span& time, zoom::Span& values) const
{
    // When this returns false both outputs are left as they were, so callers must return without
    // reading them.
    if (!GetChart() || !GetChart()->GetPlot().GetNote().empty())
        return false;
    const XYPlot& plot = GetChart()->GetPlot();
    time = zoom::Span{plot.GetHorizontalAxis()->GetMinValue(), plot.GetHorizontalAxis()->GetMaxValue()};
    values = zoom::Span{plot.GetVerticalAxis()->GetMinValue(), plot.GetVerticalAxis()->GetMaxValue()};
    return true;
}

bool wxChartPanelGraph::InDataArea(const wxPoint& at) const
{
    return GetChart() && GetChart()->GetPlot().GetDataArea().Contains(wxPoint2DDouble(at.x, at.y));
}

void wxChartPanelGraph::ViewChanged()
{
    if (onViewChanged)
        onViewChanged();
}

void wxChartPanelGraph::ZoomTimeTo(const zoom::Span& window)
{
    // Written as a negation so that a NaN limit is refused along with an empty or reversed window.
    if (!(window.high > window.low))
        return;
    zoom::Span days = zoom::WholeDays(window);
    chartSettings.dateLow = days.low;
    chartSettings.dateHigh = days.high;
    RebuildChart();
    ViewChanged();
}

void wxChartPanelGraph::ZoomValuesTo(const zoom::Span& window)
{
    if (!(window.high > window.low))
        return;
    // SetValueWindow has already rebuilt the chart, so only the owner is left to be told.
    SetValueWindow(ValueWindow{window.low, window.high});
    ViewChanged();
}

void wxChartPanelGraph::ZoomAt(const wxPoint& at, double factor, bool values)
{
    zoom::Span time, shownValues;
    if (!ShownWindows(time, shownValues))
        return;
    const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
    if (values)
    {
        // Pixel rows count downwards while values grow upwards, so the bottom edge is passed as
        // the low end. With an area from 100 to 500, pixel 500 stands for the low value and pixel
        // 100 for the high one.
        double anchor = zoom::PixelToValue(at.y, shownValues.low, shownValues.high, area.GetBottom(), area.GetTop());
        ZoomValuesTo(zoom::ZoomAround(shownValues, anchor, factor));
        return;
    }
    double anchor = zoom::PixelToValue(at.x, time.low, time.high, area.GetLeft(), area.GetRight());
    ZoomTimeTo(zoom::ZoomAround(time, anchor, factor));
}

void wxChartPanelGraph::PanBy(double timeShare, double valueShare)
{
    zoom::Span time, values;
    if (!ShownWindows(time, values))
        return;
    if (timeShare != 0)
    {
        double days = time.Width() * timeShare;
        int whole = static_cast<int>(std::lround(days));
        // A step is at least one day, or short windows would not move at all. A tenth of 30 days
        // is 3 days; a tenth of 4 days is 0.4, which rounds to 0 and becomes 1.
        if (whole == 0)
            whole = days > 0 ? 1 : -1;
        zoom::Span window = zoom::ShiftDays(zoom::WholeDays(time), whole);
        chartSettings.dateLow = window.low;
        chartSettings.dateHigh = window.high;
    }
    if (valueShare != 0)
    {
        zoom::Span window = zoom::Shift(values, values.Width() * valueShare);
        // From here on the value axis is pinned to this window, even if the data had decided it
        // before.
        valueWindow_ = ValueWindow{window.low, window.high};
    }
    RebuildChart();
    ViewChanged();
}

// Lifts the date limits and the value window but leaves the value limits of the options and the
// hidden series alone; ResetView clears those too.
void wxChartPanelGraph::ShowEverything()
{
    chartSettings.dateLow = -1.0;
    chartSettings.dateHigh = -1.0;
    valueWindow_ = ValueWindow();
    RebuildChart();
    ViewChanged();
}

void wxChartPanelGraph::ResetView()
{
    // Only the value limits are taken from the fresh settings. Their dateLow is 1 January 1900,
    // not off, so the date limits are set to -1 by hand.
    const ChartSettings fresh;
    chartSettings.dateLow = -1.0;
    chartSettings.dateHigh = -1.0;
    chartSettings.valueLow = fresh.valueLow;
    chartSettings.valueHigh = fresh.valueHigh;
    valueWindow_ = ValueWindow();
    hiddenKeys_.clear();
    readout_.clear();
    RebuildChart();
}

wxString wxChartPanelGraph::ReadoutAt(const wxPoint& at) const
{
    zoom::Span time, values;
    if (!ShownWindows(time, values) || !InDataArea(at))
        return wxString();
    const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
    double x = zoom::PixelToValue(at.x, time.low, time.high, area.GetLeft(), area.GetRight());
    double y = zoom::PixelToValue(at.y, values.low, values.high, area.GetBottom(), area.GetTop());
    // Pixels per day and pixels per unit, so that nearness can be judged as seen on screen. With
    // 800 pixels for 400 days the scale is 2, and a point 5 days away is 10 pixels off. A window
    // without width gives 0 instead of a division by zero.
    double xScale = time.Width() > 0 ? area.m_width / time.Width() : 0;
    double yScale = values.Width() > 0 ? area.m_height / values.Width() : 0;
    std::vector<const obTimeSeries*> shown = ShownSeries();
    NearestHit hit = FindNearestPoint(shown, x, y, xScale, yScale, time.low, time.high, FromDIP(20));
    if (!hit.found)
        return wxString::FromUTF8(FormatStoredDay(x, "%Y-%m-%d")) + "   " + wxString::Format("%.1f ", y) +
               wxString::FromUTF8(CommonUnit(shown));
    obPoint point;
    // The hit counts within the shown series, not within the registry, so the same list must be
    // used to look it up.
    const obTimeSeries& series = *shown[hit.series];
    series.point(hit.index, point);
    wxString readout = ToDisplay(ShownName(series)) + "   " + wxString::FromUTF8(FormatStoredDay(point.x, "%Y-%m-%d")) +
                       "   " + wxString::Format("%.1f ", point.y) + wxString::FromUTF8(SeriesUnit(series));
    // A highest or lowest value names its day.
    const auto* index = dynamic_cast<const obIndexSeries*>(&series);
    if (index != nullptr && !std::isnan(index->day_of(hit.index)))
        readout += ", " + _("on") + " " + wxString::FromUTF8(FormatStoredDay(index->day_of(hit.index), "%Y-%m-%d"));
    return readout;
}

void wxChartPanelGraph::ShowReadout(const wxPoint& at)
{
    pointer_ = at;
    pointerInside_ = InDataArea(at);
    readout_ = ReadoutAt(at);
    // The top-level window may be no frame, or a frame without a status bar; the readout then
    // appears only beside the pointer.
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this)))
        if (frame->GetStatusBar())
            frame->SetStatusText(readout_);
    Refresh(false);
}

void wxChartPanelGraph::DrawOverlay(wxDC& dc)
{
    if (!GetChart())
        return;
    const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
    if (drag_ == Drag::Box)
    {
        dc.SetPen(wxPen(wxColour(60, 60, 60), 1, wxPENSTYLE_SHORT_DASH));
        dc.SetBrush(wxBrush(wxColour(60, 120, 220), wxBRUSHSTYLE_BDIAGONAL_HATCH));
        // A wxRect made from two points puts the corners in order itself, so the box can be
        // dragged in any direction.
        dc.DrawRectangle(wxRect(dragStart_, pointer_));
        return;
    }
    if (!pointerInside_ || drag_ != Drag::None)
        return;
    dc.SetPen(wxPen(wxColour(120, 120, 120), 1, wxPENSTYLE_DOT));
    dc.DrawLine(pointer_.x, static_cast<int>(area.GetTop()), pointer_.x, static_cast<int>(area.GetBottom()));
    dc.DrawLine(static_cast<int>(area.GetLeft()), pointer_.y, static_cast<int>(area.GetRight()), pointer_.y);
    if (readout_.empty())
        return;
    dc.SetFont(GetFont());
    wxSize text = dc.GetTextExtent(readout_);
    int pad = FromDIP(4);
    wxRect box(pointer_.x + FromDIP(12), pointer_.y + FromDIP(12), text.x + 2 * pad, text.y + 2 * pad);
    // Kept inside the plot, on the other side of the pointer where it would stick out.
    if (box.GetRight() > area.GetRight())
        box.x = pointer_.x - FromDIP(12) - box.width;
    if (box.GetBottom() > area.GetBottom())
        box.y = pointer_.y - FromDIP(12) - box.height;
    // Moving the box to the left can push it past the other edge. With an area from 60 to 400, the
    // pointer at 200 and a box 220 wide, x goes from 212 to -32 and is then held at 60.
    box.x = std::max(box.x, static_cast<int>(area.GetLeft()));
    dc.SetPen(wxPen(wxColour(120, 120, 120)));
    dc.SetBrush(wxBrush(wxColour(255, 255, 225)));
    dc.DrawRectangle(box);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(readout_, box.x + pad, box.y + pad);
}

void wxChartPanelGraph::StartDrag(Drag drag, const wxPoint& at)
{
    zoom::Span time, values;
    if (!ShownWindows(time, values) || !InDataArea(at))
        return;
    drag_ = drag;
    dragStart_ = pointer_ = at;
    // A pan rebuilds the chart at each move, which changes the axes. The windows at the start are
    // kept, so that the whole distance is measured against one fixed scale.
    dragTime_ = time;
    dragValues_ = values;
    // With the mouse captured, the button's release arrives here even when it happens outside the
    // view.
    if (!HasCapture())
        CaptureMouse();
}

void wxChartPanelGraph::EndDrag(const wxPoint& at)
{
    Drag drag = drag_;
    drag_ = Drag::None;
    if (HasCapture())
        ReleaseMouse();
    // A pan has applied its windows during the motion, so only a box has something left to do.
    if (drag != Drag::Box || !GetChart())
    {
        Refresh(false);
        return;
    }
    const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
    const int least = FromDIP(5);
    // Each direction counts by itself: a box 200 pixels wide and 2 high zooms the time and keeps
    // the values.
    if (std::abs(at.x - dragStart_.x) >= least)
    {
        double a = zoom::PixelToValue(dragStart_.x, dragTime_.low, dragTime_.high, area.GetLeft(), area.GetRight());
        double b = zoom::PixelToValue(at.x, dragTime_.low, dragTime_.high, area.GetLeft(), area.GetRight());
        zoom::Span days = zoom::WholeDays(zoom::Span{std::min(a, b), std::max(a, b)});
        chartSettings.dateLow = days.low;
        chartSettings.dateHigh = days.high;
    }
    if (std::abs(at.y - dragStart_.y) >= least)
    {
        double a = zoom::PixelToValue(dragStart_.y, dragValues_.low, dragValues_.high, area.GetBottom(), area.GetTop());
        double b = zoom::PixelToValue(at.y, dragValues_.low, dragValues_.high, area.GetBottom(), area.GetTop());
        valueWindow_ = ValueWindow{std::min(a, b), std::max(a, b)};
    }
    RebuildChart();
    ViewChanged();
}

void wxChartPanelGraph::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() == 0 || !InDataArea(event.GetPosition()))
        return;
    // A usual wheel turns 120 with a delta of 120, one notch; a finer one may report 30, a quarter
    // notch. One notch forward gives the factor 0.8 and one back gives 1.25, so they cancel out.
    double notches = static_cast<double>(event.GetWheelRotation()) / std::max(1, event.GetWheelDelta());
    ZoomAt(event.GetPosition(), std::pow(0.8, notches), event.ControlDown());
}

void wxChartPanelGraph::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    // Set even when StartDrag refuses, as it does over a legend outside the data area, because
    // OnLeftUp measures the click from this point.
    dragStart_ = event.GetPosition();
    StartDrag(event.ShiftDown() ? Drag::Pan : Drag::Box, event.GetPosition());
    event.Skip();
}

void wxChartPanelGraph::OnLeftUp(wxMouseEvent& event)
{
    wxPoint at = event.GetPosition();
    bool click = std::abs(at.x - dragStart_.x) < FromDIP(3) && std::abs(at.y - dragStart_.y) < FromDIP(3);
    if (drag_ != Drag::None && !click)
    {
        EndDrag(at);
        return;
    }
    // A click ends the drag without EndDrag, so a tiny box never zooms.
    drag_ = Drag::None;
    if (HasCapture())
        ReleaseMouse();
    Refresh(false);
    if (!click || !GetChart())
        return;
    const Legend* legend = GetChart()->GetPlot().GetLegend();
    if (!legend)
        return;
    std::optional<std::size_t> serie = legend->SerieAt(wxPoint2DDouble(at.x, at.y));
    if (serie && *serie < serieKeys_.size() && !serieKeys_[*serie].empty())
    {
        // Copied, because SetHidden rebuilds the chart and refills serieKeys_, which would leave a
        // reference dangling.
        const std::string key = serieKeys_[*serie];
        SetHidden(key, !IsHidden(key));
        ViewChanged();
    }
}

void wxChartPanelGraph::OnMiddleDown(wxMouseEvent& event)
{
    SetFocus();
    StartDrag(Drag::Pan, event.GetPosition());
}

void wxChartPanelGraph::OnMiddleUp(wxMouseEvent& event)
{
    EndDrag(event.GetPosition());
}

void wxChartPanelGraph::OnMotion(wxMouseEvent& event)
{
    wxPoint at = event.GetPosition();
    if (drag_ == Drag::Pan && GetChart())
    {
        const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
        // The chart follows the pointer, so dragging right goes back in time. With 365 days on 730
        // pixels, 100 pixels to the right give -50 days. Rows count downwards, hence the opposite
        // order for the values below.
        double days = (dragStart_.x - at.x) * dragTime_.Width() / std::max(1.0, area.m_width);
        double degrees = (at.y - dragStart_.y) * dragValues_.Width() / std::max(1.0, area.m_height);
        int whole = static_cast<int>(std::lround(days));
        if (whole != 0)
        {
            zoom::Span window = zoom::ShiftDays(zoom::WholeDays(dragTime_), whole);
            chartSettings.dateLow = window.low;
            chartSettings.dateHigh = window.high;
        }
        if (at.y != dragStart_.y)
        {
            zoom::Span window = zoom::Shift(dragValues_, degrees);
            valueWindow_ = ValueWindow{window.low, window.high};
        }
        pointer_ = at;
        RebuildChart();
        ViewChanged();
        return;
    }
    if (drag_ == Drag::Box)
    {
        pointer_ = at;
        Refresh(false);
        return;
    }
    ShowReadout(at);
}

void wxChartPanelGraph::OnDoubleClick(wxMouseEvent& event)
{
    if (GetChart() && GetChart()->GetPlot().GetLegend() &&
        GetChart()->GetPlot().GetLegend()->SerieAt(wxPoint2DDouble(event.GetX(), event.GetY())))
        return; // two clicks on a legend entry: hidden and shown again
    ShowEverything();
}

void wxChartPanelGraph::OnLeave(wxMouseEvent&)
{
    pointerInside_ = false;
    readout_.clear();
    Refresh(false);
}

void wxChartPanelGraph::OnKeyDown(wxKeyEvent& event)
{
    const wxPoint middle(GetClientSize().x / 2, GetClientSize().y / 2);
    // The keys zoom around the middle of the data area, not of the window, because titles and
    // labels take unequal room on the sides.
    wxPoint centre = middle;
    if (GetChart())
    {
        const wxRect2DDouble& area = GetChart()->GetPlot().GetDataArea();
        centre = wxPoint(static_cast<int>(area.m_x + area.m_width / 2), static_cast<int>(area.m_y + area.m_height / 2));
    }
    switch (event.GetKeyCode())
    {
    case '+':
    // On many keyboards plus shares its key with the equals sign, so this works without Shift.
    case '=':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        ZoomAt(centre, 0.8, event.ControlDown());
        break;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        // The inverse of 0.8, so that minus undoes plus.
        ZoomAt(centre, 1.25, event.ControlDown());
        break;
    case WXK_LEFT:
        PanBy(-0.1, 0);
        break;
    case WXK_RIGHT:
        PanBy(0.1, 0);
        break;
    case WXK_UP:
        PanBy(0, 0.1);
        break;
    case WXK_DOWN:
        PanBy(0, -0.1);
        break;
    case WXK_HOME:
        ShowEverything();
        break;
    default:
        // Keys not used here must go on, or Tab and other standard keys would stop working.
        event.Skip();
    }
}

void wxChartPanelGraph::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is gone already, so nothing is released, and an unfinished box is dropped
    // without zooming.
    drag_ = Drag::None;
    Refresh(false);
}
