/*
 * Writes made-up daily temperatures as text in four open-data layouts. WriteOpenData picks the
 * writer for the format, and that writer walks stations, years, months and days in order, drawing
 * each day from a Weather object made for the station. Values stay whole tenths of a degree until
 * they are printed, and each writer returns the number of station days, not of lines. As the
 * random sequence starts from the seed and the station index alone, the same options give the same
 * days in every layout.
 */
#include "OpenDataGenerator.h"

#include "ReportGenerator.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace
{

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// A day's made-up mean, lowest and highest temperature in tenths of a degree.
struct Day
{
    int mean, low, high;
};

// One station's run of days. Next carries the anomaly and the random state forward, so days have
// to be asked for once each and in calendar order; a skipped or repeated call shifts all that
// follow.
class Weather
{
public:
    Weather(std::uint32_t seed, int station) : random_(seed * 7919u + static_cast<std::uint32_t>(station)) {}

    Day Next(int month, int day)
    {
        // Runs from -1 on 1 January to +1 on 1 July, where (7 - 1) / 12 is half a turn. Dividing
        // the day by 31 keeps it below the next month's start.
        const double season = -std::cos((month - 1 + (day - 1) / 31.0) / 12.0 * 2.0 * M_PI);
        // Four fifths of yesterday's deviation remain, so warm and cold spells last several days.
        anomaly_ = 0.8 * anomaly_ + noise_(random_);
        const double mean = 5.0 + 9.0 * season + anomaly_;
        // At least 3 degrees, which keeps low below mean and mean below high even after rounding.
        const double spread = 3.0 + std::abs(noise_(random_));
        return Day{Tenths(mean), Tenths(mean - spread), Tenths(mean + spread)};
    }

private:
    static int Tenths(double value) { return static_cast<int>(std::lround(value * 10.0)); }

    std::mt19937 random_;
    std::normal_distribution<double> noise_{0.0, 1.5};
    double anomaly_ = 0.0;
};

// The sign is written on its own because integer division would lose it: -5 tenths divides to 0
// but has to come out as "-0.5".
std::string Decimal(int tenths, char mark)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d%c%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10, mark,
                  std::abs(tenths) % 10);
    return text;
}

long WriteGhcn(std::ostream& out, const OpenDataOptions& options)
{
    long days = 0;
    for (int s = options.firstStation; s < options.firstStation + options.stations; ++s)
    {
        const std::string id = MadeUpGhcnId(s);
        Weather weather(options.seed, s);
        for (int year = options.firstYear; year < options.firstYear + options.years; ++year)
            for (int month = 1; month <= 12; ++month)
            {
                // A month is drawn whole before it is written, since the layout wants a line per
                // element while Next yields all three values of a day at once.
                Day month_days[31];
                for (int day = 1; day <= DaysIn(year, month); ++day)
                    month_days[day - 1] = weather.Next(month, day);
                days += DaysIn(year, month);
                for (const char* element : {"TMAX", "TMIN", "TAVG"})
                {
                    char line[300];
                    // 21 characters of head and 31 cells of 8 make 269, which fits the buffer with
                    // its terminator.
                    int at = std::snprintf(line, sizeof line, "%-11s%04d%02d%s", id.c_str(), year, month, element);
                    // Every line has 31 cells; days past the month's end get -9999 with blank
                    // flags.
                    for (int day = 1; day <= 31; ++day)
                    {
                        int value = -9999;
                        if (day <= DaysIn(year, month))
                        {
                            const Day& d = month_days[day - 1];
                            // The second letter parts TAVG from the others, the third TMAX from
                            // TMIN.
                            value = element[1] == 'M' && element[2] == 'A' ? d.high : element[1] == 'M' ? d.low : d.mean;
                        }
                        at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "%5d%s", value,
                                            value == -9999 ? "   " : "  E");
                    }
                    out << line << '\n';
                }
            }
    }
    return days;
}

long WriteEcad(std::ostream& out, const OpenDataOptions& options)
{
    long days = 0;
    for (int s = options.firstStation; s < options.firstStation + options.stations; ++s)
    {
        const int staid = 900000 + s;
        out << "MADE-UP DATA IN THE LAYOUT OF ECA&D SERIES FILES, NOT ECA&D DATA\n"
               "THESE DATA CAN BE USED FREELY: THEY ARE MADE UP BY tundravik-genreport.\n"
               "\n"
               "FILE FORMAT (MISSING VALUE CODE IS -9999):\n"
               "01-06 STAID: Station identifier\n"
               "This is the blended series of station MADE-UP STATION "
            << s + 1 << ", ZZ (STAID: " << staid << ")\n\nSTAID, SOUID,    DATE,   TG, Q_TG\n";
        Weather weather(options.seed, s);
        char line[80];
        for (int year = options.firstYear; year < options.firstYear + options.years; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= DaysIn(year, month); ++day, ++days)
                {
                    // Only the mean goes into this layout, but Next still draws the spread, which
                    // keeps the series equal to the other layouts'.
                    std::snprintf(line, sizeof line, "%6d,%6d,%04d%02d%02d,%5d,%5d\n", staid, staid + 1, year, month,
                                  day, weather.Next(month, day).mean, 0);
                    out << line;
                }
    }
    return days;
}

long WriteMet(std::ostream& out, const OpenDataOptions& options)
{
    long days = 0;
    out << "Navn;Stasjon;Tid(norsk normaltid);Middeltemperatur (d\xC3\xB8gn);Minimumstemperatur (d\xC3\xB8gn);"
           "Maksimumstemperatur (d\xC3\xB8gn)\n";
    for (int s = options.firstStation; s < options.firstStation + options.stations; ++s)
    {
        Weather weather(options.seed, s);
        const int stno = GeneratedStationNumber(s);
        char line[160];
        for (int year = options.firstYear; year < options.firstYear + options.years; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= DaysIn(year, month); ++day, ++days)
                {
                    const Day d = weather.Next(month, day);
                    // The strings Decimal returns live until the end of this statement, so their
                    // c_str() pointers hold while snprintf reads them.
                    std::snprintf(line, sizeof line, "Made-up station %d;SN%d;%02d.%02d.%04d;%s;%s;%s\n", s + 1, stno,
                                  day, month, year, Decimal(d.mean, ',').c_str(), Decimal(d.low, ',').c_str(),
                                  Decimal(d.high, ',').c_str());
                    out << line;
                }
    }
    out << "Data er gyldig per 01.01.2000 (made-up data in the layout of MET Norway's download, not from MET "
           "Norway);;;;;\n";
    return days;
}

long WriteNoaa(std::ostream& out, const OpenDataOptions& options)
{
    long days = 0;
    out << "\"STATION\",\"NAME\",\"DATE\",\"TAVG\",\"TMAX\",\"TMIN\"\n";
    for (int s = options.firstStation; s < options.firstStation + options.stations; ++s)
    {
        Weather weather(options.seed, s);
        const std::string id = MadeUpGhcnId(s);
        char line[160];
        for (int year = options.firstYear; year < options.firstYear + options.years; ++year)
            for (int month = 1; month <= 12; ++month)
                for (int day = 1; day <= DaysIn(year, month); ++day, ++days)
                {
                    const Day d = weather.Next(month, day);
                    // Highest comes before lowest here, as in the header above, the reverse of
                    // WriteMet.
                    std::snprintf(line, sizeof line, "\"%s\",\"MADE-UP STATION %d, ZZ\",\"%04d-%02d-%02d\",\"%s\",\"%s\",\"%s\"\n",
                                  id.c_str(), s + 1, year, month, day, Decimal(d.mean, '.').c_str(),
                                  Decimal(d.high, '.').c_str(), Decimal(d.low, '.').c_str());
                    out << line;
                }
    }
    return days;
}

} // namespace

std::string MadeUpGhcnId(int index)
{
    char id[16];
    std::snprintf(id, sizeof id, "ZZM%08d", index + 1);
    return id;
}

long WriteOpenData(std::ostream& out, const OpenDataOptions& options)
{
    switch (options.format)
    {
    case OpenFormat::Ghcn: return WriteGhcn(out, options);
    case OpenFormat::Ecad: return WriteEcad(out, options);
    case OpenFormat::Met: return WriteMet(out, options);
    case OpenFormat::Noaa: return WriteNoaa(out, options);
    }
    // Reached only by a value outside the enumeration.
    return 0;
}
