#pragma once

#include "OnDemand.h"

#include <string>
#include <vector>
#include <wx/panel.h>

class DataSource;
class wxButton;
class wxChoice;
class wxListBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

/// Lists the registry's entries by readable name, removes them and adds running averages and
/// climate summaries to every selected entry. It learns of changes only through the
/// registry's notifications. Its controls are made when it is first shown or reached.
class wxPanelProcessing : public wxPanel, public PageOnDemand
{
public:
    /// Only `parent` and `id` are used; the panel always has the default position and size.
    wxPanelProcessing(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = wxPanelNameStr);
    ~wxPanelProcessing() override;

    /// The registry key of list item `index`.
    const std::string& KeyAt(unsigned index) const
    {
        MakePage();
        return keys_.at(index);
    }
    /// The list position of the entry `key`, or wxNOT_FOUND.
    int IndexOfKey(const std::string& key) const;

    /// The summaries of summaryChoice, in its order.
    enum SummaryItem
    {
        MONTHLY_MEANS,
        ANNUAL_MEANS,
        WINTER_MEANS,
        SPRING_MEANS,
        SUMMER_MEANS,
        AUTUMN_MEANS,
        ANOMALIES,
        TREND,
    };

    OnDemand<wxStaticText> helpText{page_};
    OnDemand<wxListBox> sourceList{page_};
    OnDemand<wxButton> removeButton{page_};
    OnDemand<wxButton> addButton{page_};
    OnDemand<wxTextCtrl> daysText{page_};
    OnDemand<wxSpinCtrl> yearsSpin{page_};
    OnDemand<wxChoice> summaryChoice{page_};
    OnDemand<wxChoice> normalChoice{page_};   ///< 1991-2020, 1961-1990, or 30 years from normalFromSpin
    OnDemand<wxSpinCtrl> normalFromSpin{page_};
    OnDemand<wxButton> summaryButton{page_};
    OnDemand<wxSpinCtrl> countSpin{page_};
    OnDemand<wxButton> runningMeanButton{page_};
    OnDemand<wxPanel> fillerPanel{page_};
    OnDemand<wxChoice> indexChoice{page_};  ///< the sixteen temperature indices, in ClimateIndex order
    OnDemand<wxChoice> periodChoice{page_}; ///< annual or monthly values, where the index has both
    OnDemand<wxSpinCtrl> baseFromSpin{page_}; ///< base period of the percentile indices
    OnDemand<wxSpinCtrl> baseToSpin{page_};
    OnDemand<wxButton> indexButton{page_};

    static const wxWindowID ID_STATICTEXT1;
    static const wxWindowID ID_LISTBOX1;
    static const wxWindowID ID_BUTTON1;
    static const wxWindowID ID_BUTTON2;
    static const wxWindowID ID_TEXTCTRL1;
    static const wxWindowID ID_SPINCTRL1;
    static const wxWindowID ID_PANEL2;
    static const wxWindowID ID_CHOICE1;
    static const wxWindowID ID_CHOICE2;
    static const wxWindowID ID_SPINCTRL2;
    static const wxWindowID ID_BUTTON3;
    static const wxWindowID ID_SPINCTRL3;
    static const wxWindowID ID_BUTTON4;
    static const wxWindowID ID_CHOICE3;
    static const wxWindowID ID_BUTTON5;

private:
    void MakeControls() override;
    void CatchUp() override { ShowEntries(); }
    /// Fills the list with the registry's entries when they changed; keeps what is selected.
    void ShowEntries();
    /// The keys of the selected items.
    std::vector<std::string> SelectedKeys() const;
    /// First year of the chosen normal period.
    int NormalFrom() const;
    /// Inserts what `derive` makes of every selected entry, recomputes, and names the entries
    /// it makes nothing of, saying what `what` needs.
    template <class Derive> void AddDerived(Derive derive, const wxString& what, const wxString& needs);

    void OnSourcesChanged(wxPaintEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnAddAverageClick(wxCommandEvent& event);
    void OnYearsChange(wxSpinEvent& event);
    void OnAddSummaryClick(wxCommandEvent& event);
    void OnAddRunningMeanClick(wxCommandEvent& event);
    void OnNormalChoice(wxCommandEvent& event);
    /// Fits the index box to the chosen index: its tooltip, its periods and its base period.
    void OnIndexChoice(wxCommandEvent& event);
    void OnAddIndexClick(wxCommandEvent& event);

    std::vector<std::string> keys_; ///< the key of each list item, by position
};
