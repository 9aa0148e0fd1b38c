// The views beside the chart (stripes, years on one axis) and what Export writes of the one shown.
#include "FrameCommon.h"
#include "MapPage.h"

#include "StripesDrawing.h"
#include "ViewExport.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelStripes.h"
#include "wxPanelYears.h"
#include "wxPicturePanel.h"

#include <wx/notebook.h>

namespace
{

// Takes the picture's size on screen, with at least 16 pixels each way: a client area of 0 by 300
// gives 16 by 300.
ImageSize PictureSize(const wxWindow& picture)
{
    const wxSize size = picture.GetClientSize();
    ImageSize image;
    image.width = std::max(16, size.x);
    image.height = std::max(16, size.y);
    return image;
}

} // namespace

void TundravikFrame::AddViewPages()
{
    stripesPanel = new wxPanelStripes(notebook, wxID_ANY);
    yearsPanel = new wxPanelYears(notebook, wxID_ANY);
    notebook->AddPage(stripesPanel, _("Stripes"), false);
    notebook->AddPage(yearsPanel, _("Years"), false);
}

// Compares page pointers, so the order of the tabs does not matter. A page that is neither stripes
// nor years, the map included, counts as Chart, which is why AskAndExportShownChart asks MapShown
// first.
TundravikFrame::ShownView TundravikFrame::GetShownView() const
{
    const wxWindow* page = notebook->GetCurrentPage();
    if (page == stripesPanel)
        return ShownView::Stripes;
    if (page == yearsPanel)
        return ShownView::Years;
    return ShownView::Chart;
}

void TundravikFrame::ShowView(ShownView view)
{
    // The casts give the three panel types one common pointer type, which the conditional needs.
    wxWindow* page = view == ShownView::Stripes ? static_cast<wxWindow*>(stripesPanel)
                     : view == ShownView::Years ? static_cast<wxWindow*>(yearsPanel)
                                                : static_cast<wxWindow*>(graphPanel);
    notebook->SetSelection(notebook->FindPage(page));
}

// The function returned holds a pointer to the panel, not a copy of its model, so the panel must
// outlive it and the model is read at each drawing. Views other than Stripes get the years
// drawing.
ImageDrawing TundravikFrame::ShownDrawing() const
{
    if (GetShownView() == ShownView::Stripes)
    {
        const wxPanelStripes* stripes = stripesPanel;
        // Fixed here, when the drawing is made, while the years' Look() is read each time it
        // draws.
        const bool plain = stripes->Plain();
        return [stripes, plain](ChartDC& dc, const wxRect2DDouble& rect)
        { DrawStripes(dc, rect, stripes->Model(), plain); };
    }
    const wxPanelYears* years = yearsPanel;
    return [years](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, years->Model(), years->Look()); };
}

std::string TundravikFrame::ShownTable() const
{
    return GetShownView() == ShownView::Stripes ? StripesTable(stripesPanel->Model()) : YearsTable(yearsPanel->Model());
}

// Stripes and years have a picture once their model is not empty, the chart once a chart object
// exists.
bool TundravikFrame::ShownViewHasPicture() const
{
    switch (GetShownView())
    {
    case ShownView::Stripes:
        return !stripesPanel->Model().Empty();
    case ShownView::Years:
        return !yearsPanel->Model().Empty();
    default:
        return graphPanel->chartView->GetChart() != nullptr;
    }
}

// The map exports itself, and the chart has its own export. Only stripes and years go through
// ShownDrawing, with the size on screen and the print size from the chart's settings, which they
// share.
void TundravikFrame::AskAndExportShownChart()
{
    if (MapShown())
        mapPage->AskAndExport(this);
    else if (GetShownView() == ShownView::Chart)
        AskAndExportChart(this, *graphPanel->chartView);
    else
        AskAndExportDrawing(this, ShownDrawing(),
                            PictureSize(GetShownView() == ShownView::Stripes ? *stripesPanel->Picture()
                                                                             : *yearsPanel->Picture()),
                            PrintSize(graphPanel->chartView->chartSettings));
}

void TundravikFrame::AskAndExportShownTable()
{
    if (GetShownView() == ShownView::Chart)
        AskAndExportTable(this, *graphPanel->chartView);
    else
        AskAndExportText(this, ShownTable());
}

// Asks nothing of the user: with no picture it sets error and returns false before a file is
// written, otherwise the result and error come from ExportDrawingFile.
bool TundravikFrame::ExportShownView(const std::string& path, const ImageSize& size, std::string& error) const
{
    if (!ShownViewHasPicture())
    {
        error = "There is nothing to export yet: add a daily or monthly data source first.";
        return false;
    }
    return ExportDrawingFile(ShownDrawing(), path, size, error);
}
