#include "DayZone.h"

#include "sqlDatabase.h"
#include "sqlPrepared.h"
#include "sqlQuery.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sqlite3.h>
#include <unistd.h>

namespace
{

struct ZoneState
{
    bool saved = false;    ///< the computer's TZ below was taken
    bool hadTz = false;
    std::string computerTz;
    std::string inUse;     ///< set by UseDayZone; empty: the computer's
};

ZoneState& State()
{
    static ZoneState state;
    return state;
}

bool HasValues(sqlDatabase& database)
{
    const sqlPrepared query(&database,
                            "SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                            "(name LIKE 'obTempDay\\_%' ESCAPE '\\' OR name LIKE 'obTempMon\\_%' ESCAPE '\\');",
                            sqlPrepared::ONCE);
    return query.get() != nullptr && sqlite3_step(query.get()) == SQLITE_ROW && sqlite3_column_int(query.get(), 0) > 0;
}

/// The rules of zone `name` as the system's zone file holds them; empty for a name that is no
/// such file (a rule written out, such as "CET-1CEST", or a name that would leave the folder).
std::string ZoneFileOf(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
        return std::string();
    std::ifstream file("/usr/share/zoneinfo/" + name, std::ios::binary);
    std::string rules;
    char chunk[4096];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
        rules.append(chunk, static_cast<std::size_t>(file.gcount()));
    // Every zone file starts so; a folder, or any other file, is no zone.
    return rules.compare(0, 4, "TZif") == 0 ? rules : std::string();
}

} // namespace

bool SameZone(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const std::string rules = ZoneFileOf(a);
    return !rules.empty() && rules == ZoneFileOf(b);
}

std::string ComputerZone()
{
    // While a database's zone is in use, TZ is that zone: the computer's is the one saved.
    const ZoneState& state = State();
    bool hasTz = state.hadTz;
    std::string tz = state.computerTz;
    if (state.inUse.empty())
    {
        const char* now = std::getenv("TZ");
        hasTz = now != nullptr;
        tz = now != nullptr ? now : "";
    }
    if (hasTz)
    {
        if (!tz.empty() && tz[0] == ':')
            tz.erase(0, 1);
        return tz.empty() ? std::string("UTC") : tz; // an empty TZ is UTC
    }
    char link[PATH_MAX];
    const ssize_t length = readlink("/etc/localtime", link, sizeof link - 1);
    if (length > 0)
    {
        const std::string target(link, static_cast<std::size_t>(length));
        const std::size_t at = target.find("zoneinfo/");
        if (at != std::string::npos)
            return target.substr(at + 9);
    }
    std::ifstream file("/etc/timezone");
    std::string named;
    if (std::getline(file, named) && !named.empty())
        return named;
    return std::string();
}

std::string RecordedDayZone(sqlDatabase& database)
{
    const sqlPrepared query(&database, "SELECT Zone FROM obDayZone WHERE Zone IS NOT NULL LIMIT 1;", sqlPrepared::ONCE);
    if (query.get() == nullptr || sqlite3_step(query.get()) != SQLITE_ROW)
        return std::string();
    const unsigned char* zone = sqlite3_column_text(query.get(), 0);
    return zone != nullptr ? std::string(reinterpret_cast<const char*>(zone)) : std::string();
}

void UseDayZone(const std::string& zone)
{
    ZoneState& state = State();
    if (zone == state.inUse)
        return;
    if (!state.saved || state.inUse.empty())
    {
        const char* tz = std::getenv("TZ");
        state.hadTz = tz != nullptr;
        state.computerTz = tz != nullptr ? tz : "";
        state.saved = true;
    }
    if (zone.empty())
    {
        // Given back only when nobody changed TZ since: a later choice of its own stands.
        const char* tz = std::getenv("TZ");
        if (tz != nullptr && state.inUse == tz)
        {
            if (state.hadTz)
                setenv("TZ", state.computerTz.c_str(), 1);
            else
                unsetenv("TZ");
        }
    }
    else
    {
        setenv("TZ", zone.c_str(), 1);
    }
    state.inUse = zone;
    tzset();
}

const std::string& DayZoneInUse()
{
    return State().inUse;
}

ZoneBeforeImport ZoneBeforeImportOf(sqlDatabase& database)
{
    ZoneBeforeImport before;
    before.unrecorded = RecordedDayZone(database).empty();
    before.holdsValues = before.unrecorded && HasValues(database);
    return before;
}

std::string AdoptDayZone(sqlDatabase& database, const ZoneBeforeImport& before)
{
    if (!before.unrecorded || !RecordedDayZone(database).empty())
        return std::string();
    const std::string zone = ComputerZone();
    if (zone.empty())
        return std::string();
    if (!sqlQuery(&database, "CREATE TABLE IF NOT EXISTS obDayZone (Zone TEXT);").ok())
        return std::string();
    const sqlPrepared insert(&database, "INSERT INTO obDayZone (Zone) VALUES (?);", sqlPrepared::ONCE);
    if (insert.get() == nullptr ||
        sqlite3_bind_text(insert.get(), 1, zone.c_str(), static_cast<int>(zone.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
        sqlite3_step(insert.get()) != SQLITE_DONE)
        return std::string();
    UseDayZone(zone);
    if (!before.holdsValues)
        return std::string();
    return "The database had no record of the time zone its dates were made in; they are read in " + zone +
           " from now on, the zone of this import.";
}
