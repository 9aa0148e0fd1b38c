#include "DataSources.h"

#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"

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

void DataSources::Recompute()
{
    series_.clear();
    sqlDatabase* db = obFactory::instance().database();
    if (!db)
        return;
    // A program without windows (the command-line exporter) has no screen to show them on.
    std::optional<wxBusyCursor> hourglass;
    std::optional<wxBusyInfo> notice;
    if (wxTheApp != nullptr && wxTheApp->IsGUI())
    {
        hourglass.emplace();
        notice.emplace("Please wait, computing ... ");
    }
    for (const auto& entry : sources_)
    {
        const DataSource& source = entry.second;
        const int code = ComponentCode(source.kind, source.component);
        if (code < 0)
            continue;
        sqlRef ref;
        if (!obStation::find_by_name(db, source.station, ref))
            continue;
        const int stno = obStation(ref).values().stno;
        auto series =
            std::make_unique<obTimeSeries>(source.station + ": " + source.kind + "--" + source.component);
        const bool read = source.kind == kMonthlyTemperature
                              ? obTempMon::read_series(db, stno, -1.0, -1.0, code, *series)
                              : obTempDay::read_series(db, stno, -1.0, -1.0, code, *series);
        if (!read)
            continue;
        series->set_key(source.Key());
        series->set_max_gap(MaxGap(source.kind));
        if (source.runningAverage)
            series_.emplace_back(series->running_average(source.days));
        else
            series_.push_back(std::move(series));
    }
    NotifyListeners();
}

bool DataSources::HasData(const std::string& kind, const std::string& station) const
{
    sqlDatabase* db = obFactory::instance().database();
    sqlRef ref;
    if (!db || !obStation::find_by_name(db, station, ref))
        return false;
    const int stno = obStation(ref).values().stno;
    if (kind == kMonthlyTemperature)
        return obTempMon(db, stno).exists();
    if (kind == kDailyTemperature)
        return obTempDay(db, stno).exists();
    return false;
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
