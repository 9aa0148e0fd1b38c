#include "wxChartPanelGraph.h"

#include "ChartTitle.h"
#include "DataSources.h"
#include "GradientAreaDraw.h"
#include "JulianDateAxis.h"
#include "JulianDay.h"
#include "SeriesTable.h"
#include "StoredText.h"
#include "XYClimateDataSet.h"
#include "obTimeSeries.h"

#include <algorithm>
#include <vector>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

namespace
{

constexpr double kNoValueLimit = -1000000.0;

const wxColour& PaletteColour(std::int32_t index)
{
    static const wxColour palette[] = {
        wxColour(0, 0, 255), wxColour(255, 0, 0),   wxColour(0, 0, 0),
        wxColour(0, 255, 0), wxColour(0, 255, 255),
    };
    return palette[index % 5];
}

} // namespace

ChartSettings::ChartSettings() : dateLow(JulianDayOfLocalDate(1900, 1, 1)) {}

wxChartPanelGraph::wxChartPanelGraph(wxWindow* parent, wxWindowID id) : wxChartPanel(parent, id) {}

wxChartPanelGraph::~wxChartPanelGraph() = default;

void wxChartPanelGraph::RebuildChart()
{
    valueMin = 1e32;
    serieCount = 0;
    valueMax = -1e32;

    const DataSources& registry = DataSources::Get();
    if (registry.Series().empty())
    {
        SetChart(nullptr);
        return;
    }

    wxFont legendFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                      wxFONTENCODING_DEFAULT);
    wxFont titleFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                     wxFONTENCODING_DEFAULT);

    auto dataset = std::make_unique<XYClimateDataSet>();
    auto renderer = std::make_unique<XYLineRenderer>(chartSettings.showSymbols, true, chartSettings.lineWidth,
                                                     wxPENSTYLE_SOLID);
    XYLineRenderer& seriePens = *renderer;
    dataset->SetRenderer(std::move(renderer));

    for (const auto& series : registry.Series())
    {
        std::int32_t before = serieCount;
        AddSeriesToDataset(*series, *dataset);
        if (serieCount > before)
            seriePens.SetSerieColour(static_cast<std::size_t>(serieCount - 1), PaletteColour(serieCount - 1));
    }

    if (chartSettings.valueLow > kNoValueLimit)
        valueMin = chartSettings.valueLow;
    if (chartSettings.valueHigh > kNoValueLimit)
        valueMax = chartSettings.valueHigh;

    auto dateAxis = std::make_unique<JulianDateAxis>(AXIS_BOTTOM);
    dateAxis->SetDateFormat(chartSettings.showDays ? "%Y-%m-%d" : "%Y-%m");
    dateAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, chartSettings.xLabelCount)));

    auto valueAxis = std::make_unique<NumberAxis>(AXIS_LEFT);
    valueAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, chartSettings.yLabelCount)));
    valueAxis->SetFixedBounds(valueMin, valueMax);

    auto plot = std::make_unique<XYPlot>();
    plot->AddObjects(std::move(dataset), std::move(valueAxis), std::move(dateAxis));

    auto legend = std::make_unique<Legend>(
        wxBOTTOM, wxCENTER, std::make_unique<FillAreaDraw>(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2);
    legend->SetTextFont(legendFont);
    plot->SetLegend(std::move(legend));

    auto chart = std::make_unique<Chart>(std::move(plot), ChartTitle());
    chart->SetTitleFont(titleFont);
    chart->SetBackground(std::make_unique<GradientAreaDraw>(*wxBLACK_PEN, wxColour(200, 220, 250),
                                                            wxColour(255, 255, 255), wxEAST));
    chart->SetMargin(15);

    SetChart(std::move(chart));
}

void wxChartPanelGraph::AddSeriesToDataset(const obTimeSeries& series, XYClimateDataSet& dataset)
{
    const double gap = series.max_gap();
    const double dateLow = chartSettings.dateLow;
    const double dateHigh = chartSettings.dateHigh;
    const std::size_t serie = static_cast<std::size_t>(serieCount);
    double previousX = -1.0;
    std::size_t kept = 0;

    std::vector<double> buffer;
    buffer.reserve(2 * series.size());
    for (const obPoint& point : series)
    {
        if (dateLow > 0 && point.x < dateLow)
            continue;
        if (dateHigh > 0 && point.x > dateHigh)
            continue;
        buffer.push_back(point.x);
        buffer.push_back(point.y);
        // The first kept point has nothing before it to break from.
        if (previousX > 0 && point.x - previousX > gap)
            dataset.AddBreak(serie, kept - 1);
        ++kept;
        previousX = point.x;
        valueMin = std::min(valueMin, point.y);
        valueMax = std::max(valueMax, point.y);
    }
    if (kept == 0)
        return;

    dataset.AddSerie(std::make_unique<XYSerie>(buffer.data(), kept));
    dataset.SetSerieName(serie, " " + ToDisplay(series.name()) + " ");
    ++serieCount;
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
    const DataSources& registry = DataSources::Get();
    if (registry.Series().empty())
        return;
    std::vector<const obTimeSeries*> series;
    for (const auto& one : registry.Series())
        series.push_back(one.get());
    wxString text = ToDisplay(SeriesTableText(series));
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}
