/*
 * Shows climate stripes on a notebook page whose controls are made on demand. Changes of an option
 * or of the registry lead to Rebuild, which computes the model again and gives the picture a new
 * drawing function. The public methods make the page first, since the control pointers are null
 * until MakeControls has run. PointAt lays the stripes out a second time to find which one lies
 * under the mouse.
 */
#include "wxPanelStripes.h"

#include "DataSources.h"
#include "StripesDrawing.h"
#include "StripesSources.h"
#include "wxPicturePanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

wxPanelStripes::wxPanelStripes(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL_STRIPES")
{
    Bind(wxEVT_PAINT, &wxPanelStripes::OnPaint, this);
    DataSources::Get().AddListener(this);
}

void wxPanelStripes::MakeControls()
{
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(new wxStaticText(this, wxID_ANY, _("Normal")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    normal_ = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1700,
                             2100, kStripeDefaultNormal, "ID_SPIN_STRIPES_NORMAL");
    normal_->SetToolTip(_("First year of the 30-year normal period the annual means are compared with"));
    options->Add(normal_, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM, 5);
    // Both ends of the period count, so the last year is the first plus 29: 1961 gives 1990.
    // Rebuild uses the same sum.
    normalLast_ = new wxStaticText(this, wxID_ANY, wxString::Format("- %d", kStripeDefaultNormal + 29));
    options->Add(normalLast_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    plain_ = new wxCheckBox(this, wxID_ANY, _("Plain"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "ID_CHECK_STRIPES_PLAIN");
    plain_->SetToolTip(_("Stripes only, without names, years and scale, as people share them"));
    options->Add(plain_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    readout_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE, "ID_TEXT_STRIPES_READOUT");

    picture_ = new wxPicturePanel(this, wxID_ANY, "ID_PICTURE_STRIPES");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(options, 0, wxEXPAND);
    sizer->Add(readout_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    sizer->Add(picture_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(sizer);
    // Made when first chosen: laid out in the room the notebook gives the page (before the
    // window is shown, its first size does that).
    if (wxGetTopLevelParent(this)->IsShown())
        Layout();

    normal_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Rebuild(); });
    plain_->Bind(wxEVT_CHECKBOX, &wxPanelStripes::OnOption, this);
    picture_->SetPointer([this](const wxPoint& point) { PointAt(point); });
    Rebuild();
}

wxPanelStripes::~wxPanelStripes()
{
    // The registry holds this window as a listener, so it has to be taken off the list before the
    // window is gone.
    DataSources::Get().RemoveListener(this);
}

bool wxPanelStripes::Plain() const
{
    MakePage();
    return plain_->GetValue();
}

void wxPanelStripes::SetPlain(bool plain)
{
    MakePage();
    // SetValue sends no checkbox event, so OnOption does not run and the rebuild has to be asked
    // for here. The same holds for the spin control in SetNormalFirst.
    plain_->SetValue(plain);
    Rebuild();
}

void wxPanelStripes::SetNormalFirst(int year)
{
    MakePage();
    normal_->SetValue(year);
    Rebuild();
}

void wxPanelStripes::Rebuild()
{
    // A page made now reads afresh as it is made.
    if (!PageMade())
        return MakePage();
    normalLast_->SetLabel(wxString::Format("- %d", normal_->GetValue() + 29));
    model_ = MakeStripes(PlainEntries(DataSources::Get()), normal_->GetValue());
    // The look is copied into the drawing function, while the model is read through `this`
    // whenever the picture is drawn.
    const bool plain = Plain();
    picture_->SetDrawing([this, plain](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, model_, plain); });
}

wxString wxPanelStripes::Readout() const
{
    MakePage();
    return readout_->GetLabel();
}

void wxPanelStripes::PointAt(const wxPoint& point)
{
    MakePage();
    picture_->Measure(
        [&](ChartDC& dc, const wxRect2DDouble& area)
        {
            // The layout must come from the same model and look as the drawing, or the hit would
            // name a year other than the one seen.
            const StripesLayout layout = LayOutStripes(dc, area, model_, Plain());
            const std::optional<StripeHit> hit = HitStripe(layout, model_, point.x, point.y);
            wxString text;
            if (hit)
            {
                text = wxString::FromUTF8(StripeReadout(model_, *hit));
                // With a single band its name adds nothing, so the readout names the station only
                // when there are several.
                if (model_.bands.size() > 1)
                    text = wxString::FromUTF8(model_.bands[hit->band].name) + ": " + text;
            }
            // Without a hit the text is still empty, which clears what the last position showed.
            readout_->SetLabel(text);
        });
}

void wxPanelStripes::OnPaint(wxPaintEvent& event)
{
    // The registry's notice of a change comes as a paint event with identifier 0; the
    // window's own paints leave the model as it is.
    if (event.GetId() == 0 && ReadsChangeNow(*this))
        Rebuild();
    event.Skip();
}

void wxPanelStripes::OnOption(wxCommandEvent&)
{
    Rebuild();
}
