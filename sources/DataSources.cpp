#include "DataSources.h"

#include <algorithm>

#include "DerivedSeries.h"
#include "obFactory.h"
#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"

#include "sqlDatabase.h"
#include "sqlReadTransaction.h"

#include <sqlite3.h>
#include <optional>
#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{

// The box and the busy cursor of a recomputation, put up only once it has taken longer than
// the registry's patience; a program without windows (the command-line exporter) has no
// screen to show them on.
class BusyNotice
{
public:
    explicit BusyNotice(const DataSources::Clock& clock) : clock_(clock), start_(clock_()) {}

    /// Between steps of the work.
    void Step()
    {
        if (notice_ || clock_() - start_ <= DataSources::patience)
            return;
        // wxTheApp would cast a console application to a GUI one; ask the base class instead.
        const wxAppConsole* app = wxAppConsole::GetInstance();
        if (app == nullptr || !app->IsGUI())
            return;
        hourglass_.emplace();
        notice_.emplace("Please wait, computing ... ");
    }

private:
    const DataSources::Clock& clock_;
    std::chrono::steady_clock::time_point start_;
    std::optional<wxBusyCursor> hourglass_;
    std::optional<wxBusyInfo> notice_;
};

} // namespace

DataSources& DataSources::Get()
{
    static DataSources registry;
    return registry;
}

DataSources::DataSources() : clock_(std::chrono::steady_clock::now) {}

void DataSources::SetClock(Clock clock)
{
    Get().clock_ = clock ? std::move(clock) : Clock(std::chrono::steady_clock::now);
}
DataSources::~DataSources() = default;

void DataSources::Add(const std::string& kind, const std::string& component,
                      const std::set<std::string>& stations)
{
    for (const std::string& station : stations)
        Insert(DataSource(kind, component, station));
    Recompute();
}

void DataSources::Remove(const std::string& kind, const std::string& component,
                         const std::set<std::string>& stations)
{
    for (const std::string& station : stations)
        sources_.erase(DataSource(kind, component, station).Key());
    Recompute();
}

void DataSources::Toggle(const std::string& kind, const std::string& component,
                         const std::set<std::string>& stations)
{
    for (const std::string& station : stations)
    {
        const DataSource source(kind, component, station);
        if (sources_.erase(source.Key()) == 0)
            sources_.emplace(source.Key(), source);
    }
    Recompute();
}

void DataSources::RemoveSource(const std::string& key)
{
    sources_.erase(key);
    Recompute();
}

void DataSources::Clear()
{
    sources_.clear();
    series_.clear();
    raw_.clear();
    readFrom_ = DatabaseState();
    Recompute();
}

void DataSources::Replace(const SourceMap& entries)
{
    sources_ = entries;
    Recompute();
}

void DataSources::Insert(const DataSource& source)
{
    sources_.emplace(source.Key(), source);
}

const DataSource* DataSources::Find(const std::string& key) const
{
    const auto found = sources_.find(key);
    return found == sources_.end() ? nullptr : &found->second;
}

int DataSources::ComponentCode(const std::string& kind, const std::string& component)
{
    static const char* const codes[] = {"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};
    const bool monthly = kind == kMonthlyTemperature;
    if (!monthly && kind != kDailyTemperature)
        return -1;
    for (int code = 0; code < 6; ++code)
    {
        // Daily tables hold only TAM, TAN and TAX: the even codes.
        if (component == codes[code] && (monthly || code % 2 == 0))
            return code;
    }
    return -1;
}

double DataSources::MaxGap(const std::string& kind)
{
    // A monthly value sits mid-month, so neighbours are up to 31 days apart; daily ones 1 day
    // give or take a changed clock.
    return kind == kMonthlyTemperature ? 32.0 : 1.1;
}

DataSources::DatabaseState DataSources::StateOf(sqlDatabase* database)
{
    DatabaseState state;
    if (database != nullptr)
    {
        state.database = database;
        state.file = database->file_name();
        state.changes = sqlite3_total_changes64(database->handle());
        // Commits of other programs (another importer, the command line) since the last look.
        sqlite3_stmt* version = nullptr;
        if (sqlite3_prepare_v2(database->handle(), "PRAGMA data_version;", -1, &version, nullptr) == SQLITE_OK &&
            sqlite3_step(version) == SQLITE_ROW)
            state.otherChanges = sqlite3_column_int64(version, 0);
        sqlite3_finalize(version);
    }
    return state;
}

std::shared_ptr<const obTimeSeries> DataSources::RawSeries(const DataSource& source)
{
    const DataSource plain(source.kind, source.component, source.station);
    const std::string key = plain.Key();
    const auto kept = raw_.find(key);
    if (kept != raw_.end())
        return kept->second;
    std::shared_ptr<obTimeSeries> series;
    sqlDatabase* db = obFactory::instance().database();
    const int code = ComponentCode(source.kind, source.component);
    sqlRef ref;
    db->set_last_result(SQLITE_OK);
    // The station's row and its table are read under one lock, as one look at the file.
    const sqlReadTransaction one_lock(db);
    if (code >= 0 && obSource::find_station(db, source.station, ref))
    {
        const int stno = obStation(ref).values().stno;
        series = std::make_shared<obTimeSeries>(RawSeriesName(plain));
        const bool read = source.kind == kMonthlyTemperature
                              ? obTempMon::read_series(db, stno, -1.0, -1.0, code, *series)
                              : obTempDay::read_series(db, stno, -1.0, -1.0, code, *series);
        if (read)
        {
            // As read, it is the plain entry's series: the points are held once.
            series->set_key(key);
            series->set_max_gap(MaxGap(source.kind));
        }
        else
            series.reset();
    }
    if (db->last_result() != SQLITE_OK)
    {
        // A read that stopped on an error gave only part of the table, or none: nothing of it is
        // shown, and it is not kept, so that the next look reads (and tells) again.
        readErrors_.push_back(ReadError{source.station, sqlDatabase::result_text(db->last_result())});
        return nullptr;
    }
    raw_.emplace(key, series);
    return series;
}

ComponentValues DataSources::StationValues(const DataSource& source)
{
    return [this, source](const std::string& component)
    { return RawSeries(DataSource(source.kind, component, source.station)); };
}

std::string DataSources::ReadError::Text() const
{
    return "The values of station " + station + " could not be read: " + reason +
           ". The database file is damaged or the disk failed; nothing of this station is shown. "
           "Make a copy of the file and check it before importing into it again.";
}

void DataSources::Recompute()
{
    readErrors_.clear();
    sqlDatabase* db = obFactory::instance().database();
    const DatabaseState state = StateOf(db);
    std::map<std::string, std::shared_ptr<const obTimeSeries>> computed;
    if (state == readFrom_)
    {
        for (auto& series : series_)
            computed.emplace(series->key(), std::move(series));
    }
    else
    {
        raw_.clear();
    }
    series_.clear();
    readFrom_ = state;
    if (!db)
        return;
    BusyNotice notice(clock_);
    std::set<std::string> used;
    for (const auto& [key, source] : sources_)
    {
        for (const std::string& component : ComponentsRead(source))
            used.insert(DataSource(source.kind, component, source.station).Key());
        const auto kept = computed.find(key);
        if (kept != computed.end())
        {
            series_.push_back(std::move(kept->second));
            continue;
        }
        if (key == DataSource(source.kind, source.component, source.station).Key())
        {
            // A plain entry's series is the table as read: its points are held once.
            if (const std::shared_ptr<const obTimeSeries> raw = RawSeries(source))
                series_.push_back(raw);
        }
        else if (std::unique_ptr<obTimeSeries> series = DerivedSeries(source, StationValues(source)))
            series_.push_back(std::move(series));
        notice.Step();
    }
    // Tables no entry reads any more are not kept.
    for (auto it = raw_.begin(); it != raw_.end();)
        it = used.count(it->first) ? std::next(it) : raw_.erase(it);
    NotifyListeners();
}

std::string DataSources::ProblemOf(const DataSource& source)
{
    const std::shared_ptr<const obTimeSeries> raw = RawSeries(source);
    if (!raw)
        return "This station has no values of " + source.component + ".";
    return SummaryProblem(source, *raw);
}

std::optional<TrendFigures> DataSources::TrendFiguresOf(const std::string& key)
{
    const DataSource* source = Find(key);
    if (source == nullptr || !source->trend)
        return std::nullopt;
    const std::shared_ptr<const obTimeSeries> raw = RawSeries(*source);
    if (!raw)
        return std::nullopt;
    return ::TrendFiguresOf(*source, *raw);
}

bool DataSources::HasData(const std::string& kind, const std::string& station) const
{
    sqlDatabase* db = obFactory::instance().database();
    sqlRef ref;
    if (!db || !obSource::find_station(db, station, ref))
        return false;
    const int stno = obStation(ref).values().stno;
    if (kind == kMonthlyTemperature)
        return obTempMon(db, stno).exists();
    if (kind == kDailyTemperature)
        return obTempDay(db, stno).exists();
    return false;
}

std::vector<std::string> DataSources::StationsSharing(const std::string& station)
{
    std::vector<std::string> sharing;
    sqlRef ref;
    obSource::find_station(obFactory::instance().database(), station, ref, &sharing);
    std::sort(sharing.begin(), sharing.end());
    return sharing;
}

std::string DataSources::SharedNameNote(const std::string& key)
{
    const std::optional<DataSource> entry = DataSource::FromKey(key);
    const std::vector<std::string> sharing = entry ? StationsSharing(entry->station) : std::vector<std::string>();
    if (sharing.empty())
        return {};
    std::string note = std::to_string(sharing.size()) + " stations are called " + entry->station + ": ";
    for (std::size_t i = 0; i < sharing.size(); ++i)
        note += (i > 0 ? ", " : "") + sharing[i];
    return note + "; add the one you mean";
}

void DataSources::AddListener(wxWindow* window)
{
    listeners_.insert(window);
}

void DataSources::RemoveListener(wxWindow* window)
{
    listeners_.erase(window);
}

void DataSources::NotifyListeners()
{
    // wxPaintEvent's constructor is reserved to the library; its class information still
    // makes one, with identifier 0 since it belongs to no window.
    const std::unique_ptr<wxEvent> changed(wxDynamicCast(wxCLASSINFO(wxPaintEvent)->CreateObject(), wxEvent));
    for (wxWindow* window : listeners_)
    {
        window->GetEventHandler()->AddPendingEvent(*changed);
    }
}
