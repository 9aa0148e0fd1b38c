#include "wxPanelProcessing.h"

#include "DataSources.h"
#include "StoredText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const wxWindowID wxPanelProcessing::ID_STATICTEXT1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_LISTBOX1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON2 = wxNewId();
const wxWindowID wxPanelProcessing::ID_TEXTCTRL1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_SPINCTRL1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_PANEL2 = wxNewId();

namespace
{

/// The whole text as a number of days, leading blanks allowed; false for anything else,
/// including an empty text and a value too large for a double.
bool ParseDays(const wxString& text, double& days)
{
    const std::string bytes = text.ToStdString();
    const char* begin = bytes.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || *end != '\0')
        return false;
    if (errno == ERANGE && std::fabs(value) == HUGE_VAL)
        return false;
    days = value;
    return true;
}

} // namespace

wxPanelProcessing::wxPanelProcessing(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long,
                                     const wxString&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "id");

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);

    auto* helpRow = new wxBoxSizer(wxHORIZONTAL);
    helpText = new wxStaticText(
        this, ID_STATICTEXT1,
        _("Select in list and use the Add / Remove buttons to manipulate data sources for the chart"),
        wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT1");
    helpRow->Add(helpText, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(helpRow, 0, wxALL | wxEXPAND, 5);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    sourceList = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                               wxDefaultValidator, "ID_LISTBOX1");
    listRow->Add(sourceList, 3, wxALL | wxEXPAND, 5);

    auto* sourceBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Data Source"));
    removeButton = new wxButton(this, ID_BUTTON1, _("Remove"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON1");
    sourceBox->Add(removeButton, 0, wxALL | wxEXPAND, 5);

    auto* averageBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Running Average (days)"));
    auto* daysRow = new wxBoxSizer(wxHORIZONTAL);
    addButton = new wxButton(this, ID_BUTTON2, _("Add"), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ID_BUTTON2");
    daysRow->Add(addButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    daysText = new wxTextCtrl(this, ID_TEXTCTRL1, "365.25", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_TEXTCTRL1");
    daysRow->Add(daysText, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    averageBox->Add(daysRow, 0, wxALL | wxEXPAND, 5);

    auto* yearsRow = new wxBoxSizer(wxHORIZONTAL);
    auto* yearsLabel = new wxStaticText(this, wxID_ANY, _("Years"), wxDefaultPosition, wxDefaultSize,
                                        wxALIGN_RIGHT, "wxID_ANY");
    yearsRow->Add(yearsLabel, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    yearsSpin = new wxSpinCtrl(this, ID_SPINCTRL1, "1", wxDefaultPosition, wxDefaultSize, 0, 1, 100, 1,
                               "ID_SPINCTRL1");
    yearsRow->Add(yearsSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    averageBox->Add(yearsRow, 0, wxALL | wxEXPAND, 5);

    sourceBox->Add(averageBox, 0, wxALL | wxEXPAND, 5);
    listRow->Add(sourceBox, 0, wxALL | wxEXPAND, 5);
    panelSizer->Add(listRow, 1, wxALL | wxEXPAND, 5);

    fillerPanel =
        new wxPanel(this, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
    panelSizer->Add(fillerPanel, 1, wxALL | wxEXPAND, 5);

    SetSizer(panelSizer);
    panelSizer->Fit(this);
    panelSizer->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnRemoveClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnAddAverageClick, this, ID_BUTTON2);
    Bind(wxEVT_SPINCTRL, &wxPanelProcessing::OnYearsChange, this, ID_SPINCTRL1);
    Bind(wxEVT_PAINT, &wxPanelProcessing::OnSourcesChanged, this);

    DataSources::Get().AddListener(this);
}

wxPanelProcessing::~wxPanelProcessing()
{
    DataSources::Get().RemoveListener(this);
}

void wxPanelProcessing::OnSourcesChanged(wxPaintEvent& event)
{
    wxArrayString keys;
    for (const auto& entry : DataSources::Get().Sources())
        keys.push_back(ToDisplay(entry.first));
    // Refilling the list makes GTK paint the panel again: refilling on every paint would never
    // stop, and would wipe the user's selection many times a second.
    if (keys != sourceList->GetStrings())
        sourceList->Set(keys);
    event.Skip();
}

void wxPanelProcessing::OnRemoveClick(wxCommandEvent&)
{
    wxArrayInt selected;
    sourceList->GetSelections(selected);
    for (int index : selected)
        DataSources::Get().RemoveSource(ToStored(sourceList->GetString(index)));
}

void wxPanelProcessing::OnAddAverageClick(wxCommandEvent&)
{
    double days = 0.0;
    if (!ParseDays(daysText->GetValue(), days))
        return;
    DataSources& registry = DataSources::Get();
    wxArrayInt selected;
    sourceList->GetSelections(selected);
    for (int index : selected)
    {
        if (const DataSource* found = registry.Find(ToStored(sourceList->GetString(index))))
            registry.Insert(DataSource(found->kind, found->component, found->station, true, days));
    }
    registry.Recompute();
}

void wxPanelProcessing::OnYearsChange(wxSpinEvent&)
{
    daysText->SetValue(wxString::Format("%.3f", yearsSpin->GetValue() * 365.25));
}
