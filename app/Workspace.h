#pragma once

// What the user had on the chart for one database, kept in the user's configuration (never
// in the database file) under the database's path, and brought back when it is opened again.

#include "ChartBuilder.h"
#include "ChartSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxConfigBase;
class wxString;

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

class wxFileConfig;
class wxFileHistory;

/// The user's configuration file, shared by every window of every running program: each reads
/// it once at start and afterwards changes only its own parts of the file as it is on the disk,
/// under a lock, leaving every other line as it was (byte for byte).
namespace UserConfig
{

/// True when `bytes` read as a configuration: every line blank, a comment, a [group] or a
/// name=value with a name.
bool Parses(const std::string& bytes);
/// Renames the file at `path` aside when it is there but does not parse, so that the program
/// starts clean without losing it; the new name, or empty when nothing was done.
std::string SetAsideIfDamaged(const std::string& path);
/// The configuration in the file at `path` (empty when there is none) for reading: each byte
/// that is not UTF-8 reads as its Latin-1 character, so one bad byte spoils no other text.
/// Writes into it stay in memory; KeepWorkspace and KeepRecentFiles put them in the file.
std::unique_ptr<wxFileConfig> Read(const std::string& path);
/// Under the lock, puts `workspace` for `databasePath` in the file at `path` in place of what
/// the file has for that database; false with `error` when the file cannot be written.
bool KeepWorkspace(const std::string& path, const std::string& databasePath, const Workspace& workspace,
                   std::string& error);
/// Under the lock, brings this window's changes of the recent-file list into the file at `path`:
/// the files it put at the front of its list since it read `start` (newest first) go to the
/// front of the list the file has now, and the ones it dropped go; the other entries, written
/// by other windows meanwhile, stay. At most `count` entries are kept.
bool KeepRecentFiles(const std::string& path, const std::vector<wxString>& start,
                     const std::vector<wxString>& final, std::size_t count, std::string& error);
/// Under the lock, puts the entries of the top-level `group` of `config` (the window's place, the
/// start-up choices) in the file at `path` in place of what the file has for that group.
bool KeepGroup(const std::string& path, wxConfigBase& config, const wxString& group, std::string& error);

} // namespace UserConfig
