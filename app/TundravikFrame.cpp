/*
 * Builds the main window and writes its settings back when it is destroyed. Two of the
 * constructors find or read a configuration and delegate to the third, which makes the panels,
 * bars and commands in a fixed order. After that, control arrives in two ways: commands, bound by
 * id to handlers, and changes of the DataSources registry, which come in as paint events and feed
 * the undo history and the hint on the empty chart. The frame listens to the registry from
 * BuildEditCommands until its destructor.
 */
#include "TundravikFrame.h"
#include "FrameCommon.h"

#include "AboutInfo.h"
#include "AppIcons.h"
#include "DataSources.h"
#include "FileDrop.h"
#include "FilePath.h"
#include "FirstLook.h"
#include "ImportRun.h"
#include "MapPage.h"
#include "OpenProblem.h"
#include "Tooltips.h"
#include "ViewExport.h"
#include "Workspace.h"
#include "obStation.h"
#include "sqlDatabase.h"
#include "wxChartPanelGraph.h"
#include "StoredText.h"
#include "obFactory.h"
#include "wxPanelGraph.h"
#include "wxPanelProcessing.h"
#include "wxPanelSelect.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

// Taken in this order at start-up; handlers are bound by these values only.
const wxWindowID TundravikFrame::ID_PANEL1 = wxNewId();
const wxWindowID TundravikFrame::ID_PANEL2 = wxNewId();
const wxWindowID TundravikFrame::ID_PANEL3 = wxNewId();
const wxWindowID TundravikFrame::ID_NOTEBOOK1 = wxNewId();
const wxWindowID TundravikFrame::ID_SPLITTERWINDOW1 = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_NEW_DATABASE = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_OPEN_DATABASE = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_IMPORT_XML = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_IMPORT = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_QUIT = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_ABOUT = wxNewId();
const wxWindowID TundravikFrame::ID_STATUSBAR1 = wxNewId();
const wxWindowID TundravikFrame::ID_TOOL_NEW_DATABASE = wxNewId();
const wxWindowID TundravikFrame::ID_TOOL_OPEN_DATABASE = wxNewId();
const wxWindowID TundravikFrame::ID_TOOLBAR1 = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_EXPORT_CHART = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_EXPORT_TABLE = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_COPY_CHART = wxNewId();
const wxWindowID TundravikFrame::ID_MENU_COPY_TABLE = wxNewId();

wxBEGIN_EVENT_TABLE(TundravikFrame, wxFrame)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, TundravikFrame::OnRecentFile)
wxEND_EVENT_TABLE()

namespace
{

// Must match the event table: wxFileHistory gives entry i the id wxID_FILE1 + i, so nine entries
// use wxID_FILE1 to wxID_FILE9. A tenth would have no handler.
const int recentFileCount = 9;

std::string UserConfigPath()
{
    // ~/.config/Tundravik.conf rather than a dot file in the home folder.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // A fresh account may have no ~/.config yet, and the file configuration does not make its
    // folder: the recent-file list would be lost at exit, with an error box.
    const wxString folder = wxStandardPaths::Get().GetUserConfigDir();
    // The FULL flag makes missing parent folders as well.
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return wxFileConfig::GetLocalFileName("Tundravik").utf8_string();
}

// The name the last configuration that did not parse was kept aside as; empty when none was.
std::string& KeptAside()
{
    // Carries the name from ReadSharedConfig to the constructor that reports it. ReadSharedConfig
    // runs while the arguments of the delegated constructor are evaluated, when the frame has no
    // members yet that could hold the name. Each read overwrites it, so an earlier window's name
    // does not linger.
    static std::string name;
    return name;
}

std::unique_ptr<wxConfig> ReadSharedConfig(const std::string& path)
{
    // Before the read, so that a damaged file is already out of the way when the configuration is
    // loaded.
    KeptAside() = UserConfig::SetAsideIfDamaged(path);
    return std::unique_ptr<wxConfig>(UserConfig::Read(path).release());
}

} // namespace

TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id) : TundravikFrame(parent, id, UserConfigPath())
{
}

// This body runs only after the delegated constructor has built the whole window. The status bar
// therefore exists for the message, but configPath is still empty during every build step,
// LoadFileHistory and RestoreWindowState included.
TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id, const std::string& path)
    : TundravikFrame(parent, id, ReadSharedConfig(path))
{
    configPath = path;
    if (!KeptAside().empty())
        SetStatusText(wxString::Format(_("The settings file could not be read; it was kept as %s and "
                                         "the program starts with fresh settings"),
                                       FilePathText(KeptAside())));
}

// The order of the steps matters. BuildEditCommands uses the panels from BuildPanelArea, the
// configuration must be in place before the window state is restored from it, and NotifyPanels
// comes last, when the frame has been added as a listener.
TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id, std::unique_ptr<wxConfig> givenConfig)
    : fileHistory(recentFileCount, wxID_FILE1)
{
    Create(parent, id, _("Tundravik - Norwegian climate data made easy"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, "id");
    // Set before the bars exist: toolbar and status bar take their room out of this size.
    // On a smaller screen the window takes the screen's room instead of running off its edge.
    const int screen = wxDisplay::GetFromPoint(wxGetMousePosition());
    // FromPoint gives wxNOT_FOUND when the mouse is on no display; the first display is used then.
    // A room of 1920 by 1040 leaves the size at 1200 by 740, one of 1024 by 700 cuts it to 1024 by
    // 700.
    const wxRect room = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
    SetClientSize(std::min(1200, room.width), std::min(740, room.height));
    BuildPanelArea();
    BuildMenuBar();
    BuildStatusBar();
    BuildToolBar();
    BindCommands();
    // The frame owns the configuration through a plain pointer from here on; the destructor
    // deletes it.
    config = givenConfig.release();
    LoadFileHistory();
    SetIcons(MakeAppIcons());
    BuildEditCommands();
    BuildStartCommands();
    RestoreWindowState();
    NotifyPanels();
}

// Listening stops first, so that no registry change reaches a half-destroyed frame. Workspace and
// window state are kept next, while the panels still exist: the child windows go only in the base
// class's destructor. The configuration is deleted last because the steps before it use it.
TundravikFrame::~TundravikFrame()
{
    DataSources::Get().RemoveListener(this);
    KeepWorkspace();
    KeepWindowState();
    std::string error;
    if (configPath.empty())
        fileHistory.Save(*config);
    else
    {
        // Index 0 is the newest file, the same order as recentAtStart. Both lists are handed over
        // because other windows may have changed the shared file meanwhile, and only this window's
        // own changes should go into it.
        std::vector<wxString> recent;
        for (size_t i = 0; i < fileHistory.GetCount(); ++i)
            recent.push_back(fileHistory.GetHistoryFile(i));
        // A failure is logged and the work goes on, so a recent-file list that cannot be stored
        // does not keep the groups below from being tried.
        if (!UserConfig::KeepRecentFiles(configPath, recentAtStart, recent, recentFileCount, error))
            wxLogError("%s", FilePathText(error));
        // The window's place and the start-up choice are this window's own too.
        for (const char* group : {"Window", "Start"})
            if (!UserConfig::KeepGroup(configPath, *config, group, error))
                wxLogError("%s", FilePathText(error));
    }
    delete config;
}

void TundravikFrame::BuildPanelArea()
{
    auto* splitter = new wxSplitterWindow(this, ID_SPLITTERWINDOW1, wxDefaultPosition, wxDefaultSize, wxSP_3D,
                                          "ID_SPLITTERWINDOW1");
    splitter->SetMinSize(wxSize(10, 10));
    // A smallest pane above zero also keeps the user from dragging the sash to the edge and so
    // removing a pane.
    splitter->SetMinimumPaneSize(10);
    selectPanel = new wxPanelSelect(splitter, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                    "ID_PANEL1");
    // Its sizer asks for the panel's natural width as its least; the splitter would then keep
    // the sash right of it. The user may narrow the pane down to the splitter's smallest pane.
    selectPanel->SetMinSize(wxDefaultSize);
    notebook = new wxNotebook(splitter, ID_NOTEBOOK1, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
    graphPanel =
        new wxPanelGraph(notebook, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
    processingPanel = new wxPanelProcessing(notebook, ID_PANEL3, wxDefaultPosition, wxDefaultSize,
                                            wxTAB_TRAVERSAL, "ID_PANEL3");
    // The first page added becomes the shown one even though its select argument is false, so the
    // window starts with the chart unless the restored state says otherwise.
    notebook->AddPage(graphPanel, _("Chart"), false);
    notebook->AddPage(processingPanel, _("Active Data Sources"), false);
    AddViewPages();
    BuildMapPage();
    // The pages the window does not show at start are made when first chosen.
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                   [this](wxBookCtrlEvent& event)
                   {
                       // The cast gives null for pages of another kind, which need nothing made.
                       // MakePage is called at every change to such a page, not just the first, so
                       // it has to cope with a page already made.
                       if (auto* page = dynamic_cast<PageOnDemand*>(notebook->GetCurrentPage()))
                           page->MakePage();
                       // Lets other handlers of the page change run too.
                       event.Skip();
                   });
    // Position 0 splits in halves for the moment; the sash gets its real place right after. A
    // selection panel that wants 260 pixels puts it at 260, one that wants 150 at 200.
    splitter->SplitVertically(selectPanel, notebook, 0);
    // 200 pixels, or what the selection panel needs to show its controls whole (its check
    // boxes' captions are wider than 200 with most fonts, and GTK complains when squeezed).
    splitter->SetSashPosition(std::max(200, selectPanel->GetBestSize().x));
    splitter->Refresh();
}

void TundravikFrame::BuildMenuBar()
{
    auto* menuBar = new wxMenuBar();

    fileMenu = new wxMenu();
    // The part after the tab is the keyboard shortcut, which wxWidgets reads from the text itself.
    // A translation has to keep it for the key to work.
    newDatabaseItem = new wxMenuItem(fileMenu, ID_MENU_NEW_DATABASE, _("New Database...\tCtrl+N"),
                                     _("Create a new observation database"), wxITEM_NORMAL);
    fileMenu->Append(newDatabaseItem);
    openDatabaseItem = new wxMenuItem(fileMenu, ID_MENU_OPEN_DATABASE, _("Open Database...\tCtrl+O"),
                                      _("Open existing observation database"), wxITEM_NORMAL);
    fileMenu->Append(openDatabaseItem);
    fileMenu->AppendSeparator();
    importMenu = new wxMenu();
    importXmlItem =
        new wxMenuItem(importMenu, ID_MENU_IMPORT_XML, _("Obsidra XML...\tCtrl+I"), wxEmptyString, wxITEM_NORMAL);
    importMenu->Append(importXmlItem);
    AddOpenDataImport(importMenu);
    // The id belongs to the submenu as a whole, so enabling or disabling it covers all the import
    // entries at once.
    fileMenu->Append(ID_MENU_IMPORT, _("Import"), importMenu, wxEmptyString);
    // Importing needs an open database; the first successful New or Open enables it for good.
    fileMenu->Enable(ID_MENU_IMPORT, false);
    fileMenu->Append(ID_MENU_EXPORT_CHART, _("Export Chart...\tCtrl+E"),
                     _("Save the chart as a PNG picture, an SVG drawing or a PDF document"));
    fileMenu->Append(ID_MENU_EXPORT_TABLE, _("Export Table...\tCtrl+Shift+E"),
                     _("Save the values on the chart as comma- or tab-separated text"));
    fileMenu->AppendSeparator();
    AddDatabaseDetails(fileMenu);
    // Alt+F4 closes the window through the window manager as well.
    fileMenu->Append(
        new wxMenuItem(fileMenu, ID_MENU_QUIT, _("Quit\tCtrl+Q"), _("Quit the application"), wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));

    auto* editMenu = new wxMenu();
    editMenu->Append(wxID_UNDO, _("Undo\tCtrl+Z"), _("Undo the last change of the data sources on the chart"));
    editMenu->Append(wxID_REDO, _("Redo\tCtrl+Shift+Z"), _("Redo the change just undone"));
    editMenu->AppendSeparator();
    editMenu->Append(ID_MENU_COPY_CHART, _("Copy Chart\tCtrl+C"), _("Copy the chart as a picture"));
    editMenu->Append(ID_MENU_COPY_TABLE, _("Copy Table\tCtrl+Shift+C"),
                     _("Copy the values on the chart as a tab-separated table"));
    menuBar->Append(editMenu, _("&Edit"));

    auto* helpMenu = new wxMenu();
    helpMenu->Append(new wxMenuItem(helpMenu, ID_MENU_ABOUT, _("About Tundravik\tF1"),
                                    _("Show info about this application"), wxITEM_NORMAL));
    menuBar->Append(helpMenu, _("Help"));

    // Attached once the menus are filled; the frame then owns the bar, and the bar its menus and
    // their items.
    SetMenuBar(menuBar);
}

void TundravikFrame::BuildStatusBar()
{
    statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0, "ID_STATUSBAR1");
    // A negative width is a share of the free room, so the single field takes all of it.
    const int widths[1] = {-1};
    const int styles[1] = {wxSB_NORMAL};
    statusBar->SetFieldsCount(1, widths);
    statusBar->SetStatusStyles(1, styles);
    SetStatusBar(statusBar);
}

// Most tools reuse the id of their menu command and need no handler of their own. New and Open
// have separate tool ids, which BindCommands connects to the same handlers as the menu entries.
void TundravikFrame::BuildToolBar()
{
    toolBar = new wxToolBar(this, ID_TOOLBAR1, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxNO_BORDER, "ID_TOOLBAR1");
    newDatabaseTool = toolBar->AddTool(
        ID_TOOL_NEW_DATABASE, _("New Database"), wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR),
        wxNullBitmap, wxITEM_NORMAL, _("Create new database"), _("Create new, empty database"));
    openDatabaseTool = toolBar->AddTool(
        ID_TOOL_OPEN_DATABASE, _("Open Database"), wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR),
        wxNullBitmap, wxITEM_NORMAL, _("Open Database"), _("Open existing database"));
    toolBar->AddSeparator();
    toolBar->AddTool(ID_MENU_IMPORT_XML, _("Import"), wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR),
                     wxNullBitmap, wxITEM_NORMAL, _("Import reports (Ctrl+I)"),
                     _("Import Obsidra XML reports into the open database"));
    toolBar->AddTool(ID_MENU_EXPORT_CHART, _("Export Chart"),
                     wxArtProvider::GetBitmap(wxART_FILE_SAVE_AS, wxART_TOOLBAR), wxNullBitmap, wxITEM_NORMAL,
                     _("Export the chart (Ctrl+E)"), _("Save the chart as PNG, SVG or PDF"));
    toolBar->AddTool(ID_MENU_EXPORT_TABLE, _("Export Table"),
                     wxArtProvider::GetBitmap(wxART_REPORT_VIEW, wxART_TOOLBAR), wxNullBitmap, wxITEM_NORMAL,
                     _("Export the table (Ctrl+Shift+E)"), _("Save the values on the chart as CSV"));
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_UNDO, _("Undo"), wxArtProvider::GetBitmap(wxART_UNDO, wxART_TOOLBAR), wxNullBitmap,
                     wxITEM_NORMAL, _("Undo (Ctrl+Z)"), _("Undo the last change of the data sources on the chart"));
    toolBar->AddTool(wxID_REDO, _("Redo"), wxArtProvider::GetBitmap(wxART_REDO, wxART_TOOLBAR), wxNullBitmap,
                     wxITEM_NORMAL, _("Redo (Ctrl+Shift+Z)"), _("Redo the change just undone"));
    // Needed after the last AddTool: tools added to the bar do not show up until it is realized.
    toolBar->Realize();
    SetToolBar(toolBar);
}

// A tool click sends the same event type as a menu choice, so one kind of connection serves both.
// The Import tool shares ID_MENU_IMPORT_XML and is covered by that one line. Export, copy, undo
// and redo are bound in BuildEditCommands, the recent files in the event table.
void TundravikFrame::BindCommands()
{
    Connect(ID_MENU_NEW_DATABASE, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(TundravikFrame::OnNewDatabase));
    Connect(ID_MENU_OPEN_DATABASE, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(TundravikFrame::OnOpenDatabase));
    Connect(ID_MENU_IMPORT_XML, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(TundravikFrame::OnImportXml));
    Connect(ID_MENU_QUIT, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(TundravikFrame::OnQuit));
    Connect(ID_MENU_ABOUT, wxEVT_COMMAND_MENU_SELECTED, wxCommandEventHandler(TundravikFrame::OnAbout));
    Connect(ID_TOOL_NEW_DATABASE, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(TundravikFrame::OnNewDatabase));
    Connect(ID_TOOL_OPEN_DATABASE, wxEVT_COMMAND_MENU_SELECTED,
            wxCommandEventHandler(TundravikFrame::OnOpenDatabase));
}

// Needs the panels and runs once per frame: it binds the commands that act on the shown page and
// on the chart's entries, then ties the frame to the registry.
void TundravikFrame::BuildEditCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { AskAndExportShownChart(); },
         ID_MENU_EXPORT_CHART);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { AskAndExportShownTable(); },
         ID_MENU_EXPORT_TABLE);
    // The menu's keys reach the frame before a focused text field sees them: give them back to it.
    Bind(wxEVT_MENU,
         [this](wxCommandEvent&)
         {
             if (wxTextEntry* text = frame::FocusedText())
                 text->Copy();
             else
                 CopyShownChart();
         },
         ID_MENU_COPY_CHART);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopyShownTable(); }, ID_MENU_COPY_TABLE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepHistory(false); }, wxID_UNDO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepHistory(true); }, wxID_REDO);
    // Asked by id, so this one handler keeps the menu entry and the toolbar button in the same
    // state. The same holds for Redo below.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanUndo()); }, wxID_UNDO);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanRedo()); }, wxID_REDO);
    // The underscore is there because export is a C++ keyword.
    for (wxWindowID export_ : {ID_MENU_EXPORT_CHART, ID_MENU_EXPORT_TABLE, ID_MENU_COPY_CHART, ID_MENU_COPY_TABLE})
        Bind(wxEVT_UPDATE_UI, &TundravikFrame::UpdateExportCommand, this, export_);

    // The selection panel's controls exist by now; the other two panels get their tips from the
    // callbacks below.
    AddOptionTooltips(selectPanel, nullptr, nullptr);
    // The chart's options and the pages beside the chart are made when first shown.
    graphPanel->WhenOptionsMade([this] { AddOptionTooltips(nullptr, graphPanel, nullptr); });
    processingPanel->WhenPageMade([this] { AddOptionTooltips(nullptr, nullptr, processingPanel); });
    SetDropTarget(new FileDrop([this](const std::vector<std::string>& paths) { DropFiles(paths); }));
    // Every change of the registry reaches the frame as it reaches the panels: one undo step each.
    DataSources::Get().AddListener(this);
    // Registry news arrives as a paint event, so the handler also runs at ordinary repaints of the
    // frame and must do no harm when nothing has changed.
    Bind(wxEVT_PAINT, &TundravikFrame::OnRegistryChanged, this);
    UpdateFirstLook();
}

void TundravikFrame::NotifyPanels()
{
    // The panels draw their first, empty state once the registry's events arrive.
    DataSources::Get().NotifyListeners();
}

// Goes the same way as closing by the window manager, so the destructor gets to store the settings
// here too.
void TundravikFrame::OnQuit(wxCommandEvent&)
{
    Close();
}

void TundravikFrame::OnAbout(wxCommandEvent&)
{
    wxAboutBox(MakeAboutInfo(), this);
}

void TundravikFrame::OnRegistryChanged(wxPaintEvent& event)
{
    // The undo history learns of changes only here: it is shown the present entries after the
    // fact, whichever command or panel changed them.
    history.Observe(DataSources::Get().Sources());
    UpdateFirstLook();
    // A station whose table could not be read whole is left out of the chart; say so.
    const sqlDatabase* database = obFactory::instance().database();
    // Without an open database the message gets an empty string in place of the file name.
    for (const DataSources::ReadError& error : DataSources::Get().TakeReadErrors())
        frame::ShowMessage(ToDisplay(error.Text()), database != nullptr ? database->file_name() : std::string());
    // The handler makes no paint context of its own, so the event is passed on for the frame's
    // normal painting.
    event.Skip();
}

// Run once while the window is built and again at every registry event, since the hint depends on
// three things: whether a database is open, whether it has stations and whether the chart has
// series. It uses chartView before the chart's options are made, so the view must exist as soon as
// the panel does.
void TundravikFrame::UpdateFirstLook()
{
    const bool open = obFactory::instance().database() != nullptr;
    graphPanel->chartView->SetEmptyText(
        FirstLookHint(open, databaseHasStations, DataSources::Get().SeriesCount() > 0));
}

