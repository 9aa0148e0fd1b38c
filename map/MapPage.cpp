/*
 * Shows the stations on a map that can be zoomed, panned, picked from and exported. MapCanvas
 * turns mouse and keys into changes of the page's viewport, hover and selection, and paints from
 * that same scene, so each change ends in a Refresh instead of drawing directly. The controls are
 * made late: the public methods that need them call MakePage first. Notices from the data source
 * registry arrive as paint events and lead to Reload, which replaces the stations and drops the
 * selection and hover that index into them.
 */
#include "MapPage.h"

#include "BaseMap.h"
#include "DataSources.h"
#include "MapExport.h"
#include "MapStations.h"
#include "StoredText.h"
#include "obFactory.h"
#include "sqlDatabase.h"

#include <algorithm>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{

/// How near (pixels) the pointer must be to a dot to hover or pick it.
constexpr double kPickRadius = 8.0;
/// How far (pixels) the pointer moves before a press becomes a drag.
constexpr int kDragThreshold = 4;

// Loaded on the first call and then shared by all callers for the life of the program. A failed
// load warns once and is not tried again; the map is then drawn with whatever `loaded` holds.
const BaseMap& SharedBaseMap()
{
    static const BaseMap base = []
    {
        BaseMap loaded;
        std::string error;
        if (!LoadBaseMap(BaseMapPath(), loaded, error))
            wxLogWarning("The map is drawn without its base map: %s", error);
        return loaded;
    }();
    return base;
}

std::string YearsOf(const MapStation& station)
{
    if (station.firstYear == 0)
        return "no values";
    return std::to_string(station.firstYear) + "\u2013" + std::to_string(station.lastYear);
}

} // namespace

/// The drawing surface: paints the scene with cairo and turns the mouse into picks, zoom and pan.
class MapPage::MapCanvas : public wxWindow
{
public:
    explicit MapCanvas(MapPage* page)
        : wxWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS,
                   "ID_MAP_CANVAS"),
          page_(page)
    {
        // Tells wxWidgets not to erase the background before a paint. OnPaint covers the window
        // itself, so erasing would only flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetMinSize(FromDIP(wxSize(200, 200)));
        Bind(wxEVT_PAINT, &MapCanvas::OnPaint, this);
        Bind(wxEVT_SIZE, &MapCanvas::OnSize, this);
        Bind(wxEVT_LEFT_DOWN, &MapCanvas::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &MapCanvas::OnLeftUp, this);
        Bind(wxEVT_MIDDLE_DOWN, &MapCanvas::OnMiddleDown, this);
        // Only ends the pan. A middle button released is never a click, so nothing is selected
        // here.
        Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent&) { EndDrag(); });
        Bind(wxEVT_MOTION, &MapCanvas::OnMotion, this);
        Bind(wxEVT_MOUSEWHEEL, &MapCanvas::OnWheel, this);
        Bind(wxEVT_KEY_DOWN, &MapCanvas::OnKey, this);
        // The capture is already gone when this arrives, so only the mode is reset; EndDrag would
        // also deal with releasing it. wxWidgets expects every window that captures the mouse to
        // handle this event.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { mode_ = Mode::None; });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) { SetHover(-1); });
    }

private:
    // What the held button is doing. A left press starts as Press and turns into Box once it has
    // moved far enough; Shift with the left button, or the middle button, starts Pan at once.
    // Every release leads back to None.
    enum class Mode
    {
        None,
        Press, ///< left button down, not moved far yet
        Box,
        Pan,
    };

    void OnPaint(wxPaintEvent&)
    {
        // A paint handler has to create this even if it then draws nothing, or the system may keep
        // asking for the paint.
        wxPaintDC dc(this);
        // The cairo renderer is asked for by name because the native context below is a cairo_t
        // only with that renderer. The context belongs to `gc` and must not be destroyed here.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsRenderer::GetCairoRenderer()->CreateContext(dc));
        if (!gc)
            return;
        auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
        // The map is laid out in device-independent pixels.
        const double scale = GetDPIScaleFactor();
        cairo_save(cr);
        // Comes before the scaling, because the cached image is already in the window's own pixels
        // and would otherwise be enlarged twice.
        PaintBase(cr, scale);
        cairo_scale(cr, scale, scale);
        DrawStations(cr, page_->scene_, page_->viewport_);
        if (mode_ == Mode::Box)
            DrawSelectionBox(cr, start_.m_x, start_.m_y, last_.m_x, last_.m_y);
        cairo_restore(cr);
    }

    /// The base map is drawn once per zoom, pan and size into an image of the window's
    /// pixels; a hover or a pick only draws the dots over it again.
    void PaintBase(cairo_t* cr, double scale)
    {
        const MapViewport& viewport = page_->viewport_;
        // Rounded up so that the image covers a partly filled last pixel: a width of 401 at a
        // scale of 1.5 is 601.5 and gives 602.
        const int width = static_cast<int>(std::ceil(viewport.Width() * scale));
        const int height = static_cast<int>(std::ceil(viewport.Height() * scale));
        const MapPoint corner = viewport.ToPlane(0.0, 0.0);
        // The plane point at the top left corner, the metres per pixel and the size together
        // describe the view. Exact comparison of the doubles works because an unmoved viewport
        // computes the same values again. Anything else that DrawBase comes to depend on must join
        // this test, or an old image stays on the screen.
        const bool same = base_ && baseWidth_ == width && baseHeight_ == height &&
                          baseCorner_.x == corner.x && baseCorner_.y == corner.y &&
                          baseMetres_ == viewport.MetresPerPixel();
        if (!same)
        {
            base_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height)));
            // Must come before DrawBase, which draws the rings this puts into the scene. It does
            // its work on the first paint and returns at once afterwards.
            page_->UseBaseMap();
            cairo_t* image = cairo_create(base_.get());
            cairo_scale(image, scale, scale);
            DrawBase(image, page_->scene_, viewport);
            cairo_destroy(image);
            baseWidth_ = width;
            baseHeight_ = height;
            baseCorner_ = corner;
            baseMetres_ = viewport.MetresPerPixel();
        }
        cairo_set_source_surface(cr, base_.get(), 0.0, 0.0);
        cairo_paint(cr);
    }

    // Mouse positions come in the window's pixels while the viewport counts device-independent
    // ones. At a scale of 2, the point (300, 100) becomes (150, 50).
    wxPoint2DDouble Dip(const wxPoint& point) const
    {
        const double scale = GetDPIScaleFactor();
        return wxPoint2DDouble(point.x / scale, point.y / scale);
    }

    void OnSize(wxSizeEvent& event)
    {
        const wxSize size = GetClientSize();
        const double scale = GetDPIScaleFactor();
        // Until the user zooms or pans, the whole map follows the window's size.
        if (page_->showingAll_)
            page_->viewport_.ShowAll(size.x / scale, size.y / scale);
        else
            page_->viewport_.Resize(size.x / scale, size.y / scale);
        Refresh();
        event.Skip();
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        // Without the focus, the keys handled in OnKey would not reach the canvas.
        SetFocus();
        start_ = last_ = Dip(event.GetPosition());
        mode_ = event.ShiftDown() ? Mode::Pan : Mode::Press;
        // With the capture, motion and release still arrive when the pointer leaves the window
        // during a drag. Capturing a second time, when another button is already down, is an error
        // in wxWidgets, hence the test.
        if (!HasCapture())
            CaptureMouse();
    }

    void OnMiddleDown(wxMouseEvent& event)
    {
        SetFocus();
        start_ = last_ = Dip(event.GetPosition());
        mode_ = Mode::Pan;
        if (!HasCapture())
            CaptureMouse();
    }

    void OnMotion(wxMouseEvent& event)
    {
        const wxPoint2DDouble at = Dip(event.GetPosition());
        // Each axis is tested by itself and must exceed the threshold: a move of 4 pixels is still
        // a click, one of 5 starts a box. Once in Box, moving back does not turn it into a click
        // again.
        if (mode_ == Mode::Press && (std::fabs(at.m_x - start_.m_x) > kDragThreshold ||
                                     std::fabs(at.m_y - start_.m_y) > kDragThreshold))
            mode_ = Mode::Box;
        if (mode_ == Mode::Pan)
        {
            // The step since the last motion event, not since the press, because the viewport has
            // already taken the earlier steps.
            page_->viewport_.PanBy(at.m_x - last_.m_x, at.m_y - last_.m_y);
            page_->showingAll_ = false;
            Refresh();
        }
        else if (mode_ == Mode::Box)
            Refresh();
        // Updated after the pan has used the old value. It is also the moving corner of the
        // selection box: Refresh only asks for a later paint, so OnPaint sees the new corner.
        last_ = at;
        if (mode_ == Mode::None)
            SetHover(StationAt(page_->scene_.stations, page_->viewport_, at.m_x, at.m_y, kPickRadius));
    }

    void OnLeftUp(wxMouseEvent& event)
    {
        const wxPoint2DDouble at = Dip(event.GetPosition());
        // Kept because EndDrag resets mode_. It leaves start_ alone, so the box's first corner is
        // still valid below. A finished pan selects nothing.
        const Mode mode = mode_;
        EndDrag();
        if (mode == Mode::Box)
            page_->SelectBox(start_.m_x, start_.m_y, at.m_x, at.m_y, event.ControlDown());
        else if (mode == Mode::Press)
            page_->ClickAt(at.m_x, at.m_y, event.ControlDown());
    }

    void EndDrag()
    {
        mode_ = Mode::None;
        // Releasing a capture the window does not hold is an error in wxWidgets, and it may have
        // been lost during the drag.
        if (HasCapture())
            ReleaseMouse();
        Refresh();
    }

    void OnWheel(wxMouseEvent& event)
    {
        if (event.GetWheelRotation() == 0 || event.GetWheelDelta() == 0)
            return;
        const wxPoint2DDouble at = Dip(event.GetPosition());
        // May be a fraction on fine-grained wheels. One notch gives a factor of 1.25, half a notch
        // about 1.12, and a notch back 1/1.25, so that equal turns in both directions cancel out
        // unless the zoom meets its limits.
        const double notches = static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta();
        page_->viewport_.ZoomAround(std::pow(1.25, notches), at.m_x, at.m_y);
        page_->showingAll_ = false;
        Refresh();
    }

    void OnKey(wxKeyEvent& event)
    {
        MapViewport& viewport = page_->viewport_;
        switch (event.GetKeyCode())
        {
        case WXK_HOME:
            page_->ShowAll();
            break;
        case '+':
        case WXK_NUMPAD_ADD:
            // The keys have no pointer position to hold on to, so they zoom around the middle of
            // the window.
            viewport.ZoomAround(1.5, viewport.Width() / 2.0, viewport.Height() / 2.0);
            page_->showingAll_ = false;
            break;
        case '-':
        case WXK_NUMPAD_SUBTRACT:
            viewport.ZoomAround(1.0 / 1.5, viewport.Width() / 2.0, viewport.Height() / 2.0);
            page_->showingAll_ = false;
            break;
        default:
            // Keys not used here are passed on, so that their usual handling still takes place.
            event.Skip();
            return;
        }
        Refresh();
    }

    void SetHover(int index)
    {
        // Motion events come in quickly; as long as the pointer stays on the same dot, neither the
        // tooltip nor the drawing is touched.
        if (index == page_->scene_.hover)
            return;
        page_->scene_.hover = index;
        if (index >= 0)
        {
            // Asks for the text at the dot's own centre, not at the pointer, so the lookup in
            // HoverText starts at distance zero from this dot.
            const MapPoint at = page_->viewport_.ToScreen(page_->scene_.stations[static_cast<std::size_t>(index)].place);
            const wxString text = wxString::FromUTF8(page_->HoverText(at.x, at.y));
            SetToolTip(text);
            // Relies on the layout of HoverText: the first line is the name and the second the
            // number and years. They are joined into one line, and the lines after them appear
            // only in the tooltip.
            page_->note_->SetLabel(text.BeforeFirst('\n') + wxString::FromUTF8("  \u00b7  ") +
                                   text.AfterFirst('\n').BeforeFirst('\n'));
        }
        else
        {
            UnsetToolTip();
            page_->UpdateNote();
        }
        Refresh();
    }

    struct SurfaceDeleter
    {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };

    MapPage* page_;
    Mode mode_ = Mode::None;
    // The cached picture of the base map in the window's pixels, empty until the first paint. The
    // four fields after it record the view it was drawn for.
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> base_;
    int baseWidth_ = 0;
    int baseHeight_ = 0;
    MapPoint baseCorner_;
    double baseMetres_ = 0.0;
    // Where the button went down, in device-independent pixels; last_ is the pointer's latest
    // position in the same unit.
    wxPoint2DDouble start_;
    wxPoint2DDouble last_;
};

MapPage::MapPage(wxWindow* parent, wxWindowID id, Hooks hooks) : hooks_(std::move(hooks))
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL_MAP");
    DataSources::Get().AddListener(this);
    // The registry announces changes to its listeners as paint events, so the page listens to its
    // own paint event to hear of them.
    Bind(wxEVT_PAINT, &MapPage::OnRegistryChanged, this);
}

void MapPage::MakeControls()
{
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    strip->Add(new wxStaticText(this, wxID_ANY, _("Colour by:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    colourChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                 "ID_CHOICE_COLOUR");
    // The order of these entries is a contract: ApplyChosenColouring and SetColouring go by
    // position, 0 for nothing, 1 for length, 2 for trend and 3 for mean.
    colourChoice_->Append(_("Nothing"));
    colourChoice_->Append(_("Length of record"));
    colourChoice_->Append(_("Trend of annual means"));
    colourChoice_->Append(_("Mean of annual means"));
    colourChoice_->SetSelection(0);
    colourChoice_->SetToolTip(_("What the dots' colours show; trends and means are of the kind and component chosen "
                                "on the left. Stations without such a value are hollow."));
    strip->Add(colourChoice_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    addButton_ = new wxButton(this, wxID_ANY, _("Add"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "ID_BUTTON_MAP_ADD");
    addButton_->SetToolTip(_("Add the stations selected on the map to the chart, as the station list's Add does"));
    strip->Add(addButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* allButton = new wxButton(this, wxID_ANY, _("Show all"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_BUTTON_MAP_ALL");
    allButton->SetToolTip(_("Show the whole map again (Home)"));
    strip->Add(allButton, 0, wxALIGN_CENTER_VERTICAL);

    canvas_ = new MapCanvas(this);
    canvas_->SetToolTip(_("Click a station to select it, Ctrl-click for more, or drag a box around several; "
                          "wheel to zoom, Shift- or middle-drag to pan, Home for all"));
    note_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END,
                             "ID_MAP_NOTE");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(strip, 0, wxEXPAND | wxALL, 5);
    column->Add(canvas_, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    column->Add(note_, 0, wxEXPAND | wxALL, 5);
    SetSizer(column);
    // Made when first chosen: laid out in the room the notebook gives the page (before the
    // window is shown, its first size does that).
    if (wxGetTopLevelParent(this)->IsShown())
        Layout();

    colourChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetColouring(colourChoice_->GetSelection()); });
    addButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(); });
    allButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowAll(); });
    // Comes last because loading ends in ApplyChosenColouring and UpdateNote, which use the
    // choice, the canvas and the note made above.
    Reload();
}

// Puts the shared outlines into this page's scene, once. Reload replaces the stations but not the
// land, so the flag never has to be reset.
void MapPage::UseBaseMap()
{
    if (hasBaseMap_)
        return;
    scene_.SetBaseMap(SharedBaseMap());
    hasBaseMap_ = true;
}

void MapPage::ShowAll()
{
    MakePage();
    viewport_.ShowAll(viewport_.Width(), viewport_.Height());
    // From here on the map follows the window's size again, until the next zoom or pan clears the
    // flag.
    showingAll_ = true;
    canvas_->Refresh();
}

wxWindow* MapPage::Canvas() const
{
    MakePage();
    return canvas_;
}

MapPage::~MapPage()
{
    // The registry holds a plain pointer to this page, which must not stay behind once the page is
    // gone.
    DataSources::Get().RemoveListener(this);
}

void MapPage::OnRegistryChanged(wxPaintEvent& event)
{
    // The registry's notices carry identifier 0; the window's own paints are left alone, so
    // that an import in progress does not read the stations again at every repaint.
    event.Skip();
    // A page never shown reads the stations when it is made; one hidden, when next shown.
    if (event.GetId() == 0 && ReadsChangeNow(*this))
        ReloadIfChanged();
}

// Compares the connection, its file name and its count of changed rows with those noted at the
// last load. The name also catches another database opened at the same address. The count covers
// changes made through this connection only; -1 stands for no database, as no real count is
// negative.
void MapPage::ReloadIfChanged()
{
    sqlDatabase* db = obFactory::instance().database();
    const std::string file = db ? db->file_name() : std::string();
    const long long changes = db ? sqlite3_total_changes(db->handle()) : -1;
    if (db != loadedFrom_ || file != loadedFile_ || changes != loadedChanges_)
        Reload();
}

void MapPage::Reload()
{
    // A page made now reads afresh as it is made.
    if (!PageMade())
        return MakePage();
    wxBusyCursor busy;
    sqlDatabase* db = obFactory::instance().database();
    scene_.stations = LoadMapStations(db, withoutPosition_);
    // Both this and the hover hold indices into the list just replaced, so keeping them could mark
    // other stations or reach past the end.
    scene_.selected.clear();
    scene_.hover = -1;
    loadedFrom_ = db;
    loadedFile_ = db ? db->file_name() : std::string();
    loadedChanges_ = db ? sqlite3_total_changes(db->handle()) : -1;
    ApplyChosenColouring();
}

void MapPage::SetColouring(int choice)
{
    MakePage();
    // Setting the selection in code sends no choice event, so the colouring is applied explicitly
    // below, and calling this from the event's own handler does not loop.
    colourChoice_->SetSelection(choice);
    ApplyChosenColouring();
}

void MapPage::ApplyChosenColouring()
{
    // Stays as constructed when the first entry is chosen, and also for a trend or mean when no
    // entryKind hook was given.
    ColourChoice choice;
    const int chosen = colourChoice_->GetSelection();
    if (chosen == 1)
        choice.kind = ColourChoice::Kind::RecordLength;
    else if (chosen >= 2 && hooks_.entryKind)
    {
        // For MONTHLY_TEMPERATURE and TAM, position 2 asks for
        // MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND and position 3 for the same without the last
        // part. These are the forms the exporter's --colour-by takes.
        const auto [kind, component] = hooks_.entryKind();
        ColourChoice::Parse(kind + "-|-" + component + (chosen == 2 ? "-|-ANNUAL-|-TREND" : "-|-ANNUAL"), choice);
    }
    {
        wxBusyCursor busy;
        ApplyColouring(obFactory::instance().database(), choice, scene_);
    }
    UpdateNote();
}

// Rebuilds the line from the current counts, for example "3 stations have no position" and "2
// selected" with a dot between them, or an empty line when both are zero. It also replaces the
// station text that SetHover puts there.
void MapPage::UpdateNote()
{
    wxString note;
    if (withoutPosition_ == 1)
        note = _("1 station has no position");
    else if (withoutPosition_ > 1)
        note = wxString::Format(_("%d stations have no position"), withoutPosition_);
    if (!scene_.selected.empty())
        note += (note.empty() ? wxString() : wxString::FromUTF8("  \u00b7  ")) +
                wxString::Format(_("%zu selected"), scene_.selected.size());
    note_->SetLabel(note);
    canvas_->Refresh();
}

void MapPage::ClickAt(double x, double y, bool ctrl)
{
    MakePage();
    const int index = StationAt(scene_.stations, viewport_, x, y, kPickRadius);
    std::vector<int>& selected = scene_.selected;
    // Since a plain click empties the selection first, the removal below happens only with Ctrl. A
    // plain click on a selected station therefore leaves it as the only one, and one on empty sea
    // clears everything.
    if (!ctrl)
        selected.clear();
    if (index >= 0)
    {
        const auto found = std::find(selected.begin(), selected.end(), index);
        if (found != selected.end())
            selected.erase(found);
        else
            selected.push_back(index);
    }
    SelectionChanged();
}

void MapPage::SelectBox(double x0, double y0, double x1, double y1, bool ctrl)
{
    MakePage();
    std::vector<int>& selected = scene_.selected;
    if (!ctrl)
        selected.clear();
    // With Ctrl the box adds to the selection and, unlike a Ctrl-click, never removes. The search
    // keeps a station already selected from being listed twice.
    for (int index : StationsInBox(scene_.stations, viewport_, x0, y0, x1, y1))
        if (std::find(selected.begin(), selected.end(), index) == selected.end())
            selected.push_back(index);
    SelectionChanged();
}

void MapPage::SelectionChanged()
{
    const std::vector<std::int32_t> numbers = SelectedNumbers();
    // An emptied selection is not passed to the hook, so clearing the map leaves the hook's
    // receiver as it was.
    if (!numbers.empty() && hooks_.select)
        hooks_.select(numbers);
    UpdateNote();
    canvas_->Refresh();
}

// Translates indices into station numbers, in the order in which the stations were selected.
std::vector<std::int32_t> MapPage::SelectedNumbers() const
{
    MakePage();
    std::vector<std::int32_t> numbers;
    for (int index : scene_.selected)
        numbers.push_back(scene_.stations[static_cast<std::size_t>(index)].stno);
    return numbers;
}

void MapPage::AddSelected()
{
    MakePage();
    const std::vector<std::int32_t> numbers = SelectedNumbers();
    if (!numbers.empty() && hooks_.add)
        hooks_.add(numbers);
}

// Gives three lines for the station nearest to the point (name, number with years, kinds of
// values), a fourth when the dots show a value, and an empty text when no dot is near. SetHover
// splits the result at the line breaks, so the first two lines must keep their places.
std::string MapPage::HoverText(double x, double y) const
{
    MakePage();
    const int index = StationAt(scene_.stations, viewport_, x, y, kPickRadius);
    if (index < 0)
        return std::string();
    const MapStation& station = scene_.stations[static_cast<std::size_t>(index)];
    std::string kinds;
    if (station.monthly)
        kinds = "monthly";
    if (station.daily)
        kinds += kinds.empty() ? "daily" : " and daily";
    std::string text = ToDisplay(station.name).utf8_string() + "\n" + "Obsidra station " +
                       std::to_string(station.stno) + ", " + YearsOf(station) + "\n" +
                       (kinds.empty() ? std::string("no temperature values") : kinds + " temperatures");
    double value = 0.0;
    if (scene_.colouring == Colouring::Value)
    {
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.2f", station.value);
        // ColourValue decides whether the station has a figure under the current colouring; one
        // without reads "none", matching its hollow dot.
        text += "\n" + scene_.legendTitle + ": " + (scene_.ColourValue(station, value) ? figure : "none");
    }
    return text;
}

bool MapPage::ExportTo(const std::string& path, std::string& error) const
{
    MakePage();
    // Searching for either sign keeps a dot in a folder's name from counting: in "maps.v2/oslo"
    // the last hit is the slash, so there is no extension and the path is refused. "Map.PNG" gives
    // "PNG", lowered to "png" below.
    const std::string::size_type dot = path.find_last_of("./");
    std::string extension = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : std::string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes of UTF-8 names can have as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    MapFileFormat format = MapFileFormat::Png;
    if (extension == "svg")
        format = MapFileFormat::Svg;
    else if (extension == "pdf")
        format = MapFileFormat::Pdf;
    else if (extension != "png")
    {
        error = path + ": name a .png, .svg or .pdf file";
        return false;
    }
    if (hasBaseMap_)
        return WriteMapImage(scene_, viewport_, format, path, error);
    // Written before the page was ever drawn.
    MapScene scene = scene_;
    // This method is const, so the outlines go into a copy and the page's own scene keeps waiting
    // for its first paint.
    scene.SetBaseMap(SharedBaseMap());
    return WriteMapImage(scene, viewport_, format, path, error);
}

void MapPage::AskAndExport(wxWindow* parent)
{
    wxFileDialog dialog(parent, _("Export Map"), wxEmptyString, "map.png",
                        _("PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    std::string error;
    // The format follows the ending of the chosen path, not the filter picked in the dialog; a
    // path with another ending comes back as an error and is shown here.
    if (!ExportTo(dialog.GetPath().utf8_string(), error))
        wxMessageBox(wxString::FromUTF8(error), dialog.GetPath(), wxOK | wxICON_ERROR, parent);
}
