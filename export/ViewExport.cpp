/*
 * Writes what a view shows to a file the user picks: a chart as a picture, its series as a table,
 * or a drawing or text handed in by the caller. The AskAndExport functions run the dialogs:
 * AskPath gives the path, picture exports then get a size from AskSize, and cancelling either one
 * ends the export with nothing written. The path goes on to an Export function that shows no
 * dialog, or for ready text straight to WriteWholeFile. Failures come back as false with the
 * reason in `error`, which ShowFailure displays.
 */
#include "ViewExport.h"

#include "CsvExport.h"
#include "ExportName.h"
#include "FilePath.h"
#include "OutputFile.h"
#include "StoredText.h"
#include "wxChartPanelGraph.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

namespace
{

// The file types must stand in the same order as in kChartExtensions, and those of kTableWildcard
// as in kTableExtensions: AskPath uses the index of the chosen type to pick the extension.
const char* const kChartWildcard =
    "PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf";
const char* const kTableWildcard =
    "Comma-separated values (*.csv)|*.csv|Tab-separated table (*.tsv)|*.tsv";
const char* const kChartExtensions[] = {".png", ".svg", ".pdf"};
const char* const kTableExtensions[] = {".csv", ".tsv"};

// Compares without regard to ASCII case by lowering its own copy of `text`, so "Plot.PNG" ends
// with ".png". `ending` is not lowered and has to be given in lower case.
bool EndsWith(std::string text, const std::string& ending)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

/// The chosen path, with the extension of the chosen file type added when it has none of
/// the offered ones; empty when the dialog was cancelled.
template <std::size_t N>
std::string AskPath(wxWindow* parent, const wxString& title, const wxString& wildcard,
                    const char* const (&extensions)[N], const std::string& suggested = std::string())
{
    // The suggestion carries the first extension, which belongs to the file type the dialog starts
    // with. Without a suggestion the name field is left empty.
    wxFileDialog dialog(parent, title, wxEmptyString,
                        suggested.empty() ? wxString() : wxString::FromUTF8(suggested + extensions[0]), wildcard,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.SetName("filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return std::string();
    std::string path = FilePathBytes(dialog.GetPath());
    // A typed extension wins over the chosen file type: "plot.svg" stays as it is even while PNG
    // is selected.
    for (const char* extension : extensions)
        if (EndsWith(path, extension))
            return path;
    // The clamp keeps the index inside `extensions` whatever the dialog reports. With the chart
    // types and index 1, "plot" becomes "plot.svg"; "plot.v2" becomes "plot.v2.svg", since ".v2"
    // is not an offered ending.
    const int chosen = std::clamp(dialog.GetFilterIndex(), 0, static_cast<int>(N) - 1);
    return path + extensions[chosen];
}

/// What the view shows, as a file name.
std::string SuggestedName(const wxChartPanelGraph& view)
{
    // When the view reports no shown windows, the date range of its settings names the file
    // instead. `values` is required by the call but not used here.
    zoom::Span time, values;
    if (!view.ShownWindows(time, values))
        time = zoom::Span{view.chartSettings.dateLow, view.chartSettings.dateHigh};
    return SuggestedExportName(view.ShownSeries(), time.low, time.high);
}

/// A file written is said in the status bar of the window it was asked for in.
void ConfirmWritten(wxWindow* parent, const std::string& path)
{
    // Without a parent, or when its top-level window is a dialog or a frame with no status bar,
    // the message is dropped silently.
    if (auto* frame = dynamic_cast<wxFrame*>(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr))
        if (frame->GetStatusBar() != nullptr)
            frame->SetStatusText(_("Wrote ") + FilePathText(path));
}

/// The size a chart is exported at: as on screen or as set for print; none when cancelled.
std::optional<ImageSize> AskSize(wxWindow* parent, const ImageSize& onScreen, const ImageSize& print)
{
    ChartSizeDialog dialog(parent, onScreen, print);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.Chosen();
}

// The path becomes the title of the box and the reason its text.
void ShowFailure(const std::string& error, const std::string& path)
{
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
}

} // namespace

ImageSize PrintSize(const ChartSettings& settings)
{
    return ImageSize::ForPaper(settings.printWidthCm, settings.printHeightCm);
}

wxString PrintChoiceText(const ImageSize& print)
{
    // Widths and heights are taken as 96 units to the inch of 2.54 cm, whatever the dpi. The
    // result is rounded to one decimal: 600 units are 15.875 cm and show as 15.9.
    const double cmPerPixel = 2.54 / 96.0;
    return wxString::Format(_("For print: %s x %s cm at %d dpi (set in the chart options)"),
                            wxString::FromCDouble(std::round(print.width * cmPerPixel * 10) / 10),
                            wxString::FromCDouble(std::round(print.height * cmPerPixel * 10) / 10),
                            static_cast<int>(std::lround(print.dpi)));
}

// Two choices as radio buttons: a list box of two rows leaves GTK no room for its scrollbar,
// which it says on standard error each time the dialog shows.
ChartSizeDialog::ChartSizeDialog(wxWindow* parent, const ImageSize& onScreen, const ImageSize& print)
    : wxDialog(parent, wxID_ANY, _("Export Chart"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "chartsizedlg"),
      onScreen_(onScreen), print_(print)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, _("Size of the chart")), 0, wxALL, 10);
    // wxRB_GROUP starts the group and the next button joins it by leaving the flag out, so
    // choosing one clears the other. Chosen relies on this when it asks the print button alone.
    screenButton = new wxRadioButton(this, wxID_ANY,
                                     wxString::Format(_("As on screen: %d x %d pixels"),
                                                      static_cast<int>(onScreen.width),
                                                      static_cast<int>(onScreen.height)),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    printButton = new wxRadioButton(this, wxID_ANY, PrintChoiceText(print));
    screenButton->SetValue(true);
    sizer->Add(screenButton, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(printButton, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    // Fits the dialog to its contents, so it has to follow the last Add; centring comes after it
    // because it needs the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
}

ImageSize ChartSizeDialog::Chosen() const
{
    return printButton->GetValue() ? print_ : onScreen_;
}

ImageSize ViewImageSize(const wxChartPanelGraph& view)
{
    const wxSize size = view.GetClientSize();
    ImageSize image;
    // At least 16 units each way, so that a view with no area yet still gives a usable layout: a
    // client size of 0 x 300 becomes 16 x 300. The other fields keep their defaults.
    image.width = std::max(16, size.x);
    image.height = std::max(16, size.y);
    return image;
}

bool ExportChartFile(wxChartPanelGraph& view, const std::string& path, const ImageSize& size, std::string& error)
{
    // Checked here although AskPath has already added an extension, because callers may pass a
    // path of their own. The format is tested before the chart, so a bad ending is the error
    // reported when both are wrong.
    const std::optional<ImageFormat> format = ImageFormatOfPath(path);
    if (!format)
    {
        error = "cannot write " + path + ": give it the ending .png, .svg or .pdf";
        return false;
    }
    // The chart is dereferenced below, so a view without one must stop here.
    if (view.GetChart() == nullptr)
    {
        error = "There is no chart to export yet: add a data source first.";
        return false;
    }
    return WriteChartImage(*view.GetChart(), *format, size, path, error);
}

bool ExportTableFile(const wxChartPanelGraph& view, const std::string& path, std::string& error)
{
    const std::vector<const obTimeSeries*> series = view.ShownSeries();
    if (series.empty())
    {
        error = "There is no series on the chart to export yet: add a data source first.";
        return false;
    }
    const DateWindow window{view.chartSettings.dateLow, view.chartSettings.dateHigh};
    // A name ending in ".txt" arrives here only from callers that skip the dialog: AskPath does
    // not offer that ending and would turn "data.txt" into "data.txt.csv".
    const bool tabs = EndsWith(path, ".tsv") || EndsWith(path, ".txt");
    return WriteWholeFile(path, tabs ? TabSeparatedTable(series, window) : CsvTable(series, window), error);
}

void AskAndExportChart(wxWindow* parent, wxChartPanelGraph& view)
{
    const std::string path = AskPath(parent, _("Export Chart"), kChartWildcard, kChartExtensions, SuggestedName(view));
    if (path.empty())
        return;
    // The size on screen is read after the file dialog has closed, and the print size comes from
    // the view's current settings.
    const std::optional<ImageSize> size = AskSize(parent, ViewImageSize(view), PrintSize(view.chartSettings));
    if (!size)
        return;
    std::string error;
    if (!ExportChartFile(view, path, *size, error))
        ShowFailure(error, path);
    else
        ConfirmWritten(parent, path);
}

void AskAndExportTable(wxWindow* parent, const wxChartPanelGraph& view)
{
    const std::string path = AskPath(parent, _("Export Table"), kTableWildcard, kTableExtensions, SuggestedName(view));
    if (path.empty())
        return;
    std::string error;
    if (!ExportTableFile(view, path, error))
        ShowFailure(error, path);
    else
        ConfirmWritten(parent, path);
}

bool ExportDrawingFile(const ImageDrawing& drawing, const std::string& path, const ImageSize& size,
                       std::string& error)
{
    const std::optional<ImageFormat> format = ImageFormatOfPath(path);
    if (!format)
    {
        error = "cannot write " + path + ": give it the ending .png, .svg or .pdf";
        return false;
    }
    return WriteImage(drawing, *format, size, path, error);
}

void AskAndExportDrawing(wxWindow* parent, const ImageDrawing& drawing, const ImageSize& onScreen,
                         const ImageSize& print)
{
    // There is no view to take a name from, so the dialog opens without a suggestion.
    const std::string path = AskPath(parent, _("Export Chart"), kChartWildcard, kChartExtensions);
    if (path.empty())
        return;
    const std::optional<ImageSize> size = AskSize(parent, onScreen, print);
    if (!size)
        return;
    std::string error;
    if (!ExportDrawingFile(drawing, path, *size, error))
        ShowFailure(error, path);
    else
        ConfirmWritten(parent, path);
}

void AskAndExportText(wxWindow* parent, const std::string& table)
{
    // With a single extension the clamp in AskPath always gives index 0, so a name without ".csv"
    // gets it. The array has to match the one file type in the wildcard.
    const char* const extensions[] = {".csv"};
    const std::string path = AskPath(parent, _("Export Table"), "Comma-separated values (*.csv)|*.csv", extensions);
    if (path.empty())
        return;
    std::string error;
    if (!WriteWholeFile(path, table, error))
        ShowFailure(error, path);
}
