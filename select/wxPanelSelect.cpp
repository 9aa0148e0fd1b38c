/*
 * Builds the panel's controls, fills them from the open database and turns clicks into calls on
 * the data source registry. Choices flow downwards: the kind decides the components, and kind,
 * county and the hide box together decide the station list, so the kind has to be settled before
 * the lists are filled and the county before the stations. Counties and stations are kept twice,
 * as display texts in the controls and as stored bytes in vectors with the same positions, and
 * lookups go through the bytes. Buttons and double clicks read the current choices at that moment
 * and pass them to the registry.
 */
#include "wxPanelSelect.h"

#include "DataSources.h"
#include "NorwegianOrder.h"
#include "StoredText.h"
#include "obFactory.h"
#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// The ids are drawn once during static initialisation and shared by every instance of the panel.
// The constructor gives each to a control and binds the handlers by the same id.
const wxWindowID wxPanelSelect::ID_CHOICE1 = wxNewId();
const wxWindowID wxPanelSelect::ID_CHOICE2 = wxNewId();
const wxWindowID wxPanelSelect::ID_CHOICE3 = wxNewId();
const wxWindowID wxPanelSelect::ID_CHECKBOX1 = wxNewId();
const wxWindowID wxPanelSelect::ID_CHECKBOX2 = wxNewId();
const wxWindowID wxPanelSelect::ID_LISTBOX1 = wxNewId();
const wxWindowID wxPanelSelect::ID_BUTTON3 = wxNewId();
const wxWindowID wxPanelSelect::ID_BUTTON1 = wxNewId();
const wxWindowID wxPanelSelect::ID_BUTTON2 = wxNewId();
const wxWindowID wxPanelSelect::ID_BUTTON4 = wxNewId();

namespace
{

// Each daily code is also a monthly one, so going from daily to monthly keeps the chosen
// component. The other way, TAMA, TANM and TAXM have no counterpart and the choice ends up empty.
const char* const monthlyComponents[] = {"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};
const char* const dailyComponents[] = {"TAM", "TAN", "TAX"};

/// Selects the item that equals `text` case for case (two counties may differ only in case;
/// SetStringSelection would take the first that matches ignoring it), or none.
void SelectExactly(wxChoice* choice, const wxString& text)
{
    // FindString gives wxNOT_FOUND when no item matches, and SetSelection with that value clears
    // the selection.
    choice->SetSelection(choice->FindString(text, true));
}

/// The position of `bytes` among `items`, or wxNOT_FOUND.
int IndexOf(const std::vector<std::string>& items, const std::string& bytes)
{
    // Compares byte for byte and gives the first match; the result doubles as the item's position
    // in the control filled from `items`.
    const auto found = std::find(items.begin(), items.end(), bytes);
    return found == items.end() ? wxNOT_FOUND : static_cast<int>(found - items.begin());
}

/// `names` in Norwegian order, as display texts.
wxArrayString Displayed(const std::vector<std::string>& names)
{
    // Keeps the order it is given. The callers sort first, and item i has to remain the text of
    // names[i], because a selected position is used as an index into the byte vectors.
    wxArrayString items;
    items.reserve(names.size());
    for (const std::string& name : names)
        items.push_back(ToDisplay(name));
    return items;
}

} // namespace

wxPanelSelect::wxPanelSelect(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long,
                             const wxString&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL, "id");
    // Scrolling moves in steps of 10 pixels; with a rate of 0 a direction would not scroll.
    SetScrollRate(10, 10);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);

    auto* sourceBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Data source && component"));
    dataSourceChoice = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                    wxDefaultValidator, "ID_CHOICE1");
    // The order matters: position 0 is monthly and 1 is daily for SelectedKind, FillComponents,
    // FillStations and SelectKindWithData. The shown texts are translated, so the code goes by
    // position and not by text.
    dataSourceChoice->Append(_(kMonthlyTemperature));
    dataSourceChoice->Append(_(kDailyTemperature));
    dataSourceChoice->SetSelection(0);
    sourceBox->Add(dataSourceChoice, 0, wxALL | wxEXPAND, 5);
    componentChoice = new wxChoice(this, ID_CHOICE2, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                   wxDefaultValidator, "ID_CHOICE2");
    sourceBox->Add(componentChoice, 0, wxALL | wxEXPAND, 5);
    componentMeaning = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                        wxST_NO_AUTORESIZE, "componentMeaning");
    sourceBox->Add(componentMeaning, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
    panelSizer->Add(sourceBox, 0, wxALL | wxEXPAND, 5);

    auto* stationBox = new wxStaticBoxSizer(wxVERTICAL, this, _("County && Station"));
    countyChoice = new wxChoice(this, ID_CHOICE3, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "ID_CHOICE3");
    stationBox->Add(countyChoice, 0, wxALL | wxEXPAND, 5);
    hideNoDataCheck = new wxCheckBox(this, ID_CHECKBOX1, _("Hide stations with no data"), wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX1");
    hideNoDataCheck->SetValue(true);
    stationBox->Add(hideNoDataCheck, 0, wxALL | wxEXPAND, 5);
    stickyCheck = new wxCheckBox(this, ID_CHECKBOX2, _("Enable \"sticky\" double clicks"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX2");
    stickyCheck->SetValue(false);
    stationBox->Add(stickyCheck, 0, wxALL | wxEXPAND, 5);
    // Click, Ctrl-click and Shift-click choose several stations; Ctrl+A all of them.
    stationList = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED,
                                wxDefaultValidator, "ID_LISTBOX1");
    stationBox->Add(stationList, 1, wxALL | wxEXPAND, 5);
    // Where the selected station's values come from; the whole text, licence and all, in its tip.
    stationDetails = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                      wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE, "ID_STATICTEXT_DETAILS");
    stationBox->Add(stationDetails, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
    panelSizer->Add(stationBox, 3, wxALL | wxEXPAND, 5);

    auto* selectionBox = new wxStaticBoxSizer(wxVERTICAL, this, _("With selection"));
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    removeButton = new wxButton(this, ID_BUTTON3, _("Remove"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON3");
    buttonRow->Add(removeButton, 1, wxALL | wxEXPAND, 5);
    buttonRow->AddSpacer(5);
    addButton = new wxButton(this, ID_BUTTON1, _("Add"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ID_BUTTON1");
    buttonRow->Add(addButton, 1, wxALL | wxEXPAND, 5);
    selectionBox->Add(buttonRow, 0, wxALL | wxEXPAND, 5);
    panelSizer->Add(selectionBox, 0, wxALL | wxEXPAND, 5);

    addAllButton = new wxButton(this, ID_BUTTON4, _("Add all"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON4");
    addAllButton->SetToolTip(_("Add every station listed for the county"));
    selectionBox->Add(addAllButton, 0, wxALL | wxEXPAND, 5);

    removeAllButton = new wxButton(this, ID_BUTTON2, _("Remove All"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_BUTTON2");
    panelSizer->Add(removeAllButton, 0, wxALL | wxEXPAND, 5);

    SetSizer(panelSizer);
    panelSizer->Fit(this);
    panelSizer->SetSizeHints(this);

    // Command events travel up from the controls to the panel, so they are bound here and told
    // apart by id.
    Bind(wxEVT_CHOICE, &wxPanelSelect::OnDataSourceSelect, this, ID_CHOICE1);
    Bind(wxEVT_CHOICE, &wxPanelSelect::OnStationFilterChange, this, ID_CHOICE3);
    Bind(wxEVT_CHECKBOX, &wxPanelSelect::OnStationFilterChange, this, ID_CHECKBOX1);
    Bind(wxEVT_LISTBOX_DCLICK, &wxPanelSelect::OnStationDoubleClick, this, ID_LISTBOX1);
    // Skip lets other handlers of the same event still see it.
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { ShowStationDetails(); event.Skip(); }, ID_LISTBOX1);
    Bind(wxEVT_BUTTON, &wxPanelSelect::OnAddClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &wxPanelSelect::OnRemoveClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &wxPanelSelect::OnRemoveAllClick, this, ID_BUTTON2);
    Bind(wxEVT_BUTTON, &wxPanelSelect::OnAddAllClick, this, ID_BUTTON4);
    Bind(wxEVT_CHOICE, &wxPanelSelect::OnComponentSelect, this, ID_CHOICE2);
    // Key events do not travel up to the parent as command events do, so this one is bound on the
    // list itself.
    stationList->Bind(wxEVT_KEY_DOWN, &wxPanelSelect::OnStationKey, this);

    Reload();
}

void wxPanelSelect::Reload()
{
    DataSources::Get().Clear();
    DataSources::Get().NotifyListeners();
    // Comes before the filling below, since both the component codes and the hide filter depend on
    // the chosen kind.
    SelectKindWithData();
    // The stations are listed once, for the first county.
    FillComponents();
    FillCounties();
    // Overrides what FillComponents kept: after a reload the first component is chosen. Setting a
    // selection from code sends no event, so the meaning has to be refreshed by hand.
    componentChoice->SetSelection(0);
    ShowComponentMeaning();
    // Has to stand between the two fills: the counties must be there to choose from, and
    // FillStations reads the chosen one.
    countyChoice->SetSelection(0);
    FillStations();
}

void wxPanelSelect::SelectKindWithData()
{
    sqlDatabase* db = obFactory::instance().database();
    const int chosen = dataSourceChoice->GetSelection();
    // `chosen` indexes a two-element array below and 1 - chosen names the other kind, so nothing
    // but 0 and 1 may pass.
    if (!db || (chosen != 0 && chosen != 1))
        return;
    bool data[2] = {false, false}; // monthly, daily
    std::vector<sqlRef> refs;
    obStation::select_all(db, refs);
    // A station's row id is its number: no station needs loading, and one of each will do.
    for (auto ref = refs.begin(); ref != refs.end() && !(data[0] && data[1]); ++ref)
    {
        const int stno = static_cast<int>(ref->rowid);
        data[0] = data[0] || obTempMon(db, stno).exists();
        data[1] = data[1] || obTempDay(db, stno).exists();
    }
    // With monthly chosen (0) and data = {false, true}, the choice moves to 1. If neither kind has
    // data, or the chosen one has some, it stays.
    if (!data[chosen] && data[1 - chosen])
        dataSourceChoice->SetSelection(1 - chosen);
}

void wxPanelSelect::FillAll()
{
    // Unlike Reload, this keeps the chosen component and county where they still exist and leaves
    // the registry alone. The stations come last because they depend on the county.
    FillComponents();
    FillCounties();
    FillStations();
}

void wxPanelSelect::FillComponents()
{
    const char* const* first;
    const char* const* last;
    switch (dataSourceChoice->GetSelection())
    {
    case 0:
        first = std::begin(monthlyComponents), last = std::end(monthlyComponents);
        break;
    case 1:
        first = std::begin(dailyComponents), last = std::end(dailyComponents);
        break;
    default:
        return;
    }
    // Both are read before Clear, which forgets the selection. The text is what carries over, as
    // positions differ: TAN is item 2 of the monthly codes but item 1 of the daily ones.
    const int previous = componentChoice->GetSelection();
    const wxString previousText = componentChoice->GetStringSelection();
    componentChoice->Clear();
    for (const char* const* component = first; component != last; ++component)
        componentChoice->Append(*component);
    if (previous != wxNOT_FOUND)
        SelectExactly(componentChoice, previousText);
    ShowComponentMeaning();
}

void wxPanelSelect::ShowComponentMeaning()
{
    const std::string component = SelectedComponent();
    const std::string meaning = DataSource::ComponentMeaning(component);
    componentMeaning->SetLabel(meaning.empty() ? wxString() : ToDisplay(component + " = " + meaning));
}

void wxPanelSelect::FillCounties()
{
    const int previous = countyChoice->GetSelection();
    // The bytes have to be copied out before countyBytes_ is cleared, while the old position still
    // fits the old vector.
    const std::string previousBytes = previous != wxNOT_FOUND ? countyBytes_[previous] : std::string();
    countyChoice->Clear();
    countyBytes_.clear();
    sqlDatabase* db = obFactory::instance().database();
    if (!db)
        return;
    std::set<std::string> counties;
    obStation::counties(db, counties);
    countyBytes_.assign(counties.begin(), counties.end());
    // Sorted before the texts are made from it, so that the control and countyBytes_ agree
    // position by position. The set has already dropped duplicates, but its order is by bytes.
    SortNorwegian(countyBytes_);
    countyChoice->Append(Displayed(countyBytes_));
    // A county that is no longer in the database gives wxNOT_FOUND, which leaves none chosen.
    if (previous != wxNOT_FOUND)
        countyChoice->SetSelection(IndexOf(countyBytes_, previousBytes));
}

void wxPanelSelect::FillStations()
{
    const bool monthly = dataSourceChoice->GetSelection() == 0;
    const bool hide = hideNoDataCheck->GetValue();
    const int county = countyChoice->GetSelection();
    // The control and its bytes are emptied together, also when no database is open, so no
    // position can point at a name from the previous list.
    stationList->Clear();
    stationBytes_.clear();
    sqlDatabase* db = obFactory::instance().database();
    if (!db)
        return;
    std::vector<sqlRef> refs;
    obStation::select_by_county(db, county != wxNOT_FOUND ? countyBytes_[county] : std::string(), refs);
    std::set<std::string> names;
    // Stations that share a name are listed with their source and id, so each can be chosen.
    const std::set<std::string> shared = obSource::shared_names(db);
    for (const sqlRef& ref : refs)
    {
        const obStation station(ref);
        if (hide)
        {
            // The table is looked up by station number, one check per station, and just while the
            // box is checked.
            const int stno = station.values().stno;
            const bool exists = monthly ? obTempMon(db, stno).exists() : obTempDay(db, stno).exists();
            if (!exists)
                continue;
        }
        names.insert(obSource::key_name(db, station.values(), shared));
    }
    // From set to vector, then sorted, then shown: the list is filled from the sorted vector to
    // keep positions equal.
    stationBytes_.assign(names.begin(), names.end());
    SortNorwegian(stationBytes_);
    stationList->Append(Displayed(stationBytes_));
    // A refilled list has no selection, so this clears the details of the station selected before.
    ShowStationDetails();
}

std::string wxPanelSelect::StationDetails() const
{
    const std::set<std::string> selected = GetSelectedStations();
    sqlDatabase* db = obFactory::instance().database();
    sqlRef ref;
    // The count is tested first, so the station is looked up just when exactly one is selected;
    // none or several give an empty text.
    if (selected.size() != 1 || !obSource::find_station(db, *selected.begin(), ref))
        return {};
    return obSource::details(db, obStation(ref).values());
}

void wxPanelSelect::ShowStationDetails()
{
    const wxString details = ToDisplay(StationDetails());
    stationDetails->SetLabel(details);
    stationDetails->SetToolTip(details);
}

std::set<std::string> wxPanelSelect::GetSelectedStations() const
{
    std::set<std::string> stations;
    wxArrayInt selected;
    // The control gives positions, which are turned into stored bytes. The set comes out in byte
    // order, not in the order of the list.
    stationList->GetSelections(selected);
    for (int index : selected)
        stations.insert(stationBytes_[index]);
    return stations;
}

namespace
{

/// The stored values of the stations with these numbers, in that order; unknown numbers are skipped.
std::vector<obStationValues> StationsByNumber(const std::vector<std::int32_t>& numbers)
{
    std::vector<obStationValues> stations;
    sqlDatabase* db = obFactory::instance().database();
    for (std::int32_t number : numbers)
    {
        std::vector<sqlRef> refs;
        // One query per number, and none without a database. The result can be shorter than
        // `numbers`, and a number given twice appears twice.
        if (db && obStation::select_where(db, "WHERE Stno=" + std::to_string(number), refs) && !refs.empty())
            stations.push_back(obStation(refs.front()).values());
    }
    return stations;
}

} // namespace

int wxPanelSelect::SelectStations(const std::vector<std::int32_t>& numbers)
{
    const std::vector<obStationValues> stations = StationsByNumber(numbers);
    if (stations.empty())
        return 0;
    // The county most of them are in; the first one's wins a tie.
    std::string county = stations.front().county;
    std::size_t most = 0;
    for (const obStationValues& station : stations)
    {
        const std::size_t count = static_cast<std::size_t>(std::count_if(
            stations.begin(), stations.end(), [&](const obStationValues& other) { return other.county == station.county; }));
        // Strictly greater, so that a later county with an equal count does not take over.
        // Counties A, B, B count 1, 2, 2: A is taken first, then B replaces it. With A, B both
        // count 1 and A stays.
        if (count > most)
        {
            most = count;
            county = station.county;
        }
    }
    const int countyIndex = IndexOf(countyBytes_, county);
    // The list is refilled just when the county really changes; a county missing from the choice
    // leaves the list as it is.
    if (countyIndex != wxNOT_FOUND && countyIndex != countyChoice->GetSelection())
    {
        countyChoice->SetSelection(countyIndex);
        FillStations();
    }
    // A station the filter hides cannot be selected: show them all rather than drop the pick.
    for (const obStationValues& station : stations)
        if (station.county == county && IndexOf(stationBytes_, station.name) == wxNOT_FOUND &&
            hideNoDataCheck->GetValue())
        {
            // Clearing the box makes the condition above false for the remaining stations, so the
            // list is refilled at most once. SetValue sends no event, hence the direct call.
            hideNoDataCheck->SetValue(false);
            FillStations();
        }
    // Comes after the refills, so that the new selection is made in the final list and replaces
    // the earlier one.
    stationList->DeselectAll();
    int selected = 0;
    for (const obStationValues& station : stations)
    {
        if (station.county != county)
            continue;
        const int index = IndexOf(stationBytes_, station.name);
        // The IsSelected test keeps a station that occurs twice in `numbers` from being counted
        // twice.
        if (index != wxNOT_FOUND && !stationList->IsSelected(index))
        {
            stationList->SetSelection(index);
            ++selected;
        }
    }
    return selected;
}

void wxPanelSelect::AddStationsByNumber(const std::vector<std::int32_t>& numbers)
{
    // Works from the database and not from the list, so neither the county nor the hide box limits
    // it. The set merges repeated names.
    std::set<std::string> names;
    for (const obStationValues& station : StationsByNumber(numbers))
        names.insert(station.name);
    if (!names.empty())
        AddStations(names);
}

std::set<std::string> wxPanelSelect::GetListedStations() const
{
    return std::set<std::string>(stationBytes_.begin(), stationBytes_.end());
}

void wxPanelSelect::DropStationsWithoutData(const std::string& kind, std::set<std::string>& stations)
{
    std::set<std::string> withoutData;
    // No increment in the loop head: erase already returns the next element, and advancing again
    // would skip one.
    for (auto station = stations.begin(); station != stations.end();)
    {
        if (DataSources::Get().HasData(kind, *station))
        {
            ++station;
        }
        else
        {
            withoutData.insert(*station);
            station = stations.erase(station);
        }
    }
    if (withoutData.empty())
        return;
    wxString message;
    for (const std::string& station : withoutData)
        message += ToDisplay(station) + "\n";
    // The box is modal, so the callers change the registry after the user has closed it.
    // `stations` may be empty by then, and they pass it on all the same.
    wxMessageBox(message,
                 "No " + ToDisplay(kind) + " data for station(s): ", wxOK | wxCENTRE | wxICON_INFORMATION,
                 nullptr);
}

std::string wxPanelSelect::SelectedKind() const
{
    // The items are shown translated; the registry wants the untranslated texts.
    switch (dataSourceChoice->GetSelection())
    {
    case 0:
        return kMonthlyTemperature;
    case 1:
        return kDailyTemperature;
    default:
        return std::string();
    }
}

std::string wxPanelSelect::SelectedComponent() const
{
    return ToStored(componentChoice->GetStringSelection());
}

void wxPanelSelect::OnDataSourceSelect(wxCommandEvent&)
{
    // The kind affects the codes and, through the hide box, which stations are listed, so
    // everything is refilled with the choices kept where possible.
    FillAll();
}

void wxPanelSelect::OnStationFilterChange(wxCommandEvent&)
{
    FillStations();
}

void wxPanelSelect::OnStationDoubleClick(wxCommandEvent& event)
{
    const std::string kind = SelectedKind();
    // The double-clicked station, whatever else Ctrl or Shift kept selected.
    const int index = event.GetInt();
    std::set<std::string> stations;
    // The position comes from the event, so it is checked against the byte vector before it is
    // used as an index.
    if (index >= 0 && index < static_cast<int>(stationBytes_.size()))
        stations.insert(stationBytes_[index]);
    DropStationsWithoutData(kind, stations);
    // Without "sticky" the registry is emptied before the toggle, so earlier entries do not stay
    // beside the double-clicked station.
    if (!stickyCheck->GetValue())
        DataSources::Get().Clear();
    DataSources::Get().Toggle(kind, SelectedComponent(), stations);
}

// Takes its own copy of the set, because dropping the stations without data changes it.
void wxPanelSelect::AddStations(std::set<std::string> stations)
{
    const std::string kind = SelectedKind();
    DropStationsWithoutData(kind, stations);
    DataSources::Get().Add(kind, SelectedComponent(), stations);
}

void wxPanelSelect::OnAddClick(wxCommandEvent&)
{
    AddStations(GetSelectedStations());
}

void wxPanelSelect::OnAddAllClick(wxCommandEvent&)
{
    // Takes what the list shows, so the county and the hide box both limit what is added.
    AddStations(GetListedStations());
}

void wxPanelSelect::OnComponentSelect(wxCommandEvent&)
{
    ShowComponentMeaning();
}

void wxPanelSelect::OnStationKey(wxKeyEvent& event)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A goes on to the list. A key-down event
    // reports letters in upper case, whether or not Shift is held.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A')
    {
        for (unsigned i = 0; i < stationList->GetCount(); ++i)
            stationList->SetSelection(static_cast<int>(i));
        // Returns without Skip, so the list does not handle the key as well; other keys are
        // skipped on below, which keeps arrows and typing working.
        return;
    }
    event.Skip();
}

void wxPanelSelect::OnRemoveClick(wxCommandEvent&)
{
    // Uses the kind and component chosen now, so the same stations added under another component
    // are not named in this call. No check for data is made, unlike when adding.
    DataSources::Get().Remove(SelectedKind(), SelectedComponent(), GetSelectedStations());
}

void wxPanelSelect::OnRemoveAllClick(wxCommandEvent&)
{
    // Takes no account of the selection, the kind or the component.
    DataSources::Get().Clear();
}
