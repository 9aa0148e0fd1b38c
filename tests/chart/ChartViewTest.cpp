// The chart view against a real registry: how series become series of the chart, the
// options of a rebuild, the pixels drawn and the clipboard exports.

#include "ChartBuilder.h"
#include "ClimateIndices.h"
#include "ChartFixture.h"
#include "JulianDay.h"
#include "StoredText.h"
#include "XYClimateDataSet.h"

#include <memory>
#include <regex>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>

namespace
{

// Checks the chart panel from stored points to finished pixels, with a real frame and the
// process-wide DataSources registry. Tests of the whole path put stations into a ClimateDatabase,
// set chartSettings, call Rebuild and then look at Plot, Dataset or the Drawn back buffer. Others
// go in further down, through AddSeriesToDataset with a dataset of their own or through BuildChart
// without the view. Settings take effect at the next rebuild, and events are pumped before pixels
// are read. The fixture empties the registry afterwards, because it outlives each test.
const wxColour kBlue(0, 0, 255), kRed(255, 0, 0), kBlack(0, 0, 0), kGreen(0, 255, 0), kCyan(0, 255, 255);

// Gives each day a tenth of its number as value, so a value range found later tells which days
// went into it: 1.1 can come from day 11 alone.
obTimeSeries Series(const std::string& name, const std::vector<double>& days)
{
    obTimeSeries series(name);
    for (double day : days)
        series.append(obPoint{day, day / 10});
    return series;
}

// Holds one shown frame with a chart view and runs in UTC unless a test puts another zone over it.
// Each test gets a fresh view, but the registry is shared by all of them.
class ChartViewTest : public testing::Test
{
protected:
    ChartViewTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "chart", wxDefaultPosition, wxSize(900, 600))),
          view(new wxChartPanelGraph(frame, wxID_ANY))
    {
        // Showing the frame and handling the pending events gives the view its size and first
        // paint, which the pixel tests build on.
        frame->Show();
        PumpEvents();
    }
    ~ChartViewTest() override
    {
        // The registry is a singleton, so entries left here would turn up in the next test's
        // chart.
        DataSources::Get().Clear();
        // Destroy puts off the deletion of a top-level window until events are handled, so the
        // pump after it is what really removes the frame, and the view with it.
        frame->Destroy();
        PumpEvents();
    }
    void PumpEvents() { test::PumpEvents(); }
    // Pumps events after the rebuild so that repaints it has requested are done before a test
    // reads the back buffer.
    void Rebuild()
    {
        view->RebuildChart();
        PumpEvents();
    }
    // Needs a chart: GetChart is null before the first rebuild and after one with an empty
    // registry, so tests assert on it first where that is in doubt.
    const XYPlot& Plot() const { return view->GetChart()->GetPlot(); }
    const XYClimateDataSet& Dataset() const
    {
        // Casting to a reference throws if the plot holds another kind of dataset, which fails the
        // test at once instead of returning null.
        return dynamic_cast<const XYClimateDataSet&>(*Plot().GetDataset());
    }
    // Takes a copy of the pixels as they are now; a later rebuild does not change an image already
    // taken.
    wxImage Drawn() const { return view->GetBackBuffer().ConvertToImage(); }

    // Members are set up in the order declared, so the zone is in force before the frame exists
    // and is released last. The view has to follow the frame, which it takes as its parent.
    test::ScopedTimeZone zone{"UTC0"};
    wxFrame* frame;
    wxChartPanelGraph* view;
};

TEST_F(ChartViewTest, StartsWithTheDocumentedOptionsAndNoChart)
{
    const ChartSettings& settings = view->chartSettings;
    EXPECT_EQ(settings.xLabelCount, 9);
    EXPECT_EQ(settings.yLabelCount, 11);
    EXPECT_EQ(settings.lineWidth, 1);
    // Midnight UTC at the start of 1900, the default low limit that cuts off older points.
    EXPECT_DOUBLE_EQ(settings.dateLow, 2415020.5);
    // A high date of -1 and value limits of -1000000 stand for no limit, as the axis bounds in the
    // later tests show.
    EXPECT_EQ(settings.dateHigh, -1.0);
    EXPECT_FALSE(settings.showDays);
    EXPECT_FALSE(settings.showSymbols);
    EXPECT_EQ(settings.valueLow, -1000000.0);
    EXPECT_EQ(settings.valueHigh, -1000000.0);
    EXPECT_EQ(view->GetChart(), nullptr);
}

TEST_F(ChartViewTest, GapsWiderThanTheLargestJoinedGapBreakTheLine)
{
    view->chartSettings.dateLow = -1.0;
    struct Case
    {
        std::vector<double> days;
        double dateLow;
        // Each pair is the serie and the index of the last point before the gap, counted among the
        // points that were kept.
        std::set<XYClimateDataSet::Break> breaks;
    };
    // A gap must exceed 31 days to break: 10 to 41 is joined, 10 to 42 is not. With a low limit of
    // 20, days 10, 11, 50, 51 keep 11, 50 and 51, so the 39-day gap follows index 0, not 1. In the
    // last row 11, 50 and 90 remain, which gives breaks after 0 and 1.
    const Case cases[] = {
        {{10, 11, 50}, -1.0, {{0, 1}}},
        {{10, 41}, -1.0, {}}, // exactly the gap: still joined
        {{10, 42, 43, 100}, -1.0, {{0, 0}, {0, 2}}},
        {{10, 11, 50, 51}, 0.0, {{0, 1}}},  // a limit of 0 is off
        {{10, 11, 50, 51}, 20.0, {{0, 0}}}, // the point before the window is kept, and breaks
        {{10, 30, 50, 51}, 20.0, {}},       // ... or runs on to the window's edge
        {{2, 10, 11, 50, 90}, 20.0, {{0, 0}, {0, 1}}}, // indices count kept points only
    };
    for (const Case& c : cases)
    {
        // Breaks are recorded under serieCount. The dataset is new in every round, so without this
        // reset the second case would report serie 1.
        view->serieCount = 0;
        view->chartSettings.dateLow = c.dateLow;
        XYClimateDataSet dataset;
        obTimeSeries series = Series("S", c.days);
        series.set_max_gap(31.0);
        view->AddSeriesToDataset(series, dataset);
        EXPECT_EQ(dataset.GetBreaks(), c.breaks) << "first day " << c.days.front() << ", low " << c.dateLow;
    }
}

TEST_F(ChartViewTest, ASerieKeepsThePointsInsideTheDateLimitsBoundsIncluded)
{
    view->chartSettings.dateLow = 11;
    view->chartSettings.dateHigh = 50;
    view->serieCount = 3; // breaks and names go to the serie the dataset is about to get
    XYClimateDataSet dataset;
    // The three fillers bring the dataset in step with the serieCount set above. The temporary
    // vector lives until the end of the statement, and the serie has copied its points by then.
    for (int i = 0; i < 3; ++i)
        dataset.AddSerie(std::make_unique<XYSerie>(std::vector<double>{1, 1}.data(), 1));
    obTimeSeries series = Series("\xD8st A: DAILY_TEMPERATURE--TAM", {10, 11, 30, 49.5, 50, 51});
    view->AddSeriesToDataset(series, dataset);

    ASSERT_EQ(view->serieCount, 4);
    ASSERT_EQ(dataset.GetSerieCount(), 4u);
    std::vector<double> kept;
    for (std::size_t i = 0; i < dataset.GetCount(3); ++i)
        kept.push_back(dataset.GetX(3, i));
    // With the nearest one outside on either side, so that the line runs to the window's edges.
    EXPECT_EQ(kept, (std::vector<double>{10, 11, 30, 49.5, 50, 51}));
    // The stored name is converted for display and gets a blank on either side, for the serie at
    // index 3 and not for a filler.
    EXPECT_EQ(dataset.GetSerieName(3), " " + ToDisplay("\xD8st A: DAILY_TEMPERATURE--TAM") + " ");
    // The outside neighbours are drawn but do not widen the value range: the minimum is from day
    // 11, not 10, and the maximum from day 50, not 51.
    EXPECT_DOUBLE_EQ(view->valueMin, 1.1);
    EXPECT_DOUBLE_EQ(view->valueMax, 5.0);
}

TEST_F(ChartViewTest, DateLimitsTakeInTheirOwnStoredDaysEastOfUtc)
{
    // Stored days keep three decimals: local midnight of 2000-01-01 in Central Europe is
    // 23:00 UTC the day before, 2451544.4583..., stored as 2451544.458.
    test::ScopedTimeZone centralEurope("CET-1CEST,M3.5.0,M10.5.0/3");
    // The limits become 2451544.458 and 2451546.458, the very numbers stored for those days, so
    // the comparison has to take in equality.
    view->chartSettings.dateLow = JulianDayOfLocalDate(2000, 1, 1);
    view->chartSettings.dateHigh = JulianDayOfLocalDate(2000, 1, 3);
    XYClimateDataSet dataset;
    // One point lies 0.001 day before the low limit and one as far beyond the high limit; the
    // three between are stored midnights.
    obTimeSeries series = Series("S", {2451544.457, 2451544.458, 2451545.458, 2451546.458, 2451546.459});
    view->AddSeriesToDataset(series, dataset);
    ASSERT_EQ(dataset.GetSerieCount(), 1u);
    std::vector<double> kept;
    for (std::size_t i = 0; i < dataset.GetCount(0); ++i)
        kept.push_back(dataset.GetX(0, i));
    EXPECT_EQ(kept, (std::vector<double>{2451544.457, 2451544.458, 2451545.458, 2451546.458, 2451546.459}));
    // All five points are kept as line ends, so the value range is what tells inside from outside:
    // it starts at the second point, not at .457, and ends at the fourth.
    EXPECT_DOUBLE_EQ(view->valueMin, 245154.4458);
    EXPECT_DOUBLE_EQ(view->valueMax, 245154.6458);
}

TEST_F(ChartViewTest, ASeriesWithoutPointsInTheLimitsKeepsItsEntryButAddsNoValues)
{
    view->chartSettings.dateLow = 100;
    // Preset to values the points could not produce, so an update by a point outside the window
    // would be noticed. Day 99.99, worth 9.999, would have raised the maximum.
    view->valueMin = -7;
    view->valueMax = 7;
    XYClimateDataSet dataset;
    obTimeSeries series = Series("S", {10, 11, 99.99});
    view->AddSeriesToDataset(series, dataset);
    EXPECT_EQ(view->serieCount, 1);
    ASSERT_EQ(dataset.GetSerieCount(), 1u);
    // Of the three points before the limit just the nearest, 99.99, is kept.
    EXPECT_EQ(dataset.GetCount(0), 1u) << "the last point before the window, drawn outside it";
    EXPECT_EQ(view->valueMin, -7);
    EXPECT_EQ(view->valueMax, 7);
}

TEST_F(ChartViewTest, ALineThroughTheWindowIsClippedNotDropped)
{
    // A trend line: two points, 0 °C on day 1000 and 10 °C on day 2000.
    obTimeSeries trend("trend");
    trend.set_key("trend");
    trend.append(obPoint{1000, 0});
    trend.append(obPoint{2000, 10});
    struct Case
    {
        const char* what;
        double dateLow, dateHigh, valueLow, valueHigh;
    };
    // The line rises by 1 every 100 days, so cutting it at day 1400 gives 4 and at 1600 gives 6.
    // Where an end lies inside the window the bound is that end's own value, as with 0 on day
    // 1000. A high limit of -1 is off, so the last case runs to day 2000.
    const Case cases[] = {
        {"both ends outside", 1400, 1600, 4, 6},
        {"the start inside", 500, 1500, 0, 5},
        {"the end inside", 1800, 2500, 8, 10},
        {"only a low limit", 1900, -1, 9, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChartSettings settings;
        settings.dateLow = c.dateLow;
        settings.dateHigh = c.dateHigh;
        // Builds from the pointers alone, with no registry or view, nothing hidden and no value
        // window of its own.
        std::unique_ptr<Chart> chart = BuildChart({&trend}, settings, HiddenKeys(), ValueWindow());
        ASSERT_NE(chart, nullptr);
        const XYPlot& plot = chart->GetPlot();
        ASSERT_EQ(plot.GetDataset()->GetSerieCount(), 1u) << "the entry stays in the legend";
        // Both end points stay in the dataset although they may lie outside the window. The axis
        // bounds, not the data, show where the line is cut.
        EXPECT_EQ(plot.GetDataset()->GetCount(0), 2u);
        EXPECT_TRUE(plot.GetNote().empty());
        // A tolerance is needed here because the bounds are interpolated along the line and not
        // copied from points.
        EXPECT_NEAR(plot.GetVerticalAxis()->GetMinValue(), c.valueLow, 1e-9);
        EXPECT_NEAR(plot.GetVerticalAxis()->GetMaxValue(), c.valueHigh, 1e-9);

        wxBitmap bitmap(600, 400);
        {
            // The inner block ends the graphics context, then the memory DC, before the bitmap is
            // converted. Drawing may be pending until then, and the bitmap should not be selected
            // into a DC while its pixels are read.
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(memory));
            ChartDC dc{*gc, 1.0, ChartDC::FixedLabelFont()};
            chart->Draw(dc, wxRect2DDouble(0, 0, 600, 400));
        }
        // The chart is given its rectangle in Draw, so the data area is read after that call.
        const wxRect2DDouble& area = plot.GetDataArea();
        // Middle of the visible stretch, the window cut to days 1000..2000: for 1900 with no high
        // limit it is (1900 + 2000) / 2 = 1950, where the line stands at 9.5.
        const double middle = (std::max(c.dateLow, 1000.0) + std::min(c.dateHigh > 0 ? c.dateHigh : 2000.0, 2000.0)) / 2;
        const wxPoint at(static_cast<int>(plot.GetHorizontalAxis()->ToGraphics(middle, area)),
                         static_cast<int>(plot.GetVerticalAxis()->ToGraphics((middle - 1000) / 100, area)));
        const wxImage image = bitmap.ConvertToImage();
        bool blue = false;
        for (int y = at.y - 3; y <= at.y + 3; ++y)
        {
            const wxColour c = test::ColourAt(image, at.x, y);
            // Anti-aliasing blends a thin sloping line with the background, so anything clearly
            // blue counts, within three rows of the computed spot.
            blue = blue || (c.Blue() > 200 && c.Red() < 150 && c.Green() < 150);
        }
        EXPECT_TRUE(blue) << "the line crosses the window";
    }
}

TEST_F(ChartViewTest, ValueAxisBoundsComeFromTheDataTheLimitsOrTheSentinels)
{
    test::ClimateDatabase db;
    test::AddStationSeries(db, 1, "A", {{2451545, -3}, {2451546, 8}, {2451547, 2}});
    struct Case
    {
        double dateLow, valueLow, valueHigh, expectedMin, expectedMax;
    };
    // A value limit of -1000000 leaves that bound to the data, -3 or 8. From day 2451600 on there
    // is no value, so the open bounds fall back to 0 and 1. A low limit of 20 lies above the
    // largest value, 8, and the top becomes 20 + 1, which keeps the axis from having no extent.
    const Case cases[] = {
        {2415020.5, -1000000, -1000000, -3, 8},
        {2415020.5, 0, -1000000, 0, 8}, // low limit only: up to the largest value
        {2415020.5, -40, 40, -40, 40},
        {2451600, -1000000, -1000000, 0, 1}, // nothing inside the dates: no made-up bounds
        {2451600, -40, -1000000, -40, 1},
        {2415020.5, 20, -1000000, 20, 21}, // a low limit above every value
    };
    for (const Case& c : cases)
    {
        view->chartSettings.dateLow = c.dateLow;
        view->chartSettings.valueLow = c.valueLow;
        view->chartSettings.valueHigh = c.valueHigh;
        // The same registry is charted anew for each case; just the settings differ, and they are
        // read here.
        Rebuild();
        ASSERT_NE(view->GetChart(), nullptr);
        const NumberAxis& axis = *Plot().GetVerticalAxis();
        EXPECT_EQ(axis.GetMinValue(), c.expectedMin) << c.dateLow << " " << c.valueLow << " " << c.valueHigh;
        EXPECT_EQ(axis.GetMaxValue(), c.expectedMax) << c.dateLow << " " << c.valueLow << " " << c.valueHigh;
    }
}

TEST_F(ChartViewTest, DefaultOptionsGiveMonthLabelsElevenValuesAndThinLinesWithoutSymbols)
{
    test::ClimateDatabase db;
    // The first point lies 20.5 days before the default low limit, the second is a local midnight
    // in 1995, and the third ends the axis, since no high limit is set.
    test::AddStationSeries(db, 1, "A", {{2415000, 1}, {JulianDayOfLocalDate(1995, 7, 14), 2}, {2451545, 3}});
    Rebuild();
    ASSERT_NE(view->GetChart(), nullptr);
    EXPECT_EQ(view->GetChart()->GetTitle(), "Tundravik - https://www.varnholt.example");
    const NumberAxis& dates = *Plot().GetHorizontalAxis();
    EXPECT_EQ(dates.GetLabelCount(), 9u);
    // The 1899 point lies outside, the line from it is cut where the low limit starts the time axis.
    EXPECT_EQ(Dataset().GetCount(0), 3u);
    // The axis starts at the limit and not at the earlier point that was kept for the line; at the
    // other end it stops at the last point.
    EXPECT_EQ(dates.GetMinValue(), JulianDayOfLocalDate(1900, 1, 1));
    EXPECT_EQ(dates.GetMaxValue(), 2451545);
    wxString first;
    dates.GetLabel(0, first);
    EXPECT_EQ(first, "1900-01");
    for (std::size_t step = 0; !dates.IsEnd(step); ++step)
    {
        wxString label;
        dates.GetLabel(step, label);
        EXPECT_TRUE(std::regex_match(label.utf8_string(), std::regex("\\d{4}-\\d{2}"))) << label;
    }
    EXPECT_EQ(Plot().GetVerticalAxis()->GetLabelCount(), 11u);
    const XYLineRenderer& renderer = *Plot().GetDataset()->GetRenderer();
    EXPECT_EQ(renderer.GetSeriePen(0).GetWidth(), 1);
    EXPECT_FALSE(renderer.GetDrawSymbols());
    EXPECT_TRUE(renderer.GetDrawLines());

    view->chartSettings.showDays = true;
    Rebuild();
    // Asks the plot for its axis again instead of using `dates`, because a rebuild may have put
    // another chart in place.
    Plot().GetHorizontalAxis()->GetLabel(0, first);
    EXPECT_EQ(first, "1900-01-01");
}

TEST_F(ChartViewTest, PaletteFollowsTheAddedSeriesWithTwelveDistinctColours)
{
    test::ClimateDatabase db;
    // S0 sorts first and has nothing inside the date limits: it keeps its legend entry and colour.
    test::AddStationSeries(db, 10, "S0", {{2400000, 0}, {2400001, 0}});
    // Six level lines at 2, 4, ... 12, with a value on every day so that no gap interrupts them.
    for (int i = 1; i <= 6; ++i)
        test::AddStationSeries(db, i, "S" + std::to_string(i), test::EveryDay(2451545, 2451570, 2.0 * i));
    view->chartSettings.dateLow = 2451545;
    // Three pixels wide, so that at least one row has the pure colour, unblended by anti-aliasing,
    // for the exact match below.
    view->chartSettings.lineWidth = 3;
    // Lines along the bounds would be half hidden by the frame.
    view->chartSettings.valueLow = 0;
    view->chartSettings.valueHigh = 14;
    Rebuild();

    ASSERT_EQ(Dataset().GetSerieCount(), 7u);
    EXPECT_EQ(Dataset().GetRenderer()->GetSeriePen(0).GetColour(), kBlue);
    // The colours for positions 1 to 6, since S0 already holds the first. The last two are looked
    // up with SerieColour by that same position.
    const wxColour expected[] = {kRed, kBlack, kGreen, kCyan, SerieColour(5), SerieColour(6)};
    wxImage image = Drawn();
    for (std::size_t serie = 0; serie < 6; ++serie)
    {
        EXPECT_EQ(Dataset().GetRenderer()->GetSeriePen(serie + 1).GetColour(), expected[serie]) << serie;
        EXPECT_EQ(Dataset().GetRenderer()->GetSeriePen(serie + 1).GetWidth(), 3);
        // The legend names each entry as the processing page does.
        EXPECT_EQ(Dataset().GetSerieName(serie + 1),
                  wxString::FromUTF8(" S" + std::to_string(serie + 1) + " \xC2\xB7 TAM daily mean "));
        // A day well inside the 25 drawn, at the height of this line: serie 0 here is S1, the
        // second in the dataset, at value 2.
        wxPoint middle = test::PixelOf(*view, 2451557, 2.0 * (serie + 1));
        EXPECT_TRUE(test::ColourNear(image, middle, expected[serie]))
            << "serie " << serie << " at " << middle.x << "," << middle.y << " "
            << test::ColourAt(image, middle.x, middle.y).GetAsString(wxC2S_HTML_SYNTAX);
    }
}

TEST_F(ChartViewTest, ColoursBelongToEntriesThroughAddAndRemove)
{
    test::ClimateDatabase db;
    for (int i = 1; i <= 4; ++i)
        db.AddStation(i, "S" + std::to_string(i), "COUNTY");
    // Stations and points for all four are in the database from the start, but an entry reaches
    // the chart when it is added to the registry.
    for (int i = 1; i <= 4; ++i)
        test::AddPoints(i, test::EveryDay(2451545, 2451560, i));
    DataSources& registry = DataSources::Get();
    // The colour of each serie, by station name.
    auto colours = [&]
    {
        Rebuild();
        // Keyed by legend name, so the comparison does not depend on where an entry stands in the
        // dataset after one was removed.
        std::map<std::string, wxColour> byName;
        for (std::size_t serie = 0; serie < Dataset().GetSerieCount(); ++serie)
            byName[Dataset().GetSerieName(serie).utf8_string()] = Dataset().GetRenderer()->GetSeriePen(serie).GetColour();
        return byName;
    };
    // The legend text of a daily mean: station, a middle dot in UTF-8 and the readable value name,
    // with a blank at both ends.
    auto name = [](const char* station) { return std::string(" ") + station + " \xC2\xB7 TAM daily mean "; };

    registry.Add(kDailyTemperature, "TAM", {"S1", "S2", "S3"});
    EXPECT_EQ(colours(), (std::map<std::string, wxColour>{{name("S1"), kBlue}, {name("S2"), kRed}, {name("S3"), kBlack}}));
    registry.Remove(kDailyTemperature, "TAM", {"S1"});
    EXPECT_EQ(colours(), (std::map<std::string, wxColour>{{name("S2"), kRed}, {name("S3"), kBlack}}))
        << "removing the first entry recolours none of the others";
    registry.Add(kDailyTemperature, "TAM", {"S4"});
    // Removing S1 freed blue, the first colour, while S2 and S3 still hold red and black. Handing
    // out colours by position would have given S4 black and changed the others.
    EXPECT_EQ(colours()[name("S4")], kBlue) << "a new entry takes the first free colour";
    EXPECT_EQ(colours()[name("S2")], kRed);

    // Derived entries take a shade of their source's colour, a trend a dashed line too.
    const DataSource s3(kDailyTemperature, "TAM", "S3");
    // A derived entry is inserted and recomputed before the rebuild, so that its values are there
    // when the chart is built.
    registry.Insert(*s3.WithRunningAverage(5));
    registry.Recompute();
    Rebuild();
    int averages = 0;
    for (std::size_t serie = 0; serie < Dataset().GetSerieCount(); ++serie)
    {
        const std::string serieName = Dataset().GetSerieName(serie).utf8_string();
        const wxPen pen = Dataset().GetRenderer()->GetSeriePen(serie);
        if (serieName.find("running mean") != std::string::npos)
        {
            ++averages;
            // S3 is black, and a lightness of 160 moves a colour 60 percent of the way to white,
            // so the average is a grey of 153.
            EXPECT_EQ(pen.GetColour(), kBlack.ChangeLightness(160));
            EXPECT_EQ(pen.GetStyle(), wxPENSTYLE_SOLID);
        }
    }
    EXPECT_EQ(averages, 1) << "the running average is in the legend under its readable name";
    obTimeSeries trend("trend");
    // The derived key is the source's key with an ending, and that is how the trend is matched to
    // its source; the series name plays no part in these checks.
    trend.set_key(s3.Key() + "-|-TREND");
    trend.append(obPoint{2451545, 1});
    obTimeSeries source("S3");
    source.set_key(s3.Key());
    EntryColours entries;
    // This is a colour table of its own, apart from the view's. The source comes first and gets
    // blue, which is why the trend below is a light blue although S3 is black in the chart.
    entries.Follow({&source, &trend});
    EXPECT_EQ(entries.PenOf(trend, 2).GetColour(), kBlue.ChangeLightness(160));
    EXPECT_EQ(entries.PenOf(trend, 2).GetStyle(), wxPENSTYLE_LONG_DASH);
    EXPECT_EQ(entries.PenOf(trend, 2).GetWidth(), 2);

    // A chain of derived entries: each differs from the one it was made from.
    std::vector<obTimeSeries> chain;
    // Each ending extends the one before, so every key is derived from the previous entry. None of
    // these endings was passed to Follow.
    for (const std::string ending : {"", "-|-ANNUAL", "-|-ANNUAL-|-ANOM-1991-2020", "-|-ANNUAL-|-ANOM-1991-2020-|-RMEAN-5"})
    {
        chain.emplace_back(ending);
        chain.back().set_key(s3.Key() + ending);
    }
    // Compares direct neighbours alone: an entry has to stand out from its source, but nothing is
    // said about those two or more steps apart.
    for (std::size_t step = 1; step < chain.size(); ++step)
        EXPECT_NE(entries.PenOf(chain[step], 1).GetColour(), entries.PenOf(chain[step - 1], 1).GetColour()) << step;
}

TEST_F(ChartViewTest, NoLineIsDrawnAcrossARecordedBreak)
{
    test::ClimateDatabase db;
    // A has two short stretches with 54 days between them, while B is two lone points 56 days
    // apart, a serie in which no line at all may be drawn.
    test::AddStationSeries(db, 1, "A", {{2451545, 5}, {2451546, 5}, {2451600, 5}, {2451601, 5}});
    test::AddStationSeries(db, 2, "B", {{2451545, 1}, {2451601, 1}});
    view->chartSettings.lineWidth = 3;
    // Bounds of 0 and 6 keep the lines at 5 and 1 away from the frame, whose pixels would disturb
    // the colour checks.
    view->chartSettings.valueLow = 0;
    view->chartSettings.valueHigh = 6;
    Rebuild();

    EXPECT_EQ(Dataset().GetBreaks(), (std::set<XYClimateDataSet::Break>{{0, 1}, {1, 0}}));
    wxImage image = Drawn();
    // Half a day into each stretch the line has to be there, so the break has not removed more
    // than the gap.
    EXPECT_TRUE(test::ColourNear(image, test::PixelOf(*view, 2451545.5, 5), kBlue));
    EXPECT_TRUE(test::ColourNear(image, test::PixelOf(*view, 2451600.5, 5), kBlue));
    // Day 2451573 is the middle of both gaps. Grey passes as background or grid; the lines are
    // blue and red, so either one would be noticed.
    EXPECT_TRUE(test::OnlyGreyNear(image, test::PixelOf(*view, 2451573, 5)));
    EXPECT_TRUE(test::OnlyGreyNear(image, test::PixelOf(*view, 2451573, 1)));

}

TEST_F(ChartViewTest, AnEmptyRegistryShowsNoChart)
{
    // Taken before any rebuild, so the plain grey checked below is what the view shows at the
    // start.
    wxImage fresh = Drawn();
    Rebuild();
    EXPECT_EQ(view->GetChart(), nullptr);
    // Samples a coarse grid, which is enough for a uniform area and much quicker than every pixel.
    for (int x = 0; x < fresh.GetWidth(); x += 37)
        for (int y = 0; y < fresh.GetHeight(); y += 29)
            ASSERT_EQ(test::ColourAt(fresh, x, y), wxColour(211, 211, 211)) << x << "," << y;

    test::ClimateDatabase db;
    test::AddStationSeries(db, 1, "A", {{2451545, 5}, {2451546, 6}});
    Rebuild();
    ASSERT_NE(view->GetChart(), nullptr);
    // Goes from a chart back to none: the old chart must be let go when the registry is empty, not
    // left on show.
    DataSources::Get().Clear();
    Rebuild();
    EXPECT_EQ(view->GetChart(), nullptr);
}

TEST_F(ChartViewTest, TableExportJoinsSeriesByPointIndex)
{
    test::ClimateDatabase db;
    test::AddStationSeries(db, 1, "A", {{2451544.5, -3.25}, {2451545.5, 0.5}, {2451546.5, 10}});
    test::AddStationSeries(db, 2, "B", {{2440587.5, 1.0005}});
    // Day 2451545 lies after the first A point and after B's single point, yet both appear in the
    // table. No rebuild is needed either, as the export does not start from the chart.
    view->chartSettings.dateLow = 2451545; // the export ignores the chart's limits
    view->CopyTableToClipboard();
    // The headers carry the stored series names and not the readable legend names. The value
    // 1.0005 is held as a double just below that number, so three decimals give 1.000.
    EXPECT_EQ(test::ClipboardText(), "A: DAILY_TEMPERATURE--TAM-JD\tA: DAILY_TEMPERATURE--TAM-YYYY-MM-DD\tA: "
                                     "DAILY_TEMPERATURE--TAM-Value\t"
                                     "B: DAILY_TEMPERATURE--TAM-JD\tB: DAILY_TEMPERATURE--TAM-YYYY-MM-DD\tB: "
                                     "DAILY_TEMPERATURE--TAM-Value\n"
                                     "2451544.500\t2000-01-01\t-3.250\t2440587.500\t1970-01-01\t1.000\n"
                                     "2451545.500\t2000-01-02\t0.500\t \t \t \n"
                                     "2451546.500\t2000-01-03\t10.000\t \t \t \n");
}

TEST_F(ChartViewTest, TableExportOfAnEmptyRegistryLeavesTheClipboardAlone)
{
    // A known text is put in first, so that a clipboard left alone can be told from one that was
    // emptied.
    test::PutClipboardText("untouched");
    view->CopyTableToClipboard();
    EXPECT_EQ(test::ClipboardText(), "untouched");
}

TEST_F(ChartViewTest, BitmapExportCopiesTheBackBuffer)
{
    test::ClimateDatabase db;
    test::AddStationSeries(db, 1, "A", {{2451545, 5}, {2451546, 6}});
    // The export takes the back buffer, so a chart has to be built and painted into it first.
    Rebuild();
    view->CopyBitmapToClipboard();

    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->Open());
    // The result is kept and checked after Close, because a failing assertion returns at once and
    // would leave the clipboard open for the tests that follow.
    bool got = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    ASSERT_TRUE(got);
    wxImage copied = data.GetBitmap().ConvertToImage();
    wxImage drawn = Drawn();
    // Stops here on different sizes, since the loop reads both images at the same coordinates.
    ASSERT_EQ(copied.GetSize(), drawn.GetSize());
    EXPECT_EQ(copied.GetSize(), view->GetClientSize());
    for (int x = 0; x < drawn.GetWidth(); x += 13)
        for (int y = 0; y < drawn.GetHeight(); y += 11)
            ASSERT_EQ(test::ColourAt(copied, x, y), test::ColourAt(drawn, x, y)) << x << "," << y;
    // The background gradient runs from light blue at the left to white at the right.
    wxColour left = test::ColourAt(drawn, 3, drawn.GetHeight() / 2);
    // Three pixels in from the edge the gradient has already moved a little, hence the tolerance.
    EXPECT_NEAR(left.Red(), 200, 3);
    EXPECT_NEAR(left.Green(), 220, 3);
    EXPECT_NEAR(left.Blue(), 250, 3);
    EXPECT_EQ(test::ColourAt(drawn, drawn.GetWidth() - 3, drawn.GetHeight() / 2), wxColour(255, 255, 255));
}

} // namespace

namespace
{

TEST(ChartUnitsTest, TheValueAxisGivesTheUnitOfWhatIsShown)
{
    // Two indices with the same unit, to show that several series do not by themselves count as
    // mixed.
    obIndexSeries frost("FD", IndexUnit::Days);
    frost.append(obPoint{2451726.5, 12});
    obIndexSeries warm("FD", IndexUnit::Days);
    warm.append(obPoint{2451726.5, 3});
    obIndexSeries share("TX90p", IndexUnit::PercentOfDays);
    share.append(obPoint{2451726.5, 9.5});
    obTimeSeries degrees = Series("T", {2451726.5, 2451727.5});
    struct Case
    {
        std::vector<const obTimeSeries*> series;
        const char* axis;
        const char* firstLegend;
    };
    // Series that share a unit put it on the axis and leave the legend plain. With different units
    // the axis says so, and each name is followed by its unit in brackets. The degree sign and the
    // C are separate literals because C is a hex digit and would otherwise be read as part of the
    // escape before it.
    const Case cases[] = {
        {{&degrees}, "\xC2\xB0" "C", " T "},
        {{&frost, &warm}, "days", " FD "},
        {{&share}, "% of days", " TX90p "},
        {{&frost, &degrees}, "mixed units", " FD [days] "},
        {{&degrees, &share}, "mixed units", " T [\xC2\xB0" "C] "},
    };
    for (const Case& c : cases)
    {
        // Default settings keep these days, which lie after the low limit at the start of 1900.
        const std::unique_ptr<Chart> chart = BuildChart(c.series, ChartSettings(), HiddenKeys(), ValueWindow());
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->GetPlot().GetVerticalAxis()->GetTitle().utf8_string(), c.axis);
        EXPECT_EQ(chart->GetPlot().GetDataset()->GetSerieName(0).utf8_string(), c.firstLegend);
    }
}

} // namespace
