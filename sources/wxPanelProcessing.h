#pragma once

#include <wx/panel.h>

class wxButton;
class wxListBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

/// Lists the registry's entries by key, removes them and adds running-average entries.
/// It learns of changes only through the registry's notifications.
class wxPanelProcessing : public wxPanel
{
public:
    /// Only `parent` and `id` are used; the panel always has the default position and size.
    wxPanelProcessing(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = wxPanelNameStr);
    ~wxPanelProcessing() override;

    wxStaticText* helpText;
    wxListBox* sourceList;
    wxButton* removeButton;
    wxButton* addButton;
    wxTextCtrl* daysText;
    wxSpinCtrl* yearsSpin;
    wxPanel* fillerPanel;

    static const wxWindowID ID_STATICTEXT1;
    static const wxWindowID ID_LISTBOX1;
    static const wxWindowID ID_BUTTON1;
    static const wxWindowID ID_BUTTON2;
    static const wxWindowID ID_TEXTCTRL1;
    static const wxWindowID ID_SPINCTRL1;
    static const wxWindowID ID_PANEL2;

private:
    void OnSourcesChanged(wxPaintEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnAddAverageClick(wxCommandEvent& event);
    void OnYearsChange(wxSpinEvent& event);
};
