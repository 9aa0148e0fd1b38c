// File > Import's open-data and table commands: the choices their dialogs offer and what the
// window shows after the import.
#include "AppFixture.h"
#include "ImportDialog.h"
#include "Simulate.h"

#include <cstdlib>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "DataSources.h"
#include "wxPanelSelect.h"

namespace
{

// With TUNDRAVIK_SHOTS naming a folder, photographs `window` into it as NAME-WIDTH.png, the
// frame TUNDRAVIK_SCREENSHOT_WIDTH wide (for looking at the layout; no test depends on it).
void Photograph(wxWindow* window, wxWindow* frame, const char* name)
{
    const char* folder = std::getenv("TUNDRAVIK_SHOTS");
    if (folder == nullptr)
        return;
    const char* width = std::getenv("TUNDRAVIK_SCREENSHOT_WIDTH");
    // The fallback of 1600 is repeated in the file name below, and the two must stay equal for the
    // name to tell the real width.
    frame->SetSize(width ? std::atoi(width) : 1600, 800);
    window->Show();
    window->Raise();
    // Five rounds of repainting, event handling and a 200 ms pause give the desktop about a second
    // to show and draw the window. The pixels are then read from the screen itself, so a window
    // not yet drawn would be photographed that way.
    for (int round = 0; round < 5; ++round)
    {
        window->Refresh();
        window->Update();
        test::PumpEvents();
        wxMilliSleep(200);
    }
    const wxRect area = window->GetScreenRect();
    wxScreenDC screen;
    wxBitmap picture(area.width, area.height);
    {
        // The inner block ends the memory DC's life, which releases the bitmap before it is saved.
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    wxImage::AddHandler(new wxPNGHandler);
    picture.SaveFile(wxString::Format("%s/%s-%s.png", folder, name, width ? width : "1600"), wxBITMAP_TYPE_PNG);
}

// Each test starts with the frame shown and a new database open in it, so the station list holds
// just what the test itself imports.
class ImportDialogTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        frame->Show();
        frame->CreateDatabase(database);
    }

    // Names come in the order the list shows them, so comparing with a vector checks the sorting
    // too.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const wxString& name : frame->GetSelectPanel()->stationList->GetStrings())
            names.push_back(name.utf8_string());
        return names;
    }

    // Set before SetUp runs and kept until the fixture goes, so that dates are stored and shown in
    // the same zone on every machine.
    test::ScopedTimeZone zone{"UTC"};
    std::string database = dir.file("open.clo");
};

TEST_F(ImportDialogTest, TheTableDialogShowsWhatItFoundAndLetsOnlyAMappedTableIn)
{
    const std::string path = dir.file("garden.txt");
    // Each guess has its evidence here: tabs between cells, commas inside numbers, and a 31 that
    // cannot be a month, which settles day before month. The last row leaves its mean empty.
    test::WriteFile(path, "day\tmean\tlow\n31/12/1999\t1,5\t-2,0\n01/01/2000\t\t-3,5\n");
    TableImportDialog dialog(frame, path);
    EXPECT_EQ(dialog.separator->GetStringSelection(), "Tab");
    EXPECT_EQ(dialog.decimal->GetSelection(), 1);
    EXPECT_EQ(dialog.dateFormat->GetStringSelection(), "DD/MM/YYYY");
    EXPECT_EQ(dialog.headerLines->GetValue(), 1);
    // A column's choice is its number in the file counted from 1, so 1 is the first column; the 2
    // and 3 chosen below come back unchanged as tamColumn and tanColumn.
    EXPECT_EQ(dialog.columns[0]->GetSelection(), 1);
    EXPECT_EQ(dialog.rows->GetItemCount(), 3);
    EXPECT_EQ(dialog.rows->GetColumnCount(), 3);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    // With just the date column recognised there is nothing to import yet, so OK stays disabled
    // and the problem line says why.
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_FALSE(dialog.problem->GetLabel().empty());

    test::Choose(dialog.columns[1], 2);
    test::Choose(dialog.columns[2], 3);
    Photograph(&dialog, frame, "table-dialog");
    dialog.Hide();
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_TRUE(dialog.problem->GetLabel().empty());
    dialog.station->SetValue("MY GARDEN");
    const OpenImportOptions options = dialog.Options();
    EXPECT_EQ(options.table.tamColumn, 2);
    EXPECT_EQ(options.table.tanColumn, 3);
    EXPECT_FALSE(options.fahrenheit);

    frame->ImportOpenData({path}, options);
    EXPECT_EQ(Listed(), std::vector<std::string>{"MY GARDEN"});
    // The count is of days, not cells: the file has three numbers (1,5 and -2,0 on the first day,
    // -3,5 on the second) but the message says 2 values.
    EXPECT_NE(frame->GetStatusBar()->GetStatusText().Find("2 values from 1999-12-31 to 2000-01-01"), wxNOT_FOUND)
        << frame->GetStatusBar()->GetStatusText();
}

TEST_F(ImportDialogTest, OpenDataChoicesReachTheImportAndTheDetailsLineNamesTheSource)
{
    OpenDataDialog choices(frame);
    EXPECT_FALSE(choices.Options().keepFlagged);
    test::Toggle(choices.keepFlagged, true);
    // SetSelection sends no event, so this also shows that Options reads the controls when it is
    // called.
    choices.unit->SetSelection(1);
    EXPECT_TRUE(choices.Options().keepFlagged);
    EXPECT_TRUE(choices.Options().fahrenheit);

    const std::string met = dir.file("met.csv");
    // The last line is no observation but the source's licence note; it must not become a station,
    // and its text has to reappear in the details line.
    test::WriteFile(met, "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn)\n"
                         "Oslo - Blindern;SN18700;01.01.2023;1,5\n"
                         "Data er gyldig per 18.03.2023 (CC BY 4.0), Meteorologisk institutt (MET);;;\n");
    frame->ImportOpenData({met}, OpenImportOptions{});
    ASSERT_EQ(Listed(), std::vector<std::string>{"Oslo - Blindern"});
    frame->GetSelectPanel()->stationList->SetSelection(0);
    // Selecting from code sends no event either, so the handler that fills the details line has to
    // be set off by hand, here and again after DeselectAll.
    test::Send(frame->GetSelectPanel()->stationList, wxEVT_LISTBOX, 0);
    Photograph(frame, frame, "details");
    EXPECT_EQ(frame->GetSelectPanel()->stationDetails->GetLabel().utf8_string(),
              "MET Norway SN18700, Norway; Data er gyldig per 18.03.2023 (CC BY 4.0), Meteorologisk institutt (MET)");
    frame->GetSelectPanel()->stationList->DeselectAll();
    test::Send(frame->GetSelectPanel()->stationList, wxEVT_LISTBOX, 0);
    EXPECT_TRUE(frame->GetSelectPanel()->stationDetails->GetLabel().empty());
}

TEST_F(ImportDialogTest, AnEntryWhoseNameAnotherStationTakesIsNamedNotDroppedSilently)
{
    const std::string met = dir.file("met.csv");
    test::WriteFile(met, "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn)\n"
                         "BERGEN FLORIDA;SN50540;01.01.2023;1,5\n");
    frame->ImportOpenData({met}, OpenImportOptions{});
    // While one station has the name, the plain name is enough to chart it. The check that follows
    // makes sure there is a series to lose; otherwise the message tested at the end would mean
    // nothing.
    DataSources::Get().Add("DAILY_TEMPERATURE", "TAM", {"BERGEN FLORIDA"});
    ASSERT_EQ(DataSources::Get().SeriesCount(), 1u);

    const std::string noaa = dir.file("noaa.csv");
    // The same name from a second source, once its country ending ", NO" is dropped. Both stations
    // are then listed with their source and number, and the plain name charted above no longer
    // points to one of them.
    test::WriteFile(noaa, "\"STATION\",\"NAME\",\"DATE\",\"TAVG\"\n"
                          "\"NO000050540\",\"BERGEN FLORIDA, NO\",\"2023-01-01\",\"1.6\"\n");
    frame->ImportOpenData({noaa}, OpenImportOptions{});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"BERGEN FLORIDA [GHCN NO000050540]", "BERGEN FLORIDA [MET 50540]"}));
    const std::string status = frame->GetStatusBar()->GetStatusText().utf8_string();
    EXPECT_NE(status.find("left out of the chart: 2 stations are called BERGEN FLORIDA: BERGEN FLORIDA [GHCN "
                          "NO000050540], BERGEN FLORIDA [MET 50540]; add the one you mean"),
              std::string::npos)
        << status;
}

} // namespace
