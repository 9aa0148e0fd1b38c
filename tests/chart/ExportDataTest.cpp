// The export files' contents without a display: the comma-separated table and files that
// appear whole or not at all.

#include "ClimateIndices.h"
#include "CsvExport.h"
#include "JulianDay.h"
#include "OutputFile.h"
#include "SvgText.h"
#include "ChartExport.h"
#include "ViewExport.h"
#include "ChartBuilder.h"
#include "ChartTitle.h"
#include "Chart.h"
#include "LocalDays.h"
#include "obTimeSeries.h"
#include "support/TempDir.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// POSIX zone rule: one hour east of UTC, two hours from the last Sunday of March until the last
// Sunday of October at 03:00. Spelling it out keeps the expected dates independent of the
// machine's own zone and of its zone database.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

using Row = std::vector<std::string>;

/// Reads comma-separated text back as RFC 4180 describes it: quoted fields may hold commas,
/// doubled quotes and line breaks; records end with CRLF.
std::vector<Row> ParseCsv(const std::string& text)
{
    // A small state machine: characters gather in field, a comma moves field into row, and CRLF
    // moves row into rows. So "2000-01-16,2," with CRLF gives three fields, the last one empty.
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted)
        {
            // Inside quotes a doubled quote stands for one quote. It must be tested before the
            // single quote, which would otherwise end the field; the extra step of i skips the
            // second of the pair.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        }
        else if (c == '"')
            quoted = true;
        else if (c == ',')
        {
            row.push_back(field);
            field.clear();
        }
        else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        {
            // Steps over the line feed, since the pair CR LF counts as one record end. A CR
            // without a line feed after it falls through and is kept as part of the field.
            ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
        }
        else
        {
            EXPECT_NE(c, '\n') << "a bare line feed at " << i;
            field += c;
        }
    }
    // Both are emptied at each CRLF, so anything left here was written after the last record end.
    EXPECT_TRUE(row.empty() && field.empty()) << "the last record has no CRLF";
    return rows;
}

// Gives the Julian day number of local midnight, so the result depends on the time zone in force.
// A test must set its ScopedTimeZone before calling this or building a series with it.
double Day(int year, int month, int day)
{
    return JulianDayOfLocalDate(year, month, day);
}

obTimeSeries Series(const std::string& name, const std::vector<obPoint>& points)
{
    obTimeSeries series(name);
    for (const obPoint& point : points)
        series.append(point);
    return series;
}

/// A daily and a monthly series as the database holds them: days at local midnight, months
/// in their middle. The daily one misses 1995-07-02.
struct DailyAndMonthly
{
    // The initialisers run when the struct is constructed, and they call Day. That is why the
    // tests declare their time zone first and this data after it.
    obTimeSeries daily = Series("DAILY", {{Day(1995, 6, 30), 11.5},
                                          {Day(1995, 7, 1), 12.25},
                                          {Day(1995, 7, 3), -0.1},
                                          {Day(1995, 7, 15), 3.0},
                                          {Day(1995, 8, 1), 18.0}});
    // Half a day past midnight puts the June point at noon on the 15th, while the July point lies
    // on midnight of the 16th. Both must come out as plain dates without a time of day.
    obTimeSeries monthly = Series("MONTHLY", {{Day(1995, 6, 15) + 0.5, 14.0}, {Day(1995, 7, 16), 16.75}});
};

TEST(CsvExportTest, DailyAndMonthlySeriesReadBackAsTheyAreShown)
{
    test::ScopedTimeZone zone(kCentralEurope);
    DailyAndMonthly data;
    struct Case
    {
        const char* what;
        DateWindow window;
        std::vector<Row> expected;
    };
    // Rows are the union of the days that have points, in date order, not a full calendar:
    // 1995-07-02 gets no row. A series without a point on a day leaves an empty field. A high
    // limit of -1 leaves the window open upwards, so 1995-08-01 stays in the third case, and a
    // window without points still yields the header.
    const Case cases[] = {
        {"no window",
         {},
         {{"date", "DAILY", "MONTHLY"},
          {"1995-06-15", "", "14"},
          {"1995-06-30", "11.5", ""},
          {"1995-07-01", "12.25", ""},
          {"1995-07-03", "-0.1", ""},
          {"1995-07-15", "3", ""},
          {"1995-07-16", "", "16.75"},
          {"1995-08-01", "18", ""}}},
        {"both limits, points on the limits kept",
         {Day(1995, 7, 1), Day(1995, 7, 16)},
         {{"date", "DAILY", "MONTHLY"},
          {"1995-07-01", "12.25", ""},
          {"1995-07-03", "-0.1", ""},
          {"1995-07-15", "3", ""},
          {"1995-07-16", "", "16.75"}}},
        {"low limit only", {Day(1995, 7, 16), -1.0}, {{"date", "DAILY", "MONTHLY"}, {"1995-07-16", "", "16.75"},
                                                       {"1995-08-01", "18", ""}}},
        {"nothing inside", {Day(2001, 1, 1), Day(2001, 2, 1)}, {{"date", "DAILY", "MONTHLY"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCsv(CsvTable({&data.daily, &data.monthly}, c.window)), c.expected) << c.what;
}

TEST(CsvExportTest, SeriesOnTheSameDayShareOneRow)
{
    test::ScopedTimeZone zone(kCentralEurope);
    obTimeSeries daily = Series("D", {{Day(2000, 1, 15), 1.0}, {Day(2000, 1, 16), 2.0}});
    // A month's point in the middle of the 15th is the same date as the daily midnight.
    obTimeSeries monthly = Series("M", {{Day(2000, 1, 15) + 0.5, 5.5}});
    // The points differ by half a day yet share the row of 2000-01-15, because rows are matched by
    // calendar date and not by day number. The row of the 16th ends in a comma: M's field is empty
    // but still present.
    EXPECT_EQ(CsvTable({&daily, &monthly}, {}), "date,D,M\r\n2000-01-15,1,5.5\r\n2000-01-16,2,\r\n");
}

TEST(CsvExportTest, HighestAndLowestValuesHaveTheirDaysBeside)
{
    test::ScopedTimeZone zone(kCentralEurope);
    // Annual highest values at 1 July, each with the day it was reached; a plain series beside.
    obIndexSeries highest("TXx", IndexUnit::DegreesCelsius);
    highest.append(obPoint{Day(2000, 7, 1), 31.5});
    // The day belongs to the point appended just before it, so append and append_day must be
    // called in pairs, in this order.
    highest.append_day(Day(2000, 8, 3));
    highest.append(obPoint{Day(2001, 7, 1), 29.0});
    highest.append_day(Day(2001, 6, 30));
    obIndexSeries counts("FD", IndexUnit::Days); // no days of its own: no date column
    counts.append(obPoint{Day(2000, 7, 1), 12.0});
    obTimeSeries daily = Series("D", {{Day(2000, 1, 1), 1.0}});
    // A series with days of its own gets a second column, named after it with ": date", directly
    // right of its values. In the first row only D has a point, so TXx, its date and FD are three
    // empty fields.
    EXPECT_EQ(CsvTable({&daily, &highest, &counts}, {}),
              "date,D,TXx,TXx: date,FD\r\n"
              "2000-01-01,1,,,\r\n"
              "2000-07-01,,31.5,2000-08-03,12\r\n"
              "2001-07-01,,29,2001-06-30,\r\n");
    // The date column goes with its values out of a window.
    EXPECT_EQ(CsvTable({&highest}, {Day(2001, 1, 1), -1}), "date,TXx,TXx: date\r\n2001-07-01,29,2001-06-30\r\n");
}

TEST(CsvExportTest, NamesAreUtf8FieldsQuotedWhereNeeded)
{
    test::ScopedTimeZone zone(kCentralEurope);
    // Stored station texts carry Æ, Ø and Å as single Latin-1 bytes.
    obTimeSeries latin = Series("\xd8RSTA: DAILY_TEMPERATURE--TAM", {{Day(2000, 1, 1), 1.0}});
    // The comma forces quotes around the whole name, and the quotes within it are doubled, so the
    // header holds three quotes in a row at the end of this field.
    obTimeSeries comma = Series("OSLO, \"BLINDERN\"", {{Day(2000, 1, 1), 2.0}});
    // The single byte D8 becomes the two bytes C3 98, its UTF-8 form. The names alone are
    // converted and quoted; the dates and values need neither.
    EXPECT_EQ(CsvTable({&latin, &comma}, {}),
              "date,\xc3\x98RSTA: DAILY_TEMPERATURE--TAM,\"OSLO, \"\"BLINDERN\"\"\"\r\n2000-01-01,1,2\r\n");

    // A lone line feed or a lone carriage return is enough to require quotes, not just the pair
    // that ends a record. An empty text stays empty and does not become a pair of quotes.
    const std::pair<std::string, std::string> fields[] = {
        {"plain", "plain"},     {"a,b", "\"a,b\""},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""}, {"cr\rhere", "\"cr\rhere\""}, {"", ""},
    };
    for (const auto& [text, expected] : fields)
        EXPECT_EQ(CsvField(text), expected) << text;
}

TEST(CsvExportTest, TextsThatReadAsFormulasStayText)
{
    // Spreadsheets take a cell beginning with =, +, - or @ as a formula. Such a text gets an
    // apostrophe in front and quotes around it, even when it has no comma or quote of its own, as
    // with =1+1. A text that is a number, such as -5 or +.5, must stay one, and so does a lone
    // minus sign.
    const std::pair<std::string, std::string> fields[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+SUM(A1)", "\"'+SUM(A1)\""},
        {"-OSLO", "\"'-OSLO\""},
        {"@CMD", "\"'@CMD\""},
        {"=1+1", "\"'=1+1\""},
        {"-|-ANNUAL", "\"'-|-ANNUAL\""},
        {"=,x", "\"'=,x\""},
        // Numbers and texts with the signs elsewhere are left as they are.
        {"-5", "-5"},
        {"+.5", "+.5"},
        {"-", "-"},
        {"OSLO-|-ANNUAL", "OSLO-|-ANNUAL"},
        {"A=B", "A=B"},
    };
    for (const auto& [text, expected] : fields)
        EXPECT_EQ(CsvField(text), expected) << text;

    // The header is quoted; the numbers of the rows are not.
    test::ScopedTimeZone zone(kCentralEurope);
    // The value is negative on purpose: the minus sign of a row's number must not earn it the
    // apostrophe that a name gets.
    obTimeSeries formula = Series("=CMD: DAILY_TEMPERATURE--TAM", {{Day(2000, 1, 1), -1.5}});
    EXPECT_EQ(CsvTable({&formula}, {}), "date,\"'=CMD: DAILY_TEMPERATURE--TAM\"\r\n2000-01-01,-1.5\r\n");
}

TEST(CsvExportTest, NumbersKeepTheirDecimalPointUnderAnyLocale)
{
    test::ScopedTimeZone zone(kCentralEurope);
    // The values probe the rounding to a limited number of significant digits: 11.174999999999997
    // comes out as 11.175, without the noise of binary fractions. Trailing zeros are dropped, so
    // -40.0 becomes -40, and very small values use an exponent.
    obTimeSeries series = Series("S", {{Day(2000, 1, 1), -12.345678901234},
                                       {Day(2000, 1, 2), 1e-7},
                                       {Day(2000, 1, 3), 11.174999999999997},
                                       {Day(2000, 1, 4), -40.0}});
    // Copied into a string because the pointer from setlocale refers to storage that a later call
    // may overwrite, and the name is needed again to restore the locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool commaLocale = false;
    // The first installed locale wins. Those with a decimal comma come first; C.UTF-8 is the
    // fallback, with which the test still checks the digits but not the separator. The failure
    // message tells which of the two was the case.
    for (const char* name : {"de_DE.UTF-8", "nb_NO.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
    {
        if (std::setlocale(LC_ALL, name) != nullptr)
        {
            commaLocale = std::string(std::localeconv()->decimal_point) == ",";
            break;
        }
    }
    // The locale belongs to the whole process, so it is changed just for this call and put back
    // before the result is compared.
    const std::string text = CsvTable({&series}, {});
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "date,S\r\n2000-01-01,-12.3456789\r\n2000-01-02,1e-07\r\n2000-01-03,11.175\r\n"
                    "2000-01-04,-40\r\n")
        << (commaLocale ? "under a decimal-comma locale" : "no decimal-comma locale installed");
}

TEST(CsvExportTest, TabSeparatedFormIsTheClipboardTableOfTheWindow)
{
    test::ScopedTimeZone zone(kCentralEurope);
    DailyAndMonthly data;
    // Unlike the comma-separated table, this form gives each series three columns of its own and
    // does not line rows up by date: 1995-07-03 stands beside 1995-07-16 merely because each is
    // its series' first point in the window. The shorter series is filled up with single spaces.
    // The day number is cut, not rounded: midnight in summer time is 22:00 UTC, day fraction
    // 0.41667, shown as .416.
    EXPECT_EQ(TabSeparatedTable({&data.daily, &data.monthly}, {Day(1995, 7, 3), Day(1995, 7, 16)}),
              "DAILY-JD\tDAILY-YYYY-MM-DD\tDAILY-Value\tMONTHLY-JD\tMONTHLY-YYYY-MM-DD\tMONTHLY-Value\n"
              "2449901.416\t1995-07-03\t-0.100\t2449914.416\t1995-07-16\t16.750\n"
              "2449913.416\t1995-07-15\t3.000\t \t \t \n");
}

TEST(OutputFileTest, TargetAppearsWholeOrNotAtAll)
{
    test::TempDir dir;
    const std::string existing = dir.file("kept.csv");
    test::WriteFile(existing, "old");
    // A directory in the target's place is a different failure from a missing parent directory,
    // and each must report its own system message.
    std::filesystem::create_directory(dir.file("folder"));
    struct Case
    {
        std::string path;
        bool ok;
        std::string reason;
    };
    const Case cases[] = {
        {dir.file("new.csv"), true, ""},
        {existing, true, ""},
        {dir.file("missing/x.csv"), false, "cannot write " + dir.file("missing/x.csv") + ": No such file or directory"},
        {dir.file("folder"), false, "cannot write " + dir.file("folder") + ": Is a directory"},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a message from an earlier failure cannot be mistaken for one of
        // this case. On success it must still be empty.
        std::string error;
        EXPECT_EQ(WriteWholeFile(c.path, "a,b\r\n", error), c.ok) << c.path;
        EXPECT_EQ(error, c.reason);
        if (c.ok)
        {
            EXPECT_EQ(test::ReadFile(c.path), "a,b\r\n");
        }
    }
    // No temporary file stays behind, whether the write worked or not.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared. The list also shows that the missing parent directory was not created.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder", "kept.csv", "new.csv"}));
}

TEST(OutputFileTest, NewFilesGetTheUsualPermissions)
{
    test::TempDir dir;
    // The umask applies to the whole process and decides a new file's permissions: 0666 without
    // the bits of 022 is 0644. Setting it here makes the result independent of the shell that
    // starts the tests.
    const mode_t previous = umask(022);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(dir.file("t.csv"), "x", error)) << error;
    umask(previous);
    struct stat status;
    ASSERT_EQ(stat(dir.file("t.csv").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// What an existing target is, and what the export does with it: replaced keeping its
// permissions, or refused with a reason and left as it was.
TEST(OutputFileTest, ExistingTargetsAreReplacedOnlyWhenTheyMayBe)
{
    test::TempDir dir;
    const mode_t previous = umask(022);
    struct Case
    {
        const char* name;
        // Called inside the loop, so each target comes into being just before its own write. The
        // lambdas hold the directory by reference, which must therefore outlive the cases.
        std::function<std::string()> make; // makes the target, returns its path
        std::string reason;                // empty: replaced
        mode_t mode;                       // the replaced file's permissions
    };
    // With umask 022 a newly created file would get 0644. Neither 0600 nor 0664 can arise that
    // way, so these two show that the old permissions are carried over; 0664 even has a bit the
    // umask would remove. The 255-letter name leaves no room for a temporary name made by
    // lengthening the target's. Where a reason is given, the mode of 0 is not looked at.
    const Case cases[] = {
        {"private file", [&] { test::WriteFile(dir.file("private"), "old"); chmod(dir.file("private").c_str(), 0600);
                               return dir.file("private"); }, "", 0600},
        {"group-writable file", [&] { test::WriteFile(dir.file("shared"), "old"); chmod(dir.file("shared").c_str(), 0664);
                                      return dir.file("shared"); }, "", 0664},
        {"read-only file", [&] { test::WriteFile(dir.file("ro"), "old"); chmod(dir.file("ro").c_str(), 0444);
                                 return dir.file("ro"); }, "the file is read-only", 0},
        {"device", [] { return std::string("/dev/null"); }, "it is not a plain file (a device, a pipe or a socket)", 0},
        {"symbolic link to nothing", [&] { symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str());
                                           return dir.file("dangling"); }, "it is a symbolic link to nothing", 0},
        {"name at the longest a file name may be", [&] { return dir.file(std::string(255, 'n')); }, "", 0644},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = c.make();
        // Read before the write, so that a refused target can be compared with what it held.
        const std::string before = test::ReadFile(path);
        std::string error;
        EXPECT_EQ(WriteWholeFile(path, "new", error), c.reason.empty());
        if (c.reason.empty())
        {
            EXPECT_EQ(error, "");
            EXPECT_EQ(test::ReadFile(path), "new");
            struct stat status;
            ASSERT_EQ(stat(path.c_str(), &status), 0);
            // The mask also covers the set-user, set-group and sticky bits, so a replaced file
            // must not gain one of them.
            EXPECT_EQ(status.st_mode & 07777, c.mode);
        }
        else
        {
            EXPECT_EQ(error, "cannot write " + path + ": " + c.reason);
            EXPECT_EQ(test::ReadFile(path), before);
        }
    }
    umask(previous);
}

TEST(OutputFileTest, ALinkStaysAndTheFileItPointsToIsReplaced)
{
    test::TempDir dir;
    test::WriteFile(dir.file("real.csv"), "old");
    // The link's target is relative and so is resolved from the directory the link lies in, not
    // from the working directory of the tests.
    ASSERT_EQ(symlink("real.csv", dir.file("link.csv").c_str()), 0);
    std::string error;
    ASSERT_TRUE(WriteWholeFile(dir.file("link.csv"), "new", error)) << error;
    struct stat status;
    // lstat looks at the link itself. stat would follow it and report a plain file whether or not
    // the link had survived.
    ASSERT_EQ(lstat(dir.file("link.csv").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(test::ReadFile(dir.file("real.csv")), "new");
}

TEST(OutputFileTest, AWriteCutShortLeavesTheOldFile)
{
    test::TempDir dir;
    test::WriteFile(dir.file("kept.pdf"), "old");
    // A file size limit stands for a full disk: the write stops part way.
    struct rlimit limit;
    // Kept so the old limit can be put back. Passing the limit also raises SIGXFSZ, which by
    // default ends the process; the test gets its error only while that signal is ignored or
    // caught.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    struct rlimit small = limit;
    // Only the soft limit is lowered. The hard limit stays, because a process without privileges
    // could not raise that one again.
    small.rlim_cur = 4096;
    std::string error;
    {
        // The inner block makes the file's destructor run before the directory is counted below,
        // so that a leftover temporary file would show up there.
        OutputFile file(dir.file("kept.pdf"));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        // One mebibyte against a limit of 4096 bytes. The failure may appear in Append or, if the
        // data is buffered, not until Commit, so both results are kept and at least one must be
        // false.
        const bool appended = file.Append(std::string(1 << 20, 'x'));
        const bool committed = file.Commit();
        // Put back before the checks, since the limit would also apply to any file the test
        // program itself writes to.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_FALSE(appended && committed);
        error = file.Error();
    }
    EXPECT_EQ(error, "cannot write " + dir.file("kept.pdf") + ": File too large");
    EXPECT_EQ(test::ReadFile(dir.file("kept.pdf")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ChartExportTest, FormatComesFromTheExtension)
{
    // Letter case does not matter, and just the last extension of the file name counts: a.png.txt
    // is no image, a dot in a directory's name is ignored, and "png" without a dot has no
    // extension.
    const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
        {"a.png", ImageFormat::Png}, {"A.PNG", ImageFormat::Png},   {"x/y.svg", ImageFormat::Svg},
        {"r.Pdf", ImageFormat::Pdf}, {"a.csv", std::nullopt},       {"png", std::nullopt},
        {"dir.png/file", std::nullopt}, {"a.png.txt", std::nullopt},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ImageFormatOfPath(path), expected) << path;
}

TEST(ChartExportTest, PrintSizeIsSixteenCentimetresAtThreeHundredDpi)
{
    // Width and height are in units of 1/96 inch, whatever the dpi. 16 cm are 16 / 2.54 = 6.299
    // inches, which makes 1889.8 pixels at 300 dpi and 453.5 points at 72 to the inch. The height
    // follows from the shape of the given size, here one half.
    const ImageSize print = ImageSize::ForPrint(ImageSize{1000, 500, 96});
    EXPECT_NEAR(print.width * print.dpi / 96, 1890, 0.5); // pixels of the PNG
    EXPECT_NEAR(print.width * 72 / 96, 453.5, 0.1);      // points of the SVG or PDF
    EXPECT_DOUBLE_EQ(print.height / print.width, 0.5);
}

TEST(ChartExportTest, PaperSizeKeepsAReportsShapeWhateverTheWindow)
{
    const struct
    {
        // The pixels are cm / 2.54 * dpi: 10 cm at 150 dpi are 590.6, within the tolerance of 591.
        // Halving the dpi halves the pixels but leaves the paper size alone.
        double widthCm, heightCm, dpi;
        double pixelsWide, pixelsHigh; // of the PNG
    } cases[] = {
        {16, 10, 300, 1890, 1181},
        {8, 8, 300, 945, 945},
        {16, 10, 150, 945, 591},
    };
    for (const auto& c : cases)
    {
        const ImageSize paper = ImageSize::ForPaper(c.widthCm, c.heightCm, c.dpi);
        EXPECT_NEAR(paper.width * paper.dpi / 96, c.pixelsWide, 0.5) << c.widthCm << "x" << c.heightCm;
        EXPECT_NEAR(paper.height * paper.dpi / 96, c.pixelsHigh, 0.5) << c.widthCm << "x" << c.heightCm;
    }
    const ImageSize standard = ImageSize::ForPaper();
    EXPECT_DOUBLE_EQ(standard.height / standard.width, 10.0 / 16.0);
}

TEST(ChartExportTest, PrintSizeComesFromTheChartOptions)
{
    const struct
    {
        // The smallest and largest sizes the options allow are included: 2 cm give 236 pixels and
        // 100 cm give 11811. The offered text shows centimetres without needless zeros, 16 but
        // also 8.5.
        double widthCm, heightCm;
        int pixelsWide, pixelsHigh; // of the PNG at 300 dpi
        const char* offered;
    } cases[] = {
        {16, 10, 1890, 1181, "For print: 16 x 10 cm at 300 dpi (set in the chart options)"},
        {8.5, 12, 1004, 1417, "For print: 8.5 x 12 cm at 300 dpi (set in the chart options)"},
        {ChartSettings::kPrintMinCm, ChartSettings::kPrintMaxCm, 236, 11811,
         "For print: 2 x 100 cm at 300 dpi (set in the chart options)"},
    };
    for (const auto& c : cases)
    {
        ChartSettings settings;
        settings.printWidthCm = c.widthCm;
        settings.printHeightCm = c.heightCm;
        const ImageSize print = PrintSize(settings);
        EXPECT_EQ(std::lround(print.width * print.dpi / 96), c.pixelsWide) << c.widthCm;
        EXPECT_EQ(std::lround(print.height * print.dpi / 96), c.pixelsHigh) << c.heightCm;
        EXPECT_EQ(PrintChoiceText(print).utf8_string(), c.offered);
    }
}

/// The texts of an SVG file's text elements, in order, with XML's entities read back.
std::vector<std::string> SvgTexts(const std::string& svg)
{
    // The pattern finds text elements that hold nothing but characters; one with further elements
    // nested inside it would not match.
    std::vector<std::string> texts;
    const std::regex element("<text[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
    {
        std::string text = (*it)[1];
        // The ampersand comes last, so that "&amp;lt;" reads back as "&lt;" and not as "<". Each
        // search goes on behind the letter just put in, which keeps a restored ampersand from
        // being read a second time.
        for (const auto& [entity, letter] : std::vector<std::pair<std::string, std::string>>{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, entity.size(), letter);
        texts.push_back(text);
    }
    return texts;
}

TEST(SvgTextTest, AnyStoredNameMakesWellFormedXml)
{
    // Control characters that XML 1.0 forbids become the replacement character U+FFFD, bytes EF BF
    // BD, while a tab is allowed and stays. The literal is split because \x01 followed by B would
    // be read as one longer escape, and its length of 7 is given because the text contains a zero
    // byte.
    const struct
    {
        std::string text;
        std::string written;
    } cases[] = {
        {"OSLO - BLINDERN", "OSLO - BLINDERN"},
        {"<a> & \"b\"", "&lt;a&gt; &amp; &quot;b&quot;"},
        {"\xC3\x98STRE TOTEN", "\xC3\x98STRE TOTEN"},
        {std::string("A\x01" "B\x1F" "C\0D", 7), "A\xEF\xBF\xBD" "B\xEF\xBF\xBD" "C\xEF\xBF\xBD" "D"},
        {"tab\tline", "tab\tline"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(XmlEscaped(c.text), c.written);
        SvgText text;
        text.text = c.text;
        EXPECT_NE(SvgTextElements({text}).find(">" + c.written + "</text>"), std::string::npos) << c.written;
    }
}

TEST(ChartExportTest, SvgKeepsTitleAndLegendNamesAsTextWrappedWhole)
{
    test::ScopedTimeZone zone("UTC0");
    test::TempDir dir;
    obTimeSeries shortName("OSLO - BLINDERN");
    // The ampersand makes the legend's text need escaping too, and the length makes it need
    // wrapping.
    const std::string longText =
        "KONGSVINGER - LIER: annual mean of the daily mean temperature, anomalies against 1991-2020, "
        "running mean of 10 values & trend";
    obTimeSeries longName(longText);
    for (int day = 0; day < 400; ++day)
    {
        shortName.append(obPoint{LocalMomentDayNumber(1, 0, 2019, 0) + day, std::sin(day / 58.0) * 10});
        longName.append(obPoint{LocalMomentDayNumber(1, 0, 2019, 0) + day, std::cos(day / 58.0) * 10});
    }
    const struct
    {
        // Left empty, the chart shows its standard title. The other case has characters that must
        // be escaped in the file and read back unchanged.
        std::string chosen; // in the chart options
        std::string shown;
    } cases[] = {
        {"", ChartTitle().utf8_string()},
        {"Annual means at <Oslo> & \"Lier\"", "Annual means at <Oslo> & \"Lier\""},
    };
    for (const auto& c : cases)
    {
        ChartSettings settings;
        settings.title = c.chosen;
        std::unique_ptr<Chart> chart = BuildChart({&shortName, &longName}, settings, HiddenKeys(), ValueWindow());
        ASSERT_NE(chart, nullptr);
        // 8 cm wide: the long name does not fit one line of the legend.
        const std::string path = dir.file("chart.svg");
        std::string error;
        ASSERT_TRUE(WriteChartImage(*chart, ImageFormat::Svg, ImageSize::ForPaper(8, 8), path, error)) << error;
        const std::string svg = test::ReadFile(path);
        EXPECT_EQ(svg.find("glyph"), std::string::npos) << "letters drawn as outlines as well";
        const std::vector<std::string> texts = SvgTexts(svg);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.shown;
        // The short name stands on one line with a space at either side, unlike the lines of the
        // wrapped name, so the padded form is what must be found.
        EXPECT_NE(std::find(texts.begin(), texts.end(), " OSLO - BLINDERN "), texts.end());
        // The long name, line after line, without a letter left out.
        auto first = std::find_if(texts.begin(), texts.end(),
                                  [](const std::string& text) { return text.rfind("KONGSVINGER", 0) == 0; });
        ASSERT_NE(first, texts.end());
        std::string joined;
        std::size_t lines = 0;
        // Joins the lines with one space each, because wrapping replaces the space at a break. It
        // stops once the full length is reached, before other texts of the chart are added. A
        // break within a word would add a space and fail the comparison.
        for (auto it = first; it != texts.end() && joined.size() < longText.size(); ++it, ++lines)
            joined += (joined.empty() ? "" : " ") + *it;
        EXPECT_EQ(joined, longText);
        EXPECT_GT(lines, 1u);
    }
}

} // namespace
