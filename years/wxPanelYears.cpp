/*
 * Builds the page's controls on demand and turns their state into a picture and a readout. Changes
 * to a control and notices from the registry both end in Rebuild(), which reads the entries and
 * options, replaces model_ and look_ and hands the picture a drawing that uses them. The mouse
 * takes a separate path through PointAt(), which works on the model as it stands. The control
 * pointers are null until MakeControls() has run, so the public methods make the page before
 * touching them.
 */
#include "wxPanelYears.h"

#include "DataSources.h"
#include "ViewEntries.h"
#include "wxPicturePanel.h"

#include <sstream>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Keeps the order typed and any repeats. A word counts only if it is a number from 1 to 9999 to
// its last character, so "2018-2022" is dropped whole: stoi() stops after 4 of its 9 characters.
std::vector<int> ParseYears(const std::string& text)
{
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',' || c == ';')
            c = ' ';
    std::istringstream in(spaced);
    std::vector<int> years;
    std::string word;
    while (in >> word)
    {
        std::size_t used = 0;
        try
        {
            const int year = std::stoi(word, &used);
            if (used == word.size() && year > 0 && year < 10000)
                years.push_back(year);
        }
        catch (const std::exception&)
        {
        }
    }
    return years;
}

wxPanelYears::wxPanelYears(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL_YEARS")
{
    Bind(wxEVT_PAINT, &wxPanelYears::OnPaint, this);
    // The listener is registered before any control exists, so a notice can reach a page not yet
    // made; Rebuild() checks for that.
    DataSources::Get().AddListener(this);
}

void wxPanelYears::MakeControls()
{
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    entry_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(220, -1), 0, nullptr, 0, wxDefaultValidator,
                          "ID_CHOICE_YEARS_ENTRY");
    entry_->SetToolTip(_("The daily or monthly entry whose years are shown"));
    options->Add(entry_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    options->Add(new wxStaticText(this, wxID_ANY, _("Years")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    years_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1), wxTE_PROCESS_ENTER,
                            wxDefaultValidator, "ID_TEXT_YEARS");
    years_->SetHint(_("latest"));
    years_->SetToolTip(_("Years to highlight, such as 2018 2022; empty for the latest year"));
    options->Add(years_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    options->Add(new wxStaticText(this, wxID_ANY, _("Normal")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    // The limits here bound the first normal year that Rebuild() passes on to the model.
    normal_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1700,
                             2100, kYearsDefaultNormal, "ID_SPIN_YEARS_NORMAL");
    normal_->SetToolTip(_("First year of the 30-year normal period of the mean and the band"));
    options->Add(normal_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The literal is split because a hex escape takes in every hex digit that follows, and the 1
    // would become part of it. The order matters too: Rebuild() takes index 1 as the deviation.
    const wxString bands[] = {_("5-95 %"), wxString::FromUTF8("\xC2\xB1" "1 SD")};
    band_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, bands, 0, wxDefaultValidator,
                         "ID_CHOICE_YEARS_BAND");
    band_->SetSelection(0);
    band_->SetToolTip(_("The band around the normal: 5th to 95th percentile, or one standard deviation"));
    options->Add(band_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    records_ = new wxCheckBox(this, wxID_ANY, _("Records"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_CHECK_YEARS_RECORDS");
    records_->SetToolTip(_("Each calendar day's highest and lowest value as dots"));
    options->Add(records_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Without auto-resizing, the text keeps the width the sizer gives it as the readout changes
    // under the mouse.
    readout_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE,
                                "ID_TEXT_YEARS_READOUT");
    picture_ = new wxPicturePanel(this, wxID_ANY, "ID_PICTURE_YEARS");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(options, 0, wxEXPAND);
    sizer->Add(readout_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(picture_, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    // Made when first chosen: laid out in the room the notebook gives the page (before the
    // window is shown, its first size does that).
    if (wxGetTopLevelParent(this)->IsShown())
        Layout();

    // Bound only once all the controls exist, because Rebuild() reads every one of them, whichever
    // sent the event.
    auto rebuild = [this](wxEvent&) { Rebuild(); };
    entry_->Bind(wxEVT_CHOICE, rebuild);
    years_->Bind(wxEVT_TEXT, rebuild);
    normal_->Bind(wxEVT_SPINCTRL, rebuild);
    band_->Bind(wxEVT_CHOICE, rebuild);
    records_->Bind(wxEVT_CHECKBOX, rebuild);
    picture_->SetPointer([this](const wxPoint& point) { PointAt(point); });
    // Fills the entry list and draws for the first time. PageMade() must already hold by now, or
    // Rebuild() would turn back to MakePage().
    Rebuild();
}

wxPanelYears::~wxPanelYears()
{
    // Matches AddListener() in the constructor, so the registry keeps no pointer to a destroyed
    // panel.
    DataSources::Get().RemoveListener(this);
}

void wxPanelYears::SetYears(const wxString& years)
{
    MakePage();
    // ChangeValue() sends no text event, unlike SetValue(), so the bound handler does not add a
    // second rebuild.
    years_->ChangeValue(years);
    Rebuild();
}

void wxPanelYears::SetNormalFirst(int year)
{
    MakePage();
    // Setting a spin control from code sends no event, so the rebuild has to be called here.
    normal_->SetValue(year);
    Rebuild();
}

void wxPanelYears::Rebuild()
{
    // A page made now reads afresh as it is made.
    if (!PageMade())
        return MakePage();
    const std::vector<ViewEntry> entries = PlainEntries(DataSources::Get());
    std::vector<std::string> keys;
    for (const ViewEntry& entry : entries)
        keys.push_back(entry.key);
    // The choice is remembered by key, and read before keys_ is replaced, since its index refers
    // to the old list.
    const std::string chosen = entry_->GetSelection() >= 0 && entry_->GetSelection() < static_cast<int>(keys_.size())
                                   ? keys_[entry_->GetSelection()]
                                   : std::string();
    // The list is refilled only when the keys differ, so changing an option leaves the entry
    // control alone. keys_, the control and `entries` then share the same indices.
    if (keys != keys_)
    {
        keys_ = keys;
        entry_->Clear();
        for (const ViewEntry& entry : entries)
            entry_->Append(wxString::FromUTF8(entry.name));
    }
    // The chosen key is looked up at its new place: with b chosen in a, b and the list now x, a,
    // b, the selection moves from 1 to 2. If it is gone, the first entry is taken, and -1 stands
    // for an empty list.
    int selection = keys_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == chosen)
            selection = static_cast<int>(i);
    if (entry_->GetSelection() != selection)
        entry_->SetSelection(selection);

    YearsOptions options;
    options.normalFirst = normal_->GetValue();
    options.band = band_->GetSelection() == 1 ? NormalBand::Deviation : NormalBand::Percentiles;
    // The model holds its own values, so it does not depend on `entries` after this method
    // returns. Without an entry it is an empty model.
    model_ = selection >= 0 ? MakeYears(entries[selection].name, *entries[selection].series, entries[selection].daily,
                                        options)
                            : YearsModel();
    look_.highlighted = ParseYears(years_->GetValue().utf8_string());
    look_.records = records_->GetValue();
    // The drawing captures the panel, not copies, and so reads model_ and look_ as they are when
    // it runs.
    picture_->SetDrawing([this](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, model_, look_); });
}

wxString wxPanelYears::Readout() const
{
    MakePage();
    return readout_->GetLabel();
}

void wxPanelYears::PointAt(const wxPoint& point)
{
    MakePage();
    picture_->Measure(
        [&](ChartDC& dc, const wxRect2DDouble& area)
        {
            // The layout is worked out anew from the same model and look as the drawing, so the
            // point is matched to the axes of the current picture. The point and `area` have to be
            // in the same coordinates.
            const YearsLayout layout = LayOutYears(dc, area, model_, look_);
            readout_->SetLabel(wxString::FromUTF8(YearsReadout(layout, model_, point.x, point.y)));
        });
}

void wxPanelYears::OnPaint(wxPaintEvent& event)
{
    // The registry's notice of a change comes as a paint event with identifier 0; the
    // window's own paints leave the model as it is.
    if (event.GetId() == 0 && ReadsChangeNow(*this))
        Rebuild();
    // No wxPaintDC is created here, so the event must go on to the default handling of paints.
    event.Skip();
}
