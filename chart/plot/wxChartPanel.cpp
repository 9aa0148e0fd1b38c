/*
 * Shows a chart by way of a bitmap: RedrawBackBuffer renders the chart into it, and OnPaint copies
 * it and lets DrawOverlay paint on top. The panel owns the chart and observes it, so a change
 * redraws the bitmap first and then asks for a repaint. Without a chart, OnPaint paints a grey
 * ground and the empty text directly.
 */
#include "wxChartPanel.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

namespace
{

const wxColour kEmptyColour(211, 211, 211);

wxSize BufferSize(const wxSize& clientSize)
{
    // A bitmap needs a size above zero, so a client area of 0 by 300 gets a buffer of 1 by 300.
    return wxSize(std::max(1, clientSize.x), std::max(1, clientSize.y));
}

} // namespace

wxChartPanel::wxChartPanel(wxWindow* parent, wxWindowID id, std::unique_ptr<Chart> chart, const wxPoint& pos,
                           const wxSize& size)
    : wxScrolledWindow(parent, id, pos, size, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    backBuffer_ = wxBitmap(BufferSize(GetClientSize()));
    {
        // The block ends the memory DC, which releases the bitmap before SetChart draws into it
        // again.
        wxMemoryDC dc(backBuffer_);
        dc.SetBackground(wxBrush(kEmptyColour));
        dc.Clear();
    }
    Bind(wxEVT_PAINT, &wxChartPanel::OnPaint, this);
    Bind(wxEVT_SIZE, &wxChartPanel::OnSize, this);
    SetChart(std::move(chart));
}

wxChartPanel::~wxChartPanel()
{
    if (chart_)
        chart_->RemoveObserver(this);
}

void wxChartPanel::SetChart(std::unique_ptr<Chart> chart)
{
    // Must come before the assignment below, which deletes the old chart.
    if (chart_)
        chart_->RemoveObserver(this);
    chart_ = std::move(chart);
    if (chart_)
    {
        chart_->AddObserver(this);
        RedrawBackBuffer();
    }
    Refresh(false);
}

void wxChartPanel::ChartChanged(Chart&)
{
    RedrawBackBuffer();
    Refresh(false);
}

void wxChartPanel::RedrawBackBuffer()
{
    wxMemoryDC memory(backBuffer_);
    memory.SetBackground(wxBrush(kEmptyColour));
    memory.Clear();
    if (!chart_)
        return;
    // Declared after `memory`, so the context is destroyed first, while the DC it draws on still
    // exists.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(memory));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    // Converting 1000 units and dividing keeps the fraction of the scale: 1250 pixels give 1.25.
    ChartDC dc{*gc, FromDIP(wxSize(1000, 1000)).x / 1000.0};
    wxSize size = backBuffer_.GetSize();
    chart_->Draw(dc, wxRect2DDouble(0, 0, size.x, size.y));
}

void wxChartPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (chart_)
    {
        dc.DrawBitmap(backBuffer_, 0, 0);
        DrawOverlay(dc);
        return;
    }
    dc.SetBackground(wxBrush(kEmptyColour));
    dc.Clear();
    if (emptyText_.empty())
        return;
    dc.SetFont(GetFont().Scaled(1.3f));
    dc.SetTextForeground(wxColour(60, 60, 60));
    const wxSize client = GetClientSize();
    const wxSize text = dc.GetMultiLineTextExtent(emptyText_);
    dc.DrawLabel(emptyText_, wxRect((client.x - text.x) / 2, (client.y - text.y) / 2, text.x, text.y),
                 wxALIGN_CENTRE);
}

void wxChartPanel::SetEmptyText(const wxString& text)
{
    if (text == emptyText_)
        return;
    emptyText_ = text;
    Refresh(false);
}

void wxChartPanel::OnSize(wxSizeEvent& event)
{
    wxSize size = BufferSize(GetClientSize());
    // The chart is rendered again only when the size differs from the buffer's.
    if (size != backBuffer_.GetSize())
    {
        backBuffer_ = wxBitmap(size);
        RedrawBackBuffer();
    }
    Refresh(false);
    // Lets the scrolled window's own size handling run too.
    event.Skip();
}
