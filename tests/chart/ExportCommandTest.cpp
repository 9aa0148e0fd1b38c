// tundravik-export run as a script runs it: a process of its own without a display.

#include "ClimateDatabase.h"
#include "CsvExport.h"
#include "DataSources.h"
#include "ReportGenerator.h"
#include "ReportImport.h"
#include "obFactory.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

// What one run of the exporter left behind. status stays -1 unless the shell that ran it ended by
// a normal exit, so a crash of that shell cannot be taken for exit code 0, 1 or 2.
struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps text in single quotes so that the shell hands it over as one literal argument. Entry keys
// need this, as a bare | would start a pipe, and names such as "TWIN [MET 8]" hold spaces and
// brackets. Inside single quotes nothing can be escaped, so a quote in the text closes the string,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty text becomes '' and
// still counts as an argument.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs the exporter with no display to talk to, in the UTC zone.
Outcome Export(const test::TempDir& dir, const std::vector<std::string>& arguments)
{
    // The -u options have to stand before TZ=UTC0, since env takes what follows the first
    // assignment as further assignments or the program. The fixture stores its values under the
    // same zone, so days start at the same moment on both sides.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY TZ=UTC0 " + Quoted(TUNDRAVIK_EXPORT_EXE);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    // The shell creates both files before the exporter starts, inside the folder the tests inspect
    // afterwards.
    command += " >" + Quoted(dir.file("stdout")) + " 2>" + Quoted(dir.file("stderr"));
    Outcome run;
    const int raw = std::system(command.c_str());
    // system() gives a wait status, not an exit code: on Linux exit code 2 arrives as 512. The
    // macros take the code out, and WEXITSTATUS has a meaning only when WIFEXITED holds.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = test::ReadFile(dir.file("stdout"));
    run.err = test::ReadFile(dir.file("stderr"));
    // Both capture files go once they are read, so that FilesIn on the same folder shows what the
    // exporter left and nothing of the harness.
    std::filesystem::remove(dir.file("stdout"));
    std::filesystem::remove(dir.file("stderr"));
    return run;
}

// Names directly in the folder, without their paths; subfolders are named but not entered. A
// directory is iterated in no particular order, so the names are sorted to compare with a fixed
// list.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Entry keys are parts joined by "-|-": table, element and station, with further parts for derived
// values. The Ø of ØRSTA is written as its two UTF-8 bytes, the form the exporter takes and
// prints, though the fixture stores it as one byte.
const char* const kDaily = "DAILY_TEMPERATURE-|-TAM-|-OSLO";
const char* const kMonthly = "MONTHLY_TEMPERATURE-|-TAX-|-\xc3\x98RSTA";

// Gives each test a fresh database with three stations: OSLO with 40 daily rows, ØRSTA with 3
// monthly ones and EMPTY with none. The expected numbers in the tests below follow from these
// calls, so changing a count or a start value here changes them too.
class ExportCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The zone has to be in force while the rows are written, because their times are stored
        // from local dates. Under another zone the dates expected from the UTC exporter could move
        // by a day.
        test::ScopedTimeZone zone("UTC0");
        db.AddStation(1, "OSLO", "OSLO");
        db.AddDays(1, 40, 5.0);
        // Stored as the station import stores it: Ø as one Latin-1 byte.
        db.AddStation(2, "\xd8RSTA", "M\xd8RE");
        db.AddMonths(2, 3, -2.0);
        db.AddStation(3, "EMPTY", "OSLO");
        // The exporter is another process that opens the same file, so this process lets go of it
        // first.
        obFactory::instance().close();
    }

    test::ClimateDatabase db;
    // Receives the exports and the captured output. The database lies outside this folder, which
    // is why tests can compare the whole content of the folder with a short list.
    test::TempDir out;
};

// Compares the whole output, so order counts: daily before monthly, elements by name within a
// station. EMPTY has no rows and must not appear, and the stored Latin-1 Ø must come out as UTF-8.
TEST_F(ExportCommandTest, ListsTheEntriesOfStationsWithValues)
{
    const Outcome run = Export(out, {db.path(), "--list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DAILY_TEMPERATURE-|-TAM-|-OSLO\n"
                       "DAILY_TEMPERATURE-|-TAN-|-OSLO\n"
                       "DAILY_TEMPERATURE-|-TAX-|-OSLO\n"
                       "MONTHLY_TEMPERATURE-|-TAM-|-\xc3\x98RSTA\n"
                       "MONTHLY_TEMPERATURE-|-TAMA-|-\xc3\x98RSTA\n"
                       "MONTHLY_TEMPERATURE-|-TAN-|-\xc3\x98RSTA\n"
                       "MONTHLY_TEMPERATURE-|-TANM-|-\xc3\x98RSTA\n"
                       "MONTHLY_TEMPERATURE-|-TAX-|-\xc3\x98RSTA\n"
                       "MONTHLY_TEMPERATURE-|-TAXM-|-\xc3\x98RSTA\n");
}

TEST_F(ExportCommandTest, StationsSharingANameAreListedWithTheirSourceAndAskedForByIt)
{
    // SetUp closed the database, so it is opened again for the two extra stations and closed once
    // more before the exporter reads it.
    ASSERT_NE(obFactory::instance().open(db.path()), nullptr);
    db.AddStation(8, "TWIN", "AKERSHUS");
    db.AddDays(8, 3, 1.0);
    db.AddStation(9, "TWIN", "AKERSHUS");
    db.AddDays(9, 3, 2.0);
    obFactory::instance().close();
    // With --long a tab and the source follow the key. The number in brackets is the station
    // number, added where a name alone does not tell stations apart: OSLO, checked below, keeps
    // its bare name.
    const Outcome list = Export(out, {db.path(), "--list", "--long"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("DAILY_TEMPERATURE-|-TAM-|-TWIN [MET 8]\tReports, station 8, AKERSHUS\n"
                            "DAILY_TEMPERATURE-|-TAM-|-TWIN [MET 9]\tReports, station 9, AKERSHUS\n"),
              std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("DAILY_TEMPERATURE-|-TAM-|-OSLO\tReports, station 1, OSLO\n"), std::string::npos)
        << list.out;

    const std::string csv = out.file("twin.csv");
    const Outcome both = Export(out, {db.path(), "--entry", "DAILY_TEMPERATURE-|-TAM-|-TWIN [MET 8]",
                                      "DAILY_TEMPERATURE-|-TAM-|-TWIN [MET 9]", "--csv", csv});
    EXPECT_EQ(both.status, 0) << both.err;
    // The first column title must start at offset 5, right after "date,", and belong to station 8:
    // columns follow the order in which the keys were given.
    EXPECT_EQ(test::ReadFile(csv).substr(0, 60).find("TWIN [MET 8]"), std::string("date,").size()) << test::ReadFile(csv);

    // A well-formed key that fits two stations ends with 1, not with 2 as wrong arguments do. It
    // gets a file name of its own, since twin.csv already exists from the run before and could not
    // show that nothing was written.
    const Outcome bare = Export(out, {db.path(), "--entry", "DAILY_TEMPERATURE-|-TAM-|-TWIN", "--csv", csv + "2"});
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(bare.err, "tundravik-export: DAILY_TEMPERATURE-|-TAM-|-TWIN: 2 stations are called TWIN; name one of "
                        "them: 'TWIN [MET 8]' 'TWIN [MET 9]'\n");
    EXPECT_FALSE(std::filesystem::exists(csv + "2"));
}

TEST_F(ExportCommandTest, WritesTheTableOfTheEntriesInsideTheDates)
{
    const std::string csv = out.file("two.csv");
    // 30 January is the 30th day, so its value is 5 + 29 = 34, and the 40th and last day, 9
    // February, has 44. The monthly rows fall on 1 January, 31 January and 1 March; the first lies
    // before --from, which leaves the single 3. A date where one entry has no value keeps an empty
    // cell, and dates where neither has one get no row, so the table stops before --to.
    const Outcome run = Export(out, {db.path(), "--entry", kDaily, kMonthly, "--from", "2000-01-30", "--to",
                                 "2000-03-01", "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    // A successful export is silent on both streams.
    EXPECT_EQ(run.out + run.err, "");
    // Days from 2000-01-01 (5.0 up by one a day); months every 30 days from noon that day,
    // so the third, at noon of 2000-03-01, is past a last day that starts at its midnight.
    EXPECT_EQ(test::ReadFile(csv), "date,OSLO: DAILY_TEMPERATURE--TAM,\xc3\x98RSTA: MONTHLY_TEMPERATURE--TAX\r\n"
                                   "2000-01-30,34,\r\n"
                                   "2000-01-31,35,3\r\n"
                                   "2000-02-01,36,\r\n"
                                   "2000-02-02,37,\r\n"
                                   "2000-02-03,38,\r\n"
                                   "2000-02-04,39,\r\n"
                                   "2000-02-05,40,\r\n"
                                   "2000-02-06,41,\r\n"
                                   "2000-02-07,42,\r\n"
                                   "2000-02-08,43,\r\n"
                                   "2000-02-09,44,\r\n");
}

TEST_F(ExportCommandTest, TakesIndexKeysAndDatesTheExtremes)
{
    // OSLO's 40 days from 2000-01-01: TAX = 15 + day, highest on 31 January; February has
    // too few days for a value.
    const std::string csv = out.file("txx.csv");
    // The index is appended to a TAM key but works on the station's TAX values. January's highest
    // is 15 + 30 = 45 on the 31st; the row carries the middle of the month, 2000-01-15, and the
    // second column the day the extreme occurred.
    const std::string key = std::string(kDaily) + "-|-ETCCDI-TXX-MONTHLY";
    const Outcome run = Export(out, {db.path(), "--entry", key, "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string name = "OSLO \xC2\xB7 warmest day (highest TX), monthly";
    // The names hold commas: quoted.
    EXPECT_EQ(test::ReadFile(csv),
              "date,\"" + name + "\",\"" + name + ": date\"\r\n2000-01-15,45,2000-01-31\r\n");
    // A percentile index whose base the data cannot give says so.
    const Outcome refused =
        Export(out, {db.path(), "--entry", std::string(kDaily) + "-|-ETCCDI-TX90P-1961-1990", "--csv", out.file("p.csv")});
    // All the data lies in 2000, so nothing falls in the base period 1961-1990 and no threshold
    // can be computed.
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("OSLO: too few TAX values in 1961-1990 for a threshold on most calendar days."),
              std::string::npos)
        << refused.err;
}

// Midnight in Oslo in winter is 23:00 UTC of the day before. An exporter that turned stored times
// into dates by its own zone would move 1 January 2000 to 1999-12-31, so this test makes the
// database under one zone and exports it under the other.
TEST(ExportCommandZone, ADatabaseMadeInOsloIsExportedWithOsloDatesUnderUtc)
{
    test::TempDir dir;
    const std::string path = dir.file("oslo.clo");
    {
        // In force for both the import and the close; the block ends before the exporter runs.
        test::ScopedTimeZone oslo("Europe/Oslo");
        ReportOptions options;
        options.stations = 1;
        options.years = 1;
        options.firstYear = 2000;
        // No gaps, so that the first and the last day of the year are sure to have values to
        // check.
        options.nanShare = options.missingShare = 0;
        {
            // The inner block closes the stream, which flushes the report to disk before
            // ImportReport reads it.
            std::ofstream report(dir.file("daily.xml"), std::ios::binary);
            WriteReport(report, options);
        }
        ASSERT_NE(obFactory::instance().open(path), nullptr);
        ASSERT_TRUE(ImportReport(obFactory::instance().database(), dir.file("daily.xml"), nullptr, ImportPosition{})
                        .imported);
        obFactory::instance().close();
    }
    // The exporter runs under UTC: the dates are still the ones of the reports.
    const Outcome list = Export(dir, {path, "--list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // The first listed key serves, whichever element it is, as the test looks at dates and not at
    // values.
    const std::string key = list.out.substr(0, list.out.find('\n'));
    const std::string csv = dir.file("out.csv");
    const Outcome run = Export(dir, {path, "--entry", key, "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string table = test::ReadFile(csv);
    // Steps over the header and its two-byte line end. The 11 characters compared next are a
    // ten-character date and its comma.
    const std::size_t firstRow = table.find("\r\n") + 2;
    // Both ends of the year are checked together with the absence of the day before it: a shift in
    // either direction would show.
    EXPECT_EQ(table.substr(firstRow, 11), "2000-01-01,");
    EXPECT_NE(table.find("\r\n2000-12-31,"), std::string::npos);
    EXPECT_EQ(table.find("1999-12-31"), std::string::npos);
}

// Status 2 stands for arguments that are wrong in themselves, status 1 for a database, entry or
// output file that turns out unusable. The cases share one output name, which works because none
// of them may leave a file behind.
TEST_F(ExportCommandTest, FailuresSayWhatAndWhyAndLeaveNoFile)
{
    // Exists but holds plain text, for the case of a file that is no database. It is also the one
    // file expected in the folder after each case.
    test::WriteFile(out.file("notes.txt"), "not a database at all, just some words\n");
    const std::string csv = out.file("t.csv");
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
        std::string message; // a part of the one line on standard error
    };
    // An option without its value has to stand last, or it would take the next argument as its
    // value. The size 4294968256 is 2^32 + 960: cut to 32 bits it would become a valid 960, so it
    // shows that the range is checked before narrowing. The trend case finds 0 years because 40
    // days do not make a year with a value.
    const Case cases[] = {
        {{}, 2, "name the database DB.clo"},
        {{db.path()}, 2, "name at least one --entry KEY"},
        {{db.path(), "--entry", kDaily}, 2, "name the output file"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--png", out.file("t.png")}, 2, "one output file only"},
        {{db.path(), "--entry", kDaily, "--csv"}, 2, "--csv needs a value"},
        {{db.path(), "--entry", kDaily, "--svg", csv, "--size", "wide"}, 2, "--size wants WIDTHxHEIGHT"},
        {{db.path(), "--entry", kDaily, "--png", csv, "--size", "0x10"}, 2, "--size wants WIDTHxHEIGHT"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--size", "100x100"}, 2, "--size is for pictures"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--title", "T"}, 2, "--title is for a picture of --view chart"},
        {{db.path(), "--entry", kDaily, "--png", csv + ".png", "--title", std::string(201, 'x')}, 2,
         "--title is one line of at most 200 characters"},
        {{db.path(), "--entry", kDaily, "--png", csv + ".png", "--title", "two\nlines"}, 2,
         "--title is one line of at most 200 characters"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--from", "2000-02-30"}, 2, "YYYY-MM-DD"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--to", "1.1.2000"}, 2, "YYYY-MM-DD"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--colour"}, 2, "unknown option --colour"},
        {{db.path(), "--list", "--csv", csv}, 2, "--list takes no entries"},
        {{out.file("missing.clo"), "--entry", kDaily, "--csv", csv}, 1, "missing.clo: no such database file"},
        {{out.file("missing.clo"), "--list"}, 1, "missing.clo: no such database file"},
        {{out.file("notes.txt"), "--entry", kDaily, "--csv", csv}, 1, "notes.txt: not a database"},
        {{db.path(), "--entry", "OSLO", "--csv", csv}, 1, "OSLO: not an entry key"},
        {{db.path(), "--entry", "DAILY_TEMPERATURE-|-TAM", "--csv", csv}, 1, "not an entry key"},
        {{db.path(), "--entry", "DAILY_TEMPERATURE-|-TAMA-|-OSLO", "--csv", csv}, 1,
         "has no values for this entry: daily values have no TAMA"},
        {{db.path(), "--entry", "DAILY_TEMPERATURE-|-TAM-|-BERGEN", "--csv", csv}, 1,
         "DAILY_TEMPERATURE-|-TAM-|-BERGEN: " + db.path() + " has no values for this entry: no station of this name"},
        {{db.path(), "--entry", kDaily, "DAILY_TEMPERATURE-|-TAM-|-EMPTY", "--csv", csv}, 1,
         "DAILY_TEMPERATURE-|-TAM-|-EMPTY: "},
        {{db.path(), "--entry", kDaily, "--csv", out.file("no/such/folder.csv")}, 1,
         "cannot write " + out.file("no/such/folder.csv") + ": No such file or directory"},
        {{db.path(), "--entry", kDaily, "--csv", out.path()}, 1, "cannot write " + out.path() + ": "},
        {{db.path(), "--entry", kDaily, "--png", out.file("no/such/folder.png")}, 1, "cannot write "},
        {{db.path(), "--entry", kDaily, "--svg", out.file("no/such/folder.svg")}, 1, "cannot write "},
        {{db.path(), "--entry", kDaily, "--pdf", out.path()}, 1, "cannot write " + out.path() + ": "},
        // Numbers that would wrap round, signs, dates the wrong way round.
        {{db.path(), "--entry", kDaily, "--png", csv, "--size", "4294968256x600"}, 2, "--size wants WIDTHxHEIGHT"},
        {{db.path(), "--entry", kDaily, "--png", csv, "--size", "+960x600"}, 2, "--size wants WIDTHxHEIGHT"},
        {{db.path(), "--entry", kDaily, "--png", csv, "--size", "20001x600"}, 2, "--size wants WIDTHxHEIGHT"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--from", "-995-07-01"}, 2, "YYYY-MM-DD"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--to", "+995-07-01"}, 2, "YYYY-MM-DD"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--to", " 995-07-01"}, 2, "YYYY-MM-DD"},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--from", "2000-02-01", "--to", "2000-01-31"}, 2,
         "--from 2000-02-01 is after --to 2000-01-31"},
        // Every entry that gives nothing says what is missing.
        {{db.path(), "--entry", "DAILY_TEMPERATURE-|-TAM-|-OSLO-|-ANNUAL-|-TREND", "--csv", csv}, 1,
         "has no values for this entry: A trend needs 10 years with values; this one has 0."},
        {{db.path(), "--entry", kDaily, "--csv", csv, "--from", "2010-01-01"}, 1,
         "has no values for this entry between 2010-01-01 and the last value"},
        {{db.path(), "--entry", "MONTHLY_TEMPERATURE-|-TAM-|-OSLO", "--csv", csv}, 1,
         "has no values for this entry: the station has no monthly values"},
        // Outputs that must not be replaced.
        {{db.path(), "--entry", kDaily, "--csv", db.path()}, 1, "it is the open climate database"},
        {{db.path(), "--entry", kDaily, "--pdf", db.path()}, 1, "it is the open climate database"},
        {{db.path(), "--entry", kDaily, "--csv", "/dev/null"}, 1, "it is not a plain file"},
    };
    for (const Case& c : cases)
    {
        // The joined arguments appear in failure messages, as a line number alone would not tell
        // which case of the loop failed.
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " " + argument;
        const Outcome run = Export(out, c.arguments);
        EXPECT_EQ(run.status, c.status) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown << "\n" << run.err;
        // rfind with start position 0 can match at the very beginning only, so this tests for a
        // prefix without searching the rest of the text.
        EXPECT_EQ(run.err.rfind("tundravik-export: ", 0), 0u) << run.err;
        // One line saying what and why; wrong arguments add where to find the right ones.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.status == 2 ? 2 : 1) << run.err;
        EXPECT_EQ(run.out, "");
        // Checked after each case, so a leftover is blamed on the case that made it, and temporary
        // files count as well as the named output.
        EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"notes.txt"}) << shown;
    }
}

// Lets a unique_ptr own a cairo surface, which must be released by cairo_surface_destroy and not
// by delete.
struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

/// How many pixels of the picture are near `colour` (lines are anti-aliased at their edges).
int PixelsNear(cairo_surface_t* png, int red, int green, int blue)
{
    const unsigned char* data = cairo_image_surface_get_data(png);
    // Rows can be padded at their end, so the next row is found by the stride in bytes and not by
    // width times 4.
    const int stride = cairo_image_surface_get_stride(png);
    int count = 0;
    for (int y = 0; y < cairo_image_surface_get_height(png); ++y)
    {
        for (int x = 0; x < cairo_image_surface_get_width(png); ++x)
        {
            std::uint32_t pixel;
            // A pixel is a 32-bit number in the machine's own byte order, with red in bits 16 to
            // 23, green in 8 to 15 and blue in 0 to 7. Reading it whole keeps the shifts right on
            // any byte order, and memcpy avoids an unaligned or aliased access.
            std::memcpy(&pixel, data + y * stride + 4 * x, 4);
            const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
            // For pure blue (0, 0, 255) this accepts red and green up to 39 and blue from 216:
            // edge pixels blended lightly with the background pass, grey and white ones do not.
            if (std::abs(r - red) < 40 && std::abs(g - green) < 40 && std::abs(b - blue) < 40)
                ++count;
        }
    }
    return count;
}

TEST_F(ExportCommandTest, PicturesOfTheChartInEachFormat)
{
    const std::string png = out.file("chart.png");
    const std::string svg = out.file("chart.svg");
    const std::string pdf = out.file("chart.pdf");
    for (const std::vector<std::string>& output : {std::vector<std::string>{"--png", png, "--size", "800x500"},
                                                   std::vector<std::string>{"--svg", svg},
                                                   std::vector<std::string>{"--pdf", pdf}})
    {
        std::vector<std::string> arguments = {db.path(), "--entry", kDaily, kMonthly};
        arguments.insert(arguments.end(), output.begin(), output.end());
        const Outcome run = Export(out, arguments);
        EXPECT_EQ(run.status, 0) << output[0] << ": " << run.err;
        EXPECT_EQ(run.err, "");
    }

    // The PNG is the size asked for, with both series' lines in their colours: the first
    // blue, the second red.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> picture(cairo_image_surface_create_from_png(png.c_str()));
    // A failed load still returns a surface, never null, so its status has to be asked before size
    // and pixels are used.
    ASSERT_EQ(cairo_surface_status(picture.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture.get()), 800);
    EXPECT_EQ(cairo_image_surface_get_height(picture.get()), 500);
    // The limit lies far above a few stray pixels, yet within reach of a thin line that runs
    // across an 800 pixel wide picture.
    EXPECT_GT(PixelsNear(picture.get(), 0, 0, 255), 150) << "the daily line, 40 days across the plot";
    EXPECT_GT(PixelsNear(picture.get(), 255, 0, 0), 150) << "the monthly line";

    // A title of the user's own, kept as text in the SVG.
    const Outcome titled = Export(out, {db.path(), "--entry", kDaily, "--svg", svg, "--title", "Oslo & Bergen \xc3\xb8st"});
    // The file exists from the loop above, so this also shows that an earlier export is replaced.
    // The & must come out as &amp; for the SVG to stay valid XML.
    EXPECT_EQ(titled.status, 0) << titled.err;
    EXPECT_NE(test::ReadFile(svg).find(">Oslo &amp; Bergen \xc3\xb8st</text>"), std::string::npos);
    // 200 letters of two bytes each are 200 characters, not 400.
    std::string letters;
    // Just at the limit of 200 characters; counted in bytes the title would have 400 and be
    // refused.
    for (int i = 0; i < 200; ++i)
        letters += "\xc3\xb8";
    EXPECT_EQ(Export(out, {db.path(), "--entry", kDaily, "--svg", svg, "--title", letters}).status, 0);
    // Writes the SVG anew with both entries and no title; the checks below read this one, not the
    // titled pictures. ASSERT, since they would otherwise judge the file of an earlier run.
    ASSERT_EQ(Export(out, {db.path(), "--entry", kDaily, kMonthly, "--svg", svg}).status, 0);

    // SVG is well-formed XML that draws vectors; PDF opens in a reader, one page.
    EXPECT_EQ(std::system(("xmllint --noout " + Quoted(svg)).c_str()), 0);
    const std::string drawing = test::ReadFile(svg);
    EXPECT_NE(drawing.find("<svg"), std::string::npos);
    EXPECT_NE(drawing.find("<path"), std::string::npos);
    EXPECT_EQ(drawing.find("<image"), std::string::npos) << "vector output stays vector";
    EXPECT_EQ(std::system(("pdfinfo " + Quoted(pdf) + " >" + Quoted(out.file("info.txt"))).c_str()), 0);
    const std::string info = test::ReadFile(out.file("info.txt"));
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // "Pages:" is 6 characters long; stoi skips the blanks after it and stops at the line end.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
}

TEST_F(ExportCommandTest, HelpAndVersionNeedNothingElse)
{
    // No database and no output are given, so both options must be handled before the checks that
    // demand them.
    const Outcome help = Export(out, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: tundravik-export DB.clo --entry KEY...", 0), 0u) << help.out;
    // Every view, the map too, which has options of its own.
    for (const char* mentioned : {"--view map [--colour-by WHAT]", "--view map --help", "stripes", "years"})
        EXPECT_NE(help.out.find(mentioned), std::string::npos) << mentioned;
    const Outcome version = Export(out, {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version is compared in full, so this line has to change together with the version the
    // exporter prints.
    EXPECT_EQ(version.out, "tundravik-export V1.1-04\n");
}

} // namespace

namespace
{

// A value table with a damaged page in the middle: the read stops there with an error, and
// the exporter says so and writes nothing, rather than the part before the page.
TEST(ExportReadErrorTest, ADamagedTableIsToldAndNothingIsWritten)
{
    // Stays in force for the whole test, as there is no fixture here to store the days under UTC.
    test::ScopedTimeZone zone("UTC0");
    test::ClimateDatabase db;
    db.AddStation(1, "OSLO", "OSLO");
    // 6000 days make the value table fill many pages, so that a page in the middle of the file has
    // rows before it and after it. The size check below guards this.
    db.AddDays(1, 6000, 5.0);
    // The database is closed before its bytes are read and overwritten behind SQLite's back.
    obFactory::instance().close();
    std::string bytes = test::ReadFile(db.path());
    const std::size_t page = 4096;
    ASSERT_GT(bytes.size(), 20 * page);
    // A leaf page of the value table, well past the station table at the start of the file.
    const std::size_t damaged = (bytes.size() / page / 2) * page;
    // 0xff is not a valid type byte for a b-tree page, so SQLite reports corruption on reaching it
    // rather than returning wrong values. The length stays the same, leaving the other pages where
    // they were.
    bytes.replace(damaged, page, std::string(page, '\xff'));
    test::WriteFile(db.path(), bytes);

    test::TempDir out;
    for (const char* format : {"--csv", "--pdf"})
    {
        const Outcome run = Export(out, {db.path(), "--entry", kDaily, format, out.file("t")});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("The values of station OSLO could not be read: database disk image is malformed. "
                               "The database file is damaged or the disk failed"),
                  std::string::npos)
            << run.err;
        // Rows before the damaged page can be read, so an empty folder shows that no partial table
        // or picture was kept.
        EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{}) << format;
    }
}

} // namespace

namespace
{

// A disk that fills up part way (here a file size limit): the exporter says so, exits 1, and
// the file already there stays as it was, whatever the format.
TEST_F(ExportCommandTest, AnExportThatCannotBeWrittenWholeLeavesTheOldFile)
{
    // The error text is kept out of the folder under test, where "kept" must be the one file left.
    test::TempDir logs;
    for (const char* format : {"--pdf", "--png", "--csv"})
    {
        SCOPED_TRACE(format);
        const std::string target = out.file("kept");
        test::WriteFile(target, "old");
        // ulimit counts blocks of 512 bytes: one block, less than any of the files takes.
        const std::string command = "ulimit -f 1; env -u DISPLAY -u WAYLAND_DISPLAY TZ=UTC0 " +
                                    Quoted(TUNDRAVIK_EXPORT_EXE) + " " + Quoted(db.path()) + " --entry " +
                                    Quoted(kDaily) + " " + Quoted(kMonthly) + " " + format + " " + Quoted(target) +
                                    " 2>" + Quoted(logs.file("err"));
        const int raw = std::system(command.c_str());
        // Passing the limit raises SIGXFSZ, which by default ends the process. A plain exit with 1
        // therefore also shows that the exporter lives on to get the "File too large" error and
        // report it.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
        EXPECT_NE(test::ReadFile(logs.file("err")).find("cannot write " + target + ": File too large"), std::string::npos)
            << test::ReadFile(logs.file("err"));
        EXPECT_EQ(test::ReadFile(target), "old");
        // No half-written temporary file may remain beside the old one.
        EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"kept"});
    }
}

} // namespace
TEST_F(ExportCommandTest, WritesTheStripesAndYearsViewsInEveryFormat)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string file;
        std::string start; // what the file begins with
    };
    // The expected starts are the signatures of the formats, or the header for CSV. In y.csv the
    // first row also carries a value: 1 January 2000 is the first stored day, with 5.0. Giving the
    // same --year twice is accepted.
    const Case cases[] = {
        {{"--view", "stripes"}, "s.png", "\x89PNG"},
        {{"--view", "stripes", "--plain", "--normal", "1991-2020"}, "s.svg", "<?xml"},
        {{"--view", "stripes"}, "s.pdf", "%PDF"},
        {{"--view", "stripes"}, "s.csv", "name,year,annual mean,anomaly,colour\r\n"},
        {{"--view", "years", "--year", "2000"}, "y.png", "\x89PNG"},
        {{"--view", "years", "--normal", "1971-2000"}, "y.svg", "<?xml"},
        {{"--view", "years", "--year", "2000", "--year", "2000"}, "y.pdf", "%PDF"},
        {{"--view", "years"}, "y.csv", "date,2000,normal mean,normal low,normal high\r\n01-01,5.000,"},
        {{"--view", "chart"}, "c.png", "\x89PNG"},
    };
    for (const Case& c : cases)
    {
        const std::string path = out.file(c.file);
        // The last three letters of the name serve as the option too: "s.png" gives "png" and so
        // "--png".
        const std::string ending = c.file.substr(c.file.size() - 3);
        std::vector<std::string> arguments{db.path(), "--entry", kDaily, "--" + ending, path};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = Export(out, arguments);
        ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
        EXPECT_EQ(test::ReadFile(path).rfind(c.start, 0), 0u) << c.file;
    }
}

TEST_F(ExportCommandTest, TheViewOptionsAndTheirErrors)
{
    const std::string png = out.file("v.png");
    struct Case
    {
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    // Without --view the chart is the view, so --year and --normal are refused alone. The extra
    // --entry adds to the one already given, making two for a view that shows one. 1971-2010 spans
    // 40 years. The year 1999 is a valid argument that the data cannot serve, hence status 1 where
    // the others give 2.
    const Case cases[] = {
        {{"--view", "map3d"}, 2, "--view is chart, stripes or years, not map3d"},
        {{"--view"}, 2, "--view needs a value"},
        {{"--view", "years", "--year", "20x0"}, 2, "--year wants a year"},
        {{"--view", "years", "--year", "0"}, 2, "--year wants a year"},
        {{"--view", "stripes", "--year", "2000"}, 2, "--year is for --view years"},
        {{"--year", "2000"}, 2, "--year is for --view years"},
        {{"--view", "years", "--plain"}, 2, "--plain is for --view stripes"},
        {{"--normal", "1971-2000"}, 2, "--normal is for --view stripes or years"},
        {{"--view", "stripes", "--normal", "1971-2010"}, 2, "a normal period is 30 years"},
        {{"--view", "stripes", "--normal", "1971"}, 2, "--normal wants FIRST-LAST"},
        {{"--view", "stripes", "--from", "2000-01-01"}, 2, "--from and --to are for --view chart"},
        {{"--view", "years", "--entry", kMonthly}, 2, "--view years shows one entry"},
        {{"--view", "years", "--year", "1999"}, 1, "1999: the entry has no values in that year"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> arguments{db.path(), "--entry", kDaily, "--png", png};
        // The options go last, so that a bare "--view" really has nothing after it.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome run = Export(out, arguments);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(png)) << c.message;
    }
    const Outcome derived = Export(out, {db.path(), "--entry", std::string(kDaily) + "-|-MONTHLY", "--view",
                                         "stripes", "--png", png});
    // The key itself is valid and the chart view is not asked for; it is the stripes view that
    // turns down a derived entry, so this counts as status 1 and not as a wrong argument.
    EXPECT_EQ(derived.status, 1);
    EXPECT_NE(derived.err.find("plain daily or monthly entries"), std::string::npos) << derived.err;
}
