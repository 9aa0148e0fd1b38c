#include "wxChartPanelGraph.h"

#include "DataSources.h"
#include "JulianDay.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "obTimeSeries.h"

#include <vector>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

ChartSettings::ChartSettings() : dateLow(JulianDayOfLocalDate(1900, 1, 1)) {}

wxChartPanelGraph::wxChartPanelGraph(wxWindow* parent, wxWindowID id) : wxChartPanel(parent, id) {}

wxChartPanelGraph::~wxChartPanelGraph() = default;

std::vector<const obTimeSeries*> wxChartPanelGraph::RegistrySeries()
{
    std::vector<const obTimeSeries*> series;
    for (const auto& one : DataSources::Get().Series())
        series.push_back(one.get());
    return series;
}

std::vector<const obTimeSeries*> wxChartPanelGraph::ShownSeries() const
{
    std::vector<const obTimeSeries*> shown;
    for (const obTimeSeries* one : RegistrySeries())
        if (!IsHidden(one->key()))
            shown.push_back(one);
    return shown;
}

void wxChartPanelGraph::SetHidden(const std::string& key, bool hidden)
{
    if (hidden)
        hiddenKeys_.insert(key);
    else
        hiddenKeys_.erase(key);
    RebuildChart();
}

void wxChartPanelGraph::SetValueWindow(const ValueWindow& window)
{
    valueWindow_ = window;
    RebuildChart();
}

void wxChartPanelGraph::RebuildChart()
{
    valueMin = 1e32;
    serieCount = 0;
    valueMax = -1e32;
    SetChart(BuildChart(RegistrySeries(), chartSettings, hiddenKeys_, valueWindow_, &serieKeys_));
    serieCount = static_cast<std::int32_t>(serieKeys_.size());
}

void wxChartPanelGraph::AddSeriesToDataset(const obTimeSeries& series, XYClimateDataSet& dataset)
{
    ChartBuilder builder(chartSettings);
    builder.serieCount = serieCount;
    builder.valueMin = valueMin;
    builder.valueMax = valueMax;
    builder.AddSeries(series, dataset);
    serieCount = builder.serieCount;
    valueMin = builder.valueMin;
    valueMax = builder.valueMax;
}

void wxChartPanelGraph::CopyBitmapToClipboard()
{
    // The clipboard hands bitmaps on as PNG and gives up without a handler for it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxTheClipboard->Open())
        return;
    const wxBitmap& buffer = GetBackBuffer();
    wxTheClipboard->SetData(new wxBitmapDataObject(buffer.GetSubBitmap(wxRect(buffer.GetSize()))));
    wxTheClipboard->Close();
}

void wxChartPanelGraph::CopyTableToClipboard()
{
    std::vector<const obTimeSeries*> series = ShownSeries();
    if (series.empty())
        return;
    wxString text = ToDisplay(SeriesTableText(series));
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}
