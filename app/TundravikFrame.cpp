#include "TundravikFrame.h"

#include "AboutInfo.h"
#include "AppIcons.h"
#include "DataSources.h"
#include "FileDrop.h"
#include "FilePath.h"
#include "FirstLook.h"
#include "ImportRun.h"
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

const int recentFileCount = 9;

const char* const databaseWildcard = "Climate Observations database (*.clo)|*.clo|All files (*.*)|*.*";
const char* const reportWildcard = "Obsidra XML file (*.xml)|*.xml|All files (*.*)|*.*";

/// A message about the file at `path`, titled with that path.
int ShowMessage(const wxString& text, const std::string& path, long style = wxOK | wxCENTRE)
{
    return wxMessageBox(text, FilePathText(path), style | wxICON_NONE, nullptr);
}

/// "Could not open database ", followed by the store's reason when it knows more than that
/// SQLite refused the file (a database of another kind, or one another program keeps locked).
wxString CouldNotOpenText()
{
    const std::string& reason = obFactory::instance().open_error();
    return "Could not open database " + (reason.empty() ? wxString() : "\n\n" + ToDisplay(reason));
}

/// The paths the user chose in a file dialog, none when the dialog was cancelled.
wxArrayString ChooseFiles(wxWindow* parent, const wxString& title, const wxString& defaultFile,
                          const wxString& wildcard, long style)
{
    wxFileDialog dialog(parent, title, wxEmptyString, defaultFile, wildcard, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    // GTK's dialog takes a name of its own whatever the constructor was given.
    dialog.SetName("filedlg");
    wxArrayString paths;
    if (dialog.ShowModal() == wxID_OK)
        dialog.GetPaths(paths);
    return paths;
}

/// The text field that has the keyboard, if one has.
wxTextEntry* FocusedText()
{
    return dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
}

/// Whether a new file `path` can be made: its folder exists and takes new files.
bool CanCreateIn(const std::string& path)
{
    const wxString folder = wxFileName(FilePathText(path)).GetPath();
    const wxString where = folder.empty() ? wxString(".") : folder;
    return wxFileName::DirExists(where) && wxFileName::IsDirWritable(where);
}

bool HasStations(sqlDatabase* database)
{
    std::vector<sqlRef> stations;
    return database != nullptr && obStation::select_all(database, stations) && !stations.empty();
}

wxConfig* CreateUserConfig()
{
    // ~/.config/Tundravik.conf rather than a dot file in the home folder.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // A fresh account may have no ~/.config yet, and the file configuration does not make its
    // folder: the recent-file list would be lost at exit, with an error box.
    const wxString folder = wxStandardPaths::Get().GetUserConfigDir();
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return new wxConfig("Tundravik", "Varnholt");
}

} // namespace

TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id)
    : TundravikFrame(parent, id, std::unique_ptr<wxConfig>())
{
}

TundravikFrame::TundravikFrame(wxWindow* parent, wxWindowID id, std::unique_ptr<wxConfig> givenConfig)
    : fileHistory(recentFileCount, wxID_FILE1)
{
    Create(parent, id, _("Tundravik - Norwegian climate data made easy"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE, "id");
    // Set before the bars exist: toolbar and status bar take their room out of this size.
    // On a smaller screen the window takes the screen's room instead of running off its edge.
    const int screen = wxDisplay::GetFromPoint(wxGetMousePosition());
    const wxRect room = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
    SetClientSize(std::min(1200, room.width), std::min(740, room.height));
    BuildPanelArea();
    BuildMenuBar();
    BuildStatusBar();
    BuildToolBar();
    BindCommands();
    config = givenConfig ? givenConfig.release() : CreateUserConfig();
    LoadFileHistory();
    SetIcons(MakeAppIcons());
    BuildEditCommands();
    NotifyPanels();
}

TundravikFrame::~TundravikFrame()
{
    DataSources::Get().RemoveListener(this);
    KeepWorkspace();
    fileHistory.Save(*config);
    delete config;
}

void TundravikFrame::BuildPanelArea()
{
    auto* splitter = new wxSplitterWindow(this, ID_SPLITTERWINDOW1, wxDefaultPosition, wxDefaultSize, wxSP_3D,
                                          "ID_SPLITTERWINDOW1");
    splitter->SetMinSize(wxSize(10, 10));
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
    notebook->AddPage(graphPanel, _("Chart"), false);
    notebook->AddPage(processingPanel, _("Active Data Sources"), false);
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
    fileMenu->Append(ID_MENU_IMPORT, _("Import"), importMenu, wxEmptyString);
    // Importing needs an open database; the first successful New or Open enables it for good.
    fileMenu->Enable(ID_MENU_IMPORT, false);
    fileMenu->Append(ID_MENU_EXPORT_CHART, _("Export Chart...\tCtrl+E"),
                     _("Save the chart as a PNG picture, an SVG drawing or a PDF document"));
    fileMenu->Append(ID_MENU_EXPORT_TABLE, _("Export Table...\tCtrl+Shift+E"),
                     _("Save the values on the chart as comma- or tab-separated text"));
    fileMenu->AppendSeparator();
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

    SetMenuBar(menuBar);
}

void TundravikFrame::BuildStatusBar()
{
    statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0, "ID_STATUSBAR1");
    const int widths[1] = {-1};
    const int styles[1] = {wxSB_NORMAL};
    statusBar->SetFieldsCount(1, widths);
    statusBar->SetStatusStyles(1, styles);
    SetStatusBar(statusBar);
}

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
    toolBar->Realize();
    SetToolBar(toolBar);
}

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

void TundravikFrame::LoadFileHistory()
{
    fileHistory.Load(*config);
    fileHistory.UseMenu(fileMenu);
    fileHistory.AddFilesToMenu();
}

void TundravikFrame::BuildEditCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { AskAndExportChart(this, *graphPanel->chartView); },
         ID_MENU_EXPORT_CHART);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { AskAndExportTable(this, *graphPanel->chartView); },
         ID_MENU_EXPORT_TABLE);
    // The menu's keys reach the frame before a focused text field sees them: give them back to it.
    Bind(wxEVT_MENU,
         [this](wxCommandEvent&)
         {
             if (wxTextEntry* text = FocusedText())
                 text->Copy();
             else
                 graphPanel->chartView->CopyBitmapToClipboard();
         },
         ID_MENU_COPY_CHART);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { graphPanel->chartView->CopyTableToClipboard(); },
         ID_MENU_COPY_TABLE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepHistory(false); }, wxID_UNDO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { StepHistory(true); }, wxID_REDO);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanUndo()); }, wxID_UNDO);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanRedo()); }, wxID_REDO);
    for (wxWindowID export_ : {ID_MENU_EXPORT_CHART, ID_MENU_EXPORT_TABLE, ID_MENU_COPY_CHART, ID_MENU_COPY_TABLE})
        Bind(wxEVT_UPDATE_UI,
             [this](wxUpdateUIEvent& event) { event.Enable(graphPanel->chartView->GetChart() != nullptr); },
             export_);

    AddOptionTooltips(selectPanel, graphPanel, processingPanel);
    SetDropTarget(new FileDrop([this](const std::vector<std::string>& paths) { DropFiles(paths); }));
    // Every change of the registry reaches the frame as it reaches the panels: one undo step each.
    DataSources::Get().AddListener(this);
    Bind(wxEVT_PAINT, &TundravikFrame::OnRegistryChanged, this);
    UpdateFirstLook();
}

void TundravikFrame::NotifyPanels()
{
    // The panels draw their first, empty state once the registry's events arrive.
    DataSources::Get().NotifyListeners();
}

template <class Work> void TundravikFrame::Guarded(const std::string& path, Work&& work)
{
    try
    {
        work();
    }
    catch (const std::exception& failure)
    {
        // A BEGIN or COMMIT the database refused (locked, read-only, full) or a report the
        // importer could not take apart: what was committed before stays in the file.
        ShowMessage(ToDisplay(failure.what()), path);
        selectPanel->Reload();
    }
}

void TundravikFrame::OnNewDatabase(wxCommandEvent&)
{
    const wxArrayString paths =
        ChooseFiles(this, _("New Climate Observations database"), "varnholt", databaseWildcard, wxFD_SAVE);
    if (!paths.empty())
        CreateDatabase(FilePathBytes(paths[0]));
}

void TundravikFrame::CreateDatabase(const std::string& path)
{
    Guarded(path,
            [&]
            {
                if (wxFileName::FileExists(FilePathText(path)))
                {
                    if (ShowMessage("The file already exists, overwrite? ", path, wxOK | wxCANCEL) != wxOK)
                        return;
                    KeepWorkspace();
                    obFactory::instance().close();
                    std::remove(path.c_str());
                }
                else if (!CanCreateIn(path))
                {
                    // Told before the store lets go of the current database, which stays open.
                    ShowMessage("Could not create database", path);
                    return;
                }
                KeepWorkspace();
                if (obFactory::instance().open(path) == nullptr)
                {
                    ShowMessage("Could not create database", path);
                    ShowDatabaseClosed();
                    return;
                }
                ShowDatabaseOpened(path);
            });
}

void TundravikFrame::OnOpenDatabase(wxCommandEvent&)
{
    const wxArrayString paths = ChooseFiles(this, _("Select Climate Observations database"), wxEmptyString,
                                            databaseWildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!paths.empty())
        OpenDatabase(FilePathBytes(paths[0]));
}

void TundravikFrame::OnRecentFile(wxCommandEvent& event)
{
    const wxString path = fileHistory.GetHistoryFile(static_cast<size_t>(event.GetId() - wxID_FILE1));
    if (!path.empty())
        OpenDatabase(FilePathBytes(path));
}

void TundravikFrame::OpenDatabase(const std::string& path)
{
    Guarded(path,
            [&]
            {
                if (!wxFileName::FileExists(FilePathText(path)))
                {
                    ShowMessage("The file does not exist: ", path);
                    RemoveFromHistory(path);
                    return;
                }
                // Looked at before the store lets go of the current database: a file that
                // will not open leaves that one open and on screen.
                const std::string problem = OpenProblem(path);
                if (!problem.empty())
                {
                    ShowMessage("Could not open database (" + problem + ")", path);
                    RemoveFromHistory(path);
                    return;
                }
                KeepWorkspace();
                if (obFactory::instance().open(path) == nullptr)
                {
                    ShowMessage(CouldNotOpenText(), path);
                    RemoveFromHistory(path);
                    ShowDatabaseClosed();
                    return;
                }
                ShowDatabaseOpened(path);
                RestoreWorkspace(path);
            });
}

void TundravikFrame::ShowDatabaseOpened(const std::string& path)
{
    fileHistory.AddFileToHistory(FilePathText(path));
    fileMenu->Enable(fileMenu->FindItem("Import"), true);
    SetTitle("Tundravik - " + FilePathText(path));
    selectPanel->Reload();
    databasePath = path;
    databaseHasStations = HasStations(obFactory::instance().database());
    history.Reset(DataSources::Get().Sources());
    UpdateFirstLook();
}

void TundravikFrame::ShowDatabaseClosed()
{
    // The store let go of the database it had before failing: nothing on screen may claim it.
    SetTitle(_("Tundravik - Norwegian climate data made easy"));
    selectPanel->Reload();
    DataSources::Get().Clear();
    DataSources::Get().NotifyListeners();
    databasePath.clear();
    databaseHasStations = false;
    history.Reset(DataSources::Get().Sources());
    UpdateFirstLook();
}

void TundravikFrame::RemoveFromHistory(const std::string& path)
{
    const wxString text = FilePathText(path);
    for (size_t i = 0; i < fileHistory.GetCount(); ++i)
    {
        if (fileHistory.GetHistoryFile(i) == text)
        {
            fileHistory.RemoveFileFromHistory(i);
            return;
        }
    }
}

void TundravikFrame::OnImportXml(wxCommandEvent&)
{
    const wxArrayString chosen =
        ChooseFiles(this, _("Import Obsidra XML file"), wxEmptyString, reportWildcard,
                    wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(FilePathBytes(path));
    if (!paths.empty())
        ImportReports(paths);
}

void TundravikFrame::ImportReports(const std::vector<std::string>& paths)
{
    // Reloading the selection after each report empties the registry; the chart keeps what
    // it showed, with the new values.
    const UndoHistory::Entries shown = DataSources::Get().Sources();
    ImportXmlFiles(paths);
    if (obFactory::instance().database() != nullptr)
        RestoreEntries(shown);
}

void TundravikFrame::DropFiles(const std::vector<std::string>& paths)
{
    const DroppedFiles dropped = SortDroppedFiles(paths);
    if (!dropped.database.empty())
        OpenDatabase(dropped.database);
    if (!dropped.reports.empty())
        ImportReports(dropped.reports);
}

void TundravikFrame::ImportXmlFile(const std::string& path)
{
    ImportXmlFiles({path});
}

void TundravikFrame::ImportXmlFiles(const std::vector<std::string>& paths)
{
    RunImports(this, paths,
               [this]
               {
                   selectPanel->Reload();
                   databaseHasStations = HasStations(obFactory::instance().database());
                   UpdateFirstLook();
               });
}

void TundravikFrame::OnQuit(wxCommandEvent&)
{
    Close();
}

void TundravikFrame::OnAbout(wxCommandEvent&)
{
    wxAboutBox(MakeAboutInfo(), this);
}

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

void TundravikFrame::StepHistory(bool forward)
{
    wxTextEntry* text = FocusedText();
    if (text != nullptr && (forward ? text->CanRedo() : text->CanUndo()))
        forward ? text->Redo() : text->Undo();
    else
        forward ? Redo() : Undo();
}

void TundravikFrame::Undo()
{
    if (CanUndo())
        DataSources::Get().Replace(history.Undo());
}

void TundravikFrame::Redo()
{
    if (CanRedo())
        DataSources::Get().Replace(history.Redo());
}

void TundravikFrame::OnRegistryChanged(wxPaintEvent& event)
{
    history.Observe(DataSources::Get().Sources());
    UpdateFirstLook();
    event.Skip();
}

void TundravikFrame::UpdateFirstLook()
{
    const bool open = obFactory::instance().database() != nullptr;
    graphPanel->chartView->SetEmptyText(
        FirstLookHint(open, databaseHasStations, DataSources::Get().SeriesCount() > 0));
}

void TundravikFrame::KeepWorkspace()
{
    if (databasePath.empty() || obFactory::instance().database() == nullptr)
        return;
    Workspace workspace;
    for (const auto& entry : DataSources::Get().Sources())
        workspace.entries.push_back(entry.first);
    workspace.hidden = graphPanel->chartView->GetHiddenKeys();
    workspace.settings = graphPanel->chartView->chartSettings;
    SaveWorkspace(*config, databasePath, workspace);
}

void TundravikFrame::RestoreWorkspace(const std::string& path)
{
    const std::optional<Workspace> workspace = LoadWorkspace(*config, path);
    if (!workspace)
        return;
    wxChartPanelGraph& view = *graphPanel->chartView;
    view.chartSettings = workspace->settings;
    graphPanel->LoadOptions();
    UndoHistory::Entries entries;
    for (const std::string& key : workspace->entries)
        if (const std::optional<DataSource> entry = DataSource::FromKey(key))
            entries.emplace(entry->Key(), *entry);
    const std::vector<std::string> dropped = RestoreEntries(entries);
    for (const std::string& key : workspace->hidden)
        if (DataSources::Get().Find(key) != nullptr)
            view.SetHidden(key, true);
    view.RebuildChart();
    if (!dropped.empty())
    {
        wxString note = wxString::Format(_("Left out of the chart, no longer in this database: %s"),
                                         ToDisplay(dropped.front()));
        if (dropped.size() > 1)
            note += wxString::Format(_(" and %zu more"), dropped.size() - 1);
        SetStatusText(note);
    }
}

std::vector<std::string> TundravikFrame::RestoreEntries(const UndoHistory::Entries& entries)
{
    DataSources& registry = DataSources::Get();
    std::vector<std::string> dropped;
    if (!entries.empty())
    {
        registry.Replace(entries);
        // An entry whose station or table is gone computes no series: leave it out.
        std::set<std::string> computed;
        for (const auto& series : registry.Series())
            computed.insert(series->key());
        UndoHistory::Entries kept;
        for (const auto& entry : entries)
        {
            if (computed.count(entry.first) > 0)
                kept.insert(entry);
            else
                dropped.push_back(entry.first);
        }
        if (!dropped.empty())
            registry.Replace(kept);
    }
    history.Reset(registry.Sources());
    UpdateFirstLook();
    return dropped;
}
