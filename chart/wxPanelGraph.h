#pragma once

#include "OnDemand.h"

#include <string>
#include <vector>
#include <wx/panel.h>

class wxButton;
class wxToggleButton;
class wxListCtrl;
class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxTextCtrl;
class wxSpinEvent;
class wxChartPanelGraph;
class wxSizer;

/// The chart page: a strip of chart options above the chart view. Every applied change of
/// an option, every paint and every registry notification rebuilds the chart. The options'
/// controls and the statistics list start folded away: each is made when first unfolded or
/// first reached through its member.
class wxPanelGraph : public wxPanel
{
public:
    /// Only `parent` and `id` are used; the panel always has the default position and size.
    wxPanelGraph(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                 const wxString& name = wxPanelNameStr);
    ~wxPanelGraph() override;

    /// Copies the controls into the chart view's options and rebuilds the chart.
    void ApplyOptions();
    /// Sets the controls from the chart view's options.
    void LoadOptions();
    /// Refills the statistics strip with the shown series inside the visible time window.
    void UpdateStatistics();
    /// The figures of the trend entry `key` as the statistics strip shows them (slope, 95 %
    /// interval, p, least squares in °C per decade, years used); none for another entry.
    static std::vector<wxString> TrendCells(const std::string& key);
    /// Puts the statistics of the visible time window on the clipboard as tab-separated text,
    /// then the trends' figures.
    void CopyStatisticsToClipboard();
    /// Unfolds or folds the option strip above the chart and the statistics below it (both
    /// folded at start, so that the chart has the room).
    void ShowOptions(bool show);
    void ShowStatistics(bool show);

    /// Runs `then` once the option controls are made (now when they are).
    void WhenOptionsMade(std::function<void()> then) { options_.WhenMade(std::move(then)); }

private:
    ControlsOnDemand options_{[this] { MakeOptions(); }};
    ControlsOnDemand statistics_{[this] { MakeStatistics(); }};

public:
    wxPanel* optionsPanel;
    OnDemand<wxSpinCtrl> xLabelsSpin{options_};
    OnDemand<wxSpinCtrl> yLabelsSpin{options_};
    OnDemand<wxSpinCtrl> lineWidthSpin{options_};
    OnDemand<wxCheckBox> daysCheck{options_};
    OnDemand<wxCheckBox> symbolsCheck{options_};
    OnDemand<wxCheckBox> dateLowCheck{options_};
    OnDemand<wxDatePickerCtrl> dateLowPicker{options_};
    OnDemand<wxCheckBox> dateHighCheck{options_};
    OnDemand<wxDatePickerCtrl> dateHighPicker{options_};
    OnDemand<wxCheckBox> valueLowCheck{options_};
    OnDemand<wxSpinCtrl> valueLowSpin{options_};
    OnDemand<wxCheckBox> valueHighCheck{options_};
    OnDemand<wxSpinCtrl> valueHighSpin{options_};
    OnDemand<wxTextCtrl> titleText{options_};
    OnDemand<wxSpinCtrlDouble> printWidthSpin{options_};
    OnDemand<wxSpinCtrlDouble> printHeightSpin{options_};
    OnDemand<wxButton> bitmapButton{options_};
    OnDemand<wxButton> tableButton{options_};
    wxChartPanelGraph* chartView;
    OnDemand<wxListCtrl> statisticsList{statistics_};
    OnDemand<wxButton> statisticsCopyButton{statistics_};
    wxToggleButton* optionsToggle;
    wxToggleButton* statisticsToggle;

    static const wxWindowID ID_PANEL1;
    static const wxWindowID ID_SPINCTRL1;
    static const wxWindowID ID_SPINCTRL2;
    static const wxWindowID ID_SPINCTRL3;
    static const wxWindowID ID_CHECKBOX3;
    static const wxWindowID ID_CHECKBOX4;
    static const wxWindowID ID_CHECKBOX1;
    static const wxWindowID ID_DATEPICKERCTRL1;
    static const wxWindowID ID_CHECKBOX2;
    static const wxWindowID ID_DATEPICKERCTRL2;
    static const wxWindowID ID_CHECKBOX5;
    static const wxWindowID ID_SPINCTRL4;
    static const wxWindowID ID_CHECKBOX6;
    static const wxWindowID ID_SPINCTRL5;
    static const wxWindowID ID_BUTTON1;
    static const wxWindowID ID_BUTTON2;

    /// Takes the date typed into `picker`'s field (ISO, or day, month and year in the user's
    /// language) as its value and applies it; false, with a word in the status bar, when the
    /// text is no date (the picker then keeps its date).
    bool TakeTypedDate(wxDatePickerCtrl& picker);
    /// Takes the typed title (one line; empty for the program's own) and redraws when it changed.
    void TakeTitle();

private:
    /// The strip of options' controls, inside optionsPanel.
    void MakeOptions();
    /// The statistics list and its Copy button, inside statisticsSizer_.
    void MakeStatistics();
    void UpdateEnabling();
    void ShowLowLimitDefault();
    void CheckDateRange();

    void OnSpinChange(wxSpinEvent& event);
    void OnCheckClick(wxCommandEvent& event);
    void OnDateChange(wxDateEvent& event);
    void OnBitmapClick(wxCommandEvent& event);
    void OnTableClick(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    // The low date picker shows the first stored date instead of the low limit's start
    // value, which lies before it and would open the calendar in 1900; the limit itself
    // keeps its start value until the user picks a date.
    bool lowLimitAtStart_ = false;
    std::string shownStatistics_; // what the statistics list shows, as copied text
    wxSizer* statisticsSizer_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
