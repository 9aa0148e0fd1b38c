/*
 * Builds the panel where the user adds derived entries to the shared registry of data sources, or
 * removes entries from it. The constructor binds events and registers the panel as a listener,
 * while MakeControls creates the widgets later, when the page is first needed. An Add handler
 * takes the selected keys, derives a new entry from each, inserts the accepted ones and then asks
 * the registry to recompute. ShowEntries copies the registry back into the list; keys_ holds the
 * key of each row in the same order, so the two must change together.
 */
#include "wxPanelProcessing.h"

#include "DataSources.h"
#include "IndexSeries.h"
#include "DerivedSeries.h"
#include "NorwegianOrder.h"
#include "StoredText.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <cmath>
#include <cstdlib>
#include <string>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The ids exist before any control does, which lets the constructor bind handlers by id while the
// controls are still to be made.
const wxWindowID wxPanelProcessing::ID_STATICTEXT1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_LISTBOX1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON2 = wxNewId();
const wxWindowID wxPanelProcessing::ID_TEXTCTRL1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_SPINCTRL1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_PANEL2 = wxNewId();
const wxWindowID wxPanelProcessing::ID_CHOICE1 = wxNewId();
const wxWindowID wxPanelProcessing::ID_CHOICE2 = wxNewId();
const wxWindowID wxPanelProcessing::ID_SPINCTRL2 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON3 = wxNewId();
const wxWindowID wxPanelProcessing::ID_SPINCTRL3 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON4 = wxNewId();
const wxWindowID wxPanelProcessing::ID_CHOICE3 = wxNewId();
const wxWindowID wxPanelProcessing::ID_BUTTON5 = wxNewId();

namespace
{

/// The whole text as a number of days, leading blanks allowed; false for anything else,
/// including an empty text and a value too large for a double.
bool ParseDays(const wxString& text, double& days)
{
    const std::string bytes = text.ToStdString();
    const char* begin = bytes.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a value left by an earlier call
    // would be taken for a failure of this one.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Nothing was read when end is still at the start. Anything left after the number refuses the
    // text too: "365 d" stops at the blank.
    if (end == begin || *end != '\0')
        return false;
    // ERANGE alone is not enough, since it can also report a value too small for a double. "1e400"
    // gives HUGE_VAL and is refused; a tiny value passes here and is left to the caller's own
    // test.
    if (errno == ERANGE && std::fabs(value) == HUGE_VAL)
        return false;
    days = value;
    return true;
}

/// What the list shows for each entry: its readable name, for a trend with its figures.
std::vector<std::pair<std::string, std::string>> ListedEntries()
{
    const DataSources& registry = DataSources::Get();
    // Names of the computed series by entry key. An entry without a series has no name here.
    std::map<std::string, std::string> seriesNames;
    for (const auto& series : registry.Series())
        seriesNames.emplace(series->key(), series->name());
    std::vector<std::pair<std::string, std::string>> entries; // (text, key)
    for (const auto& [key, source] : registry.Sources())
    {
        // A trend's figures stand only in the name of its series, so a trend takes that name; one
        // with no series falls back to its readable name.
        const auto named = seriesNames.find(key);
        entries.emplace_back(source.trend && named != seriesNames.end() ? named->second : source.ReadableName(), key);
    }
    // The key decides between entries with equal texts. std::sort may otherwise leave them in any
    // order, and ShowEntries would take a mere change of order for a change of entries.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b)
              { return NorwegianLess(a.first, b.first) || (a.first == b.first && a.second < b.second); });
    return entries;
}

} // namespace

wxPanelProcessing::wxPanelProcessing(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long,
                                     const wxString&)
{
    // The caller's position, size, style and name are not used; the parent's layout decides the
    // place and size.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "id");

    // Command events travel from a control up to its parent, so handlers bound on the panel also
    // serve controls made later.
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnRemoveClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnAddAverageClick, this, ID_BUTTON2);
    Bind(wxEVT_SPINCTRL, &wxPanelProcessing::OnYearsChange, this, ID_SPINCTRL1);
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnAddSummaryClick, this, ID_BUTTON3);
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnAddRunningMeanClick, this, ID_BUTTON4);
    Bind(wxEVT_CHOICE, &wxPanelProcessing::OnNormalChoice, this, ID_CHOICE2);
    Bind(wxEVT_CHOICE, &wxPanelProcessing::OnIndexChoice, this, ID_CHOICE3);
    Bind(wxEVT_BUTTON, &wxPanelProcessing::OnAddIndexClick, this, ID_BUTTON5);
    // Names with a trend's figures run long: the whole names of the chosen entries show on hover.
    Bind(
        wxEVT_LISTBOX,
        [this](wxCommandEvent&)
        {
            // Several chosen names are joined with line breaks, and the tip becomes empty when
            // nothing is chosen.
            wxArrayInt selected;
            sourceList->GetSelections(selected);
            wxString names;
            for (int index : selected)
                names += (names.empty() ? "" : "\n") + sourceList->GetString(index);
            sourceList->SetToolTip(names);
        },
        ID_LISTBOX1);
    // A repaint is what makes the panel read the registry again, so OnSourcesChanged has to stay
    // cheap when nothing has changed.
    Bind(wxEVT_PAINT, &wxPanelProcessing::OnSourcesChanged, this);

    DataSources::Get().AddListener(this);
}

// Lays out the list on the left, the source actions beside it and the climate indices on the
// right. The panel is the parent of the controls, so wxWidgets destroys them with it. The steps at
// the end need the controls above: the sizer is set and measured first, then the index fields are
// adjusted and the list is filled.
void wxPanelProcessing::MakeControls()
{
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);

    auto* helpRow = new wxBoxSizer(wxHORIZONTAL);
    helpText = new wxStaticText(
        this, ID_STATICTEXT1,
        _("Select in list and use the Add / Remove buttons to manipulate data sources for the chart"),
        wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT1");
    helpRow->Add(helpText, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(helpRow, 0, wxALL | wxEXPAND, 5);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // Click, Ctrl-click and Shift-click choose several entries; every action takes them all.
    sourceList = new wxListBox(this, ID_LISTBOX1, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_EXTENDED | wxLB_HSCROLL, wxDefaultValidator, "ID_LISTBOX1");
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
    // The starting text matches the starting year count below, 1 x 365.25. Add reads this field
    // alone; the year count merely fills it in.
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

    auto* summaryBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Climate Summary"));
    // The order must follow the item constants that OnAddSummaryClick switches on, since the
    // selected row number is compared with them directly. A text moved here alone would add a
    // different summary from the one it names.
    const wxString summaries[] = {_("Monthly means"),      _("Annual means"),       _("Winter (DJF) means"),
                                  _("Spring (MAM) means"), _("Summer (JJA) means"), _("Autumn (SON) means"),
                                  _("Anomalies"),          _("Trend")};
    summaryChoice = new wxChoice(this, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, WXSIZEOF(summaries), summaries,
                                 0, wxDefaultValidator, "ID_CHOICE1");
    summaryChoice->SetSelection(ANNUAL_MEANS);
    summaryBox->Add(summaryChoice, 0, wxALL | wxEXPAND, 5);
    auto* normalRow = new wxBoxSizer(wxHORIZONTAL);
    normalRow->Add(new wxStaticText(this, wxID_ANY, _("Normal")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // NormalFrom and OnNormalChoice go by the row number: 0 and 1 are fixed periods, and 2 takes
    // its first year from the field below.
    const wxString normals[] = {"1991-2020", "1961-1990", _("30 years from")};
    normalChoice = new wxChoice(this, ID_CHOICE2, wxDefaultPosition, wxDefaultSize, WXSIZEOF(normals), normals, 0,
                                wxDefaultValidator, "ID_CHOICE2");
    normalChoice->SetSelection(0);
    normalChoice->SetToolTip(_("The 30 years that anomalies are measured against"));
    normalRow->Add(normalChoice, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    summaryBox->Add(normalRow, 0, wxEXPAND);
    auto* firstYearRow = new wxBoxSizer(wxHORIZONTAL);
    firstYearRow->Add(new wxStaticText(this, wxID_ANY, _("First year")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The upper limit keeps the last year of the period within four digits: with 30 normal years
    // it is 9999 - 30 + 1 = 9970, for 9970-9999.
    normalFromSpin = new wxSpinCtrl(this, ID_SPINCTRL2, "1991", wxDefaultPosition, wxDefaultSize, 0, 1,
                                    9999 - DataSource::kNormalYears + 1, 1991, "ID_SPINCTRL2");
    // Row 0 is selected at the start and has a fixed first year, so the field is disabled until
    // row 2 is chosen.
    normalFromSpin->Enable(false);
    firstYearRow->Add(normalFromSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    summaryBox->Add(firstYearRow, 0, wxEXPAND);
    summaryButton = new wxButton(this, ID_BUTTON3, _("Add summary"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_BUTTON3");
    summaryBox->Add(summaryButton, 0, wxALL | wxEXPAND, 5);
    sourceBox->Add(summaryBox, 0, wxALL | wxEXPAND, 5);

    auto* meanBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Running Mean (values)"));
    auto* meanRow = new wxBoxSizer(wxHORIZONTAL);
    runningMeanButton = new wxButton(this, ID_BUTTON4, _("Add"), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "ID_BUTTON4");
    runningMeanButton->SetToolTip(_("Centred mean of this many monthly, seasonal or annual values"));
    meanRow->Add(runningMeanButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The count starts at 2 because a mean of one value is that value. The upper limit of 1200
    // covers 100 years of monthly values.
    countSpin = new wxSpinCtrl(this, ID_SPINCTRL3, "5", wxDefaultPosition, wxDefaultSize, 0, 2, 1200, 5,
                               "ID_SPINCTRL3");
    meanRow->Add(countSpin, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    meanBox->Add(meanRow, 0, wxALL | wxEXPAND, 5);
    sourceBox->Add(meanBox, 0, wxALL | wxEXPAND, 5);
    listRow->Add(sourceBox, 0, wxALL | wxEXPAND, 5);

    auto* indexBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Climate Index"));
    wxArrayString indices;
    // Rows are added in the order of the ClimateIndex values from 0 up, so that a row number can
    // be cast straight back to its index in OnIndexChoice and OnAddIndexClick. Sorting this list
    // would break that.
    for (int i = 0; i < kClimateIndexCount; ++i)
    {
        const ClimateIndexInfo& info = IndexInfo(static_cast<ClimateIndex>(i));
        // The default base years serve just to get the words; the part from the first " (" on is
        // cut off. Where there is none, find gives npos and substr keeps the whole text.
        const std::string words = DataSource::IndexWords(info.index, DataSource::kBaseFrom, DataSource::kBaseTo);
        indices.push_back(wxString::FromUTF8(info.name) + ": " + wxString::FromUTF8(words.substr(0, words.find(" ("))));
    }
    indexChoice = new wxChoice(this, ID_CHOICE3, wxDefaultPosition, wxDefaultSize, indices, 0, wxDefaultValidator,
                               "ID_CHOICE3");
    indexChoice->SetSelection(0);
    indexBox->Add(indexChoice, 0, wxALL | wxEXPAND, 5);
    const wxString periods[] = {_("Annual values"), _("Monthly values")};
    periodChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(periods), periods);
    periodChoice->SetSelection(0);
    periodChoice->SetToolTip(_("One value per year, or one per month where the index has monthly values"));
    indexBox->Add(periodChoice, 0, wxALL | wxEXPAND, 5);
    auto* baseRow = new wxBoxSizer(wxHORIZONTAL);
    baseRow->Add(new wxStaticText(this, wxID_ANY, _("Base")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Each of the two fields limits its own year alone. Whether they are in order and span enough
    // years is checked in OnAddIndexClick.
    baseFromSpin = new wxSpinCtrl(this, wxID_ANY, "1961", wxDefaultPosition, wxDefaultSize, 0, 1, 9999,
                                  DataSource::kBaseFrom);
    baseRow->Add(baseFromSpin, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    baseRow->Add(new wxStaticText(this, wxID_ANY, "-"), 0, wxALIGN_CENTER_VERTICAL);
    baseToSpin = new wxSpinCtrl(this, wxID_ANY, "1990", wxDefaultPosition, wxDefaultSize, 0, 1, 9999,
                                DataSource::kBaseTo);
    baseRow->Add(baseToSpin, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    const wxString baseTip = _("The years whose calendar-day percentiles the percentile indices compare with "
                               "(at least 10 years)");
    baseFromSpin->SetToolTip(baseTip);
    baseToSpin->SetToolTip(baseTip);
    indexBox->Add(baseRow, 0, wxEXPAND);
    indexButton = new wxButton(this, ID_BUTTON5, _("Add index"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON5");
    indexButton->SetToolTip(_("Adds the index to every selected daily entry of a station that has its values"));
    indexBox->Add(indexButton, 0, wxALL | wxEXPAND, 5);
    listRow->Add(indexBox, 0, wxALL, 5);
    panelSizer->Add(listRow, 1, wxALL | wxEXPAND, 5);

    // Has the same proportion as the list row, 1, so the two share the height that is left over.
    fillerPanel =
        new wxPanel(this, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
    panelSizer->Add(fillerPanel, 1, wxALL | wxEXPAND, 5);

    SetSizer(panelSizer);
    // At least the room of every control; a page of a notebook keeps the size the notebook gives it.
    SetMinClientSize(panelSizer->ComputeFittingClientSize(this));
    // (before the window is shown, its first size lays the page out).
    if (dynamic_cast<wxBookCtrlBase*>(GetParent()) == nullptr)
        panelSizer->Fit(this);
    else if (wxGetTopLevelParent(this)->IsShown())
        Layout();
    // SetSelection sends no event, so the handler is called by hand to set the tooltip and enable
    // the fields that suit the first index. It does not look at its event, so an empty one will
    // do.
    wxCommandEvent fit;
    OnIndexChoice(fit);
    // The page already counts as made while this method runs, so a MakePage reached from here does
    // not start it again.
    ShowEntries();

}

wxPanelProcessing::~wxPanelProcessing()
{
    // The registry was given this pointer in the constructor and must not go on notifying a
    // destroyed panel.
    DataSources::Get().RemoveListener(this);
}

int wxPanelProcessing::IndexOfKey(const std::string& key) const
{
    // Makes the page first, because keys_ is empty until ShowEntries has filled it; without this,
    // a page not yet shown would find no key.
    MakePage();
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found == keys_.end() ? wxNOT_FOUND : static_cast<int>(found - keys_.begin());
}

std::vector<std::string> wxPanelProcessing::SelectedKeys() const
{
    wxArrayInt selected;
    sourceList->GetSelections(selected);
    std::vector<std::string> keys;
    // A row number is also a position in keys_. The keys come in list order, and there are none
    // when nothing is selected.
    for (int index : selected)
        keys.push_back(keys_[index]);
    return keys;
}

int wxPanelProcessing::NormalFrom() const
{
    // The default covers row 0, "1991-2020", as well as no selection at all.
    switch (normalChoice->GetSelection())
    {
    case 1:
        return 1961;
    case 2:
        return normalFromSpin->GetValue();
    default:
        return 1991;
    }
}

void wxPanelProcessing::OnSourcesChanged(wxPaintEvent& event)
{
    // A page never made lists the entries when it is made.
    if (PageMade())
        ShowEntries();
    // Passes the event on to the normal painting. No wxPaintDC is made here, and on Windows a
    // paint event that ends without one leaves the area invalid, so it would be sent over and
    // over.
    event.Skip();
}

void wxPanelProcessing::ShowEntries()
{
    // The new rows are built in full and then compared with the old ones. Texts count as well as
    // keys, because a trend's figures can change while its key stays the same.
    std::vector<std::string> keys;
    wxArrayString texts;
    for (const auto& [text, key] : ListedEntries())
    {
        texts.push_back(ToDisplay(text));
        keys.push_back(key);
    }
    // Refilling the list makes GTK paint the panel again: refilling on every paint would never
    // stop, and would wipe the user's selection many times a second.
    if (keys != keys_ || texts != sourceList->GetStrings())
    {
        // Must be read before keys_ is replaced: the selected row numbers still refer to the old
        // keys. Each key is then looked up at its new row, as an added or removed entry can shift
        // the others.
        const std::vector<std::string> selected = SelectedKeys();
        keys_ = keys;
        sourceList->Set(texts);
        // What was selected and is still there stays selected, ready for the next step.
        for (const std::string& key : selected)
            if (const int index = IndexOfKey(key); index != wxNOT_FOUND)
                sourceList->SetSelection(index);
    }
}

void wxPanelProcessing::OnRemoveClick(wxCommandEvent&)
{
    const std::vector<std::string> selected = SelectedKeys();
    if (selected.empty())
        return;
    // Works on a copy and hands it over in one Replace, so the registry takes a single change
    // however many entries are removed. A key it no longer holds is passed over by erase.
    DataSources::SourceMap entries = DataSources::Get().Sources();
    for (const std::string& key : selected)
        entries.erase(key);
    DataSources::Get().Replace(entries);
}

// Adds what `derive` makes of each selected entry. An empty result means the entry does not suit,
// and its name goes into one message that ends with `needs`. An entry that suits but has a problem
// goes into a second message with its reason. One failure does not hold back the others, so part
// of a selection may be added. `what` is the name used in the titles.
template <class Derive>
void wxPanelProcessing::AddDerived(Derive derive, const wxString& what, const wxString& needs)
{
    DataSources& registry = DataSources::Get();
    wxString refused, unfit;
    for (const std::string& key : SelectedKeys())
    {
        // The list may lag behind the registry, so a selected key that is gone is passed over
        // without a message.
        const DataSource* found = registry.Find(key);
        if (found == nullptr)
            continue;
        const std::optional<DataSource> derived = derive(*found);
        if (!derived)
        {
            refused += ToDisplay(found->ReadableName()) + "\n";
            continue;
        }
        // Checked before it is added: an entry that cannot be computed would sit in the list
        // as an empty line on the chart.
        // A running average in days is added as before: present ones stay, once each.
        std::string problem;
        // A running average skips both checks below, so adding one that is present gives no
        // message, and one with no values is not reported here.
        if (derived->runningAverage)
            problem.clear();
        else if (registry.Find(derived->Key()) != nullptr)
            problem = "It is already in the list.";
        else
            problem = registry.ProblemOf(*derived);
        if (problem.empty())
            registry.Insert(*derived);
        else
            unfit += ToDisplay(derived->ReadableName()) + ":\n" + ToDisplay(problem) + "\n\n";
    }
    // Runs once after the loop, not once per entry. It also comes before the messages, which hold
    // up this method until the user closes them.
    registry.Recompute();
    if (!refused.empty())
        wxMessageBox(_("It cannot be added to:") + "\n" + refused + "\n" + needs,
                     what + _(" was not added everywhere"), wxOK | wxICON_INFORMATION, this);
    // Each reason ends with a blank line to part it from the next; Trim takes off the one after
    // the last.
    if (!unfit.empty())
        wxMessageBox(unfit.Trim(), what + _(" was not added"), wxOK | wxICON_INFORMATION, this);
}

void wxPanelProcessing::OnAddAverageClick(wxCommandEvent&)
{
    double days = 0.0;
    // Written as !(days > 0) and not as days <= 0 because strtod accepts "nan", for which both
    // comparisons are false; this form refuses it.
    if (!ParseDays(daysText->GetValue(), days) || !(days > 0))
    {
        wxMessageBox(_("The window of a running average is a number of days above 0, such as 365.25 "
                       "(\"Years\" fills it in for whole years)."),
                     _("Running Average (days)"), wxOK | wxICON_WARNING, this);
        return;
    }
    AddDerived([days](const DataSource& source) { return source.WithRunningAverage(days); },
               _("A running average"),
               _("A running average in days is made from daily or monthly values; summaries take a running "
                 "mean over a count of values."));
}

void wxPanelProcessing::OnAddSummaryClick(wxCommandEvent&)
{
    const int item = summaryChoice->GetSelection();
    // The translated row text names the summary in the titles of the messages.
    const wxString what = summaryChoice->GetStringSelection();
    switch (item)
    {
    case MONTHLY_MEANS:
        AddDerived([](const DataSource& source) { return source.WithSummary(Summary::Monthly); }, what,
                   _("Monthly means are made from daily values."));
        break;
    case ANOMALIES:
    {
        // Read once before the loop, so that the whole selection is measured against the same
        // normal period.
        const int from = NormalFrom();
        AddDerived([from](const DataSource& source) { return source.WithAnomaly(from); }, what,
                   _("Anomalies are made from daily or monthly values, monthly means or annual means."));
        break;
    }
    case TREND:
        AddDerived([](const DataSource& source) { return source.WithTrend(); }, what,
                   _("A trend is made from annual or seasonal values; daily and monthly values give theirs "
                     "from their annual means."));
        break;
    default:
        // Keeps out the -1 that GetSelection gives when nothing is selected.
        if (item >= ANNUAL_MEANS && item <= AUTUMN_MEANS)
        {
            // Maps the row to its summary by distance from the annual row: summer stands three
            // rows below, so it becomes the value three after Summary::Annual. This holds while
            // the enumerators from Annual to autumn follow the order of the list.
            const Summary summary = static_cast<Summary>(static_cast<int>(Summary::Annual) + item - ANNUAL_MEANS);
            AddDerived([summary](const DataSource& source) { return source.WithSummary(summary); }, what,
                       _("Annual and seasonal means are made from daily or monthly values or monthly means."));
        }
        break;
    }
}

void wxPanelProcessing::OnAddRunningMeanClick(wxCommandEvent&)
{
    const int count = countSpin->GetValue();
    AddDerived([count](const DataSource& source) { return source.WithRunningMean(count); },
               _("A running mean of values"),
               _("A running mean over a count of values is made from monthly, seasonal or annual values and "
                 "their anomalies; daily values take a running average in days."));
}

void wxPanelProcessing::OnNormalChoice(wxCommandEvent&)
{
    // Row 2, "30 years from", is the one choice for which NormalFrom reads this field.
    normalFromSpin->Enable(normalChoice->GetSelection() == 2);
}

void wxPanelProcessing::OnYearsChange(wxSpinEvent&)
{
    // Whole years are whole quarters of days: "730.5", not "730.500".
    wxString days = wxString::Format("%.2f", yearsSpin->GetValue() * 365.25);
    // Format may write a comma as the decimal separator, depending on the locale. It has to become
    // a point before the steps below, which look for one.
    days.Replace(",", ".");
    // The zeros go first and then a bare point: 2 years give "730.50" and so "730.5", 4 years give
    // "1461.00", "1461." and "1461". The point also stops the loop, so that 40 years, "14610.00",
    // keep the last 0 of 14610.
    while (days.EndsWith("0"))
        days.RemoveLast();
    if (days.EndsWith("."))
        days.RemoveLast();
    daysText->SetValue(days);
}

void wxPanelProcessing::OnIndexChoice(wxCommandEvent&)
{
    // With nothing selected GetSelection gives -1, which max turns into the first index.
    const ClimateIndexInfo& info = IndexInfo(static_cast<ClimateIndex>(std::max(0, indexChoice->GetSelection())));
    indexChoice->SetToolTip(wxString::FromUTF8(info.tooltip));
    // A disabled field keeps its value, so the choice is back when an index that uses it is
    // chosen. OnAddIndexClick therefore cannot go by the field alone.
    periodChoice->Enable(info.monthly);
    baseFromSpin->Enable(info.percentile);
    baseToSpin->Enable(info.percentile);
}

void wxPanelProcessing::OnAddIndexClick(wxCommandEvent&)
{
    const ClimateIndexInfo& info = IndexInfo(static_cast<ClimateIndex>(std::max(0, indexChoice->GetSelection())));
    // The row is checked together with info.monthly, because "Monthly values" may still be
    // selected in the disabled field of an index that has annual values only.
    const bool monthly = info.monthly && periodChoice->GetSelection() == 1;
    const int first = baseFromSpin->GetValue();
    const int last = baseToSpin->GetValue();
    // Both end years count: 1961-1990 is 1990 - 1961 + 1 = 30 years, while 1981-1989 is 9 and
    // refused. Years in the wrong order give 0 or less and are refused as well. Other indices do
    // not use the base, so their fields are not checked.
    if (info.percentile && last - first + 1 < DataSource::kBaseFewestYears)
    {
        wxMessageBox(_("The base period of a percentile index spans at least 10 years, such as 1961-1990."),
                     _("Climate Index"), wxOK | wxICON_WARNING, this);
        return;
    }
    DataSources& registry = DataSources::Get();
    wxString notApplied;
    wxString refused;
    for (const std::string& key : SelectedKeys())
    {
        const DataSource* found = registry.Find(key);
        if (found == nullptr)
            continue;
        // Empty when the entry cannot carry an index; such entries are listed by name under one
        // shared reason.
        const std::optional<DataSource> derived = found->WithIndex(info.index, monthly, first, last);
        if (!derived)
        {
            notApplied += ToDisplay(found->ReadableName()) + "\n";
            continue;
        }
        // Asked before inserting, so an index without values or without a usable threshold does
        // not end up in the list. A percentile base worked out for this check is kept, and
        // IndexSeries can use it again while the same values are alive.
        const std::string why = IndexRefusal(*derived, registry.StationValues(*derived));
        if (why.empty())
            registry.Insert(*derived);
        else
            refused += ToDisplay(why) + "\n";
    }
    registry.Recompute();
    // Both kinds of failure go into one box: first the entries that cannot carry an index, then
    // the refusals with their own sentences. Nothing is shown when both lists are empty.
    wxString message;
    if (!notApplied.empty())
        message += _("An index is made from a station's daily values; it cannot be added to:") + "\n" + notApplied;
    if (!refused.empty())
        message += (message.empty() ? "" : "\n") + refused;
    if (!message.empty())
        wxMessageBox(message, wxString::FromUTF8(info.name) + _(" was not added everywhere"),
                     wxOK | wxICON_INFORMATION, this);
}
