/*
 * Lays out and paints a dataset with its axes and optional legend, and passes axis changes on to
 * the plot's observers. Draw does nothing until AddObjects has supplied the dataset and both axes.
 * It refreshes the bounds, arranges the legend, sets aside room for the axes and keeps what is
 * left as the data area. Painting then runs from back to front: white ground, grid, data, frame,
 * labels or note, legend.
 */
#include "XYPlot.h"

#include <algorithm>

XYPlot::XYPlot() = default;
XYPlot::~XYPlot() = default;

void XYPlot::AddObjects(std::unique_ptr<XYDataset> dataset, std::unique_ptr<NumberAxis> verticalAxis,
                        std::unique_ptr<NumberAxis> horizontalAxis)
{
    // All three arguments must be non-null, as they are dereferenced below. The moves delete the
    // previous objects, and the old axes take their observer lists with them, so the plot need not
    // unregister.
    dataset_ = std::move(dataset);
    verticalAxis_ = std::move(verticalAxis);
    horizontalAxis_ = std::move(horizontalAxis);
    verticalAxis_->AddObserver(this);
    horizontalAxis_->AddObserver(this);
    verticalAxis_->UpdateBounds(*dataset_);
    horizontalAxis_->UpdateBounds(*dataset_);
    FireEvent([this](PlotObserver& observer) { observer.PlotChanged(*this); });
}

void XYPlot::SetLegend(std::unique_ptr<Legend> legend)
{
    legend_ = std::move(legend);
    FireEvent([this](PlotObserver& observer) { observer.PlotChanged(*this); });
}

void XYPlot::AxisChanged(NumberAxis&)
{
    FireEvent([this](PlotObserver& observer) { observer.PlotChanged(*this); });
}

void XYPlot::Draw(ChartDC& dc, const wxRect2DDouble& rect)
{
    if (!dataset_ || !verticalAxis_ || !horizontalAxis_)
        return;
    // The bounds come before the layout because the label texts, and so the room they need, follow
    // from them.
    verticalAxis_->UpdateBounds(*dataset_);
    horizontalAxis_->UpdateBounds(*dataset_);

    wxRect2DDouble room = rect;
    wxRect2DDouble legendRect;
    if (legend_)
        legendRect = legend_->Arrange(dc, *dataset_, room);

    // The vertical axis takes a column at its side, the horizontal one a strip below or
    // above; the outer labels of each reach half a label beyond the data area's ends.
    double columnWidth = verticalAxis_->GetExtent(dc);
    double stripHeight = horizontalAxis_->GetExtent(dc);
    double sideOverhang = horizontalAxis_->GetOverhang(dc);
    double endOverhang = verticalAxis_->GetOverhang(dc);
    double left = room.GetLeft(), right = room.GetRight();
    double top = room.GetTop(), bottom = room.GetBottom();
    if (verticalAxis_->GetLocation() == AXIS_RIGHT)
    {
        right -= std::max(columnWidth, sideOverhang);
        left += sideOverhang;
    }
    else
    {
        // The label column and the overhang share this side, so the larger one is enough. In a
        // room from 0 to 500, a column of 40 and an overhang of 15 give a data area from 40 to
        // 485.
        left += std::max(columnWidth, sideOverhang);
        right -= sideOverhang;
    }
    if (horizontalAxis_->GetLocation() == AXIS_TOP)
    {
        top += std::max(stripHeight, endOverhang);
        bottom -= endOverhang;
    }
    else
    {
        bottom -= std::max(stripHeight, endOverhang);
        top += endOverhang;
    }
    // In a window too small for the labels the area shrinks to zero instead of getting a negative
    // size.
    dataArea_ = wxRect2DDouble(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));

    dc.gc.SetPen(*wxTRANSPARENT_PEN);
    dc.gc.SetBrush(*wxWHITE_BRUSH);
    dc.gc.DrawRectangle(dataArea_.m_x, dataArea_.m_y, dataArea_.m_width, dataArea_.m_height);
    if (note_.empty())
    {
        verticalAxis_->DrawGrid(dc, dataArea_);
        horizontalAxis_->DrawGrid(dc, dataArea_);
    }

    if (XYLineRenderer* renderer = dataset_->GetRenderer())
    {
        // The clip cuts off lines that leave the area, as fixed bounds allow. It must be undone
        // before the frame and the labels, which reach outside.
        dc.gc.PushState();
        dc.gc.Clip(dataArea_.m_x, dataArea_.m_y, dataArea_.m_width, dataArea_.m_height);
        renderer->Draw(dc, dataArea_, *horizontalAxis_, *verticalAxis_, *dataset_);
        dc.gc.PopState();
    }

    wxRect2DDouble frame = PixelAligned(dataArea_);
    dc.gc.SetPen(wxPen(wxColour(120, 120, 120), 1, wxPENSTYLE_SOLID));
    dc.gc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.gc.DrawRectangle(frame.m_x, frame.m_y, frame.m_width, frame.m_height);
    if (note_.empty())
    {
        verticalAxis_->Draw(dc, dataArea_);
        horizontalAxis_->Draw(dc, dataArea_);
    }
    else
    {
        wxFont font = dc.labelFont.IsOk() ? dc.labelFont : ChartDC::FixedLabelFont();
        dc.SetFont(font.Scaled(1.2f), wxColour(60, 60, 60));
        double width = 0, height = 0;
        dc.gc.GetTextExtent(note_, &width, &height);
        // A note wider than the area starts at its left edge: 260 in an area of 200 gives an
        // offset of 0, not -30.
        dc.DrawText(note_, dataArea_.m_x + std::max(0.0, (dataArea_.m_width - width) / 2),
                       dataArea_.m_y + (dataArea_.m_height - height) / 2);
    }

    // `legendRect` keeps its initial width of 0 when there is no legend.
    if (legend_ && legendRect.m_width > 0)
        legend_->Draw(dc, legendRect, *dataset_);
}
