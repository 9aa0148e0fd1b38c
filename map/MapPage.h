#pragma once

// The "Map" page of the main window: every station with a position as a dot on the base map,
// named on hover, picked by click, Ctrl-click or a dragged box, coloured by a choice.

#include "MapDrawing.h"
#include "OnDemand.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <wx/panel.h>

class wxButton;
class wxChoice;
class wxStaticText;

class MapPage : public wxPanel, public PageOnDemand
{
public:
    /// What the page asks of the window around it; it holds no pointer to other panels.
    struct Hooks
    {
        /// The stations picked on the map, by number: the selection panel selects them.
        std::function<void(const std::vector<std::int32_t>&)> select;
        /// "Add": the stations picked are added as the station list's Add does.
        std::function<void(const std::vector<std::int32_t>&)> add;
        /// The kind and component whose entries "Colour by" reads (the selection panel's).
        std::function<std::pair<std::string, std::string>()> entryKind;
    };

    MapPage(wxWindow* parent, wxWindowID id, Hooks hooks);
    ~MapPage() override;

    /// Reads the stations of the open database again (and their colours).
    void Reload();

    /// A click at (x, y) pixels of the map: selects the station there (only it, or with
    /// `ctrl` toggles it among the selected) and hands the selection on.
    void ClickAt(double x, double y, bool ctrl);
    /// A box dragged between two corners: selects the stations inside (with `ctrl` in
    /// addition to those selected) and hands the selection on.
    void SelectBox(double x0, double y0, double x1, double y1, bool ctrl);
    /// Shows the whole map (Home).
    void ShowAll();
    /// "Add" with the stations selected on the map.
    void AddSelected();
    /// The numbers of the stations selected on the map.
    std::vector<std::int32_t> SelectedNumbers() const;

    /// "Colour by": 0 nothing, 1 length of record, 2 trend of annual means, 3 mean of annual means.
    void SetColouring(int choice);
    /// The text shown for the station under (x, y), empty away from every dot.
    std::string HoverText(double x, double y) const;
    /// Writes the map as the page shows it (PNG, SVG or PDF by the extension); false with
    /// the reason in `error`.
    bool ExportTo(const std::string& path, std::string& error) const;
    /// Asks for a file and exports the map; tells the user when that failed.
    void AskAndExport(wxWindow* parent);

    const MapScene& Scene() const
    {
        MakePage();
        return scene_;
    }
    MapViewport& Viewport()
    {
        MakePage();
        return viewport_;
    }
    wxWindow* Canvas() const;
    wxStaticText* Note() const
    {
        MakePage();
        return note_;
    }

private:
    class MapCanvas;

    /// The controls, and the stations of the open database: made when the page is first
    /// shown or reached.
    void MakeControls() override;
    void CatchUp() override { ReloadIfChanged(); }
    void ApplyChosenColouring();
    /// Puts the base map into the scene the first time it is drawn or written: reading and
    /// projecting it is left out of the program's start.
    void UseBaseMap();
    /// The line under the map: stations without position and how many are selected.
    void UpdateNote();
    void SelectionChanged();
    void OnRegistryChanged(wxPaintEvent& event);
    /// Reloads when the open database is another one or was written to since the last load.
    void ReloadIfChanged();

    Hooks hooks_;
    MapScene scene_;
    bool hasBaseMap_ = false;
    MapViewport viewport_;
    /// The whole map is shown, and stays so when the window's size changes.
    bool showingAll_ = true;
    MapCanvas* canvas_ = nullptr;
    wxChoice* colourChoice_ = nullptr;
    wxButton* addButton_ = nullptr;
    wxStaticText* note_ = nullptr;
    int withoutPosition_ = 0;
    /// Which database, and how many changes of it, the stations were read from.
    const void* loadedFrom_ = nullptr;
    std::string loadedFile_;
    long long loadedChanges_ = -1;
};
