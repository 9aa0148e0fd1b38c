/*
 * Runs the import command inside the test process, with string streams in place of standard output
 * and standard error, and compares the exit status and the texts with what a user should see.
 * Status 0 means every report went in, 1 that at least one report failed, and 2 that the arguments
 * or the database were unusable. Each test that needs files works in a temporary folder of its
 * own, and those that import daily reports fix the time zone, because day numbers depend on local
 * time. Where the stored result matters, the database is queried after the command has returned.
 */
#include "ImportCommand.h"
#include "ImportFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sstream>

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

struct CommandRun
{
    int status;
    std::string out;
    std::string err;
};

// Whether the error stream is a terminal is passed in, not detected, so a test can ask for the
// progress line while still capturing it in a string.
CommandRun RunCommand(const std::vector<std::string>& arguments, bool errIsTerminal = false)
{
    std::ostringstream out, err;
    const int status = RunImportCommand(arguments, out, err, errIsTerminal);
    return {status, out.str(), err.str()};
}

// The summary expected for a report whose one new value falls on 1 January 2010, shared by several
// tests below.
const std::string oneValue = "0 new stations, 1 value from 2010-01-01 to 2010-01-01";

TEST(ImportCommand, HelpVersionAndWrongArguments)
{
    // The two texts are beginnings, not whole outputs: rfind with position 0 matches only at the
    // start, and an empty text matches whatever was written. The second case shows that -h is
    // honoured even after a database name.
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: tundravik-import [OPTION]... DATABASE.clo FILE...", ""},
        {{"a.clo", "-h", "b.xml"}, 0, "Usage: tundravik-import", ""},
        {{"--version"}, 0, "tundravik-import 1.", ""},
        {{}, 2, "", "tundravik-import: need a database and at least one report"},
        {{"a.clo"}, 2, "", "tundravik-import: need a database and at least one report"},
        {{"--bogus", "a.clo", "b.xml"}, 2, "", "tundravik-import: unknown option '--bogus'"},
    };
    for (const auto& c : cases)
    {
        const CommandRun run = RunCommand(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.size();
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
}

TEST(ImportCommand, ImportsEveryReportInOrderAndTellsWhichFailed)
{
    test::ScopedTimeZone zone("UTC");
    test::TempDir folder;
    const std::string database = folder.file("new.clo");
    // Writes a daily report with one station and one TAM value, always for the same date, so two
    // reports with the same station id collide.
    const auto report = [&](const std::string& name, const std::string& id, const std::string& tam)
    {
        test::WriteFile(
            folder.file(name),
            Report("DAILY_VALUES", std::string(test::dailyElements) +
                                       DailyTable(id, Day("01.01.2010", "<TAM>" + tam + "</TAM>"))));
        return folder.file(name);
    };
    const std::string first = report("first.xml", "1", "1.5");
    // Same station and date as the first report but another value: it must be counted as a
    // duplicate, and the 1.5 stored first must survive, as the query further down confirms.
    const std::string again = report("again.xml", "1", "9.5");
    const std::string other = folder.file("other.xml");
    test::WriteFile(other, "<notareport/>");
    const std::string broken = folder.file("broken.xml");
    test::WriteFile(broken, "<report>\n<table>\n</report>");
    const std::string second = report("-second.xml", "2", "2.5");

    const CommandRun run =
        RunCommand({database, first, other, again, broken, folder.file("missing.xml"), "--", second});
    // Three of the six reports fail, yet the last one is still imported: a failure sets the status
    // without stopping the run. Summaries and errors go to separate streams, each in argument
    // order.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Imported " + first + ": " + oneValue + "\nImported " + again +
                           ": 0 new stations, 0 values, 1 duplicate refused\n"
                           "Imported " +
                           second + ": " + oneValue + "\n");
    EXPECT_EQ(run.err, "Could not import XML, XML file is not an Obsidra file. (" + other +
                           ")\n"
                           "Could not import XML, XML parsing error: 'Start-end tags mismatch' at line 3 (" +
                           broken +
                           ")\n"
                           "Could not import XML, Cannot open file '" +
                           folder.file("missing.xml") + "': No such file or directory. (" +
                           folder.file("missing.xml") + ")\n");
    EXPECT_EQ(test::Query(database, "SELECT TAM FROM obTempDay_1"), (Rows{{"1.5"}}));
    EXPECT_EQ(test::Query(database, "SELECT TAM FROM obTempDay_2"), (Rows{{"2.5"}}));

    // Everything in this report is already stored by now, so status 0 shows that refused
    // duplicates do not count as a failure.
    EXPECT_EQ(RunCommand({database, first}).status, 0);
}

TEST(ImportCommand, ADatabaseThatCannotBeOpened)
{
    test::TempDir folder;
    test::WriteFile(folder.file("text.clo"), std::string(4096, 'x'));
    // One path is a folder, the other a file without SQLite's header. The report does not exist
    // either, but the exact error text mentions only the database, so that problem has to end the
    // run first.
    for (const std::string& database : {folder.path(), folder.file("text.clo")})
    {
        const CommandRun run = RunCommand({database, folder.file("report.xml")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "tundravik-import: cannot open database '" + database + "'\n");
    }
}

// A new database in a folder that takes no files (a read-only file system says the same
// with its own reason): the reason is told.
TEST(ImportCommand, ANewDatabaseThatCannotBeCreatedSaysWhy)
{
    test::TempDir folder;
    const std::string closed = folder.file("closed");
    // Mode 0555 lets a user list and enter the folder but not create files in it.
    ASSERT_EQ(mkdir(closed.c_str(), 0555), 0);
    // The user switched to below must be able to pass through the outer folder to reach the closed
    // one.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    const bool root = geteuid() == 0;
    // Root is not held back by permission bits, so the test gives up its effective user id for the
    // run. The real id stays root, which is what allows the switch back.
    if (root)
    {
        ASSERT_EQ(seteuid(65534), 0);
    }
    const CommandRun run = RunCommand({closed + "/new.clo", folder.file("report.xml")});
    // Root has to be restored before the expectations and the folder's cleanup, and for the tests
    // that run later in this process.
    if (root)
    {
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tundravik-import: cannot open database '" + closed +
                           "/new.clo': The file cannot be created (Permission denied).\n");
}

TEST(ImportCommand, ANameOfADatabaseThatWouldOnlyLiveInMemoryIsRefused)
{
    test::ScopedTimeZone zone("UTC");
    test::TempDir folder;
    const std::string report = folder.file("report.xml");
    test::WriteFile(report, Report("DAILY_VALUES", std::string(test::dailyElements) +
                                                       DailyTable("1", Day("01.01.2010", "<TAM>1</TAM>"))));
    // The report itself is a good one, so status 2 and the empty output can only come from the
    // database name.
    for (const std::string database : {"", ":memory:", "file::memory:", "file:x.clo?mode=memory"})
    {
        const CommandRun run = RunCommand({database, report});
        EXPECT_EQ(run.status, 2) << database;
        EXPECT_EQ(run.out, "") << database;
        EXPECT_EQ(run.err, "tundravik-import: '" + database + "' names no database file\n");
    }
}

TEST(ImportCommand, ProgressGoesToATerminalOnlyAndQuietSilencesIt)
{
    test::ScopedTimeZone zone("UTC");
    test::TempDir folder;
    const std::string report = folder.file("report.xml");
    test::WriteFile(report, Report("DAILY_VALUES", std::string(test::dailyElements) +
                                                       DailyTable("1", Day("01.01.2010", "<TAM>1</TAM>"))));
    const struct
    {
        const char* what;
        std::vector<std::string> options;
        bool terminal;
        bool progress;
    } cases[] = {
        {"a terminal", {}, true, true},
        {"a pipe or file", {}, false, false},
        {"a terminal, --quiet", {"--quiet"}, true, false},
        {"a terminal, -q", {"-q"}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = c.options;
        // The case's index names the database, 0.clo to 3.clo. With a shared one, the second case
        // would find its value already stored and its summary would report a duplicate instead.
        arguments.insert(arguments.end(), {folder.file(std::to_string(&c - cases) + ".clo"), report});
        const CommandRun run = RunCommand(arguments, c.terminal);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "Imported " + report + ": " + oneValue + "\n");
        if (!c.progress)
        {
            EXPECT_EQ(run.err, "");
            continue;
        }
        // The carriage return moves back to the start of the line, so each progress text
        // overwrites the one before. Progress goes to the error stream, which leaves the summary
        // alone on the output in all four cases.
        EXPECT_EQ(run.err.rfind("\r[1/1] report.xml: reading", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("[1/1] report.xml: station 1 of 1, 0 rows"), std::string::npos) << run.err;
        // The line is wiped before the summary: it ends in blanks and a carriage return.
        ASSERT_GE(run.err.size(), 2u);
        EXPECT_EQ(run.err.substr(run.err.size() - 2), " \r");
    }
}

TEST(ImportCommand, PathsAreNamedAsTheFileSystemSpellsThem)
{
    test::TempDir folder;
    const std::string latin1 = folder.file("na\xEFve.xml");
    const std::string missing = folder.file("gone\xFF.xml");
    test::WriteFile(latin1, "<report>\n</rapport>");
    const CommandRun run = RunCommand({folder.file("db.clo"), latin1, missing, folder.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Could not import XML, XML parsing error: 'Start-end tags mismatch' at line 2 (" +
                           latin1 + ")\n" + "Could not import XML, Cannot open file '" + missing +
                           "': No such file or directory. (" + missing + ")\n" +
                           "Could not import XML, Cannot open file '" + folder.path() +
                           "': it is a folder, not a regular file. (" + folder.path() + ")\n");
}

TEST(ImportCommand, TablesGoInWithTheColumnsTheOptionsName)
{
    test::ScopedTimeZone zone("UTC");
    test::TempDir folder;
    const std::string database = folder.file("t.clo");
    const std::string table = folder.file("garden.csv");
    // Semicolons separate the columns because the comma is the decimal sign: -4,5 is one value.
    test::WriteFile(table, "when;lowest\n2001-02-03;-4,5\n");
    // Without column options the table is refused as a failed report, status 1, with a hint to
    // choose the date column.
    const CommandRun unmapped = RunCommand({database, table});
    EXPECT_EQ(unmapped.status, 1);
    EXPECT_NE(unmapped.err.find("It looks like a table: choose its date column"), std::string::npos) << unmapped.err;
    // Columns are counted from 1, so the date is column 1 and the lowest temperature column 2.
    // Only TAN is mapped, hence the counts TAM 0, TAN 1, TAX 0 in the summary.
    const CommandRun mapped =
        RunCommand({database, "--date-column", "1", "--tan-column", "2", "--station", "GARDEN", table});
    EXPECT_EQ(mapped.status, 0) << mapped.err;
    EXPECT_EQ(mapped.out, "Imported " + table + ": 1 new station, 1 value from 2001-02-03 to 2001-02-03 (TAM 0, TAN 1, TAX 0)\n");
    // Column 0 lies below the first column and is refused as a wrong argument, status 2, not as a
    // failed report.
    const CommandRun wrong = RunCommand({database, "--tan-column", "0", table});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.rfind("tundravik-import: --tan-column needs another value than '0'", 0), 0u) << wrong.err;
}

} // namespace
