#pragma once

#include "AreaDraw.h"
#include "ChartDC.h"

#include <cstddef>
#include <memory>
#include <vector>
#include <wx/font.h>
#include <wx/geometry.h>

class XYDataset;

/// The key of a chart: every serie's sample stroke in its colour beside its name, in rows
/// that wrap at the width the plot gives it.
class Legend
{
public:
    /// `vertPosition` wxTOP or wxBOTTOM: the edge of the plot it sits at; `horizPosition`
    /// wxLEFT, wxCENTER or wxRIGHT: how it is aligned there. Gap and margin in pixels.
    Legend(int vertPosition, int horizPosition, std::unique_ptr<AreaDraw> background = nullptr,
           int symbolTextGap = 2, int margin = 2);
    ~Legend();

    void SetTextFont(const wxFont& font) { font_ = font; }
    int GetVertPosition() const { return vertPosition_; }
    int GetHorizPosition() const { return horizPosition_; }

    /// The size of the legend of `dataset` when it may be at most `maxWidth` wide.
    Extent GetSize(ChartDC& dc, const XYDataset& dataset, double maxWidth) const;
    /// Draws the legend into `rect`, which has the size GetSize gave.
    void Draw(ChartDC& dc, const wxRect2DDouble& rect, const XYDataset& dataset) const;

private:
    struct Entry
    {
        std::size_t serie;
        double width;
        double height;
    };
    using Row = std::vector<Entry>;

    std::vector<Row> Layout(ChartDC& dc, const XYDataset& dataset, double maxWidth) const;
    double RowWidth(ChartDC& dc, const Row& row) const;
    void SetFont(ChartDC& dc) const;

    int vertPosition_;
    int horizPosition_;
    std::unique_ptr<AreaDraw> background_;
    int symbolTextGap_;
    int margin_;
    wxFont font_;
};
