#pragma once

#include "AreaDraw.h"
#include "ChartDC.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/string.h>

class XYDataset;

/// The key of a chart: every serie's sample stroke in its colour beside its name. A few
/// series go in rows under the plot; many go in columns beside it, and what does not fit
/// there is summed up as "+N more", so that the plot always keeps most of the room. A name
/// wider than the room goes on over more lines.
class Legend
{
public:
    /// `vertPosition` wxTOP or wxBOTTOM: the edge of the plot the rows sit at; `horizPosition`
    /// wxLEFT, wxCENTER or wxRIGHT: how they are aligned there. Gap and margin in pixels.
    Legend(int vertPosition, int horizPosition, std::unique_ptr<AreaDraw> background = nullptr,
           int symbolTextGap = 2, int margin = 2);
    ~Legend();

    void SetTextFont(const wxFont& font) { font_ = font; }
    int GetVertPosition() const { return vertPosition_; }
    int GetHorizPosition() const { return horizPosition_; }

    /// Shows the entry of `serie` greyed (its serie is hidden).
    void SetDimmed(std::size_t serie) { dimmed_.insert(serie); }
    bool IsDimmed(std::size_t serie) const { return dimmed_.count(serie) > 0; }

    /// Largest shares of the plot's room the legend may take: rows under the plot at most
    /// this share of its height, columns beside it at most this share of its width.
    static constexpr double kMaxHeightShare = 0.25;
    static constexpr double kMaxWidthShare = 0.28;
    /// Rows may take up to this share when columns would leave series out.
    static constexpr double kMaxHeightShareForFewSeries = 0.5;

    /// Places the legend of `dataset` in `room`, which shrinks to what is left for the plot;
    /// the legend's rectangle comes back (empty without series).
    wxRect2DDouble Arrange(ChartDC& dc, const XYDataset& dataset, wxRect2DDouble& room);
    /// Draws the legend as last arranged into `rect`.
    void Draw(ChartDC& dc, const wxRect2DDouble& rect, const XYDataset& dataset) const;

    /// The serie whose entry was drawn at `point` by the last Draw; none elsewhere and on
    /// the "+N more" entry.
    std::optional<std::size_t> SerieAt(const wxPoint2DDouble& point) const;
    /// Where the entry of `serie` was drawn by the last Draw; none when it has no entry.
    std::optional<wxRect2DDouble> GetEntryRect(std::size_t serie) const;
    /// The lines the entry of `serie` was written in by the last arrangement; none when it has no entry.
    std::vector<wxString> GetEntryLines(std::size_t serie) const;
    /// How many series the last arrangement left out behind "+N more".
    std::size_t GetFoldedCount() const { return folded_; }

private:
    struct Entry
    {
        std::size_t serie;
        std::vector<wxString> lines; // the name, wrapped to the room
        double lineHeight;
        double width;
        double height;
        wxRect2DDouble at; // relative to the legend's top left corner
        bool more;         // the "+N more" entry
    };

    Extent ArrangeRows(ChartDC& dc, double maxWidth);
    Extent ArrangeColumns(ChartDC& dc, double maxWidth, double maxHeight, std::size_t serieCount);
    void MakeEntries(ChartDC& dc, const XYDataset& dataset, double maxTextWidth);
    void SetFont(ChartDC& dc, bool dimmed) const;

    int vertPosition_;
    int horizPosition_;
    std::unique_ptr<AreaDraw> background_;
    int symbolTextGap_;
    int margin_;
    wxFont font_;
    std::set<std::size_t> dimmed_;

    std::vector<Entry> entries_;
    std::size_t folded_ = 0;
    mutable wxPoint2DDouble origin_;
};
