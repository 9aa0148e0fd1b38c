#include "DataSources.h"

#include <wx/event.h>
#include <wx/window.h>

DataSources& DataSources::Get()
{
    static DataSources registry;
    return registry;
}

// STUB until the store is merged: no series can exist yet, so there is nothing to delete.
void DataSources::SeriesDelete::operator()(obTimeSeries*) const {}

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

void DataSources::Recompute()
{
    // STUB until the store is merged: no database can be open yet.
    series_.clear();
}

bool DataSources::HasData(const std::string&, const std::string&) const
{
    // STUB until the store is merged.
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
