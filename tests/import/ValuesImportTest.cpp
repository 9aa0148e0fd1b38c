/*
 * Feeds small XML reports with daily or monthly tables through the import and reads the stored
 * rows back with SQL. The tests pin down which cell, date and station texts are accepted, which
 * rows are dropped while the import still succeeds, and how a date becomes a Julian day number.
 * Expected rows are compared as text, with -9999.0 standing for a missing value. Days are local
 * midnights, so 2455197.5 for 1 January 2010 holds only while the tests run in UTC.
 */
#include "ImportFixture.h"

#include <gtest/gtest.h>

#include "obFactory.h"
#include "obTempDay.h"
#include "obTimeSeries.h"

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

class ValuesImportTest : public test::ImportTest
{
protected:
    // The elements text is placed ahead of the value table in the report; a test passes its own to
    // show what the ELEMENTS table does or does not influence.
    bool ImportDaily(const std::string& observations, const std::string& id = "18700",
                     const std::string& elements = test::dailyElements)
    {
        return Import(Report("DAILY_VALUES", elements + DailyTable(id, observations)));
    }
};

TEST_F(ValuesImportTest, CellTextsAreValuesOrMissing)
{
    // A decimal comma or point and a leading space are accepted, while a trailing space, a second
    // comma or a unit makes the cell missing. The limits are exclusive: 273.14 is stored and
    // 273.15 is not, with either sign. Hexadecimal is read, so 0x10 gives 16.0, but 1e-999, too
    // small for a double, counts as missing.
    const struct
    {
        std::string cell;
        const char* stored;
    } cases[] = {
        {"-3,4", "-3.4"},
        {" -3,4", "-3.4"},
        {"-3,4 ", "-9999.0"},
        {"-3.4", "-3.4"},
        {"NaN", "-9999.0"},
        {"nan", "-9999.0"},
        {"inf", "-9999.0"},
        {"-inf", "-9999.0"},
        {"1e308", "-9999.0"},
        {"1e999", "-9999.0"},
        {"1e-999", "-9999.0"},
        {"0x10", "16.0"},
        {"273.14", "273.14"},
        {"-273.14", "-273.14"},
        {"273.15", "-9999.0"},
        {"-273.15", "-9999.0"},
        {"300", "-9999.0"},
        {"-280", "-9999.0"},
        {"", "-9999.0"},
        {"1,5,0", "-9999.0"},
        {"12 m", "-9999.0"},
        {std::string(100000, '7'), "-9999.0"},
        {"<![CDATA[2.5]]>", "2.5"},
    };
    std::string observations;
    // Case i becomes day i + 1 of January, padded because a one-digit day is not read as a date: i
    // = 8 gives 09 and i = 9 gives 10. The list can therefore hold at most 31 cases. TAN is always
    // valid, since a row whose only cell is missing would not be stored at all.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        observations += Day((i < 9 ? "0" : "") + std::to_string(i + 1) + ".01.2010",
                            "<TAM>" + cases[i].cell + "</TAM><TAN>-5.0</TAN>");
    ASSERT_TRUE(ImportDaily(observations));
    // Ordering by day number puts row i back in step with case i. TAX is never given, so it must
    // come out as missing.
    const Rows rows = Query("SELECT TAM, TAN, TAX FROM obTempDay_18700 ORDER BY JD");
    ASSERT_EQ(rows.size(), std::size(cases));
    // Only the first 20 characters of the cell are printed, which keeps the case of 100000 digits
    // out of a failure message.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (std::vector<std::string>{cases[i].stored, "-5.0", "-9999.0"}))
            << "cell '" << cases[i].cell.substr(0, 20) << "'";
}

TEST_F(ValuesImportTest, RowsWithoutAnyValueAreNotStored)
{
    // Only 2 January has a usable value. The others hold NaN, nothing, an out-of-range or
    // non-numeric text, or codes the daily table does not take; lower-case tam is not TAM.
    ASSERT_TRUE(ImportDaily(Day("01.01.2010", "<TAM>NaN</TAM><TAN>NaN</TAN><TAX>NaN</TAX>") +
                            Day("02.01.2010", "<TAM>NaN</TAM><TAN>-5.0</TAN>") + Day("03.01.2010", "") +
                            Day("04.01.2010", "<TAM>300</TAM><TAX>x</TAX>") +
                            Day("05.01.2010", "<TAMA>1.0</TAMA><RR>2.0</RR><tam>3.0</tam>")));
    EXPECT_EQ(Query("SELECT JD, TAM, TAN, TAX FROM obTempDay_18700"),
              (Rows{{"2455198.5", "-9999.0", "-5.0", "-9999.0"}}));
}

TEST_F(ValuesImportTest, EveryDailyCodeIsReadWhateverElementsLists)
{
    // ELEMENTS names TAM alone, yet TAN and TAX are stored too, and the order of the cells within
    // the observation does not matter.
    ASSERT_TRUE(ImportDaily(Day("01.01.2010", "<TAX>4.5</TAX><TAN>-1</TAN><TAM>2</TAM><TAMA>9</TAMA>"),
                            "18700", "<table name='ELEMENTS'><Code id='TAM'/></table>"));
    EXPECT_EQ(Query("SELECT TAM, TAN, TAX FROM obTempDay_18700"), (Rows{{"2.0", "-1.0", "4.5"}}));
}

TEST_F(ValuesImportTest, TheFirstRowOfADayStays)
{
    // Both spellings of 1 January give the same day number, so the second row is a duplicate: it
    // is dropped without failing the import, and the value 1.0 is not overwritten.
    ASSERT_TRUE(ImportDaily(Day("01.01.2010", "<TAM>1</TAM>") + Day("01/01/2010", "<TAM>2</TAM>") +
                            Day("02.01.2010", "<TAM>3</TAM>")));
    EXPECT_EQ(Query("SELECT JD, TAM FROM obTempDay_18700 ORDER BY JD"),
              (Rows{{"2455197.5", "1.0"}, {"2455198.5", "3.0"}}));
}

TEST_F(ValuesImportTest, DateTextsThatGiveNoRealDateAreSkipped)
{
    // Day and month need two digits each, but the separator may vary, and spaces around the date
    // or text after the year are ignored. The date must also exist: 29.02.2010 is skipped because
    // 2010 is no leap year.
    const struct
    {
        const char* date;
        const char* jd; // none when skipped
    } cases[] = {
        {"01.02.2010", "2455228.5"},
        {"01/02/2010", "2455228.5"},
        {" 01 02 2010 ", "2455228.5"},
        {"28-02-2010xyz", "2455255.5"},
        {"", nullptr},
        {"1.2.2010", nullptr},
        {"01.02", nullptr},
        {"00.02.2010", nullptr},
        {"31.04.2010", nullptr},
        {"29.02.2010", nullptr},
        {"01.13.2010", nullptr},
        {"01.00.2010", nullptr},
        {"01.02.abcd", nullptr},
        {"ab.cd.efgh", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.date);
        // Each case gets its own database file, because several cases share a date and a row left
        // by an earlier one would hide a failure. The index comes from the address of c, so c must
        // remain a reference into the array.
        database = folder.file("dates-" + std::to_string(&c - cases) + ".clo");
        ASSERT_TRUE(obFactory::instance().open(database));
        ASSERT_TRUE(ImportDaily(Day(c.date, "<TAM>1</TAM>")));
        if (c.jd)
            EXPECT_EQ(Query("SELECT JD FROM obTempDay_18700"), Rows{{c.jd}});
        else
            EXPECT_EQ(Count("obTempDay_18700"), "0");
    }
}

TEST_F(ValuesImportTest, AnObservationWithoutDateAttributeOrAsTextIsSkipped)
{
    // The date appears here in a comment and in CDATA, and one Obs has no date attribute; none of
    // these may yield a row or stop the valid observation that follows.
    ASSERT_TRUE(ImportDaily("<!-- 01.01.2010 --><Obs><TAM>1</TAM></Obs>text<![CDATA[01.01.2010]]>" +
                            Day("03.01.2010", "<TAM>3</TAM>")));
    EXPECT_EQ(Query("SELECT JD, TAM FROM obTempDay_18700"), (Rows{{"2455199.5", "3.0"}}));
}

TEST_F(ValuesImportTest, StationNumbersOfValueTables)
{
    // The same day is repeated under each station, so the table names alone show which ids were
    // accepted: ' 500 ' is trimmed to 500, while 'abc', '12 34', a number too large for 32 bits
    // and the element name Station give no table of their own.
    const std::string day = Day("01.01.2010", "<TAM>1</TAM>");
    ASSERT_TRUE(Import(Report("DAILY_VALUES", test::dailyElements + ("<table name='DAILY_VALUES'>"
                                                                     "<St.no>" +
                                                                     day +
                                                                     "</St.no>"
                                                                     "<St.no id='abc'>" +
                                                                     day +
                                                                     "</St.no>"
                                                                     "<St.no id='12 34'>" +
                                                                     day +
                                                                     "</St.no>"
                                                                     "<St.no id='99999999999'>" +
                                                                     day +
                                                                     "</St.no>"
                                                                     "<St.no id=' 500 '>" +
                                                                     day +
                                                                     "</St.no>"
                                                                     "<Station id='600'>" +
                                                                     day +
                                                                     "</Station>"
                                                                     "</table>"))));
    // Without an id the rows belong to station -1, and are stored as any other station's; no
    // other number may appear.
    EXPECT_EQ(Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (Rows{{"obTempDay_-1"}, {"obTempDay_500"}}));
    // The table name needs quotes in SQL, as the minus sign would otherwise be read as an
    // operator.
    EXPECT_EQ(Query("SELECT JD, TAM FROM \"obTempDay_-1\""), (Rows{{"2455197.5", "1.0"}}));
}

TEST_F(ValuesImportTest, NegativeStationNumbersKeepTheirValuesAndReadBack)
{
    // A minus sign in the table name once broke every statement of the station, and the
    // import still said it had succeeded.
    ASSERT_TRUE(ImportDaily(Day("01.01.2010", "<TAM>1.5</TAM>") + Day("02.01.2010", "<TAM>2.5</TAM>"), "-5"));
    EXPECT_EQ(Query("SELECT JD, TAM FROM \"obTempDay_-5\""),
              (Rows{{"2455197.5", "1.5"}, {"2455198.5", "2.5"}}));
    // Reading through obTempDay checks that the reader, given the plain number -5, arrives at the
    // same table the import wrote.
    obTimeSeries series("S");
    ASSERT_TRUE(obTempDay::read_series(obFactory::instance().database(), -5, -1.0, -1.0, 0, series));
    EXPECT_EQ(series.size(), 2u);
}

TEST_F(ValuesImportTest, MonthlyRowsSitInTheMiddleOfTheMonthWithAllSixValues)
{
    // The first day number is noon on 15 January 2010, the second noon on 14 February 2012, a
    // month of 29 days. Month 13 and the one-digit month 2.2010 are skipped, and codes absent from
    // a stored month become -9999.0.
    const std::string table = "<table name='MONTHLY_VALUES'><St.no id='18700'>"
                              "<Obs Month='01.2010'><TAXM>9,5</TAXM><TANM>-20</TANM><TAX>4</TAX><TAN>-6</TAN>"
                              "<TAMA>-1.5</TAMA><TAM>-2</TAM></Obs>"
                              "<Obs Month='02/2012'><TAM>1</TAM></Obs>"
                              "<Obs Month='13.2010'><TAM>1</TAM></Obs>"
                              "<Obs Month='2.2010'><TAM>1</TAM></Obs>"
                              "</St.no></table>";
    ASSERT_TRUE(Import(Report("MONTHLY_VALUES", "<table name='ELEMENTS'><Code id='TAXM'/></table>" + table)));
    EXPECT_EQ(Query("SELECT JD, TAM, TAMA, TAN, TANM, TAX, TAXM FROM obTempMon_18700 ORDER BY JD"),
              (Rows{{"2455212.0", "-2.0", "-1.5", "-6.0", "-20.0", "4.0", "9.5"},
                    {"2455972.0", "1.0", "-9999.0", "-9999.0", "-9999.0", "-9999.0", "-9999.0"}}));
}

TEST_F(ValuesImportTest, TheSameReportInAnotherTimeZoneStoresOtherDayNumbers)
{
    const std::string observations = Day("01.01.2010", "<TAM>1</TAM>") + Day("15.07.2010", "<TAM>2</TAM>");
    {
        // Local midnight in this zone is 23:00 UTC the day before in winter and 22:00 in summer,
        // so the day numbers fall 1/24 and 2/24 short of .5, read back as .458 and .416. The zone
        // applies only inside this block.
        test::ScopedTimeZone east("CET-1CEST,M3.5.0,M10.5.0/3");
        ASSERT_TRUE(ImportDaily(observations));
    }
    // Rows are told apart by day number, so the second import finds no duplicates and the two days
    // end up as four rows.
    ASSERT_TRUE(ImportDaily(observations));
    EXPECT_EQ(
        Query("SELECT JD, TAM FROM obTempDay_18700 ORDER BY JD"),
        (Rows{{"2455197.458", "1.0"}, {"2455197.5", "1.0"}, {"2455392.416", "2.0"}, {"2455392.5", "2.0"}}));
}

} // namespace
