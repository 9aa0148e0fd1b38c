#include "TundravikFrame.h"

#include "AboutInfo.h"
#include "AppIcons.h"
#include "DataSources.h"
#include "FilePath.h"
#include "StoredText.h"
#include "obFactory.h"
#include "wxImportXml.h"
#include "wxPanelGraph.h"
#include "wxPanelProcessing.h"
#include "wxPanelSelect.h"

#include <cstdio>
#include <exception>
#include <wx/artprov.h>
#include <wx/busyinfo.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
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

/// True, once the user has been told, when the open file has stopped being a climate
/// observations database since it was opened (another program changed its tables): an import
/// would store nothing.
bool RefuseForeignDatabase(sqlDatabase& database, const std::string& path)
{
    const std::string misfit = obFactory::misfit(database);
    if (misfit.empty())
        return false;
    ShowMessage("Could not import XML, the database is not a climate observations database: " +
                    ToDisplay(misfit) + ".",
                path);
    return true;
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
    SetClientSize(1200, 740);
    BuildPanelArea();
    BuildMenuBar();
    BuildStatusBar();
    BuildToolBar();
    BindCommands();
    config = givenConfig ? givenConfig.release() : CreateUserConfig();
    LoadFileHistory();
    SetIcons(MakeAppIcons());
    NotifyPanels();
}

TundravikFrame::~TundravikFrame()
{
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
    splitter->SetSashPosition(200);
    splitter->Refresh();
}

void TundravikFrame::BuildMenuBar()
{
    auto* menuBar = new wxMenuBar();

    fileMenu = new wxMenu();
    newDatabaseItem = new wxMenuItem(fileMenu, ID_MENU_NEW_DATABASE, _("New Database..."),
                                     _("Create a new observation database"), wxITEM_NORMAL);
    fileMenu->Append(newDatabaseItem);
    openDatabaseItem = new wxMenuItem(fileMenu, ID_MENU_OPEN_DATABASE, _("Open Database..."),
                                      _("Open existing observation database"), wxITEM_NORMAL);
    fileMenu->Append(openDatabaseItem);
    fileMenu->AppendSeparator();
    importMenu = new wxMenu();
    importXmlItem =
        new wxMenuItem(importMenu, ID_MENU_IMPORT_XML, _("Obsidra XML..."), wxEmptyString, wxITEM_NORMAL);
    importMenu->Append(importXmlItem);
    fileMenu->Append(ID_MENU_IMPORT, _("Import"), importMenu, wxEmptyString);
    // Importing needs an open database; the first successful New or Open enables it for good.
    fileMenu->Enable(ID_MENU_IMPORT, false);
    fileMenu->AppendSeparator();
    fileMenu->Append(
        new wxMenuItem(fileMenu, ID_MENU_QUIT, _("Quit\tAlt-F4"), _("Quit the application"), wxITEM_NORMAL));
    menuBar->Append(fileMenu, _("&File"));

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
                    obFactory::instance().close();
                    std::remove(path.c_str());
                }
                if (obFactory::instance().open(path) == nullptr)
                {
                    ShowMessage("Could not create database", path);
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
                if (obFactory::instance().open(path) == nullptr)
                {
                    ShowMessage(CouldNotOpenText(), path);
                    RemoveFromHistory(path);
                    return;
                }
                ShowDatabaseOpened(path);
            });
}

void TundravikFrame::ShowDatabaseOpened(const std::string& path)
{
    fileHistory.AddFileToHistory(FilePathText(path));
    fileMenu->Enable(fileMenu->FindItem("Import"), true);
    SetTitle("Tundravik - " + FilePathText(path));
    selectPanel->Reload();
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
    const wxArrayString paths = ChooseFiles(this, _("Import Obsidra XML file"), wxEmptyString, reportWildcard,
                                            wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    for (const wxString& path : paths)
        ImportXmlFile(FilePathBytes(path));
}

void TundravikFrame::ImportXmlFile(const std::string& path)
{
    sqlDatabase* database = obFactory::instance().database();
    if (database == nullptr)
    {
        ShowMessage("Cannot not import XML, no database open", path);
        return;
    }
    if (RefuseForeignDatabase(*database, path))
        return;
    Guarded(path,
            [&]
            {
                wxImportXml importer;
                bool imported;
                {
                    wxBusyCursor hourglass;
                    wxBusyInfo busy("Please wait, importing " + FilePathText(path), this);
                    imported = importer.Import(database, path);
                }
                if (!imported)
                    ShowMessage("Could not import XML, " + ToDisplay(importer.GetError()), path);
                // Stations stored before a failure are there to choose as well.
                selectPanel->Reload();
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
