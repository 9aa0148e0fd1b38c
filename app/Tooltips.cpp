/*
 * Puts help texts on the option controls of three panels. Each panel has a table that pairs window
 * names with texts, and AddTips walks one table, looks each control up inside its panel and sets
 * the translated text. Panels and controls that do not exist yet are passed over, so the work can
 * be done again for one panel once its controls are made.
 */
#include "Tooltips.h"

#include <wx/intl.h>
#include <wx/window.h>

namespace
{

struct Tip
{
    // Unique only within one panel: ID_BUTTON1 stands in all three tables with a different text in
    // each.
    const char* name; // window name of the control within its panel
    // UTF-8, because of the degree sign, and untranslated; the translation is looked up when the
    // tip is set.
    const char* text;
};

const Tip selectTips[] = {
    {"ID_CHOICE1", "Daily or monthly temperatures"},
    {"ID_CHOICE2", "The component: mean (TAM), lowest (TAN) or highest (TAX) temperature, and their monthly "
                   "variants"},
    {"ID_CHOICE3", "Show the stations of one county"},
    {"ID_CHECKBOX1", "List only stations that have values of the chosen kind"},
    {"ID_CHECKBOX2", "A double click adds the station to the chart instead of replacing the chart"},
    {"ID_LISTBOX1", "Stations: select one and click Add, or double-click it to chart it alone"},
    {"ID_BUTTON1", "Add the selected station to the chart (Ctrl+Z undoes)"},
    {"ID_BUTTON3", "Take the selected station off the chart"},
    {"ID_BUTTON2", "Take every data source off the chart (Ctrl+Z undoes)"},
};

const Tip graphTips[] = {
    {"ID_SPINCTRL1", "How many date labels the time axis shows"},
    {"ID_SPINCTRL2", "How many value labels the value axis shows"},
    {"ID_SPINCTRL3", "Width of every line, in pixels"},
    {"ID_CHECKBOX3", "Date labels with the day (YYYY-MM-DD) instead of year and month"},
    {"ID_CHECKBOX4", "Draw a symbol at every value"},
    {"ID_CHECKBOX1", "Start the chart at the date beside"},
    {"ID_DATEPICKERCTRL1", "First day the chart shows"},
    {"ID_CHECKBOX2", "End the chart at the date beside"},
    {"ID_DATEPICKERCTRL2", "Last day the chart shows"},
    {"ID_CHECKBOX5", "Fix the bottom of the value axis"},
    {"ID_SPINCTRL4", "Lowest value on the value axis, in \u00b0C"},
    {"ID_CHECKBOX6", "Fix the top of the value axis"},
    {"ID_SPINCTRL5", "Highest value on the value axis, in \u00b0C"},
    {"ID_BUTTON1", "Copy the chart as a picture (Ctrl+C)"},
    {"ID_BUTTON2", "Copy the values as a tab-separated table (Ctrl+Shift+C)"},
};

const Tip processingTips[] = {
    {"ID_LISTBOX1", "The data sources on the chart: select one to remove it or to add its running average"},
    {"ID_BUTTON1", "Take the selected data source off the chart (Ctrl+Z undoes)"},
    {"ID_BUTTON2", "Add the running average of the selected data source over the days given"},
    {"ID_TEXTCTRL1", "Window of the running average, in days"},
    {"ID_SPINCTRL1", "Window of the running average, in years"},
    {"ID_CHOICE1", "The climate summary to add: monthly, annual or seasonal means, anomalies or a trend"},
    {"ID_SPINCTRL2", "First of the 30 years whose values make the normal of the anomalies"},
    {"ID_BUTTON3", "Add the chosen summary of each selected data source to the chart"},
    {"ID_SPINCTRL3", "How many consecutive values the running mean takes"},
};

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count to
// keep in step.
template <std::size_t N> void AddTips(wxWindow* panel, const Tip (&tips)[N])
{
    if (panel == nullptr)
        return;
    for (const Tip& tip : tips)
    {
        // Searched from the panel down, not from the whole window, since the names repeat between
        // panels. A name that is not found gives null and its row is skipped.
        wxWindow* control = panel->FindWindow(tip.name);
        if (control != nullptr && control->GetToolTipText().empty())
            control->SetToolTip(wxGetTranslation(wxString::FromUTF8(tip.text)));
    }
}

} // namespace

// Null is allowed for any panel: the frame calls this once per panel, with null for the other two.
void AddOptionTooltips(wxWindow* selectPanel, wxWindow* graphPanel, wxWindow* processingPanel)
{
    AddTips(selectPanel, selectTips);
    AddTips(graphPanel, graphTips);
    AddTips(processingPanel, processingTips);
}
