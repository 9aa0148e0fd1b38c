// The views in the real main window: the room the chart's plot gets, the stripes and years
// pages with their readouts, and Export of whichever view is shown.

#include "AppFixture.h"
#include "ReportGenerator.h"
#include "Simulate.h"
#include "StoredText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "DataSources.h"
#include "StripesDrawing.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelStripes.h"
#include "wxPanelYears.h"
#include "wxPicturePanel.h"
#include "wxPanelSelect.h"

namespace
{

class ViewsWindowTest : public test::AppTest
{
protected:
    /// A database of generated daily values of `years` years from `firstYear`, its stations all
    /// on the registry.
    void Fill(int firstYear, int years, int stations)
    {
        frame->Show();
        frame->CreateDatabase(dir.file("views.clo"));
        ReportOptions options;
        options.stations = stations;
        options.years = years;
        options.firstYear = firstYear;
        const std::string report = dir.file("daily.xml");
        {
            std::ofstream out(report, std::ios::binary);
            WriteReport(out, options);
        }
        frame->ImportXmlFile(report);
        test::PumpEvents();
        std::set<std::string> all;
        wxPanelSelect* select = frame->GetSelectPanel();
        for (unsigned county = 0; county < select->countyChoice->GetCount(); ++county)
        {
            test::Choose(select->countyChoice, static_cast<int>(county));
            for (unsigned i = 0; i < select->stationList->GetCount(); ++i)
                all.insert(ToStored(select->stationList->GetString(i)));
        }
        std::set<std::string> chosen;
        for (const std::string& station : all)
            if (chosen.size() < static_cast<std::size_t>(stations))
                chosen.insert(station);
        DataSources::Get().Add("DAILY_TEMPERATURE", "TAM", chosen);
        test::PumpEvents();
    }

    /// Lets the window manager and GTK finish a resize or a fold: under load they may take
    /// several rounds, so this waits (up to two seconds) until the chart's plot stops changing.
    void Settle()
    {
        double last = -1;
        for (int round = 0; round < 20; ++round)
        {
            frame->Layout();
            test::PumpEvents();
            wxMilliSleep(100);
            test::PumpEvents();
            const wxChartPanelGraph* view = frame->GetGraphPanel()->chartView;
            const double now = view->GetChart() ? view->GetChart()->GetPlot().GetDataArea().m_height : 0;
            if (round > 0 && now == last)
                return;
            last = now;
        }
    }

    /// With TUNDRAVIK_VIEWS_SHOTS set to a folder and TUNDRAVIK_VIEWS_SCREEN to the display's screen
    /// file, the screen as it is and the window's place on it, named `name`.
    void Photograph(const std::string& name)
    {
        const char* folder = std::getenv("TUNDRAVIK_VIEWS_SHOTS");
        if (folder == nullptr)
            return;
        frame->Raise();
        Settle();
        wxMilliSleep(400);
        test::PumpEvents();
        // The virtual display keeps its screen in a file (Xvfb -fbdir): a copy of it, and where
        // the window is on it, make the picture.
        const char* screen = std::getenv("TUNDRAVIK_VIEWS_SCREEN");
        if (screen == nullptr)
            return;
        const wxRect area = frame->GetScreenRect();
        const std::string base = std::string(folder) + "/" + name;
        std::filesystem::copy_file(screen, base + ".xwd", std::filesystem::copy_options::overwrite_existing);
        std::ofstream(base + ".crop") << area.x << " " << area.y << " " << area.width << " " << area.height << "\n";
    }
};

TEST_F(ViewsWindowTest, ThePlotGetsMoreThanHalfTheWindowAtBothSizes)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    Fill(2000, 3, 3);
    wxChartPanelGraph* view = frame->GetGraphPanel()->chartView;
    for (const wxSize size : {wxSize(1024, 768), wxSize(1600, 1000)})
    {
        frame->SetSize(size);
        Settle();
        ASSERT_NE(view->GetChart(), nullptr);
        // The plot itself: the area inside the axes, without title, labels and legend.
        const wxRect2DDouble plot = view->GetChart()->GetPlot().GetDataArea();
        const int windowHeight = frame->GetSize().y;
        EXPECT_GE(plot.m_height, 0.55 * windowHeight) << size.x << "x" << size.y << ": plot " << plot.m_height;
        Photograph("chart-" + std::to_string(size.x));

        // Unfolding the options or the statistics gives them room and the chart less; folding
        // gives it back.
        wxPanelGraph* page = frame->GetGraphPanel();
        EXPECT_FALSE(page->optionsPanel->IsShownOnScreen());
        EXPECT_FALSE(page->statisticsList->IsShownOnScreen());
        for (auto unfold : {&wxPanelGraph::ShowOptions, &wxPanelGraph::ShowStatistics})
        {
            (page->*unfold)(true);
            Settle();
            EXPECT_LT(view->GetChart()->GetPlot().GetDataArea().m_height, plot.m_height - 50);
            if (unfold == &wxPanelGraph::ShowStatistics)
                Photograph("chart-statistics-" + std::to_string(size.x));
            (page->*unfold)(false);
            Settle();
            EXPECT_EQ(view->GetChart()->GetPlot().GetDataArea().m_height, plot.m_height);
        }
    }
}

TEST_F(ViewsWindowTest, TheOptionsStripShowsTheTitleAndPrintSizeWholeAtBothSizes)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    Fill(2000, 12, 2);
    // A trend's long name, for the legend to wrap.
    DataSources& registry = DataSources::Get();
    const std::string first = registry.Sources().begin()->first;
    const std::optional<DataSource> annual = registry.Find(first)->WithSummary(Summary::Annual);
    ASSERT_TRUE(annual && annual->WithTrend());
    registry.Insert(*annual->WithTrend());
    registry.Recompute();
    test::PumpEvents();
    wxPanelGraph* page = frame->GetGraphPanel();
    page->titleText->ChangeValue(wxString::FromUTF8("D\xc3\xb8gnmiddel, Oslo og \xc3\x98stre Toten 2000-2011"));
    page->TakeTitle();
    page->ShowOptions(true);
    for (const wxSize size : {wxSize(1024, 768), wxSize(1600, 1000)})
    {
        frame->SetSize(size);
        Settle();
        EXPECT_EQ(page->chartView->GetChart()->GetTitle().utf8_string(), "D\xc3\xb8gnmiddel, Oslo og \xc3\x98stre Toten 2000-2011");
        // No control of the strip is cut off by the window's edge.
        const wxRect window = frame->GetScreenRect();
        for (wxWindow* control : page->optionsPanel->GetChildren())
        {
            if (control->IsShown())
            {
                EXPECT_TRUE(window.Contains(control->GetScreenRect()))
                    << size.x << ": " << control->GetName() << " \"" << control->GetLabel() << "\"";
            }
        }
        Photograph("chart-options-" + std::to_string(size.x));
    }
}

TEST_F(ViewsWindowTest, StripesAndYearsPagesReadOutAndExportWhatIsShown)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    const bool photos = std::getenv("TUNDRAVIK_VIEWS_SHOTS") != nullptr;
    Fill(photos ? 1901 : 1991, photos ? 122 : 30, photos ? 3 : 2);
    wxPanelStripes* stripes = frame->GetStripesPanel();
    wxPanelYears* years = frame->GetYearsPanel();
    for (const wxSize size : {wxSize(1024, 768), wxSize(1600, 1000)})
    {
        frame->SetSize(size);
        frame->ShowView(TundravikFrame::ShownView::Stripes);
        Settle();
        EXPECT_EQ(frame->GetShownView(), TundravikFrame::ShownView::Stripes);
        ASSERT_FALSE(stripes->Model().Empty());
        EXPECT_EQ(stripes->Model().bands.size(), photos ? 3u : 2u);
        const wxSize picture = stripes->Picture()->GetClientSize();
        EXPECT_GT(picture.y, 0.55 * frame->GetSize().y) << size.x;
        // The readout names the year under the pointer and its anomaly (or why it has none).
        stripes->PointAt(wxPoint(picture.x / 3, picture.y / 2));
        EXPECT_NE(stripes->Readout().Find(wxString::Format("%d", stripes->Model().firstYear).Left(2)), wxNOT_FOUND)
            << stripes->Readout();
        Photograph("stripes-" + std::to_string(size.x));

        frame->ShowView(TundravikFrame::ShownView::Years);
        years->SetYears(photos ? "1976 2018" : "");
        Settle();
        ASSERT_FALSE(years->Model().Empty());
        const wxSize yearsPicture = years->Picture()->GetClientSize();
        years->PointAt(wxPoint(yearsPicture.x / 2, yearsPicture.y / 2));
        // Halfway across the picture lies the turn of June and July.
        EXPECT_TRUE(years->Readout().Find("-06-") != wxNOT_FOUND || years->Readout().Find("-07-") != wxNOT_FOUND)
            << years->Readout();
        EXPECT_NE(years->Readout().Find("normal"), wxNOT_FOUND) << years->Readout();
        Photograph("years-" + std::to_string(size.x));
    }

    // Export writes the shown view: each view's file differs from the chart's.
    const char* const magic[] = {"\x89PNG", "<?xml", "%PDF"};
    const char* const endings[] = {".png", ".svg", ".pdf"};
    for (auto view : {TundravikFrame::ShownView::Stripes, TundravikFrame::ShownView::Years})
    {
        frame->ShowView(view);
        Settle();
        for (int f = 0; f < 3; ++f)
        {
            const std::string path = dir.file("view" + std::to_string(static_cast<int>(view)) + endings[f]);
            ASSERT_TRUE(frame->ExportChart(path, ImageSize())) << path;
            EXPECT_EQ(test::ReadFile(path).rfind(magic[f], 0), 0u) << path;
        }
        const std::string table = dir.file("view" + std::to_string(static_cast<int>(view)) + ".csv");
        ASSERT_TRUE(frame->ExportTable(table));
        const std::string header = view == TundravikFrame::ShownView::Stripes ? "name,year,annual mean" : "date,";
        EXPECT_EQ(test::ReadFile(table).rfind(header, 0), 0u) << test::ReadFile(table).substr(0, 80);
    }
}

} // namespace
