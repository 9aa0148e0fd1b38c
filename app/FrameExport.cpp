// File > Export Chart and Export Table, Edit > Copy Chart and Copy Table: what the shown page
// holds, and why there is nothing when there is nothing.
#include "FrameCommon.h"

#include "Chart.h"
#include "OutputFile.h"
#include "ViewExport.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelStripes.h"
#include "wxPanelYears.h"
#include "wxPicturePanel.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace
{

/// "Nothing to export: " and `why`, its first letter made small.
std::string NothingBecause(wxString why)
{
    // Only an ordinary capitalised word is changed: "No data" becomes "no data", while a text
    // starting with two capitals, such as "XML", keeps them. The length test keeps why[1] inside
    // the string.
    if (why.length() > 1 && wxIsupper(why[0]) && !wxIsupper(why[1]))
        why[0] = wxTolower(why[0]);
    return ("Nothing to export: " + why).utf8_string();
}

} // namespace

// Gives the reason why the shown page has nothing to export, in UTF-8, and an empty string when
// there is something. The menu state, the exports and the table copy all ask here, so a command is
// greyed out for the same reason that its export would report.
std::string TundravikFrame::NothingToExport() const
{
    switch (GetShownView())
    {
    case ShownView::Stripes:
        return stripesPanel->Model().Empty()
                   ? NothingBecause(_("the stripes need annual means: add a daily or monthly entry with 12 months "
                                      "in its years."))
                   : std::string();
    case ShownView::Years:
        return yearsPanel->Model().Empty() ? NothingBecause(_("the years need a daily or monthly entry: add one."))
                                           : std::string();
    // The remaining views go on to the tests below, which first settle the map and then look at
    // the chart.
    default:
        break;
    }
    // The map counts as exportable whatever the chart holds, so this must come before the chart
    // tests.
    if (MapShown())
        return std::string();
    const wxChartPanelGraph& view = *graphPanel->chartView;
    // Without a chart, the view's own empty text is the better reason; the general wording stands
    // in when it has none.
    if (view.GetChart() == nullptr)
        return NothingBecause(view.GetEmptyText().empty() ? _("no entries on the chart: add a station on the left.")
                                                          : view.GetEmptyText());
    // A chart can exist and still have nothing to offer: a note on its plot is taken as the
    // reason.
    const wxString& note = view.GetChart()->GetPlot().GetNote();
    return note.empty() ? std::string() : NothingBecause(note);
}

// Runs for each update event of an export or copy command, so it does little when nothing has
// changed: help texts are set only if they differ from those already there.
void TundravikFrame::UpdateExportCommand(wxUpdateUIEvent& event)
{
    // A command not offered says why where its help is shown: the status bar for the menu
    // item, the tooltip for the tool.
    static const struct
    {
        wxWindowID id;
        const char* menuHelp;
        const char* shortHelp;
        const char* longHelp;
    } commands[] = {
        {ID_MENU_EXPORT_CHART, "Save the chart as a PNG picture, an SVG drawing or a PDF document",
         "Export the chart (Ctrl+E)", "Save the chart as PNG, SVG or PDF"},
        {ID_MENU_EXPORT_TABLE, "Save the values on the chart as comma- or tab-separated text",
         "Export the table (Ctrl+Shift+E)", "Save the values on the chart as CSV"},
        {ID_MENU_COPY_CHART, "Copy the chart as a picture", nullptr, nullptr},
        {ID_MENU_COPY_TABLE, "Copy the values on the chart as a tab-separated table", nullptr, nullptr},
    };
    // One answer drives both the enabled state and the help: an empty one enables the command and
    // brings back the table's texts, any other disables it and takes their place.
    const std::string nothing = NothingToExport();
    event.Enable(nothing.empty());
    for (const auto& command : commands)
    {
        if (command.id != event.GetId())
            continue;
        const wxString why = wxString::FromUTF8(nothing);
        if (wxMenuItem* item = GetMenuBar() != nullptr ? GetMenuBar()->FindItem(command.id) : nullptr)
        {
            const wxString help = nothing.empty() ? wxString(command.menuHelp) : why;
            if (item->GetHelp() != help)
                item->SetHelp(help);
        }
        wxToolBar* tools = GetToolBar();
        // The copy commands have no short help in the table, which marks them as having no tool
        // text to keep up to date.
        if (command.shortHelp != nullptr && tools != nullptr && tools->FindById(command.id) != nullptr)
        {
            const wxString shortHelp = nothing.empty() ? wxString(command.shortHelp) : why;
            // The long help is not compared on its own; it changes together with the short one, so
            // both belong in this branch.
            if (tools->GetToolShortHelp(command.id) != shortHelp)
            {
                tools->SetToolShortHelp(command.id, shortHelp);
                tools->SetToolLongHelp(command.id, nothing.empty() ? wxString(command.longHelp) : why);
            }
        }
    }
}

// Shows its own error box and returns false on failure, so a caller need not report again. `size`
// is passed on to whichever exporter fits the shown view.
bool TundravikFrame::ExportChart(const std::string& path, const ImageSize& size)
{
    std::string error = NothingToExport();
    // The exporter runs only when there is something to export, and fills `error` if it fails. The
    // box below therefore shows either the reason from NothingToExport or the exporter's own.
    if (error.empty() && (GetShownView() == ShownView::Chart ? ExportChartFile(*graphPanel->chartView, path, size, error)
                                                             : ExportShownView(path, size, error)))
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}

bool TundravikFrame::ExportTable(const std::string& path)
{
    std::string error = NothingToExport();
    bool written = false;
    // The reason is already in `error`; the empty branch only keeps the writers from running, so
    // `written` stays false.
    if (!error.empty())
        ;
    else if (GetShownView() == ShownView::Chart)
        written = ExportTableFile(*graphPanel->chartView, path, error);
    else
        written = WriteWholeFile(path, ShownTable(), error);
    if (written)
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}

void TundravikFrame::CopyShownChart()
{
    if (GetShownView() == ShownView::Chart)
    {
        graphPanel->chartView->CopyBitmapToClipboard();
        return;
    }
    wxPicturePanel* picture =
        GetShownView() == ShownView::Stripes ? stripesPanel->Picture() : yearsPanel->Picture();
    // The clipboard hands bitmaps on as PNG and gives up without a handler for it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxBitmap& shown = picture->Picture();
    // The picture is tested first, so the clipboard is not opened, and need not be closed, when
    // there is nothing to copy.
    if (!shown.IsOk() || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it must not be deleted here. It gets a
    // bitmap cut from the whole area of the shown one instead of the panel's own.
    wxTheClipboard->SetData(new wxBitmapDataObject(shown.GetSubBitmap(wxRect(shown.GetSize()))));
    wxTheClipboard->Close();
}

void TundravikFrame::CopyShownTable()
{
    if (GetShownView() == ShownView::Chart)
    {
        graphPanel->chartView->CopyTableToClipboard();
        return;
    }
    // Unlike the exports this gives up silently. The test for content comes first so that an early
    // return cannot leave the clipboard open.
    if (!NothingToExport().empty() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(ShownTable())));
    wxTheClipboard->Close();
}
