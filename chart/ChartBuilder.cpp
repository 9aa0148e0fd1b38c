#include "ChartBuilder.h"
#include "ViewEntries.h"

#include "Chart.h"
#include "ChartTitle.h"
#include "GradientAreaDraw.h"
#include "JulianDateAxis.h"
#include "StoredText.h"
#include "XYClimateDataSet.h"
#include "obTimeSeries.h"

#include <algorithm>
#include <wx/colour.h>

namespace
{

constexpr double kNoValueLimit = -1000000.0;

bool IsHidden(const HiddenKeys& hidden, const obTimeSeries& series)
{
    return !series.key().empty() && hidden.count(series.key()) > 0;
}

} // namespace

const wxColour& SerieColour(std::size_t index)
{
    static const wxColour palette[] = {
        wxColour(0, 0, 255),    wxColour(255, 0, 0),    wxColour(0, 0, 0),       wxColour(0, 255, 0),
        wxColour(0, 255, 255),  wxColour(255, 140, 0),  wxColour(128, 0, 128),   wxColour(139, 69, 19),
        wxColour(255, 20, 147), wxColour(0, 128, 128),  wxColour(0, 100, 0),     wxColour(112, 128, 200),
    };
    return palette[index % (sizeof palette / sizeof palette[0])];
}

bool VisibleTimeWindow(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                       const HiddenKeys& hidden, double& low, double& high)
{
    bool any = false;
    double first = 0, last = 0;
    for (const obTimeSeries* one : series)
    {
        if (IsHidden(hidden, *one))
            continue;
        for (const obPoint& point : *one)
        {
            first = any ? std::min(first, point.x) : point.x;
            last = any ? std::max(last, point.x) : point.x;
            any = true;
        }
    }
    if (!any)
        return false;
    low = settings.dateLow > 0 ? std::max(settings.dateLow, first) : first;
    high = settings.dateHigh > 0 ? std::min(settings.dateHigh, last) : last;
    return high > low;
}

void ChartBuilder::AddSeries(const obTimeSeries& series, XYClimateDataSet& dataset, bool hidden)
{
    const double gap = series.max_gap();
    const double dateLow = settings_.dateLow;
    const double dateHigh = settings_.dateHigh;
    const std::size_t serie = static_cast<std::size_t>(serieCount);
    const std::vector<std::size_t>& marked = series.breaks();
    auto nextMark = marked.begin();
    double previousX = -1.0;
    std::size_t previousIndex = 0;
    std::size_t kept = 0;

    std::vector<double> buffer;
    if (!hidden)
        buffer.reserve(2 * series.size());
    std::size_t index = 0;
    for (auto point = series.begin(); !hidden && point != series.end(); ++point, ++index)
    {
        if (dateLow > 0 && point->x < dateLow)
            continue;
        if (dateHigh > 0 && point->x > dateHigh)
            continue;
        buffer.push_back(point->x);
        buffer.push_back(point->y);
        // The first kept point has nothing before it to break from.
        if (previousX > 0)
        {
            while (nextMark != marked.end() && *nextMark < previousIndex)
                ++nextMark;
            bool markedBreak = nextMark != marked.end() && *nextMark >= previousIndex && *nextMark < index;
            if (markedBreak || point->x - previousX > gap)
                dataset.AddBreak(serie, kept - 1);
        }
        ++kept;
        previousX = point->x;
        previousIndex = index;
        valueMin = std::min(valueMin, point->y);
        valueMax = std::max(valueMax, point->y);
    }
    if (kept == 0 && !hidden)
        return;

    dataset.AddSerie(std::make_unique<XYSerie>(buffer.data(), kept));
    dataset.SetSerieName(serie, " " + ToDisplay(ShownName(series)) + " ");
    ++serieCount;
}

std::unique_ptr<Chart> BuildChart(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                                  const HiddenKeys& hidden, const ValueWindow& valueWindow,
                                  std::vector<std::string>* serieKeys)
{
    if (serieKeys)
        serieKeys->clear();
    if (series.empty())
        return nullptr;

    wxFont legendFont(9, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                      wxFONTENCODING_DEFAULT);
    wxFont titleFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                     wxFONTENCODING_DEFAULT);

    auto dataset = std::make_unique<XYClimateDataSet>();
    auto renderer =
        std::make_unique<XYLineRenderer>(settings.showSymbols, true, settings.lineWidth, wxPENSTYLE_SOLID);
    XYLineRenderer& seriePens = *renderer;
    dataset->SetRenderer(std::move(renderer));

    auto legend = std::make_unique<Legend>(
        wxBOTTOM, wxCENTER, std::make_unique<FillAreaDraw>(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2);
    legend->SetTextFont(legendFont);

    ChartBuilder builder(settings);
    for (const obTimeSeries* one : series)
    {
        const bool isHidden = IsHidden(hidden, *one);
        std::int32_t before = builder.serieCount;
        builder.AddSeries(*one, *dataset, isHidden);
        if (builder.serieCount == before)
            continue;
        std::size_t serie = static_cast<std::size_t>(builder.serieCount - 1);
        seriePens.SetSerieColour(serie, SerieColour(serie));
        if (isHidden)
            legend->SetDimmed(serie);
        if (serieKeys)
            serieKeys->push_back(one->key());
    }

    double valueMin = builder.valueMin, valueMax = builder.valueMax;
    if (settings.valueLow > kNoValueLimit)
        valueMin = settings.valueLow;
    if (settings.valueHigh > kNoValueLimit)
        valueMax = settings.valueHigh;
    if (valueWindow.IsSet())
    {
        valueMin = valueWindow.low;
        valueMax = valueWindow.high;
    }

    auto dateAxis = std::make_unique<JulianDateAxis>(AXIS_BOTTOM);
    dateAxis->SetDateFormat(settings.showDays ? "%Y-%m-%d" : "%Y-%m");
    dateAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, settings.xLabelCount)));
    dateAxis->SetRoundLabels(true);
    double timeLow = 0, timeHigh = 0;
    // With every series hidden the time axis keeps the span it would have with them shown.
    if (VisibleTimeWindow(series, settings, hidden, timeLow, timeHigh) ||
        VisibleTimeWindow(series, settings, HiddenKeys(), timeLow, timeHigh))
        dateAxis->SetFixedBounds(timeLow, timeHigh);

    auto valueAxis = std::make_unique<NumberAxis>(AXIS_LEFT);
    valueAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, settings.yLabelCount)));
    valueAxis->SetRoundLabels(true);
    valueAxis->SetFixedBounds(valueMin, valueMax);
    valueAxis->SetTitle(wxString::FromUTF8("\xC2\xB0" "C"));

    auto plot = std::make_unique<XYPlot>();
    plot->AddObjects(std::move(dataset), std::move(valueAxis), std::move(dateAxis));
    plot->SetLegend(std::move(legend));

    auto chart = std::make_unique<Chart>(std::move(plot), ChartTitle());
    chart->SetTitleFont(titleFont);
    chart->SetBackground(std::make_unique<GradientAreaDraw>(*wxBLACK_PEN, wxColour(200, 220, 250),
                                                            wxColour(255, 255, 255), wxEAST));
    chart->SetMargin(15);
    return chart;
}
