// The "Map" page in the real main window: picks on the map reach the selection panel.

#include "BaseMap.h"
#include "DataSources.h"
#include "MapData.h"
#include "MapPage.h"
#include "StoredText.h"
#include "app/AppFixture.h"
#include "wxPanelSelect.h"

#include <cmath>
#include <random>
#include <regex>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace
{

// Ø is spelled out as its two UTF-8 bytes, so the name does not depend on how the compiler reads
// the source.
const std::string tromso = "TROMS\xC3\x98";
const std::string langnes = "TROMS\xC3\x98 - LANGNES";

// Opens a filled database in the main frame, turns to the map page and drives it with made-up
// mouse events sent straight to the canvas, so the real pointer plays no part. The tests find a
// station's pixel with DotOf, act through Mouse or Click, and read the outcome from the selection
// panel through Selected and County.
class MapWindowTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        // The time zone and the station data are in place before the base class sets up the
        // window, and the database is opened after that.
        test::UseOsloTime();
        test::FillMapStations(db);
        test::AddPlacedStation(90490, langnes, "TROMS", 69.6767, 18.9133);
        test::AddYearsOfMonths(90490, 2001, 2011, -0.02);
        test::AppTest::SetUp();
        frame->OpenDatabase(db.path());
        frame->Show();
        auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", frame));
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so the
        // tests can use page without checking it.
        ASSERT_NE(notebook, nullptr);
        page = frame->GetMapPage();
        ASSERT_NE(page, nullptr);
        notebook->SetSelection(static_cast<size_t>(notebook->FindPage(page)));
        // Lets the pending show, size and paint events run, so that the canvas has its real size
        // before pixel positions are worked out.
        test::PumpEvents();
        select = frame->GetSelectPanel();
    }

    /// Where the station's dot is on the canvas.
    wxPoint DotOf(std::int32_t stno)
    {
        for (const MapStation& station : page->Scene().stations)
            if (station.stno == stno)
            {
                // Uses the viewport of the moment, so a point found earlier is out of date after a
                // zoom, a pan or a resize and must be asked for again.
                const MapPoint at = page->Viewport().ToScreen(station.place);
                return wxPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
            }
        // ASSERT macros cannot be used in a function that returns a value. This marks the test as
        // failed and lets it go on with the point (0, 0).
        ADD_FAILURE() << "no dot for station " << stno;
        return wxPoint();
    }

    // Sends one event to the canvas and runs its handlers before returning.
    void Mouse(wxEventType type, const wxPoint& at, bool ctrl = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(page->Canvas());
        event.SetPosition(at);
        event.SetControlDown(ctrl);
        // A real motion event tells whether the button is held, so dragging_ remembers it between
        // calls: a press sets it, motion keeps it and a release clears it. Motion without a press
        // before it stays a plain hover. The flag is read here before the next line updates it.
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || (type == wxEVT_MOTION && dragging_));
        dragging_ = type == wxEVT_LEFT_DOWN || (dragging_ && type == wxEVT_MOTION);
        page->Canvas()->ProcessWindowEvent(event);
    }

    // Press and release fall on the same pixel, which makes it a click and not a box. Queued
    // events are run before the caller checks the panel.
    void Click(const wxPoint& at, bool ctrl = false)
    {
        Mouse(wxEVT_LEFT_DOWN, at, ctrl);
        Mouse(wxEVT_LEFT_UP, at, ctrl);
        test::PumpEvents();
    }

    std::set<std::string> Selected() const { return select->GetSelectedStations(); }
    std::string County() const { return ToStored(select->countyChoice->GetStringSelection()); }

    test::ClimateDatabase db;
    MapPage* page = nullptr;
    wxPanelSelect* select = nullptr;
    bool dragging_ = false;
};

TEST_F(MapWindowTest, ClickCtrlClickAndBoxSelectInTheSelectionPanel)
{
    EXPECT_EQ(page->Note()->GetLabel(), "1 station has no position");
    // A station without position is counted in the note but has no dot, so the scene holds the
    // four others.
    ASSERT_EQ(page->Scene().stations.size(), 4u);

    Click(DotOf(90450));
    EXPECT_EQ(County(), "TROMS");
    EXPECT_EQ(Selected(), std::set<std::string>({tromso}));

    // The two Tromsø stations lie a few pixels apart at this scale: zoom in to tell them apart.
    const wxPoint near = DotOf(90450);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    // The wheel turns over the dot, and as the zoom keeps the point under the pointer, the station
    // stays in view.
    wheel.SetPosition(near);
    // Twelve notches of 120, at a factor of 1.25 each: the metres per pixel shrink by 1.25 to the
    // twelfth, about 14.6.
    wheel.m_wheelRotation = 120 * 12;
    wheel.m_wheelDelta = 120;
    const double before = page->Viewport().MetresPerPixel();
    page->Canvas()->ProcessWindowEvent(wheel);
    EXPECT_NEAR(page->Viewport().MetresPerPixel(), before / std::pow(1.25, 12), 1e-6);
    // Zooming must leave the selection alone.
    EXPECT_EQ(page->SelectedNumbers(), std::vector<std::int32_t>({90450}));
    Click(DotOf(90490), true);
    EXPECT_EQ(page->SelectedNumbers(), std::vector<std::int32_t>({90450, 90490}));
    EXPECT_EQ(Selected(), std::set<std::string>({tromso, langnes}));
    Click(DotOf(90450), true); // Ctrl-click again takes it out
    EXPECT_EQ(Selected(), std::set<std::string>({langnes}));

    // Home shows everything again; a box around Oslo switches the county.
    page->Canvas()->SetFocus();
    wxKeyEvent home(wxEVT_KEY_DOWN);
    home.m_keyCode = WXK_HOME;
    page->Canvas()->ProcessWindowEvent(home);
    const wxPoint oslo = DotOf(18700);
    // The press and the end point lie 15 pixels to either side of the dot, which makes a box of 30
    // by 30 pixels.
    Mouse(wxEVT_LEFT_DOWN, oslo - wxPoint(15, 15));
    Mouse(wxEVT_MOTION, oslo + wxPoint(15, 15));
    Mouse(wxEVT_LEFT_UP, oslo + wxPoint(15, 15));
    test::PumpEvents();
    EXPECT_EQ(County(), "OSLO");
    EXPECT_EQ(Selected(), std::set<std::string>({"OSLO - BLINDERN"}));
    EXPECT_EQ(page->SelectedNumbers(), std::vector<std::int32_t>({18700}));
    EXPECT_EQ(page->Note()->GetLabel(), wxString::FromUTF8("1 station has no position  \u00b7  1 selected"));

    // Dragging with the middle button, or with Shift and the left, moves the map along.
    const wxPoint osloBefore = DotOf(18700);
    // Built by hand, because Mouse only sets the left button.
    wxMouseEvent press(wxEVT_MIDDLE_DOWN), move(wxEVT_MOTION), release(wxEVT_MIDDLE_UP);
    press.SetPosition(wxPoint(300, 300));
    move.SetPosition(wxPoint(340, 280));
    move.SetMiddleDown(true);
    release.SetPosition(wxPoint(340, 280));
    for (wxMouseEvent* event : {&press, &move, &release})
        page->Canvas()->ProcessWindowEvent(*event);
    // From (300, 300) to (340, 280) is 40 to the right and 20 up, and the dot moves by exactly
    // that.
    EXPECT_EQ(DotOf(18700), osloBefore + wxPoint(40, -20));
    wxMouseEvent shiftPress(wxEVT_LEFT_DOWN);
    shiftPress.SetPosition(wxPoint(300, 300));
    shiftPress.SetShiftDown(true);
    page->Canvas()->ProcessWindowEvent(shiftPress);
    // The Shift press did not go through Mouse, so dragging_ is false and this motion carries
    // neither Shift nor a held left button. The pan has to follow from the press alone. It runs 40
    // left and 20 down, which undoes the pan before it.
    Mouse(wxEVT_MOTION, wxPoint(260, 320));
    Mouse(wxEVT_LEFT_UP, wxPoint(260, 320));
    EXPECT_EQ(DotOf(18700), osloBefore);
    EXPECT_EQ(page->SelectedNumbers(), std::vector<std::int32_t>({18700})) << "a pan picks nothing";
    page->ShowAll();

    // A box round every dot: the list shows the county most of them are in.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(1, 1));
    Mouse(wxEVT_MOTION, wxPoint(page->Canvas()->GetClientSize().x - 1, page->Canvas()->GetClientSize().y - 1));
    Mouse(wxEVT_LEFT_UP, wxPoint(page->Canvas()->GetClientSize().x - 1, page->Canvas()->GetClientSize().y - 1));
    test::PumpEvents();
    // The map keeps all four stations selected, while the panel can show one county at a time.
    // TROMS has two of the four, so it wins.
    EXPECT_EQ(page->SelectedNumbers().size(), 4u);
    EXPECT_EQ(County(), "TROMS");
    EXPECT_EQ(Selected(), std::set<std::string>({tromso, langnes}));

    // A click on the sea clears the map's selection and leaves the list as it was.
    Click(wxPoint(5, 5));
    EXPECT_TRUE(page->SelectedNumbers().empty());
    EXPECT_EQ(Selected(), std::set<std::string>({tromso, langnes}));
}

TEST_F(MapWindowTest, AddPutsTheStationsOnTheChart)
{
    // The kind chosen in the panel decides what is added, so the test first makes sure of it.
    ASSERT_EQ(select->dataSourceChoice->GetStringSelection(), kMonthlyTemperature);
    Click(DotOf(90450));
    page->AddSelected();
    test::PumpEvents();
    bool added = false;
    // The registry's keys carry more than the station, so the sources are searched by name. The
    // series count below then shows that nothing else came along.
    for (const auto& [key, source] : DataSources::Get().Sources())
        added = added || source.station == tromso;
    EXPECT_TRUE(added);
    EXPECT_EQ(DataSources::Get().SeriesCount(), 1u);
}

TEST_F(MapWindowTest, HoverNamesTheStationAndColoursFollowTheChoice)
{
    const wxPoint dot = DotOf(99840);
    const std::string text = page->HoverText(dot.x, dot.y);
    EXPECT_EQ(text, "LONGYEARBYEN\nObsidra station 99840, no values\nno temperature values");
    EXPECT_EQ(page->HoverText(2, 2), "");
    Mouse(wxEVT_MOTION, DotOf(18700));
    // The hover is an index into the scene's stations, not a station number; 0 is the first, OSLO
    // - BLINDERN.
    EXPECT_EQ(page->Scene().hover, 0);
    EXPECT_NE(page->Canvas()->GetToolTipText().Find("OSLO - BLINDERN"), wxNOT_FOUND);

    page->SetColouring(2); // trend of annual means of the kind and component on the left
    EXPECT_EQ(page->Scene().colouring, Colouring::Value);
    const wxPoint tromsoDot = DotOf(90450);
    EXPECT_NE(page->HoverText(tromsoDot.x, tromsoDot.y).find(": 0.50"), std::string::npos)
        << page->HoverText(tromsoDot.x, tromsoDot.y);
    // The argument is the position in the list of colourings: 1 is the record length, 2 the value.
    page->SetColouring(1);
    EXPECT_EQ(page->Scene().colouring, Colouring::RecordLength);
}

TEST_F(MapWindowTest, ExportWritesWhatThePageShows)
{
    test::TempDir out;
    std::string error;
    EXPECT_TRUE(page->ExportTo(out.file("map.svg"), error)) << error;
    // The file name's ending picks the format, and an unknown one must fail with a message that
    // names the accepted endings.
    EXPECT_FALSE(page->ExportTo(out.file("map.txt"), error));
    EXPECT_NE(error.find("name a .png, .svg or .pdf file"), std::string::npos) << error;
}

// The base map is read when the page is first drawn; a page never drawn writes it all the same.
TEST_F(MapWindowTest, ExportOfAPageNeverDrawnHoldsTheBaseMap)
{
    // The frame is not shown, so the page inside it gets no paint event.
    auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
    auto* fresh = new MapPage(hidden, wxID_ANY, MapPage::Hooks());
    // Takes over the shown page's scale and position. Without that the two drawings would differ
    // in every coordinate, however well the base map was read.
    fresh->Viewport() = page->Viewport();
    test::TempDir out;
    std::string error;
    ASSERT_TRUE(fresh->ExportTo(out.file("fresh.svg"), error)) << error;
    ASSERT_TRUE(page->ExportTo(out.file("shown.svg"), error)) << error;
    hidden->Destroy();
    // Alike but for the number cairo gives each drawing surface.
    const auto drawing = [&](const char* name)
    { return std::regex_replace(test::ReadFile(out.file(name)), std::regex("surface[0-9]+"), "surface"); };
    const std::string drawn = drawing("shown.svg");
    // Guards the comparison below, which two equally empty drawings would pass as well.
    EXPECT_GT(drawn.size(), 10000u) << "the shown page's export has its land";
    EXPECT_EQ(drawing("fresh.svg"), drawn);
}

/// With TUNDRAVIK_MAP_SCREENSHOT set: 150 stations over Norway with 50 years of monthly
/// values, coloured by their trend, photographed at TUNDRAVIK_SCREENSHOT_WIDTH pixels.
TEST_F(MapWindowTest, Screenshot)
{
    const char* picture = std::getenv("TUNDRAVIK_MAP_SCREENSHOT");
    if (!picture)
        GTEST_SKIP() << "set TUNDRAVIK_MAP_SCREENSHOT to a PNG path to take it";
    BaseMap base;
    std::string error;
    ASSERT_TRUE(LoadBaseMap(BaseMapPath(), base, error)) << error;
    // A fixed seed makes repeated runs place the same stations.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> latitude(58.0, 71.0), longitude(5.0, 30.0), noise(-0.15, 0.15);
    int made = 0;
    // Draws positions from the whole rectangle and throws away those outside Norway's rings. The
    // counter moves on for a kept one alone, so the numbers run without gaps from 20000 to 21490
    // in steps of 10.
    while (made < 150)
    {
        const double lat = latitude(random), lon = longitude(random);
        bool land = false;
        for (const BaseRing& ring : base.rings)
            land = land || (ring.layer == BaseLayer::Norway && RingContains(ring, lat, lon));
        if (!land)
            continue;
        const int stno = 20000 + made * 10;
        test::AddPlacedStation(stno, "STATION " + std::to_string(made), "NORGE", lat, lon);
        // Warming faster to the north, as observed; a few records too short for a trend.
        test::AddYearsOfMonths(stno, made % 12 == 0 ? 2015 : 1971, 2020, 0.02 + (lat - 58.0) * 0.004 + noise(random) * 0.1);
        ++made;
    }
    // SetUp opened this database before the stations were added, so it is opened again to bring
    // them in.
    frame->OpenDatabase(db.path());
    const char* width = std::getenv("TUNDRAVIK_SCREENSHOT_WIDTH");
    frame->SetSize(width ? std::atoi(width) : 1600, 800);
    test::PumpEvents();
    page->SetColouring(2);
    // The frame has a new size, so the view is fitted to the canvas again before a dot's pixel is
    // looked up.
    page->Viewport().ShowAll(page->Canvas()->GetClientSize().x, page->Canvas()->GetClientSize().y);
    Mouse(wxEVT_MOTION, DotOf(20000));
    // The picture is copied from the screen, where a window lying on top would be copied too.
    frame->Raise();
    test::PumpEvents();
    // Gives the desktop time to put the window on the screen; the events that arrive meanwhile are
    // run afterwards.
    wxMilliSleep(300);
    test::PumpEvents();
    // The screen's pixels under the window, as a person would see it.
    const wxRect area = frame->GetScreenRect();
    wxBitmap shot(area.width, area.height, 24);
    {
        // The inner block ends the memory DC's hold on the bitmap before it is converted and
        // saved.
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    // Saving a PNG needs its handler, which is added if the application has not done so; wxImage
    // then owns it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(shot.ConvertToImage().SaveFile(picture, wxBITMAP_TYPE_PNG));
}

} // namespace
