// The chart page as a person explores it: series broken at their own holes, a legend that
// leaves the plot its room and hides series on a click, zoom and pan that move the date
// limits, the same day named everywhere, and option controls that stay whole.

#include "ChartFixture.h"
#include "JulianDay.h"
#include "LocalDays.h"
#include "Simulate.h"
#include "UserLocale.h"
#include "XYClimateDataSet.h"
#include "obTempMon.h"
#include "wxPanelGraph.h"

#include <clocale>
#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace
{

/// Monthly rows of station `stno` at the given day numbers, every component y.
void AddMonthRows(int stno, const std::vector<obPoint>& points)
{
    sqlDatabase* db = obFactory::instance().database();
    sqlTransaction transaction(db);
    for (const obPoint& point : points)
    {
        obTempMonValues values;
        values.jd = point.x;
        values.tam = values.tama = values.tan = values.tanm = values.tax = values.taxm = point.y;
        obTempMon month(db, stno);
        // ASSERT_TRUE returns from this helper alone, which must therefore return void. A row that
        // cannot be saved marks the test as failed, but the test goes on after the call with the
        // months stored so far.
        ASSERT_TRUE(month.save_values(values, false));
    }
}

// The fixed pattern gives the same text in every locale, so the day a picker holds can be compared
// as a plain string with FormatStoredDay's "%Y-%m-%d".
std::string DateOf(const wxDateTime& date)
{
    return date.Format("%Y-%m-%d").utf8_string();
}

// Gives each test a chart page of its own over a fresh database in UTC0. The tests change settings
// or controls, or send events straight to the chart view, let pending events run, and then read
// the plot, the controls, the clipboard or the pixels drawn. Members are built in the order
// declared: the zone and the database have to stay ahead of the frame and the panel, so that the
// page starts up with both in place.
class ExploreViewTest : public testing::Test
{
protected:
    ExploreViewTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "chart page", wxDefaultPosition, wxSize(1200, 800))),
          panel(new wxPanelGraph(frame, wxID_ANY))
    {
        frame->Show();
        // Showing a window only queues its sizing and painting. They must have run before a test
        // asks for pixel positions or the drawn image.
        test::PumpEvents();
    }
    ~ExploreViewTest() override
    {
        // This body runs before the members are destroyed, so the series go and the window closes
        // while the database and the zone still exist.
        DataSources::Get().Clear();
        // Destroy() on a top-level window is put off until the event loop is idle, so the events
        // are pumped once more to carry it out. The panel is a child of the frame and is deleted
        // with it; neither pointer may be deleted by hand.
        frame->Destroy();
        test::PumpEvents();
    }
    wxChartPanelGraph& View() const { return *panel->chartView; }
    // Looked up through the view at each call, so that a test sees the chart as it stands after
    // the latest rebuild or zoom. Take a copy of whatever has to outlive such a step, as the zoom
    // test does with the data area.
    const XYPlot& Plot() const { return View().GetChart()->GetPlot(); }
    // The cast is to a reference, so a dataset of another type throws std::bad_cast and fails the
    // test instead of yielding a null pointer.
    const XYClimateDataSet& Dataset() const { return dynamic_cast<const XYClimateDataSet&>(*Plot().GetDataset()); }
    wxImage Drawn() const { return View().GetBackBuffer().ConvertToImage(); }
    void Rebuild()
    {
        View().RebuildChart();
        test::PumpEvents();
    }
    /// Sends a mouse event of `type` at `at` to the chart view.
    void Mouse(wxEventType type, wxPoint at, int wheel = 0)
    {
        wxMouseEvent event(type);
        event.SetEventObject(&View());
        event.SetPosition(at);
        event.m_wheelRotation = wheel;
        // 120 is the usual delta of one wheel notch, so a `wheel` of 120 means one notch forward.
        event.m_wheelDelta = 120;
        // A motion counts as a drag, with the left button held. A press, a motion and a release
        // sent in turn therefore draw a zoom box, while a press and a release at one spot make a
        // click.
        event.m_leftDown = type == wxEVT_MOTION || type == wxEVT_LEFT_DOWN;
        View().ProcessWindowEvent(event);
        test::PumpEvents();
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(&View());
        event.m_keyCode = code;
        View().ProcessWindowEvent(event);
        test::PumpEvents();
    }
    /// Columns between x values `from` and `to` in which a pixel of `colour` shows anywhere.
    int ColumnsWith(double from, double to, const wxColour& colour) const
    {
        wxImage image = Drawn();
        const wxRect2DDouble& area = Plot().GetDataArea();
        // PixelOf needs a value as well as a day, but only the x of its result is used, so 0 will
        // do. Both end columns belong to the range: pixels 10 to 14 are five columns.
        int left = test::PixelOf(View(), from, 0).x, right = test::PixelOf(View(), to, 0).x, found = 0;
        for (int x = left; x <= right; ++x)
            for (int y = static_cast<int>(area.GetTop()); y < static_cast<int>(area.GetBottom()); ++y)
                if (test::ColourAt(image, x, y) == colour)
                {
                    // One match settles a column, so a thick line counts once per column and the
                    // result can be compared with a number of columns. The colour must match
                    // exactly: blended pixels at a line's edge do not count, which is why callers
                    // set a line width of 3.
                    ++found;
                    break;
                }
        return found;
    }

    // Declared first so that it is set before the database and the window are made and restored
    // after them. A test that needs another zone puts its own ScopedTimeZone on top.
    test::ScopedTimeZone zone{"UTC0"};
    test::ClimateDatabase db;
    wxFrame* frame;
    wxPanelGraph* panel;
};

TEST_F(ExploreViewTest, DailyAndMonthlySeriesBreakEachAtItsOwnHoles)
{
    // Daily: 2000-01-01 .. 2000-04-30 at 5 degrees, without 2000-02-10 .. 2000-02-29 (a hole a
    // monthly threshold would bridge). Monthly: mid-months of 2000 at 10 degrees, without
    // April to June (a hole that a daily threshold would see between every two months).
    std::vector<obPoint> daily;
    // 2451544.5 is midnight of 2000-01-01 and the loop covers 121 days. The last day before the
    // hole is 2451583.5, index 39, and the next one kept is 2451604.5, so two neighbouring points
    // lie 21 days apart.
    for (double day = 2451544.5; day < 2451665.5; ++day)
        if (day < 2451584.5 || day > 2451603.5)
            daily.push_back(obPoint{day, 5});
    std::vector<obPoint> monthly;
    // Months 0 to 2 and 6 to 11 are kept, nine points about 30.4 days apart. The hole opens after
    // index 2, where the step grows to four months, about 122 days.
    for (int month = 0; month < 12; ++month)
        if (month < 3 || month > 5)
            monthly.push_back(obPoint{2451559.5 + 30.4 * month, 10});
    db.AddStation(1, "D", "COUNTY");
    test::AddPoints(1, daily);
    db.AddStation(2, "M", "COUNTY");
    AddMonthRows(2, monthly);
    DataSources::Get().Add(kDailyTemperature, "TAM", {"D"});
    DataSources::Get().Add(kMonthlyTemperature, "TAM", {"M"});
    // With limits of 0 and 15 the lines at 5 and 10 run at one and two thirds of the height, well
    // apart from each other and from the frame, so a colour found near one cannot come from the
    // other.
    View().chartSettings.valueLow = 0;
    View().chartSettings.valueHigh = 15;
    View().chartSettings.lineWidth = 3; // thick enough for pixels of exactly the pen's colour
    Rebuild();

    // The checks below index series 0 and 1, so a wrong count has to stop the test here.
    ASSERT_EQ(Dataset().GetSerieCount(), 2u);
    // Serie 0 is the daily one (its key sorts first), serie 1 the monthly one.
    EXPECT_EQ(Dataset().GetBreaks(), (std::set<XYClimateDataSet::Break>{{0, 39}, {1, 2}}));
    const wxColour daysColour = SerieColour(0), monthsColour = SerieColour(1);
    wxImage image = Drawn();
    struct Case
    {
        const char* where;
        double x, y;
        const wxColour& colour;
        bool drawn;
    };
    const Case cases[] = {
        {"daily, joined days", 2451560, 5, daysColour, true},
        {"daily, in its hole", 2451594, 5, daysColour, false},
        {"daily, after its hole", 2451640, 5, daysColour, true},
        {"monthly, between two months", 2451575, 10, monthsColour, true},
        {"monthly, in its hole", 2451680, 10, monthsColour, false},
        {"monthly, after its hole", 2451800, 10, monthsColour, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::ColourNear(image, test::PixelOf(View(), c.x, c.y), c.colour, 3), c.drawn) << c.where;
}

TEST_F(ExploreViewTest, AYearsRunningAverageOfCompleteDailyDataIsOneUnbrokenLine)
{
    // Oslo's stored midnights are cut to three decimals, so the whole days a window covers
    // alternate and the averages' centres step by half and one and a half days.
    test::ScopedTimeZone oslo("Europe/Oslo");
    std::vector<obPoint> days;
    // The day of the month runs on past 31, up to 1095, and JulianDayOfLocalDate has to carry it
    // over: 32 January stands for 1 February. The sine repeats every 2 * pi * 58, about 364 days,
    // so it nearly cancels over a year and the averages stay close to 5.
    for (int day = 0; day < 3 * 365; ++day)
        days.push_back(obPoint{JulianDayOfLocalDate(2000, 1, 1 + day), 5 + 10 * std::sin(day / 58.0)});
    db.AddStation(1, "A", "COUNTY");
    test::AddPoints(1, days);
    DataSources::Get().Insert(DataSource(kDailyTemperature, "TAM", "A", true, 365.25));
    // Insert is given a ready-made source with its averaging window; Recompute then has to run
    // before the rebuild, so that the chart has values to draw.
    DataSources::Get().Recompute();
    View().chartSettings.dateLow = -1;
    View().chartSettings.lineWidth = 3;
    View().chartSettings.valueLow = 4; // the averages lie near 5, clear of the frame
    View().chartSettings.valueHigh = 6;
    Rebuild();

    ASSERT_EQ(Dataset().GetSerieCount(), 1u);
    EXPECT_TRUE(Dataset().GetBreaks().empty());
    // Every pixel column between the ends, which the frame covers, shows the line.
    double first = Dataset().GetX(0, 0) + 3, last = Dataset().GetX(0, Dataset().GetCount(0) - 1) - 3;
    // Plus one because ColumnsWith counts both end columns. Equality means that not a single
    // column lacks the line, so even a break one pixel wide fails the test.
    int columns = test::PixelOf(View(), last, 0).x - test::PixelOf(View(), first, 0).x + 1;
    // A running average is drawn in a lighter shade of its station's colour.
    EXPECT_EQ(ColumnsWith(first, last, SerieColour(0).ChangeLightness(160)), columns);
}

TEST_F(ExploreViewTest, TheLegendLeavesThePlotMostOfTheViewAtAnyNumberOfSeries)
{
    int added = 0;
    for (int count : {1, 18, 60})
    {
        // `added` carries over between the rounds, so each one adds just the stations still
        // lacking: 1, then 17, then 42. Station numbers stay unique, and each series lies at a
        // height of its own because its value is its number.
        for (; added < count; ++added)
        {
            std::string name = "STATION " + std::to_string(added + 1) + " - SOMEWHERE IN THE COUNTY";
            test::AddStationSeries(db, added + 1, name, test::EveryDay(2451545, 2451555, added));
        }
        test::PumpEvents();
        Rebuild();
        const wxRect2DDouble& area = Plot().GetDataArea();
        wxSize view = View().GetClientSize();
        EXPECT_GE(area.m_height, 0.6 * view.y) << count << " series";
        EXPECT_GE(area.m_width, 0.6 * view.x) << count << " series";
        // Each serie has an entry of its own or is counted in "+N more".
        const Legend& legend = *Plot().GetLegend();
        std::size_t entries = 0;
        // GetEntryRect gives no rectangle for a series folded away, and the bool adds 0 or 1.
        // Entries and folded count must add up to the number of series, so none can vanish from
        // the legend unnoticed.
        for (std::size_t serie = 0; serie < Dataset().GetSerieCount(); ++serie)
            entries += legend.GetEntryRect(serie).has_value();
        EXPECT_EQ(entries + legend.GetFoldedCount(), static_cast<std::size_t>(count));
        // Compares two truths, so it checks both ways: 1 and 18 series must all have entries, and
        // at 60 some must be folded.
        EXPECT_EQ(legend.GetFoldedCount() == 0, count < 60) << count;
    }
}

TEST_F(ExploreViewTest, ALongNameWrapsOntoMoreLinesWithEveryLetterKept)
{
    const std::string longName = "KONGSVINGER - LIER: ANNUAL MEAN OF THE DAILY MEAN, ANOMALIES AGAINST 1991-2020, "
                                 "RUNNING MEAN OF 10 VALUES AND TREND";
    const struct
    {
        int count;      // series, the first with the long name
        int viewWidth;  // of the frame
    } cases[] = {
        {2, 520},   // rows under the plot, the long name wider than the view
        {24, 1200}, // long names each: columns beside the plot, the rest behind "+N more"
    };
    int added = 0;
    for (const auto& c : cases)
    {
        frame->SetSize(wxSize(c.viewWidth, 800));
        // The stations of the first case stay for the second, and only the first bears the bare
        // long name. The others get a number at the end, which keeps the 24 names distinct.
        for (; added < c.count; ++added)
            test::AddStationSeries(db, added + 1, added == 0 ? longName : longName + " " + std::to_string(added + 1),
                                   test::EveryDay(2451545, 2451555, added));
        test::PumpEvents();
        Rebuild();
        const Legend& legend = *Plot().GetLegend();
        const std::vector<wxString> lines = legend.GetEntryLines(0);
        ASSERT_GT(lines.size(), 1u) << c.count << " series";
        std::string joined;
        // Lines are joined again with one space, so the name is found only if the legend breaks it
        // at spaces and drops nothing. A break inside a word would leave a stray space there. The
        // search is for a part, since the entry may say more than the name.
        for (const wxString& line : lines)
            joined += (joined.empty() ? "" : " ") + line.utf8_string();
        EXPECT_NE(joined.find(longName), std::string::npos) << joined;
        // The entry stays inside the view, whole.
        const std::optional<wxRect2DDouble> entry = legend.GetEntryRect(0);
        // Must stop the test when there is no entry, because the optional is dereferenced just
        // below.
        ASSERT_TRUE(entry.has_value());
        const wxSize view = View().GetClientSize();
        EXPECT_LE(entry->GetRight(), view.x) << c.count;
        EXPECT_LE(entry->GetBottom(), view.y) << c.count;
    }
}

TEST_F(ExploreViewTest, TheTitleTypedInTheOptionsIsTheChartsAndEmptyMeansTheProgramsOwn)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(2451545, 2451560, 4));
    test::PumpEvents();
    Rebuild();
    // Taken before anything is typed. The cases run in order on the same page, so the empty one
    // also shows that the title typed before it is given up, not kept.
    const wxString own = View().GetChart()->GetTitle();
    const struct
    {
        const char* typed;
        std::string title;
    } cases[] = {
        {"  Middeltemperatur \xc3\x98rsta  ", "Middeltemperatur \xc3\x98rsta"},
        {"", own.utf8_string()},
        {"   ", own.utf8_string()},
    };
    for (const auto& c : cases)
    {
        panel->titleText->ChangeValue(wxString::FromUTF8(c.typed));
        // ChangeValue sends no text event, so the page does not notice the new text by itself and
        // has to be told to take it.
        panel->TakeTitle();
        test::PumpEvents();
        EXPECT_EQ(View().GetChart()->GetTitle().utf8_string(), c.title) << c.typed;
    }
    // Kept by the options, and shown again from them.
    panel->titleText->ChangeValue("Kongsvinger");
    panel->TakeTitle();
    EXPECT_EQ(View().chartSettings.title, "Kongsvinger");
    View().chartSettings.title = "Lier";
    // The other direction: LoadOptions fills the controls from the settings, where TakeTitle moves
    // the typed text into them. The chart's own title stands as the hint, so an empty field still
    // tells which title will be used.
    panel->LoadOptions();
    EXPECT_EQ(panel->titleText->GetValue(), "Lier");
    EXPECT_EQ(panel->titleText->GetHint(), own);
}

TEST_F(ExploreViewTest, ALegendClickHidesItsSerieFromLinesAndTableAndAnotherShowsIt)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(2451545, 2451560, 4));
    test::AddStationSeries(db, 2, "B", test::EveryDay(2451545, 2451560, 8));
    test::PumpEvents();
    View().chartSettings.valueLow = 0;
    View().chartSettings.valueHigh = 12;
    View().chartSettings.lineWidth = 3;
    Rebuild();
    const std::string keyB = DataSources::Get().Series()[1]->key();
    ASSERT_FALSE(keyB.empty());

    // Finds the entry afresh for every click, as hiding a series redraws the legend. An ASSERT
    // inside the lambda leaves only the lambda, so the checks after a call still run.
    auto clickEntry = [this](std::size_t serie) {
        std::optional<wxRect2DDouble> entry = Plot().GetLegend()->GetEntryRect(serie);
        ASSERT_TRUE(entry.has_value());
        wxPoint at(static_cast<int>(entry->m_x + entry->m_width / 2), static_cast<int>(entry->m_y + entry->m_height / 2));
        Mouse(wxEVT_LEFT_DOWN, at);
        Mouse(wxEVT_LEFT_UP, at);
    };
    clickEntry(1);
    EXPECT_TRUE(View().IsHidden(keyB));
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u); // the registry keeps it
    ASSERT_EQ(Dataset().GetSerieCount(), 2u);         // and the legend its entry, greyed
    // A hidden series keeps its place with no points in it, so the numbers and colours of the
    // others do not shift.
    EXPECT_EQ(Dataset().GetCount(1), 0u);
    EXPECT_TRUE(Plot().GetLegend()->IsDimmed(1));
    EXPECT_EQ(ColumnsWith(2451546, 2451559, SerieColour(1)), 0);
    EXPECT_GT(ColumnsWith(2451546, 2451559, SerieColour(0)), 0);
    test::Click(panel->tableButton);
    std::string table = test::ClipboardText();
    EXPECT_NE(table.find("A: "), std::string::npos);
    EXPECT_EQ(table.find("B: "), std::string::npos);
    EXPECT_EQ(panel->statisticsList->GetItemCount(), 1);
    // With both hidden the time axis keeps its span.
    const std::string keyA = DataSources::Get().Series()[0]->key();
    // Series A is hidden too, so that no visible point is left to take the axis limits from. It is
    // shown again below, before the second click, or the last count of 2 would not hold.
    View().SetHidden(keyA, true);
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), 2451545);
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMaxValue(), 2451560);
    View().SetHidden(keyA, false);

    clickEntry(1);
    EXPECT_FALSE(View().IsHidden(keyB));
    EXPECT_GT(ColumnsWith(2451546, 2451559, SerieColour(1)), 0);
    EXPECT_EQ(panel->statisticsList->GetItemCount(), 2);
}

TEST_F(ExploreViewTest, WheelAndBoxZoomSetTheDateRangeAndTheBitmapHomeShowsEverything)
{
    // 100 days: the first half at 4 degrees, the second at 8.
    std::vector<obPoint> days = test::EveryDay(2451544.5, 2451643.5, 4);
    // Index 50 is 2451594.5, so days up to 2451593.5 lie at 4 and the rest at 8. The value on show
    // thus tells which half of the time span is in view.
    for (std::size_t i = 50; i < days.size(); ++i)
        days[i].y = 8;
    test::AddStationSeries(db, 1, "A", days);
    test::PumpEvents();
    test::Toggle(panel->valueLowCheck, true);
    test::Spin(panel->valueLowSpin, 0);
    test::Toggle(panel->valueHighCheck, true);
    test::Spin(panel->valueHighSpin, 12);
    test::Spin(panel->lineWidthSpin, 3);
    test::PumpEvents();

    const wxRect2DDouble area = Plot().GetDataArea();
    const wxPoint middle(static_cast<int>(area.m_x + area.m_width / 2), static_cast<int>(area.m_y + area.m_height / 2));
    Mouse(wxEVT_MOUSEWHEEL, middle, 120);
    // A reference to the live settings, so each check below reads what the latest event left
    // there. Values needed for comparison later, such as expectedLow, width and before, are copied
    // out first.
    const ChartSettings& settings = View().chartSettings;
    EXPECT_TRUE(panel->dateLowCheck->GetValue());
    EXPECT_TRUE(panel->dateHighCheck->GetValue());
    EXPECT_EQ(DateOf(panel->dateLowPicker->GetValue()), FormatStoredDay(settings.dateLow, "%Y-%m-%d"));
    EXPECT_EQ(DateOf(panel->dateHighPicker->GetValue()), FormatStoredDay(settings.dateHigh, "%Y-%m-%d"));
    // Four fifths of 99 days around the middle, out to whole days.
    EXPECT_NEAR(settings.dateHigh - settings.dateLow, 80, 1.5);
    // By numbers: 0.8 * 99 is 79.2 days, 2451554.4 to 2451633.6, which grows to the midnights
    // 2451553.5 and 2451634.5, 81 days with the same middle. The tolerances leave room for the
    // pointer sitting on a whole pixel.
    EXPECT_NEAR((settings.dateHigh + settings.dateLow) / 2, 2451594, 1);
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), settings.dateLow);

    // A box over the first quarter of the shown window: only the 4-degree half is left.
    const wxRect2DDouble zoomed = Plot().GetDataArea();
    // The box starts two pixels inside the left edge, well within the first day shown, so snapping
    // to whole days must bring the low limit back to the very same midnight. That is why dateLow
    // is compared exactly below.
    wxPoint from(static_cast<int>(zoomed.m_x + 2), static_cast<int>(zoomed.m_y + 10));
    wxPoint to(static_cast<int>(zoomed.m_x + zoomed.m_width / 4), static_cast<int>(zoomed.GetBottom() - 10));
    double expectedLow = settings.dateLow;
    Mouse(wxEVT_LEFT_DOWN, from);
    Mouse(wxEVT_MOTION, to);
    Mouse(wxEVT_LEFT_UP, to);
    EXPECT_EQ(settings.dateLow, expectedLow);
    // A quarter of about 81 days is some 20 days, and its end grows to the next midnight. The
    // window then closes near 2451574, long before the values change to 8 at 2451594.5.
    EXPECT_NEAR(settings.dateHigh - settings.dateLow, 20, 1.5);
    EXPECT_EQ(DateOf(panel->dateHighPicker->GetValue()), FormatStoredDay(settings.dateHigh, "%Y-%m-%d"));
    EXPECT_TRUE(View().GetValueWindow().IsSet());
    EXPECT_GT(View().GetValueWindow().high, 8); // the box reached above both halves' values
    test::Click(panel->bitmapButton);
    wxImage copied;
    {
        wxBitmapDataObject data;
        ASSERT_TRUE(wxTheClipboard->Open());
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        wxTheClipboard->Close();
        copied = data.GetBitmap().ConvertToImage();
    }
    // The view's pixel positions are looked up in the copied bitmap, so the bitmap has to show the
    // zoomed plot at the view's own size. In the middle of the window the line must be at 4 and
    // not at 8.
    wxPoint low = test::PixelOf(View(), (settings.dateLow + settings.dateHigh) / 2, 4);
    wxPoint high = test::PixelOf(View(), (settings.dateLow + settings.dateHigh) / 2, 8);
    EXPECT_TRUE(test::ColourNear(copied, low, SerieColour(0)));
    EXPECT_FALSE(test::ColourNear(copied, high, SerieColour(0)));

    // Panning by keys moves whole days; Home shows everything again.
    double width = settings.dateHigh - settings.dateLow;
    double before = settings.dateLow;
    Key(WXK_RIGHT);
    // One key press moves a tenth of the window, rounded to whole days: 21 days wide gives a step
    // of 2. Both ends move, so the width stays.
    EXPECT_NEAR(settings.dateLow - before, std::round(width / 10), 0.01);
    EXPECT_NEAR(settings.dateHigh - settings.dateLow, width, 0.01);
    Key(WXK_HOME);
    EXPECT_FALSE(panel->dateLowCheck->GetValue());
    EXPECT_FALSE(panel->dateHighCheck->GetValue());
    EXPECT_FALSE(View().GetValueWindow().IsSet());
    // The axis returns to the first and last stored day, exactly, and not to the rounded window
    // the zoom started from.
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), 2451544.5);
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMaxValue(), 2451643.5);
}

TEST_F(ExploreViewTest, CtrlAndTheWheelZoomTheValuesAroundThePointer)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(2451544.5, 2451574.5, 4));
    test::PumpEvents();
    View().chartSettings.valueLow = 0;
    View().chartSettings.valueHigh = 20;
    Rebuild();
    const double dateLow = View().chartSettings.dateLow;
    // Built by hand because Mouse() has no way to hold Ctrl down. With Ctrl the same wheel notch
    // acts on the values and not on the dates.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(&View());
    wheel.SetPosition(test::PixelOf(View(), 2451560, 5));
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.SetControlDown(true);
    View().ProcessWindowEvent(wheel);
    test::PumpEvents();
    ASSERT_TRUE(View().GetValueWindow().IsSet());
    EXPECT_NEAR(View().GetValueWindow().low, 1, 0.2); // 5 - 0.8 * 5
    EXPECT_NEAR(View().GetValueWindow().high, 17, 0.2); // 5 + 0.8 * 15
    // The zoomed values live in a window of their own that the axis follows. The limits in the
    // settings are left alone, which is what the checks on the spin controls below rely on.
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMinValue(), View().GetValueWindow().low);
    EXPECT_EQ(View().chartSettings.dateLow, dateLow); // the time axis stays
    // The value limits and their spin controls keep their whole degrees.
    EXPECT_EQ(View().chartSettings.valueLow, 0);
    EXPECT_EQ(panel->valueLowSpin->GetValue(), 0);
    EXPECT_EQ(panel->valueHighSpin->GetValue(), 20);
}

TEST_F(ExploreViewTest, TheLowLimitAtItsStartValueShowsTheFirstStoredDate)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(JulianDayOfLocalDate(2012, 3, 1), JulianDayOfLocalDate(2012, 3, 20), 4));
    test::PumpEvents();
    const double start = ChartSettings().dateLow;
    EXPECT_EQ(View().chartSettings.dateLow, start);
    // The picker shows the first stored date while the setting keeps its start value, so what the
    // picker displays may differ from the limit in force.
    EXPECT_EQ(DateOf(panel->dateLowPicker->GetValue()), "2012-03-01");
    // Other options applied keep the limit where it was, so that earlier series still show.
    test::Toggle(panel->daysCheck, true);
    // Applying options reads the controls back. If the date merely displayed were stored as well,
    // the limit would be fixed at 2012-03-01 and a series starting earlier would be cut off.
    EXPECT_EQ(View().chartSettings.dateLow, start);
    // A date the user picks is taken as it is.
    panel->dateLowPicker->SetValue(wxDateTime(5, wxDateTime::Mar, 2012));
    // SetValue on a date picker sends no event, so the one a user's choice would cause is made and
    // delivered here.
    wxDateEvent picked(panel->dateLowPicker, panel->dateLowPicker->GetValue(), wxEVT_DATE_CHANGED);
    panel->dateLowPicker->ProcessWindowEvent(picked);
    test::PumpEvents();
    EXPECT_EQ(View().chartSettings.dateLow, JulianDayOfLocalDate(2012, 3, 5));
}

TEST_F(ExploreViewTest, TheNumbersInViewFollowZoomAndCopyAsTabSeparatedText)
{
    // Twenty days whose value is their index, so every number can be worked out: the window below
    // holds indexes 5 to 9, both ends included, which makes 5 points, lowest 5, highest 9 and mean
    // 7.
    std::vector<obPoint> days = test::EveryDay(2451544.5, 2451563.5, 1);
    for (std::size_t i = 0; i < days.size(); ++i)
        days[i].y = static_cast<double>(i);
    test::AddStationSeries(db, 1, "A", days);
    test::PumpEvents();
    ASSERT_EQ(panel->statisticsList->GetItemCount(), 1);
    EXPECT_EQ(panel->statisticsList->GetItemText(0, 1), "20");
    View().ZoomTimeTo(zoom::Span{2451549.5, 2451553.5}); // 2000-01-06 .. 2000-01-10
    test::PumpEvents();
    EXPECT_EQ(panel->statisticsList->GetItemText(0, 1), "5");
    EXPECT_EQ(panel->statisticsList->GetItemText(0, 2), "2000-01-06");
    // The list columns follow the order of the copied header, counted from 0, so 6 is the mean.
    // The list shows one decimal, the copied text two.
    EXPECT_EQ(panel->statisticsList->GetItemText(0, 6), "7.0");
    test::Click(panel->statisticsCopyButton);
    EXPECT_EQ(test::ClipboardText(),
              "Series\tPoints\tFirst\tLast\tLowest\tLowest date\tMean\tHighest\tHighest date\n"
              "A \xC2\xB7 TAM daily mean\t5\t2000-01-06\t2000-01-10\t5.00\t2000-01-06\t7.00\t9.00\t2000-01-10\n");
}

TEST_F(ExploreViewTest, ReadoutNamesTheNearestPointOrWhatLiesUnderThePointer)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(2451544.5, 2451574.5, 4.25));
    test::PumpEvents();
    View().chartSettings.valueLow = 0;
    View().chartSettings.valueHigh = 20;
    Rebuild();
    wxPoint onLine = test::PixelOf(View(), 2451554.5, 4.25);
    // The pointer is a few pixels off the point and must still find it. 4.25 is exact in binary
    // and lies midway between two tenths; formatting rounds such a tie to the even digit, hence
    // 4.2 and not 4.3.
    EXPECT_EQ(View().ReadoutAt(onLine + wxPoint(1, -3)).utf8_string(),
              "A \xC2\xB7 TAM daily mean   2000-01-11   4.2 \xC2\xB0" "C");
    wxPoint far = test::PixelOf(View(), 2451555.0, 15); // noon, clear of the column's edges
    std::string away = View().ReadoutAt(far).utf8_string();
    EXPECT_EQ(away.substr(0, 10), "2000-01-11");
    // With no point in reach, the readout gives the date and value under the pointer itself. The
    // literal is split before "C" because C is a hex digit and would be read as part of the \xB0
    // escape.
    EXPECT_NE(away.find("15.0 \xC2\xB0" "C"), std::string::npos) << away;
    EXPECT_EQ(View().ReadoutAt(wxPoint(1, 1)), "");
}

TEST_F(ExploreViewTest, PickerAxisTableAndStatisticsNameTheSameDayInEveryZone)
{
    for (const char* zoneName : {"UTC0", "Europe/Oslo", "America/New_York"})
    {
        test::ScopedTimeZone scoped(zoneName);
        // In 1880 Oslo and New York still kept local mean time in the time zone data, with offsets
        // that are not whole hours. A conversion that assumes today's offset would move midnight
        // and could name the day before or after.
        for (int year : {1880, 2013})
        {
            DataSources::Get().Clear();
            // Clear() empties the list of series but the database lives on through all six rounds,
            // so each needs a new station number. The zone names have 4, 11 and 16 letters, which
            // gives 18804, 18811 and 18816 for 1880.
            const int stno = year * 10 + static_cast<int>(std::string(zoneName).size());
            const std::string name = "S" + std::to_string(stno);
            test::AddStationSeries(db, stno, name,
                                   {{JulianDayOfLocalDate(year, 7, 1), 1}, {JulianDayOfLocalDate(year + 2, 6, 30), 2}});
            test::PumpEvents();
            ChartSettings& settings = View().chartSettings;
            settings.dateLow = JulianDayOfLocalDate(year, 7, 1);
            settings.dateHigh = JulianDayOfLocalDate(year + 2, 6, 30);
            settings.showDays = true;
            settings.xLabelCount = 3;
            // Settings go to the controls and back again, so a day lost by a picker on the way
            // would show below. The order matters: applying first would overwrite the limits just
            // set with what the controls held before.
            panel->LoadOptions();
            panel->ApplyOptions();
            test::PumpEvents();
            const std::string low = std::to_string(year) + "-07-01", high = std::to_string(year + 2) + "-06-30";
            EXPECT_EQ(DateOf(panel->dateLowPicker->GetValue()), low) << zoneName;
            EXPECT_EQ(DateOf(panel->dateHighPicker->GetValue()), high) << zoneName;
            wxString label;
            // The time axis labels the whole years inside the window, named alike in every zone.
            Plot().GetHorizontalAxis()->GetLabel(0, label);
            // From 1 July to 30 June two years later there are two New Year's days. For 1880 these
            // are 1881-01-01 and 1882-01-01, and label 2 is already past the end, though three
            // labels were asked for.
            EXPECT_EQ(label, std::to_string(year + 1) + "-01-01") << zoneName;
            Plot().GetHorizontalAxis()->GetLabel(1, label);
            EXPECT_EQ(label, std::to_string(year + 2) + "-01-01") << zoneName;
            EXPECT_TRUE(Plot().GetHorizontalAxis()->IsEnd(2)) << zoneName;
            test::Click(panel->tableButton);
            std::string table = test::ClipboardText();
            // The tabs on both sides make the date match as a whole cell.
            EXPECT_NE(table.find("\t" + low + "\t"), std::string::npos) << zoneName << table;
            EXPECT_NE(table.find("\t" + high + "\t"), std::string::npos) << zoneName << table;
            ASSERT_EQ(panel->statisticsList->GetItemCount(), 1);
            EXPECT_EQ(panel->statisticsList->GetItemText(0, 2), low) << zoneName;
            EXPECT_EQ(panel->statisticsList->GetItemText(0, 3), high) << zoneName;
        }
    }
}

TEST_F(ExploreViewTest, EveryOptionControlIsWholeFromNarrowToWide)
{
    test::AddStationSeries(db, 1, "A", test::EveryDay(2451545, 2451560, 4));
    // The options, once unfolded, show whole.
    panel->ShowOptions(true);
    // The page's width in a main window of 800, 1024 and 1200 pixels, and the window's own.
    for (int width : {600, 800, 824, 1024, 1200})
    {
        frame->SetClientSize(width, 700);
        frame->Layout();
        test::PumpEvents();
        const wxRect strip = panel->optionsPanel->GetClientRect();
        for (wxWindow* control : panel->optionsPanel->GetChildren())
        {
            if (!control->IsShown())
                continue;
            // A child's rectangle is measured from its parent's client area, as is `strip`, so the
            // two can be compared directly. Lying inside is not enough, as a squeezed control
            // would pass too; the width is therefore also held against the best size, which has
            // room for its text.
            wxRect at = control->GetRect();
            EXPECT_TRUE(strip.Contains(at)) << control->GetName() << " at " << width << ": " << at.x << "," << at.y
                                            << " " << at.width << "x" << at.height;
            EXPECT_GE(at.width, control->GetBestSize().x) << control->GetName() << " at " << width;
        }
        EXPECT_TRUE(panel->GetClientRect().Contains(panel->optionsPanel->GetRect())) << width;
        EXPECT_GT(View().GetClientSize().y, 200) << width;
    }
}

TEST_F(ExploreViewTest, DatesFollowTheUsersLocaleWhileCopiedTextKeepsIsoDatesAndPoints)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A copy, because the text setlocale returns may be overwritten by the next call, and the loop
    // below calls it again.
    const std::string saved = previous ? previous : "C";
    // Norwegian, or German where that is what the machine has: both write the day first.
    const char* dayFirst = nullptr;
    // A successful setlocale call both answers the question and switches the locale; a failed one
    // changes nothing. The test can therefore skip below without restoring anything.
    for (const char* name : {"nb_NO.UTF-8", "de_DE.UTF-8"})
        if (!dayFirst && std::setlocale(LC_ALL, name))
            dayFirst = name;
    if (!dayFirst)
        GTEST_SKIP() << "no Norwegian or German locale on this machine";
    // LC_ALL outranks the other locale variables, so a locale taken from the environment by
    // UseUserLocale is this one, whatever the machine is set to.
    setenv("LC_ALL", dayFirst, 1);
    UseUserLocale();
    {
        // The fixture's page was built before the locale changed, so a second page is made under
        // the new one, whose picker and table are then read.
        wxFrame* localFrame = new wxFrame(nullptr, wxID_ANY, "chart page", wxDefaultPosition, wxSize(1200, 800));
        auto* localPanel = new wxPanelGraph(localFrame, wxID_ANY);
        localFrame->Show();
        test::AddStationSeries(db, 1, "A", {{JulianDayOfLocalDate(2013, 7, 1), 1.5}, {JulianDayOfLocalDate(2013, 7, 2), 2.25}});
        test::PumpEvents();
        localPanel->dateLowPicker->SetValue(wxDateTime(1, wxDateTime::Jul, 2013));
        wxString shown;
        // The picker offers its value as a date, not as the text on screen, so the text is read
        // from the child control, a combo or a plain text field depending on how the picker is
        // built.
        for (wxWindow* child : localPanel->dateLowPicker->GetChildren())
            if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
                shown = combo->GetValue();
            else if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                shown = text->GetValue();
        // Day first, then month, whichever of the locale's short forms.
        EXPECT_TRUE(shown.StartsWith("01.")) << shown;
        EXPECT_TRUE(shown.Contains("2013")) << shown;
        test::Click(localPanel->tableButton);
        std::string table = test::ClipboardText();
        // Both locales write a decimal comma, so the points here, like the ISO date, show that
        // copied text does not follow the locale and can be read by other programs alike
        // everywhere.
        EXPECT_NE(table.find("2456474.500\t2013-07-01\t1.500"), std::string::npos) << table;
        EXPECT_NE(table.find("2.250"), std::string::npos) << table;
        localFrame->Destroy();
        test::PumpEvents();
    }
    unsetenv("LC_ALL");
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace

namespace
{

TEST_F(ExploreViewTest, ReadoutOfAMonthsHighestNamesItsDay)
{
    // January 2000 at 4.25 but 9.5 on the 20th; the month's point sits mid-month.
    std::vector<obPoint> points = test::EveryDay(2451544.5, 2451574.5, 4.25);
    // The first point is 1 January, so index 19 is the 20th.
    points[19].y = 9.5;
    test::AddStationSeries(db, 1, "A", points);
    // Drops the daily series that AddStationSeries put in the list; its rows stay in the database,
    // from which the monthly index is computed. The chart then holds the index series alone, and
    // the readout cannot pick a daily point instead.
    DataSources::Get().Clear();
    DataSources::Get().Insert(*DataSource(kDailyTemperature, "TAM", "A").WithIndex(ClimateIndex::TXx, true));
    DataSources::Get().Recompute();
    test::PumpEvents();
    View().chartSettings.valueLow = 0;
    View().chartSettings.valueHigh = 20;
    Rebuild();
    // Months count from 0 here, so 0 is January. The point is drawn mid-month, on the 15th, while
    // the value was reached on the 20th; the readout must name both days.
    const wxPoint at = test::PixelOf(View(), MonthMiddleDayNumber(0, 2000), 9.5);
    EXPECT_EQ(View().ReadoutAt(at).utf8_string(),
              "A \xC2\xB7 warmest day (highest TX), monthly   2000-01-15   9.5 \xC2\xB0" "C, on 2000-01-20");
}

} // namespace
