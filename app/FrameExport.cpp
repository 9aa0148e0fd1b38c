// File > Export Chart and Export Table.
#include "FrameCommon.h"

#include "OutputFile.h"
#include "ViewExport.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"

bool TundravikFrame::ExportChart(const std::string& path, const ImageSize& size)
{
    std::string error;
    if (GetShownView() == ShownView::Chart ? ExportChartFile(*graphPanel->chartView, path, size, error)
                                           : ExportShownView(path, size, error))
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}

bool TundravikFrame::ExportTable(const std::string& path)
{
    std::string error;
    bool written = false;
    if (GetShownView() == ShownView::Chart)
        written = ExportTableFile(*graphPanel->chartView, path, error);
    else if (!ShownViewHasPicture())
        error = "There is nothing to export yet: add a daily or monthly data source first.";
    else
        written = WriteWholeFile(path, ShownTable(), error);
    if (written)
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}
