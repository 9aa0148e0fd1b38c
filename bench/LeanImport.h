/*
 * Loads a report into a database in one pass: Run feeds the file to expat block by block, and
 * expat calls back into OnStart, Text and OnEnd. What an element means follows from its depth and
 * the enclosing table's name: depth 2 is a table, 3 a station, 4 a row or a station field, 5 a
 * cell. Values gather in members until their row or station closes, then go out through a prepared
 * insert. A parse error, or a statement that fails in Exec, ends the process.
 */
#pragma once

// The lean importer of daily and monthly reports: nothing between expat and SQLite's C API,
// the way a careful engineer would write one without this program's code: a streaming parser,
// one prepared INSERT per table, one transaction per station, its own day numbers from mktime
// (a month's at its middle).

#include "BenchFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <expat.h>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench
{

inline void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), message ? message : "");
        std::exit(1);
    }
}

// The lean importer: nothing between the parser and SQLite.
class LeanImporter
{
public:
    LeanImporter(const std::string& database, bool memo) : memo_(memo)
    {
        db_ = bench::open_direct(database);
        // Without IF NOT EXISTS, a database that already holds obStation ends the run here. The
        // table must exist before the insert below is prepared, since SQLite resolves table names
        // when preparing.
        Exec(db_,
             "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
             "Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));");
        sqlite3_prepare_v2(db_, "INSERT INTO obStation VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);", -1, &station_,
                           nullptr);
    }
    ~LeanImporter()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones. Finalizing a null day_, when no values table was met, does nothing.
        sqlite3_finalize(station_);
        sqlite3_finalize(day_);
        sqlite3_close(db_);
    }

    void Run(const std::string& path)
    {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &LeanImporter::Start, &LeanImporter::End);
        XML_SetCharacterDataHandler(parser, &LeanImporter::Text);
        std::ifstream in(path, std::ios::binary);
        char buffer[1 << 16];
        for (;;)
        {
            in.read(buffer, sizeof buffer);
            // A short read marks the end. A file of exactly 65536 bytes fills the first block, so
            // a second read of 0 bytes delivers the final call. A file that cannot be opened also
            // reads as 0 bytes and ends in expat's error for a document without elements.
            const bool last = in.gcount() < static_cast<std::streamsize>(sizeof buffer);
            if (XML_Parse(parser, buffer, static_cast<int>(in.gcount()), last) == XML_STATUS_ERROR)
            {
                std::fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
                std::exit(1);
            }
            if (last)
                break;
        }
        XML_ParserFree(parser);
    }

private:
    static const char* Attribute(const XML_Char** attributes, const char* name)
    {
        for (; *attributes; attributes += 2)
            if (std::strcmp(attributes[0], name) == 0)
                return attributes[1];
        // A missing attribute comes back as an empty string, so callers can pass the result to
        // atoi (giving 0) or test its length without a null check.
        return "";
    }

    static void Start(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<LeanImporter*>(self)->OnStart(name, attributes);
    }
    static void End(void* self, const XML_Char* name) { static_cast<LeanImporter*>(self)->OnEnd(name); }
    static void Text(void* self, const XML_Char* text, int length)
    {
        // Expat may deliver one element's text in several pieces, hence the append; OnStart and
        // OnEnd clear the buffer.
        static_cast<LeanImporter*>(self)->text_.append(text, length);
    }

    // Local midnight of the day as a Julian day number, truncated to three decimals.
    static double DayNumber(const char* date)
    {
        // Expects "DD.MM.YYYY", with the parts read at offsets 0, 3 and 6; the caller has checked
        // that there are at least 10 characters.
        std::tm local{};
        local.tm_mday = std::atoi(date);
        local.tm_mon = std::atoi(date + 3) - 1;
        local.tm_year = std::atoi(date + 6) - 1900;
        // Lets mktime work out whether daylight saving time applies on that date.
        local.tm_isdst = -1;
        const double jd = static_cast<double>(std::mktime(&local)) / 86400.0 + 2440587.5;
        // With local time one hour ahead of UTC, midnight of 01.01.1970 is -3600 s, giving
        // 2440587.4583..., stored as 2440587.458.
        return std::trunc(jd * 1000.0) / 1000.0;
    }

    // Local time at the middle of the month "MM.YYYY", memoised as the days are.
    double MonthMiddle(const char* month)
    {
        // Months use the cache whatever memo_ says. They share it with the days, whose
        // "DD.MM.YYYY" keys are longer than "MM.YYYY".
        key_.assign(month);
        const auto known = days_.find(key_);
        if (known != days_.end())
            return known->second;
        static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::tm local{};
        local.tm_mon = std::atoi(month) - 1;
        local.tm_year = std::atoi(month + 3) - 1900;
        const int year = local.tm_year + 1900;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // A month number outside 1 to 12 counts as 30 days, which keeps the index within the
        // array.
        const int length =
            local.tm_mon >= 0 && local.tm_mon < 12 ? lengths[local.tm_mon] + (local.tm_mon == 1 && leap) : 30;
        // January (31 days) gives the 15th at 12:00, April (30 days) the 15th at 00:00.
        local.tm_mday = length / 2;
        local.tm_hour = length % 2 == 1 ? 12 : 0;
        local.tm_isdst = -1;
        const double jd = static_cast<double>(std::mktime(&local)) / 86400.0 + 2440587.5;
        return days_.emplace(key_, std::trunc(jd * 1000.0) / 1000.0).first->second;
    }

    bool Values() const { return table_ == "DAILY_VALUES" || table_ == "MONTHLY_VALUES"; }

    double DayNumberOf(const char* date)
    {
        if (!memo_)
            return DayNumber(date);
        key_.assign(date);
        const auto known = days_.find(key_);
        if (known != days_.end())
            return known->second;
        return days_.emplace(key_, DayNumber(date)).first->second;
    }

    void OnStart(const char* name, const char** attributes)
    {
        // Counted up before the tests here and down after those in OnEnd, so an element has the
        // same depth in both.
        ++depth_;
        text_.clear();
        if (depth_ == 2 && std::strcmp(name, "table") == 0)
            table_ = Attribute(attributes, "name");
        else if (depth_ == 3 && (table_ == "STATIONS" || Values()))
        {
            stno_ = std::atoi(Attribute(attributes, "id"));
            // Opened for each station and committed when its element closes, so the table creation
            // and all its rows share one transaction.
            Exec(db_, "BEGIN");
            if (Values())
            {
                const bool monthly = table_ == "MONTHLY_VALUES";
                const std::string table = (monthly ? "obTempMon_" : "obTempDay_") + std::to_string(stno_);
                // The code list sets the column order, the number of placeholders and the meaning
                // of each slot in values_, so the three stay in step.
                codes_ = monthly ? kMonthlyCodes : kDailyCodes;
                std::string columns = "JD REAL", marks = "?";
                for (const char* code : codes_)
                {
                    columns += std::string(", ") + code + " REAL";
                    marks += ", ?";
                }
                // A station id that occurs twice among the daily tables, or twice among the
                // monthly ones, fails here and ends the process.
                Exec(db_, "CREATE TABLE " + table + " (" + columns + ", PRIMARY KEY (JD));");
                // The previous station's insert is released before day_ is overwritten; on the
                // first station it is null, which is allowed.
                sqlite3_finalize(day_);
                sqlite3_prepare_v2(db_, ("INSERT INTO " + table + " VALUES (" + marks + ");").c_str(), -1,
                                   &day_, nullptr);
            }
            else
                fields_.clear();
        }
        else if (depth_ == 4 && Values())
        {
            if (table_ == "MONTHLY_VALUES")
            {
                const char* month = Attribute(attributes, "Month");
                // The length test guards the fixed offsets used when parsing. A row with a shorter
                // month or date is skipped when it closes.
                valid_ = std::strlen(month) >= 7;
                jd_ = valid_ ? MonthMiddle(month) : 0;
            }
            else
            {
                const char* date = Attribute(attributes, "Date");
                valid_ = std::strlen(date) >= 10;
                jd_ = valid_ ? DayNumberOf(date) : 0;
            }
            // -9999 stands for a missing value. Resetting every slot keeps the previous row's
            // readings out of this one, and LeanRead drops such values because they are not above
            // -273.15.
            std::fill(std::begin(values_), std::end(values_), -9999.0);
            empty_ = true;
        }
    }

    void OnEnd(const char* name)
    {
        if (depth_ == 5 && Values())
            Cell(name);
        else if (depth_ == 4 && table_ == "STATIONS")
            fields_[name] = text_;
        else if (depth_ == 4 && Values() && valid_ && !empty_)
            InsertDay();
        else if (depth_ == 3 && table_ == "STATIONS")
            InsertStation();
        // Comes after the chain above so that InsertStation still runs inside the transaction.
        if (depth_ == 3 && (table_ == "STATIONS" || Values()))
            Exec(db_, "COMMIT");
        --depth_;
        text_.clear();
    }

    void Cell(const char* name)
    {
        for (std::size_t i = 0; i < codes_.size(); ++i)
        {
            if (std::strcmp(name, codes_[i]) != 0 || text_ == "NaN")
                continue;
            // A decimal comma becomes a point for strtod: "12,5" is stored as 12.5.
            std::replace(text_.begin(), text_.end(), ',', '.');
            char* end = nullptr;
            const double value = std::strtod(text_.c_str(), &end);
            // The whole text must be a number of magnitude below 273.15. "-999,9" parses but is
            // out of range, so the slot stays -9999, and a row with no accepted cell is not
            // inserted.
            if (end != text_.c_str() && *end == '\0' && std::fabs(value) < 273.15)
            {
                values_[i] = value;
                empty_ = false;
            }
        }
    }

    void InsertDay()
    {
        sqlite3_bind_double(day_, 1, jd_);
        // SQLite numbers parameters from 1 and the day number takes the first, so value i goes to
        // i + 2.
        for (std::size_t i = 0; i < codes_.size(); ++i)
            sqlite3_bind_double(day_, static_cast<int>(i) + 2, values_[i]);
        sqlite3_step(day_);
        // A statement must be reset before it can be bound again for the next row.
        sqlite3_reset(day_);
    }

    void InsertStation()
    {
        // The numbers follow the column order of the CREATE TABLE in the constructor. A field
        // absent from the report is created empty by the map lookup, giving 0 or an empty text.
        sqlite3_bind_double(station_, 1, std::strtod(fields_["ALTITUDE"].c_str(), nullptr));
        sqlite3_bind_text(station_, 2, fields_["COUNTY"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(station_, 3, std::strtod(fields_["LATITUDE"].c_str(), nullptr));
        sqlite3_bind_double(station_, 4, std::strtod(fields_["LONGITUDE"].c_str(), nullptr));
        sqlite3_bind_text(station_, 5, fields_["NAME"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(station_, 6, fields_["REGION"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(station_, 7, stno_);
        sqlite3_bind_text(station_, 8, fields_["OPERATES_FROM"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(station_, 9, fields_["OPERATES_UNTIL"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(station_);
        sqlite3_reset(station_);
    }

    bool memo_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* station_ = nullptr;
    sqlite3_stmt* day_ = nullptr;
    int depth_ = 0;
    std::string table_;
    std::string text_;
    int stno_ = 0;
    std::map<std::string, std::string> fields_;
    std::unordered_map<std::string, double> days_;
    std::string key_;
    bool valid_ = false;
    double jd_ = 0;
    // Six slots fit the longer code list, the monthly one; a longer list needs a larger array.
    // Daily rows use the first three.
    double values_[6] = {};
    std::vector<const char*> codes_;
    inline static const std::vector<const char*> kDailyCodes = {"TAM", "TAN", "TAX"};
    inline static const std::vector<const char*> kMonthlyCodes = {"TAM",  "TAMA", "TAN",
                                                                  "TANM", "TAX",  "TAXM"};
    bool empty_ = true;
};

} // namespace bench
