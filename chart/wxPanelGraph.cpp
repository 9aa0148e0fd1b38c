/*
 * Puts the chart view on a page between foldable options and foldable statistics, and keeps the
 * three in step. The view's chartSettings is the shared state: ApplyOptions copies the controls
 * into it and rebuilds the chart, and LoadOptions copies it back after the view was zoomed or
 * panned. The controls of both folds are created on first need, so code reached in other ways than
 * from those controls must ask Made before touching them. Statistics are always taken after a
 * rebuild, because their time window is read from the chart's axes.
 */
#include "wxPanelGraph.h"
#include "ViewEntries.h"

#include "DataSources.h"
#include "JulianDay.h"
#include "StoredText.h"
#include "TypedDate.h"
#include "WindowStatistics.h"
#include "ChartTitle.h"
#include "obTimeSeries.h"
#include "wxChartPanelGraph.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combo.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/tglbtn.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

// The ids exist before the controls do, which lets the constructor bind handlers for controls that
// MakeOptions creates later.
const wxWindowID wxPanelGraph::ID_PANEL1 = wxNewId();
const wxWindowID wxPanelGraph::ID_SPINCTRL1 = wxNewId();
const wxWindowID wxPanelGraph::ID_SPINCTRL2 = wxNewId();
const wxWindowID wxPanelGraph::ID_SPINCTRL3 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX3 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX4 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX1 = wxNewId();
const wxWindowID wxPanelGraph::ID_DATEPICKERCTRL1 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX2 = wxNewId();
const wxWindowID wxPanelGraph::ID_DATEPICKERCTRL2 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX5 = wxNewId();
const wxWindowID wxPanelGraph::ID_SPINCTRL4 = wxNewId();
const wxWindowID wxPanelGraph::ID_CHECKBOX6 = wxNewId();
const wxWindowID wxPanelGraph::ID_SPINCTRL5 = wxNewId();
const wxWindowID wxPanelGraph::ID_BUTTON1 = wxNewId();
const wxWindowID wxPanelGraph::ID_BUTTON2 = wxNewId();

wxBEGIN_EVENT_TABLE(wxPanelGraph, wxPanel) wxEND_EVENT_TABLE()

    namespace
{

    // Marks a value limit that is off. Zero could not, being an ordinary value; the spin controls'
    // range of -50 to 50 lies well above this mark, so a limit is on when it is greater.
    constexpr double kNoValueLimit = -1000000.0;

    double JulianDayOfPicked(const wxDatePickerCtrl& picker)
    {
        wxDateTime date = picker.GetValue();
        // wxDateTime counts months from 0 and JulianDayOfLocalDate from 1, so January goes from 0
        // to 1.
        return JulianDayOfLocalDate(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
    }

    wxDateTime DateOfJulianDay(double julianDay)
    {
        std::tm local = LocalTimeOfStoredDay(julianDay);
        // Both std::tm and wxDateTime count months from 0, so only the year needs a shift: tm_year
        // 113 is 2013.
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(local.tm_mday),
                          static_cast<wxDateTime::Month>(local.tm_mon), local.tm_year + 1900);
    }

    /// The text field of a date picker that takes typed dates (the generic one of GTK), or null.
    wxTextCtrl* TypingField(wxDatePickerCtrl & picker)
    {
        for (wxWindow* child : picker.GetChildren())
            if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
                return combo->GetTextCtrl();
        // A native picker has no such child; callers then leave out the handling of typed dates.
        return nullptr;
    }

    /// A column of a framed group: a caption or check box above its control.
    wxBoxSizer* Column(wxWindow * top, wxWindow * bottom)
    {
        // The new sizer belongs to nobody until the caller adds it to another one, which then
        // deletes it. The two windows stay children of their own parent.
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(top, 0, wxALL | wxALIGN_LEFT, 5);
        column->Add(bottom, 0, wxALL | wxALIGN_LEFT, 5);
        return column;
    }

} // namespace

wxPanelGraph::wxPanelGraph(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&, long,
                           const wxString&)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "id");

    // Stays empty until MakeOptions fills it, but takes its place in the layout now.
    optionsPanel =
        new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
    chartView = new wxChartPanelGraph(this, wxID_ANY);
    // The view has changed its settings and rebuilt the chart by the time this runs, so the
    // controls only read the settings back. Calling ApplyOptions here instead would overwrite the
    // new window with the old contents of the controls.
    chartView->onViewChanged = [this]() {
        LoadOptions();
        UpdateStatistics();
    };

    // Made with the list when it is first unfolded or reached.
    statisticsSizer_ = new wxBoxSizer(wxHORIZONTAL);

    // Two switches fold the options and the statistics away, so that the chart gets the room.
    optionsToggle = new wxToggleButton(this, wxID_ANY, _("Chart options"), wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, "ID_TOGGLE_OPTIONS");
    optionsToggle->SetToolTip(_("Show or hide the label counts, line width, symbols and the date and value ranges"));
    statisticsToggle = new wxToggleButton(this, wxID_ANY, _("Statistics"), wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, "ID_TOGGLE_STATISTICS");
    statisticsToggle->SetToolTip(_("Show or hide the numbers of the visible time window under the chart"));
    auto* switches = new wxBoxSizer(wxHORIZONTAL);
    switches->Add(optionsToggle, 0, wxRIGHT, 5);
    switches->Add(statisticsToggle, 0);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(switches, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    panelSizer->Add(optionsPanel, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
    // The only item with a share of the spare height, so whatever the folds give up goes to the
    // chart.
    panelSizer->Add(chartView, 1, wxALL | wxEXPAND, 5);
    panelSizer->Add(statisticsSizer_, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
    SetSizer(panelSizer);
    optionsToggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) { ShowOptions(event.IsChecked()); });
    statisticsToggle->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) { ShowStatistics(event.IsChecked()); });
    // Both start folded: at the window's usual size the chart needs the room.
    optionsPanel->Hide();
    panelSizer->Show(statisticsSizer_, false, true);

    // The events are caught at this panel: command events travel up from the controls through
    // optionsPanel. Binding by id therefore works before the controls are made.
    for (wxWindowID spin : {ID_SPINCTRL1, ID_SPINCTRL2, ID_SPINCTRL3, ID_SPINCTRL4, ID_SPINCTRL5})
        Bind(wxEVT_SPINCTRL, &wxPanelGraph::OnSpinChange, this, spin);
    for (wxWindowID check :
         {ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX1, ID_CHECKBOX2, ID_CHECKBOX5, ID_CHECKBOX6})
        Bind(wxEVT_CHECKBOX, &wxPanelGraph::OnCheckClick, this, check);
    for (wxWindowID picker : {ID_DATEPICKERCTRL1, ID_DATEPICKERCTRL2})
        Bind(wxEVT_DATE_CHANGED, &wxPanelGraph::OnDateChange, this, picker);
    Bind(wxEVT_BUTTON, &wxPanelGraph::OnBitmapClick, this, ID_BUTTON1);
    Bind(wxEVT_BUTTON, &wxPanelGraph::OnTableClick, this, ID_BUTTON2);
    Bind(wxEVT_PAINT, &wxPanelGraph::OnPaint, this);

    // Paired with RemoveListener in the destructor.
    DataSources::Get().AddListener(this);
    LoadOptions();
}

// Builds the whole options strip, connects the handlers that need a control's pointer, and loads
// the settings last. Everything is a child of optionsPanel, so showing or hiding that one panel
// folds all of it.
void wxPanelGraph::MakeOptions()
{
    wxWindow* strip = optionsPanel;

    auto* chartOptions = new wxStaticBoxSizer(wxHORIZONTAL, strip, _("Chart Options"));
    auto* xLabelsText =
        new wxStaticText(strip, wxID_ANY, _("X labels"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    // The starting numbers given to the controls here are placeholders; LoadOptions at the end
    // puts the settings' values in.
    xLabelsSpin = new wxSpinCtrl(strip, ID_SPINCTRL1, "3", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                 3, 100, 3, "ID_SPINCTRL1");
    auto* yLabelsText =
        new wxStaticText(strip, wxID_ANY, _("Y labels"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    yLabelsSpin = new wxSpinCtrl(strip, ID_SPINCTRL2, "3", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                 3, 100, 3, "ID_SPINCTRL2");
    auto* lineWidthText =
        new wxStaticText(strip, wxID_ANY, _("LWidth"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    lineWidthSpin = new wxSpinCtrl(strip, ID_SPINCTRL3, "1", wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, 1, 5, 1, "ID_SPINCTRL3");
    daysCheck = new wxCheckBox(strip, ID_CHECKBOX3, _("Days"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_CHECKBOX3");
    symbolsCheck = new wxCheckBox(strip, ID_CHECKBOX4, _("Symbols"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "ID_CHECKBOX4");
    chartOptions->Add(Column(xLabelsText, xLabelsSpin), 0, wxALIGN_BOTTOM);
    chartOptions->Add(Column(yLabelsText, yLabelsSpin), 0, wxALIGN_BOTTOM);
    chartOptions->Add(Column(lineWidthText, lineWidthSpin), 0, wxALIGN_BOTTOM);
    chartOptions->Add(Column(daysCheck, symbolsCheck), 0, wxALIGN_BOTTOM);

    auto* dateRange = new wxStaticBoxSizer(wxHORIZONTAL, strip, _("Date Range"));
    dateLowCheck = new wxCheckBox(strip, ID_CHECKBOX1, _("Low limit"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "ID_CHECKBOX1");
    dateLowPicker =
        new wxDatePickerCtrl(strip, ID_DATEPICKERCTRL1, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                             wxDP_DEFAULT | wxDP_SHOWCENTURY, wxDefaultValidator, "ID_DATEPICKERCTRL1");
    dateHighCheck = new wxCheckBox(strip, ID_CHECKBOX2, _("High limit"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_CHECKBOX2");
    dateHighPicker =
        new wxDatePickerCtrl(strip, ID_DATEPICKERCTRL2, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                             wxDP_DEFAULT | wxDP_SHOWCENTURY, wxDefaultValidator, "ID_DATEPICKERCTRL2");
    dateRange->Add(Column(dateLowCheck, dateLowPicker), 0, wxALIGN_BOTTOM);
    dateRange->Add(Column(dateHighCheck, dateHighPicker), 0, wxALIGN_BOTTOM);

    auto* valueRange = new wxStaticBoxSizer(wxHORIZONTAL, strip, _("Value Range"));
    valueLowCheck = new wxCheckBox(strip, ID_CHECKBOX5, _("Low limit"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_CHECKBOX5");
    valueLowSpin = new wxSpinCtrl(strip, ID_SPINCTRL4, "-40", wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, -50, 50, -40, "ID_SPINCTRL4");
    valueHighCheck = new wxCheckBox(strip, ID_CHECKBOX6, _("High limit"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "ID_CHECKBOX6");
    valueHighSpin = new wxSpinCtrl(strip, ID_SPINCTRL5, "+40", wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, -50, 50, 40, "ID_SPINCTRL5");
    valueRange->Add(Column(valueLowCheck, valueLowSpin), 0, wxALIGN_BOTTOM);
    valueRange->Add(Column(valueHighCheck, valueHighSpin), 0, wxALIGN_BOTTOM);

    // The title and the size of a chart exported for print.
    auto* report = new wxStaticBoxSizer(wxHORIZONTAL, strip, _("Title and Print Size"));
    auto* titleCaption =
        new wxStaticText(strip, wxID_ANY, _("Title"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and Enter would not
    // take the title.
    titleText = new wxTextCtrl(strip, wxID_ANY, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(220, -1)),
                               wxTE_PROCESS_ENTER, wxDefaultValidator, "ID_TEXT_TITLE");
    titleText->SetMaxLength(ChartSettings::kMaxTitleLength);
    titleText->SetHint(ChartTitle());
    titleText->SetToolTip(_("The chart's title in the window and in exported files; empty for the program's own"));
    auto* printWidthCaption =
        new wxStaticText(strip, wxID_ANY, _("Print width cm"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    printWidthSpin = new wxSpinCtrlDouble(strip, wxID_ANY, "16", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                          ChartSettings::kPrintMinCm, ChartSettings::kPrintMaxCm, 16, 0.5,
                                          "ID_SPIN_PRINT_WIDTH");
    auto* printHeightCaption =
        new wxStaticText(strip, wxID_ANY, _("height cm"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    printHeightSpin = new wxSpinCtrlDouble(strip, wxID_ANY, "10", wxDefaultPosition, wxDefaultSize,
                                           wxSP_ARROW_KEYS, ChartSettings::kPrintMinCm, ChartSettings::kPrintMaxCm,
                                           10, 0.5, "ID_SPIN_PRINT_HEIGHT");
    for (wxSpinCtrlDouble* spin : {printWidthSpin, printHeightSpin})
    {
        // One decimal is enough for the step of 0.5 cm.
        spin->SetDigits(1);
        spin->SetToolTip(_("The size of a chart exported \"For print\", at 300 dpi"));
    }
    report->Add(Column(titleCaption, titleText), 0, wxALIGN_BOTTOM);
    report->Add(Column(printWidthCaption, printWidthSpin), 0, wxALIGN_BOTTOM);
    report->Add(Column(printHeightCaption, printHeightSpin), 0, wxALIGN_BOTTOM);

    auto* toClipboard = new wxStaticBoxSizer(wxVERTICAL, strip, _("To Clipboard"));
    bitmapButton = new wxButton(strip, ID_BUTTON1, _("Bitmap"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON1");
    tableButton = new wxButton(strip, ID_BUTTON2, _("XY Table"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON2");
    toClipboard->Add(bitmapButton, 0, wxALL | wxEXPAND, 5);
    toClipboard->Add(tableButton, 0, wxALL | wxEXPAND, 5);

    // The groups flow onto further rows when the page is too narrow for one.
    auto* stripSizer = new wxWrapSizer(wxHORIZONTAL);
    for (wxSizer* group : {static_cast<wxSizer*>(chartOptions), static_cast<wxSizer*>(dateRange),
                           static_cast<wxSizer*>(valueRange), static_cast<wxSizer*>(report),
                           static_cast<wxSizer*>(toClipboard)})
        stripSizer->Add(group, 0, wxALL | wxALIGN_BOTTOM, 5);
    optionsPanel->SetSizer(stripSizer);

    // Typing into a picker's field need not produce a date event, so the text is read when the
    // field loses the focus. The captured picker is the field's ancestor and so is still there
    // when the handler runs.
    for (wxDatePickerCtrl* picker : {dateLowPicker, dateHighPicker})
        if (wxTextCtrl* field = TypingField(*picker))
            field->Bind(wxEVT_KILL_FOCUS, [this, picker](wxFocusEvent& event) {
                TakeTypedDate(*picker);
                // Focus events have to be passed on, or the control cannot finish its own
                // handling.
                event.Skip();
            });
    // Enter and leaving the field both take the title. Pressing Enter and then leaving rebuilds
    // once, as TakeTitle ignores an unchanged text.
    titleText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { TakeTitle(); });
    titleText->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        TakeTitle();
        event.Skip();
    });
    for (wxSpinCtrlDouble* spin : {printWidthSpin, printHeightSpin})
        spin->Bind(wxEVT_SPINCTRLDOUBLE, [this](wxSpinDoubleEvent&) {
            // The print size goes straight into the settings without a rebuild, and ApplyOptions
            // does not copy it.
            chartView->chartSettings.printWidthCm = printWidthSpin->GetValue();
            chartView->chartSettings.printHeightCm = printHeightSpin->GetValue();
        });
    // Reached by code before the page ever showed it, the strip takes its size now.
    optionsPanel->InvalidateBestSize();
    // The settings may have changed since the program started, for example by zooming while the
    // strip was folded, so they are read now that all controls exist.
    LoadOptions();
}

// Creates the list and its copy button inside statisticsSizer_, which has held their place in the
// layout since the constructor.
void wxPanelGraph::MakeStatistics()
{
    statisticsList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 110)),
                                    wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "ID_LISTCTRL1");
    // The order matters, because UpdateStatistics writes by column number: the name in 0, the
    // points in 1, the window's figures in 2 to 8 and a trend's own figures in 9 to 14.
    const wxString headings[] = {_("Series"),       _("Points"),     _("First"), _("Last"),          _("Lowest"),
                                 _("on"),           _("Mean"),       _("Highest"), _("on"),
                                 _("Trend/decade"), _("95 % from"),  _("to"),    _("p"),             _("Least squares"),
                                 _("Years")};
    // The comparison uses the same translation as the list above, so the names are aligned left in
    // any language and the numbers right.
    for (const wxString& heading : headings)
        statisticsList->AppendColumn(heading, heading == _("Series") ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT);
    statisticsCopyButton = new wxButton(this, wxID_ANY, _("Copy"), wxDefaultPosition, wxDefaultSize, 0,
                                        wxDefaultValidator, "ID_BUTTON3");
    statisticsCopyButton->SetToolTip(_("Copy the numbers of the visible time window as tab-separated text"));
    statisticsSizer_->Add(statisticsList, 1, wxEXPAND);
    statisticsSizer_->Add(statisticsCopyButton, 0, wxLEFT | wxALIGN_TOP, 5);

    statisticsCopyButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyStatisticsToClipboard(); });
    // Keyboard order as on screen: after the chart, before nothing else of the page.
    statisticsList->MoveAfterInTabOrder(chartView);
    statisticsCopyButton->MoveAfterInTabOrder(statisticsList);
    // New windows start visible, so the sizer has to follow the switch; otherwise a list made
    // while folded would appear on the page.
    GetSizer()->Show(statisticsSizer_, statisticsToggle->GetValue(), true);
    UpdateStatistics();
}

void wxPanelGraph::ShowOptions(bool show)
{
    // The controls are made before the panel is shown, and folding never makes them.
    if (show)
        options_.Make();
    // SetValue sends no toggle event, so this cannot call itself. It matters when code unfolds the
    // strip and the switch was not clicked.
    optionsToggle->SetValue(show);
    optionsPanel->Show(show);
    Layout();
}

void wxPanelGraph::ShowStatistics(bool show)
{
    // When code calls this, MakeStatistics still sees the switch's old state; the Show below then
    // sets the right one.
    if (show)
        statistics_.Make();
    statisticsToggle->SetValue(show);
    GetSizer()->Show(statisticsSizer_, show, true);
    Layout();
}

wxPanelGraph::~wxPanelGraph()
{
    // The registry must not go on notifying a panel that is gone.
    DataSources::Get().RemoveListener(this);
}

// Copies the controls into the settings and redraws. The controls must exist, which holds for the
// callers because they run from events of those controls. Title and print size are not included;
// they have handlers of their own.
void wxPanelGraph::ApplyOptions()
{
    ChartSettings& settings = chartView->chartSettings;
    settings.xLabelCount = xLabelsSpin->GetValue();
    settings.yLabelCount = yLabelsSpin->GetValue();
    settings.lineWidth = lineWidthSpin->GetValue();
    // While lowLimitAtStart_ is set, the picker shows the first day of the data although the limit
    // is still 1 January 1900. With data from March 1950, a click on a spin control would
    // otherwise turn the untouched limit into that day in 1950.
    if (!dateLowCheck->GetValue())
        settings.dateLow = -1.0;
    else if (lowLimitAtStart_)
        settings.dateLow = ChartSettings().dateLow;
    else
        settings.dateLow = JulianDayOfPicked(*dateLowPicker);
    settings.dateHigh = dateHighCheck->GetValue() ? JulianDayOfPicked(*dateHighPicker) : -1.0;
    settings.showDays = daysCheck->GetValue();
    settings.showSymbols = symbolsCheck->GetValue();
    // An unticked box stores the mark for no limit, while the spin control keeps its number for
    // the next time it is ticked.
    settings.valueLow =
        valueLowCheck->GetValue() ? static_cast<double>(valueLowSpin->GetValue()) : kNoValueLimit;
    settings.valueHigh =
        valueHighCheck->GetValue() ? static_cast<double>(valueHighSpin->GetValue()) : kNoValueLimit;
    chartView->RebuildChart();
    UpdateStatistics();
}

void wxPanelGraph::LoadOptions()
{
    // Folded and never made, the controls take the options when they are made.
    if (!options_.Made())
        return;
    // Setting these controls from code sends none of the change events handled here, so loading
    // does not lead back into ApplyOptions.
    const ChartSettings& settings = chartView->chartSettings;
    xLabelsSpin->SetValue(settings.xLabelCount);
    yLabelsSpin->SetValue(settings.yLabelCount);
    lineWidthSpin->SetValue(settings.lineWidth);

    dateLowCheck->SetValue(settings.dateLow > 0);
    dateLowPicker->Enable(settings.dateLow > 0);
    // Cleared first; ShowLowLimitDefault sets it again if the limit is the untouched default. A
    // limit that came from zooming thus counts as the user's own.
    lowLimitAtStart_ = false;
    if (settings.dateLow > 0)
        dateLowPicker->SetValue(DateOfJulianDay(settings.dateLow));
    ShowLowLimitDefault();
    dateHighCheck->SetValue(settings.dateHigh > 0);
    dateHighPicker->Enable(settings.dateHigh > 0);
    // With the limit off the picker keeps its last date, which is then offered again when the box
    // is ticked.
    if (settings.dateHigh > 0)
        dateHighPicker->SetValue(DateOfJulianDay(settings.dateHigh));

    daysCheck->SetValue(settings.showDays);
    symbolsCheck->SetValue(settings.showSymbols);

    // ChangeValue, unlike SetValue, sends no text event.
    titleText->ChangeValue(wxString::FromUTF8(settings.title));
    printWidthSpin->SetValue(settings.printWidthCm);
    printHeightSpin->SetValue(settings.printHeightCm);

    valueLowCheck->SetValue(settings.valueLow > kNoValueLimit);
    valueLowSpin->Enable(settings.valueLow > kNoValueLimit);
    // The control holds whole numbers, so the fraction is cut off towards zero: 12.7 shows as 12
    // and -12.7 as -12.
    if (settings.valueLow > kNoValueLimit)
        valueLowSpin->SetValue(static_cast<int>(std::trunc(settings.valueLow)));
    valueHighCheck->SetValue(settings.valueHigh > kNoValueLimit);
    valueHighSpin->Enable(settings.valueHigh > kNoValueLimit);
    if (settings.valueHigh > kNoValueLimit)
        valueHighSpin->SetValue(static_cast<int>(std::trunc(settings.valueHigh)));
}

// Lets the picker show where the data begins while the limit itself stays at the default. The
// picker must exist: LoadOptions has made sure of that, and OnPaint calls this only while
// lowLimitAtStart_ is set, which happens here.
void wxPanelGraph::ShowLowLimitDefault()
{
    const double start = ChartSettings().dateLow;
    // Comparing doubles exactly is right here, as an untouched limit comes from the same
    // constructor and so has the same bits.
    if (chartView->chartSettings.dateLow != start)
        return;
    double first = start;
    bool any = false;
    for (const auto& series : DataSources::Get().Series())
        for (const obPoint& point : *series)
        {
            // The first series found sets the day outright. Starting the minimum from the default
            // would keep 1900 for data that begins later.
            first = any ? std::min(first, point.x) : point.x;
            any = true;
            break; // stored in increasing days
        }
    lowLimitAtStart_ = true;
    // Data from 1950 shows its first day; data from 1881 shows 1 January 1900, since the limit
    // cuts off what is older. Without data the default is shown too.
    wxDateTime shown = DateOfJulianDay(any && first > start ? first : start);
    // Setting the same date again would repaint the picker, and with it the page.
    if (!dateLowPicker->GetValue().IsSameDate(shown))
        dateLowPicker->SetValue(shown);
}

// Formats a trend's six figures in the order of list columns 9 to 14. A key without trend figures
// gives an empty vector, which callers use as the sign to write nothing.
std::vector<wxString> wxPanelGraph::TrendCells(const std::string& key)
{
    const std::optional<TrendFigures> trend = DataSources::Get().TrendFiguresOf(key);
    if (!trend)
        return {};
    // Full stops whatever the locale, as the rest of the copied numbers.
    auto signedNumber = [](double value)
    {
        const wxString text = wxString::FromCDouble(value, 2);
        // A plus is added by hand so that rising and falling trends read alike: 0.25 becomes
        // +0.25, and a negative number brings its own sign.
        return value >= 0 ? "+" + text : text;
    };
    // Three decimals would print a very small p as 0.000, so below 0.001 only the bound is given.
    // The last cell joins the years and the number of values, such as 1950-2013 (64).
    return {signedNumber(trend->slope),
            signedNumber(trend->lower),
            signedNumber(trend->upper),
            trend->p < 0.001 ? wxString("< 0.001") : wxString::FromCDouble(trend->p, 3),
            signedNumber(trend->leastSquares),
            wxString::Format("%d-%d (%d)", trend->firstYear, trend->lastYear, trend->values)};
}

void wxPanelGraph::UpdateStatistics()
{
    // Never unfolded nor reached, the list is filled when it is made.
    if (!statistics_.Made())
        return;
    zoom::Span time, values;
    // time and values are filled only if this is true, so each use below depends on it.
    bool shown = chartView->ShownWindows(time, values);
    std::vector<const obTimeSeries*> series = chartView->ShownSeries();
    // Refilling the list repaints the page, and every paint of the page comes here again.
    std::string shownNumbers = shown ? StatisticsTableText(series, time.low, time.high) : std::string();
    // Text and row count both have to match. Without a drawn chart that means an empty text and no
    // rows.
    if (shownNumbers == shownStatistics_ && statisticsList->GetItemCount() == static_cast<int>(shown ? series.size() : 0))
        return;
    shownStatistics_ = shownNumbers;
    // Holds back repainting until Thaw at the end; a return added in between would leave the list
    // frozen.
    statisticsList->Freeze();
    statisticsList->DeleteAllItems();
    if (shown)
    {
        auto date = [](double julianDay) { return wxString::FromUTF8(FormatStoredDay(julianDay, "%Y-%m-%d")); };
        auto value = [](double degrees) { return wxString::Format("%.1f", degrees); };
        long row = 0;
        for (const obTimeSeries* one : series)
        {
            WindowStatistics statistics = StatisticsOf(*one, time.low, time.high);
            // The row has to be inserted before its other cells can be set.
            statisticsList->InsertItem(row, ToDisplay(ShownName(*one)));
            statisticsList->SetItem(row, 1, wxString::Format("%zu", statistics.points));
            // A series without points in the window keeps its row, with 0 points and blank cells,
            // so that rows and shown series stay in step.
            if (statistics.points > 0)
            {
                const wxString cells[] = {date(statistics.first),    date(statistics.last),
                                          value(statistics.lowest),  date(statistics.lowestAt),
                                          value(statistics.mean),    value(statistics.highest),
                                          date(statistics.highestAt)};
                // Seven cells follow the name and the points, hence the shift by 2: cells[0] goes
                // to column 2 and cells[6] to column 8.
                for (int column = 0; column < 7; ++column)
                    statisticsList->SetItem(row, column + 2, cells[column]);
            }
            // A trend's own figures, in columns of their own.
            const std::vector<wxString> trend = TrendCells(one->key());
            // An empty vector skips the loop and leaves columns 9 to 14 blank for a series that is
            // no trend.
            for (std::size_t column = 0; column < trend.size(); ++column)
                statisticsList->SetItem(row, static_cast<long>(column) + 9, trend[column]);
            ++row;
        }
    }
    // Wide enough for the heading and for every cell.
    for (int column = 0; column < statisticsList->GetColumnCount(); ++column)
    {
        // The list sizes a column by its heading or by its cells, so both are measured and the
        // wider one stays. A heading of 60 pixels over cells of 45 ends at 60. Without rows the
        // heading alone decides.
        statisticsList->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        int heading = statisticsList->GetColumnWidth(column);
        if (statisticsList->GetItemCount() == 0)
            continue;
        statisticsList->SetColumnWidth(column, wxLIST_AUTOSIZE);
        if (statisticsList->GetColumnWidth(column) < heading)
            statisticsList->SetColumnWidth(column, heading);
    }
    // A trend's long name would push its figures out of sight: names get at most a third.
    const int most = statisticsList->GetClientSize().x / 3;
    // A list not yet laid out may have no width, and a third of nothing would hide the names. At
    // 900 pixels the limit is 300.
    if (most > 0 && statisticsList->GetColumnWidth(0) > most)
        statisticsList->SetColumnWidth(0, most);
    statisticsList->Thaw();
}

// Computes the figures anew from the chart and does not read the list, so the cut-off names and
// rounded cells there do not matter. Copies nothing when the chart shows no axes.
void wxPanelGraph::CopyStatisticsToClipboard()
{
    zoom::Span time, values;
    if (!chartView->ShownWindows(time, values))
        return;
    const std::vector<const obTimeSeries*> shown = chartView->ShownSeries();
    wxString text = ToDisplay(StatisticsTableText(shown, time.low, time.high));
    // Then the trends' figures, one line each.
    wxString trends;
    for (const obTimeSeries* one : shown)
    {
        const std::vector<wxString> cells = TrendCells(one->key());
        // Only trends get a line in the second table.
        if (cells.empty())
            continue;
        trends += ToDisplay(one->name());
        for (const wxString& cell : cells)
            trends += "\t" + cell;
        trends += "\n";
    }
    // The second table has its own heading line, set off by an empty line, and is left out when no
    // trend is shown. Its seven headings stand for the name and the six cells of TrendCells.
    if (!trends.empty())
        text += "\nTrend\tper decade\t95 % from\tto\tp\tleast squares\tyears\n" + trends;
    if (!wxTheClipboard->Open())
        return;
    // The clipboard owns the data object from here on.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// A disabled control keeps its value, so ticking the box again brings the old limit back.
void wxPanelGraph::UpdateEnabling()
{
    dateLowPicker->Enable(dateLowCheck->GetValue());
    dateHighPicker->Enable(dateHighCheck->GetValue());
    valueLowSpin->Enable(valueLowCheck->GetValue());
    valueHighSpin->Enable(valueHighCheck->GetValue());
}

// Both ways to change a date, the picker's own event and a typed text, pass through here before
// the settings change. Equal days give a difference of 0 and a high limit before the low one a
// negative number, so both are turned down.
void wxPanelGraph::CheckDateRange()
{
    // Less than a day between the limits would leave nothing to draw; the pickers keep
    // what they show and the chart stays as it is.
    if (dateLowCheck->GetValue() && dateHighCheck->GetValue() &&
        JulianDayOfPicked(*dateHighPicker) - JulianDayOfPicked(*dateLowPicker) < 1.0)
        return;
    ApplyOptions();
}

// Takes over what was typed into a picker's field. True means the text stands for the date the
// picker now has, even if nothing changed; false means there is no such field or the text could
// not be read.
bool wxPanelGraph::TakeTypedDate(wxDatePickerCtrl& picker)
{
    wxTextCtrl* field = TypingField(picker);
    if (field == nullptr)
        return false;
    const wxString typed = field->GetValue();
    const wxDateTime shown = picker.GetValue();
    // What the picker itself writes is taken as it is.
    if (shown.IsValid() && typed == shown.Format("%x"))
        return true;
    // The program's own reading of dates comes first, with the user's month names; the locale's
    // short format is tried only if that fails.
    std::optional<LocalDate> date = ParseTypedDate(typed, UserMonthNames());
    if (!date)
    {
        wxDateTime local;
        wxString::const_iterator end;
        // The whole text must be used up, or a date followed by other characters would pass. The
        // month index counts from 0, as wxDateTime does.
        if (local.ParseFormat(typed, "%x", &end) && end == typed.end())
            date = LocalDate{local.GetYear(), static_cast<int>(local.GetMonth()), local.GetDay()};
    }
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if (!date)
    {
        // The picker goes back to the date it had; the status bar says why.
        if (frame != nullptr && frame->GetStatusBar() != nullptr)
            frame->SetStatusText(wxString::Format(_("\"%s\" is not a date: type it as 2013-01-01 or as %s"), typed,
                                                  wxDateTime(1, wxDateTime::Jan, 2013).Format("%x")));
        return false;
    }
    const wxDateTime taken(static_cast<wxDateTime::wxDateTime_t>(date->day),
                           static_cast<wxDateTime::Month>(date->monthIndex), date->year);
    // The same day written in another way needs no rebuild.
    if (shown.IsValid() && taken.IsSameDate(shown))
        return true;
    // SetValue sends no date event, so the work of OnDateChange is repeated here: the default
    // state of the low limit ends and the range is checked.
    picker.SetValue(taken);
    if (&picker == dateLowPicker)
        lowLimitAtStart_ = false;
    CheckDateRange();
    return true;
}

void wxPanelGraph::TakeTitle()
{
    wxString typed = titleText->GetValue();
    // Blanks alone thus become an empty title, which stands for the program's own.
    typed.Trim(true).Trim(false);
    const std::string title = typed.utf8_string();
    // This also runs whenever the field loses the focus, so an unchanged title must not cost a
    // rebuild.
    if (title == chartView->chartSettings.title)
        return;
    chartView->chartSettings.title = title;
    // The statistics are left alone, since a title changes neither the window nor the shown
    // series.
    chartView->RebuildChart();
}

void wxPanelGraph::OnSpinChange(wxSpinEvent&)
{
    ApplyOptions();
}

void wxPanelGraph::OnCheckClick(wxCommandEvent&)
{
    // Shared by all six boxes; for the days and symbols boxes this step changes nothing.
    UpdateEnabling();
    ApplyOptions();
}

void wxPanelGraph::OnDateChange(wxDateEvent& event)
{
    // A date chosen by hand ends the default state. With the flag still set, ApplyOptions would
    // ignore the picker and store 1 January 1900.
    if (event.GetId() == ID_DATEPICKERCTRL1)
        lowLimitAtStart_ = false;
    CheckDateRange();
}

void wxPanelGraph::OnBitmapClick(wxCommandEvent&)
{
    chartView->CopyBitmapToClipboard();
}

void wxPanelGraph::OnTableClick(wxCommandEvent&)
{
    chartView->CopyTableToClipboard();
}

void wxPanelGraph::OnPaint(wxPaintEvent& event)
{
    // The chart view's own redraw reaches this panel too, as a paint of the view's area
    // alone. Rebuilding then would redraw the view again, and so on for ever; the view
    // already shows the chart of the current registry and options.
    const wxRegion& update = GetUpdateRegion();
    // An empty region does not count as an echo, so in doubt the chart is rebuilt.
    bool echoOfChartRedraw = !update.IsEmpty() && chartView->GetRect().Contains(update.GetBox());
    if (!echoOfChartRedraw)
    {
        // A paint of the page is also a moment when changes in the registry reach the chart; the
        // statistics follow because they read its axes.
        chartView->RebuildChart();
        UpdateStatistics();
        // The registry may have gained or lost series, which can move the first day that the
        // picker shows.
        if (lowLimitAtStart_)
            ShowLowLimitDefault();
    }
    // The default handling has to run as well; on Windows a paint event left unhandled that way
    // would be sent again and again.
    event.Skip();
}
