/*
 * Lays out a chart's legend, draws it and finds entries under a point. Arrange measures an entry
 * per serie, tries them in rows, falls back to columns beside the plot, and takes the space used
 * out of the caller's room. The entries keep positions relative to the legend's corner, so Draw
 * can paint them wherever the rectangle ends up. Draw also records that corner, which the lookups
 * by point and by serie need to turn those positions into drawing coordinates. Arrange therefore
 * comes before Draw, and Draw before the lookups.
 */
#include "Legend.h"

#include "XYDataset.h"
#include "XYLineRenderer.h"

#include <algorithm>
#include <cmath>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/settings.h>

namespace
{

// These are device-independent sizes, as are the gap and margin given to the constructor; each
// goes through Dip before it is mixed with measured text, which is already in target pixels.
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
    // Draw uses the background without a null check, so one has to exist from here on.
    if (!background_)
        background_ = std::make_unique<FillAreaDraw>();
}

Legend::~Legend() = default;

void Legend::SetFont(ChartDC& dc, bool dimmed) const
{
    dc.SetFont(font_.IsOk() ? font_ : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT),
                  dimmed ? kDimmedColour : *wxBLACK);
}

namespace
{

/// `text` in lines no wider than `maxWidth` (as `gc` measures them): broken between words,
/// and a word wider than a line broken inside it. Nothing of the text is left out.
std::vector<wxString> WrappedLines(wxGraphicsContext& gc, const wxString& text, double maxWidth)
{
    auto widthOf = [&gc](const wxString& line)
    {
        double width = 0, height = 0;
        gc.GetTextExtent(line, &width, &height);
        return width;
    };
    // A text that fits comes back unchanged, spaces included. Only a text to be wrapped is trimmed
    // and has its runs of spaces reduced to one.
    if (widthOf(text) <= maxWidth)
        return {text};
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    std::vector<wxString> lines;
    wxString line;
    std::size_t start = 0;
    while (start <= trimmed.length())
    {
        std::size_t end = trimmed.find(' ', start);
        if (end == wxString::npos)
            end = trimmed.length();
        wxString word = trimmed.Mid(start, end - start);
        // Steps past the space. After the last word this gives length + 1, which ends the loop.
        start = end + 1;
        if (word.empty())
            continue;
        if (!line.empty() && widthOf(line + " " + word) <= maxWidth)
        {
            line += " " + word;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        // The word starts a new line but is not stored yet, as the words after it may still fit
        // beside it.
        line = word;
        // A word wider than a line: as many of its letters as fit, then the rest on.
        while (line.length() > 1 && widthOf(line) > maxWidth)
        {
            // At least one letter is taken and at least one is left, so each pass shortens the
            // line and the loop ends even when maxWidth is zero or negative. The remainder stays
            // in `line`, where the next word can join it.
            std::size_t keep = line.length() - 1;
            while (keep > 1 && widthOf(line.Left(keep)) > maxWidth)
                --keep;
            lines.push_back(line.Left(keep));
            line = line.Mid(keep);
        }
    }
    // Callers get at least one line, even for a text of nothing but spaces, so an entry keeps a
    // height.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

void Legend::MakeEntries(ChartDC& dc, const XYDataset& dataset, double maxTextWidth)
{
    // Text is measured in the context's current font, so it must be set before wrapping. Dimming
    // changes just the colour, so hidden series measure the same.
    SetFont(dc, false);
    entries_.clear();
    for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
    {
        // A name too long for the room goes on over more lines, so that the whole of it
        // stays readable: the station at its start and what sets series apart at its end.
        std::vector<wxString> lines = WrappedLines(dc.gc, dataset.GetSerieName(serie), maxTextWidth);
        double width = 0, height = 0, lineHeight = 0;
        for (const wxString& line : lines)
        {
            double lineWidth = 0;
            dc.gc.GetTextExtent(line, &lineWidth, &lineHeight);
            width = std::max(width, lineWidth);
            height += lineHeight;
        }
        // The width covers the sample stroke, the gap and the widest line. Arrange subtracts the
        // same stroke and gap from the text's room, so a wrapped entry fits between the margins.
        entries_.push_back(
            Entry{serie, std::move(lines), lineHeight, dc.Dip(kSampleWidth + symbolTextGap_) + width, height, {}, false});
    }
}

// Places the entries from left to right and starts a new row when the next one would pass the
// margin. With room for 200, a spacing of 12 and widths 90, 90 and 60, the first two take 192; the
// third would need 264 and goes to a second row. The result includes the margins.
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
            // Each entry gets the height of its row, not its own, so the whole height of the row
            // answers to SerieAt and Draw can centre shorter entries in it.
            entries_[i].at = wxRect2DDouble(x, y, entries_[i].width, height);
            x += entries_[i].width + spacing;
        }
        y += height + dc.Dip(kRowSpacing);
    }
    // Takes back the spacing added after the last row, so that the bottom margin equals the top
    // one.
    y -= dc.Dip(kRowSpacing);
    return Extent{std::min(widest + 2 * margin, maxWidth), y + margin};
}

// Fills columns from the top and folds what does not fit into a "+N more" entry. It rewrites
// entries_ when it folds, so the full list is gone afterwards; Arrange saves its row layout before
// calling this. Needs at least one entry, as the folding relies on a first column.
Extent Legend::ArrangeColumns(ChartDC& dc, double maxWidth, double maxHeight, std::size_t serieCount)
{
    const double margin = dc.Dip(margin_);
    const double rowSpacing = dc.Dip(kRowSpacing);
    const double spacing = dc.Dip(kEntrySpacing);

    // Whole columns while they fit, each filled from the top while its entries fit (an entry
    // of a wrapped name takes more lines); the last place of the last column then says how
    // many series did not get one.
    struct Column
    {
        std::size_t first, end;
        double width;
    };
    std::vector<Column> columns;
    double used = 2 * margin;
    std::size_t placed = 0;
    while (placed < entries_.size())
    {
        std::size_t end = placed;
        double y = margin, width = 0;
        // The first entry of a column is taken whatever its height; otherwise an entry taller than
        // the room would never be placed and the outer loop would not end.
        while (end < entries_.size() && (end == placed || y + entries_[end].height <= maxHeight - margin))
        {
            y += entries_[end].height + rowSpacing;
            width = std::max(width, entries_[end].width);
            ++end;
        }
        double extra = width + (columns.empty() ? 0 : spacing);
        // The first column is accepted even when too wide, so something is shown; the returned
        // width is capped at maxWidth below.
        if (!columns.empty() && used + extra > maxWidth)
            break;
        columns.push_back(Column{placed, end, width});
        used += extra;
        placed = end;
    }
    folded_ = entries_.size() - placed;
    if (folded_ > 0)
    {
        // The "+N more" entry takes the place of the last shown one, or goes under the only one.
        if (placed > 1)
        {
            // The replaced entry counts as folded too. With 10 series and 7 placed, 3 are left
            // over; giving up the seventh place makes it 6 shown and "+4 more". The column's end
            // stays right, since the new entry takes the freed index.
            --placed;
            ++folded_;
        }
        else
            ++columns.back().end;
        SetFont(dc, false);
        wxString text = wxString::Format(_("+%zu more"), folded_);
        double width = 0, height = 0;
        dc.gc.GetTextExtent(text, &width, &height);
        entries_.resize(placed);
        // The serie number is one past the last real one, and `more` keeps the entry out of the
        // lookups. Its width has no sample stroke, as Draw paints none for it.
        entries_.push_back(Entry{serieCount, {text}, height, width, height, {}, true});
        columns.back().width = std::max(columns.back().width, width);
    }

    double x = margin, tallest = 0;
    for (const Column& column : columns)
    {
        double y = margin;
        for (std::size_t i = column.first; i < column.end; ++i)
        {
            entries_[i].at = wxRect2DDouble(x, y, entries_[i].width, entries_[i].height);
            y += entries_[i].height + rowSpacing;
        }
        tallest = std::max(tallest, y - rowSpacing + margin);
        x += column.width + spacing;
    }
    return Extent{std::min(used, maxWidth), tallest};
}

// Chooses between rows and columns. With a room 400 high, rows are taken at once if they need at
// most 100 including the gap. Otherwise columns are tried, and if those fold series away, rows are
// still used when they need at most 200.
wxRect2DDouble Legend::Arrange(ChartDC& dc, const XYDataset& dataset, wxRect2DDouble& room)
{
    folded_ = 0;
    double gap = dc.Dip(kLegendSpacing);
    double maxColumnsWidth = room.m_width * kMaxWidthShare;
    MakeEntries(dc, dataset, room.m_width - 2 * dc.Dip(margin_) - dc.Dip(kSampleWidth + symbolTextGap_));
    if (entries_.empty())
        return wxRect2DDouble();

    auto inRows = [&](const Extent& rows)
    {
        double x = room.m_x + (room.m_width - rows.width) / 2;
        if (horizPosition_ == wxLEFT)
            x = room.m_x;
        else if (horizPosition_ == wxRIGHT)
            x = room.GetRight() - rows.width;
        // The bottom position must be read before the height of the room is reduced below. For
        // wxTOP the room's top edge moves down as well, so its bottom edge stays where it was.
        double y = room.GetBottom() - rows.height;
        if (vertPosition_ == wxTOP)
        {
            y = room.m_y;
            room.m_y += rows.height + gap;
        }
        room.m_height = std::max(0.0, room.m_height - rows.height - gap);
        return wxRect2DDouble(x, y, rows.width, rows.height);
    };
    Extent rows = ArrangeRows(dc, room.m_width);
    if (rows.height + gap <= room.m_height * kMaxHeightShare)
        return inRows(rows);

    // Beside the plot: names wrapped to the column room.
    std::vector<Entry> rowEntries = std::move(entries_);
    MakeEntries(dc, dataset, maxColumnsWidth - 2 * dc.Dip(margin_) - dc.Dip(kSampleWidth + symbolTextGap_));
    Extent columns = ArrangeColumns(dc, maxColumnsWidth, room.m_height, dataset.GetSerieCount());
    // A few long names wrapped into narrow columns can fold away what rows under the plot
    // would show whole: rows then, when they leave the plot most of its height.
    if (folded_ > 0 && rows.height + gap <= room.m_height * kMaxHeightShareForFewSeries)
    {
        // ArrangeColumns has set the folded count, but the restored rows show every serie.
        folded_ = 0;
        entries_ = std::move(rowEntries);
        return inRows(rows);
    }
    // Columns stand at the right edge from the top of the room, whatever the two position settings
    // say; those apply to rows.
    wxRect2DDouble rect(room.GetRight() - columns.width, room.m_y, columns.width, columns.height);
    room.m_width = std::max(0.0, room.m_width - columns.width - gap);
    return rect;
}

void Legend::Draw(ChartDC& dc, const wxRect2DDouble& rect, const XYDataset& dataset) const
{
    // Stored even when there is nothing to draw, so the lookups go by the latest rectangle. The
    // member is mutable because drawing is const.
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
        // Centres the lines in the row: an entry 15 high in a row of 30 starts 7.5 below the row's
        // top. In columns both heights are equal and the offset is 0.
        double lineY = y + (entry.at.m_height - entry.height) / 2;
        for (const wxString& line : entry.lines)
        {
            dc.DrawText(line, textX, lineY);
            lineY += entry.lineHeight;
        }
    }
}

std::optional<std::size_t> Legend::SerieAt(const wxPoint2DDouble& point) const
{
    // Entry positions are relative to the legend, so the point is moved into the same coordinates
    // first.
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

std::vector<wxString> Legend::GetEntryLines(std::size_t serie) const
{
    for (const Entry& entry : entries_)
        if (!entry.more && entry.serie == serie)
            return entry.lines;
    return {};
}
