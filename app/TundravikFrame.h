#pragma once

#include "UndoHistory.h"
#include "ChartExport.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

class OpenLookAhead;
class wxMenu;
struct OpenImportOptions;
class wxMenuItem;
class wxNotebook;
class wxStatusBar;
class wxToolBar;
class wxToolBarToolBase;
class wxPanelGraph;
class wxPanelStripes;
class wxPanelYears;
class wxPanelProcessing;
class wxPanelSelect;
class MapPage;
struct ImageSize;

/// The one top-level window: menus, toolbar, status bar, the panel area and the recent-file list.
class TundravikFrame : public wxFrame
{
public:
    /// Keeps the recent-file list in the user's own configuration.
    TundravikFrame(wxWindow* parent, wxWindowID id);
    /// Keeps the recent-file list in `config` instead (tests hand in a file of their own).
    TundravikFrame(wxWindow* parent, wxWindowID id, std::unique_ptr<wxConfig> config);
    /// Keeps the recent-file list and the workspaces in the configuration file at `configPath`,
    /// which other windows may share: this one writes only what it changed.
    TundravikFrame(wxWindow* parent, wxWindowID id, const std::string& configPath);
    /// Writes the recent-file list to the configuration.
    ~TundravikFrame() override;

    /// The recently opened database files, newest first.
    wxFileHistory& GetFileHistory() { return fileHistory; }
    wxPanelSelect* GetSelectPanel() const { return selectPanel; }

    /// New Database with the path the user chose: asks before replacing an existing file,
    /// then makes the new, empty database the current one.
    void CreateDatabase(const std::string& path);
    /// Open Database, or a recent file: makes the database at `path` the current one. A look
    /// at that file begun beforehand (`lookAhead`, of the same path) is taken instead of
    /// looking again.
    void OpenDatabase(const std::string& path, OpenLookAhead* lookAhead = nullptr);
    /// Imports one report into the current database and tells the user when it failed.
    void ImportXmlFile(const std::string& path);
    /// Imports the reports one after the other behind a progress dialog, and tells what came in.
    void ImportXmlFiles(const std::vector<std::string>& paths);
    /// Imports reports one after the other as File > Import does, with one message per
    /// report that failed; the chart keeps its entries, now with the new values.
    void ImportReports(const std::vector<std::string>& paths);
    /// Files dropped on the window: a database among them is opened, the others imported.
    void DropFiles(const std::vector<std::string>& paths);

    /// File > Export Chart with the path and size chosen; false, with a message shown, on failure.
    bool ExportChart(const std::string& path, const ImageSize& size);
    /// File > Export Table with the path chosen; false, with a message shown, on failure.
    bool ExportTable(const std::string& path);

    /// Edit > Undo and Redo of the chart's entries.
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }
    void Undo();
    void Redo();

    wxPanelGraph* GetGraphPanel() const { return graphPanel; }
    /// The "Active Data Sources" page (its controls are made when first shown or reached).
    wxPanelProcessing* GetProcessingPanel() const { return processingPanel; }
    MapPage* GetMapPage() const { return mapPage; }
    /// Whether the last database opens at start (on unless the user turned it off).
    bool OpensLastDatabase() const;
    void SetOpensLastDatabase(bool open);
    /// The most recent file when it is to open at start and is still there; empty otherwise.
    std::string LastDatabaseToOpen() const;
    wxPanelStripes* GetStripesPanel() const { return stripesPanel; }
    wxPanelYears* GetYearsPanel() const { return yearsPanel; }

    /// The view on the notebook's shown page; Export Chart and Export Table write it.
    enum class ShownView
    {
        Chart,
        Stripes,
        Years,
    };
    ShownView GetShownView() const;
    void ShowView(ShownView view);
    /// Why Export and Copy are not offered for the shown page ("Nothing to export: every
    /// series is hidden ..."); empty when they are.
    std::string NothingToExport() const;
    /// What File > Database Details says of the open database: its file and size, its
    /// stations, and the time zone its dates are in beside the computer's. Empty when none is open.
    std::string DatabaseDetails() const;
    void ShowDatabaseDetails();

    static const wxWindowID ID_PANEL1;
    static const wxWindowID ID_PANEL2;
    static const wxWindowID ID_PANEL3;
    static const wxWindowID ID_NOTEBOOK1;
    static const wxWindowID ID_SPLITTERWINDOW1;
    static const wxWindowID ID_MENU_NEW_DATABASE;
    static const wxWindowID ID_MENU_OPEN_DATABASE;
    static const wxWindowID ID_MENU_IMPORT_XML;
    static const wxWindowID ID_MENU_IMPORT;
    static const wxWindowID ID_MENU_QUIT;
    static const wxWindowID ID_MENU_ABOUT;
    static const wxWindowID ID_STATUSBAR1;
    static const wxWindowID ID_TOOL_NEW_DATABASE;
    static const wxWindowID ID_TOOL_OPEN_DATABASE;
    static const wxWindowID ID_TOOLBAR1;
    static const wxWindowID ID_MENU_EXPORT_CHART;
    static const wxWindowID ID_MENU_EXPORT_TABLE;
    static const wxWindowID ID_MENU_COPY_CHART;
    static const wxWindowID ID_MENU_COPY_TABLE;
    static const wxWindowID ID_MENU_OPEN_LAST;
    static const wxWindowID ID_MENU_DATABASE_DETAILS;

private:
    void BuildPanelArea();
    /// The "Map" page beside "Chart", wired to the selection panel.
    void BuildMapPage();
    /// True while the "Map" page is the one shown.
    bool MapShown() const;
    void BuildMenuBar();
    void BuildStatusBar();
    void BuildToolBar();
    void BindCommands();
    void LoadFileHistory();
    void NotifyPanels();
    void BuildEditCommands();
    void AddViewPages();
    ImageDrawing ShownDrawing() const;
    std::string ShownTable() const;
    bool ShownViewHasPicture() const;
    bool ExportShownView(const std::string& path, const ImageSize& size, std::string& error) const;
    void AskAndExportShownChart();
    void AskAndExportShownTable();
    /// Enables an Export or Copy command when the shown page has something, and says why not in its help.
    void UpdateExportCommand(wxUpdateUIEvent& event);
    /// Edit > Copy Chart and Copy Table: the picture and the table of the shown page.
    void CopyShownChart();
    void CopyShownTable();

    /// The chart's entries and options of the current database, into the configuration.
    void KeepWorkspace();
    /// Brings back what was on the chart when the database at `path` was last open.
    void RestoreWorkspace(const std::string& path);
    /// Puts `entries` back into the registry, dropping those without values any more, and
    /// starts a new undo history from what is left. Returns the dropped keys.
    std::vector<std::string> RestoreEntries(const UndoHistory::Entries& entries);
    void UpdateFirstLook();
    /// Undo (or, `forward`, Redo) of the text field that has the keyboard if it can, else of
    /// the chart's entries.
    void StepHistory(bool forward);
    void OnRegistryChanged(wxPaintEvent& event);

    /// After a successful New or Open: the database at `path` is the current one.
    void ShowDatabaseOpened(const std::string& path);
    /// After the store let go of the current database without opening another.
    void ShowDatabaseClosed();
    /// The window's size, position, pane width and page as the configuration keeps them, and
    /// the keyboard in the selection.
    void RestoreWindowState();
    void KeepWindowState();
    /// The File menu's switch for opening the last database at start.
    void BuildStartCommands();
    /// The chart of a database just opened, made or closed: the whole data, no limits or zoom.
    void StartWithWholeData();
    void RemoveFromHistory(const std::string& path);
    /// Runs one command's work; an exception that gets this far is shown, titled with
    /// `path`, and the selection panel starts over, instead of ending the program.
    template <class Work> void Guarded(const std::string& path, Work&& work);

    void OnNewDatabase(wxCommandEvent& event);
    void OnOpenDatabase(wxCommandEvent& event);
    void OnImportXml(wxCommandEvent& event);
    /// File > Import's entries for open data and for tables, with their handlers (FrameImport.cpp).
    void AddOpenDataImport(wxMenu* menu);
    /// File > Database Details, offered while a database is open.
    void AddDatabaseDetails(wxMenu* menu);
    void OnImportOpenData(wxCommandEvent& event);
    void OnImportTable(wxCommandEvent& event);

public:
    /// Imports files of any format with `options`, as the open-data and table commands do once
    /// the files and choices are made.
    void ImportOpenData(const std::vector<std::string>& paths, const OpenImportOptions& options);

private:
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);

    wxPanelProcessing* processingPanel = nullptr;
    wxPanelGraph* graphPanel = nullptr;
    MapPage* mapPage = nullptr;
    wxPanelStripes* stripesPanel = nullptr;
    wxPanelYears* yearsPanel = nullptr;
    wxMenuItem* newDatabaseItem = nullptr;
    wxToolBar* toolBar = nullptr;
    wxNotebook* notebook = nullptr;
    wxMenu* importMenu = nullptr;
    wxMenuItem* importXmlItem = nullptr;
    wxMenu* fileMenu = nullptr;
    wxToolBarToolBase* newDatabaseTool = nullptr;
    wxPanelSelect* selectPanel = nullptr;
    wxStatusBar* statusBar = nullptr;
    wxToolBarToolBase* openDatabaseTool = nullptr;
    wxMenuItem* openDatabaseItem = nullptr;
    wxConfig* config = nullptr;
    wxFileHistory fileHistory;
    /// The shared configuration file, empty for a configuration handed in whole.
    std::string configPath;
    /// The recent-file list as this window read it at start, newest first.
    std::vector<wxString> recentAtStart;

    UndoHistory history;
    /// The current database's path, empty while none is open.
    std::string databasePath;
    bool databaseHasStations = false;

    wxDECLARE_EVENT_TABLE();
};
