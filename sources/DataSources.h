#pragma once

#include "ClimateSummaries.h"

#include "DataSource.h"
#include "IndexSeries.h"
#include "obTimeSeries.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class sqlDatabase;
class wxWindow;

/// The process-wide registry of what the chart shows: the chosen entries, the series
/// computed from them and the windows to tell when they change.
class DataSources
{
public:
    /// Entries by key text; std::string compares bytes as unsigned values, shorter prefix first.
    using SourceMap = std::map<std::string, DataSource>;
    /// A plain entry's series is the table's values as read, shared with the entries made from it.
    using SeriesList = std::vector<std::shared_ptr<const obTimeSeries>>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static DataSources& Get();

    DataSources(const DataSources&) = delete;
    DataSources& operator=(const DataSources&) = delete;

    /// Adds a plain entry per station (present ones stay as they are), then recomputes.
    void Add(const std::string& kind, const std::string& component, const std::set<std::string>& stations);
    /// Removes the plain entries of these stations (running averages stay), then recomputes.
    void Remove(const std::string& kind, const std::string& component, const std::set<std::string>& stations);
    /// Adds each absent plain entry and removes each present one, then recomputes.
    void Toggle(const std::string& kind, const std::string& component, const std::set<std::string>& stations);
    void RemoveSource(const std::string& key);
    void Clear();
    /// Registers the entry unless its key is present; neither recomputes nor notifies.
    void Insert(const DataSource& source);
    /// Makes `entries` the whole registry at once (undo, a restored workspace): series of keys
    /// that stay are kept, the others are read; the listeners are told once.
    void Replace(const SourceMap& entries);
    /// The entry registered under `key`, or null.
    const DataSource* Find(const std::string& key) const;

    const SourceMap& Sources() const { return sources_; }
    /// The series of the last Recompute, in key order. They live until the next Recompute or Clear.
    const SeriesList& Series() const { return series_; }
    size_t SeriesCount() const { return series_.size(); }

    /// Makes every entry's series from the open database and notifies the listeners. Series of
    /// entries computed before are kept, and a station's table is read once, until the database
    /// changes (another file, or rows written through this connection) or Clear. Without an open
    /// database it only drops the series and tells no one. In a program with windows, work that
    /// takes longer than a quarter of a second shows the "Please wait" box and the busy cursor
    /// from then on until it ends; the clock is read when it starts and after each entry.
    void Recompute();
    /// A station whose values could not be read whole (a damaged page, an I/O error): its
    /// series is left out rather than drawn or written cut short.
    struct ReadError
    {
        std::string station; ///< stored bytes
        std::string reason;  ///< SQLite's text, such as "database disk image is malformed"
        /// "The values of station X could not be read: <reason>. <what it says of the file>" in
        /// stored bytes.
        std::string Text() const;
    };
    /// The read errors of the last Recompute, taken once: the next call gives none until a
    /// read fails again.
    std::vector<ReadError> TakeReadErrors() { return std::move(readErrors_); }

    /// How long a recomputation works before it shows that it is busy.
    static constexpr std::chrono::milliseconds patience{250};
    /// The clock Recompute reads (tests give one of their own); null for the steady clock.
    static void SetClock(Clock clock);
    /// Why `source` would give no series, or an empty one, in words for the user (its station
    /// has no values of its kind, too few years for its normal or trend); empty when it gives
    /// values. Reads the station's table as Recompute would, and keeps it.
    std::string ProblemOf(const DataSource& source);
    /// The figures of the trend entry registered under `key`; none for another entry.
    std::optional<TrendFigures> TrendFiguresOf(const std::string& key);
    /// True when exactly one station has this name and its table of this kind exists.
    bool HasData(const std::string& kind, const std::string& station) const;
    /// The names (source and id after the name) of the stations of the open database that share
    /// the bare name `station`; empty when fewer than two have it.
    static std::vector<std::string> StationsSharing(const std::string& station);
    /// "3 stations are called BERGEN FLORIDA: ...; add the one you mean" for an entry key whose
    /// bare station name several stations share; empty for any other key.
    static std::string SharedNameNote(const std::string& key);

    void AddListener(wxWindow* window);
    void RemoveListener(wxWindow* window);
    /// Queues a paint event with identifier 0 to every listener.
    void NotifyListeners();

    /// The values of each component of the entry's station table, read once and kept as the
    /// entries' own are.
    ComponentValues StationValues(const DataSource& source);

    /// Largest distance in days between two points of a series of `kind` that are still joined.
    static double MaxGap(const std::string& kind);

    /// Component code of the store's readers for `component` within `kind`, or -1 when the
    /// kind has no such component.
    static int ComponentCode(const std::string& kind, const std::string& component);

private:
    DataSources();
    ~DataSources();

    /// The values of the entry's station table for its kind and component, read once and kept;
    /// null when there are none.
    std::shared_ptr<const obTimeSeries> RawSeries(const DataSource& source);
    /// What tells the kept series apart from those of another database or of changed rows.
    struct DatabaseState
    {
        const void* database = nullptr;
        std::string file;
        long long changes = -1;
        long long otherChanges = -1;
        bool operator==(const DatabaseState& other) const
        {
            return database == other.database && file == other.file && changes == other.changes &&
                   otherChanges == other.otherChanges;
        }
    };
    static DatabaseState StateOf(sqlDatabase* database);

    SourceMap sources_;
    SeriesList series_;
    std::set<wxWindow*> listeners_;
    Clock clock_;
    /// Raw series by the key of the plain entry they were read for.
    std::map<std::string, std::shared_ptr<const obTimeSeries>> raw_;
    DatabaseState readFrom_;
    std::vector<ReadError> readErrors_;
};
