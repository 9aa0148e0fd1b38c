// The window's new operations that need no window: undo history, workspace keeping, sorting
// of dropped files and the first-look hints.

#include "FileDrop.h"
#include "FirstLook.h"
#include "JulianDay.h"
#include "UndoHistory.h"
#include "Workspace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <wx/fileconf.h>

namespace
{

// The sources differ in station alone, so the given names are all that tells two of these sets
// apart.
UndoHistory::Entries EntriesOf(const std::vector<std::string>& stations)
{
    UndoHistory::Entries entries;
    for (const std::string& station : stations)
    {
        DataSource source(kDailyTemperature, "TAM", station);
        entries.emplace(source.Key(), source);
    }
    return entries;
}

// Names come out in the container's own iteration order, not the order in which EntriesOf was
// given them, so an expected list has to be written in that order.
std::vector<std::string> StationsOf(const UndoHistory::Entries& entries)
{
    std::vector<std::string> stations;
    for (const auto& entry : entries)
        stations.push_back(entry.second.station);
    return stations;
}

TEST(UndoHistoryTest, StepsGoBackAndForthAndANewChangeForgetsWhatCouldBeRedone)
{
    UndoHistory history;
    // Reset sets the state that undo can go back to but not past: the empty set given here is what
    // the last Undo of this test returns.
    history.Reset(EntriesOf({}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());

    history.Observe(EntriesOf({"A"}));
    history.Observe(EntriesOf({"A"})); // told again without a change: no step
    history.Observe(EntriesOf({"A", "B"}));
    // The states are now {}, {A}, {A,B}, {B}, with {B} as the current one. The repeated {A} added
    // none, or the second Undo below would return {A,B} or the third state twice over.
    history.Observe(EntriesOf({"B"}));

    using Stations = std::vector<std::string>;
    // Undo and Redo return the whole set of entries to put back, not the difference. From {B} this
    // goes to {A,B}, then {A}, and the Redo returns to {A,B} with {B} still ahead.
    EXPECT_EQ(StationsOf(history.Undo()), (Stations{"A", "B"}));
    EXPECT_EQ(StationsOf(history.Undo()), (Stations{"A"}));
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(StationsOf(history.Redo()), (Stations{"A", "B"}));
    // The registry tells of the entries undo put back: that is no new step.
    history.Observe(EntriesOf({"A", "B"}));
    EXPECT_TRUE(history.CanRedo());

    // The current state is {A,B}, so {C} takes the place of {B} as its successor. The chain
    // becomes {}, {A}, {A,B}, {C}, which is why exactly three undos follow before CanUndo turns
    // false.
    history.Observe(EntriesOf({"C"}));
    EXPECT_FALSE(history.CanRedo()) << "a new change replaces what could be redone";
    EXPECT_EQ(StationsOf(history.Undo()), (Stations{"A", "B"}));
    EXPECT_EQ(StationsOf(history.Undo()), (Stations{"A"}));
    EXPECT_EQ(StationsOf(history.Undo()), (Stations{}));
    EXPECT_FALSE(history.CanUndo());

    // Three states could be redone at this point, so this shows that Reset clears both directions
    // and not just the undo side.
    history.Reset(EntriesOf({"D"}));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

class WorkspaceTest : public testing::Test
{
protected:
    // Must stay declared before config, whose initialiser calls dir.file(). Members are destroyed
    // in reverse order, so config, which writes its pending changes when destroyed, also goes
    // while dir still exists.
    test::TempDir dir;
    // The empty fourth argument and the local-file flag keep a system-wide configuration out, so
    // the tests see nothing but what is in their own file.
    wxFileConfig config{"Tundravik", "Varnholt", dir.file("tundravik.conf"), wxEmptyString,
                        wxCONFIG_USE_LOCAL_FILE};
};

TEST_F(WorkspaceTest, EntriesHiddenKeysAndOptionsComeBackPerDatabase)
{
    // JulianDayOfLocalDate depends on the time zone, so the zone is pinned to give the same day
    // value on each machine.
    test::ScopedTimeZone zone("UTC0");
    Workspace kept;
    // Station texts keep their Latin-1 capitals through the configuration.
    kept.entries = {"DAILY_TEMPERATURE-|-TAM-|-\xd8RSTA", "MONTHLY_TEMPERATURE-|-TAX-|-OSLO-|-ANNUAL"};
    // A hidden key repeats the text of an entry. The hex escape ends at the R because that is no
    // hex digit; a station going on with A to F or a digit would be swallowed by the escape.
    kept.hidden = {"DAILY_TEMPERATURE-|-TAM-|-\xd8RSTA"};
    kept.settings.xLabelCount = 5;
    kept.settings.lineWidth = 3;
    kept.settings.dateLow = JulianDayOfLocalDate(1995, 7, 1);
    // The many decimals are deliberate: the value is compared with EXPECT_EQ below, so it must be
    // stored with enough digits to give back the identical double.
    kept.settings.dateHigh = 2450000.123456789;
    kept.settings.showSymbols = true;
    kept.settings.valueHigh = 25.0;
    kept.settings.title = "Middeltemperatur \xc3\x98rsta = 1991-2020; [kopi]"; // UTF-8, with the file's own signs
    kept.settings.printWidthCm = 8.5;
    kept.settings.printHeightCm = 12;

    // The two paths differ only in "," against "%2C". Group names are percent-escaped, as
    // "%2Fa.clo" for "/a.clo" further down, so if the percent sign itself were not escaped too,
    // both paths could end up in one group.
    const std::string first = "/home/ann/data/Oslo, 2024 (copy).clo";
    const std::string similar = "/home/ann/data/Oslo%2C 2024 (copy).clo";
    SaveWorkspace(config, first, kept);
    SaveWorkspace(config, similar, Workspace());
    // A path that was not saved gives an empty optional, which callers can tell from a saved
    // workspace that has no entries.
    EXPECT_FALSE(LoadWorkspace(config, "/home/ann/other.clo"));

    const std::optional<Workspace> back = LoadWorkspace(config, first);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->entries, kept.entries);
    EXPECT_EQ(back->hidden, kept.hidden);
    EXPECT_EQ(back->settings.xLabelCount, 5);
    // This field was not set above, so it checks that a default survives the round trip beside the
    // changed values.
    EXPECT_EQ(back->settings.yLabelCount, kept.settings.yLabelCount);
    EXPECT_EQ(back->settings.lineWidth, 3);
    EXPECT_EQ(back->settings.dateLow, kept.settings.dateLow);
    EXPECT_EQ(back->settings.dateHigh, kept.settings.dateHigh);
    EXPECT_TRUE(back->settings.showSymbols);
    EXPECT_FALSE(back->settings.showDays);
    EXPECT_EQ(back->settings.valueLow, kept.settings.valueLow);
    EXPECT_EQ(back->settings.valueHigh, 25.0);
    EXPECT_EQ(back->settings.title, kept.settings.title);
    EXPECT_EQ(back->settings.printWidthCm, 8.5);
    EXPECT_EQ(back->settings.printHeightCm, 12.0);
    EXPECT_EQ(LoadWorkspace(config, similar)->settings.title, "") << "the program's own title";
    EXPECT_EQ(LoadWorkspace(config, similar)->settings.printWidthCm, 16.0);
    EXPECT_TRUE(LoadWorkspace(config, similar)->entries.empty()) << "a similar path is a workspace of its own";

    // Saving again replaces the entries instead of adding to them.
    Workspace fewer = kept;
    // Going from two entries to one and from one hidden key to none would reveal leftovers of the
    // first save.
    fewer.entries.resize(1);
    fewer.hidden.clear();
    SaveWorkspace(config, first, fewer);
    EXPECT_EQ(LoadWorkspace(config, first)->entries, fewer.entries);
    EXPECT_TRUE(LoadWorkspace(config, first)->hidden.empty());
}

TEST(FileDropTest, DatabasesOpenAndEverythingElseIsImported)
{
    struct Case
    {
        std::vector<std::string> dropped;
        std::string database;
        std::vector<std::string> reports;
    };
    // The extension is matched without regard to case, and it needs its dot: "/d/clo" counts as a
    // report. Of several databases the first is taken, and the others appear in neither list: with
    // Y.CLO and z.clo dropped, z.clo is left out while r.xml is still imported.
    const Case cases[] = {
        {{"/d/a.xml", "/d/b.XML"}, "", {"/d/a.xml", "/d/b.XML"}},
        {{"/d/x.clo"}, "/d/x.clo", {}},
        {{"/d/r.xml", "/d/Y.CLO", "/d/z.clo"}, "/d/Y.CLO", {"/d/r.xml"}},
        {{"/d/report"}, "", {"/d/report"}},
        {{"/d/clo"}, "", {"/d/clo"}},
        {{}, "", {}},
    };
    for (const Case& c : cases)
    {
        const DroppedFiles sorted = SortDroppedFiles(c.dropped);
        EXPECT_EQ(sorted.database, c.database);
        EXPECT_EQ(sorted.reports, c.reports);
    }
}

TEST(FileDropTest, NewDatabaseSuggestsTheFirstReportsName)
{
    // Only the first report counts. Its folder and last extension are cut off, so the dot in
    // "v1.2" does no harm and a name without an extension stays whole. When nothing usable is
    // left, as with ".xml", "..." or no report at all, the name falls back to "climate.clo".
    const struct
    {
        std::vector<std::string> reports;
        const char* suggested;
    } cases[] = {
        {{}, "climate.clo"},
        {{"/home/kari/oslo-2015.xml", "/home/kari/bergen.xml"}, "oslo-2015.clo"},
        {{"report"}, "report.clo"},
        {{"/data/v1.2/Troms\xf8 1990.XML"}, "Troms\xf8 1990.clo"}, // the file system's bytes kept
        {{"/data/.xml"}, "climate.clo"},
        {{"/data/..."}, "climate.clo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedDatabaseName(c.reports), c.suggested) << (c.reports.empty() ? "" : c.reports[0]);
}

TEST(FirstLookTest, TheHintNamesTheNextStep)
{
    struct Case
    {
        bool open, stations, series;
        const char* hint;
    };
    // The flags are asked in order and the first false one decides the hint. With all three true
    // there is nothing left to suggest, and the hint is empty.
    const Case cases[] = {
        {false, false, false, "Create or open a database (File menu)"},
        {true, false, false, "Import a report: File > Import, or drop it here"},
        {true, true, false, "Pick a station on the left and click Add"},
        {true, true, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstLookHint(c.open, c.stations, c.series), c.hint);
}

} // namespace

namespace
{

// A damaged or hand-edited workspace: each bad value is left at its default with a note,
// and the good values beside it still come back.
TEST(WorkspaceRangeTest, EachBadValueIsDroppedWithANote)
{
    struct Case
    {
        const char* name;
        const char* value;
        const char* note; // empty: taken
    };
    // Notes quote the value as it stands in the file, so 1e300 is not reformatted. A whole number
    // too big for 64 bits is "out of range", and so is 7.5 for a count, while nan and inf are "not
    // a number" although C's own number parsing accepts them. DateHigh takes -1 but refuses 12, so
    // its check is more than one plain range.
    const Case cases[] = {
        {"EntryCount", "2000000000", "EntryCount=2000000000 (out of range)"},
        {"EntryCount", "-1", "EntryCount=-1 (out of range)"},
        {"HiddenCount", "99999999999999999999", "HiddenCount=99999999999999999999 (out of range)"},
        {"XLabels", "1000000", "XLabels=1000000 (out of range)"},
        {"XLabels", "2", "XLabels=2 (out of range)"},
        {"YLabels", "7.5", "YLabels=7.5 (out of range)"},
        {"YLabels", "100", ""},
        {"LineWidth", "2147483647", "LineWidth=2147483647 (out of range)"},
        {"LineWidth", "wide", "LineWidth=wide (not a number)"},
        {"LineWidth", "5", ""},
        {"DateLow", "nan", "DateLow=nan (not a number)"},
        {"DateLow", "inf", "DateLow=inf (not a number)"},
        {"DateLow", "1e300", "DateLow=1e300 (out of range)"},
        {"DateLow", "2449900.5", ""},
        {"DateHigh", "12", "DateHigh=12 (out of range)"},
        {"DateHigh", "-1", ""},
        {"Days", "7", "Days=7 (out of range)"},
        {"ValueLow", "-1e308", "ValueLow=-1e308 (out of range)"},
        {"ValueHigh", "NaN", "ValueHigh=NaN (not a number)"},
        {"ValueHigh", "25", ""},
        {"PrintWidth", "1", "PrintWidth=1 (out of range)"},
        {"PrintWidth", "1e9", "PrintWidth=1e9 (out of range)"},
        {"PrintHeight", "tall", "PrintHeight=tall (not a number)"},
        {"PrintHeight", "29.7", ""},
        {"Title", "Oslo 1961-2020", ""},
    };
    test::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        // The group name is the escaped form of "/a.clo", the path loaded below. The case's line
        // comes last: in the XLabels cases the key stands twice, and the expected notes rely on
        // the later line winning over the 5.
        test::WriteFile(dir.file("t.conf"), std::string("[Workspaces/%2Fa.clo]\nEntry1=DAILY_TEMPERATURE-|-TAM-|-A\n") +
                                                "XLabels=5\n" + c.name + "=" + c.value + "\n");
        wxFileConfig config("Tundravik", "Varnholt", dir.file("t.conf"), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        std::vector<std::string> notes;
        const std::optional<Workspace> back = LoadWorkspace(config, "/a.clo", &notes);
        ASSERT_TRUE(back);
        if (*c.note == '\0')
        {
            // The message is evaluated only when the check fails, which means notes has an
            // element, so front() is not called on an empty vector.
            EXPECT_TRUE(notes.empty()) << notes.front();
        }
        else
        {
            // Comparing the whole vector demands exactly one note: a bad value must not be
            // reported twice, nor draw in notes on its neighbours.
            EXPECT_EQ(notes, std::vector<std::string>{c.note});
            const ChartSettings defaults;
            const ChartSettings& s = back->settings;
            // The x label count is missing from this comparison because the file sets it to 5,
            // which need not be the default; it has its own check below.
            EXPECT_TRUE(s.yLabelCount == defaults.yLabelCount && s.lineWidth == defaults.lineWidth &&
                        s.dateHigh == defaults.dateHigh && s.showDays == defaults.showDays &&
                        s.valueHigh == defaults.valueHigh && s.valueLow == defaults.valueLow &&
                        s.dateLow == defaults.dateLow && s.printWidthCm == defaults.printWidthCm &&
                        s.printHeightCm == defaults.printHeightCm && s.title == defaults.title)
                << "a bad value is left at its default";
        }
        // In the XLabels cases the bad line has overridden the 5, so there is no good value left
        // to look for.
        if (std::string(c.name) != "XLabels")
        {
            EXPECT_EQ(back->settings.xLabelCount, 5) << "the good values beside it stay";
        }
        // Each file holds an Entry1 line, yet numbered entries are read only as far as EntryCount
        // says, so without a count that line is ignored.
        if (std::string(c.name) != "EntryCount")
        {
            EXPECT_TRUE(back->entries.empty()) << "no count, no entries";
        }
    }
}

} // namespace

namespace
{

TEST(WorkspaceRangeTest, ATitleIsOneLineOfAtMost200Characters)
{
    test::TempDir dir;
    const std::string longest(200, 'x');
    // The limit is tried from both sides, at 200 and 201 characters. A title that breaks a rule is
    // dropped whole rather than cut to fit, so it comes back empty, with one note.
    const struct
    {
        std::string stored;
        std::string title;
        bool noted;
    } cases[] = {
        {"Oslo 1961-2020", "Oslo 1961-2020", false},
        {longest, longest, false},
        {longest + "x", "", true},
        {"two\\nlines", "", true}, // the file's escape of a line break
    };
    for (const auto& c : cases)
    {
        test::WriteFile(dir.file("t.conf"), "[Workspaces/%2Fa.clo]\nTitle=" + c.stored + "\n");
        wxFileConfig config("Tundravik", "Varnholt", dir.file("t.conf"), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        std::vector<std::string> notes;
        const std::optional<Workspace> back = LoadWorkspace(config, "/a.clo", &notes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->settings.title, c.title) << c.stored;
        EXPECT_EQ(notes.size(), c.noted ? 1u : 0u) << c.stored;
    }
}

TEST(UserConfigTest, OnlyTextsOfGroupsAndEntriesParse)
{
    // A line parses as blank, a comment that starts with # or ;, a closed group header with a
    // name, or an entry with a name before its "=". The value may be empty, and spaces and a
    // carriage return are allowed. The last text is given its length of 6 because a plain literal
    // would end at the zero byte and leave "a=b", without the byte that makes it fail.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"file1=/a.clo\n\n# note\n; note\n[Workspaces/%2Fa.clo]\nEntryCount=0\n", true},
        {"  XLabels = 5  \r\n", true},
        {"name=\n", true},
        {"=\n", false},
        {" = value\n", false},
        {"[Workspaces\n", false},
        {"[]\n", false},
        {"just words\n", false},
        {std::string("a=b\0c\n", 6), false},
    };
    for (const auto& [text, parses] : cases)
        EXPECT_EQ(UserConfig::Parses(text), parses) << text;
}

TEST(UserConfigTest, AFileThatDoesNotParseIsKeptAsideAndAGoodOneStays)
{
    test::TempDir dir;
    const std::string path = dir.file("t.conf");
    // An empty result means that nothing was moved, both for a missing file and for one that
    // parses.
    EXPECT_EQ(UserConfig::SetAsideIfDamaged(path), "") << "no file, nothing to do";
    test::WriteFile(path, "file1=/a.clo\n");
    EXPECT_EQ(UserConfig::SetAsideIfDamaged(path), "");
    EXPECT_EQ(test::ReadFile(path), "file1=/a.clo\n");

    // The second line has no name before its "=", which is enough to set the whole file aside,
    // including the good line above it.
    test::WriteFile(path, "file1=/a.clo\n=\n");
    const std::string aside = UserConfig::SetAsideIfDamaged(path);
    // rfind from position 0 can match only at the start, so this is a test for a prefix. What
    // follows "damaged-" is left open.
    ASSERT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(test::ReadFile(aside), "file1=/a.clo\n=\n");
    EXPECT_FALSE(std::filesystem::exists(path));
    // After the move there is no file at the path, and Read then has to give an empty
    // configuration, not a null pointer.
    EXPECT_FALSE(UserConfig::Read(path)->HasEntry("file1"));
}

// One byte that is not UTF-8 spoils only its own text; keeping a workspace rewrites only the
// database's own group and leaves every other byte of the file as it was.
TEST(UserConfigTest, EntriesAreReadLosslesslyAndOtherGroupsStayByteForByte)
{
    test::ScopedTimeZone zone("UTC0");
    test::TempDir dir;
    const std::string path = dir.file("t.conf");
    // The byte 0xff cannot occur in UTF-8. The group is kept as one string so that the written
    // file can be searched for it as a whole.
    const std::string other = "[Workspaces/%2Fb.clo]\nEntryCount=1\nEntry1=DAILY_TEMPERATURE-|-TAM-|-B\xff\n";
    test::WriteFile(path, "file1=/a.clo\n[Workspaces/%2Fa.clo]\nEntryCount=1\n"
                          "Entry1=DAILY_TEMPERATURE-|-TAM-|-\xc3\x98RSTA\n" + other);
    const std::unique_ptr<wxFileConfig> config = UserConfig::Read(path);
    // The file holds UTF-8 and the entries in memory Latin-1: the two bytes c3 98 come back as the
    // single byte d8.
    EXPECT_EQ(LoadWorkspace(*config, "/a.clo")->entries,
              std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-\xd8RSTA"});
    // The entry that cannot be decoded still counts as one entry instead of vanishing from the
    // list.
    EXPECT_EQ(LoadWorkspace(*config, "/b.clo")->entries.size(), 1u);

    Workspace changed;
    changed.entries = {"DAILY_TEMPERATURE-|-TAX-|-\xc5SEN"};
    std::string error;
    ASSERT_TRUE(UserConfig::KeepWorkspace(path, "/a.clo", changed, error)) << error;
    const std::string written = test::ReadFile(path);
    EXPECT_NE(written.find(other), std::string::npos) << written;
    EXPECT_EQ(written.rfind("file1=/a.clo\n", 0), 0u) << written;
    // Read again from disk, since config was loaded before the change. The temporary configuration
    // lives until the end of the whole statement, long enough for the load and the comparison.
    EXPECT_EQ(LoadWorkspace(*UserConfig::Read(path), "/a.clo")->entries, changed.entries);

    // The database whose entry cannot be read keeps that line when its own workspace is kept.
    Workspace second;
    second.entries = {"DAILY_TEMPERATURE-|-TAN-|-C", "DAILY_TEMPERATURE-|-TAX-|-C"};
    ASSERT_TRUE(UserConfig::KeepWorkspace(path, "/b.clo", second, error)) << error;
    const std::string again = test::ReadFile(path);
    // The leading line break makes sure the match starts a line, so the unreadable entry has kept
    // both its bytes and its number 1.
    EXPECT_NE(again.find("\nEntry1=DAILY_TEMPERATURE-|-TAM-|-B\xff\n"), std::string::npos) << again;
    const std::optional<Workspace> back = LoadWorkspace(*UserConfig::Read(path), "/b.clo");
    // One kept entry plus the two of second. The kept line holds the first place, so the new ones
    // follow it at index 1 and 2.
    ASSERT_EQ(back->entries.size(), 3u) << again;
    EXPECT_EQ(back->entries[1], second.entries[0]);
    EXPECT_EQ(back->entries[2], second.entries[1]);
}

TEST(UserConfigTest, RecentFilesOfEachWindowAreMergedIntoTheList)
{
    struct Case
    {
        const char* name;
        std::vector<wxString> start; // the window's list when it started, newest first
        std::vector<wxString> final; // and when it quits
        std::string before;          // the file when the window quits
        std::string after;
    };
    // The window's own changes, the difference between start and final, are applied to what the
    // file holds by then. With start {x, y} and final {x}, y is taken out of x, y, z and leaves x,
    // z. If start equals final, the file's order stands even where the window's differs. Files new
    // to the window go in front, and what exceeds the limit falls off the end. Only entries
    // outside any group belong to the list, so file1 under [G] stays.
    const Case cases[] = {
        {"into an empty file", {}, {"/a.clo"}, "", "file1=/a.clo\n"},
        {"another window's entries stay behind ours", {}, {"/b.clo", "/a.clo"}, "file1=/x.clo\n",
         "file1=/b.clo\nfile2=/a.clo\nfile3=/x.clo\n"},
        {"one reopened moves to the front", {"/x.clo", "/a.clo"}, {"/a.clo", "/x.clo"},
         "file1=/x.clo\nfile2=/a.clo\n", "file1=/a.clo\nfile2=/x.clo\n"},
        {"untouched, the other window's order stays", {"/x.clo", "/y.clo"}, {"/x.clo", "/y.clo"},
         "file1=/y.clo\nfile2=/x.clo\n", "file1=/y.clo\nfile2=/x.clo\n"},
        {"one found missing goes", {"/x.clo", "/y.clo"}, {"/x.clo"}, "file1=/x.clo\nfile2=/y.clo\nfile3=/z.clo\n",
         "file1=/x.clo\nfile2=/z.clo\n"},
        {"the list keeps at most three", {}, {"/a.clo"}, "file1=/x.clo\nfile2=/y.clo\nfile3=/z.clo\n",
         "file1=/a.clo\nfile2=/x.clo\nfile3=/y.clo\n"},
        {"numbers, not lines, give the order; other lines stay", {}, {"/a.clo"},
         "file2=/y.clo\nfile1=/x.clo\nOther=1\n[G]\nfile1=/g\n",
         "file1=/a.clo\nfile2=/x.clo\nfile3=/y.clo\nOther=1\n[G]\nfile1=/g\n"},
    };
    test::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("recent.conf");
        // Each case overwrites the same file, so nothing carries over from the case before.
        test::WriteFile(path, c.before);
        std::string error;
        ASSERT_TRUE(UserConfig::KeepRecentFiles(path, c.start, c.final, 3, error)) << error;
        // The whole text is compared, so the place of the list's lines and the unrelated lines
        // count as well as the paths.
        EXPECT_EQ(test::ReadFile(path), c.after);
    }
}

} // namespace
