#pragma once

// The time zone a database's day numbers were made in. A day number is a local moment of the
// zone it was made in, so a database made in Oslo and read in another zone would date every
// value a day early. The zone is recorded in the database (table obDayZone) at its first
// import, and while it is open every day number of this process is made and read in that zone
// (the process's TZ), whatever the computer's own.

#include <string>

class sqlDatabase;

/// The computer's own time zone as a name that TZ takes: TZ when set (without a leading ':'),
/// otherwise the zone /etc/localtime links to or /etc/timezone names; empty when unknown.
std::string ComputerZone();

/// Whether zones `a` and `b` are one: the same name, or two names of the system's zone files
/// that hold the same rules (such as "UTC" and "Etc/UTC").
bool SameZone(const std::string& a, const std::string& b);

/// The zone recorded in `database`; empty when it has none.
std::string RecordedDayZone(sqlDatabase& database);

/// Day numbers are made and read in `zone` from now on; empty gives back the computer's own
/// zone (TZ as it was before the first call).
void UseDayZone(const std::string& zone);
/// The zone set by UseDayZone; empty while the computer's own is in use.
const std::string& DayZoneInUse();

/// What an import needs to know of `database` before it stores anything: whether it has no
/// recorded zone (its day numbers are then made in the computer's, which is in use), and whether
/// it already holds values, made in a zone not known.
struct ZoneBeforeImport
{
    bool unrecorded = false;
    bool holdsValues = false;
};
ZoneBeforeImport ZoneBeforeImportOf(sqlDatabase& database);

/// After an import that stored something into a database without a recorded zone: records the
/// computer's zone and uses it from then on. Returns a note for the user when the database held
/// values before (`before`), whose zone is not known: they are read in this one from now on.
/// Empty otherwise, or when the zone is not known or could not be written.
std::string AdoptDayZone(sqlDatabase& database, const ZoneBeforeImport& before);
