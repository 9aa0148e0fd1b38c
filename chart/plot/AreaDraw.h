#pragma once

#include "ChartDC.h"

#include <wx/brush.h>
#include <wx/geometry.h>
#include <wx/pen.h>

/// How a rectangular area (a chart's background, a legend's box) is filled and framed.
class AreaDraw
{
public:
    virtual ~AreaDraw() = default;
    virtual void Draw(ChartDC& dc, const wxRect2DDouble& rect) = 0;
};

/// A plain fill inside a border.
class FillAreaDraw : public AreaDraw
{
public:
    FillAreaDraw(const wxPen& borderPen = *wxBLACK_PEN, const wxBrush& fillBrush = *wxWHITE_BRUSH);
    void Draw(ChartDC& dc, const wxRect2DDouble& rect) override;

private:
    wxPen borderPen_;
    wxBrush fillBrush_;
};
