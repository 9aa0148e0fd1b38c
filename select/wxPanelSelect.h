#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;

/// Where the user picks a kind, a component, a county and a station and hands the choice
/// to the data source registry. All its state lives in its controls and the registry. In a
/// pane narrower or shorter than its controls need, it scrolls rather than squeezing them.
class wxPanelSelect : public wxScrolled<wxPanel>
{
public:
    /// Only `parent` and `id` are used; the panel always has the default position and size.
    wxPanelSelect(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                  const wxString& name = wxPanelNameStr);

    /// Starts over after the open database changed: empties the registry, tells its
    /// listeners and refills every list from the database.
    void Reload();
    void FillAll();
    /// The component codes of the chosen kind, keeping the chosen component when the new
    /// kind has it.
    void FillComponents();
    void FillCounties();
    /// The station names of the chosen county, without those lacking a table of the chosen
    /// kind while "Hide stations with no data" is checked.
    void FillStations();
    /// The selected station names as stored bytes.
    std::set<std::string> GetSelectedStations() const;
    /// Every station name the list shows, as stored bytes.
    std::set<std::string> GetListedStations() const;
    /// Selects the stations with these numbers in the station list, switching to the county
    /// that holds most of them (the first one's among equals), and showing stations without
    /// data when the filter hides one of them; those of other counties stay unselected.
    /// Returns how many of them the list now shows selected.
    int SelectStations(const std::vector<std::int32_t>& numbers);
    /// Adds the stations with these numbers as Add does, whatever county the list shows.
    void AddStationsByNumber(const std::vector<std::int32_t>& numbers);
    /// Takes the stations without data of `kind` out of `stations` and names them in a
    /// message box.
    void DropStationsWithoutData(const std::string& kind, std::set<std::string>& stations);

    wxChoice* dataSourceChoice;
    wxChoice* componentChoice;
    wxChoice* countyChoice;
    wxCheckBox* hideNoDataCheck;
    wxCheckBox* stickyCheck;
    wxListBox* stationList;
    wxButton* removeButton;
    wxButton* addButton;
    wxButton* removeAllButton;
    wxButton* addAllButton;
    wxStaticText* componentMeaning; ///< what the chosen component code stands for
    wxStaticText* stationDetails;   ///< source, id, place and licence of the one selected station

    /// The details line of the one selected station (stored bytes), empty unless one is selected.
    std::string StationDetails() const;

    static const wxWindowID ID_CHOICE1;
    static const wxWindowID ID_CHOICE2;
    static const wxWindowID ID_CHOICE3;
    static const wxWindowID ID_CHECKBOX1;
    static const wxWindowID ID_CHECKBOX2;
    static const wxWindowID ID_LISTBOX1;
    static const wxWindowID ID_BUTTON3;
    static const wxWindowID ID_BUTTON1;
    static const wxWindowID ID_BUTTON2;
    static const wxWindowID ID_BUTTON4;

protected:
    /// What the controls need, in both directions: the window sizes the scrolled area by it,
    /// and the splitter may still narrow the pane below it (its least size is left unset).
    wxSize DoGetBestSize() const override { return GetSizer()->GetMinSize(); }

private:
    /// Chooses the other kind when no station of the database has data of the chosen one
    /// and some have of the other: after a first import the user then sees their stations.
    void SelectKindWithData();
    std::string SelectedKind() const;
    std::string SelectedComponent() const;
    /// Shows the meaning of the chosen component code.
    void ShowComponentMeaning();
    /// Shows where the one selected station's values come from.
    void ShowStationDetails();
    /// Adds plain entries of the chosen kind and component for `stations`, after naming those
    /// without data.
    void AddStations(std::set<std::string> stations);

    void OnDataSourceSelect(wxCommandEvent& event);
    void OnStationFilterChange(wxCommandEvent& event);
    void OnStationDoubleClick(wxCommandEvent& event);
    void OnAddClick(wxCommandEvent& event);
    void OnRemoveClick(wxCommandEvent& event);
    void OnRemoveAllClick(wxCommandEvent& event);
    void OnAddAllClick(wxCommandEvent& event);
    void OnComponentSelect(wxCommandEvent& event);
    void OnStationKey(wxKeyEvent& event);

    // The stored bytes of each item of countyChoice and stationList, by position: data are
    // looked up by these, never by display text converted back.
    std::vector<std::string> countyBytes_;
    std::vector<std::string> stationBytes_;
};
