/*
 * Names the earliest step still to be done; the order of the tests matters, since without a
 * database the other two flags are not looked at.
 */
#include "FirstLook.h"

std::string FirstLookHint(bool databaseOpen, bool hasStations, bool hasSeries)
{
    if (!databaseOpen)
        return "Create or open a database (File menu)";
    if (!hasStations)
        return "Import a report: File > Import, or drop it here";
    if (!hasSeries)
        return "Pick a station on the left and click Add";
    return std::string();
}
