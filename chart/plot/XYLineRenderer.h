#pragma once

#include "ChartDC.h"

#include <cstddef>
#include <map>
#include <vector>
#include <wx/colour.h>
#include <wx/geometry.h>
#include <wx/pen.h>

class NumberAxis;
class XYDataset;
namespace plot
{
class LineCoverage;
class PixelTarget;
} // namespace plot

/// Draws the series of an XY dataset as lines, with or without a symbol at every point,
/// one pen per serie.
class XYLineRenderer
{
public:
    XYLineRenderer(bool drawSymbols = false, bool drawLines = true, int defaultPenWidth = 1,
                   wxPenStyle defaultPenStyle = wxPENSTYLE_SOLID);

    /// Gives `serie` a pen of this colour with the default width and style.
    void SetSerieColour(std::size_t serie, const wxColour& colour);
    void SetSeriePen(std::size_t serie, const wxPen& pen);
    /// The pen of `serie`: the one set, or a grey one of the default width and style.
    wxPen GetSeriePen(std::size_t serie) const;

    bool GetDrawSymbols() const { return drawSymbols_; }
    bool GetDrawLines() const { return drawLines_; }

    /// Draws every serie into `area`, the plot's data rectangle, placing points by the axes.
    void Draw(ChartDC& dc, const wxRect2DDouble& area, const NumberAxis& horizontal,
              const NumberAxis& vertical, const XYDataset& dataset) const;

    /// The legend's sample of `serie`: a short stroke of its pen, with its symbol if drawn;
    /// in `colour` instead of the pen's when given.
    void DrawLegendSymbol(ChartDC& dc, const wxRect2DDouble& rect, std::size_t serie,
                          const wxColour* colour = nullptr) const;

private:
    wxGraphicsPen MakePen(ChartDC& dc, std::size_t serie) const;
    void AddSymbol(wxGraphicsPath& path, std::size_t serie, double x, double y, double radius) const;
    void StrokeRun(ChartDC& dc, const std::vector<wxPoint2DDouble>& run) const;
    void CoverRun(ChartDC& dc, const plot::PixelTarget& pixels, plot::LineCoverage& coverage, double width,
                  const std::vector<wxPoint2DDouble>& run) const;
    void DrawSymbols(ChartDC& dc, std::size_t serie, const std::vector<wxPoint2DDouble>& at) const;
    /// Draws `serie`; its solid lines onto `pixels` through `coverage` where the context has them.
    void DrawSerie(ChartDC& dc, const plot::PixelTarget* pixels, plot::LineCoverage* coverage,
                   const wxRect2DDouble& area, const NumberAxis& horizontal, const NumberAxis& vertical,
                   const XYDataset& dataset, std::size_t serie) const;

    bool drawSymbols_;
    bool drawLines_;
    int defaultPenWidth_;
    wxPenStyle defaultPenStyle_;
    std::map<std::size_t, wxPen> pens_;
};
