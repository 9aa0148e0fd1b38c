// The chart options panel: its controls at start, options applied to the chart view on
// every change, the date-range check, the clipboard buttons and registry notifications.

#include "ChartFixture.h"
#include "JulianDay.h"
#include "SeriesTable.h"
#include "Simulate.h"
#include "XYClimateDataSet.h"
#include "wxPanelGraph.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace
{

// Drives a real options panel in a shown frame and checks what its controls do to the chart view's
// settings, axes, pixels and clipboard output. Series enter through the test database and the
// shared DataSources registry, and the view picks them up once events are pumped. Toggle, Spin and
// PickDate then act as the user would, and the tests read the result from the view's settings or
// from the plot. The registry outlives a single test, so the fixture empties it at the end.
const wxColour kBlue(0, 0, 255);

// SetValue changes the date without sending an event, so the change event that a user's pick would
// cause is sent by hand. Without it the panel would not hear of the new date.
void PickDate(wxDatePickerCtrl* picker, int year, wxDateTime::Month month, int day)
{
    wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
    picker->SetValue(date);
    wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
    picker->ProcessWindowEvent(event);
}

class PanelGraphTest : public testing::Test
{
protected:
    PanelGraphTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "chart page", wxDefaultPosition, wxSize(1400, 800))),
          panel(new wxPanelGraph(frame, wxID_ANY))
    {
        frame->Show();
        test::PumpEvents();
    }
    ~PanelGraphTest() override
    {
        // The registry is emptied while the panel still exists. Destroy on a top-level window
        // defers the deletion, so events are pumped once more to let the frame and its panel
        // really go before the next test.
        DataSources::Get().Clear();
        frame->Destroy();
        test::PumpEvents();
    }
    /// Stations whose values lie inside the value axis, so lines are drawn clear of the frame.
    void AddTwoStations()
    {
        std::vector<obPoint> a = test::EveryDay(2451545, 2451561, 5);
        // With A's ends moved to 0 and 10 the value axis starts at 0, which leaves the flat
        // stretches of A at 5 and B at 2 well inside the plot.
        a.front().y = 0;
        a.back().y = 10;
        test::AddStationSeries(db, 1, "A", a);
        test::AddStationSeries(db, 2, "B", test::EveryDay(2451545, 2451561, 2));
        test::PumpEvents();
    }
    // Call this with at least one series registered and the events pumped: GetChart returns null
    // while the registry is empty.
    const XYPlot& Plot() const { return panel->chartView->GetChart()->GetPlot(); }
    const ChartSettings& Settings() const { return panel->chartView->chartSettings; }
    /// Rows of exactly `colour` in the column through (x, y) of the chart, within 10 rows.
    int ColouredRows(double x, double y, const wxColour& colour) const
    {
        wxImage image = panel->chartView->GetBackBuffer().ConvertToImage();
        wxPoint at = test::PixelOf(*panel->chartView, x, y);
        int rows = 0;
        // Looks at 21 rows, from 10 above the expected pixel to 10 below, so the count gives the
        // thickness of a flat line in pixels.
        for (int row = at.y - 10; row <= at.y + 10; ++row)
            rows += test::ColourAt(image, at.x, row) == colour;
        return rows;
    }

    // Declared first, so the time zone is set before the panel is built and put back after the
    // other members are gone. The frame likewise has to stand before the panel, which takes it as
    // its parent.
    test::ScopedTimeZone zone{"UTC0"};
    test::ClimateDatabase db;
    wxFrame* frame;
    wxPanelGraph* panel;
};

TEST_F(PanelGraphTest, OpensWithTheViewsStartOptions)
{
    EXPECT_EQ(panel->GetName(), "id");
    EXPECT_EQ(panel->optionsPanel->GetName(), "ID_PANEL1");
    struct SpinCase
    {
        wxSpinCtrl* spin;
        const char* name;
        int value, min, max;
        bool enabled;
    };
    // The two value limits start disabled but already hold -40 and 40, the values that take effect
    // when their boxes are ticked.
    const SpinCase spins[] = {
        {panel->xLabelsSpin, "ID_SPINCTRL1", 9, 3, 100, true},
        {panel->yLabelsSpin, "ID_SPINCTRL2", 11, 3, 100, true},
        {panel->lineWidthSpin, "ID_SPINCTRL3", 1, 1, 5, true},
        {panel->valueLowSpin, "ID_SPINCTRL4", -40, -50, 50, false},
        {panel->valueHighSpin, "ID_SPINCTRL5", 40, -50, 50, false},
    };
    for (const SpinCase& c : spins)
    {
        EXPECT_EQ(c.spin->GetName(), c.name);
        EXPECT_EQ(c.spin->GetValue(), c.value) << c.name;
        EXPECT_EQ(c.spin->GetMin(), c.min) << c.name;
        EXPECT_EQ(c.spin->GetMax(), c.max) << c.name;
        EXPECT_EQ(c.spin->IsEnabled(), c.enabled) << c.name;
    }
    struct CheckCase
    {
        wxCheckBox* check;
        const char* name;
        const char* caption;
        bool ticked;
    };
    // The ticked boxes match the enabled controls: the low date limit alone is on at the start, so
    // its picker is the one limit control open for input.
    const CheckCase checks[] = {
        {panel->daysCheck, "ID_CHECKBOX3", "Days", false},
        {panel->symbolsCheck, "ID_CHECKBOX4", "Symbols", false},
        {panel->dateLowCheck, "ID_CHECKBOX1", "Low limit", true},
        {panel->dateHighCheck, "ID_CHECKBOX2", "High limit", false},
        {panel->valueLowCheck, "ID_CHECKBOX5", "Low limit", false},
        {panel->valueHighCheck, "ID_CHECKBOX6", "High limit", false},
    };
    for (const CheckCase& c : checks)
    {
        EXPECT_EQ(c.check->GetName(), c.name);
        EXPECT_EQ(c.check->GetLabel(), c.caption) << c.name;
        EXPECT_EQ(c.check->GetValue(), c.ticked) << c.name;
    }
    EXPECT_EQ(panel->dateLowPicker->GetName(), "ID_DATEPICKERCTRL1");
    EXPECT_TRUE(panel->dateLowPicker->IsEnabled());
    EXPECT_EQ(panel->dateLowPicker->GetValue().FormatISODate(), "1900-01-01");
    EXPECT_EQ(panel->dateHighPicker->GetName(), "ID_DATEPICKERCTRL2");
    EXPECT_FALSE(panel->dateHighPicker->IsEnabled());
    EXPECT_EQ(panel->dateHighPicker->GetValue().FormatISODate(), wxDateTime::Today().FormatISODate());
    EXPECT_EQ(panel->bitmapButton->GetName(), "ID_BUTTON1");
    EXPECT_EQ(panel->bitmapButton->GetLabel(), "Bitmap");
    EXPECT_EQ(panel->tableButton->GetName(), "ID_BUTTON2");
    EXPECT_EQ(panel->tableButton->GetLabel(), "XY Table");
    // The chart takes the room below the option strip.
    EXPECT_GT(panel->chartView->GetPosition().y, panel->optionsPanel->GetPosition().y);
    EXPECT_GT(panel->chartView->GetSize().y, 400);
}

// The chart exists just as long as there is something to show: null at first, one serie, then two,
// and null again after Clear. Events are pumped after each change before the view is looked at.
TEST_F(PanelGraphTest, ARegistryChangeReachesTheChartWithoutAnyActionOnThePanel)
{
    EXPECT_EQ(panel->chartView->GetChart(), nullptr);
    test::AddStationSeries(db, 1, "A", {{2451545, 1}, {2451546, 2}});
    test::PumpEvents();
    ASSERT_NE(panel->chartView->GetChart(), nullptr);
    EXPECT_EQ(Plot().GetDataset()->GetSerieCount(), 1u);

    test::AddStationSeries(db, 2, "B", {{2451545, 3}});
    test::PumpEvents();
    EXPECT_EQ(Plot().GetDataset()->GetSerieCount(), 2u);

    DataSources::Get().Clear();
    test::PumpEvents();
    EXPECT_EQ(panel->chartView->GetChart(), nullptr);
}

TEST_F(PanelGraphTest, AnIdleChartPageDoesNotKeepRedrawing)
{
    AddTwoStations();
    int viewPaints = 0;
    panel->chartView->Bind(wxEVT_PAINT,
                           [&viewPaints](wxPaintEvent& event)
                           {
                               ++viewPaints;
                               // Skip passes the event on to the view's own paint handler, so
                               // counting does not replace the drawing.
                               event.Skip();
                           });
    // Twenty rounds with a 10 ms sleep give a view that keeps invalidating itself at least 200 ms
    // to show it. Up to two paints are allowed, as some may still be pending from adding the
    // stations.
    for (int round = 0; round < 20; ++round)
    {
        test::PumpEvents();
        wxMilliSleep(10);
    }
    EXPECT_LE(viewPaints, 2);

    // A real exposure of the page still rebuilds.
    viewPaints = 0;
    panel->Refresh();
    panel->Update();
    test::PumpEvents();
    EXPECT_GE(viewPaints, 1);
}

TEST_F(PanelGraphTest, TickingAValueLimitEnablesItsControlAndRedrawsFromItsValue)
{
    AddTwoStations();
    // Without a limit the axis starts at the lowest value in the data, A's first point at 0.
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMinValue(), 0);

    test::Toggle(panel->valueLowCheck, true);
    EXPECT_TRUE(panel->valueLowSpin->IsEnabled());
    EXPECT_EQ(Settings().valueLow, -40);
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMinValue(), -40);

    test::Spin(panel->valueLowSpin, -12);
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMinValue(), -12);

    test::Toggle(panel->valueHighCheck, true);
    EXPECT_TRUE(panel->valueHighSpin->IsEnabled());
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMaxValue(), 40);

    test::Toggle(panel->valueLowCheck, false);
    EXPECT_FALSE(panel->valueLowSpin->IsEnabled());
    // Unticking stores -1000000 as the low limit, far below the data, so the axis falls back to
    // the data's own minimum. The spin control's -12 no longer counts.
    EXPECT_EQ(Settings().valueLow, -1000000.0);
    EXPECT_EQ(Plot().GetVerticalAxis()->GetMinValue(), 0);
}

TEST_F(PanelGraphTest, UntickingTheLowDateLimitShowsEveryStoredPoint)
{
    // Day 2400000 falls in 1858, before the start limit of 1900-01-01, so the first point is
    // hidden until the limit is unticked.
    test::AddStationSeries(db, 1, "A", {{2400000, 1}, {2451545, 2}, {2451546, 3}});
    test::PumpEvents();
    // The limit cuts the series, so the time axis starts there.
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), Settings().dateLow);

    test::Toggle(panel->dateLowCheck, false);
    EXPECT_FALSE(panel->dateLowPicker->IsEnabled());
    // A negative day number stands for no low limit.
    EXPECT_LT(Settings().dateLow, 0);
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), 2400000);
}

TEST_F(PanelGraphTest, DateChangesLeavingLessThanADayBetweenTheLimitsAreIgnored)
{
    AddTwoStations();
    test::Toggle(panel->dateHighCheck, true);
    EXPECT_TRUE(panel->dateHighPicker->IsEnabled());
    PickDate(panel->dateLowPicker, 2000, wxDateTime::Jan, 2);
    EXPECT_EQ(Settings().dateLow, JulianDayOfLocalDate(2000, 1, 2));
    double today = Settings().dateHigh;
    EXPECT_EQ(today, JulianDayOfLocalDate(wxDateTime::Today().GetYear(), wxDateTime::Today().GetMonth() + 1,
                                          wxDateTime::Today().GetDay()));

    // The low limit is 2 January. A high limit on day 2 leaves no day between them and day 1 comes
    // before it, so both picks leave the setting at today. Day 3 leaves exactly one day and is
    // taken.
    for (int day : {2, 1})
    {
        PickDate(panel->dateHighPicker, 2000, wxDateTime::Jan, day);
        EXPECT_EQ(Settings().dateHigh, today) << "high limit on day " << day;
    }

    PickDate(panel->dateHighPicker, 2000, wxDateTime::Jan, 3);
    EXPECT_EQ(Settings().dateHigh, JulianDayOfLocalDate(2000, 1, 3));
    // 2451545 is noon of 2000-01-01, outside: the line from it is cut where the time axis
    // starts at the limit.
    EXPECT_EQ(Plot().GetHorizontalAxis()->GetMinValue(), JulianDayOfLocalDate(2000, 1, 2));
    // The dataset keeps the last point before the limit, since the line into the visible range
    // needs a start to be drawn from.
    EXPECT_EQ(Plot().GetDataset()->GetX(0, 0), 2451545);
    EXPECT_EQ(Plot().GetDataset()->GetX(0, 1), 2451546);
}

TEST_F(PanelGraphTest, LineWidthAndSymbolsRedrawEverySerie)
{
    AddTwoStations();
    // The start width is 1, so at most one row is blue. At width 5 at least four full-coloured
    // rows are asked for, which leaves room for one edge row that is blended or shifted.
    EXPECT_LE(ColouredRows(2451553, 5, kBlue), 1);

    test::Spin(panel->lineWidthSpin, 5);
    const XYLineRenderer& renderer = *Plot().GetDataset()->GetRenderer();
    for (std::size_t serie = 0; serie < 2; ++serie)
        EXPECT_EQ(renderer.GetSeriePen(serie).GetWidth(), 5) << serie;
    EXPECT_GE(ColouredRows(2451553, 5, kBlue), 4);
    // B's line at value 2 is red. Checking it as well shows that the width reaches the second
    // serie too.
    EXPECT_GE(ColouredRows(2451553, 2, wxColour(255, 0, 0)), 4);

    EXPECT_FALSE(Plot().GetDataset()->GetRenderer()->GetDrawSymbols());
    test::Toggle(panel->symbolsCheck, true);
    // The renderer is fetched through the plot again after the toggle instead of through the
    // earlier reference, which an option change might leave pointing at a replaced chart.
    EXPECT_TRUE(Plot().GetDataset()->GetRenderer()->GetDrawSymbols());
    EXPECT_TRUE(Settings().showSymbols);

    test::Toggle(panel->daysCheck, true);
    wxString label;
    Plot().GetHorizontalAxis()->GetLabel(0, label);
    // Whole days, written with the day.
    EXPECT_TRUE(label.StartsWith("2000-01-")) << label;
    // Ten characters are the length of a date such as 2000-01-01, so the label holds the day and
    // nothing after it.
    EXPECT_EQ(label.length(), 10u) << label;
}

TEST_F(PanelGraphTest, ClipboardButtonsCopyTheTableAndTheBitmap)
{
    AddTwoStations();
    test::Click(panel->tableButton);
    std::vector<const obTimeSeries*> series;
    for (const auto& one : DataSources::Get().Series())
        series.push_back(one.get());
    // The expected text comes from the same function over the registry's series in their order, so
    // this checks what is copied and not how the table is laid out.
    EXPECT_EQ(test::ClipboardText(), SeriesTableText(series));

    test::Click(panel->bitmapButton);
    wxBitmapDataObject data;
    ASSERT_TRUE(wxTheClipboard->Open());
    // A failed read is reported with EXPECT, so the test goes on and the clipboard is still
    // closed.
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetBitmap().GetSize(), panel->chartView->GetBackBuffer().GetSize());
}

} // namespace

namespace
{

TEST_F(PanelGraphTest, ADateTypedIntoALimitIsTakenOrNamedAsNoDate)
{
    AddTwoStations();
    // The fixture's frame has no status bar, and the message about an unreadable date is read from
    // there.
    frame->CreateStatusBar();
    test::Toggle(panel->dateLowCheck, true);
    wxTextCtrl* field = nullptr;
    // Where the picker is built from a combo control, its text field can be filled directly. A
    // native picker has no such child, which leaves the pointer null and skips the test.
    for (wxWindow* child : panel->dateLowPicker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
            field = combo->GetTextCtrl();
    if (field == nullptr)
        GTEST_SKIP() << "this platform's date picker has no text field";

    // ChangeValue sends no text event, so the date can reach the settings through the call to
    // TakeTypedDate below.
    field->ChangeValue("2000-01-05");
    EXPECT_TRUE(panel->TakeTypedDate(*panel->dateLowPicker));
    EXPECT_EQ(Settings().dateLow, JulianDayOfLocalDate(2000, 1, 5));
    EXPECT_TRUE(panel->dateLowPicker->GetValue().IsSameDate(wxDateTime(5, wxDateTime::Jan, 2000)));

    // Read with the day first, this is 5 February and not 2 May.
    field->ChangeValue("05.02.2000"); // as a Norwegian writes it
    EXPECT_TRUE(panel->TakeTypedDate(*panel->dateLowPicker));
    EXPECT_EQ(Settings().dateLow, JulianDayOfLocalDate(2000, 2, 5));

    field->ChangeValue("the fifth");
    EXPECT_FALSE(panel->TakeTypedDate(*panel->dateLowPicker));
    EXPECT_EQ(Settings().dateLow, JulianDayOfLocalDate(2000, 2, 5)) << "the limit keeps its date";
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText().StartsWith("\"the fifth\" is not a date"))
        << frame->GetStatusBar()->GetStatusText();
}

} // namespace
