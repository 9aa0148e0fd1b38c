#pragma once

#include "ChartDC.h"
#include "Legend.h"
#include "NumberAxis.h"
#include "Observable.h"
#include "XYDataset.h"

#include <memory>
#include <wx/geometry.h>
#include <wx/string.h>

class XYPlot;

class PlotObserver
{
public:
    virtual ~PlotObserver() = default;
    virtual void PlotChanged(XYPlot& plot) = 0;
};

/// A dataset drawn against a vertical and a horizontal axis, with an optional legend.
class XYPlot : public Observable<PlotObserver>, private AxisObserver
{
public:
    XYPlot();
    ~XYPlot() override;
    XYPlot(const XYPlot&) = delete;
    XYPlot& operator=(const XYPlot&) = delete;

    /// Takes the dataset and its two axes; axes without fixed bounds follow the dataset.
    void AddObjects(std::unique_ptr<XYDataset> dataset, std::unique_ptr<NumberAxis> verticalAxis,
                    std::unique_ptr<NumberAxis> horizontalAxis);
    void SetLegend(std::unique_ptr<Legend> legend);

    XYDataset* GetDataset() const { return dataset_.get(); }
    NumberAxis* GetVerticalAxis() const { return verticalAxis_.get(); }
    NumberAxis* GetHorizontalAxis() const { return horizontalAxis_.get(); }
    Legend* GetLegend() const { return legend_.get(); }

    /// A text drawn in the middle of the data area instead of the axes' labels and grid, for
    /// a plot that has nothing to show; none when empty.
    void SetNote(const wxString& note) { note_ = note; }
    const wxString& GetNote() const { return note_; }

    void Draw(ChartDC& dc, const wxRect2DDouble& rect);
    /// The rectangle the data was drawn into by the last Draw.
    const wxRect2DDouble& GetDataArea() const { return dataArea_; }

private:
    void AxisChanged(NumberAxis& axis) override;

    std::unique_ptr<XYDataset> dataset_;
    std::unique_ptr<NumberAxis> verticalAxis_;
    std::unique_ptr<NumberAxis> horizontalAxis_;
    std::unique_ptr<Legend> legend_;
    wxRect2DDouble dataArea_;
    wxString note_;
};
