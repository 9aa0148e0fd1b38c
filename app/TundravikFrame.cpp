#include "TundravikFrame.h"

#include "AppIcons.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>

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
    // The splitter with the selection panel and the notebook of chart options and data sources
    // goes here; until then the client area stays empty.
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
    // The panels draw their first, empty state once the data source registry tells them to.
}

void TundravikFrame::OnNewDatabase(wxCommandEvent&) {}

void TundravikFrame::OnOpenDatabase(wxCommandEvent&) {}

void TundravikFrame::OnImportXml(wxCommandEvent&) {}

void TundravikFrame::OnQuit(wxCommandEvent&)
{
    Close();
}

void TundravikFrame::OnAbout(wxCommandEvent&) {}

void TundravikFrame::OnRecentFile(wxCommandEvent&) {}
