/*
 * Draws from the outside in: background, margin, title, and then the plot in whatever rectangle is
 * left. The setters here and the changes reported by the plot all end in FireChartChanged, so
 * observers of the chart need not watch the plot as well.
 */
#include "Chart.h"

#include <algorithm>
#include <wx/settings.h>

namespace
{

constexpr double kTitleSpacing = 6.0;

} // namespace

Chart::Chart(std::unique_ptr<XYPlot> plot, const wxString& title)
    : plot_(std::move(plot)), title_(title), background_(std::make_unique<FillAreaDraw>())
{
    // The plot is used at once, so it must not be null.
    plot_->AddObserver(this);
}

Chart::~Chart() = default;

void Chart::SetTitleFont(const wxFont& font)
{
    titleFont_ = font;
    FireChartChanged();
}

void Chart::SetBackground(std::unique_ptr<AreaDraw> background)
{
    background_ = std::move(background);
    FireChartChanged();
}

void Chart::SetMargin(int margin)
{
    margin_ = margin;
    FireChartChanged();
}

void Chart::PlotChanged(XYPlot&)
{
    FireChartChanged();
}

void Chart::FireChartChanged()
{
    FireEvent([this](ChartObserver& observer) { observer.ChartChanged(*this); });
}

void Chart::Draw(ChartDC& dc, const wxRect2DDouble& rect)
{
    // The background covers the margin too; a null one is allowed and paints nothing.
    if (background_)
        background_->Draw(dc, PixelAligned(rect));

    double margin = dc.Dip(margin_);
    // A rectangle smaller than its margins would get a negative size: width 10 with margins of 8
    // gives -6, held at 0.
    wxRect2DDouble inner(rect.m_x + margin, rect.m_y + margin, std::max(0.0, rect.m_width - 2 * margin),
                         std::max(0.0, rect.m_height - 2 * margin));
    if (!title_.empty())
    {
        wxFont font =
            titleFont_.IsOk() ? titleFont_ : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
        // The font has to be set before the title is measured, since the extent is that of the
        // current font.
        dc.SetFont(font, *wxBLACK);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(title_, &width, &height);
        dc.DrawText(title_, inner.m_x + (inner.m_width - width) / 2, inner.m_y);
        double taken = height + dc.Dip(kTitleSpacing);
        inner.m_y += taken;
        inner.m_height = std::max(0.0, inner.m_height - taken);
    }
    plot_->Draw(dc, inner);
}
