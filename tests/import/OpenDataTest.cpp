// Station series of open data, from hand-written files in each format's layout.
#include "ImportFixture.h"
#include "LineReader.h"
#include "LocalDays.h"
#include "OpenDataGenerator.h"
#include "OpenDataImport.h"
#include "obFactory.h"
#include "obSource.h"
#include "obTempDay.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using test::Rows;

struct Slot
{
    int day;
    int value; ///< tenths of a degree
    char qflag = ' ';
};

// One `.dly` line: every slot -9999 with blank flags but those given.
std::string Dly(const std::string& id, int year, int month, const std::string& element, std::vector<Slot> slots)
{
    // The fixed columns take 11 + 4 + 2 + 4 = 21 characters, which fit the buffer with its
    // terminator; an id longer than 11 would shift everything after it.
    char head[32];
    std::snprintf(head, sizeof head, "%-11s%04d%02d%-4s", id.c_str(), year, month, element.c_str());
    std::string line = head;
    for (int day = 1; day <= 31; ++day)
    {
        // All 31 slots are written whatever the month's length, as the format has fixed columns.
        // If a day is given twice, the later slot wins.
        int value = -9999;
        char qflag = ' ';
        for (const Slot& slot : slots)
            if (slot.day == day)
            {
                value = slot.value;
                qflag = slot.qflag;
            }
        char cell[16];
        // A cell is 8 characters: the value in five, a blank, the quality flag and a blank. Day n
        // thus starts at 21 + 8 * (n - 1), counted from zero, which the test of bad lines relies
        // on.
        std::snprintf(cell, sizeof cell, "%5d %c ", value, qflag);
        line += cell;
    }
    return line + "\n";
}

class OpenDataTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(obFactory::instance().open(database)); }
    void TearDown() override { obFactory::instance().close(); }

    FileOutcome Import(const std::string& name, const std::string& text, const OpenImportOptions& options = {})
    {
        const std::string path = folder.file(name);
        test::WriteFile(path, text);
        return ImportFile(obFactory::instance().database(), path, nullptr, ImportPosition{}, options);
    }
    Rows Query(const std::string& sql) const { return test::Query(database, sql); }
    // Date and values of every day of a table, "2010-01-01 1.5 NULL -9999.0".
    std::vector<std::string> Days(const std::string& table) const
    {
        std::vector<std::string> days;
        for (const auto& row : Query("SELECT JD, TAM, TAN, TAX FROM \"" + table + "\" ORDER BY JD"))
        {
            // The number is turned into a date by the zone in use at the time of the call, so
            // tests call this while their database is open.
            const LocalDate date = LocalDateOfStoredDay(std::stod(row[0]));
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.monthIndex + 1, date.day);
            days.push_back(std::string(text) + " " + row[1] + " " + row[2] + " " + row[3]);
        }
        return days;
    }
    std::string OnlyStation() const
    {
        // Any number of rows but one gives "none". A missing obStation table is different: Query()
        // then returns one row with an error text, so a caller unsure of the table must check for
        // it first.
        const Rows rows = Query("SELECT Stno FROM obStation");
        return rows.size() == 1 ? rows[0][0] : "none";
    }

    test::ScopedTimeZone zone{"UTC"};
    test::TempDir folder;
    // Built from `folder`, which must therefore be declared before it.
    std::string database = folder.file("climate.clo");
};

TEST_F(OpenDataTest, GhcnDailyScalesSkipsFillerAndFlaggedValuesAndCountsOtherElements)
{
    // Values are tenths: 123 is 12.3 and -45 is -4.5. The X marks day 3 as having failed a check,
    // and -9999 on day 4 is the format's filler, so neither makes a row.
    const std::string dly = Dly("NO000050540", 1917, 2, "TMAX", {{1, 123}, {2, -45}, {3, 50, 'X'}, {29, 77}}) +
                            Dly("NO000050540", 1917, 2, "TMIN", {{1, -21}, {4, -9999}}) +
                            Dly("NO000050540", 1917, 2, "PRCP", {{1, 30}, {2, 0}});
    const FileOutcome outcome = Import("NO000050540.dly", dly);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    EXPECT_EQ(outcome.format, FileFormat::GhcnDaily);
    const std::string stno = OnlyStation();
    // The station is given a number at or above first_own_number, so the tests look it up rather
    // than expect a fixed one.
    EXPECT_GE(std::stoll(stno), obSource::first_own_number);
    // 1917 has no 29 February: that slot is filler whatever it holds. Day 3 failed a check.
    EXPECT_EQ(Days("obTempDay_" + stno),
              (std::vector<std::string>{"1917-02-01 -9999.0 -2.1 12.3", "1917-02-02 -9999.0 -9999.0 -4.5"}));
    EXPECT_EQ(Query("SELECT Name, County FROM obStation"), (Rows{{"NO000050540", "Norway"}}));
    EXPECT_EQ(Query("SELECT Source, SourceId, Country FROM obSource"),
              (Rows{{"GHCN-Daily", "NO000050540", "NO"}}));
    const std::string text = outcome.summary.Text();
    EXPECT_NE(text.find("1 value left out: flagged by the source's quality checks"), std::string::npos) << text;
    EXPECT_NE(text.find("2 values of other elements left out"), std::string::npos) << text;
    EXPECT_NE(text.find("(TAM 0, TAN 1, TAX 2)"), std::string::npos) << text;
}

TEST_F(OpenDataTest, FlaggedValuesAreKeptWhenAskedAndReimportAddsOnlyNewDays)
{
    OpenImportOptions keep;
    keep.keepFlagged = true;
    ASSERT_TRUE(Import("a.dly", Dly("SW000008525", 2000, 1, "TAVG", {{1, 10}, {2, 20, 'I'}}), keep).imported);
    const std::string stno = OnlyStation();
    EXPECT_EQ(Days("obTempDay_" + stno).size(), 2u);
    // The second file is read with default options. Day 1 is there already and counts as a
    // duplicate, day 3 is new, and the station is known again from its id, so no station is added.
    const FileOutcome again = Import("b.dly", Dly("SW000008525", 2000, 1, "TAVG", {{1, 10}, {3, 30}}));
    ASSERT_TRUE(again.imported) << again.error;
    EXPECT_EQ(OnlyStation(), stno);
    EXPECT_EQ(again.summary.stations, 0);
    EXPECT_EQ(again.summary.values, 1);
    EXPECT_EQ(again.summary.duplicates, 1);
    EXPECT_EQ(Days("obTempDay_" + stno).back(), "2000-01-03 3.0 -9999.0 -9999.0");
    EXPECT_EQ(Query("SELECT County FROM obStation"), (Rows{{"Sweden"}}));
}

TEST_F(OpenDataTest, StationListNamesStationsInTheSameImportOrLater)
{
    const std::string list =
        "NO000050540  60.3830    5.3331   12.0    BERGEN FLORIDA                 GSN     01317\n"
        "NO000001026  69.6500   18.9331  100.0    TROMSO                                 01026\n";
    test::WriteFile(folder.file("ghcnd-stations.txt"), list);
    test::WriteFile(folder.file("x.dly"), Dly("NO000050540", 1990, 5, "TMIN", {{1, 55}}));
    // The list is given first but must come out last: it names stations already stored, so the
    // series has to go in before it. TROMSO, listed without a series, gets no row.
    const std::vector<std::string> order = ImportOrder({folder.file("ghcnd-stations.txt"), folder.file("x.dly")});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], folder.file("x.dly"));
    for (const std::string& path : order)
    {
        const FileOutcome outcome = ImportFile(obFactory::instance().database(), path, nullptr, ImportPosition{});
        ASSERT_TRUE(outcome.imported) << path << ": " << outcome.error;
    }
    EXPECT_EQ(Query("SELECT Name, Latitude, Longitude, Altitude FROM obStation"),
              (Rows{{"BERGEN FLORIDA", "60.383", "5.3331", "12.0"}}));
}

TEST_F(OpenDataTest, EcadSeriesKeepsItsTermsMergesComponentsAndReadsBackEarlyDatesInEveryZone)
{
    const std::string header =
        "EUROPEAN CLIMATE ASSESSMENT & DATASET (ECA&D), file created on: 01-01-2024\n"
        "THESE DATA CAN BE USED FOR NON-COMMERCIAL RESEARCH AND EDUCATION PROVIDED THAT THE FOLLOWING SOURCE IS "
        "ACKNOWLEDGED:\n"
        "\n"
        "Made-up Author, 2002. A made-up daily dataset.\n"
        "\n"
        "FILE FORMAT (MISSING VALUE CODE IS -9999):\n"
        "01-06 STAID: Station identifier\n"
        "This is the blended series of station STOCKHOLM, SWEDEN (STAID: 10)\n"
        "\n";
    // Two sources, 100 and 101, are blended under station 10. Of the four rows two are kept: -35
    // is -3.5 and 12 is 1.2. Code 1 marks a suspect value and code 9 a missing one.
    const std::string tg = header +
                           "STAID, SOUID,    DATE,   TG, Q_TG\n"
                           "    10,   100, 17560101,  -35,    0\n"
                           "    10,   100, 17560102,  -99,    1\n"
                           "    10,   101, 17560103,-9999,    9\n"
                           "    10,   101, 18991231,   12,    0\n";
    const std::string tn = header +
                           "STAID, SOUID,    DATE,   TN, Q_TN\n"
                           "    10,   100, 17560101,  -61,    0\n";
    for (const char* zone : {"UTC", "Europe/Oslo", "America/New_York"})
    {
        SCOPED_TRACE(zone);
        // Each zone begins with a new file, since a database keeps the zone of its first import;
        // the old one is closed before it is removed.
        obFactory::instance().close();
        std::remove(database.c_str());
        const test::ScopedTimeZone inZone(zone);
        ASSERT_TRUE(obFactory::instance().open(database));
        const FileOutcome series = Import("TG_STAID000010.txt", tg);
        ASSERT_TRUE(series.imported) << series.error;
        ASSERT_TRUE(Import("TN_STAID000010.txt", tn).imported);
        const std::string stno = OnlyStation();
        // The TN file adds its -6.1 to the row of 1 January 1756 made by the TG file. For that
        // year zone data gives Oslo and New York local mean time, with offsets that are not whole
        // hours, and the dates must survive those too.
        EXPECT_EQ(Days("obTempDay_" + stno),
                  (std::vector<std::string>{"1756-01-01 -3.5 -6.1 -9999.0", "1899-12-31 1.2 -9999.0 -9999.0"}));
        // One and not two: the -9999 with code 9 is a gap, not a flagged value.
        EXPECT_NE(series.summary.Text().find("1 value left out: flagged"), std::string::npos);
    }
    EXPECT_EQ(Query("SELECT Name, County FROM obStation"), (Rows{{"STOCKHOLM", "Sweden"}}));
    const Rows source = Query("SELECT Source, SourceId, Licence FROM obSource");
    ASSERT_EQ(source.size(), 1u);
    EXPECT_EQ(source[0][0], "ECA&D");
    EXPECT_EQ(source[0][1], "10");
    EXPECT_EQ(source[0][2].rfind("THESE DATA CAN BE USED", 0), 0u) << source[0][2];
    EXPECT_NE(source[0][2].find("Made-up Author, 2002."), std::string::npos) << source[0][2];

    // Coordinates are degrees, minutes and seconds: +59:21:00 is 59 + 21/60 = 59.35, and
    // +018:03:00 is 18.05. The list also holds two stations with no series here, and they are not
    // added.
    const std::string stations = "EUROPEAN CLIMATE ASSESSMENT & DATASET (ECA&D)\n\n"
                                 "STAID,STANAME                                 ,CN,      LAT,       LON,HGHT\n"
                                 "   10,STOCKHOLM                               ,SE,+59:21:00,+018:03:00,  44\n"
                                 "  193,OSLO - BLINDERN                         ,NO,+59:56:23,+010:43:14,  94\n"
                                 "  999,SOMEWHERE SOUTH                         ,AR,-34:30:00,-058:30:00,  10\n";
    ASSERT_TRUE(Import("stations.txt", stations).imported);
    EXPECT_EQ(Query("SELECT Name, Latitude, Longitude, Altitude FROM obStation"),
              (Rows{{"STOCKHOLM", "59.35", "18.05", "44.0"}}));
}

TEST_F(OpenDataTest, EcadSeriesOfOneSourceIsAStationOfItsOwn)
{
    const std::string tx = "This is the series (SOUID: 100123) of station OSLO - BLINDERN, NORWAY (STAID: 193)\n"
                           "\n"
                           "STAID, SOUID,    DATE,   TX, Q_TX\n"
                           "   193,100123, 19370101,   15,    0\n";
    const FileOutcome outcome = Import("TX_SOUID100123.txt", tx);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    // The source id is the SOUID with its prefix, not STAID 193, so the series cannot be taken for
    // the blended one of the same station.
    EXPECT_EQ(Query("SELECT Source, SourceId FROM obSource"), (Rows{{"ECA&D", "SOUID 100123"}}));
    EXPECT_EQ(Query("SELECT Name, County FROM obStation"), (Rows{{"OSLO - BLINDERN", "Norway"}}));
    EXPECT_EQ(Days("obTempDay_" + OnlyStation()), std::vector<std::string>{"1937-01-01 -9999.0 -9999.0 1.5"});
}

TEST_F(OpenDataTest, MetDownloadLandsInTheReportsTablesWithItsLicence)
{
    // The text begins with a UTF-8 byte order mark and has decimal commas, CRLF line ends, a lone
    // dash for a missing value and the newer day first. The precipitation column is passed over,
    // and the last line supplies the licence text.
    const std::string daily = "\xEF\xBB\xBFNavn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn);"
                              "Minimumstemperatur (d\xC3\xB8gn);Maksimumstemperatur (d\xC3\xB8gn);Nedb\xC3\xB8r (d\xC3\xB8gn)\r\n"
                              "Oslo - Blindern;SN18700;02.01.2023;-5,7;-9,1;-;3,2\r\n"
                              "Oslo - Blindern;SN18700;01.01.2023;1,5;-0,5;2,0;0\r\n"
                              "Data er gyldig per 18.03.2023 (CC BY 4.0), Meteorologisk institutt (MET);;;;;;\r\n";
    const FileOutcome outcome = Import("table.csv", daily);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    EXPECT_EQ(outcome.format, FileFormat::MetDownload);
    // SN18700 becomes station 18700, the number the XML reports use, so both kinds of import share
    // a table.
    EXPECT_EQ(Days("obTempDay_18700"),
              (std::vector<std::string>{"2023-01-01 1.5 -0.5 2.0", "2023-01-02 -5.7 -9.1 -9999.0"}));
    EXPECT_EQ(Query("SELECT Source, SourceId, Licence FROM obSource"),
              (Rows{{"MET Norway", "SN18700",
                     "Data er gyldig per 18.03.2023 (CC BY 4.0), Meteorologisk institutt (MET)"}}));

    // Dates here have no day, and the rows go to the monthly table. There is no column for TAMA,
    // so it is stored as missing.
    const std::string monthly = "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (mnd)\n"
                                "Oslo - Blindern;SN18700;01.2023;-1,2\n"
                                "Oslo - Blindern;SN18700;02.2023;0,4\n";
    ASSERT_TRUE(Import("monthly.csv", monthly).imported);
    EXPECT_EQ(Query("SELECT TAM, TAMA FROM obTempMon_18700 ORDER BY JD"), (Rows{{"-1.2", "-9999.0"}, {"0.4", "-9999.0"}}));
    EXPECT_EQ(OnlyStation(), "18700");
}

TEST_F(OpenDataTest, NoaaCsvTakesQuotedFieldsAndTheUnitTheUserChose)
{
    const std::string csv = "\"STATION\",\"NAME\",\"LATITUDE\",\"LONGITUDE\",\"ELEVATION\",\"DATE\",\"PRCP\",\"TAVG\","
                            "\"TMAX\",\"TMIN\"\n"
                            "\"NO000050540\",\"BERGEN FLORIDA, NO\",\"60.383\",\"5.3331\",\"12\",\"2020-07-01\",\"1.0\","
                            "\"59\",\"68\",\"50\"\n"
                            "\"NO000050540\",\"BERGEN FLORIDA, NO\",\"60.383\",\"5.3331\",\"12\",\"2020-07-02\",\"\",\"\","
                            "\"\",\"41\"\n";
    // The wrong unit is no failure: the import goes through and the summary gives the hint. The
    // median it names is that of the highs, 68.0; the median of all four temperatures would be
    // 54.5.
    const FileOutcome asCelsius = Import("cdo.csv", csv);
    ASSERT_TRUE(asCelsius.imported) << asCelsius.error;
    EXPECT_NE(asCelsius.summary.Text().find("look like °F (median 68.0)"), std::string::npos)
        << asCelsius.summary.Text();
    // The °F reading of the same station's values: the same station, its days already there.
    obFactory::instance().close();
    std::remove(database.c_str());
    ASSERT_TRUE(obFactory::instance().open(database));
    OpenImportOptions fahrenheit;
    // With the unit set, 59 becomes (59 - 32) * 5 / 9 = 15, and 68, 50 and 41 become 20, 10 and 5.
    fahrenheit.fahrenheit = true;
    const FileOutcome outcome = Import("cdo.csv", csv, fahrenheit);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    EXPECT_EQ(outcome.summary.Text().find("look like"), std::string::npos);
    EXPECT_EQ(Days("obTempDay_" + OnlyStation()),
              (std::vector<std::string>{"2020-07-01 15.0 10.0 20.0", "2020-07-02 -9999.0 5.0 -9999.0"}));
    // The comma inside the quoted name does not split the field, and the country code after it is
    // dropped.
    EXPECT_EQ(Query("SELECT Name, Latitude FROM obStation"), (Rows{{"BERGEN FLORIDA", "60.383"}}));
}

TEST_F(OpenDataTest, TableIsImportedOnlyWithItsColumnsMapped)
{
    const std::string table = "day\tmean\tlow\n"
                              "31/12/1999\t1,5\t-2,0\n"
                              "01/01/2000\t\t-3,5\n";
    const FileOutcome unmapped = Import("t.txt", table);
    EXPECT_FALSE(unmapped.imported);
    EXPECT_EQ(unmapped.format, FileFormat::Table);
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master"), (Rows{{"0"}}));

    // The layout passed in holds defaults and the preview fills it from the text: 31 cannot be a
    // month, so the day comes first, and in 1,5 the comma is the decimal sign, as tabs part the
    // fields.
    const TablePreview preview = PreviewTable(folder.file("t.txt"), TableLayout{});
    EXPECT_EQ(preview.layout.separator, '\t');
    EXPECT_EQ(preview.layout.decimal, ',');
    EXPECT_EQ(preview.layout.dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(preview.layout.headerLines, 1);
    ASSERT_EQ(preview.rows.size(), 3u);

    OpenImportOptions options;
    // Columns are counted from 1, so 1 is day, 2 is mean and 3 is low. No column is given for the
    // highs, which come out as -9999.
    options.table.dateColumn = 1;
    options.table.tamColumn = 2;
    options.table.tanColumn = 3;
    options.table.station = "MY GARDEN";
    const FileOutcome outcome = Import("t.txt", table, options);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    EXPECT_EQ(Days("obTempDay_" + OnlyStation()),
              (std::vector<std::string>{"1999-12-31 1.5 -2.0 -9999.0", "2000-01-01 -9999.0 -3.5 -9999.0"}));
    EXPECT_EQ(Query("SELECT Source, SourceId FROM obSource"), (Rows{{"table", "MY GARDEN"}}));
}

TEST_F(OpenDataTest, BadLinesStopTheFileWithTheirLineAndKeepNothingOfTheStation)
{
    const std::string met = "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn)\n";
    const std::string ecad = "STAID, SOUID,    DATE,   TG, Q_TG\n";
    const std::string cdo = "\"STATION\",\"DATE\",\"TAVG\"\n";
    // The first case has a good row before the bad one, so it also shows that rows read earlier
    // are given up. In the GHCN slot case, position 29 is 21 + 8, the start of day 2. The long
    // line is 10 characters over the reader's limit.
    const struct
    {
        const char* name;
        std::string text;
        const char* error; ///< what the message holds
    } cases[] = {
        {"sub-daily", met + "A;SN1;01.01.2023;1,0\nA;SN1;01.01.2023 06:00;1,0\n", "line 3: '01.01.2023 06:00' has a time of day"},
        {"no date", met + "A;SN1;1.1.2023;1,0\n", "line 2: '1.1.2023' is not a date"},
        {"no MET number", met + "A;XX;01.01.2023;1,0\n", "line 2: station 'XX' is not a MET Norway station number"},
        {"text value", met + "A;SN1;01.01.2023;warm\n", "line 2: 'warm' is not a temperature"},
        {"31 April", met + "A;SN1;31.04.2023;1,0\n", "line 2: '31.04.2023' is not a date"},
        {"short ECA&D row", ecad + "10, 100, 20000101\n", "line 2: has 3 fields"},
        {"ECA&D date", ecad + "10, 100, 20000230, 5, 0\n", "line 2: the date 20000230 does not exist"},
        {"ECA&D quality", ecad + "10, 100, 20000101, 5, 3\n", "line 2: quality code 3"},
        {"GHCN slot", Dly("NO000050540", 2000, 1, "TMAX", {{1, 5}}) +
                          Dly("NO000050540", 2000, 1, "TMIN", {}).replace(29, 5, "  ab "),
         "line 2: day 2 holds 'ab'"},
        {"GHCN month", Dly("NO000050540", 2000, 1, "TMAX", {{1, 5}}) + Dly("NO000050540", 2000, 13, "TMAX", {}),
         "line 2: no station id, year or month"},
        {"CDO fields", cdo + "\"X1\",\"2000-01-01\"\n", "line 2: has 2 fields"},
        {"long line", met + std::string(LineReader::kLongestLine + 10, 'x') + "\n", "line 2 is longer than"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FileOutcome outcome = Import("bad.txt", c.text);
        EXPECT_FALSE(outcome.imported);
        EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
        EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master WHERE name LIKE 'obTemp%'"), (Rows{{"0"}}));
        // The table is looked for first, because OnlyStation() would return an error text if it
        // did not exist. No table and an empty one are both accepted as "none".
        EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master WHERE name = 'obStation'")[0][0] == "0" ? "none"
                                                                                                 : OnlyStation(),
                  "none");
    }
}

TEST_F(OpenDataTest, FilesOfNoKnownFormatOrNoFileAtAllGetOneClearAnswer)
{
    // Opening a named pipe for reading normally waits for a writer, and there is none here, so the
    // import has to notice the type of the file without such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    const struct
    {
        const char* name;
        const char* error;
    } cases[] = {
        {"pipe", "not a regular file"},
        {"missing", "No such file"},
        {"", "a folder"},
        {"binary", "no known format: expected an XML report, a GHCN-Daily .dly file"},
        {"empty", "no known format"},
    };
    // The length 16 keeps the bytes after the embedded null, which would otherwise end the string.
    test::WriteFile(folder.file("binary"), std::string("\x01\x02\0\xff\xfe garbage\r\n\x80", 16));
    test::WriteFile(folder.file("empty"), "");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FileOutcome outcome =
            ImportFile(obFactory::instance().database(), folder.file(c.name), nullptr, ImportPosition{});
        EXPECT_FALSE(outcome.imported);
        const std::string said = outcome.error + outcome.readError;
        EXPECT_NE(said.find(c.error), std::string::npos) << said;
    }
}

TEST_F(OpenDataTest, ValuesOutsideWhatAThermometerCanShowAreRefusedWithTheirLine)
{
    const std::string met = "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn)\n"
                            "A;SN5;01.01.2023;1,0\n"
                            "A;SN5;02.01.2023;-95,0\n"
                            "A;SN5;03.01.2023;61,0";
    const FileOutcome outcome = Import("met.csv", met);
    ASSERT_TRUE(outcome.imported) << outcome.error;
    // Unlike a malformed line, an impossible temperature costs its own value and not the file.
    EXPECT_EQ(outcome.summary.values, 1);
    EXPECT_NE(outcome.summary.Text().find("2 values outside -90..+60 °C refused (first on line 3)"), std::string::npos)
        << outcome.summary.Text();
}

TEST_F(OpenDataTest, CancelKeepsTheStationsStoredBeforeAndNothingOfTheOneInHand)
{
    // Stops when the second station has begun.
    class StopAtSecond : public ImportProgress
    {
    public:
        // Station indexes start at 0, so the first passes and the second makes this return false,
        // which asks the import to stop.
        bool Update(const ImportPosition& at) override { return at.station < 1; }
    } stop;
    const std::string met = "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn)\n"
                            "A;SN1;01.01.2023;1,0\n"
                            "B;SN2;01.01.2023;2,0\n";
    test::WriteFile(folder.file("two.csv"), met);
    const FileOutcome outcome =
        ImportFile(obFactory::instance().database(), folder.file("two.csv"), &stop, ImportPosition{});
    EXPECT_FALSE(outcome.imported);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.stationsDone, 1);
    EXPECT_EQ(OnlyStation(), "1");
    // Station 2 leaves no table behind, while station 1 is kept: what has been stored does not
    // depend on the rest of the file.
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master WHERE name = 'obTempDay_2'"), (Rows{{"0"}}));
}

TEST_F(OpenDataTest, MadeUpFilesOfEachFormatImportWhole)
{
    // Pairs the format the generator writes with the one the reader must recognise from the text,
    // as the file name is the same each time.
    const struct
    {
        OpenFormat format;
        FileFormat read;
    } cases[] = {
        {OpenFormat::Ghcn, FileFormat::GhcnDaily},
        {OpenFormat::Ecad, FileFormat::EcadSeries},
        {OpenFormat::Met, FileFormat::MetDownload},
        {OpenFormat::Noaa, FileFormat::NoaaCsv},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(FormatName(c.read));
        obFactory::instance().close();
        std::remove(database.c_str());
        ASSERT_TRUE(obFactory::instance().open(database));
        OpenDataOptions options;
        options.format = c.format;
        // An ECA&D series file holds one station, so two are asked for in the other formats only.
        options.stations = c.format == OpenFormat::Ecad ? 1 : 2;
        options.years = 2;
        options.firstYear = 1899; // across the turn of a century, before and after 1900
        const std::string path = folder.file("made-up");
        long days = 0;
        {
            // The block closes the stream, so everything is written out before the import opens
            // the file.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            days = WriteOpenData(file, options);
        }
        // 1900 is divisible by 100 but not by 400 and so has no leap day: two years of 365 make
        // 730 days a station.
        EXPECT_EQ(days, 730L * options.stations);
        const FileOutcome outcome = ImportFile(obFactory::instance().database(), path, nullptr, ImportPosition{});
        ASSERT_TRUE(outcome.imported) << outcome.error;
        EXPECT_EQ(outcome.format, c.read);
        EXPECT_EQ(outcome.summary.values, days);
        EXPECT_EQ(outcome.summary.stations, options.stations);
        EXPECT_EQ(outcome.summary.first.year, 1899);
        EXPECT_EQ(outcome.summary.last.year, 1900);
    }
}

} // namespace
