#include "ChartBuilder.h"
#include "ViewEntries.h"

#include "Chart.h"
#include "ChartTitle.h"
#include "ClimateIndices.h"
#include "GradientAreaDraw.h"
#include "JulianDateAxis.h"
#include "StoredText.h"
#include "XYClimateDataSet.h"
#include "obTimeSeries.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <wx/colour.h>
#include <wx/pen.h>
#include <wx/intl.h>

namespace
{

constexpr double kNoValueLimit = -1000000.0;

bool IsHidden(const HiddenKeys& hidden, const obTimeSeries& series)
{
    return !series.key().empty() && hidden.count(series.key()) > 0;
}

} // namespace

wxString EmptyChartNote(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                        const HiddenKeys& hidden)
{
    bool anyShown = false, anyPoint = false;
    for (const obTimeSeries* one : series)
    {
        anyShown = anyShown || !IsHidden(hidden, *one);
        anyPoint = anyPoint || one->size() > 0;
    }
    if (series.empty())
        return _("No series chosen: add a station on the left.");
    if (!anyShown)
        return _("Every series is hidden: click a name in the legend to show it again.");
    if (!anyPoint || (settings.dateLow <= 0 && settings.dateHigh <= 0))
        return _("The chosen series have no values.");
    return _("No values between the date limits: press Home or double-click to see everything.");
}

const wxColour& SerieColour(std::size_t index)
{
    static const wxColour palette[] = {
        wxColour(0, 0, 255),    wxColour(255, 0, 0),    wxColour(0, 0, 0),       wxColour(0, 255, 0),
        wxColour(0, 255, 255),  wxColour(255, 140, 0),  wxColour(128, 0, 128),   wxColour(139, 69, 19),
        wxColour(255, 20, 147), wxColour(0, 128, 128),  wxColour(0, 100, 0),     wxColour(112, 128, 200),
    };
    return palette[index % (sizeof palette / sizeof palette[0])];
}

std::string EntryBaseKey(const obTimeSeries& series)
{
    const std::string& key = series.key();
    if (key.empty())
        return series.name();
    // kind-|-component-|-station, then what was derived.
    std::size_t at = key.find("-|-");
    if (at != std::string::npos)
        at = key.find("-|-", at + 3);
    if (at != std::string::npos)
        at = key.find("-|-", at + 3);
    return key.substr(0, at);
}

void EntryColours::Follow(const std::vector<const obTimeSeries*>& series)
{
    std::set<std::string> sources;
    for (const obTimeSeries* one : series)
        sources.insert(EntryBaseKey(*one));
    for (auto known = palette_.begin(); known != palette_.end();)
        known = sources.count(known->first) > 0 ? std::next(known) : palette_.erase(known);
    // New sources in the series' order, each with the first colour no source has.
    for (const obTimeSeries* one : series)
    {
        const std::string source = EntryBaseKey(*one);
        if (palette_.count(source) > 0)
            continue;
        std::set<std::size_t> taken;
        for (const auto& known : palette_)
            taken.insert(known.second);
        std::size_t index = 0;
        while (taken.count(index) > 0)
            ++index;
        palette_.emplace(source, index);
    }
}

wxPen EntryColours::PenOf(const obTimeSeries& series, int width) const
{
    const std::string source = EntryBaseKey(series);
    const auto known = palette_.find(source);
    if (known == palette_.end())
        return wxPen(wxColour(128, 128, 128), width);
    const wxColour colour = SerieColour(known->second);
    // Each step of derivation (annual means, then their anomalies, then a running mean of
    // those) takes the next shade, so that an entry and the one made from it stay apart.
    // The first step of a dark colour goes lighter, of a light one darker; none comes back to
    // the source's own colour, nor so near white that the line fades into the plot.
    std::size_t steps = 0;
    for (std::size_t at = source.size(); (at = series.key().find("-|-", at)) != std::string::npos; at += 3)
        ++steps;
    if (steps == 0)
        return wxPen(colour, width);
    const double lightness = (0.299 * colour.Red() + 0.587 * colour.Green() + 0.114 * colour.Blue()) / 255.0;
    static const int kLighter[] = {160, 60, 130};
    static const int kDarker[] = {60, 40, 80};
    const int* shades = lightness < 0.4 ? kLighter : kDarker;
    const wxColour shade = colour.ChangeLightness(shades[(steps - 1) % 3]);
    const bool trend = series.key().size() >= 8 && series.key().compare(series.key().size() - 8, 8, "-|-TREND") == 0;
    return wxPen(shade, width, trend ? wxPENSTYLE_LONG_DASH : wxPENSTYLE_SOLID);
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
    if (high == low)
    {
        // One day in view (a single point): a day either side of it.
        low -= 1.0;
        high += 1.0;
    }
    return high > low;
}

void ChartBuilder::AddSeries(const obTimeSeries& series, XYClimateDataSet& dataset, bool hidden)
{
    const double gap = series.max_gap();
    const bool lowOn = settings_.dateLow > 0;
    const bool highOn = settings_.dateHigh > 0;
    const double dateLow = settings_.dateLow;
    const double dateHigh = settings_.dateHigh;
    const std::size_t serie = static_cast<std::size_t>(serieCount);
    const std::vector<std::size_t>& marked = series.breaks();
    auto nextMark = marked.begin();

    // Points run in increasing days. The ones inside the date limits are drawn, and so is the
    // one next to them on either side, so that a line leaving the window runs on to its edge
    // and is clipped there: a line whose points all lie outside (a trend zoomed into) still
    // crosses the window.
    auto byDay = [](const obPoint& point, double day) { return point.x < day; };
    const std::size_t count = series.size();
    std::size_t first = 0, last = count;
    if (lowOn)
        first = static_cast<std::size_t>(std::lower_bound(series.begin(), series.end(), dateLow, byDay) - series.begin());
    if (highOn)
        last = static_cast<std::size_t>(
            std::upper_bound(series.begin(), series.end(), dateHigh,
                             [](double day, const obPoint& point) { return day < point.x; }) -
            series.begin());
    std::size_t from = first > 0 ? first - 1 : 0;
    std::size_t to = std::min(count, last + 1);
    if (hidden || count == 0)
        from = to = 0;

    auto inside = [&](double x) { return !(lowOn && x < dateLow) && !(highOn && x > dateHigh); };
    auto extend = [&](double value)
    {
        valueMin = std::min(valueMin, value);
        valueMax = std::max(valueMax, value);
    };

    std::vector<double> buffer;
    buffer.reserve(2 * (to - from));
    std::size_t kept = 0;
    obPoint previous{};
    for (std::size_t index = from; index < to; ++index)
    {
        obPoint point;
        series.point(index, point);
        buffer.push_back(point.x);
        buffer.push_back(point.y);
        bool joined = false;
        if (kept > 0)
        {
            while (nextMark != marked.end() && *nextMark < index - 1)
                ++nextMark;
            bool markedBreak = nextMark != marked.end() && *nextMark >= index - 1 && *nextMark < index;
            joined = !markedBreak && point.x - previous.x <= gap;
            if (!joined)
                dataset.AddBreak(serie, kept - 1);
        }
        if (inside(point.x))
            extend(point.y);
        // Where a joined line crosses a date limit, its value there is part of what is shown.
        if (joined && point.x > previous.x)
            for (double edge : {lowOn ? dateLow : previous.x, highOn ? dateHigh : point.x})
                if (edge > previous.x && edge < point.x && inside(edge))
                    extend(previous.y + (point.y - previous.y) * (edge - previous.x) / (point.x - previous.x));
        previous = point;
        ++kept;
    }

    // A series with nothing inside the window keeps its legend entry and colour.
    dataset.AddSerie(std::make_unique<XYSerie>(buffer.data(), kept));
    // Where units differ, each legend entry says its own.
    const wxString unit = unitsInLegend ? " [" + wxString::FromUTF8(SeriesUnit(series)) + "]" : wxString();
    dataset.SetSerieName(serie, " " + ToDisplay(ShownName(series)) + unit + " ");
    ++serieCount;
}

std::unique_ptr<Chart> BuildChart(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                                  const HiddenKeys& hidden, const ValueWindow& valueWindow,
                                  std::vector<std::string>* serieKeys, EntryColours* colours)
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

    EntryColours inOrder;
    EntryColours& pens = colours != nullptr ? *colours : inOrder;
    pens.Follow(series);
    ChartBuilder builder(settings);
    const std::string unit = CommonUnit(series);
    builder.unitsInLegend = unit == "mixed units";
    for (const obTimeSeries* one : series)
    {
        const bool isHidden = IsHidden(hidden, *one);
        std::int32_t before = builder.serieCount;
        builder.AddSeries(*one, *dataset, isHidden);
        if (builder.serieCount == before)
            continue;
        std::size_t serie = static_cast<std::size_t>(builder.serieCount - 1);
        seriePens.SetSeriePen(serie, pens.PenOf(*one, settings.lineWidth));
        if (isHidden)
            legend->SetDimmed(serie);
        if (serieKeys)
            serieKeys->push_back(one->key());
    }

    // Nothing drawn: the axes would only show made-up numbers, so the plot says why in words.
    const bool drawn = builder.valueMin <= builder.valueMax;
    wxString note;
    if (!drawn)
        note = EmptyChartNote(series, settings, hidden);

    double valueMin = drawn ? builder.valueMin : 0.0, valueMax = drawn ? builder.valueMax : 1.0;
    const bool lowLimit = settings.valueLow > kNoValueLimit, highLimit = settings.valueHigh > kNoValueLimit;
    if (lowLimit)
        valueMin = settings.valueLow;
    if (highLimit)
        valueMax = settings.valueHigh;
    if (valueWindow.IsSet())
    {
        valueMin = valueWindow.low;
        valueMax = valueWindow.high;
    }
    if (!(valueMax > valueMin))
    {
        // One value, or a limit beyond every value: a span of one degree from the limit.
        if (lowLimit && !highLimit)
            valueMax = valueMin + 1.0;
        else if (highLimit && !lowLimit)
            valueMin = valueMax - 1.0;
        else
        {
            const double centre = (valueMin + valueMax) / 2;
            valueMin = centre - 0.5;
            valueMax = centre + 0.5;
        }
    }

    auto dateAxis = std::make_unique<JulianDateAxis>(AXIS_BOTTOM);
    dateAxis->SetDateFormat(settings.showDays ? "%Y-%m-%d" : "%Y-%m");
    dateAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, settings.xLabelCount)));
    dateAxis->SetRoundLabels(true);
    double timeLow = 0, timeHigh = 0;
    // With every series hidden the time axis keeps the span it would have with them shown.
    if (!VisibleTimeWindow(series, settings, hidden, timeLow, timeHigh) &&
        !VisibleTimeWindow(series, settings, HiddenKeys(), timeLow, timeHigh))
    {
        // Nothing inside the date limits: the limits themselves, one day where one is off.
        timeLow = settings.dateLow > 0 ? settings.dateLow : settings.dateHigh - 1.0;
        timeHigh = settings.dateHigh > 0 ? settings.dateHigh : timeLow + 1.0;
        if (!(timeHigh > timeLow) || timeLow <= 0)
        {
            timeLow = 0.0;
            timeHigh = 1.0;
        }
    }
    dateAxis->SetFixedBounds(timeLow, timeHigh);

    auto valueAxis = std::make_unique<NumberAxis>(AXIS_LEFT);
    valueAxis->SetLabelCount(static_cast<std::size_t>(std::max(0, settings.yLabelCount)));
    valueAxis->SetRoundLabels(true);
    valueAxis->SetFixedBounds(valueMin, valueMax);
    valueAxis->SetTitle(wxString::FromUTF8(unit));

    auto plot = std::make_unique<XYPlot>();
    plot->AddObjects(std::move(dataset), std::move(valueAxis), std::move(dateAxis));
    plot->SetLegend(std::move(legend));
    plot->SetNote(note);

    auto chart = std::make_unique<Chart>(std::move(plot), ChartTitle(settings.title));
    chart->SetTitleFont(titleFont);
    chart->SetBackground(std::make_unique<GradientAreaDraw>(*wxBLACK_PEN, wxColour(200, 220, 250),
                                                            wxColour(255, 255, 255), wxEAST));
    chart->SetMargin(15);
    return chart;
}
