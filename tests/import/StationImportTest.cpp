/*
 * Checks how the STATIONS table of a report ends up in obStation. Most tests import station
 * elements through a helper whose report must end in one known error, then read obStation back
 * with SQL and compare the cells as text, numbers included. The last test does the reverse and
 * imports values without a station list.
 */
#include "ImportFixture.h"

#include <gtest/gtest.h>

namespace
{

using test::Report;
using test::Rows;

class StationImportTest : public test::ImportTest
{
protected:
    // True for this one message, so a report refused for another reason fails the calling test
    // before it compares rows.
    bool ImportStations(const std::string& stations)
    {
        // No ELEMENTS table: the import fails after the stations, which stay stored.
        Import(Report("DAILY_VALUES", "<table name='STATIONS'>" + stations + "</table>"));
        return error == "No temperature components detected.";
    }
};

TEST_F(StationImportTest, FieldsAreStoredFromTheirElements)
{
    ASSERT_TRUE(
        ImportStations("<St.no id=' 18700 '>"
                       "<NAME>\xC3\x98STRE \xC3\xB8stre \xC3\x86\xC3\x85 \xC3\xA6\xC3\xA5</NAME>"
                       "<COUNTY>M\xC3\xB8re og Romsdal</COUNTY><REGION> VEST </REGION>"
                       "<OPERATES_FROM>01.01.1937</OPERATES_FROM><OPERATES_UNTIL/>"
                       "<ALTITUDE>123 m</ALTITUDE><LATITUDE>59.9423</LATITUDE><LONGITUDE>10,72</LONGITUDE>"
                       "<EXTRA>ignored</EXTRA></St.no>"));
    // Blanks around the id go, those around the region stay, and 10,72 ends at the comma as 10.0.
    // In the name, capital Ø, Æ and Å come back as single Latin-1 bytes while the small letters
    // keep two UTF-8 bytes.
    EXPECT_EQ(
        Query(
            "SELECT Stno, Name, County, Region, Vfrom, Vuntil, Altitude, Latitude, Longitude FROM obStation"),
        (Rows{{"18700", "\xD8STRE \xC3\xB8stre \xC6\xC5 \xC3\xA6\xC3\xA5", "M\xC3\xB8re og Romsdal", " VEST ",
               "01.01.1937", "", "123.0", "59.9423", "10.0"}}));
}

TEST_F(StationImportTest, LeadingNumbersOfTheNumberFields)
{
    const struct
    {
        const char* altitude; // nullptr: no element
        const char* stored;
    } cases[] = {
        {"123 m", "123.0"}, {"abc", "0.0"},       {"1,5", "1.0"},   {nullptr, "0.0"},
        {"", "0.0"},        {" -2.5e1", "-25.0"}, {"1e999", "Inf"},
    };
    std::string stations;
    // The id is the case's index plus one, taken from the address of c, so c must stay a
    // reference. ORDER BY Stno then returns the rows in case order.
    for (const auto& c : cases)
        stations += "<St.no id='" + std::to_string(1 + (&c - cases)) + "'>" +
                    (c.altitude ? "<ALTITUDE>" + std::string(c.altitude) + "</ALTITUDE>" : "") + "</St.no>";
    ASSERT_TRUE(ImportStations(stations));
    const Rows rows = Query("SELECT Altitude FROM obStation ORDER BY Stno");
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], cases[i].stored) << (cases[i].altitude ? cases[i].altitude : "no element");
}

TEST_F(StationImportTest, StationNumbers)
{
    // First of a number kept; no id is -1 (SQLite picks the row id); an id that is no
    // integer skips that station only; non-elements are not stations.
    ASSERT_TRUE(ImportStations("<St.no id='5'><NAME>FIRST</NAME></St.no>"
                               "<!-- a comment --><![CDATA[data]]>"
                               "<St.no id='5'><NAME>SECOND</NAME></St.no>"
                               "<St.no id='abc'><NAME>LETTERS</NAME></St.no>"
                               "<St.no id=''><NAME>EMPTY</NAME></St.no>"
                               "<St.no id='1.5'><NAME>FRACTION</NAME></St.no>"
                               "<Station id='7'><NAME>ANY ELEMENT NAME</NAME><NAME>LAST NAME</NAME></Station>"
                               "<St.no><NAME>NO ID</NAME></St.no>"));
    // The station without an id gets 8, one above the largest row id, so it must stay last. A
    // repeated NAME keeps its last value, unlike a repeated station.
    EXPECT_EQ(Query("SELECT Stno, Name FROM obStation ORDER BY Stno"),
              (Rows{{"5", "FIRST"}, {"7", "LAST NAME"}, {"8", "NO ID"}}));
}

TEST_F(StationImportTest, AReportWithoutStationsStillImportsItsValues)
{
    EXPECT_TRUE(
        Import(Report("DAILY_VALUES", std::string(test::dailyElements) +
                                          test::DailyTable("3", test::Day("01.01.2010", "<TAM>1</TAM>")))));
    EXPECT_EQ(Count("obStation"), "0");
    EXPECT_EQ(Count("obTempDay_3"), "1");
}

} // namespace
