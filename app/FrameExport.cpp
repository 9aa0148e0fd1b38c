// File > Export Chart and Export Table.
#include "FrameCommon.h"

#include "ViewExport.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"

bool TundravikFrame::ExportChart(const std::string& path, const ImageSize& size)
{
    std::string error;
    if (ExportChartFile(*graphPanel->chartView, path, size, error))
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}

bool TundravikFrame::ExportTable(const std::string& path)
{
    std::string error;
    if (ExportTableFile(*graphPanel->chartView, path, error))
        return true;
    wxMessageBox(ToDisplay(error), FilePathText(path), wxOK | wxCENTRE | wxICON_ERROR, nullptr);
    return false;
}
