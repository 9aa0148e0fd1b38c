#pragma once

#include "AreaDraw.h"
#include "ChartDC.h"
#include "Observable.h"
#include "XYPlot.h"

#include <memory>
#include <wx/font.h>
#include <wx/string.h>

class Chart;

class ChartObserver
{
public:
    virtual ~ChartObserver() = default;
    virtual void ChartChanged(Chart& chart) = 0;
};

/// A plot under a title on a background, inside a margin.
class Chart : public Observable<ChartObserver>, private PlotObserver
{
public:
    Chart(std::unique_ptr<XYPlot> plot, const wxString& title);
    ~Chart() override;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    XYPlot& GetPlot() const { return *plot_; }
    const wxString& GetTitle() const { return title_; }
    void SetTitleFont(const wxFont& font);
    /// Replaces the background; the one it had is deleted.
    void SetBackground(std::unique_ptr<AreaDraw> background);
    /// The space kept free along every edge, in pixels.
    void SetMargin(int margin);

    void Draw(ChartDC& dc, const wxRect2DDouble& rect);

private:
    void PlotChanged(XYPlot& plot) override;
    void FireChartChanged();

    std::unique_ptr<XYPlot> plot_;
    wxString title_;
    wxFont titleFont_;
    std::unique_ptr<AreaDraw> background_;
    int margin_ = 5;
};
