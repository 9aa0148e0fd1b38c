// The processing panel in a real window: its list follows the registry's notifications,
// Remove and Add write back into the registry.

#include "ClimateDatabase.h"
#include "DataSources.h"
#include "NotificationCounter.h"
#include "RegisteredKeys.h"
#include "Simulate.h"
#include "StoredText.h"
#include "support/GuiTest.h"
#include "wxPanelProcessing.h"

#include <vector>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{

const std::string plainKey = "DAILY_TEMPERATURE-|-TAM-|-STATION A";

class ProcessingPanelTest : public testing::Test
{
protected:
    ProcessingPanelTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "processing");
        // Kept hidden: the windowing system's paint events would refill the list at random.
        panel = new wxPanelProcessing(frame, wxID_ANY);
        counter = new test::NotificationCounter(frame);
        db.AddStation(1, "STATION A", "C");
        db.AddDays(1, 30);
        DataSources::Get().Add(kDailyTemperature, "TAM", {"STATION A"});
        counter->Delivered();
    }
    ~ProcessingPanelTest() override
    {
        frame->Destroy();
        test::PumpEvents();
        DataSources::Get().Clear();
    }
    std::vector<std::string> ListedKeys() const
    {
        std::vector<std::string> keys;
        for (const wxString& item : panel->sourceList->GetStrings())
            keys.push_back(ToStored(item));
        return keys;
    }
    void Select(const std::string& key)
    {
        panel->sourceList->SetSelection(panel->sourceList->FindString(ToDisplay(key), true));
    }
    void AddAverage(const wxString& days)
    {
        panel->daysText->ChangeValue(days);
        test::Click(panel->addButton);
        test::PumpEvents();
    }

    test::ScopedTimeZone zone{"UTC"};
    test::ClimateDatabase db;
    wxFrame* frame;
    wxPanelProcessing* panel;
    test::NotificationCounter* counter;
};

TEST_F(ProcessingPanelTest, StartsWithOneYearAndNamesItsControls)
{
    EXPECT_EQ(panel->GetName(), "id");
    EXPECT_EQ(panel->daysText->GetValue(), "365.25");
    EXPECT_EQ(panel->yearsSpin->GetValue(), 1);
    EXPECT_EQ(panel->yearsSpin->GetMin(), 1);
    EXPECT_EQ(panel->yearsSpin->GetMax(), 100);
    for (const char* name : {"ID_STATICTEXT1", "ID_LISTBOX1", "ID_BUTTON1", "ID_BUTTON2", "ID_TEXTCTRL1",
                             "ID_SPINCTRL1", "ID_PANEL2"})
        EXPECT_NE(panel->FindWindow(name), nullptr) << name;
}

TEST_F(ProcessingPanelTest, ListsTheKeysAfterEachNotification)
{
    EXPECT_EQ(ListedKeys(), std::vector<std::string>{plainKey});
    DataSources::Get().Insert(DataSource(kMonthlyTemperature, "TAX", "\xD8STRE"));
    EXPECT_EQ(ListedKeys(), std::vector<std::string>{plainKey}); // nothing told the panel yet
    DataSources::Get().NotifyListeners();
    test::PumpEvents();
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{plainKey, "MONTHLY_TEMPERATURE-|-TAX-|-\xD8STRE"}));
    EXPECT_EQ(panel->sourceList->GetString(1), wxString(L"MONTHLY_TEMPERATURE-|-TAX-|-\u00D8STRE"));
}

TEST_F(ProcessingPanelTest, AddsARunningAverageBesideThePlainEntryOnce)
{
    Select(plainKey);
    AddAverage("365.25");
    Select(plainKey);
    AddAverage(" 365.254"); // same window to two decimals, leading blank allowed
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-365.25"}));
    EXPECT_EQ(ListedKeys(), test::RegisteredKeys());
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u);
}

TEST_F(ProcessingPanelTest, YearsSpinWritesDaysThatAddUses)
{
    test::Spin(panel->yearsSpin, 3);
    EXPECT_EQ(panel->daysText->GetValue(), "1095.750");
    test::Spin(panel->yearsSpin, 100);
    EXPECT_EQ(panel->daysText->GetValue(), "36525.000");
    test::Spin(panel->yearsSpin, 3);
    Select(plainKey);
    test::Click(panel->addButton);
    test::PumpEvents();
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-1095.75"}));
}

TEST_F(ProcessingPanelTest, AnAverageOfAnAverageKeepsStationKindAndComponent)
{
    Select(plainKey);
    AddAverage("30");
    Select(plainKey + "-|-RAVG-30.00");
    AddAverage("10");
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-10.00", plainKey + "-|-RAVG-30.00"}));
}

TEST_F(ProcessingPanelTest, DaysThatAreNotACompleteNumberDoNothing)
{
    for (const char* days : {"12abc", "", "   ", "12 ", "abc", "1e999"})
    {
        Select(plainKey);
        AddAverage(days);
        EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{plainKey}) << days;
        EXPECT_EQ(counter->Delivered(), 0) << days; // not even recomputed
    }
}

TEST_F(ProcessingPanelTest, AddWithNothingSelectedStillRecomputes)
{
    DataSources::Get().Insert(DataSource(kDailyTemperature, "TAX", "STATION A"));
    panel->sourceList->SetSelection(wxNOT_FOUND);
    panel->daysText->ChangeValue("365.25");
    test::Click(panel->addButton);
    EXPECT_EQ(counter->Delivered(), 1);
    EXPECT_EQ(test::RegisteredKeys().size(), 2u);
    EXPECT_EQ(ListedKeys(), test::RegisteredKeys());
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u);
}

TEST_F(ProcessingPanelTest, RemoveTakesOnlyTheSelectedEntry)
{
    Select(plainKey);
    AddAverage("365.25");
    Select(plainKey);
    test::Click(panel->removeButton);
    test::PumpEvents();
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{plainKey + "-|-RAVG-365.25"});
    EXPECT_EQ(ListedKeys(), test::RegisteredKeys());

    // A key the registry no longer has: no entry changes.
    DataSources::Get().RemoveSource(plainKey + "-|-RAVG-365.25");
    panel->sourceList->SetSelection(0);
    test::Click(panel->removeButton);
    test::PumpEvents();
    EXPECT_TRUE(test::RegisteredKeys().empty());
    EXPECT_TRUE(ListedKeys().empty());
}

TEST_F(ProcessingPanelTest, OnScreenTheSelectionStaysWhileTheRegistryDoesNotChange)
{
    frame->Show();
    Select(plainKey);
    // Long enough for the windowing system to paint the panel several times over.
    wxStopWatch idle;
    while (idle.Time() < 500)
    {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(panel->sourceList->GetStringSelection(), ToDisplay(plainKey));
    AddAverage("30");
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-30.00"}));
}

} // namespace
