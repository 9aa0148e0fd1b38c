#include "Legend.h"

#include "XYDataset.h"
#include "XYLineRenderer.h"

#include <algorithm>
#include <cmath>
#include <wx/intl.h>
#include <wx/settings.h>

namespace
{

constexpr double kSampleWidth = 18.0;
constexpr double kEntrySpacing = 12.0;
constexpr double kRowSpacing = 2.0;
constexpr double kLegendSpacing = 8.0;
const wxColour kDimmedColour(170, 170, 170);

} // namespace

Legend::Legend(int vertPosition, int horizPosition, std::unique_ptr<AreaDraw> background, int symbolTextGap,
               int margin)
    : vertPosition_(vertPosition), horizPosition_(horizPosition), background_(std::move(background)),
      symbolTextGap_(symbolTextGap), margin_(margin)
{
    if (!background_)
        background_ = std::make_unique<FillAreaDraw>();
}

Legend::~Legend() = default;

void Legend::SetFont(ChartDC& dc, bool dimmed) const
{
    dc.gc.SetFont(font_.IsOk() ? font_ : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                  dimmed ? kDimmedColour : *wxBLACK);
}

void Legend::MakeEntries(ChartDC& dc, const XYDataset& dataset, double maxTextWidth)
{
    SetFont(dc, false);
    entries_.clear();
    for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
    {
        wxString text = dataset.GetSerieName(serie);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(text, &width, &height);
        // A name too long for the room loses its middle, so that both the station at the
        // start and what sets series of one station apart at the end stay readable.
        if (width > maxTextWidth)
        {
            const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
            const wxString whole = text;
            std::size_t keep = whole.length();
            while (keep > 2 && width > maxTextWidth)
            {
                keep = keep * 9 / 10;
                text = whole.Left(keep / 2) + ellipsis + whole.Right(keep - keep / 2);
                dc.gc.GetTextExtent(text, &width, &height);
            }
        }
        entries_.push_back(Entry{serie, text, dc.Dip(kSampleWidth + symbolTextGap_) + width, height, {}, false});
    }
}

Extent Legend::ArrangeRows(ChartDC& dc, double maxWidth)
{
    double room = maxWidth - 2 * dc.Dip(margin_);
    double spacing = dc.Dip(kEntrySpacing);
    // Rows first, then every row centred in the widest.
    std::vector<std::pair<std::size_t, std::size_t>> rows; // first entry, end
    double rowWidth = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        if (rows.empty() || (rows.back().second > rows.back().first && rowWidth + spacing + entries_[i].width > room))
        {
            rows.emplace_back(i, i);
            rowWidth = 0;
        }
        else if (rows.back().second > rows.back().first)
            rowWidth += spacing;
        rowWidth += entries_[i].width;
        rows.back().second = i + 1;
    }
    double widest = 0;
    for (const auto& row : rows)
    {
        double width = 0;
        for (std::size_t i = row.first; i < row.second; ++i)
            width += entries_[i].width + (i > row.first ? spacing : 0);
        widest = std::max(widest, width);
    }
    double margin = dc.Dip(margin_);
    double y = margin;
    for (const auto& row : rows)
    {
        double width = 0, height = 0;
        for (std::size_t i = row.first; i < row.second; ++i)
        {
            width += entries_[i].width + (i > row.first ? spacing : 0);
            height = std::max(height, entries_[i].height);
        }
        double x = margin + (widest - width) / 2;
        for (std::size_t i = row.first; i < row.second; ++i)
        {
            entries_[i].at = wxRect2DDouble(x, y, entries_[i].width, height);
            x += entries_[i].width + spacing;
        }
        y += height + dc.Dip(kRowSpacing);
    }
    y -= dc.Dip(kRowSpacing);
    return Extent{std::min(widest + 2 * margin, maxWidth), y + margin};
}

Extent Legend::ArrangeColumns(ChartDC& dc, double maxWidth, double maxHeight, std::size_t serieCount)
{
    double margin = dc.Dip(margin_);
    double rowHeight = 0;
    for (const Entry& entry : entries_)
        rowHeight = std::max(rowHeight, entry.height);
    double pitch = rowHeight + dc.Dip(kRowSpacing);
    std::size_t perColumn =
        std::max<std::size_t>(1, static_cast<std::size_t>((maxHeight - 2 * margin + dc.Dip(kRowSpacing)) / pitch));

    // Whole columns while they fit; the last place of the last column then says how many
    // series did not get one.
    double spacing = dc.Dip(kEntrySpacing);
    std::vector<double> columnWidths;
    double used = 2 * margin;
    std::size_t placed = 0;
    while (placed < entries_.size())
    {
        std::size_t end = std::min(entries_.size(), placed + perColumn);
        double width = 0;
        for (std::size_t i = placed; i < end; ++i)
            width = std::max(width, entries_[i].width);
        double extra = width + (columnWidths.empty() ? 0 : spacing);
        if (!columnWidths.empty() && used + extra > maxWidth)
            break;
        columnWidths.push_back(width);
        used += extra;
        placed = end;
    }
    folded_ = entries_.size() - placed;
    if (folded_ > 0)
    {
        // The "+N more" entry takes the place of the last shown one.
        --placed;
        ++folded_;
        SetFont(dc, false);
        wxString text = wxString::Format(_("+%zu more"), folded_);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(text, &width, &height);
        entries_.resize(placed);
        entries_.push_back(Entry{serieCount, text, width, height, {}, true});
    }

    double x = margin;
    std::size_t column = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
    {
        if (i > 0 && i % perColumn == 0)
        {
            x += columnWidths[column] + spacing;
            ++column;
        }
        entries_[i].at = wxRect2DDouble(x, margin + static_cast<double>(i % perColumn) * pitch,
                                        entries_[i].width, rowHeight);
    }
    std::size_t rows = std::min(perColumn, entries_.size());
    return Extent{std::min(used, maxWidth), 2 * margin + static_cast<double>(rows) * pitch - dc.Dip(kRowSpacing)};
}

wxRect2DDouble Legend::Arrange(ChartDC& dc, const XYDataset& dataset, wxRect2DDouble& room)
{
    folded_ = 0;
    double gap = dc.Dip(kLegendSpacing);
    double maxColumnsWidth = room.m_width * kMaxWidthShare;
    MakeEntries(dc, dataset, room.m_width - 2 * dc.Dip(margin_) - dc.Dip(kSampleWidth + symbolTextGap_));
    if (entries_.empty())
        return wxRect2DDouble();

    Extent rows = ArrangeRows(dc, room.m_width);
    if (rows.height + gap <= room.m_height * kMaxHeightShare)
    {
        double x = room.m_x + (room.m_width - rows.width) / 2;
        if (horizPosition_ == wxLEFT)
            x = room.m_x;
        else if (horizPosition_ == wxRIGHT)
            x = room.GetRight() - rows.width;
        double y = room.GetBottom() - rows.height;
        if (vertPosition_ == wxTOP)
        {
            y = room.m_y;
            room.m_y += rows.height + gap;
        }
        room.m_height = std::max(0.0, room.m_height - rows.height - gap);
        return wxRect2DDouble(x, y, rows.width, rows.height);
    }

    // Beside the plot: names shortened to the column room.
    MakeEntries(dc, dataset, maxColumnsWidth - 2 * dc.Dip(margin_) - dc.Dip(kSampleWidth + symbolTextGap_));
    Extent columns = ArrangeColumns(dc, maxColumnsWidth, room.m_height, dataset.GetSerieCount());
    wxRect2DDouble rect(room.GetRight() - columns.width, room.m_y, columns.width, columns.height);
    room.m_width = std::max(0.0, room.m_width - columns.width - gap);
    return rect;
}

void Legend::Draw(ChartDC& dc, const wxRect2DDouble& rect, const XYDataset& dataset) const
{
    origin_ = wxPoint2DDouble(rect.m_x, rect.m_y);
    if (entries_.empty())
        return;
    background_->Draw(dc, PixelAligned(rect));

    const XYLineRenderer* renderer = dataset.GetRenderer();
    for (const Entry& entry : entries_)
    {
        double x = rect.m_x + entry.at.m_x, y = rect.m_y + entry.at.m_y;
        bool isSerie = !entry.more;
        double textX = x;
        if (isSerie)
        {
            wxRect2DDouble sample(x, y, dc.Dip(kSampleWidth), entry.at.m_height);
            if (renderer)
                renderer->DrawLegendSymbol(dc, sample, entry.serie, IsDimmed(entry.serie) ? &kDimmedColour : nullptr);
            textX += dc.Dip(kSampleWidth + symbolTextGap_);
        }
        SetFont(dc, isSerie && IsDimmed(entry.serie));
        dc.gc.DrawText(entry.text, textX, y + (entry.at.m_height - entry.height) / 2);
    }
}

std::optional<std::size_t> Legend::SerieAt(const wxPoint2DDouble& point) const
{
    wxPoint2DDouble local(point.m_x - origin_.m_x, point.m_y - origin_.m_y);
    for (const Entry& entry : entries_)
        if (!entry.more && entry.at.Contains(local))
            return entry.serie;
    return std::nullopt;
}

std::optional<wxRect2DDouble> Legend::GetEntryRect(std::size_t serie) const
{
    for (const Entry& entry : entries_)
        if (!entry.more && entry.serie == serie)
            return wxRect2DDouble(origin_.m_x + entry.at.m_x, origin_.m_y + entry.at.m_y, entry.at.m_width,
                                  entry.at.m_height);
    return std::nullopt;
}
