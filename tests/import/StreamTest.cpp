// The streaming reader against the whole-document one: the same databases, messages, log and
// progress for every kind of report, and a report larger than the process may allocate.

#include "ImportFixture.h"
#include "LogCapture.h"
#include "ReportGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "obFactory.h"

namespace
{

using test::Day;
using test::Report;
using test::Rows;

// A plain pointer, so joining it to another literal needs a std::string on one side of the plus.
const char* const stationList = "<table name='STATIONS'>"
                                "<St.no id='18700'><NAME>OSLO - BLINDERN</NAME><COUNTY>OSLO</COUNTY>"
                                "<ALTITUDE>94</ALTITUDE></St.no>"
                                "<St.no id='18800'><NAME>\xC3\x98STRE</NAME></St.no></table>";

std::string Values(const std::string& stations)
{
    return "<table name='DAILY_VALUES'>" + stations + "</table>";
}

// The id goes in unescaped, which lets a case pass a reference such as 18700&#10; or a raw line
// end straight into the attribute.
std::string Station(const std::string& id, const std::string& rows)
{
    return "<St.no id='" + id + "'>" + rows + "</St.no>";
}

// Says stop at its `stopAt`th update; keeps what it is told.
class StoppingProgress : public ImportProgress
{
public:
    explicit StoppingProgress(int stopAt) : stopAt_(stopAt) {}
    // Returns false at one update and true at the others. The text is added before the count is
    // checked, so the update that stops the import is recorded too.
    bool Update(const ImportPosition& at) override
    {
        // Station 3 of 5 at row 2048, with a stationList of 0, adds "0:3/5:2048 ". The blank at
        // the end keeps neighbouring updates apart.
        told += std::to_string(at.stationList) + ":" + std::to_string(at.station) + "/" +
                std::to_string(at.stations) + ":" + std::to_string(at.rows) + " ";
        return ++updates_ != stopAt_;
    }
    std::string told;

private:
    // Counted from 1, because updates_ is raised before the comparison. The default of 0 in Run
    // and Compare therefore lets an import run to its end.
    int stopAt_;
    int updates_ = 0;
};

// What one import leaves behind, copied out of the importer, the log and the database file so that
// two runs can be compared after all of these are closed.
struct Outcome
{
    bool imported = false;
    bool stopped = false;
    // Left out of ExpectSame, since it tells which reader did the work and not what came of it.
    // Tests that care check it on the outcome Compare returns.
    bool streamed = false;
    std::string error;
    std::string readError;
    std::string summary;
    int stationsDone = 0;
    int stations = 0;
    std::vector<std::string> log;
    std::string progress;
    // For each entry of the schema its name and SQL, followed by the table's rows if it is a
    // table. A difference in the schema therefore shows up here as well as one in the data.
    Rows database;
};

// Everything that can tell two imports apart, each field named on failure.
void ExpectSame(const Outcome& stream, const Outcome& whole)
{
    // EXPECT and not ASSERT, so one failing input reports all the fields that differ and not just
    // the first.
    EXPECT_EQ(stream.imported, whole.imported);
    EXPECT_EQ(stream.stopped, whole.stopped);
    EXPECT_EQ(stream.error, whole.error);
    EXPECT_EQ(stream.readError, whole.readError);
    EXPECT_EQ(stream.summary, whole.summary);
    EXPECT_EQ(stream.stationsDone, whole.stationsDone);
    EXPECT_EQ(stream.stations, whole.stations);
    EXPECT_EQ(stream.log, whole.log);
    EXPECT_EQ(stream.progress, whole.progress);
    EXPECT_EQ(stream.database, whole.database);
}

// Compare writes the input once, Run imports it twice into separate databases, and ExpectSame sets
// the two outcomes against each other. The runs must follow one another, because both use the
// single database that obFactory holds open.
class StreamTest : public ::testing::Test
{
protected:
    // Imports the file at `path` into a new database, streamed or read whole.
    Outcome Run(const std::string& path, bool whole, int stopAt = 0)
    {
        const std::string database = folder.file(whole ? "whole.clo" : "stream.clo");
        // The loops below call Run many times in one folder, and tables left by an earlier input
        // would mix with the new ones. Removing a file that is not there is no error.
        std::filesystem::remove(database);
        Outcome outcome;
        if (!obFactory::instance().open(database))
        {
            // ADD_FAILURE does not leave the function, hence the return of an empty outcome.
            ADD_FAILURE() << "cannot create " << database;
            return outcome;
        }
        // Declared outside the block because its text is read after the importer is gone.
        StoppingProgress progress(stopAt);
        {
            // The block ends the importer and the log capture before the database they worked with
            // is closed.
            LogCapture log;
            wxImportXml importer;
            // Has to come before the import, which is a single call that reports its progress
            // while it runs.
            importer.SetProgress(&progress, ImportPosition());
            sqlDatabase* open = obFactory::instance().database();
            outcome.imported = whole ? importer.ImportWhole(open, path) : importer.Import(open, path);
            outcome.stopped = importer.WasStopped();
            outcome.streamed = importer.WasStreamed();
            outcome.error = importer.GetError();
            outcome.readError = importer.GetReadError();
            outcome.summary = importer.GetSummary().Text();
            outcome.stationsDone = importer.StationsDone();
            outcome.stations = importer.StationsInReport();
            outcome.log = log.Errors();
        }
        // The queries below open the file by its path, so the import's own connection is closed
        // first.
        obFactory::instance().close();
        outcome.progress = progress.told;
        // Sorted by name, so the order in which the tables were created does not count.
        for (const auto& table : test::Query(database, "SELECT name, sql FROM sqlite_master ORDER BY name"))
        {
            outcome.database.push_back(table);
            // rfind with position 0 tests for a prefix. Indexes are listed in sqlite_master too
            // but have no rows to select. Ordering by rowid keeps the order of the stored rows
            // part of the comparison.
            if (table[1].rfind("CREATE TABLE", 0) == 0)
                for (const auto& row : test::Query(database, "SELECT * FROM \"" + table[0] + "\" ORDER BY rowid"))
                    outcome.database.push_back(row);
        }
        return outcome;
    }

    // Both ways on `bytes`; the streamed outcome.
    Outcome Compare(const std::string& bytes, int stopAt = 0)
    {
        // Both runs read the same path, so a message that quotes the file name cannot make them
        // differ.
        const std::string path = folder.file("report.xml");
        test::WriteFile(path, bytes);
        // The streamed outcome is kept and returned so that callers can also check which reader
        // was used.
        const Outcome stream = Run(path, false, stopAt);
        ExpectSame(stream, Run(path, true, stopAt));
        return stream;
    }

    // Set for the whole test, so both runs see the same time zone whatever the machine uses.
    test::ScopedTimeZone zone{"Europe/Oslo"};
    test::TempDir folder;
};

TEST_F(StreamTest, TheFuzzCorpusImportsAsItDidWhole)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(TUNDRAVIK_FUZZ_CORPUS))
        inputs.push_back(entry.path());
    // A directory iterator gives no fixed order; sorting makes failures appear in the same order
    // on each machine.
    std::sort(inputs.begin(), inputs.end());
    // With an empty folder the loop would check nothing and the test would pass.
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs)
    {
        SCOPED_TRACE(input.filename().string());
        // The result is dropped on purpose: a corpus file may be streamed or read whole, as long
        // as both ways agree.
        Compare(test::ReadFile(input.string()));
    }
}

// Texts, tables and encodings where a stream could see something else than a document does.
TEST_F(StreamTest, ReportsOfEveryShapeImportAsTheyDidWhole)
{
    const std::string rows = Day("01.01.2010", "<TAM>1</TAM>") + Day("02.01.2010", "<TAN>2</TAN>");
    const std::string body = test::dailyElements + Values(Station("18700", rows));
    const struct
    {
        const char* what;
        // A std::string and not a pointer, because the UTF-32 case contains zero bytes. Its length
        // of 8 is given explicitly: four bytes of byte order mark and four for one "<". Without it
        // the text would end at the first byte.
        std::string bytes;
        // Whether the streaming reader is expected to carry the import through itself. False marks
        // input that Import hands over to the whole-document reader.
        bool streamed;
    } cases[] = {
        {"stations, elements and values", Report("DAILY_VALUES", stationList + body), true},
        {"values before the station list", Report("DAILY_VALUES", body + stationList), true},
        {"no station list", Report("DAILY_VALUES", body), true},
        {"only the first of two station lists and of two values tables",
         Report("DAILY_VALUES", std::string(stationList) + test::dailyElements +
                                    "<table name=' STATIONS '><St.no id='5'><NAME>X</NAME></St.no></table>" +
                                    Values(Station("1", rows)) + Values(Station("2", rows))),
         true},
        {"a monthly report",
         Report("MONTHLY_VALUES", std::string(stationList) +
                                      "<table name='ELEMENTS'><Code id='TAXM'/></table><table "
                                      "name='MONTHLY_VALUES'><St.no id='18700'><Obs Month='01.2010'><TAXM>3"
                                      "</TAXM><TAM>1</TAM></Obs><Obs Month='13.2010'><TAM>1</TAM></Obs>"
                                      "</St.no></table>"),
         true},
        {"cells among comments, instructions and CDATA sections",
         Report("DAILY_VALUES",
                std::string(test::dailyElements) +
                    Values(Station("18700", Day("01.01.2010", "<TAM><!--c-->1.5</TAM><TAN>1<!--c-->2</TAN>") +
                                                Day("02.01.2010", "<TAM>1<?pi x?>2</TAM><TAX><x/>6</TAX>") +
                                                Day("03.01.2010", "<TAM><![CDATA[]]>3</TAM><TAN>\n <![CDATA[4]]></TAN>") +
                                                Day("04.01.2010", "<TAM>&#10;<![CDATA[7]]></TAM><TAN>&#45;2</TAN>") +
                                                Day("05.01.2010", "<TAM>1</TAM><TAM>x</TAM><TAM>9</TAM>")))),
         true},
        {"station fields written oddly",
         Report("DAILY_VALUES",
                "<table name='STATIONS'><!-- first --><St.no id=' 7 '><NAME>&#32;</NAME><COUNTY>A\r\nB</COUNTY>"
                "<REGION>&lt;&amp;&gt;</REGION><NAME2/></St.no><St.no id='8'><NAME>A</NAME><NAME>B</NAME>"
                "<LATITUDE>\t59.9x</LATITUDE></St.no><St.no><NAME>no id</NAME></St.no><St.no id='x'/>"
                "text<other id='9'><NAME>other</NAME></other></table>" +
                    body),
         true},
        {"attributes with line ends and references",
         Report("DAILY_VALUES", std::string(test::dailyElements) +
                                    Values(Station("18700&#10;", rows) + Station("18\n800", rows) +
                                           "<St.no id='18900'><Obs Date='03.01.2010\n'><TAM>1</TAM></Obs>"
                                           "<Obs Date='04&#46;01.2010'><TAM>1</TAM></Obs></St.no>")),
         true},
        {"a duplicate row and a date that does not exist",
         Report("DAILY_VALUES", std::string(test::dailyElements) +
                                    Values(Station("18700", rows + rows + Day("30.02.2010", "<TAM>1</TAM>")))),
         true},
        {"Latin-1", "<?xml version='1.0' encoding='ISO-8859-1'?><report name='DAILY_VALUES'>" +
                        std::string("<table name='STATIONS'><St.no id='1'><NAME>\xD8ST \xC6</NAME></St.no></table>") +
                        body + "</report>",
         true},
        {"an external document type",
         "<?xml version='1.0'?>\n<!DOCTYPE report SYSTEM 'report.dtd'>\n<report name='DAILY_VALUES'>" + body +
             "</report>",
         true},
        {"no components", Report("DAILY_VALUES", stationList + Values(Station("1", rows))), true},
        {"no values table", Report("MONTHLY_VALUES", stationList + std::string(test::dailyElements)), true},
        {"another kind", Report("HOURLY_VALUES", stationList + body), true},
        {"another root", "<Report name='DAILY_VALUES'/>", true},
        // What a conforming reader refuses is read whole.
        {"an entity the reader keeps as text",
         Report("DAILY_VALUES", "<table name='STATIONS'><St.no id='1'><NAME>&e;</NAME></St.no></table>" + body),
         false},
        {"a repeated attribute", Report("DAILY_VALUES", "<table name='STATIONS' name='X'/>" + body), false},
        {"a document type of its own",
         "<!DOCTYPE report [<!ATTLIST St.no id CDATA '5'>]>\n" + Report("DAILY_VALUES", stationList + body),
         false},
        {"cut off", Report("DAILY_VALUES", stationList + body).substr(0, 300), false},
        // Deep in the rows too, after a station list that would otherwise be stored.
        {"an entity the reader keeps as text, in a cell",
         Report("DAILY_VALUES", stationList + std::string(test::dailyElements) +
                                    Values(Station("18700", rows + Day("03.01.2010", "<TAM>&e;</TAM>")))),
         false},
        {"a repeated attribute in a row",
         Report("DAILY_VALUES", stationList + std::string(test::dailyElements) +
                                    Values(Station("18700", rows + "<Obs Date='03.01.2010' Date='04.01.2010'/>"))),
         false},
        {"cut off within a row",
         [&]
         {
             // The last "</TAN>" belongs to the second day, so the text ends in "<TAN>2" with the
             // station list and the first day complete. A lambda, because the full report is
             // needed twice: to search and to cut.
             const std::string whole = Report("DAILY_VALUES", stationList + body);
             return whole.substr(0, whole.rfind("</TAN>"));
         }(),
         false},
        {"UTF-32", std::string("\x00\x00\xFE\xFF\x00\x00\x00<", 8), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A report that fell back to the whole reader would still give equal outcomes, so this
        // flag alone shows that a case took the way it was written for.
        EXPECT_EQ(Compare(c.bytes).streamed, c.streamed);
    }
}

TEST_F(StreamTest, AUtf16ReportStreams)
{
    const std::string text = Report("DAILY_VALUES", stationList + std::string(test::dailyElements) +
                                                        Values(Station("18700", Day("01.01.2010", "<TAM>1</TAM>"))));
    // The byte order mark of little-endian UTF-16. Each byte of the text then becomes one unit
    // with its low byte first, so "A" is written as 41 00.
    std::string bytes = "\xFF\xFE";
    for (char c : text)
        bytes += std::string{c, '\0'};
    // The station list has Ø as UTF-8 bytes; as UTF-16 units they are two Latin-1 letters.
    EXPECT_TRUE(Compare(bytes).streamed);
}

TEST_F(StreamTest, StoppingAtEveryStepLeavesWhatTheWholeReaderLeaves)
{
    // Two stations of the list, then three values stations of which the second has no number.
    const std::string report =
        Report("DAILY_VALUES", std::string(stationList) + test::dailyElements +
                                   Values(Station("18700", Day("01.01.2010", "<TAM>1</TAM>")) +
                                          Station("x", Day("01.01.2010", "<TAM>1</TAM>")) +
                                          Station("18800", Day("01.01.2010", "<TAM>1</TAM>"))));
    // A stopAt beyond the last update never matches and that import runs to its end, so the
    // comparison holds there as well. What is compared includes the rows already stored and the
    // count of finished stations.
    for (int stopAt = 1; stopAt <= 8; ++stopAt)
    {
        SCOPED_TRACE("stopped at update " + std::to_string(stopAt));
        Compare(report, stopAt);
    }
}

TEST_F(StreamTest, ALongStationIsStoppedWithinItsRows)
{
    // The sizes decide which update falls where; after changing them, check that the fifth still
    // lies within a station's rows.
    ReportOptions options;
    options.stations = 2;
    options.years = 12;
    std::ostringstream report;
    WriteReport(report, options);
    // Updates come every 2048 rows: the fifth falls inside the first station's rows.
    const Outcome stopped = Compare(report.str(), 5);
    // Asserted apart from the comparison: if a fifth update never came, both imports would finish
    // alike and Compare would notice nothing.
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.streamed);
}

// A report larger than all the memory the process may have still imports: the whole-document
// reader fails under the same limit, so the limit is real.
TEST_F(StreamTest, AReportLargerThanTheProcessMayAllocateImports)
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines this macro, while Clang answers through __has_feature. That test is nested
    // because a preprocessor without __has_feature could not parse the call in the same condition.
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
#else
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The rest of the test is still compiled on this path, but GTEST_SKIP returns from it here.
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any such limit";
#endif
#endif
    // The limit sits this far above what the process has mapped before importing.
    const long headroom = 48L << 20;
    long mapped = 0;
    {
        // Linux lists the mapped size as "VmSize:", blanks, a number and "kB". Dropping seven
        // characters leaves the number, at which stol skips the blanks and ignores the unit, so
        // 20000 kB becomes 20480000 bytes.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                mapped = std::stol(line.substr(7)) * 1024;
    }
    // Without a VmSize line mapped stays 0, and the limit would then lie below what the process
    // already uses.
    ASSERT_GT(mapped, 0);
    // RLIMIT_AS counts the whole address space, including what is mapped already, so the limit is
    // relative: 200 MiB mapped gives 248 MiB.
    const long limit = mapped + headroom;

    // Real rows for two stations, rows without values, then blanks until the file
    // outgrows the limit.
    const std::string path = folder.file("large.xml");
    {
        // The block closes the stream, so all of the file is on disk before its size is checked
        // and the child processes read it.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version='1.0' encoding='UTF-8'?>\n<report name='DAILY_VALUES'>\n" << stationList
            << test::dailyElements << "<table name='DAILY_VALUES'>"
            << Station("18700", Day("01.01.2010", "<TAM>1.5</TAM>") + Day("02.01.2010", "<TAM>2,5</TAM>"));
        // Opened by hand and closed at the end of the block, since Station would need the entire
        // content in memory as one string.
        out << "<St.no id='18800'>" << Day("01.01.2010", "<TAX>3</TAX>");
        const std::string empty = Day("02.01.2010", "<TAM>NaN</TAM><TAN>NaN</TAN><TAX>NaN</TAX>");
        std::string block;
        // Stops at the first whole row past 1 MiB, so the four copies below come to at least 4
        // MiB.
        while (block.size() < (1 << 20))
            block += empty;
        for (int i = 0; i < 4; ++i)
            out << block;
        const std::string blank(1 << 20, ' ');
        // Starts at 4 MiB for the blocks already written and goes on to 16 MiB above the limit.
        // With a limit of 248 MiB that is 260 blanks of 1 MiB each, all inside the second station.
        for (long written = 4L << 20; written < limit + (16L << 20); written += static_cast<long>(blank.size()))
            out << blank;
        out << "</St.no></table></report>\n";
    }
    // A write that failed, on a full disk for instance, would leave a short file that proves
    // nothing.
    ASSERT_GT(static_cast<long>(std::filesystem::file_size(path)), limit);

    const std::string database = folder.file("large.clo");
    // 0: imported; 1: refused; 2: could not set the limit.
    const auto importUnderLimit = [&](bool whole)
    {
        // The limit holds for a whole process, so it is set in a child and the test process keeps
        // its own. The child starts with the same mappings, which is what makes the measured size
        // valid for it.
        const pid_t child = fork();
        if (child == 0)
        {
            // Soft and hard limit are the same, so the soft one cannot be raised again during the
            // import.
            const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            if (setrlimit(RLIMIT_AS, &cap) != 0)
                _exit(2);
            LogCapture log;
            bool imported = false;
            if (obFactory::instance().open(database))
            {
                wxImportXml importer;
                sqlDatabase* open = obFactory::instance().database();
                imported = whole ? importer.ImportWhole(open, path) : importer.Import(open, path);
                obFactory::instance().close();
            }
            // _exit ends the child at once, without the destructors and exit handlers it shares
            // with the test process as copies, and without running on into the tests that follow.
            _exit(imported ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal gives 3, a value neither call expects, so a crash does not
        // pass for a refusal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
    };
    // The wait is over when this returns, so the queries below read a finished database, in the
    // test process and without the limit.
    EXPECT_EQ(importUnderLimit(false), 0);
    EXPECT_EQ(test::Query(database, "SELECT JD, TAM, TAX FROM obTempDay_18700 ORDER BY JD").size(), 2u);
    // One row: the thousands of days with NaN in all their cells have stored nothing.
    EXPECT_EQ(test::Query(database, "SELECT TAX FROM obTempDay_18800"), (Rows{{"3.0"}}));
    // The second import must not find the tables the first one made.
    std::filesystem::remove(database);
    // Exactly 1, so neither a limit that could not be set nor a crash counts as the expected
    // refusal.
    EXPECT_EQ(importUnderLimit(true), 1);
#endif
}

} // namespace
