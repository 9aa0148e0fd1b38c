// The selection panel in a real window, against databases written through the store.

#include "ClimateDatabase.h"
#include "DataSources.h"
#include "NotificationCounter.h"
#include "RegisteredKeys.h"
#include "Simulate.h"
#include "StoredText.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlTransaction.h"
#include "support/GuiTest.h"
#include "wxPanelSelect.h"

#include <vector>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

namespace
{

// The kinds as std::string, so that they compare directly with the texts Items reads back.
const std::string daily = kDailyTemperature;
const std::string monthly = kMonthlyTemperature;
const std::string ostre = "\xD8STRE \xC3\xB8stre"; // capital as its Latin-1 byte, small letter as UTF-8
// A hex escape goes on for as long as hex digits follow. Here the S ends it; a letter from A to F
// would be swallowed, and the literal would have to be split.
const std::string ostfold = "\xD8STFOLD";

/// Expects one message box, answers OK and keeps its title and text for the test to check.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    // Lives outside the expectation, whose OnInvoked is const and so cannot store the texts in
    // plain members.
    struct Seen
    {
        wxString title;
        wxString message;
    };
    // Keeps a pointer, so the Seen object must outlive the expectation. The tests declare it just
    // before the click.
    explicit ExpectMessage(Seen& seen) : seen_(&seen) {}

protected:
    // Called in place of showing the dialog; the value returned is what the panel's code gets back
    // as the user's answer.
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        seen_->title = dialog->GetTitle();
        seen_->message = dialog->GetMessage();
        return wxID_OK;
    }

private:
    Seen* seen_;
};

// Reads a choice or a list from top to bottom as stored text. Order and duplicates are kept, so a
// comparison also checks the sorting and that nothing is listed twice.
std::vector<std::string> Items(const wxItemContainerImmutable* control)
{
    std::vector<std::string> items;
    for (unsigned i = 0; i < control->GetCount(); ++i)
        items.push_back(ToStored(control->GetString(i)));
    return items;
}

// The registry key of a source made from kind, component and station alone. Some tests add a
// source with two further arguments, which has a key of its own.
std::string Plain(const std::string& kind, const std::string& component, const std::string& station)
{
    return DataSource(kind, component, station).Key();
}

/// Stations of two counties: ALFA has both tables, BRAVO daily only, CHARLIE none, the two
/// TWIN stations share a name (so they are listed with their numbers); ØSTRE østre lives alone
/// in ØSTFOLD.
void FillStations(test::ClimateDatabase& db)
{
    // The second argument of AddDays is the number of values: the test with Norwegian letters
    // expects the five given to station 7 to come back as a series of five.
    db.AddStation(1, "ALFA", "AKERSHUS");
    db.AddDays(1, 5);
    db.AddMonths(1, 3);
    db.AddStation(2, "BRAVO", "AKERSHUS");
    db.AddDays(2, 5);
    db.AddStation(3, "CHARLIE", "AKERSHUS");
    db.AddStation(4, "TWIN", "AKERSHUS");
    db.AddStation(5, "TWIN", "AKERSHUS");
    db.AddDays(4, 5);
    db.AddDays(5, 5);
    db.AddStation(7, ostre, ostfold);
    db.AddDays(7, 5);
}

// Puts the panel alone in a frame, with a counter for the registry's notifications. A test calls
// UseDatabase for the usual stations, or fills a database of its own and calls Reload. The
// registry and the factory are shared by the whole program, so the destructor empties the one and
// closes the other.
class SelectPanelTest : public testing::Test
{
protected:
    SelectPanelTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "select");
        panel = new wxPanelSelect(frame, wxID_ANY);
        counter = new test::NotificationCounter(frame);
        // Reading the count also starts it anew, so what setting up the panel caused does not show
        // in a test's own count.
        counter->Delivered();
    }
    ~SelectPanelTest() override
    {
        // Destroy may put off the deletion, so the events are run at once. The frame and its panel
        // are then gone before the registry is cleared and the factory closed.
        frame->Destroy();
        test::PumpEvents();
        DataSources::Get().Clear();
        obFactory::instance().close();
    }
    void UseDatabase()
    {
        db = std::make_unique<test::ClimateDatabase>();
        FillStations(*db);
        // The panel was built before there was a database, so its lists are filled here. The
        // notifications this causes are dropped on the next line.
        panel->Reload();
        counter->Delivered();
    }
    /// Selects that one station, as a plain click does.
    void SelectStation(const std::string& name)
    {
        // The list allows several selections and SetSelection adds to them, so the old ones are
        // cleared first.
        panel->stationList->DeselectAll();
        // The true asks for an exact match; by default FindString ignores case.
        panel->stationList->SetSelection(panel->stationList->FindString(ToDisplay(name), true));
    }
    int SelectedStations() const
    {
        wxArrayInt selected;
        return panel->stationList->GetSelections(selected);
    }

    // Declared before the database, so the zone is set before a database is made and restored
    // after it is gone.
    test::ScopedTimeZone zone{"UTC"};
    std::unique_ptr<test::ClimateDatabase> db;
    // Plain pointers, because wxWidgets owns its windows: destroying the frame destroys its
    // children.
    wxFrame* frame;
    wxPanelSelect* panel;
    test::NotificationCounter* counter;
};

TEST_F(SelectPanelTest, WithoutADatabaseShowsTheMonthlyComponentsOnly)
{
    EXPECT_EQ(panel->GetName(), "id");
    // The order matters to the other tests, which choose by index: 0 is monthly and 1 daily.
    EXPECT_EQ(Items(panel->dataSourceChoice), (std::vector<std::string>{monthly, daily}));
    EXPECT_EQ(panel->dataSourceChoice->GetSelection(), 0);
    EXPECT_EQ(Items(panel->componentChoice),
              (std::vector<std::string>{"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"}));
    EXPECT_EQ(panel->componentChoice->GetStringSelection(), "TAM");
    EXPECT_EQ(panel->countyChoice->GetCount(), 0u);
    EXPECT_EQ(panel->stationList->GetCount(), 0u);
    EXPECT_TRUE(panel->hideNoDataCheck->GetValue());
    EXPECT_FALSE(panel->stickyCheck->GetValue());
    // The controls must be found by these window names too, besides the panel's members.
    for (const char* name : {"ID_CHOICE1", "ID_CHOICE2", "ID_CHOICE3", "ID_CHECKBOX1", "ID_CHECKBOX2",
                             "ID_LISTBOX1", "ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON3"})
        EXPECT_NE(panel->FindWindow(name), nullptr) << name;

    // Remove All still clears the registry; Add passes no station at all.
    DataSources::Get().Insert(DataSource(daily, "TAM", "ALFA"));
    // No station is selected and no message box is expected here, so the click must pass quietly.
    test::Click(panel->addButton);
    test::Click(panel->removeAllButton);
    EXPECT_TRUE(test::RegisteredKeys().empty());
}

TEST_F(SelectPanelTest, ReloadEmptiesTheRegistryNotifiesAndFillsTheLists)
{
    // UseDatabase is not called here, since it would reload the panel and drop the very
    // notifications this test counts.
    test::ClimateDatabase database;
    FillStations(database);
    // Index 4 is TAX, so the later check for TAM shows that Reload goes back to the first
    // component.
    test::Choose(panel->componentChoice, 4);
    DataSources::Get().Insert(DataSource(daily, "TAM", "ALFA"));
    panel->Reload();
    EXPECT_TRUE(test::RegisteredKeys().empty());
    EXPECT_EQ(counter->Delivered(), 2); // Clear with a database, then the panel's own
    EXPECT_EQ(Items(panel->countyChoice), (std::vector<std::string>{"AKERSHUS", ostfold}));
    EXPECT_EQ(panel->countyChoice->GetSelection(), 0);
    EXPECT_EQ(panel->componentChoice->GetStringSelection(), "TAM");
    EXPECT_EQ(Items(panel->stationList), std::vector<std::string>{"ALFA"}); // monthly tables only
    EXPECT_EQ(SelectedStations(), 0);
}

TEST_F(SelectPanelTest, ChangingTheKindRefillsComponentsAndStationsButRecomputesNothing)
{
    UseDatabase();
    // A monthly series that has to survive the switch to daily. The count is then reset, so that
    // the zero below speaks of the switch alone.
    DataSources::Get().Add(monthly, "TAM", {"ALFA"});
    counter->Delivered();

    test::Choose(panel->dataSourceChoice, 1);
    EXPECT_EQ(Items(panel->componentChoice), (std::vector<std::string>{"TAM", "TAN", "TAX"}));
    EXPECT_EQ(panel->componentChoice->GetStringSelection(), "TAM");
    EXPECT_EQ(Items(panel->stationList), (std::vector<std::string>{"ALFA", "BRAVO", "TWIN [MET 4]", "TWIN [MET 5]"}));
    EXPECT_EQ(counter->Delivered(), 0);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{Plain(monthly, "TAM", "ALFA")});

    // A component chosen by its index in the monthly list, and the daily one that must be selected
    // after the switch; empty means none.
    struct Case
    {
        int monthlyComponent;
        wxString dailySelection;
    };
    // Components carry over by name, not by index. TAMA, TANM and TAXM (1, 3 and 5) have no daily
    // counterpart and leave nothing selected. TAN moves from index 2 to 1 and TAX from 4 to 2.
    const Case cases[] = {{1, ""}, {3, ""}, {5, ""}, {2, "TAN"}, {4, "TAX"}};
    for (const Case& c : cases)
    {
        test::Choose(panel->dataSourceChoice, 0);
            // SetSelection sends no event, so the panel first meets this component when the kind
            // changes on the next line.
            panel->componentChoice->SetSelection(c.monthlyComponent);
        test::Choose(panel->dataSourceChoice, 1);
        EXPECT_EQ(panel->componentChoice->GetStringSelection(), c.dailySelection) << c.monthlyComponent;
        EXPECT_EQ(panel->componentChoice->GetSelection() == wxNOT_FOUND, c.dailySelection.empty());
    }
}

TEST_F(SelectPanelTest, UncheckingHideListsEveryStationOfTheCountyOnce)
{
    UseDatabase();
    // CHARLIE has no values and appears once the filter is off. ALFA has both tables and must
    // still be listed once.
    test::Toggle(panel->hideNoDataCheck, false);
    EXPECT_EQ(Items(panel->stationList),
              (std::vector<std::string>{"ALFA", "BRAVO", "CHARLIE", "TWIN [MET 4]", "TWIN [MET 5]"}));
    test::Toggle(panel->hideNoDataCheck, true);
    EXPECT_EQ(Items(panel->stationList), std::vector<std::string>{"ALFA"});
}

TEST_F(SelectPanelTest, AddingStationsWithoutDataNamesThemAndAddsNothing)
{
    UseDatabase();
    // With the filter on, the stations without data would not be in the list to be selected.
    test::Toggle(panel->hideNoDataCheck, false);
    struct Case
    {
        int kind;
        const char* station;
        const char* title;
    };
    // BRAVO has daily values but no monthly ones, so it is the chosen kind that counts. The TWIN
    // case shows that the name is reported with its number, as it stands in the list.
    const Case cases[] = {
        {0, "CHARLIE", "No MONTHLY_TEMPERATURE data for station(s): "},
        {0, "BRAVO", "No MONTHLY_TEMPERATURE data for station(s): "},
        {1, "CHARLIE", "No DAILY_TEMPERATURE data for station(s): "},
        {0, "TWIN [MET 4]", "No MONTHLY_TEMPERATURE data for station(s): "}, // one of two of that name
    };
    for (const Case& c : cases)
    {
        test::Choose(panel->dataSourceChoice, c.kind);
        // Comes after the kind is chosen, because that refills the list.
        SelectStation(c.station);
        ExpectMessage::Seen seen;
        // Performs the click and fails the test if the expected message box does not come up.
        wxTEST_DIALOG(test::Click(panel->addButton), ExpectMessage(seen));
        EXPECT_EQ(seen.title, c.title);
        // The stations stand in the message one to a line, the last with a line break too.
        EXPECT_EQ(seen.message, wxString(c.station) + "\n");
        EXPECT_TRUE(test::RegisteredKeys().empty()) << c.station;
    }
}

TEST_F(SelectPanelTest, AddAndRemoveWorkOnTheChosenKindComponentAndStation)
{
    UseDatabase();
    test::Choose(panel->dataSourceChoice, 1);
    // Index 2 of the daily components is TAX. No event is sent, so the Add button must read the
    // choice when it is clicked.
    panel->componentChoice->SetSelection(2);
    SelectStation("BRAVO");
    test::Click(panel->addButton);
    SelectStation("ALFA");
    test::Click(panel->addButton);
    // BRAVO was added first, yet ALFA comes first: the keys are listed in sorted order, not in
    // order of arrival.
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{Plain(daily, "TAX", "ALFA"), Plain(daily, "TAX", "BRAVO")}));
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u);

    // A second source for the same kind, component and station, but with another key. ALFA is
    // still selected, and Remove must take the plain entry and leave this one.
    DataSources::Get().Insert(DataSource(daily, "TAX", "ALFA", true, 2));
    test::Click(panel->removeButton);
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{DataSource(daily, "TAX", "ALFA", true, 2).Key(),
                                        Plain(daily, "TAX", "BRAVO")}));
    test::Click(panel->removeAllButton);
    EXPECT_TRUE(test::RegisteredKeys().empty());
}

TEST_F(SelectPanelTest, TheChosenCountyOutlivesARefillWhileItExists)
{
    UseDatabase();
    // Index 1 is ØSTFOLD. A refill that falls back to the first county would end on AKERSHUS.
    test::Choose(panel->countyChoice, 1);
    panel->FillAll();
    EXPECT_EQ(ToStored(panel->countyChoice->GetStringSelection()), ostfold);

    // Another database without that county; the old one closes first.
    db.reset();
    // The assignment alone would build the new database before it destroyed the old one, hence the
    // reset before it.
    db = std::make_unique<test::ClimateDatabase>();
    db->AddStation(1, "ALFA", "AKERSHUS");
    panel->FillCounties();
    EXPECT_EQ(Items(panel->countyChoice), std::vector<std::string>{"AKERSHUS"});
    // With the chosen county gone, nothing is selected; the panel does not move on to another
    // county by itself.
    EXPECT_EQ(panel->countyChoice->GetSelection(), wxNOT_FOUND);
}

TEST_F(SelectPanelTest, CountiesDifferingOnlyInCaseKeepTheExactOne)
{
    db = std::make_unique<test::ClimateDatabase>();
    db->AddStation(1, "ALFA", "Lund");
    db->AddStation(2, "BRAVO", "LUND");
    panel->Reload();
    test::Choose(panel->countyChoice, 1); // byte order: "LUND" before "Lund"
    // The refill has to find the county by an exact match. A search that ignores case would stop
    // at "LUND", the first entry.
    panel->FillCounties();
    EXPECT_EQ(panel->countyChoice->GetStringSelection(), "Lund");
}

TEST_F(SelectPanelTest, DoubleClickReplacesTheChartUnlessSticky)
{
    UseDatabase();
    test::Choose(panel->dataSourceChoice, 1);
    const std::string alfa = Plain(daily, "TAM", "ALFA");
    const std::string bravo = Plain(daily, "TAM", "BRAVO");
    // The chart starts with a source of another kind and a variant of the daily one, neither of
    // which may outlast a double click without Sticky.
    DataSources::Get().Add(monthly, "TAM", {"ALFA"});
    DataSources::Get().Insert(DataSource(daily, "TAM", "ALFA", true, 2));

    test::DoubleClick(panel->stationList, 0);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{alfa});
    // A second double click on the same station replaces it with itself; it does not take it off
    // the chart.
    test::DoubleClick(panel->stationList, 0);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{alfa});

    test::Toggle(panel->stickyCheck, true);
    // With Sticky on, a double click toggles its station and leaves the others: BRAVO comes, goes,
    // and with the last two clicks comes and goes again.
    test::DoubleClick(panel->stationList, 1);
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{alfa, bravo}));
    test::DoubleClick(panel->stationList, 1);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{alfa});
    test::DoubleClick(panel->stationList, 1);
    test::DoubleClick(panel->stationList, 1);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{alfa});
}

TEST_F(SelectPanelTest, ANonStickyDoubleClickOnAStationWithoutDataStillClears)
{
    UseDatabase();
    DataSources::Get().Add(monthly, "TAM", {"ALFA"});
    test::Toggle(panel->hideNoDataCheck, false);
    ExpectMessage::Seen seen;
    // Index 2 is CHARLIE, since the unfiltered list starts with ALFA and BRAVO. The old series is
    // gone although nothing takes its place.
    wxTEST_DIALOG(test::DoubleClick(panel->stationList, 2), ExpectMessage(seen));
    EXPECT_EQ(seen.message, "CHARLIE\n");
    EXPECT_TRUE(test::RegisteredKeys().empty());
}

TEST_F(SelectPanelTest, AStationWithNorwegianLettersShowsIsSelectedAndGetsItsSeries)
{
    UseDatabase();
    // Station 7 has daily values alone, so with the monthly kind its county would list nothing.
    test::Choose(panel->dataSourceChoice, 1);
    test::Choose(panel->countyChoice, 1);
    EXPECT_EQ(panel->countyChoice->GetStringSelection(), wxString(L"\u00D8STFOLD"));
    ASSERT_EQ(panel->stationList->GetCount(), 1u);
    // The name mixes both encodings, a single Latin-1 byte and a UTF-8 pair, and both letters must
    // show properly.
    EXPECT_EQ(panel->stationList->GetString(0), wxString(L"\u00D8STRE \u00F8stre"));
    panel->stationList->SetSelection(0);
    // The panel hands back the bytes as stored, not a fresh encoding of the text on display,
    // because the database is searched with them.
    EXPECT_EQ(panel->GetSelectedStations(), std::set<std::string>{ostre});
    test::Click(panel->addButton);
    EXPECT_EQ(test::RegisteredKeys(), std::vector<std::string>{Plain(daily, "TAM", ostre)});
    ASSERT_EQ(DataSources::Get().SeriesCount(), 1u);
    // All five daily values arrived, so the stored name was matched when the series was read.
    EXPECT_EQ(DataSources::Get().Series()[0]->size(), 5u);
}


TEST_F(SelectPanelTest, SeveralStationsAtOnceAndAllOfTheCounty)
{
    UseDatabase();
    test::Choose(panel->dataSourceChoice, 1);
    ASSERT_EQ(Items(panel->stationList), (std::vector<std::string>{"ALFA", "BRAVO", "TWIN [MET 4]", "TWIN [MET 5]"}));
    panel->stationList->SetSelection(0);
    // The first selection stays, since SetSelection adds to it in a list that allows several.
    panel->stationList->SetSelection(1); // as a Ctrl-click adds it
    test::Click(panel->addButton);
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{Plain(daily, "TAM", "ALFA"), Plain(daily, "TAM", "BRAVO")}));
    EXPECT_EQ(DataSources::Get().SeriesCount(), 2u);
    test::Click(panel->removeButton);
    EXPECT_TRUE(test::RegisteredKeys().empty());

    // Ctrl+A selects the whole list.
    wxKeyEvent ctrlA(wxEVT_KEY_DOWN);
    ctrlA.m_keyCode = 'A';
    ctrlA.m_controlDown = true;
    ctrlA.SetEventObject(panel->stationList);
    // The key event goes directly to the list, so the test does not depend on the keyboard focus.
    panel->stationList->ProcessWindowEvent(ctrlA);
    EXPECT_EQ(SelectedStations(), 4);

    // Add all takes every listed station, whatever is selected; the two TWIN stations each
    // have their own entry and series.
    panel->stationList->DeselectAll();
    // Nothing is selected at this point, so the stations must come from the list itself.
    test::Click(panel->addAllButton);
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{Plain(daily, "TAM", "ALFA"), Plain(daily, "TAM", "BRAVO"),
                                        Plain(daily, "TAM", "TWIN [MET 4]"), Plain(daily, "TAM", "TWIN [MET 5]")}));
    EXPECT_EQ(DataSources::Get().SeriesCount(), 4u);
}

TEST_F(SelectPanelTest, CountiesAndStationsInNorwegianOrder)
{
    db = std::make_unique<test::ClimateDatabase>();
    const std::string aeroy = "\xC6R\xD8Y";        // ÆRØY with the stored Latin-1 capitals
    const std::string aase = "\xC3\x85SE";         // ÅSE in UTF-8
    const std::string ost = "\xC3\x98st";          // Øst
    int stno = 1;
    // Names in mixed order, case and encoding, so that neither the order of insertion nor plain
    // byte order gives the expected list.
    for (const std::string& name : {std::string("ZETA"), aeroy, aase, std::string("alfa"), ost})
    {
        db->AddStation(stno, name, "\xC5SNES");
        // The station number moves on after its second use, so a station and its values share one
        // number.
        db->AddMonths(stno++, 1);
    }
    db->AddStation(stno, "X", "agder");
    db->AddMonths(stno++, 1);
    db->AddStation(stno, "Y", "\xD8STFOLD");
    db->AddMonths(stno++, 1);
    panel->Reload();
    // The Norwegian alphabet ends in Æ, Ø, Å. By bytes, Å (C5) would come before Ø (D8), and the
    // capitals before "agder".
    EXPECT_EQ(Items(panel->countyChoice), (std::vector<std::string>{"agder", "\xD8STFOLD", "\xC5SNES"}));
    test::Choose(panel->countyChoice, 2);
    // Items() reads the display texts back, with the capitals as single bytes.
    EXPECT_EQ(Items(panel->stationList), (std::vector<std::string>{"alfa", "ZETA", aeroy, "\xD8st", "\xC5SE"}));
    // Index 3 is Øst. Its display text reads back with the single byte D8, while the database
    // holds C3 98, so the panel must remember the stored name for each entry.
    panel->stationList->SetSelection(3);
    EXPECT_EQ(panel->GetSelectedStations(), std::set<std::string>{ost}); // as stored
}

// A thousand stations in twenty counties, every second one with monthly values and every
// third with daily ones: each county lists exactly its stations that have the chosen kind.
TEST_F(SelectPanelTest, AThousandStationsFillTheListsByCountyAndKind)
{
    db = std::make_unique<test::ClimateDatabase>();
    // Adding 100 here and 1000 below gives numbers of equal length, so sorting by text is also
    // sorting by number: COUNTY 100 to 119 and STATION 1000 to 1999.
    const auto county = [](int station) { return "COUNTY " + std::to_string(100 + station % 20); };
    const auto name = [](int station) { return "STATION " + std::to_string(1000 + station); };
    {
        // One transaction for the lot: a thousand of them would take the test's time.
        sqlDatabase* open = obFactory::instance().database();
        // Lives in an inner block, so the transaction is over before Reload reads the tables.
        sqlTransaction writes(open);
        for (int station = 0; station < 1000; ++station)
        {
            obStationValues values;
            // Station numbers start at 1 while the loop starts at 0, so the values below are
            // stored under station + 1 as well.
            values.stno = station + 1;
            values.name = name(station);
            values.county = county(station);
            ASSERT_TRUE(obStation(open).save_values(values, false));
            // Even stations get one monthly row and multiples of three one daily row. One row is
            // enough for a station to count as having data, and multiples of six have both kinds.
            if (station % 2 == 0)
                obTempMon(open, station + 1).save_values(obTempMonValues{test::kFirstDay, 1, 2, 3, 4, 5, 6}, false);
            if (station % 3 == 0)
                obTempDay(open, station + 1).save_values(obTempDayValues{test::kFirstDay, 1, 2, 3}, false);
        }
    }
    panel->Reload();
    std::vector<std::string> counties;
    for (int c = 0; c < 20; ++c)
        counties.push_back(county(c));
    EXPECT_EQ(Items(panel->countyChoice), counties);
    // The first, the last and one county between them. In this numbering a county's index is also
    // the remainder its stations leave when divided by 20.
    for (const int chosen : {0, 7, 19})
    {
        test::Choose(panel->countyChoice, chosen);
        for (const int kind : {0, 1}) // monthly, daily
        {
            test::Choose(panel->dataSourceChoice, kind);
            std::vector<std::string> expected;
            // Walks through the county's stations in steps of 20. For county 7 these are 7, 27, 47
            // and so on, all odd, so the monthly list must be empty, while the daily one holds 27,
            // 87, 147 and on up to 987.
            for (int station = chosen; station < 1000; station += 20)
                if (station % (kind == 0 ? 2 : 3) == 0)
                    expected.push_back(name(station));
            EXPECT_EQ(Items(panel->stationList), expected) << counties[chosen] << ", kind " << kind;
        }
    }
}

TEST_F(SelectPanelTest, ACountyOfALoneLatin1SmallLetterListsItsStations)
{
    // Made elsewhere: "ø" as the single byte F8, which reads back as UTF-8 once displayed.
    db = std::make_unique<test::ClimateDatabase>();
    // The whole county name is one byte that is not valid UTF-8 by itself. Its display text turns
    // into two bytes when encoded, so looking up the county by that text would find no stations.
    db->AddStation(1, "ALFA", "\xF8");
    db->AddMonths(1, 2);
    panel->Reload();
    ASSERT_EQ(panel->countyChoice->GetCount(), 1u);
    EXPECT_EQ(panel->countyChoice->GetString(0), wxString(L"\u00F8"));
    EXPECT_EQ(Items(panel->stationList), std::vector<std::string>{"ALFA"});
    panel->stationList->SetSelection(0);
    test::Click(panel->addButton);
    // The station's series was read as well, so the odd county name does not stop Add either.
    EXPECT_EQ(DataSources::Get().SeriesCount(), 1u);
}

TEST_F(SelectPanelTest, TheChosenComponentShowsItsMeaning)
{
    const std::pair<int, const char*> monthlyCases[] = {
        {0, "TAM = mean"},    {1, "TAMA = deviation from normal"}, {2, "TAN = lowest"},
        {3, "TANM = lowest minimum"}, {4, "TAX = highest"},        {5, "TAXM = highest maximum"},
    };
    // The meaning is there from the start, before any choice has sent an event.
    EXPECT_EQ(panel->componentMeaning->GetLabel(), "TAM = mean");
    for (const auto& [index, meaning] : monthlyCases)
    {
        test::Choose(panel->componentChoice, index);
        EXPECT_EQ(panel->componentMeaning->GetLabel(), meaning);
    }
    // The loop ends on TAXM, so the switch to daily leaves no component selected, and the old
    // meaning must go with it.
    test::Choose(panel->dataSourceChoice, 1); // TAXM is not a daily component
    EXPECT_EQ(panel->componentMeaning->GetLabel(), "");
}

} // namespace
