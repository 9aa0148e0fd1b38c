#pragma once

// File > Export Chart and Export Table: what the chart view shows, written to a file.

#include "ChartExport.h"

#include <string>

#include <wx/dialog.h>
#include <wx/string.h>

class wxRadioButton;

struct ChartSettings;
class wxChartPanelGraph;
class wxWindow;

/// The size "For print" of the chart options: their width and height in centimetres at 300 dpi.
ImageSize PrintSize(const ChartSettings& settings);
/// How the export dialog offers `print`: "For print: 16 x 10 cm at 300 dpi ...".
wxString PrintChoiceText(const ImageSize& print);

/// Asks at which size a chart is exported: as on screen or for print.
class ChartSizeDialog : public wxDialog
{
public:
    ChartSizeDialog(wxWindow* parent, const ImageSize& onScreen, const ImageSize& print);
    /// The size of the chosen button.
    ImageSize Chosen() const;

    wxRadioButton* screenButton;
    wxRadioButton* printButton;

private:
    ImageSize onScreen_;
    ImageSize print_;
};

/// The size the view shows the chart at, as an export's layout.
ImageSize ViewImageSize(const wxChartPanelGraph& view);

/// Draws the view's chart into `path` (PNG, SVG or PDF by its extension) at `size`. False,
/// with the reason in `error`, when there is no chart or the file cannot be written.
bool ExportChartFile(wxChartPanelGraph& view, const std::string& path, const ImageSize& size,
                     std::string& error);

/// Writes the shown series inside the view's time window to `path`: tab-separated as the
/// clipboard table when the name ends in .tsv or .txt, comma-separated otherwise.
bool ExportTableFile(const wxChartPanelGraph& view, const std::string& path, std::string& error);

/// Asks for a file and a size and exports the chart; tells the user when that failed.
void AskAndExportChart(wxWindow* parent, wxChartPanelGraph& view);
/// Asks for a file and exports the table; tells the user when that failed.
void AskAndExportTable(wxWindow* parent, const wxChartPanelGraph& view);

/// Draws `drawing` (a view's picture) into `path`, PNG, SVG or PDF by its extension.
bool ExportDrawingFile(const ImageDrawing& drawing, const std::string& path, const ImageSize& size,
                       std::string& error);
/// Asks for a file and a size (`onScreen` or `print`) and exports a view's picture.
void AskAndExportDrawing(wxWindow* parent, const ImageDrawing& drawing, const ImageSize& onScreen,
                         const ImageSize& print = ImageSize::ForPaper());
/// Asks for a file and writes a view's table (comma-separated) to it.
void AskAndExportText(wxWindow* parent, const std::string& table);
