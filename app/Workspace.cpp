/*
 * Translates a chart's workspace to and from one configuration group, and merges such groups into
 * a configuration file that several programs write. SaveWorkspace and LoadWorkspace work on any
 * wxConfigBase, with numbers and the title checked on the way in. The UserConfig functions that
 * keep something first render the new entries through an in-memory wxFileConfig. Then Update,
 * under a lock, rereads the file as lines, lets a callback replace its own part and writes
 * everything back. Editing lines instead of saving a whole wxFileConfig is what leaves other
 * programs' entries alone.
 */
#include "Workspace.h"

#include "OutputFile.h"
#include "StoredText.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <wx/config.h>

namespace
{

/// A configuration group per database: its path with every byte but letters, digits, dot,
/// minus and underscore written %XX, so that no two paths share a group.
wxString GroupOf(const std::string& databasePath)
{
    // A slash separates groups in a wxConfig path, so those of the database path must be escaped
    // to stay within one group name: "/a b.db" becomes "/Workspaces/%2Fa%20b.db". The percent sign
    // is escaped as well, so a path that already contains "%2F" cannot collide with one that
    // contains a slash.
    std::string name = "/Workspaces/";
    for (unsigned char c : databasePath)
    {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_')
            name += static_cast<char>(c);
        else
        {
            // Room for the percent sign, two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    return wxString::FromAscii(name.c_str());
}

// std::to_chars gives the shortest text that reads back as the same double and ignores the locale,
// so a decimal comma never gets into the file. It writes no terminating zero, hence the string
// built from the two pointers.
wxString Number(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString::FromAscii(std::string(buffer, result.ptr).c_str());
}

/// What the reads of one group found wrong, as notes "Name=value (the reason)".
using Notes = std::vector<std::string>;

void Note(Notes& notes, const wxString& name, const wxString& text, const char* reason)
{
    notes.push_back((name + "=" + text).utf8_string() + " (" + reason + ")");
}

/// The number kept under `name` when it is one and `fits` it; `fallback` (with a note) when it is
/// not, and when there is none.
template <class Fits> double ReadNumber(wxConfigBase& config, const wxString& name, double fallback, Fits&& fits,
                                        Notes& notes)
{
    wxString stored;
    // A name that is absent takes the fallback silently; notes are made only for text that is
    // there but cannot be used.
    if (!config.Read(name, &stored))
        return fallback;
    const std::string text = stored.utf8_string();
    double value = fallback;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "12x" fails although its start is a number.
    // std::from_chars also accepts "inf" and "nan", which the last test turns away before any
    // range check sees them.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
    {
        Note(notes, name, stored, "not a number");
        return fallback;
    }
    if (!fits(value))
    {
        Note(notes, name, stored, "out of range");
        return fallback;
    }
    return value;
}

/// A whole number between `low` and `high` kept under `name`, else `fallback`.
long ReadWhole(wxConfigBase& config, const wxString& name, long fallback, long low, long high, Notes& notes)
{
    // The range is tested on the double, before the cast, so the conversion to long cannot
    // overflow. With limits 3 and 100, "1e1" is accepted as 10, while "3.5" differs from its floor
    // and is noted as out of range.
    const double value = ReadNumber(
        config, name, static_cast<double>(fallback),
        [&](double v) { return v >= low && v <= high && v == std::floor(v); }, notes);
    return static_cast<long>(value);
}

bool ReadFlag(wxConfigBase& config, const wxString& name, bool fallback, Notes& notes)
{
    // wxConfig stores a bool as 1 or 0, so any other number is damage and gives the fallback.
    return ReadWhole(config, name, fallback ? 1 : 0, 0, 1, notes) != 0;
}

// Numbers the keys from 1 and stores their count beside them: two keys under "Entry" give
// EntryCount=2, Entry1 and Entry2. ReadKeys and Renumbered rely on this layout.
void WriteKeys(wxConfigBase& config, const wxString& prefix, const std::vector<std::string>& keys)
{
    config.Write(prefix + "Count", static_cast<long>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        config.Write(wxString::Format("%s%zu", prefix, i + 1), ToDisplay(keys[i]));
}

// More entries than any chart holds: a count above it is damage, not a workspace.
constexpr long maxKeys = 10000;

std::vector<std::string> ReadKeys(wxConfigBase& config, const wxString& prefix, Notes& notes)
{
    std::vector<std::string> keys;
    // A count that is missing, not whole or above maxKeys becomes 0, and then no key is read at
    // all.
    const long count = ReadWhole(config, prefix + "Count", 0, 0, maxKeys, notes);
    for (long i = 1; i <= count; ++i)
    {
        wxString key;
        // The count is only an upper bound: a number that is missing or has an empty value is
        // skipped, and the remaining keys keep their order.
        if (config.Read(wxString::Format("%s%ld", prefix, i), &key) && !key.empty())
            keys.push_back(ToStored(key));
    }
    return keys;
}

// Julian days of 0001-01-01 and 9999-12-31: a date limit outside them is no date.
constexpr double firstDay = 1721423.5;
constexpr double lastDay = 5373484.5;

// Zero and negative numbers pass beside real Julian days; LoadWorkspace compares the two limits
// with each other only when both are above zero.
bool IsDateLimit(double day)
{
    return day <= 0 || (day >= firstDay && day <= lastDay);
}

bool IsValueLimit(double value)
{
    // The first value lies far outside the range and is matched exactly. That works after a round
    // trip through the file because Number loses no digits.
    return value == -1000000.0 || (value >= -1000.0 && value <= 1000.0);
}

/// The chart's own title: one line of text, as the options field takes it.
std::string ReadTitle(wxConfigBase& config, Notes& notes)
{
    wxString title;
    if (!config.Read("Title", &title))
        return std::string();
    if (title.length() > ChartSettings::kMaxTitleLength || title.find_first_of("\r\n") != wxString::npos)
    {
        // Only the first 40 characters go into the note, as a damaged title can be of any length.
        Note(notes, "Title", title.Left(40), "not one line of at most 200 characters");
        return std::string();
    }
    return title.utf8_string();
}

} // namespace

void SaveWorkspace(wxConfigBase& config, const std::string& databasePath, const Workspace& workspace)
{
    const wxString group = GroupOf(databasePath);
    // Without this, a shorter list would leave old keys behind: after five entries, saving three
    // would still keep Entry4 and Entry5 in the group.
    config.DeleteGroup(group);
    // The names below are relative to the current path, which belongs to the caller and is put
    // back before returning.
    const wxString oldPath = config.GetPath();
    config.SetPath(group);
    WriteKeys(config, "Entry", workspace.entries);
    WriteKeys(config, "Hidden", std::vector<std::string>(workspace.hidden.begin(), workspace.hidden.end()));
    const ChartSettings& s = workspace.settings;
    config.Write("XLabels", static_cast<long>(s.xLabelCount));
    config.Write("YLabels", static_cast<long>(s.yLabelCount));
    config.Write("LineWidth", static_cast<long>(s.lineWidth));
    config.Write("DateLow", Number(s.dateLow));
    config.Write("DateHigh", Number(s.dateHigh));
    config.Write("Days", s.showDays);
    config.Write("Symbols", s.showSymbols);
    config.Write("ValueLow", Number(s.valueLow));
    config.Write("ValueHigh", Number(s.valueHigh));
    config.Write("Title", wxString::FromUTF8(s.title));
    config.Write("PrintWidth", Number(s.printWidthCm));
    config.Write("PrintHeight", Number(s.printHeightCm));
    config.SetPath(oldPath);
    config.Flush();
}

std::optional<Workspace> LoadWorkspace(wxConfigBase& config, const std::string& databasePath,
                                       std::vector<std::string>* dropped)
{
    const wxString group = GroupOf(databasePath);
    // Tested before SetPath, since entering a group that is missing would create it. It also tells
    // a database that was never saved from one saved with an empty chart.
    if (!config.HasGroup(group))
        return std::nullopt;
    const wxString oldPath = config.GetPath();
    config.SetPath(group);
    Notes notes;
    Workspace workspace;
    workspace.entries = ReadKeys(config, "Entry", notes);
    for (const std::string& key : ReadKeys(config, "Hidden", notes))
        workspace.hidden.insert(key);
    // The ranges of the chart's option controls.
    ChartSettings& s = workspace.settings;
    // Each fallback is the field's own value in the default-constructed settings, so a bad or
    // absent entry leaves that field as it was.
    s.xLabelCount = static_cast<std::int32_t>(ReadWhole(config, "XLabels", s.xLabelCount, 3, 100, notes));
    s.yLabelCount = static_cast<std::int32_t>(ReadWhole(config, "YLabels", s.yLabelCount, 3, 100, notes));
    s.lineWidth = static_cast<std::int32_t>(ReadWhole(config, "LineWidth", s.lineWidth, 1, 5, notes));
    s.dateLow = ReadNumber(config, "DateLow", s.dateLow, IsDateLimit, notes);
    s.dateHigh = ReadNumber(config, "DateHigh", s.dateHigh, IsDateLimit, notes);
    // Each limit can be valid alone and the pair still be empty or reversed. With
    // DateLow=2460000.5 and DateHigh=2459000.5 the low limit stays, and the high one is noted and
    // returns to its default.
    if (s.dateLow > 0 && s.dateHigh > 0 && s.dateLow >= s.dateHigh)
    {
        Note(notes, "DateHigh", Number(s.dateHigh), "not after DateLow");
        s.dateHigh = ChartSettings().dateHigh;
    }
    s.showDays = ReadFlag(config, "Days", s.showDays, notes);
    s.showSymbols = ReadFlag(config, "Symbols", s.showSymbols, notes);
    s.valueLow = ReadNumber(config, "ValueLow", s.valueLow, IsValueLimit, notes);
    s.valueHigh = ReadNumber(config, "ValueHigh", s.valueHigh, IsValueLimit, notes);
    s.title = ReadTitle(config, notes);
    s.printWidthCm = ReadNumber(config, "PrintWidth", s.printWidthCm, ChartSettings::IsPrintSize, notes);
    s.printHeightCm = ReadNumber(config, "PrintHeight", s.printHeightCm, ChartSettings::IsPrintSize, notes);
    config.SetPath(oldPath);
    // Replaces what the caller had in the list, also with nothing when all was well. When no
    // workspace is kept, the early return above leaves the list untouched.
    if (dropped != nullptr)
        *dropped = notes;
    return workspace;
}

namespace
{

// A file that does not exist gives an empty string, which Lines turns into no lines and Parses
// accepts.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // A final newline ends the last line and does not start another, so "a\nb\n" and "a\nb" both
    // give two lines. Carriage returns stay in the lines and are written back with them.
    while (start < bytes.size())
    {
        const std::string::size_type end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& line)
{
    // Carriage returns count as blanks here, so headers and names compare equal in files with
    // Windows line ends.
    const std::string::size_type first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

bool IsHeader(const std::string& line)
{
    const std::string text = Trimmed(line);
    return !text.empty() && text.front() == '[';
}

/// The lines a configuration of `config`'s entries is written as.
std::vector<std::string> LinesOf(wxFileConfig& config)
{
    wxStringOutputStream text;
    config.Save(text, wxConvUTF8);
    return Lines(text.GetString().utf8_string());
}

/// An empty configuration that lives in memory only.
std::unique_ptr<wxFileConfig> Scratch()
{
    // A wxFileConfig built from a stream has no file behind it, so the Flush in SaveWorkspace
    // writes nothing to disk.
    wxStringInputStream nothing(wxString{});
    return std::make_unique<wxFileConfig>(nothing);
}

/// Holds an exclusive lock on `path`.lock while it lives: the read-modify-write of one
/// program does not interleave with another's.
class ConfigLock
{
public:
    // The lock sits on a file of its own because the configuration can be renamed while locked, as
    // SetAsideIfDamaged does, and a lock on it would move away with it. flock waits until the
    // holder is done. It belongs to this one open call, so taking a second ConfigLock on the same
    // path while holding the first would wait forever.
    explicit ConfigLock(const std::string& path) : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    ~ConfigLock()
    {
        if (fd_ >= 0)
            close(fd_); // drops the lock
    }
    // A copy would close the same descriptor twice and drop the lock while the other object still
    // counts on it.
    ConfigLock(const ConfigLock&) = delete;
    ConfigLock& operator=(const ConfigLock&) = delete;

private:
    int fd_;
};

/// Reads the file as it is now, lets `change` edit its lines and writes it back whole.
template <class Change> bool Update(const std::string& path, Change&& change, std::string& error)
{
    // Must come before the read: the lines then include whatever another program wrote last, and
    // nobody holding this lock can write between our read and our write. It is released only after
    // WriteWholeFile has returned.
    const ConfigLock lock(path);
    std::vector<std::string> lines = Lines(ReadBytes(path));
    change(lines);
    std::string bytes;
    // Every line gets a newline, so a last line that had none gains one.
    for (const std::string& line : lines)
        bytes += line + "\n";
    return WriteWholeFile(path, bytes, error);
}

/// The name of an entry line and, for "EntryN" and "HiddenN", its prefix and number.
std::string NameOf(const std::string& line)
{
    const std::string text = Trimmed(line);
    // Without an equals sign find gives npos, and std::min then takes the whole text; a header
    // thus comes back as itself and matches no numbered name.
    return Trimmed(text.substr(0, std::min(text.find('='), text.size())));
}

bool Numbered(const std::string& name, const char* prefix, long& number)
{
    const std::size_t length = std::strlen(prefix);
    // At least one digit and nothing but digits must follow the prefix: "Entry12" gives 12, while
    // "Entry" and "EntryCount" are refused and leave `number` unchanged.
    if (name.compare(0, length, prefix) != 0 || name.size() == length ||
        name.find_first_not_of("0123456789", length) != std::string::npos)
        return false;
    number = std::strtol(name.c_str() + length, nullptr, 10);
    return true;
}

/// `section` (a header, counts and numbered keys) with its keys numbered around those the
/// `unread` lines hold, and each count raised to cover them all.
std::vector<std::string> Renumbered(const std::vector<std::string>& section, const std::vector<std::string>& unread)
{
    std::vector<std::string> result;
    for (const char* prefix : {"Entry", "Hidden"})
    {
        std::set<long> taken;
        long number = 0;
        for (const std::string& line : unread)
            if (Numbered(NameOf(line), prefix, number))
                taken.insert(number);
        // With no unread numbers of this prefix nothing can clash, and the section's own lines are
        // used as they are.
        if (taken.empty())
            continue;
        long next = 0;
        // Starts from the highest unread number, so the count reaches those lines even when there
        // are fewer new keys than that.
        long highest = *taken.rbegin();
        for (const std::string& line : section)
        {
            if (!Numbered(NameOf(line), prefix, number))
                continue;
            // Steps to the next number that no unread line holds. If Entry2 is unread, new keys
            // Entry1, Entry2 and Entry3 become Entry1, Entry3 and Entry4, and EntryCount becomes
            // 4.
            do
                ++next;
            while (taken.count(next) != 0);
            highest = std::max(highest, next);
            // Everything from the equals sign on is copied as it stands, so the value keeps the
            // escapes wxFileConfig gave it.
            result.push_back(prefix + std::to_string(next) + line.substr(line.find('=')));
        }
        result.push_back(std::string(prefix) + "Count=" + std::to_string(highest));
    }
    // The lines of prefixes without unread ones stay as they were.
    std::vector<std::string> whole;
    for (const std::string& line : section)
    {
        long number = 0;
        const std::string name = NameOf(line);
        bool replaced = false;
        for (const std::string& made : result)
        {
            // Gets the prefix back by cutting the made name at its first digit or at the C of
            // "Count", so "Entry3" and "EntryCount" both give "Entry". This holds only as long as
            // no prefix itself contains a digit or a capital C.
            const std::string prefix = NameOf(made).substr(0, NameOf(made).find_first_of("0123456789C"));
            if ((Numbered(name, prefix.c_str(), number) || name == prefix + "Count"))
                replaced = true;
        }
        if (!replaced)
            whole.push_back(line);
    }
    // The header was not replaced and so still leads `whole`; the renumbered keys follow it inside
    // the same section.
    whole.insert(whole.end(), result.begin(), result.end());
    return whole;
}

/// The value text of a recent-file line "fileN=value"; empty for any other line.
std::string RecentValue(const std::string& line, bool& isRecent)
{
    const std::string text = Trimmed(line);
    const std::string::size_type equals = text.find('=');
    std::string name = Trimmed(text.substr(0, equals == std::string::npos ? 0 : equals));
    // The name must be "file" and at least one digit, so "file3" counts, but "file" and "filer" do
    // not.
    isRecent = equals != std::string::npos && name.size() > 4 && name.compare(0, 4, "file") == 0 &&
               name.find_first_not_of("0123456789", 4) == std::string::npos;
    return isRecent ? Trimmed(text.substr(equals + 1)) : std::string();
}

/// The value texts `paths` are written as.
std::vector<std::string> RecentValues(const std::vector<wxString>& paths)
{
    std::vector<std::string> values;
    for (const wxString& path : paths)
    {
        // Each path goes through wxFileConfig to get the same escapes and quotes as a line the
        // library writes. KeepRecentFiles can then compare values as plain text, without decoding
        // what the file has.
        const std::unique_ptr<wxFileConfig> scratch = Scratch();
        scratch->Write("file1", path);
        for (const std::string& line : LinesOf(*scratch))
        {
            bool isRecent = false;
            const std::string value = RecentValue(line, isRecent);
            if (isRecent)
                values.push_back(value);
        }
    }
    return values;
}

/// `lines` without any copy of the section under `header`; that section's lines that are not
/// UTF-8, which could not be read, go to `unread` when it is given.
std::vector<std::string> WithoutSection(const std::vector<std::string>& lines, const std::string& header,
                                        std::vector<std::string>* unread)
{
    std::vector<std::string> kept;
    bool inside = false;
    for (const std::string& line : lines)
    {
        // The state changes before the line is sorted, so the section's own header is removed with
        // it. Any other header ends the section, and a second copy further down is caught the same
        // way.
        if (IsHeader(line))
            inside = Trimmed(line) == header;
        if (!inside)
            kept.push_back(line);
        else if (unread != nullptr && !line.empty() && wxString::FromUTF8(line.data(), line.size()).empty())
            unread->push_back(line);
    }
    return kept;
}

} // namespace

namespace UserConfig
{

bool Parses(const std::string& bytes)
{
    // A zero byte cannot occur in a text configuration, and its presence marks the file as damaged
    // whatever its lines look like.
    if (bytes.find('\0') != std::string::npos)
        return false;
    for (const std::string& line : Lines(bytes))
    {
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#' || text[0] == ';')
            continue;
        if (text[0] == '[')
        {
            // At least one character has to stand between the brackets: "[a]" passes, "[]" does
            // not.
            if (text.back() != ']' || text.size() < 3)
                return false;
            continue;
        }
        const std::string::size_type equals = text.find('=');
        if (equals == std::string::npos || Trimmed(text.substr(0, equals)).empty())
            return false;
    }
    return true;
}

std::string SetAsideIfDamaged(const std::string& path)
{
    // Taken before the file is examined, so that another program's update under the lock cannot be
    // caught half done and taken for damage.
    const ConfigLock lock(path);
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || Parses(ReadBytes(path)))
        return {};
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string aside = path + ".damaged-" + stamp;
    // When the rename fails the file stays where it is, and the empty result looks the same as
    // nothing having been done.
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

std::unique_ptr<wxFileConfig> Read(const std::string& path)
{
    wxStringInputStream text(ToDisplay(ReadBytes(path)));
    return std::make_unique<wxFileConfig>(text, wxConvUTF8);
}

bool KeepWorkspace(const std::string& path, const std::string& databasePath, const Workspace& workspace,
                   std::string& error)
{
    const std::unique_ptr<wxFileConfig> scratch = Scratch();
    SaveWorkspace(*scratch, databasePath, workspace);
    // The path from GroupOf starts with a slash, which the header line in the file does not have.
    const std::string header = "[" + GroupOf(databasePath).utf8_string().substr(1) + "]";
    std::vector<std::string> section;
    for (const std::string& line : LinesOf(*scratch))
    {
        // Every header starts the collection anew, and a header other than ours is dropped at
        // once, so a line for the parent group [Workspaces] does not get in. This relies on our
        // group being the last one in the scratch text, which holds no other workspace.
        if (IsHeader(line))
            section.clear();
        section.push_back(line);
        if (IsHeader(line) && Trimmed(line) != header)
            section.clear();
    }
    return Update(
        path,
        [&](std::vector<std::string>& lines)
        {
            // The database's old section goes (every copy of it), the new one comes at the end.
            // Lines of the old one that are not UTF-8 could not be read: they stay as they are,
            // and the new entries take the numbers they leave free.
            std::vector<std::string> unread;
            std::vector<std::string> kept = WithoutSection(lines, header, &unread);
            const std::vector<std::string> ours = Renumbered(section, unread);
            // The order matters: `ours` begins with the section's header and goes to the end,
            // where no other group's lines can fall under it. The unread lines come after it and
            // so still belong to this database.
            kept.insert(kept.end(), ours.begin(), ours.end());
            kept.insert(kept.end(), unread.begin(), unread.end());
            lines = kept;
        },
        error);
}

bool KeepRecentFiles(const std::string& path, const std::vector<wxString>& start,
                     const std::vector<wxString>& final, std::size_t count, std::string& error)
{
    // The end of the final list that keeps the start's order is what the window left alone;
    // the `touched` entries before it are the ones it opened (newest first).
    std::size_t touched = final.size();
    // Matches the two lists from their ends. With start a, b, c and final d, a, b, first b and
    // then a are found in order, d is not, and `touched` stops at 1: d was opened, and c counts as
    // dropped. A file moved to the front, as in c, a, b, is found opened in the same way.
    std::size_t before = start.size();
    while (touched > 0)
    {
        std::size_t at = before;
        while (at > 0 && start[at - 1] != final[touched - 1])
            --at;
        if (at == 0)
            break;
        // The next match must lie before this one; that is what makes a reordered file count as
        // opened.
        before = at - 1;
        --touched;
    }
    // The reverse range runs from the last touched entry to the first, so `opened` is oldest
    // first. The callback walks it backwards to put the newest in front.
    const std::vector<wxString> opened(final.rend() - static_cast<std::ptrdiff_t>(touched), final.rend());
    std::vector<wxString> dropped;
    for (const wxString& file : start)
        if (std::find(final.begin(), final.end(), file) == final.end())
            dropped.push_back(file);
    const std::vector<std::string> ours = RecentValues(opened);
    const std::vector<std::string> gone = RecentValues(dropped);
    return Update(
        path,
        [&](std::vector<std::string>& lines)
        {
            // The list as the file has it now, in its order (file1 first).
            std::vector<std::pair<long, std::string>> numbered;
            std::vector<std::string> rest;
            // The recent files are entries of the root group, which ends at the first header. A
            // "file1" inside some group is not part of the list and stays with the other lines.
            bool root = true;
            for (const std::string& line : lines)
            {
                root = root && !IsHeader(line);
                bool isRecent = false;
                const std::string value = root ? RecentValue(line, isRecent) : std::string();
                // The number starts after the four letters of "file". Sorting by it as a number
                // puts file10 after file9, and the stable sort keeps equal numbers in file order.
                if (isRecent)
                    numbered.emplace_back(std::strtol(Trimmed(line).c_str() + 4, nullptr, 10), value);
                else
                    rest.push_back(line);
            }
            std::stable_sort(numbered.begin(), numbered.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::string> list;
            // Our files go first, then what the file has now, without repeats and without the
            // dropped ones. If we opened d and dropped c while the file lists x, a, c, the result
            // is d, x, a.
            for (auto one = ours.rbegin(); one != ours.rend(); ++one)
                if (std::find(list.begin(), list.end(), *one) == list.end())
                    list.push_back(*one);
            for (const auto& [number, value] : numbered)
                if (std::find(list.begin(), list.end(), value) == list.end() &&
                    std::find(gone.begin(), gone.end(), value) == gone.end())
                    list.push_back(value);
            // The cut falls on the end of the list, so the files we just opened are the last to be
            // lost.
            if (list.size() > count)
                list.resize(count);
            std::vector<std::string> written;
            for (std::size_t i = 0; i < list.size(); ++i)
                written.push_back("file" + std::to_string(i + 1) + "=" + list[i]);
            // The list has to precede all other lines: placed after a header, it would be read as
            // part of that group.
            written.insert(written.end(), rest.begin(), rest.end());
            lines = written;
        },
        error);
}

bool KeepGroup(const std::string& path, wxConfigBase& config, const wxString& group, std::string& error)
{
    const std::unique_ptr<wxFileConfig> scratch = Scratch();
    const wxString before = config.GetPath();
    config.SetPath("/" + group);
    wxString name;
    long cookie = 0;
    // Walks the entries directly in this group; subgroups are not visited. The values are copied
    // as text, whatever their type.
    for (bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie))
        scratch->Write("/" + group + "/" + name, config.Read(name, wxString()));
    config.SetPath(before);
    const std::string header = "[" + group.utf8_string() + "]";
    // The scratch configuration holds this one group, so its lines are exactly the new section. A
    // group without entries gives no lines, and the update then just removes the old section.
    const std::vector<std::string> section = LinesOf(*scratch);
    return Update(
        path,
        [&](std::vector<std::string>& lines)
        {
            std::vector<std::string> kept = WithoutSection(lines, header, nullptr);
            kept.insert(kept.end(), section.begin(), section.end());
            lines = kept;
        },
        error);
}

} // namespace UserConfig
