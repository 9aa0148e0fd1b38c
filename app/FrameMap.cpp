// The "Map" page: built beside "Chart" and wired to the selection panel.

#include "TundravikFrame.h"

#include "DataSources.h"
#include "MapPage.h"
#include "StoredText.h"
#include "wxPanelSelect.h"

#include <wx/choice.h>
#include <wx/notebook.h>

// Needs the notebook to hold at least one page already, as the map goes in at index 1. The hooks
// capture the frame and look up selectPanel when they run, so they act on the selection as it is
// then, not as it was at build time.
void TundravikFrame::BuildMapPage()
{
    MapPage::Hooks hooks;
    hooks.select = [this](const std::vector<std::int32_t>& numbers) { selectPanel->SelectStations(numbers); };
    hooks.add = [this](const std::vector<std::int32_t>& numbers) { selectPanel->AddStationsByNumber(numbers); };
    hooks.entryKind = [this]
    {
        // The selection panel lists the monthly kind first.
        const std::string kind =
            selectPanel->dataSourceChoice->GetSelection() == 0 ? kMonthlyTemperature : kDailyTemperature;
        const wxString component = selectPanel->componentChoice->GetStringSelection();
        // With no component chosen the string is empty, so TAM stands in.
        return std::make_pair(kind, component.empty() ? std::string("TAM") : ToStored(component));
    };
    mapPage = new MapPage(notebook, wxID_ANY, std::move(hooks));
    notebook->InsertPage(1, mapPage, _("Map"), false);
}

bool TundravikFrame::MapShown() const
{
    // Without the null test, a notebook with no current page would equal a mapPage not built yet
    // and count as shown.
    return mapPage != nullptr && notebook->GetCurrentPage() == mapPage;
}
