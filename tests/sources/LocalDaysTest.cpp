// The store's day numbers are the ones the importer has always written through wxDateTime:
// the same local moments give the same numbers in zones with summer time, half hours and
// midnight clock changes, and stored days read back as the dates they stand for.

#include "LocalDays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <wx/datetime.h>

namespace
{

double WithWxDateTime(int day, int monthIndex, int year, int hour)
{
    const wxDateTime moment(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(monthIndex),
                            year, static_cast<wxDateTime::wxDateTime_t>(hour), 0, 0, 0);
    return static_cast<double>(static_cast<std::int64_t>(moment.GetJulianDayNumber() * 1000.0)) / 1000.0;
}

TEST(LocalDays, DayNumbersAreTheImportersInEveryZone)
{
    const char* const zones[] = {"UTC", "Europe/Oslo", "America/Sao_Paulo", "Asia/Kolkata", "America/St_Johns",
                                 "Australia/Lord_Howe"};
    for (const char* zone : zones)
    {
        setenv("TZ", zone, 1);
        tzset();
        // Every month's middle from 1970 to 2037, where the library's local time decides.
        for (int year = 1970; year <= 2037; ++year)
            for (int month = 0; month < 12; ++month)
            {
                const double half = DaysOfMonth(month, year) * 0.5;
                const int day = static_cast<int>(half);
                const int hour = static_cast<int>((half - day) * 24);
                ASSERT_EQ(MonthMiddleDayNumber(month, year), WithWxDateTime(day, month, year, hour))
                    << zone << " " << year << "-" << month + 1;
            }
        // Every midnight of years with clock changes at midnight in some of the zones, and each
        // reads back as its own date.
        for (int year : {1985, 2010, 2018})
            for (int month = 0; month < 12; ++month)
                for (int day = 1; day <= DaysOfMonth(month, year); ++day)
                {
                    const double jd = LocalMomentDayNumber(day, month, year, 0);
                    ASSERT_EQ(jd, WithWxDateTime(day, month, year, 0)) << zone << " " << year << "-" << month + 1
                                                                       << "-" << day;
                    // Until 2011 St. John's set clocks back at 00:01, so the midnight stored on such
                    // a day is followed by a second one: the chart's table writes the day before.
                    if (std::string(zone) == "America/St_Johns" && year < 2011)
                        continue;
                    const LocalDate date = LocalDateOfStoredDay(jd);
                    ASSERT_EQ(date.year * 10000 + date.monthIndex * 100 + date.day,
                              year * 10000 + month * 100 + day)
                        << zone;
                }
        EXPECT_EQ(MidYearDayNumber(2010), LocalMomentDayNumber(1, 6, 2010, 0)) << zone;
    }
    unsetenv("TZ");
    tzset();
}

TEST(LocalDays, ExamplesInUtcAndEastOfIt)
{
    struct Case
    {
        const char* zone;
        double day20100101;
        double january2010;
    };
    const Case cases[] = {{"UTC", 2455197.5, 2455212.0}, {"Europe/Oslo", 2455197.458, 2455211.958}};
    for (const Case& c : cases)
    {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(LocalMomentDayNumber(1, 0, 2010, 0), c.day20100101) << c.zone;
        EXPECT_EQ(MonthMiddleDayNumber(0, 2010), c.january2010) << c.zone;
        const LocalDate date = LocalDateOfStoredDay(c.day20100101);
        EXPECT_EQ(date.day, 1) << c.zone; // stored a little before midnight east of UTC
        EXPECT_EQ(date.monthIndex, 0);
        EXPECT_EQ(date.year, 2010);
    }
    unsetenv("TZ");
    tzset();
}

} // namespace
