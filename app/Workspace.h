#pragma once

// What the user had on the chart for one database, kept in the user's configuration (never
// in the database file) under the database's path, and brought back when it is opened again.

#include "ChartBuilder.h"
#include "ChartSettings.h"

#include <optional>
#include <string>
#include <vector>

class wxConfigBase;

struct Workspace
{
    std::vector<std::string> entries; ///< registry keys, stored bytes
    HiddenKeys hidden;                ///< keys of the entries left out of the chart
    ChartSettings settings;
};

/// Keeps `workspace` for the database at `databasePath`, replacing what was kept for it.
void SaveWorkspace(wxConfigBase& config, const std::string& databasePath, const Workspace& workspace);
/// The workspace kept for the database at `databasePath`, if any. Every value is checked
/// against its range; one that is not a number, or out of range, is left at its default, and
/// `dropped` (when given) gets a note "Name=value (why)" for it.
std::optional<Workspace> LoadWorkspace(wxConfigBase& config, const std::string& databasePath,
                                       std::vector<std::string>* dropped = nullptr);
