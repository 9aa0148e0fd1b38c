#pragma once

// The "Stripes" page: the drawing of the registry's entries, the normal period to compare
// with, the plain or labelled look, and a readout of the year under the mouse.

#include "StripesModel.h"

#include "OnDemand.h"

#include <wx/panel.h>

class wxCheckBox;
class wxPicturePanel;
class wxSpinCtrl;
class wxStaticText;

class wxPanelStripes : public wxPanel, public PageOnDemand
{
public:
    wxPanelStripes(wxWindow* parent, wxWindowID id);
    ~wxPanelStripes() override;

    /// Makes the stripes anew from the registry and the options.
    void Rebuild();
    const StripesModel& Model() const
    {
        MakePage();
        return model_;
    }
    bool Plain() const;
    void SetPlain(bool plain);
    void SetNormalFirst(int year);
    wxPicturePanel* Picture() const
    {
        MakePage();
        return picture_;
    }
    /// The readout's text: the year under the mouse and its anomaly.
    wxString Readout() const;
    /// Shows in the readout what lies under `point` of the picture.
    void PointAt(const wxPoint& point);

private:
    void MakeControls() override;
    void CatchUp() override { Rebuild(); }
    void OnPaint(wxPaintEvent& event);
    void OnOption(wxCommandEvent& event);

    wxSpinCtrl* normal_ = nullptr;
    wxStaticText* normalLast_ = nullptr;
    wxCheckBox* plain_ = nullptr;
    wxStaticText* readout_ = nullptr;
    wxPicturePanel* picture_ = nullptr;
    StripesModel model_;
};
