/*
 * Hands its own pen and brush to the graphics context before each rectangle, so earlier settings
 * there do not matter.
 */
#include "AreaDraw.h"

FillAreaDraw::FillAreaDraw(const wxPen& borderPen, const wxBrush& fillBrush)
    : borderPen_(borderPen), fillBrush_(fillBrush)
{
}

void FillAreaDraw::Draw(ChartDC& dc, const wxRect2DDouble& rect)
{
    dc.gc.SetPen(borderPen_);
    dc.gc.SetBrush(fillBrush_);
    dc.gc.DrawRectangle(rect.m_x, rect.m_y, rect.m_width, rect.m_height);
}
