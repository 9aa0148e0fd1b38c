/*
 * Produces a whole climate report as XML from a seed: the element codes, then the stations, then a
 * table of observations for each station. Writer streams it piece by piece, while Weather supplies
 * each day's temperatures from a fixed list of places. One random generator feeds both the weather
 * and the choice of missing, NaN and comma cells, so adding, dropping or reordering a draw changes
 * what comes after it for the same seed. Monthly reports are computed from the same kind of daily
 * values, summed up month by month.
 */
#include "ReportGenerator.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{

struct Place
{
    const char* name;
    const char* county;
    const char* region;
    double latitude;
    double longitude;
    int altitude;
};

// Upper- and lower-case Æ, Ø and Å on purpose: the import turns only the capitals into
// single bytes.
const Place places[] = {
    {"OSLO - BLINDERN", "OSLO", "ØSTLANDET", 59.9423, 10.7200, 94},
    {"ØSTRE TOTEN - APELSVOLL", "INNLANDET", "ØSTLANDET", 60.7002, 10.8695, 264},
    {"ÅS", "VIKEN", "ØSTLANDET", 59.6605, 10.7818, 92},
    {"BÆRUM - Kolsås", "VIKEN", "ØSTLANDET", 59.9170, 10.5020, 95},
    {"Ørland III", "TRØNDELAG", "MIDT-NORGE", 63.7050, 9.6110, 10},
    {"Ålesund - Vigra", "Møre og Romsdal", "VESTLANDET", 62.5617, 6.1150, 22},
    {"TROMSØ - LANGNES", "TROMS OG FINNMARK", "NORD-NORGE", 69.6767, 18.9133, 8},
    {"BODØ VI", "NORDLAND", "NORD-NORGE", 67.2672, 14.3600, 11},
    {"LÆRDAL - MOLDO", "VESTLAND", "VESTLANDET", 61.0967, 7.5233, 24},
    {"Kjøremsgrendi", "Innlandet", "Østlandet", 62.0960, 9.0480, 626},
    {"Sæter i Sør-Fron", "INNLANDET", "ØSTLANDET", 61.5700, 9.6750, 650},
    {"KAUTOKEINO", "TROMS OG FINNMARK", "NORD-NORGE", 69.0117, 23.0300, 307},
};
constexpr int placeCount = sizeof(places) / sizeof(places[0]);

// Works byte by byte, which suits UTF-8: the bytes of a letter such as Ø are all above 127 and
// match none of the cases.
std::string Escaped(const std::string& text)
{
    std::string result;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool LeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// The weather of one station: a seasonal curve set by latitude and altitude, with
// day-to-day noise that lingers like real weather does.
class Weather
{
public:
    // Keeps a reference to the caller's generator. With a copy, the weather would not advance the
    // generator that WriteCell draws from, and the two would use the same random numbers.
    Weather(const Place& place, std::mt19937& random) : random_(random)
    {
        // 0.3 degrees colder for each degree of latitude north of 55 and 0.65 for each 100 m of
        // height. The first place, at 59.9423 and 94 m, gets 14 - 1.48 - 0.61 = 11.9, and from its
        // longitude of 10.72 an amplitude of 7 + 1.72 = 8.7.
        annualMean_ = 14.0 - 0.15 * (place.latitude - 55.0) * 2.0 - place.altitude * 0.0065;
        amplitude_ = 7.0 + (place.longitude - 5.0) * 0.3;
    }

    /// The long-term mean temperature of a day of the year.
    double Normal(int dayOfYear) const { return annualMean_ + amplitude_ * Season(dayOfYear); }

    /// Mean, lowest and highest temperature of a day of the year.
    std::array<double, 3> Day(int dayOfYear)
    {
        anomaly_ = 0.8 * anomaly_ + noise_(random_) * 1.8;
        const double mean = Normal(dayOfYear) + anomaly_;
        // Lies between 1.0 and 5.5: the random part adds 0 to 2.5, and the season takes away 1 in
        // deep winter or adds 1 in high summer. It stays positive, so lowest < mean < highest.
        const double spread = 2.0 + 2.5 * std::abs(uniform_(random_)) + Season(dayOfYear);
        return {mean, mean - spread, mean + spread + 0.5};
    }

private:
    // Lowest, -1, on day 20 and highest about half a year later, near day 203.
    static double Season(int dayOfYear) { return -std::cos(2.0 * M_PI * (dayOfYear - 20) / 365.25); }

    std::mt19937& random_;
    std::normal_distribution<double> noise_{0.0, 1.0};
    std::uniform_real_distribution<double> uniform_{-1.0, 1.0};
    double annualMean_ = 0;
    double amplitude_ = 0;
    double anomaly_ = 0;
};

// Holds references to the stream and the options, so both have to outlive it. The row count and
// the random state run on, so an object is good for one Write.
class Writer
{
public:
    Writer(std::ostream& out, const ReportOptions& options)
        : out_(out), options_(options), random_(options.seed)
    {
    }

    long Write()
    {
        const char* kind = options_.monthly ? "MONTHLY_VALUES" : "DAILY_VALUES";
        out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ << "<report name=\"" << kind << "\">\n";
        WriteElements();
        WriteStations();
        out_ << "  <table name=\"" << kind << "\">\n";
        for (int i = 0; i < options_.stations; ++i)
            WriteStationValues(i);
        out_ << "  </table>\n</report>\n";
        return rows_;
    }

private:
    // WriteStationValues names its cells itself, so a code added here needs a WriteCell there too.
    const std::vector<const char*>& Codes() const
    {
        static const std::vector<const char*> daily{"TAM", "TAN", "TAX"};
        static const std::vector<const char*> monthly{"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};
        return options_.monthly ? monthly : daily;
    }

    void WriteElements()
    {
        out_ << "  <table name=\"ELEMENTS\">\n";
        for (const char* code : Codes())
            out_ << "    <Code id=\"" << code << "\"/>\n";
        out_ << "  </table>\n";
    }

    static std::string StationName(int index)
    {
        // From the second round through the list on, the name gets a number: index 12 is the first
        // place again, with " 2" added.
        std::string name = places[index % placeCount].name;
        if (index >= placeCount)
            name += " " + std::to_string(index / placeCount + 1);
        return name;
    }

    void WriteStations()
    {
        out_ << "  <table name=\"STATIONS\">\n";
        for (int i = 0; i < options_.stations; ++i)
        {
            const Place& place = places[i % placeCount];
            char position[64];
            std::snprintf(position, sizeof position, "%.4f", place.latitude);
            out_ << "    <St.no id=\"" << GeneratedStationNumber(i) << "\">\n"
                 << "      <NAME>" << Escaped(StationName(i)) << "</NAME>\n"
                 << "      <COUNTY>" << Escaped(place.county) << "</COUNTY>\n"
                 << "      <REGION>" << Escaped(place.region) << "</REGION>\n"
                 << "      <OPERATES_FROM>01.01." << options_.firstYear - 10 << "</OPERATES_FROM>\n"
                 << "      <OPERATES_UNTIL></OPERATES_UNTIL>\n"
                 << "      <ALTITUDE>" << place.altitude << " m</ALTITUDE>\n"
                 << "      <LATITUDE>" << position << "</LATITUDE>\n";
            std::snprintf(position, sizeof position, "%.4f", place.longitude);
            out_ << "      <LONGITUDE>" << position << "</LONGITUDE>\n"
                 << "    </St.no>\n";
        }
        out_ << "  </table>\n";
    }

    // One value cell: mostly a number with one decimal, sometimes with a decimal comma,
    // "NaN", or no cell at all.
    void WriteCell(const char* code, double value)
    {
        // One draw settles both cases: with the default shares, below 0.01 the cell is left out
        // and from 0.01 to 0.02 it holds NaN. Only a real number takes a second draw, for the
        // comma.
        const double draw = uniform_(random_);
        if (draw < options_.missingShare)
            return;
        out_ << '<' << code << '>';
        if (draw < options_.missingShare + options_.nanShare)
            out_ << "NaN";
        else
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", value);
            if (uniform_(random_) < options_.commaShare)
                for (char* c = text; *c; ++c)
                    if (*c == '.')
                        *c = ',';
            out_ << text;
        }
        out_ << "</" << code << '>';
    }

    void WriteStationValues(int index)
    {
        // Made anew for each station, so the anomaly starts at zero there but carries over from
        // one year to the next.
        Weather weather(places[index % placeCount], random_);
        out_ << "    <St.no id=\"" << GeneratedStationNumber(index) << "\">\n";
        char date[32];
        for (int year = options_.firstYear; year < options_.firstYear + options_.years; ++year)
        {
            int dayOfYear = 0;
            for (int month = 1; month <= 12; ++month)
            {
                // The extremes start beyond any temperature, so the first day replaces both.
                double sum = 0, lowest = 1e9, highest = -1e9, lowSum = 0, highSum = 0;
                const int days = DaysInMonth(month, year);
                for (int day = 1; day <= days; ++day)
                {
                    const std::array<double, 3> values = weather.Day(++dayOfYear);
                    sum += values[0];
                    lowSum += values[1];
                    highSum += values[2];
                    lowest = std::min(lowest, values[1]);
                    highest = std::max(highest, values[2]);
                    if (options_.monthly)
                        continue;
                    std::snprintf(date, sizeof date, "%02d.%02d.%04d", day, month, year);
                    out_ << "      <Obs Date=\"" << date << "\">";
                    WriteCell("TAM", values[0]);
                    WriteCell("TAN", values[1]);
                    WriteCell("TAX", values[2]);
                    out_ << "</Obs>\n";
                    ++rows_;
                }
                if (!options_.monthly)
                    continue;
                // dayOfYear now stands on the month's last day, so the normal below is taken near
                // the middle: for January 31 - 31 / 2 = 16.
                const double mean = sum / days;
                std::snprintf(date, sizeof date, "%02d.%04d", month, year);
                out_ << "      <Obs Month=\"" << date << "\">";
                WriteCell("TAM", mean);
                // TAMA: how far the month was from its normal.
                WriteCell("TAMA", mean - weather.Normal(dayOfYear - days / 2));
                WriteCell("TAN", lowSum / days);
                WriteCell("TANM", lowest);
                WriteCell("TAX", highSum / days);
                WriteCell("TAXM", highest);
                out_ << "</Obs>\n";
                ++rows_;
            }
        }
        out_ << "    </St.no>\n";
    }

    std::ostream& out_;
    const ReportOptions& options_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
    long rows_ = 0;
};

} // namespace

int GeneratedStationNumber(int index)
{
    // Both tables of the report call this, which is what ties a station's values to its
    // description; index 3 gives 19000.
    return 18700 + index * 100;
}

long WriteReport(std::ostream& out, const ReportOptions& options)
{
    return Writer(out, options).Write();
}
