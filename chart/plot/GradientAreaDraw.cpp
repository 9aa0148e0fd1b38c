/*
 * Fills a rectangle with a linear gradient and strokes its border in the same call, the gradient's
 * ends being taken from the rectangle on every draw.
 */
#include "GradientAreaDraw.h"

GradientAreaDraw::GradientAreaDraw(const wxPen& borderPen, const wxColour& colour1, const wxColour& colour2,
                                   wxDirection direction)
    : borderPen_(borderPen), colour1_(colour1), colour2_(colour2), direction_(direction)
{
}

void GradientAreaDraw::Draw(ChartDC& dc, const wxRect2DDouble& rect)
{
    double left = rect.GetLeft(), right = rect.GetRight(), top = rect.GetTop(), bottom = rect.GetBottom();
    // Both ends start at the top left corner and each case moves one of them. For wxWEST the start
    // goes to the right edge, so colour1 lies there; other values run as wxEAST.
    double x1 = left, y1 = top, x2 = left, y2 = top;
    switch (direction_)
    {
    case wxWEST:
        x1 = right;
        break;
    case wxNORTH:
        y1 = bottom;
        break;
    case wxSOUTH:
        y2 = bottom;
        break;
    default:
        x2 = right;
        break;
    }
    dc.gc.SetBrush(dc.gc.CreateLinearGradientBrush(x1, y1, x2, y2, colour1_, colour2_));
    dc.gc.SetPen(borderPen_);
    dc.gc.DrawRectangle(rect.m_x, rect.m_y, rect.m_width, rect.m_height);
}
