#pragma once

#include "AreaDraw.h"

#include <wx/colour.h>
#include <wx/defs.h>

/// A linear colour gradient inside a border, from `colour1` at one edge to `colour2` at the
/// edge that `direction` points to (wxEAST: left to right).
class GradientAreaDraw : public AreaDraw
{
public:
    GradientAreaDraw(const wxPen& borderPen, const wxColour& colour1, const wxColour& colour2,
                     wxDirection direction = wxEAST);
    void Draw(ChartDC& dc, const wxRect2DDouble& rect) override;

private:
    wxPen borderPen_;
    wxColour colour1_;
    wxColour colour2_;
    wxDirection direction_;
};
