#include "Legend.h"

#include "XYDataset.h"
#include "XYLineRenderer.h"

#include <algorithm>
#include <wx/settings.h>

namespace
{

constexpr double kSampleWidth = 18.0;
constexpr double kEntrySpacing = 12.0;
constexpr double kRowSpacing = 2.0;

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

void Legend::SetFont(ChartDC& dc) const
{
    dc.gc.SetFont(font_.IsOk() ? font_ : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), *wxBLACK);
}

std::vector<Legend::Row> Legend::Layout(ChartDC& dc, const XYDataset& dataset, double maxWidth) const
{
    SetFont(dc);
    double room = maxWidth - 2 * dc.Dip(margin_);
    std::vector<Row> rows;
    for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
    {
        double width = 0, height = 0;
        dc.gc.GetTextExtent(dataset.GetSerieName(serie), &width, &height);
        Entry entry{serie, dc.Dip(kSampleWidth + symbolTextGap_) + width, height};
        if (rows.empty() ||
            (!rows.back().empty() && RowWidth(dc, rows.back()) + dc.Dip(kEntrySpacing) + entry.width > room))
            rows.emplace_back();
        rows.back().push_back(entry);
    }
    return rows;
}

double Legend::RowWidth(ChartDC& dc, const Row& row) const
{
    double width = 0;
    for (const Entry& entry : row)
        width += entry.width;
    if (!row.empty())
        width += dc.Dip(kEntrySpacing) * static_cast<double>(row.size() - 1);
    return width;
}

Extent Legend::GetSize(ChartDC& dc, const XYDataset& dataset, double maxWidth) const
{
    std::vector<Row> rows = Layout(dc, dataset, maxWidth);
    if (rows.empty())
        return Extent{};
    double width = 0, height = 0;
    for (const Row& row : rows)
    {
        width = std::max(width, RowWidth(dc, row));
        double rowHeight = 0;
        for (const Entry& entry : row)
            rowHeight = std::max(rowHeight, entry.height);
        height += rowHeight;
    }
    height += dc.Dip(kRowSpacing) * static_cast<double>(rows.size() - 1);
    double frame = 2 * dc.Dip(margin_);
    return Extent{std::min(width + frame, maxWidth), height + frame};
}

void Legend::Draw(ChartDC& dc, const wxRect2DDouble& rect, const XYDataset& dataset) const
{
    std::vector<Row> rows = Layout(dc, dataset, rect.m_width);
    if (rows.empty())
        return;
    background_->Draw(dc, PixelAligned(rect));

    const XYLineRenderer* renderer = dataset.GetRenderer();
    double margin = dc.Dip(margin_);
    double y = rect.m_y + margin;
    for (const Row& row : rows)
    {
        double rowHeight = 0;
        for (const Entry& entry : row)
            rowHeight = std::max(rowHeight, entry.height);
        // Rows narrower than the widest are centred in the box.
        double x = rect.m_x + margin + (rect.m_width - 2 * margin - RowWidth(dc, row)) / 2;
        for (const Entry& entry : row)
        {
            wxRect2DDouble sample(x, y, dc.Dip(kSampleWidth), rowHeight);
            if (renderer)
                renderer->DrawLegendSymbol(dc, sample, entry.serie);
            SetFont(dc);
            dc.gc.DrawText(dataset.GetSerieName(entry.serie), x + dc.Dip(kSampleWidth + symbolTextGap_),
                           y + (rowHeight - entry.height) / 2);
            x += entry.width + dc.Dip(kEntrySpacing);
        }
        y += rowHeight + dc.Dip(kRowSpacing);
    }
}
