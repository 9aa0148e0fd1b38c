// The processing panel in a real window: its list follows the registry's notifications,
// Remove and Add write back into the registry.

#include "ClimateDatabase.h"
#include "ExpectMessage.h"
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

// Drives the panel with simulated clicks, spins and choices, then compares the registry's keys,
// the list's keys and the series made from them. The registry is one object shared by the whole
// process, so the fixture fills it before a test and empties it afterwards. A click changes the
// registry at once, but the list follows only when the queued notification is delivered. That is
// why most steps pump events before they look at the list or select a new item in it. Refusals
// appear as message boxes, which a test must expect around the click that raises them.
const std::string plainKey = "DAILY_TEMPERATURE-|-TAM-|-STATION A";

// Gives a test one station with 30 daily values and one registered entry for it, already listed by
// the panel. The panel's controls are used directly, so a test depends on their order of items as
// well as on their names.
class ProcessingPanelTest : public testing::Test
{
protected:
    // The panel and the counter exist before the entry is added, so both are there for its
    // notification. The database rows come before it too, since the registry reads them while
    // adding.
    ProcessingPanelTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "processing");
        // Kept hidden: the windowing system's paint events would refill the list at random.
        panel = new wxPanelProcessing(frame, wxID_ANY);
        // The frame owns the counter as a child window, so it is not deleted here. Its destructor
        // takes it off the registry's listeners.
        counter = new test::NotificationCounter(frame);
        db.AddStation(1, "STATION A", "C");
        db.AddDays(1, 30);
        DataSources::Get().Add(kDailyTemperature, "TAM", {"STATION A"});
        // Delivers the notification of the entry just added, which fills the list, and sets the
        // count back to zero, so that a test counts only what it causes itself.
        counter->Delivered();
    }
    // The windows go first, while the registry still holds its entries. A top-level window is
    // deleted only once events are processed, hence the pumping after Destroy. The registry
    // outlives the test and would hand its entries to the next one if it were not cleared.
    ~ProcessingPanelTest() override
    {
        frame->Destroy();
        test::PumpEvents();
        DataSources::Get().Clear();
    }
    /// The keys behind the list's items, in the list's order.
    std::vector<std::string> ListedKeys() const
    {
        // The items show readable names, so the panel is asked for the key behind each position.
        // The result is as old as the list: changes still waiting as notifications are not in it.
        std::vector<std::string> keys;
        for (unsigned i = 0; i < panel->sourceList->GetCount(); ++i)
            keys.push_back(panel->KeyAt(i));
        return keys;
    }
    /// Selects that one entry, as a plain click does.
    void Select(const std::string& key)
    {
        // The list allows several selected items, and SetSelection adds to those already selected.
        // Without clearing first, an action would also take the entries an earlier step had
        // selected. The key must be in the list already, so pump events after adding an entry.
        panel->sourceList->DeselectAll();
        panel->sourceList->SetSelection(panel->IndexOfKey(key));
    }
    // Types a window, presses Add and lets the list catch up. Entries must be selected beforehand.
    // If the panel refuses the text, the message box opens inside this call, so the whole call
    // belongs inside wxTEST_DIALOG.
    void AddAverage(const wxString& days)
    {
        // ChangeValue sends no text event, unlike SetValue, so the panel sees the new text only
        // when Add reads it.
        panel->daysText->ChangeValue(days);
        test::Click(panel->addButton);
        test::PumpEvents();
    }

    // Members are built in this order and destroyed in reverse, so the time zone is set before the
    // database is made and stays in force until the database is gone.
    test::ScopedTimeZone zone{"UTC"};
    test::ClimateDatabase db;
    wxFrame* frame;
    wxPanelProcessing* panel;
    test::NotificationCounter* counter;
};

// The two fields must agree from the start: one year in the spin control is 365.25 days in the
// text. Other tests find the controls through members, so the window names are checked only here.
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
    // Insert stores an entry without telling anyone, which lets the test see the list before and
    // after a notification. The station's first letter is a single Latin-1 byte in the key and
    // must still show as a proper letter in the list.
    DataSources::Get().Insert(DataSource(kMonthlyTemperature, "TAX", "\xD8STRE"));
    EXPECT_EQ(ListedKeys(), std::vector<std::string>{plainKey}); // nothing told the panel yet
    DataSources::Get().NotifyListeners();
    test::PumpEvents();
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{plainKey, "MONTHLY_TEMPERATURE-|-TAX-|-\xD8STRE"}));
    EXPECT_EQ(panel->sourceList->GetString(0), wxString(L"STATION A \u00B7 TAM daily mean"));
    EXPECT_EQ(panel->sourceList->GetString(1), wxString(L"\u00D8STRE \u00B7 TAX monthly highest"));
}

// The window is part of the key with two decimals, so 365.254 becomes RAVG-365.25 and meets the
// entry already there. The plain entry stays, which leaves two keys and two series.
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

// A year counts as 365.25 days: 3 years give 1095.75 and 100 give 36525, written without needless
// decimals. Add works from the text field, so the spin control takes effect only through the text
// it writes.
TEST_F(ProcessingPanelTest, YearsSpinWritesDaysThatAddUses)
{
    test::Spin(panel->yearsSpin, 3);
    EXPECT_EQ(panel->daysText->GetValue(), "1095.75");
    test::Spin(panel->yearsSpin, 100);
    EXPECT_EQ(panel->daysText->GetValue(), "36525");
    test::Spin(panel->yearsSpin, 3);
    Select(plainKey);
    test::Click(panel->addButton);
    test::PumpEvents();
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-1095.75"}));
}

// The second average is made from the same plain values with its own window and does not stack on
// the first. The new key therefore holds RAVG-10.00 alone, and sorts before RAVG-30.00.
TEST_F(ProcessingPanelTest, AnAverageOfAnAverageKeepsStationKindAndComponent)
{
    Select(plainKey);
    AddAverage("30");
    Select(plainKey + "-|-RAVG-30.00");
    AddAverage("10");
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-10.00", plainKey + "-|-RAVG-30.00"}));
}

// The whole text must be a number: a blank after it is refused, although one before it is
// accepted. 1e999 is too large for a double, nan compares as neither above nor below 0, and -0
// equals 0, so these are refused as well.
TEST_F(ProcessingPanelTest, WindowsThatAreNotAPositiveNumberOfDaysAreRefusedWithAMessage)
{
    for (const char* days : {"12abc", "", "   ", "12 ", "abc", "1e999", "1 year", "0", "-3", "nan", "-0"})
    {
        Select(plainKey);
        // Declared inside the loop so that it starts empty for each text; a message kept from the
        // round before could otherwise pass the check.
        wxString message;
        wxTEST_DIALOG(AddAverage(days), test::ExpectMessage(message));
        EXPECT_TRUE(message.Contains("number of days above 0")) << days << ": " << message;
        EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{plainKey}) << days;
        EXPECT_EQ(counter->Delivered(), 0) << days; // not even recomputed
    }
}

TEST_F(ProcessingPanelTest, AddWithNothingSelectedStillRecomputes)
{
    // Registered without a recomputation, so this entry has no series yet. The second series
    // counted at the end shows that pressing Add made it, although no average was added.
    DataSources::Get().Insert(DataSource(kDailyTemperature, "TAX", "STATION A"));
    // On a list with several selections, wxNOT_FOUND deselects everything.
    panel->sourceList->SetSelection(wxNOT_FOUND);
    panel->daysText->ChangeValue("365.25");
    test::Click(panel->addButton);
    EXPECT_EQ(counter->Delivered(), 1);
    EXPECT_EQ(test::RegisteredKeys().size(), 2u);
    EXPECT_EQ(ListedKeys(), test::RegisteredKeys());
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u);
}

// Removing the plain entry leaves the average made from it, since each key is an entry of its own
// and the average does not need the plain one to stay registered.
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
    // No events have been pumped since the entry left the registry, so the list still shows its
    // item and the panel is asked to remove a key that is no longer there.
    panel->sourceList->SetSelection(0);
    test::Click(panel->removeButton);
    test::PumpEvents();
    EXPECT_TRUE(test::RegisteredKeys().empty());
    EXPECT_TRUE(ListedKeys().empty());
}

// A shown window gets paint events of its own, while the registry's notifications are paint events
// too. The panel has to tell them apart: refilling the list on an ordinary repaint would drop the
// user's selection.
TEST_F(ProcessingPanelTest, OnScreenTheSelectionStaysWhileTheRegistryDoesNotChange)
{
    frame->Show();
    Select(plainKey);
    // Long enough for the windowing system to paint the panel several times over.
    wxStopWatch idle;
    // Half a second of short waits, with events handled in between, gives the window time to be
    // painted as it would be while a user looks at it.
    while (idle.Time() < 500)
    {
        wxYield();
        wxMilliSleep(10);
    }
    wxArrayInt selected;
    ASSERT_EQ(panel->sourceList->GetSelections(selected), 1);
    EXPECT_EQ(panel->KeyAt(selected[0]), plainKey);
    AddAverage("30");
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-30.00"}));
}


TEST_F(ProcessingPanelTest, EveryActionTakesEverySelectedEntry)
{
    // A second station gives the list two plain entries, so that one press of Add has to make two
    // averages, each beside its own station's entry in key order.
    db.AddStation(2, "STATION B", "C");
    db.AddDays(2, 30);
    DataSources::Get().Add(kDailyTemperature, "TAM", {"STATION B"});
    test::PumpEvents();
    const std::string other = "DAILY_TEMPERATURE-|-TAM-|-STATION B";
    Select(plainKey);
    panel->sourceList->SetSelection(panel->IndexOfKey(other)); // as a Ctrl-click adds it
    AddAverage("30");
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{plainKey, plainKey + "-|-RAVG-30.00", other,
                                                                other + "-|-RAVG-30.00"}));
    // Throws away the notifications of adding, so that the count after Remove belongs to Remove
    // alone. It also delivers them, so the list holds all four entries before they are selected.
    counter->Delivered();
    for (unsigned i = 0; i < panel->sourceList->GetCount(); ++i)
        panel->sourceList->SetSelection(static_cast<int>(i));
    test::Click(panel->removeButton);
    EXPECT_EQ(counter->Delivered(), 1); // one recomputation for all of them
    EXPECT_TRUE(test::RegisteredKeys().empty());
}

TEST_F(ProcessingPanelTest, SummariesAreAddedToTheSelectedEntries)
{
    // One press of the summary button: what is selected, what is chosen, and the key that must be
    // registered afterwards.
    struct Case
    {
        std::string selected;
        int summary;
        // Item 0 is 1991-2020, item 1 is 1961-1990, and item 2 takes 30 years from the year in
        // normalFromSpin.
        int normal;    // item of normalChoice
        // 0 leaves the spin control as it is, for rows that do not use it.
        int firstYear; // for "30 years from"
        std::string added;
    };
    // Sixty years of daily values from 1961: enough for every normal period offered.
    db.AddStation(3, "LONG", "C");
    // 60 years of 365 days and 15 leap days make 21915, so the values end on 2020-12-31 and just
    // fill the latest normal period, 1991-2020.
    db.AddDays(3, 21915, 0.0, false, 2437300.5);
    const std::string longKey = "DAILY_TEMPERATURE-|-TAM-|-LONG";
    const std::string annual = longKey + "-|-ANNUAL";
    // Daily values are summarised first where the summary needs it: anomalies of a daily entry go
    // through monthly means, while those of annual means stay annual. A trend is taken over annual
    // means, so the last two rows lead to the same key from different selections.
    const Case cases[] = {
        {longKey, wxPanelProcessing::MONTHLY_MEANS, 0, 0, longKey + "-|-MONTHLY"},
        {longKey, wxPanelProcessing::ANNUAL_MEANS, 0, 0, annual},
        {longKey, wxPanelProcessing::WINTER_MEANS, 0, 0, longKey + "-|-DJF"},
        {longKey, wxPanelProcessing::AUTUMN_MEANS, 0, 0, longKey + "-|-SON"},
        {longKey, wxPanelProcessing::ANOMALIES, 0, 0, longKey + "-|-MONTHLY-|-ANOM-1991-2020"},
        {annual, wxPanelProcessing::ANOMALIES, 1, 0, annual + "-|-ANOM-1961-1990"},
        {annual, wxPanelProcessing::ANOMALIES, 2, 1971, annual + "-|-ANOM-1971-2000"},
        {annual, wxPanelProcessing::TREND, 0, 0, annual + "-|-TREND"},
        {longKey, wxPanelProcessing::TREND, 0, 0, annual + "-|-TREND"},
    };
    for (const Case& c : cases)
    {
        // Puts the registry back to the same two entries before each row. That is why a new
        // summary always gives three entries, and why the row that asks for annual means finds
        // them already there.
        DataSources::Get().Replace({{longKey, *DataSource::FromKey(longKey)}, {annual, *DataSource::FromKey(annual)}});
        test::PumpEvents();
        Select(c.selected);
        test::Choose(panel->summaryChoice, c.summary);
        test::Choose(panel->normalChoice, c.normal);
        EXPECT_EQ(panel->normalFromSpin->IsEnabled(), c.normal == 2);
        if (c.firstYear != 0)
            panel->normalFromSpin->SetValue(c.firstYear);
        if (c.added == annual)
        {
            // Already there: said, not added twice.
            wxString message;
            wxTEST_DIALOG(test::Click(panel->summaryButton), test::ExpectMessage(message));
            EXPECT_TRUE(message.Contains("It is already in the list.")) << message;
        }
        else
            test::Click(panel->summaryButton);
        test::PumpEvents();
        EXPECT_NE(DataSources::Get().Find(c.added), nullptr) << c.added;
        EXPECT_EQ(DataSources::Get().Sources().size(), c.added == annual ? 2u : 3u) << c.added;
        EXPECT_NE(panel->IndexOfKey(c.added), wxNOT_FOUND) << c.added;
    }

    // A running mean over years of the annual means.
    Select(annual);
    // This window counts values, not days: 5 over annual means spans five years, and the key says
    // RMEAN-5 rather than RAVG.
    panel->countSpin->SetValue(5);
    test::Click(panel->runningMeanButton);
    EXPECT_NE(DataSources::Get().Find(annual + "-|-RMEAN-5"), nullptr);

    // Once there, the same summary is not added again.
    Select(annual);
    wxString message;
    wxTEST_DIALOG(test::Click(panel->runningMeanButton), test::ExpectMessage(message));
    EXPECT_TRUE(message.Contains("It is already in the list.")) << message;
}

TEST_F(ProcessingPanelTest, ASummaryThatCannotBeComputedIsNotAddedAndSaysWhy)
{
    // STATION A has 30 days: no trend, no normal.
    struct Case
    {
        int summary;
        std::string why;
    };
    // Thirty days do not make up one whole year, so both messages count 0 years. The limits
    // differ: a trend wants 10 years with values, a normal 24 of its 30.
    const Case cases[] = {
        {wxPanelProcessing::TREND, "A trend needs 10 years with values; this one has 0."},
        {wxPanelProcessing::ANOMALIES, "1991-2020 needs 24 years with values; this station has 0, and no 30-year "
                                       "period it covers has enough."},
    };
    for (const Case& c : cases)
    {
        Select(plainKey);
        test::Choose(panel->summaryChoice, c.summary);
        test::Choose(panel->normalChoice, 0);
        wxString message;
        wxTEST_DIALOG(test::Click(panel->summaryButton), test::ExpectMessage(message));
        EXPECT_TRUE(message.Contains(c.why)) << message;
        EXPECT_TRUE(message.Contains(" was not added")) << message;
        EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{plainKey}) << "nothing empty was added";
    }
}

TEST_F(ProcessingPanelTest, EntriesASummaryDoesNotApplyToAreNamedAndLeftAsTheyAre)
{
    const std::string annual = plainKey + "-|-ANNUAL";
    // Recompute follows because Insert alone would not notify the panel, and the entry could then
    // not be selected in the list.
    DataSources::Get().Insert(*DataSource::FromKey(annual));
    DataSources::Get().Recompute();
    test::PumpEvents();
    Select(plainKey);
    panel->sourceList->SetSelection(panel->IndexOfKey(annual));
    wxString message;
    // Daily values take a running average in days, not a running mean of values.
    // The annual means of 30 days have no values to take a running mean of: said in a second box.
    wxString second;
    // The boxes come in this order. The first names the entries of the wrong kind, here the daily
    // one; the second explains why the annual entry, which is of the right kind, still gets
    // nothing.
    wxTEST_DIALOG(test::Click(panel->runningMeanButton), test::ExpectMessage(message), test::ExpectMessage(second));
    EXPECT_TRUE(message.Contains(" was not added everywhere\n\nIt cannot be added to:\n")) << message;
    EXPECT_TRUE(message.Contains(L"STATION A \u00B7 TAM daily mean\n")) << message;
    EXPECT_FALSE(message.Contains(L"annual means\n")) << message;
    EXPECT_TRUE(second.Contains("A running mean of 5 values needs that many in a row; there are none.")) << second;
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{plainKey, annual}));

    // A running average in days is for daily and monthly values only.
    test::PumpEvents();
    Select(annual);
    panel->daysText->ChangeValue("30");
    // The variable can be used again, because answering the box replaces its text rather than
    // adding to it.
    wxTEST_DIALOG(test::Click(panel->addButton), test::ExpectMessage(message));
    EXPECT_TRUE(message.Contains("annual means")) << message;
    EXPECT_EQ(test::RegisteredKeys().size(), 2u);
}

TEST_F(ProcessingPanelTest, ATrendIsListedWithItsFigures)
{
    db.AddStation(3, "LONG", "C");
    // 2000 to 2011 take 4383 days, so 12 times 366 leaves 9 days in 2012, too few for a year of
    // their own.
    db.AddDays(3, 12 * 366, 0.0, false, 2451544.5); // from 2000-01-01 (UTC), warming by a day's step
    const DataSource trend = *DataSource(kDailyTemperature, "TAM", "LONG").WithTrend();
    DataSources::Get().Insert(trend);
    DataSources::Get().Recompute();
    test::PumpEvents();
    const int index = panel->IndexOfKey(trend.Key());
    ASSERT_NE(index, wxNOT_FOUND);
    // About 3652 a decade, as the values grow by 1 a day; the exact figures are the store's to test.
    const std::string text = panel->sourceList->GetString(index).utf8_string();
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the name and the figure.
    EXPECT_EQ(text.rfind(trend.ReadableName() + " +365", 0), 0u) << text;
    // The literal is split after the degree sign's two UTF-8 bytes, because the C would otherwise
    // be read as another hex digit of the escape.
    EXPECT_NE(text.find("\xC2\xB0" "C/decade (95 %: +365"), std::string::npos) << text;
    EXPECT_NE(text.find(", p < 0.001; least squares +365"), std::string::npos) << text;
    ASSERT_EQ(DataSources::Get().SeriesCount(), 2u); // beside STATION A's
    // LONG sorts before STATION A, so its trend is the first series.
    EXPECT_EQ(DataSources::Get().Series()[0]->name(), text); // the legend says the same
}

} // namespace

namespace
{

// Walks one station through an index, the trend of that index and an index with a base period. An
// index belongs to a daily entry but reads the component it needs from the same station, so a TAN
// entry can carry an index on TAX.
TEST_F(ProcessingPanelTest, IndicesAreAddedToDailyEntriesWhoseStationHasTheirValues)
{
    // LONG: 12 years of days from 2000-01-01 (UTC), TAN = day - 10: 10 frost days in 2000 only.
    db.AddStation(3, "LONG", "C");
    db.AddDays(3, 12 * 366, 0.0, false, 2451544.5);
    db.AddStation(4, "MONTHS", "C");
    db.AddMonths(4, 24);
    const std::string longKey = "DAILY_TEMPERATURE-|-TAN-|-LONG";
    const std::string monthsKey = "MONTHLY_TEMPERATURE-|-TAM-|-MONTHS";
    DataSources::Get().Replace({{longKey, *DataSource::FromKey(longKey)}, {monthsKey, *DataSource::FromKey(monthsKey)}});
    test::PumpEvents();

    // Frost days: monthly values are not offered, nor a base period.
    test::Choose(panel->indexChoice, static_cast<int>(ClimateIndex::FD));
    EXPECT_FALSE(panel->periodChoice->IsEnabled());
    EXPECT_FALSE(panel->baseFromSpin->IsEnabled());
    EXPECT_NE(panel->indexChoice->GetToolTipText().Find("below 0"), wxNOT_FOUND);
    Select(longKey);
    // A monthly entry is selected as well: it cannot take the index and is named in the message,
    // while LONG gets its index from the same click.
    panel->sourceList->SetSelection(panel->IndexOfKey(monthsKey));
    wxString message;
    wxTEST_DIALOG(test::Click(panel->indexButton), test::ExpectMessage(message));
    EXPECT_TRUE(message.Contains(L"MONTHS \u00B7 TAM monthly mean")) << message;
    const std::string frost = longKey + "-|-ETCCDI-FD";
    ASSERT_NE(DataSources::Get().Find(frost), nullptr);
    const obTimeSeries* series = nullptr;
    for (const auto& one : DataSources::Get().Series())
        if (one->key() == frost)
            series = one.get();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(SeriesUnit(*series), "days");
    obPoint first;
    ASSERT_TRUE(series->point(0, first));
    // The first ten days hold -10 to -1. The eleventh is exactly 0, which is not below 0 and does
    // not count.
    EXPECT_EQ(first.y, 10.0);
    EXPECT_EQ(series->size(), 12u); // 2000 to 2011, each year complete

    // The frost days' trend in days per decade.
    test::PumpEvents();
    Select(frost);
    test::Choose(panel->summaryChoice, wxPanelProcessing::TREND);
    test::Click(panel->summaryButton);
    test::PumpEvents();
    const int trend = panel->IndexOfKey(frost + "-|-TREND");
    ASSERT_NE(trend, wxNOT_FOUND);
    EXPECT_NE(panel->sourceList->GetString(trend).Find(" days/decade"), wxNOT_FOUND)
        << panel->sourceList->GetString(trend);

    // Warm days over 1961-1990: LONG has no values then, and the message says so.
    test::Choose(panel->indexChoice, static_cast<int>(ClimateIndex::TX90p));
    EXPECT_TRUE(panel->periodChoice->IsEnabled());
    EXPECT_TRUE(panel->baseFromSpin->IsEnabled());
    // Item 1 asks for monthly values, which puts MONTHLY into the keys below. The choice stays for
    // the later clicks.
    test::Choose(panel->periodChoice, 1);
    Select(longKey);
    wxTEST_DIALOG(test::Click(panel->indexButton), test::ExpectMessage(message));
    EXPECT_TRUE(message.Contains("LONG: too few TAX values in 1961-1990")) << message;
    EXPECT_EQ(DataSources::Get().Find(longKey + "-|-ETCCDI-TX90P-MONTHLY-1961-1990"), nullptr);
    // A base inside the data is taken.
    panel->baseFromSpin->SetValue(2001);
    // Both years count, so 2001 to 2010 is ten years, the shortest base accepted. Ending in 2009
    // leaves nine.
    panel->baseToSpin->SetValue(2010);
    test::Click(panel->indexButton);
    test::PumpEvents();
    EXPECT_NE(DataSources::Get().Find(longKey + "-|-ETCCDI-TX90P-MONTHLY-2001-2010"), nullptr);
    // A base shorter than 10 years is refused before anything is added.
    panel->baseToSpin->SetValue(2009);
    wxTEST_DIALOG(test::Click(panel->indexButton), test::ExpectMessage(message));
    EXPECT_TRUE(message.Contains("at least 10 years")) << message;
}

} // namespace
