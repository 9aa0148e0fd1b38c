// The registry against a real database: series read per entry, notifications queued to
// listening windows, and the entries that give no series.

#include "ClimateDatabase.h"
#include "DataSources.h"
#include "NotificationCounter.h"
#include "obTimeSeries.h"
#include "support/GuiTest.h"

#include <chrono>
#include <memory>
#include <set>
#include <optional>
#include <vector>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{

// Puts entries into the registry, lets it read a database made for the test, and checks the
// resulting series and the notifications. Insert only stores an entry, so it needs a Recompute
// after it; Add, Remove and Replace recompute by themselves. Notifications are queued to the
// listening windows and counted once events are pumped. The registry is shared by the whole
// process and is cleared after each test. The database is a local of the test, so it must be
// created before the first recomputation and is gone when the fixture clears the registry.
const std::string daily = kDailyTemperature;
const std::string monthly = kMonthlyTemperature;

// Keeps the values and drops the days, for tests where only the column read matters.
std::vector<double> Values(const obTimeSeries& series)
{
    std::vector<double> values;
    for (const obPoint& point : series)
        values.push_back(point.y);
    return values;
}

std::vector<std::string> SeriesNames()
{
    std::vector<std::string> names;
    for (const auto& series : DataSources::Get().Series())
        names.push_back(series->name());
    return names;
}

// Offers the shared registry and one listening window, but no database: a test opens its own, and
// one of them checks what happens without any.
class RegistryTest : public testing::Test
{
protected:
    // The frame is declared before the listener and so is built first, as the listener needs it
    // for a parent.
    RegistryTest()
        : frame(new wxFrame(nullptr, wxID_ANY, "registry")), listener(new test::NotificationCounter(frame))
    {
    }
    ~RegistryTest() override
    {
        DataSources::Get().Clear();
        frame->Destroy();
        test::PumpEvents();
    }
    int Delivered() { return listener->Delivered(); }

    test::ScopedTimeZone zone{"UTC"};
    DataSources& registry = DataSources::Get();
    wxFrame* frame;
    test::NotificationCounter* listener;
};

// No database is opened here on purpose. The entry is accepted, but there is nothing to compute
// from, so no series appears and no window is told.
TEST_F(RegistryTest, WithoutADatabaseRecomputeTellsNoOne)
{
    registry.Recompute();
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(Delivered(), 0);
    EXPECT_EQ(registry.SeriesCount(), 0u);
}

// The counterpart of the test above: with a database open, a recomputation notifies even when
// there is no entry, so that windows can show an empty state.
TEST_F(RegistryTest, AnEmptyRegistryWithADatabaseStillNotifiesOnce)
{
    test::ClimateDatabase db;
    registry.Recompute();
    EXPECT_EQ(registry.SeriesCount(), 0u);
    EXPECT_EQ(Delivered(), 1);
}

/// What was on screen when the registry queued its notification to a window.
class NotificationWitness : public wxEvtHandler
{
public:
    int queued = 0;
    bool hourglass = false;
    bool busyMessage = false;

    // Looks at the screen at the moment of queuing. When the event is delivered the recomputation
    // is over and its busy signs are gone, so a normal event handler would come too late.
    // QueueEvent takes ownership of the event; as this one passes it to nobody, it has to delete
    // it.
    void QueueEvent(wxEvent* event) override
    {
        ++queued;
        hourglass = wxIsBusy();
        // Searches every top-level window, so it does not matter which one holds the notice. Once
        // found, the text stays found for the rest of the loop.
        for (wxWindow* window : wxTopLevelWindows)
            busyMessage = busyMessage || Shows(window, "Please wait, computing ... ");
        delete event;
    }

private:
    // Looks at the window itself and then at its children, however deep, and stops at the first
    // static text with exactly this label.
    static bool Shows(wxWindow* window, const wxString& text)
    {
        if (dynamic_cast<wxStaticTextBase*>(window) && window->GetLabel() == text)
            return true;
        for (wxWindow* child : window->GetChildren())
            if (Shows(child, text))
                return true;
        return false;
    }
};

/// A clock that moves on by `step` every time the registry reads it, for the life of the object.
class SteppingClock
{
public:
    explicit SteppingClock(std::chrono::milliseconds step)
    {
        // The time is moved on before it is returned, so two readings in a row differ by exactly
        // one step. The function holds a pointer to this object, which is why the destructor takes
        // it out again and why copying is ruled out.
        DataSources::SetClock([this, step] { return now += step; });
    }
    ~SteppingClock() { DataSources::SetClock(nullptr); }
    SteppingClock(const SteppingClock&) = delete;
    SteppingClock& operator=(const SteppingClock&) = delete;

private:
    // Starts at the clock's zero point. Only differences between readings matter, so the starting
    // time is of no consequence.
    std::chrono::steady_clock::time_point now;
};

TEST_F(RegistryTest, RecomputeTellsItsListenersWhileTheHourglassAndBusyMessageShow)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 3);
    auto* window = new wxWindow(frame, wxID_ANY);
    NotificationWitness witness;
    // The witness sits in front of the window's own handler and gets the event queued to that
    // window.
    window->PushEventHandler(&witness);
    registry.AddListener(window);

    // Reading the table takes longer than the registry waits before it shows it is busy.
    const SteppingClock slow(std::chrono::milliseconds(300));
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(witness.queued, 1);
    EXPECT_TRUE(witness.hourglass);
    EXPECT_TRUE(witness.busyMessage);
    EXPECT_FALSE(wxIsBusy()) << "the hourglass ends with the recomputation";

    // The witness lives on the stack, so it must leave the window before it goes out of scope. The
    // window stops listening first, so no notification comes in between.
    registry.RemoveListener(window);
    window->PopEventHandler();
}

// The clock moves on by `step` when the work starts and after each entry: the box and the
// hourglass show once the work has taken longer than a quarter of a second, never before.
TEST_F(RegistryTest, TheBusyNoticeWaitsAQuarterOfASecond)
{
    test::ClimateDatabase db;
    for (int station = 1; station <= 3; ++station)
    {
        db.AddStation(station, std::string(1, static_cast<char>('A' + station - 1)), "C");
        db.AddDays(station, 3);
    }
    // With one step per entry, the time taken is the step times the number of stations: two reads
    // of 100 ms make 200 and stay quiet, three make 300 and show the notice. 250 against 251 fixes
    // the limit as more than a quarter of a second. Without entries there is no step to count.
    const struct
    {
        const char* what;
        int stepMs;
        std::set<std::string> stations;
        bool shown;
    } cases[] = {
        {"instant work", 0, {"A", "B", "C"}, false},
        {"one quick read", 100, {"A"}, false},
        {"exactly a quarter of a second", 250, {"A"}, false},
        {"one slow read", 251, {"A"}, true},
        {"two quick reads", 100, {"A", "B"}, false},
        {"three quick reads that add up", 100, {"A", "B", "C"}, true},
        {"no entries however slow the clock", 1000, {}, false},
    };
    auto* window = new wxWindow(frame, wxID_ANY);
    registry.AddListener(window);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        registry.Clear();
        // Clear queues a notification as well. Pumping here, before the witness is in place, keeps
        // it out of the case's count.
        test::PumpEvents(); // the box of a case before is gone
        NotificationWitness witness;
        window->PushEventHandler(&witness);
        {
            // The block ends the stepping clock right after Add, so that nothing else in the test
            // runs on it.
            const SteppingClock clock{std::chrono::milliseconds(c.stepMs)};
            registry.Add(daily, "TAM", c.stations);
        }
        window->PopEventHandler();
        EXPECT_EQ(witness.queued, 1);
        EXPECT_EQ(witness.hourglass, c.shown);
        EXPECT_EQ(witness.busyMessage, c.shown);
        EXPECT_FALSE(wxIsBusy());
    }
    registry.RemoveListener(window);
}

TEST_F(RegistryTest, APlainEntrysSeriesIsTheTableAsReadSharedWithWhatIsMadeFromIt)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 40);
    const DataSource a(daily, "TAM", "A");
    // The average is registered first, before the plain entry is asked for, so the table has
    // already been read when the plain series is wanted.
    registry.Insert(*a.WithRunningAverage(10));
    registry.Add(daily, "TAM", {"A"});
    ASSERT_EQ(registry.SeriesCount(), 2u);
    const std::shared_ptr<const obTimeSeries> plain = registry.Series()[0];
    EXPECT_EQ(plain->key(), a.Key());
    // Held by the entry and by the kept table it was read from: one copy of the points.
    EXPECT_EQ(plain.use_count(), 3);
    // The local variable keeps the old series alive while its entry is gone. An equal pointer
    // afterwards therefore means the same object, not a new one at a reused address.
    registry.RemoveSource(a.Key());
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(registry.Series()[0], plain) << "the kept table serves the entry again, unread";
}

TEST_F(RegistryTest, NotificationsArriveOnlyAfterTheHandlerReturnsAndStopWhenRemoved)
{
    test::ClimateDatabase db;
    registry.NotifyListeners();
    // Seen does not pump events, so it shows that the notification is still waiting; Delivered
    // then lets it through.
    EXPECT_EQ(listener->Seen(), 0);
    EXPECT_EQ(Delivered(), 1);

    // The fixture's listener is already registered, and adding it again must not make it receive
    // two notifications.
    registry.AddListener(listener); // held once
    registry.NotifyListeners();
    EXPECT_EQ(Delivered(), 1);

    registry.RemoveListener(listener);
    registry.Recompute();
    EXPECT_EQ(Delivered(), 0);
    // Restores what the fixture set up, with the listener registered.
    registry.AddListener(listener);
}

TEST_F(RegistryTest, EachComponentReadsItsOwnColumn)
{
    test::ClimateDatabase db;
    db.AddStation(100, "A", "C");
    // Days count up from the given value in TAM, with TAN 10 below and TAX 10 above. Months start
    // at 100 and each column lies 1 above the one before. No two columns hold the same numbers, so
    // reading the wrong one cannot go unnoticed.
    db.AddDays(100, 3, 0.0);
    db.AddMonths(100, 2, 100.0);
    struct Case
    {
        const std::string& kind;
        const char* component;
        std::vector<double> values;
    };
    const Case cases[] = {
        {daily, "TAM", {0, 1, 2}},     {daily, "TAN", {-10, -9, -8}}, {daily, "TAX", {10, 11, 12}},
        {monthly, "TAM", {100, 101}},  {monthly, "TAMA", {101, 102}}, {monthly, "TAN", {102, 103}},
        {monthly, "TANM", {103, 104}}, {monthly, "TAX", {104, 105}},  {monthly, "TAXM", {105, 106}},
    };
    for (const Case& c : cases)
    {
        registry.Clear();
        registry.Add(c.kind, c.component, {"A"});
        ASSERT_EQ(registry.SeriesCount(), 1u) << c.kind << " " << c.component;
        EXPECT_EQ(registry.Series()[0]->name(), "A: " + c.kind + "--" + c.component);
        EXPECT_EQ(Values(*registry.Series()[0]), c.values) << c.kind << " " << c.component;
        // Each series carries its entry and breaks by its own kind, whatever else is shown.
        EXPECT_EQ(registry.Series()[0]->key(), DataSource(c.kind, c.component, "A").Key());
        // The longest step that still joins two points depends on the kind: 32 days is just over
        // the longest month, and 1.1 just over one day.
        EXPECT_DOUBLE_EQ(registry.Series()[0]->max_gap(), c.kind == monthly ? 32.0 : 1.1);
    }
    registry.Clear();
    // An average must carry its own key, with the window in it, and not that of the plain entry it
    // is made from.
    registry.Insert(DataSource(daily, "TAM", "A", true, 2.0));
    registry.Recompute();
    ASSERT_EQ(registry.SeriesCount(), 1u);
    EXPECT_EQ(registry.Series()[0]->key(), DataSource(daily, "TAM", "A", true, 2.0).Key());
}

// An entry is a wish to show something and stays registered when nothing can be read for it.
// Having a table and giving a series are different questions: MISSING has a table but no values,
// so HasData says yes while no series is made.
TEST_F(RegistryTest, EntriesWithoutDataStayRegisteredWithoutASeries)
{
    test::ClimateDatabase db;
    db.AddStation(1, "DAYS", "C");
    db.AddDays(1, 5);
    db.AddStation(2, "MISSING", "C");
    db.AddDays(2, 5, 0.0, true);
    db.AddStation(3, "TWIN", "C");
    // Two stations share one name. The name alone cannot tell which is meant, so neither is read.
    db.AddStation(4, "TWIN", "C");
    db.AddDays(3, 5);
    db.AddDays(4, 5);

    registry.Add(daily, "TAMA", {"DAYS"});   // no such daily component
    registry.Add(daily, "", {"DAYS"});       // no component chosen
    registry.Add(monthly, "TAM", {"DAYS"});  // no monthly table
    registry.Add("HOURLY", "TAM", {"DAYS"}); // unknown kind
    registry.Add(daily, "TAM", {"MISSING", "TWIN", "NOBODY"});
    EXPECT_EQ(registry.Sources().size(), 7u);
    EXPECT_EQ(registry.SeriesCount(), 0u);
    // One for each call to Add, not one for each entry: the last call registers three stations and
    // notifies once.
    EXPECT_EQ(Delivered(), 5);

    struct Case
    {
        const std::string kind;
        const char* station;
        bool hasData;
    };
    const Case cases[] = {
        {daily, "DAYS", true},     {monthly, "DAYS", false},
        {"HOURLY", "DAYS", false}, {daily, "MISSING", true}, // a table of missing values is still a table
        {daily, "TWIN", false},    {daily, "NOBODY", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.HasData(c.kind, c.station), c.hasData) << c.kind << " " << c.station;
}

TEST_F(RegistryTest, SeriesFollowKeyOrderWithAveragesBesideTheirPlainSeries)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 40);
    db.AddMonths(1, 3);
    // Inserted out of order on purpose. The series come in key order, where a plain key precedes
    // the longer key that starts with it, and DAILY precedes MONTHLY.
    registry.Insert(DataSource(monthly, "TAM", "A"));
    registry.Insert(DataSource(daily, "TAM", "A", true, 10));
    registry.Insert(DataSource(daily, "TAM", "A"));
    registry.Recompute();
    EXPECT_EQ(SeriesNames(),
              (std::vector<std::string>{"A: DAILY_TEMPERATURE--TAM", "A: DAILY_TEMPERATURE--TAM-RAVG-10",
                                        "A: MONTHLY_TEMPERATURE--TAM"}));
    ASSERT_EQ(registry.SeriesCount(), 3u);
    EXPECT_EQ(registry.Series()[0]->size(), 40u);
    // A 10-day window first covers enough days at the 11th point; one average per point after.
    EXPECT_EQ(registry.Series()[1]->size(), 30u);
}

// A window that covers no time must end in an empty series. The check on the notification shows
// that the recomputation came to its end.
TEST_F(RegistryTest, WindowsOfZeroOrLessGiveNoAveragedPointsAndDoNotHang)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 20);
    registry.Insert(DataSource(daily, "TAM", "A", true, 0));
    registry.Insert(DataSource(daily, "TAM", "A", true, -30));
    registry.Recompute();
    for (const auto& series : registry.Series())
        EXPECT_EQ(series->size(), 0u) << series->name();
    EXPECT_EQ(Delivered(), 1);
}

TEST_F(RegistryTest, AStationWithNorwegianLettersIsFoundByItsStoredBytes)
{
    test::ClimateDatabase db;
    // The two encodings in one name make sure that it is passed on byte for byte: converting it
    // either way would change one of the letters, and the station would not be found.
    const std::string name = "\xD8STRE \xC3\xB8stre"; // capital as its Latin-1 byte, small letter as UTF-8
    db.AddStation(7, name, "\xC3\x98stfold");
    db.AddDays(7, 4);
    EXPECT_TRUE(registry.HasData(daily, name));
    registry.Add(daily, "TAX", {name});
    ASSERT_EQ(registry.SeriesCount(), 1u);
    EXPECT_EQ(registry.Series()[0]->name(), name + ": DAILY_TEMPERATURE--TAX");
    EXPECT_EQ(registry.Series()[0]->size(), 4u);
}

TEST_F(RegistryTest, ClearDropsEveryEntryAndSeries)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 3);
    registry.Add(daily, "TAM", {"A"});
    ASSERT_EQ(registry.SeriesCount(), 1u);
    // Takes the notification of Add out of the count, so that the one found below comes from
    // Clear.
    Delivered();
    registry.Clear();
    EXPECT_TRUE(registry.Sources().empty());
    EXPECT_EQ(registry.SeriesCount(), 0u);
    EXPECT_EQ(Delivered(), 1);
}


/// Every series of the registry as (key, name, points), to compare two registries' output.
struct SeriesCopy
{
    std::string key;
    std::string name;
    double maxGap;
    std::vector<std::pair<double, double>> points;
    bool operator==(const SeriesCopy& other) const
    {
        // Numbers are compared exactly, without a tolerance: a kept series has to be the same as a
        // fresh one, not merely close to it.
        return key == other.key && name == other.name && maxGap == other.maxGap && points == other.points;
    }
};

std::vector<SeriesCopy> SeriesNow()
{
    std::vector<SeriesCopy> copies;
    for (const auto& series : DataSources::Get().Series())
    {
        SeriesCopy copy{series->key(), series->name(), series->max_gap(), {}};
        for (const obPoint& point : *series)
            copy.points.emplace_back(point.x, point.y);
        copies.push_back(copy);
    }
    return copies;
}

/// What recomputing every entry from nothing gives for the registry's present entries.
std::vector<SeriesCopy> SeriesRecomputedFromScratch()
{
    DataSources& registry = DataSources::Get();
    // A copy, because Clear empties the registry's own map. The registry is left with the same
    // entries but newly made series, so a caller must copy the kept ones before calling this.
    const DataSources::SourceMap entries = registry.Sources();
    registry.Clear();
    registry.Replace(entries);
    return SeriesNow();
}

// Keeping series between recomputations must not change what is shown. After each kind of change
// the kept series are copied and compared with those the same entries give when everything is made
// again.
TEST_F(RegistryTest, KeptSeriesEqualAFullRecomputeAfterAddRemoveAndAnImport)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddStation(2, "B", "C");
    db.AddDays(1, 800, 0.0);
    db.AddDays(2, 800, 5.0);
    const DataSource a(daily, "TAM", "A");

    registry.Add(daily, "TAM", {"A"});
    // Only its address is used later, to see whether the series has been replaced.
    const obTimeSeries* first = registry.Series()[0].get();
    registry.Add(daily, "TAM", {"B"});
    registry.Insert(*a.WithRunningAverage(30));
    registry.Insert(*a.WithSummary(Summary::Monthly));
    registry.Recompute();
    // A's series was not made again for the entries added after it.
    EXPECT_EQ(registry.Series()[0].get(), first);
    std::vector<SeriesCopy> kept = SeriesNow();
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept, SeriesRecomputedFromScratch());

    registry.Remove(daily, "TAM", {"B"});
    kept = SeriesNow();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept, SeriesRecomputedFromScratch());

    // Rows written to the open database are read at the next recomputation.
    db.AddDays(1, 100, 800.0, false, test::kFirstDay + 800);
    registry.Recompute();
    kept = SeriesNow();
    // The plain entry of A has the shortest key of its station and comes first.
    EXPECT_EQ(kept[0].points.size(), 900u);
    EXPECT_EQ(kept, SeriesRecomputedFromScratch());
}

TEST_F(RegistryTest, ReplaceKeepsTheSeriesOfEntriesThatStayAndNotifiesOnce)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    db.AddDays(1, 40);
    registry.Add(daily, "TAM", {"A"});
    Delivered();
    const obTimeSeries* plain = registry.Series()[0].get();
    // A copy to which one entry is added, so the registry gets the old entry and the new one in a
    // single call, with a single notification.
    DataSources::SourceMap entries = registry.Sources();
    const DataSource average = *DataSource(daily, "TAM", "A").WithRunningAverage(10);
    entries.emplace(average.Key(), average);
    registry.Replace(entries);
    EXPECT_EQ(Delivered(), 1);
    ASSERT_EQ(registry.SeriesCount(), 2u);
    // The same object as before: an entry found in both the old and the new map keeps its series
    // and is not read again.
    EXPECT_EQ(registry.Series()[0].get(), plain);
    EXPECT_EQ(registry.Series()[1]->key(), average.Key());
}

TEST_F(RegistryTest, SummariesAreSeriesWithReadableNamesAndTheirOwnBreaks)
{
    test::ClimateDatabase db;
    db.AddStation(1, "A", "C");
    // 2000-01-01 to 2001-12-31 (UTC) with TAM = day index.
    db.AddDays(1, 731, 0.0);
    const DataSource a(daily, "TAM", "A");
    const DataSource nobody(daily, "TAM", "NOBODY");
    struct Case
    {
        // Optional because a summary cannot be made from every entry. The rows here use
        // combinations that exist, as the loop reads the value without asking.
        std::optional<DataSource> source;
        size_t points;
        // 0 stands for no series at all. The anomaly row has 0 points but a gap of 32: its series
        // exists and is empty. For yearly values the gap is one and a half years, so neighbouring
        // years are joined and a missing year breaks the line.
        double maxGap;
    };
    const Case cases[] = {
        {a.WithSummary(Summary::Monthly), 24, 32.0},
        {a.WithSummary(Summary::Annual), 2, 1.5 * 365.25},
        {a.WithSummary(Summary::Winter), 1, 1.5 * 365.25}, // only winter 2001 is whole
        {a.WithAnomaly(1991), 0, 32.0},                     // no normal without the years
        {a.WithTrend(), 0, 0.0},                             // two years are too few
        {nobody.WithSummary(Summary::Annual), 0, 0.0},       // no such station
    };
    for (const Case& c : cases)
    {
        registry.Clear();
        registry.Insert(*c.source);
        registry.Recompute();
        // Nothing more can be checked for these rows, since there is no first series to look at.
        if (c.maxGap == 0.0)
        {
            EXPECT_EQ(registry.SeriesCount(), 0u) << c.source->Key();
            continue;
        }
        ASSERT_EQ(registry.SeriesCount(), 1u) << c.source->Key();
        const obTimeSeries& series = *registry.Series()[0];
        EXPECT_EQ(series.size(), c.points) << c.source->Key();
        EXPECT_EQ(series.key(), c.source->Key());
        EXPECT_EQ(series.name(), c.source->ReadableName());
        EXPECT_DOUBLE_EQ(series.max_gap(), c.maxGap) << c.source->Key();
    }
}

} // namespace
