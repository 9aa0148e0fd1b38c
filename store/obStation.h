#pragma once

#include "obObject.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

/// The stored values of one station; texts are the bytes as imported.
struct obStationValues
{
    std::int32_t stno = 0;
    std::string name;
    std::string valid_from;
    std::string valid_until;
    double altitude = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::string county;
    std::string region;
};

/// A weather station: one row of table obStation, whose row id is the station number.
class sqlRow;

class obStation : public obObject
{
public:
    explicit obStation(sqlDatabase* database) : obObject(database) {}
    /// Loads the station `ref` names.
    explicit obStation(const sqlRef& ref);

    /// Saves `values` as a new row; with `keep` the record also takes them over.
    bool save_values(const obStationValues& values, bool keep);
    bool save() override { return save_values(values_, false); }
    bool load(const sqlRef& ref) override;

    const obStationValues& values() const { return values_; }

    /// The columns of the station table.
    static sqlRow definition();

    /// Appends the stations matching `where_text`; false when there is no station table or
    /// nothing matched.
    static bool select_where(sqlDatabase* database, const std::string& where_text, std::vector<sqlRef>& refs);
    /// Appends every station; false only when there is no station table.
    static bool select_all(sqlDatabase* database, std::vector<sqlRef>& refs);
    static bool select_by_county(sqlDatabase* database, const std::string& county, std::vector<sqlRef>& refs);
    /// Appends the stations named `name`, as select_where with "WHERE Name=" and the quoted
    /// name does, through one statement kept for every name.
    static bool select_by_name(sqlDatabase* database, const std::string& name, std::vector<sqlRef>& refs);
    /// True, with `ref` set, when exactly one station has that name; `ref` is untouched otherwise.
    static bool find_by_name(sqlDatabase* database, const std::string& name, sqlRef& ref);
    /// Adds the county of every station to `set`.
    static void counties(sqlDatabase* database, std::set<std::string>& set);

protected:
    const char* class_name() const override { return "obStation"; }

private:
    obStationValues values_;
};
