#include "wxPanelGraph.h"

#include "DataSources.h"
#include "JulianDay.h"
#include "wxChartPanelGraph.h"

#include <cmath>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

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

    constexpr double kNoValueLimit = -1000000.0;

    double JulianDayOfPicked(const wxDatePickerCtrl& picker)
    {
        wxDateTime date = picker.GetValue();
        return JulianDayOfLocalDate(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
    }

    wxDateTime DateOfJulianDay(double julianDay)
    {
        std::tm local = LocalTimeOfStoredDay(julianDay);
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(local.tm_mday),
                          static_cast<wxDateTime::Month>(local.tm_mon), local.tm_year + 1900);
    }

    /// A column of a framed group: a caption or check box above its control.
    wxBoxSizer* Column(wxWindow * top, wxWindow * bottom)
    {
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

    optionsPanel =
        new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
    wxWindow* strip = optionsPanel;

    auto* chartOptions = new wxStaticBoxSizer(wxHORIZONTAL, strip, _("Chart Options"));
    auto* xLabelsText =
        new wxStaticText(strip, wxID_ANY, _("X labels"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    xLabelsSpin = new wxSpinCtrl(strip, ID_SPINCTRL1, "3", wxDefaultPosition, wxSize(60, -1), wxSP_ARROW_KEYS,
                                 3, 100, 3, "ID_SPINCTRL1");
    auto* yLabelsText =
        new wxStaticText(strip, wxID_ANY, _("Y labels"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    yLabelsSpin = new wxSpinCtrl(strip, ID_SPINCTRL2, "3", wxDefaultPosition, wxSize(60, -1), wxSP_ARROW_KEYS,
                                 3, 100, 3, "ID_SPINCTRL2");
    auto* lineWidthText =
        new wxStaticText(strip, wxID_ANY, _("LWidth"), wxDefaultPosition, wxDefaultSize, 0, "wxID_ANY");
    lineWidthSpin = new wxSpinCtrl(strip, ID_SPINCTRL3, "1", wxDefaultPosition, wxSize(60, -1),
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
    valueLowSpin = new wxSpinCtrl(strip, ID_SPINCTRL4, "-40", wxDefaultPosition, wxSize(70, -1),
                                  wxSP_ARROW_KEYS, -50, 50, -40, "ID_SPINCTRL4");
    valueHighCheck = new wxCheckBox(strip, ID_CHECKBOX6, _("High limit"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "ID_CHECKBOX6");
    valueHighSpin = new wxSpinCtrl(strip, ID_SPINCTRL5, "+40", wxDefaultPosition, wxSize(70, -1),
                                   wxSP_ARROW_KEYS, -50, 50, 40, "ID_SPINCTRL5");
    valueRange->Add(Column(valueLowCheck, valueLowSpin), 0, wxALIGN_BOTTOM);
    valueRange->Add(Column(valueHighCheck, valueHighSpin), 0, wxALIGN_BOTTOM);

    auto* toClipboard = new wxStaticBoxSizer(wxVERTICAL, strip, _("To Clipboard"));
    bitmapButton = new wxButton(strip, ID_BUTTON1, _("Bitmap"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_BUTTON1");
    tableButton = new wxButton(strip, ID_BUTTON2, _("XY Table"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_BUTTON2");
    toClipboard->Add(bitmapButton, 0, wxALL | wxEXPAND, 5);
    toClipboard->Add(tableButton, 0, wxALL | wxEXPAND, 5);

    auto* stripSizer = new wxBoxSizer(wxHORIZONTAL);
    for (wxSizer* group : {static_cast<wxSizer*>(chartOptions), static_cast<wxSizer*>(dateRange),
                           static_cast<wxSizer*>(valueRange), static_cast<wxSizer*>(toClipboard)})
        stripSizer->Add(group, 0, wxALL | wxALIGN_BOTTOM, 5);
    optionsPanel->SetSizer(stripSizer);
    stripSizer->Fit(optionsPanel);
    stripSizer->SetSizeHints(optionsPanel);

    chartView = new wxChartPanelGraph(this, wxID_ANY);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(optionsPanel, 0, wxALL | wxEXPAND, 5);
    panelSizer->Add(chartView, 1, wxALL | wxEXPAND, 5);
    SetSizer(panelSizer);
    panelSizer->Fit(this);
    panelSizer->SetSizeHints(this);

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

    DataSources::Get().AddListener(this);
    LoadOptions();
}

wxPanelGraph::~wxPanelGraph()
{
    DataSources::Get().RemoveListener(this);
}

void wxPanelGraph::ApplyOptions()
{
    ChartSettings& settings = chartView->chartSettings;
    settings.xLabelCount = xLabelsSpin->GetValue();
    settings.yLabelCount = yLabelsSpin->GetValue();
    settings.lineWidth = lineWidthSpin->GetValue();
    settings.dateLow = dateLowCheck->GetValue() ? JulianDayOfPicked(*dateLowPicker) : -1.0;
    settings.dateHigh = dateHighCheck->GetValue() ? JulianDayOfPicked(*dateHighPicker) : -1.0;
    settings.showDays = daysCheck->GetValue();
    settings.showSymbols = symbolsCheck->GetValue();
    settings.valueLow =
        valueLowCheck->GetValue() ? static_cast<double>(valueLowSpin->GetValue()) : kNoValueLimit;
    settings.valueHigh =
        valueHighCheck->GetValue() ? static_cast<double>(valueHighSpin->GetValue()) : kNoValueLimit;
    chartView->RebuildChart();
}

void wxPanelGraph::LoadOptions()
{
    const ChartSettings& settings = chartView->chartSettings;
    xLabelsSpin->SetValue(settings.xLabelCount);
    yLabelsSpin->SetValue(settings.yLabelCount);
    lineWidthSpin->SetValue(settings.lineWidth);

    dateLowCheck->SetValue(settings.dateLow > 0);
    dateLowPicker->Enable(settings.dateLow > 0);
    if (settings.dateLow > 0)
        dateLowPicker->SetValue(DateOfJulianDay(settings.dateLow));
    dateHighCheck->SetValue(settings.dateHigh > 0);
    dateHighPicker->Enable(settings.dateHigh > 0);
    if (settings.dateHigh > 0)
        dateHighPicker->SetValue(DateOfJulianDay(settings.dateHigh));

    daysCheck->SetValue(settings.showDays);
    symbolsCheck->SetValue(settings.showSymbols);

    valueLowCheck->SetValue(settings.valueLow > kNoValueLimit);
    valueLowSpin->Enable(settings.valueLow > kNoValueLimit);
    if (settings.valueLow > kNoValueLimit)
        valueLowSpin->SetValue(static_cast<int>(std::trunc(settings.valueLow)));
    valueHighCheck->SetValue(settings.valueHigh > kNoValueLimit);
    valueHighSpin->Enable(settings.valueHigh > kNoValueLimit);
    if (settings.valueHigh > kNoValueLimit)
        valueHighSpin->SetValue(static_cast<int>(std::trunc(settings.valueHigh)));
}

void wxPanelGraph::UpdateEnabling()
{
    dateLowPicker->Enable(dateLowCheck->GetValue());
    dateHighPicker->Enable(dateHighCheck->GetValue());
    valueLowSpin->Enable(valueLowCheck->GetValue());
    valueHighSpin->Enable(valueHighCheck->GetValue());
}

void wxPanelGraph::CheckDateRange()
{
    // Less than a day between the limits would leave nothing to draw; the pickers keep
    // what they show and the chart stays as it is.
    if (dateLowCheck->GetValue() && dateHighCheck->GetValue() &&
        JulianDayOfPicked(*dateHighPicker) - JulianDayOfPicked(*dateLowPicker) < 1.0)
        return;
    ApplyOptions();
}

void wxPanelGraph::OnSpinChange(wxSpinEvent&)
{
    ApplyOptions();
}

void wxPanelGraph::OnCheckClick(wxCommandEvent&)
{
    UpdateEnabling();
    ApplyOptions();
}

void wxPanelGraph::OnDateChange(wxDateEvent&)
{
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
    bool echoOfChartRedraw = !update.IsEmpty() && chartView->GetRect().Contains(update.GetBox());
    if (!echoOfChartRedraw)
        chartView->RebuildChart();
    event.Skip();
}
