// What the chart shows after the database under it changes, and when it has nothing to draw:
// never the limits or zoom of another database, never an axis, label or readout made of the
// placeholders of an empty chart.

#include "AppFixture.h"
#include "JulianDay.h"
#include "Reports.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "obFactory.h"
#include "sqlDatabase.h"

#include <cstdlib>
#include <fstream>
#include <sqlite3.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace
{

// Adds shortcuts to the chart view and its data on top of the shared fixture, which supplies the
// window and a temporary directory. The tests change the database, the zoom or what is hidden,
// pump events, and then read the chart's state.
class ViewTruthTest : public test::AppTest
{
protected:
    // Finds the view through the notebook's window name on each call instead of keeping a pointer.
    // The graph panel has to be the notebook's first page.
    wxChartPanelGraph& View()
    {
        auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", frame));
        return *dynamic_cast<wxPanelGraph*>(notebook->GetPage(0))->chartView;
    }
    /// Adds the daily TAN of the database's first station, as Add in the selection does.
    void AddFirstStation(const std::string& database)
    {
        // Sources are added by station name, so the lowest station number is turned into its name
        // first.
        const std::string station = test::QueryValue(database, "SELECT Name FROM obStation ORDER BY Stno LIMIT 1");
        // An ASSERT in a helper ends only the helper, so a test goes on without a source; several
        // tests check for a chart right afterwards.
        ASSERT_FALSE(station.empty());
        DataSources::Get().Add("DAILY_TEMPERATURE", "TAN", {station});
        // Events are handled here so that callers can look at the chart straight after the call.
        test::PumpEvents();
    }
    /// Points of the current chart's dataset, over every serie.
    std::size_t DrawnPoints()
    {
        // Having no chart counts as drawing nothing, so a comparison fails cleanly instead of
        // dereferencing null.
        const Chart* chart = View().GetChart();
        if (chart == nullptr)
            return 0;
        std::size_t points = 0;
        const XYDataset& dataset = *chart->GetPlot().GetDataset();
        for (std::size_t serie = 0; serie < dataset.GetSerieCount(); ++serie)
            points += dataset.GetCount(serie);
        return points;
    }
    // Centre of the plot area in pixels; an area that starts at 60 and is 800 wide gives x = 460.
    // Needs a chart.
    wxPoint PlotMiddle()
    {
        const wxRect2DDouble& area = View().GetChart()->GetPlot().GetDataArea();
        return wxPoint(static_cast<int>(area.m_x + area.m_width / 2), static_cast<int>(area.m_y + area.m_height / 2));
    }

    // Day numbers of local dates and the zone names in the details depend on the computer's zone,
    // so it is fixed for all tests here.
    test::ScopedTimeZone zone{"Europe/Oslo"};
};

// Zooms both axes on data from 1985, then reaches a database with data from 2012 in two ways. A
// window left over from 1985 would hold none of the new values.
TEST_F(ViewTruthTest, AZoomDoesNotCarryIntoAnotherDatabase)
{
    frame->Show();
    const std::string old = dir.file("old.clo");
    frame->CreateDatabase(old);
    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("old.xml"), false, 1985));
    AddFirstStation(old);
    View().ZoomTimeTo(zoom::Span{JulianDayOfLocalDate(1985, 3, 1), JulianDayOfLocalDate(1986, 9, 1)});
    View().ZoomValuesTo(zoom::Span{-5, 5});
    test::PumpEvents();

    // The second round builds on the first, as it returns to the old database. Each round has a
    // database file named after its road, so the two do not collide.
    for (const char* road : {"New Database", "Open Database"})
    {
        SCOPED_TRACE(road);
        const std::string fresh = dir.file(std::string(road) + ".clo");
        if (std::string(road) == "New Database")
        {
            // Puts a message in the status bar first; otherwise finding it empty after creating
            // the database would prove nothing.
            frame->SetStatusText("Could not import broken.xml");
            frame->CreateDatabase(fresh);
            EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "") << "the last database's line is gone";
            frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("new.xml"), false, 2012));
        }
        else
        {
            frame->OpenDatabase(old);
            // Zooms the old database again so that there is a limit to carry over in this round
            // too.
            View().ZoomTimeTo(zoom::Span{JulianDayOfLocalDate(1985, 3, 1), JulianDayOfLocalDate(1985, 9, 1)});
            // Another database, without a workspace of its own.
            frame->CreateDatabase(fresh);
            frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("other.xml"), false, 2012));
            frame->OpenDatabase(old);
            // The last switch starts from an old database whose sources have been cleared, so the
            // new one is reached from an empty chart.
            DataSources::Get().Clear();
            frame->OpenDatabase(fresh);
        }
        AddFirstStation(fresh);
        ASSERT_NE(View().GetChart(), nullptr);
        // A negative lower date stands for no limit.
        EXPECT_LT(View().chartSettings.dateLow, 0) << "no date limit left over";
        // 2012 and 2013 together have 731 days, so more than 700 daily points means that
        // practically the whole period is drawn.
        EXPECT_GT(DrawnPoints(), 700u);
        zoom::Span time, values;
        ASSERT_TRUE(View().ShownWindows(time, values));
        // One day of tolerance at either end, as the window only has to match the data to the day.
        EXPECT_NEAR(time.low, JulianDayOfLocalDate(2012, 1, 1), 1.0);
        EXPECT_NEAR(time.high, JulianDayOfLocalDate(2013, 12, 31), 1.0);
        EXPECT_GT(values.low, -60.0);
        EXPECT_LT(values.high, 60.0);
        EXPECT_TRUE(View().GetChart()->GetPlot().GetNote().empty());
    }
}

// Follows the zone through its states: no database, a new one with no zone recorded, one whose
// zone an import has recorded, and finally zones written into the table by hand.
TEST_F(ViewTruthTest, DatabaseDetailsNameTheZoneOfItsDates)
{
    EXPECT_EQ(frame->DatabaseDetails(), "") << "no database, no details";
    const std::string path = dir.file("details.clo");
    frame->CreateDatabase(path);
    const std::string fresh = frame->DatabaseDetails();
    EXPECT_NE(fresh.find(path + "\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find(", 0 stations\n"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("Dates: no time zone is recorded yet; they are read in this computer's (Europe/Oslo) until an "
                         "import records it.\nThis computer: Europe/Oslo."),
              std::string::npos)
        << fresh;

    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("details.xml"), false, 2000));
    // Opens the same file again, so the details describe what the database has stored.
    frame->OpenDatabase(path);
    const std::string imported = frame->DatabaseDetails();
    EXPECT_NE(imported.find(", 2 stations\n"), std::string::npos) << imported;
    EXPECT_NE(imported.find("Dates: in Europe/Oslo time, as recorded in the database.\nThis computer: Europe/Oslo."),
              std::string::npos)
        << imported;
    // The macro answers the modal dialog with the expected text and caption, so the test does not
    // wait for a user.
    wxTEST_DIALOG(frame->ShowDatabaseDetails(), test::ExpectMessage(imported, "Database Details"));

    // The status bar names the database's zone only where it is another than the computer's,
    // whatever name it goes by.
    const struct
    {
        const char* recorded;
        bool named;
    } zones[] = {
        {"Europe/Oslo", false},
        {"posix/Europe/Oslo", false}, // the same zone file under another name
        {"Europe/Helsinki", true},
    };
    for (const auto& z : zones)
    {
        // Fetched anew in each round, because opening the database at the end of a round can
        // replace the connection.
        sqlite3* db = obFactory::instance().database()->handle();
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE obDayZone SET Zone = ?", -1, &update, nullptr), SQLITE_OK);
        // SQLITE_STATIC tells SQLite not to copy the text; that holds here because the literals
        // outlive the statement.
        sqlite3_bind_text(update, 1, z.recorded, -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        // Finalized before the database is opened again, since a statement still alive keeps
        // SQLite from closing its connection completely.
        sqlite3_finalize(update);
        frame->OpenDatabase(path);
        const std::string status = frame->GetStatusBar()->GetStatusText().utf8_string();
        // Compares two truth values, so one line covers both the zones that must be named and
        // those that must not.
        EXPECT_EQ(status.find("The dates of this database are in") != std::string::npos, z.named)
            << z.recorded << ": " << status;
    }
}

// Hides the only series and expects a hint in place of the drawing, with no date or value under
// the pointer.
TEST_F(ViewTruthTest, AllHiddenSaysSoAndTheReadoutShowsNoPlaceholder)
{
    frame->Show();
    const std::string database = dir.file("hidden.clo");
    frame->CreateDatabase(database);
    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("daily.xml"), false, 2000));
    AddFirstStation(database);
    ASSERT_NE(View().GetChart(), nullptr);
    // Taken while there is data and kept for the rest of the test, like a pointer that does not
    // move while the chart changes under it.
    const wxPoint middle = PlotMiddle();
    // Shows that this point does give a readout at first, so the empty ones below come from hiding
    // the series.
    EXPECT_FALSE(View().ReadoutAt(middle).empty());

    for (const auto& series : DataSources::Get().Series())
        View().SetHidden(series->key(), true);
    test::PumpEvents();
    // Fetched after the events, so that it is the plot of the hidden state.
    const XYPlot& plot = View().GetChart()->GetPlot();
    EXPECT_EQ(plot.GetNote(), "Every series is hidden: click a name in the legend to show it again.");
    EXPECT_EQ(View().ReadoutAt(middle), "");
    // Home with the pointer where it was: still nothing made up.
    View().ShowEverything();
    test::PumpEvents();
    EXPECT_EQ(View().ReadoutAt(middle), "");
    zoom::Span time, values;
    // With nothing shown there is no window to report, and the two spans are not used afterwards.
    EXPECT_FALSE(View().ShownWindows(time, values));
    // The legend keeps the entry, so that it can be shown again.
    EXPECT_EQ(View().GetSerieKeys().size(), 1u);
}

// The data cover 2000 and 2001 and the limits 1985 to 1989, so the window asked for is valid but
// empty.
TEST_F(ViewTruthTest, DateLimitsBesideTheDataSayThereIsNothingThere)
{
    frame->Show();
    const std::string database = dir.file("limits.clo");
    frame->CreateDatabase(database);
    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("daily.xml"), false, 2000));
    AddFirstStation(database);
    View().ZoomTimeTo(zoom::Span{JulianDayOfLocalDate(1985, 1, 1), JulianDayOfLocalDate(1989, 1, 1)});
    test::PumpEvents();
    const XYPlot& plot = View().GetChart()->GetPlot();
    EXPECT_EQ(plot.GetNote(), "No values between the date limits: press Home or double-click to see everything.");
    EXPECT_EQ(View().ReadoutAt(PlotMiddle()), "");
    // The time axis keeps the limits that were asked for, even though no value lies between them.
    EXPECT_NEAR(plot.GetHorizontalAxis()->GetMinValue(), JulianDayOfLocalDate(1985, 1, 1), 1.0);
    // No value determines this axis, so the bound rules out an axis stretched to some huge
    // placeholder.
    EXPECT_LT(std::abs(plot.GetVerticalAxis()->GetMaxValue()), 100.0);
}

// Puts a station and its trend on the chart, zooms between the trend's own points, and checks
// dataset, legend and statistics strip. Pictures are saved on request.
TEST_F(ViewTruthTest, ATrendZoomedIntoStaysOnTheChartAndInTheLegend)
{
    frame->Show();
    const char* width = std::getenv("TUNDRAVIK_SCREENSHOT_WIDTH");
    // Unset gives 1600 by 900. A width of 1024 or less gets a height of 740, so "1024" means 1024
    // by 740 and "1280" means 1280 by 900.
    frame->SetSize(width ? std::atoi(width) : 1600, width && std::atoi(width) <= 1024 ? 740 : 900);
    const std::string database = dir.file("trend.clo");
    frame->CreateDatabase(database);
    ReportOptions options;
    options.stations = 2;
    options.years = 14;
    options.firstYear = 2000;
    const std::string report = dir.file("long.xml");
    {
        // The inner block ends the stream's life, which writes out its buffer and closes the file
        // before the import reads it.
        std::ofstream out(report, std::ios::binary);
        WriteReport(out, options);
    }
    frame->ImportXmlFile(report);
    AddFirstStation(database);
    // Only one source has been added so far, so the first key is the station's.
    const std::string key = DataSources::Get().Sources().begin()->first;
    const DataSource trend = *DataSource::FromKey(key)->WithTrend();
    DataSources::Get().Insert(trend);
    DataSources::Get().Recompute();
    test::PumpEvents();
    ASSERT_EQ(DataSources::Get().SeriesCount(), 2u);

    // Two years in the middle: no point of the trend inside, its line across the window.
    View().ZoomTimeTo(zoom::Span{JulianDayOfLocalDate(2006, 1, 1), JulianDayOfLocalDate(2008, 1, 1)});
    test::PumpEvents();
    const XYDataset& dataset = *View().GetChart()->GetPlot().GetDataset();
    ASSERT_EQ(dataset.GetSerieCount(), 2u);
    EXPECT_EQ(View().GetSerieKeys()[1], trend.Key()) << "the trend keeps its legend entry";
    // Two points are what a straight line across the window needs.
    EXPECT_EQ(dataset.GetCount(1), 2u);
    EXPECT_TRUE(View().GetChart()->GetPlot().GetNote().empty());

    // The statistics strip gives the trend's figures in columns of their own.
    const std::optional<TrendFigures> figures = DataSources::Get().TrendFiguresOf(trend.Key());
    ASSERT_TRUE(figures.has_value());
    wxListCtrl& strip = *frame->GetGraphPanel()->statisticsList;
    // Row 0 is the station and row 1 the trend, in the order of the legend.
    ASSERT_EQ(strip.GetItemCount(), 2);
    ASSERT_EQ(strip.GetColumnCount(), 15);
    // The sign is always written: a slope of 0.35 reads "+0.35" and zero "+0.00", while a negative
    // one has its own minus. FromCDouble uses a decimal point in every locale.
    EXPECT_EQ(strip.GetItemText(1, 9), wxString::FromCDouble(figures->slope, 2).Prepend(figures->slope >= 0 ? "+" : ""));
    // A trend over 2000 to 2013 with 14 values reads "2000-2013 (14)".
    EXPECT_EQ(strip.GetItemText(1, 14),
              wxString::Format("%d-%d (%d)", figures->firstYear, figures->lastYear, figures->values));
    EXPECT_EQ(strip.GetItemText(0, 9), "") << "a series that is no trend has none";

    // Runs only when the variable is set and checks nothing. Its value is the beginning of the
    // file names, to which "-trend.png" and "-hidden.png" are added.
    if (const char* picture = std::getenv("TUNDRAVIK_SCREENSHOT"))
    {
        auto shoot = [&](const std::string& path)
        {
            frame->Raise();
            test::PumpEvents();
            // The pause and the second round of events give the raised window time to appear
            // before the screen is copied.
            wxMilliSleep(400);
            test::PumpEvents();
            // The screen as the display shows it, cut to the window.
            const wxRect area = frame->GetScreenRect();
            wxBitmap shot(area.width, area.height);
            {
                // The block ends before saving, so the memory DC has let go of the bitmap by then.
                wxScreenDC screen;
                wxMemoryDC memory(shot);
                memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
            }
            // Registered only if absent; wxImage takes ownership of the handler, so it is not
            // deleted here.
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            shot.SaveFile(path, wxBITMAP_TYPE_PNG);
        };
        shoot(std::string(picture) + "-trend.png");
        for (const auto& series : DataSources::Get().Series())
            View().SetHidden(series->key(), true);
        test::PumpEvents();
        // Saved from the view's own buffer and not from the screen, so it shows the chart without
        // the rest of the window.
        View().GetBackBuffer().SaveFile(std::string(picture) + "-hidden.png", wxBITMAP_TYPE_PNG);
    }
}

} // namespace
