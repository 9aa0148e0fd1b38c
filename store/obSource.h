#pragma once

// Where a station's values came from: the source, the source's own id for it, the licence or
// acknowledgement line that comes with the data, and its country. Kept in a table of our own,
// obSource, beside obStation, so tools that know only obStation and the value tables read the
// file as before. Stations of the reports have no row: their source is the reports.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class sqlDatabase;
class sqlRef;
class sqlRow;
struct obStationValues;

struct obSourceValues
{
    std::int32_t stno = 0;
    std::string source;    ///< one of the source names below
    std::string source_id; ///< the source's own id: "NO000050540", "193", "SN18700"
    std::string licence;   ///< the licence or acknowledgement line, empty when none came with it
    std::string country;   ///< the source's country code ("NO"), empty when not known
};

class obSource
{
public:
    static constexpr const char* table_name = "obSource";

    static constexpr const char* reports = "reports";
    static constexpr const char* met_norway = "MET Norway";
    static constexpr const char* ghcn_daily = "GHCN-Daily";
    static constexpr const char* ecad = "ECA&D";
    static constexpr const char* table = "table";

    /// Station numbers from here on are given to stations of other sources than MET Norway,
    /// whose numbers stay far below: the two can never meet.
    static constexpr std::int32_t first_own_number = 1000000000;

    /// The columns of the table.
    static sqlRow definition();

    /// Stores `values` for its station, replacing an earlier row of that station; false when
    /// the table can neither be found nor made or the write fails.
    static bool save(sqlDatabase* database, const obSourceValues& values);
    /// The station the source knows by `source_id`.
    static std::optional<obSourceValues> find(sqlDatabase* database, const std::string& source,
                                              const std::string& source_id);
    /// The source of station `stno`; a station without a row is one of the reports'.
    static obSourceValues of_station(sqlDatabase* database, std::int32_t stno);
    /// A station number no station has, for a station of another source than MET Norway.
    static std::int32_t next_number(sqlDatabase* database);

    /// The names more than one station has.
    static std::set<std::string> shared_names(sqlDatabase* database);
    /// The name a station goes by in entry keys and lists: its Name, and where another station has
    /// that name too, its source and id after it: "BERGEN FLORIDA [GHCN NO000050540]". `shared` is
    /// what shared_names gave.
    static std::string key_name(sqlDatabase* database, const obStationValues& station,
                                const std::set<std::string>& shared);
    /// The station a key's name stands for (a Name one station has, or a key_name); false when
    /// there is none, or when several share that bare name: `sharing` then lists their key names.
    static bool find_station(sqlDatabase* database, const std::string& name, sqlRef& ref,
                             std::vector<std::string>* sharing = nullptr);
    /// One line for people about where a station's values come from: "GHCN-Daily NO000050540,
    /// Norway, 60.3830 5.3331, 12 m; licence: ...".
    static std::string details(sqlDatabase* database, const obStationValues& station);

    /// The short text that tells stations of one name apart: "GHCN NO000050540", "ECAD 193",
    /// "MET 18700" (MET Norway and the reports share their numbers), "TABLE name".
    static std::string tag(const obSourceValues& values);
};
