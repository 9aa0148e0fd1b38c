#pragma once

#include "Chart.h"

#include <memory>
#include <wx/bitmap.h>
#include <wx/scrolwin.h>

/// The window a chart is shown in. The chart is drawn into a back buffer the size of the
/// window whenever it changes or the window is resized; painting copies the buffer.
class wxChartPanel : public wxScrolledWindow, public ChartObserver
{
public:
    wxChartPanel(wxWindow* parent, wxWindowID id = wxID_ANY, std::unique_ptr<Chart> chart = nullptr,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~wxChartPanel() override;

    /// Shows `chart` (none when null) instead of the current one, which is deleted.
    void SetChart(std::unique_ptr<Chart> chart);
    Chart* GetChart() const { return chart_.get(); }

    /// The chart as last drawn, the size of the window as of its last resize.
    const wxBitmap& GetBackBuffer() const { return backBuffer_; }

    /// Words shown in the middle of the panel while it has no chart (what to do next).
    void SetEmptyText(const wxString& text);
    const wxString& GetEmptyText() const { return emptyText_; }

protected:
    /// Draws over the shown chart after each paint (pointer marks, a box being dragged);
    /// nothing of it reaches the back buffer.
    virtual void DrawOverlay(wxDC& dc) { (void)dc; }

private:
    void ChartChanged(Chart& chart) override;
    void RedrawBackBuffer();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<Chart> chart_;
    wxBitmap backBuffer_;
    wxString emptyText_;
};
