#include "XYLineRenderer.h"

#include "ColumnReducer.h"
#include "LineCoverage.h"
#include "NumberAxis.h"
#include "PixelTarget.h"
#include "XYDataset.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <wx/brush.h>

namespace
{

// Symbols grow with the pen, so that they stay visible on thick lines.
constexpr double kSymbolRadius = 2.5;
constexpr double kLegendStrokeWidth = 2.0;
constexpr std::size_t kSegmentsPerStroke = 8;
// Coverage takes a float per pixel of the plot: a poster-sized image (a metre at 300 dpi) keeps
// its strokes rather than take as much memory again as the image.
constexpr double kMostCoveredPixels = 4096.0 * 4096.0;

} // namespace

XYLineRenderer::XYLineRenderer(bool drawSymbols, bool drawLines, int defaultPenWidth,
                               wxPenStyle defaultPenStyle)
    : drawSymbols_(drawSymbols), drawLines_(drawLines), defaultPenWidth_(defaultPenWidth),
      defaultPenStyle_(defaultPenStyle)
{
}

// Replaces the whole pen, so the width and style of an earlier SetSeriePen are lost.
void XYLineRenderer::SetSerieColour(std::size_t serie, const wxColour& colour)
{
    pens_[serie] = wxPen(colour, defaultPenWidth_, defaultPenStyle_);
}

void XYLineRenderer::SetSeriePen(std::size_t serie, const wxPen& pen)
{
    pens_[serie] = pen;
}

wxPen XYLineRenderer::GetSeriePen(std::size_t serie) const
{
    // Looked up with find, which works on a const map and adds no entry for a serie without a pen.
    auto found = pens_.find(serie);
    if (found != pens_.end())
        return found->second;
    return wxPen(wxColour(128, 128, 128), defaultPenWidth_, defaultPenStyle_);
}

wxGraphicsPen XYLineRenderer::MakePen(ChartDC& dc, std::size_t serie) const
{
    wxPen pen = GetSeriePen(serie);
    wxGraphicsPenInfo info(pen.GetColour(), dc.Dip(std::max(1, pen.GetWidth())), pen.GetStyle());
    // StrokeRun depends on the round cap twice: it makes a lone point visible and hides the joints
    // between short strokes.
    info.Cap(wxCAP_ROUND).Join(wxJOIN_ROUND);
    return dc.gc.CreatePen(info);
}

void XYLineRenderer::AddSymbol(wxGraphicsPath& path, std::size_t serie, double x, double y,
                               double radius) const
{
    // A shape per serie, so that series stay apart where their colours are hard to tell.
    switch (serie % 4)
    {
    case 0:
        path.AddCircle(x, y, radius);
        break;
    case 1:
        path.AddRectangle(x - radius, y - radius, 2 * radius, 2 * radius);
        break;
    // The apex lies 1.2 radii above the point and the base 0.8 below, so the triangle is two radii
    // high, like the square.
    case 2:
        path.MoveToPoint(x, y - radius * 1.2);
        path.AddLineToPoint(x + radius * 1.1, y + radius * 0.8);
        path.AddLineToPoint(x - radius * 1.1, y + radius * 0.8);
        path.CloseSubpath();
        break;
    default:
        path.MoveToPoint(x, y - radius * 1.3);
        path.AddLineToPoint(x + radius * 1.3, y);
        path.AddLineToPoint(x, y + radius * 1.3);
        path.AddLineToPoint(x - radius * 1.3, y);
        path.CloseSubpath();
        break;
    }
}

void XYLineRenderer::DrawSerie(ChartDC& dc, const plot::PixelTarget* pixels, plot::LineCoverage* coverage,
                               const wxRect2DDouble& area, const NumberAxis& horizontal, const NumberAxis& vertical,
                               const XYDataset& dataset, std::size_t serie) const
{
    std::size_t count = dataset.GetCount(serie);
    if (count == 0)
        return;

    // Dashes follow the line along its length: dashed lines are always stroked.
    const wxPen pen = GetSeriePen(serie);
    const bool onPixels = pixels != nullptr && pen.GetStyle() == wxPENSTYLE_SOLID;
    const double width = onPixels ? dc.Dip(std::max(1, pen.GetWidth())) * pixels->Scale() : 0;
    dc.gc.SetPen(MakePen(dc, serie));
    dc.gc.SetBrush(wxBrush(GetSeriePen(serie).GetColour()));
    std::vector<wxPoint2DDouble> run, symbols;
    run.reserve(count);
    plot::ColumnReducer reducer(run);
    for (std::size_t i = 0; i < count; ++i)
    {
        wxPoint2DDouble point(horizontal.ToGraphics(dataset.GetX(serie, i), area),
                              vertical.ToGraphics(dataset.GetY(serie, i), area));
        if (drawSymbols_)
            symbols.push_back(point);
        if (!drawLines_)
            continue;
        reducer.Add(point);
        if (i + 1 == count || !dataset.IsJoinedToNext(serie, i))
        {
            reducer.Finish();
            if (onPixels)
                CoverRun(dc, *pixels, *coverage, width, run);
            else
                StrokeRun(dc, run);
            run.clear();
        }
    }
    if (onPixels)
        pixels->Blend(*coverage, pen.GetColour());
    DrawSymbols(dc, serie, symbols);
}

void XYLineRenderer::StrokeRun(ChartDC& dc, const std::vector<wxPoint2DDouble>& run) const
{
    // A point alone between two breaks still shows, as a dot of the pen's round cap.
    if (run.size() == 1)
    {
        dc.gc.StrokeLine(run[0].m_x, run[0].m_y, run[0].m_x, run[0].m_y);
        return;
    }
    // A stroke is filled as one polygon, and filling slows down far more than in proportion
    // when many segments cross each other, as decades of daily values do: long lines go out
    // in short strokes that meet at round caps.
    for (std::size_t first = 0; first + 1 < run.size(); first += kSegmentsPerStroke)
    {
        // Neighbouring strokes share a point, hence the + 1. A run of 20 points goes out as 9, 9
        // and 4 points starting at 0, 8 and 16. The loop condition leaves at least two points for
        // each stroke and skips an empty run.
        std::size_t points = std::min(kSegmentsPerStroke + 1, run.size() - first);
        dc.gc.StrokeLines(points, &run[first]);
    }
}

void XYLineRenderer::CoverRun(ChartDC& dc, const plot::PixelTarget& pixels, plot::LineCoverage& coverage,
                              double width, const std::vector<wxPoint2DDouble>& run) const
{
    if (run.size() < 2)
    {
        StrokeRun(dc, run);
        return;
    }
    // Stroking is what costs on dense lines, and nearly all of their segments are steep or
    // short: those go onto the pixels, the others are stroked in runs of their own.
    std::vector<wxPoint2DDouble> stroked;
    wxPoint2DDouble from = pixels.ToPixels(run[0]);
    for (std::size_t i = 1; i < run.size(); ++i)
    {
        const wxPoint2DDouble to = pixels.ToPixels(run[i]);
        if (plot::LineCoverage::Takes(from.m_x, from.m_y, to.m_x, to.m_y))
        {
            coverage.AddSegment(from.m_x, from.m_y, to.m_x, to.m_y, width);
            if (!stroked.empty())
                StrokeRun(dc, stroked);
            stroked.clear();
        }
        else
        {
            if (stroked.empty())
                stroked.push_back(run[i - 1]);
            stroked.push_back(run[i]);
        }
        from = to;
    }
    if (!stroked.empty())
        StrokeRun(dc, stroked);
}

void XYLineRenderer::DrawSymbols(ChartDC& dc, std::size_t serie, const std::vector<wxPoint2DDouble>& at) const
{
    // A pen of width 1 gives a radius of 3.5 before scaling, one of width 3 gives 5.5.
    double radius = dc.Dip(kSymbolRadius + GetSeriePen(serie).GetWidth());
    wxGraphicsPath symbols = dc.gc.CreatePath();
    std::size_t shapes = 0;
    for (const wxPoint2DDouble& point : at)
    {
        AddSymbol(symbols, serie, point.m_x, point.m_y, radius);
        // A full path is drawn and replaced by a new one, so 20 symbols go out as 8, 8 and 4.
        // DrawPath uses the pen and brush that DrawSerie has set.
        if (++shapes == kSegmentsPerStroke)
        {
            dc.gc.DrawPath(symbols);
            symbols = dc.gc.CreatePath();
            shapes = 0;
        }
    }
    if (shapes > 0)
        dc.gc.DrawPath(symbols);
}

void XYLineRenderer::Draw(ChartDC& dc, const wxRect2DDouble& area, const NumberAxis& horizontal,
                          const NumberAxis& vertical, const XYDataset& dataset) const
{
    // On an image, lines are laid straight onto its pixels; a vector file keeps them as strokes.
    const std::unique_ptr<plot::PixelTarget> pixels = plot::PixelTarget::Of(dc.gc);
    std::optional<plot::LineCoverage> coverage;
    const double covered = pixels ? area.m_width * area.m_height * pixels->Scale() * pixels->Scale() : 0;
    if (pixels && drawLines_ && covered <= kMostCoveredPixels)
        coverage.emplace(pixels->NewCoverage(area));
    for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
        DrawSerie(dc, coverage ? pixels.get() : nullptr, coverage ? &*coverage : nullptr, area, horizontal, vertical,
                  dataset, serie);
}

void XYLineRenderer::DrawLegendSymbol(ChartDC& dc, const wxRect2DDouble& rect, std::size_t serie,
                                      const wxColour* colour) const
{
    wxPen pen = GetSeriePen(serie);
    // Changes only the local copy; the serie keeps its own pen.
    if (colour)
        pen.SetColour(*colour);
    double middle = rect.m_y + rect.m_height / 2;
    wxGraphicsPenInfo info(pen.GetColour(), dc.Dip(std::max<double>(kLegendStrokeWidth, pen.GetWidth())));
    // A butt cap ends the sample exactly at the sides of `rect`, where a round one would reach
    // beyond them.
    info.Cap(wxCAP_BUTT);
    dc.gc.SetPen(dc.gc.CreatePen(info));
    dc.gc.StrokeLine(rect.GetLeft(), middle, rect.GetRight(), middle);
    if (drawSymbols_)
    {
        wxGraphicsPath symbol = dc.gc.CreatePath();
        AddSymbol(symbol, serie, rect.m_x + rect.m_width / 2, middle, dc.Dip(kSymbolRadius + pen.GetWidth()));
        dc.gc.SetPen(*wxTRANSPARENT_PEN);
        dc.gc.SetBrush(wxBrush(pen.GetColour()));
        dc.gc.FillPath(symbol);
    }
}
