#include "XYLineRenderer.h"

#include "NumberAxis.h"
#include "XYDataset.h"

#include <algorithm>
#include <cmath>
#include <wx/brush.h>

namespace
{

constexpr double kSymbolRadius = 3.0;
constexpr double kLegendStrokeWidth = 2.0;

} // namespace

XYLineRenderer::XYLineRenderer(bool drawSymbols, bool drawLines, int defaultPenWidth,
                               wxPenStyle defaultPenStyle)
    : drawSymbols_(drawSymbols), drawLines_(drawLines), defaultPenWidth_(defaultPenWidth),
      defaultPenStyle_(defaultPenStyle)
{
}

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
    auto found = pens_.find(serie);
    if (found != pens_.end())
        return found->second;
    return wxPen(wxColour(128, 128, 128), defaultPenWidth_, defaultPenStyle_);
}

wxGraphicsPen XYLineRenderer::MakePen(ChartDC& dc, std::size_t serie) const
{
    wxPen pen = GetSeriePen(serie);
    wxGraphicsPenInfo info(pen.GetColour(), dc.Dip(std::max(1, pen.GetWidth())), pen.GetStyle());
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

void XYLineRenderer::DrawSerie(ChartDC& dc, const wxRect2DDouble& area, const NumberAxis& horizontal,
                               const NumberAxis& vertical, const XYDataset& dataset, std::size_t serie) const
{
    std::size_t count = dataset.GetCount(serie);
    if (count == 0)
        return;

    wxGraphicsPath lines = dc.gc.CreatePath();
    wxGraphicsPath symbols = dc.gc.CreatePath();
    double radius = dc.Dip(kSymbolRadius);
    bool startsRun = true;
    for (std::size_t i = 0; i < count; ++i)
    {
        double x = horizontal.ToGraphics(dataset.GetX(serie, i), area);
        double y = vertical.ToGraphics(dataset.GetY(serie, i), area);
        if (drawLines_)
        {
            // A point alone between two breaks still shows, as a dot of the pen's round cap.
            if (startsRun)
                lines.MoveToPoint(x, y);
            lines.AddLineToPoint(x, y);
            startsRun = i + 1 < count && !dataset.IsJoinedToNext(serie, i);
        }
        if (drawSymbols_)
            AddSymbol(symbols, serie, x, y, radius);
    }

    wxGraphicsPen pen = MakePen(dc, serie);
    dc.gc.SetPen(pen);
    if (drawLines_)
        dc.gc.StrokePath(lines);
    if (drawSymbols_)
    {
        dc.gc.SetBrush(wxBrush(GetSeriePen(serie).GetColour()));
        dc.gc.DrawPath(symbols);
    }
}

void XYLineRenderer::Draw(ChartDC& dc, const wxRect2DDouble& area, const NumberAxis& horizontal,
                          const NumberAxis& vertical, const XYDataset& dataset) const
{
    for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
        DrawSerie(dc, area, horizontal, vertical, dataset, serie);
}

void XYLineRenderer::DrawLegendSymbol(ChartDC& dc, const wxRect2DDouble& rect, std::size_t serie) const
{
    wxPen pen = GetSeriePen(serie);
    double middle = rect.m_y + rect.m_height / 2;
    wxGraphicsPenInfo info(pen.GetColour(), dc.Dip(std::max<double>(kLegendStrokeWidth, pen.GetWidth())));
    info.Cap(wxCAP_BUTT);
    dc.gc.SetPen(dc.gc.CreatePen(info));
    dc.gc.StrokeLine(rect.GetLeft(), middle, rect.GetRight(), middle);
    if (drawSymbols_)
    {
        wxGraphicsPath symbol = dc.gc.CreatePath();
        AddSymbol(symbol, serie, rect.m_x + rect.m_width / 2, middle, dc.Dip(kSymbolRadius));
        dc.gc.SetPen(*wxTRANSPARENT_PEN);
        dc.gc.SetBrush(wxBrush(pen.GetColour()));
        dc.gc.FillPath(symbol);
    }
}
