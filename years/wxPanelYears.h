#pragma once

// The "Years" page: every year of one entry on one January-December axis against the normal,
// the years to highlight, the normal period and band, and a readout of the day under the mouse.

#include "YearsDrawing.h"
#include "YearsModel.h"

#include "OnDemand.h"

#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxPicturePanel;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class wxPanelYears : public wxPanel, public PageOnDemand
{
public:
    wxPanelYears(wxWindow* parent, wxWindowID id);
    ~wxPanelYears() override;

    /// Makes the view anew from the registry and the options.
    void Rebuild();
    const YearsModel& Model() const
    {
        MakePage();
        return model_;
    }
    const YearsLook& Look() const
    {
        MakePage();
        return look_;
    }
    /// Years to highlight, as typed: numbers separated by commas or spaces.
    void SetYears(const wxString& years);
    void SetNormalFirst(int year);
    wxPicturePanel* Picture() const
    {
        MakePage();
        return picture_;
    }
    wxString Readout() const;
    void PointAt(const wxPoint& point);

private:
    void MakeControls() override;
    void CatchUp() override { Rebuild(); }
    void OnPaint(wxPaintEvent& event);

    wxChoice* entry_ = nullptr;
    wxTextCtrl* years_ = nullptr;
    wxSpinCtrl* normal_ = nullptr;
    wxChoice* band_ = nullptr;
    wxCheckBox* records_ = nullptr;
    wxStaticText* readout_ = nullptr;
    wxPicturePanel* picture_ = nullptr;
    std::vector<std::string> keys_;
    YearsModel model_;
    YearsLook look_;
};

/// The years in `text`: whole numbers separated by commas or spaces; others are left out.
std::vector<int> ParseYears(const std::string& text);
