/*
 * Writes made-up daily and monthly reports with the generator, imports them through the fixture
 * and checks the stored tables by SQL against counts worked out from the options.
 */
#include "ImportFixture.h"
#include "ReportGenerator.h"

#include <fstream>
#include <gtest/gtest.h>

namespace
{

using test::Rows;

class GeneratedReportTest : public test::ImportTest
{
protected:
    long Generate(const ReportOptions& options)
    {
        std::ofstream out(folder.file("generated.xml"), std::ios::binary);
        return WriteReport(out, options);
    }
};

TEST_F(GeneratedReportTest, ADailyReportImportsWithAllItsRowsAndNames)
{
    ReportOptions options;
    options.stations = 13;
    options.years = 2;
    options.firstYear = 2011;
    const long rows = Generate(options);
    // 2011 has 365 days and 2012, a leap year, 366: 731 rows a station, 9503 in all.
    EXPECT_EQ(rows, 13 * (365 + 366));
    ASSERT_TRUE(Import(test::ReadFile(folder.file("generated.xml"))));

    const std::string last = std::to_string(GeneratedStationNumber(12));
    EXPECT_EQ(Count("obStation"), "13");
    EXPECT_EQ(Count("obTempDay_" + last), "731");
    // Capitals as single bytes, lower case as UTF-8, a thirteenth station named apart.
    EXPECT_EQ(
        Query("SELECT Name, County FROM obStation WHERE Stno IN (18800, 19200, " + last + ") ORDER BY Stno"),
        (Rows{{"\xD8STRE TOTEN - APELSVOLL", "INNLANDET"},
              {"\xC5lesund - Vigra", "M\xC3\xB8re og Romsdal"},
              {"OSLO - BLINDERN 2", "OSLO"}}));
    // About 2 % of the cells are NaN or missing; the rest, commas included, are values.
    const Rows missing = Query("SELECT count(*) FROM obTempDay_18700 WHERE TAM = -9999");
    // Two per cent of 731 days is about 15, so the bounds of 0 and 40 leave room for chance.
    EXPECT_GT(std::stoi(missing[0][0]), 0);
    EXPECT_LT(std::stoi(missing[0][0]), 40);
    // A missing TAX is stored as -9999 and would lie below any real TAN, so those rows are kept
    // out of the comparison.
    EXPECT_EQ(Query("SELECT count(*) FROM obTempDay_18700 WHERE TAN > TAX AND TAX > -9999"), (Rows{{"0"}}));
}

TEST_F(GeneratedReportTest, AMonthlyReportImportsEveryMonth)
{
    ReportOptions options;
    options.monthly = true;
    options.stations = 2;
    options.years = 3;
    // With gaps, the -9999 values would break the ordering of the five columns tested below.
    options.nanShare = 0;
    options.missingShare = 0;
    // Three years of twelve months make 36 rows for each of the two stations.
    EXPECT_EQ(Generate(options), 2 * 36);
    ASSERT_TRUE(Import(test::ReadFile(folder.file("generated.xml"))));
    EXPECT_EQ(Count("obTempMon_18800"), "36");
    EXPECT_EQ(
        Query("SELECT count(*) FROM obTempMon_18800 WHERE TANM <= TAN AND TAN <= TAM AND TAM <= TAX AND "
              "TAX <= TAXM AND abs(TAMA) < 15"),
        (Rows{{"36"}}));
}

} // namespace
