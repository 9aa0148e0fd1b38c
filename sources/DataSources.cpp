#include "DataSources.h"

#include <algorithm>

#include "DerivedSeries.h"
#include "obFactory.h"
#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"

#include "sqlDatabase.h"

#include <sqlite3.h>
#include <optional>
#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

DataSources& DataSources::Get()
{
    static DataSources registry;
    return registry;
}

DataSources::DataSources() = default;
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
    if (code >= 0 && obSource::find_station(db, source.station, ref))
    {
        const int stno = obStation(ref).values().stno;
        series = std::make_shared<obTimeSeries>(RawSeriesName(plain));
        const bool read = source.kind == kMonthlyTemperature
                              ? obTempMon::read_series(db, stno, -1.0, -1.0, code, *series)
                              : obTempDay::read_series(db, stno, -1.0, -1.0, code, *series);
        if (!read)
            series.reset();
    }
    raw_.emplace(key, series);
    return series;
}

void DataSources::Recompute()
{
    sqlDatabase* db = obFactory::instance().database();
    const DatabaseState state = StateOf(db);
    std::map<std::string, std::unique_ptr<obTimeSeries>> computed;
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
    // A program without windows (the command-line exporter) has no screen to show them on.
    std::optional<wxBusyCursor> hourglass;
    std::optional<wxBusyInfo> notice;
    // wxTheApp would cast a console application to a GUI one; ask the base class instead.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (app != nullptr && app->IsGUI())
    {
        hourglass.emplace();
        notice.emplace("Please wait, computing ... ");
    }
    std::set<std::string> used;
    for (const auto& [key, source] : sources_)
    {
        used.insert(DataSource(source.kind, source.component, source.station).Key());
        const auto kept = computed.find(key);
        if (kept != computed.end())
        {
            series_.push_back(std::move(kept->second));
            continue;
        }
        const std::shared_ptr<const obTimeSeries> raw = RawSeries(source);
        if (!raw)
            continue;
        if (std::unique_ptr<obTimeSeries> series = DerivedSeries(source, *raw))
            series_.push_back(std::move(series));
    }
    // Tables no entry reads any more are not kept.
    for (auto it = raw_.begin(); it != raw_.end();)
        it = used.count(it->first) ? std::next(it) : raw_.erase(it);
    NotifyListeners();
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
