/*
 * Opens real main windows and compares their menus, accelerators, toolbar, status bar and
 * recent-file list with expectations written out as literals. The window's configuration normally
 * lives in a temporary directory belonging to the test, so the recent-file tests can close the
 * window and then read from disk what it left behind. Closing therefore comes before reading, and
 * a test that wants stored content writes the file before it opens the window. The menu and tool
 * tables are compared position by position, so moving or rewording an entry in the window means
 * editing the matching row here.
 */
#include "TundravikFrame.h"

#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <filesystem>
#include <vector>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

namespace
{

using Frame = TundravikFrame;

// GoogleTest builds a new fixture object for each test, so one test's recent files cannot show up
// in another that keeps to configPath.
class MainWindowTest : public testing::Test
{
protected:
    /// A main window that keeps its recent-file list in this test's own configuration file.
    Frame* OpenFrame()
    {
        // The window is created with new and not deleted here: wxWidgets destroys a top-level
        // window itself after it closes, which is why tests end with CloseFrame. The configuration
        // object is handed over to the window with it.
        return new Frame(nullptr, -1,
                         std::make_unique<wxFileConfig>("Tundravik", "Varnholt", configPath, wxEmptyString,
                                                        wxCONFIG_USE_LOCAL_FILE));
    }

    /// Closes the window as its close box does and checks that it is gone.
    void CloseFrame(Frame* frame)
    {
        // The weak reference turns null when the window is destroyed, so it can still be asked
        // once the raw pointer no longer points to anything.
        wxWeakRef<Frame> alive(frame);
        // Close() returns false when a close handler vetoes, so this also shows that the window
        // did not refuse.
        EXPECT_TRUE(frame->Close());
        // wxWidgets only queues a top-level window for deletion on close; the deletion happens
        // while events are processed. Without this step the check below would still find the
        // window.
        test::PumpEvents();
        EXPECT_FALSE(alive) << "the main window is still there after closing it";
    }

    /// The recent-file entries "file1".."file9" as they stand in the configuration file.
    std::vector<std::string> SavedRecentFiles() const
    {
        // A separate reader is opened on each call, so the result is what stands on disk and not
        // what a window holds in memory.
        wxFileConfig saved("Tundravik", "Varnholt", configPath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        std::vector<std::string> files;
        // The default text keeps two cases apart: an entry that is absent reads as "<missing>",
        // one that is present without a value reads as "". Tests below expect the one or the
        // other.
        for (int i = 1; i <= 9; ++i)
            files.push_back(saved.Read(wxString::Format("file%d", i), "<missing>").utf8_string());
        return files;
    }

    // Only builds a path and creates nothing: Database(3) is "db3.clo" in the temporary directory.
    // The recent-file tests get by with such names alone, since the list takes paths of files that
    // do not exist.
    std::string Database(int number) const { return dir.file("db" + std::to_string(number) + ".clo"); }

    // Must stay declared before configPath, whose initializer uses it; members are initialized in
    // the order of their declaration.
    test::TempDir dir;
    std::string configPath = dir.file("tundravik.conf");
};

// One expected menu entry. For a separator only the identifier matters, as ExpectItems skips the
// other fields.
struct ItemCase
{
    wxWindowID id; // wxID_SEPARATOR for a separator
    // Compared with the raw label, so it includes the tab and the accelerator text, and a literal
    // ampersand is written doubled.
    const char* label;
    const char* help;
    // The state right after the window is built, with no database open and no events pumped in
    // between.
    bool enabled;
};

// Compares a whole menu, separators included, with a table in the same order. An ASSERT in here
// leaves only this function, so the calling test goes on to its next menu.
void ExpectItems(const wxMenu& menu, const std::vector<ItemCase>& expected, const char* which)
{
    const wxMenuItemList& items = menu.GetMenuItems();
    // Has to stop on a difference: the loop below indexes the table once per menu item and would
    // run past its end if the menu were longer.
    ASSERT_EQ(items.size(), expected.size()) << which;
    size_t i = 0;
    for (const wxMenuItem* item : items)
    {
        const ItemCase& c = expected[i++];
        // The index has already moved on, so messages count from one: the first entry of the File
        // menu is "File item 1".
        SCOPED_TRACE(std::string(which) + " item " + std::to_string(i));
        if (c.id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        EXPECT_EQ(item->GetId(), c.id);
        EXPECT_EQ(item->GetItemLabel(), c.label);
        EXPECT_EQ(item->GetHelp(), c.help);
        // The one switch among the commands.
        EXPECT_EQ(item->GetKind(), c.id == Frame::ID_MENU_OPEN_LAST ? wxITEM_CHECK : wxITEM_NORMAL);
        EXPECT_EQ(item->IsEnabled(), c.enabled);
    }
}

// Walks the three menus and the Import submenu of a window without a database, then checks the
// shortcuts that wxWidgets parses from the labels.
TEST_F(MainWindowTest, MenusHoldTheirItemsInOrderWithImportDisabled)
{
    Frame* frame = OpenFrame();
    wxMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(menuBar->GetMenuCount(), 3u);
    EXPECT_EQ(menuBar->GetMenuLabel(0), "&File");
    EXPECT_EQ(menuBar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(menuBar->GetMenuLabel(2), "Help");

    const wxMenu* fileMenu = menuBar->GetMenu(0);
    // Eleven entries with Quit as the last, at index 10. ExpectRecentFilesInMenu counts on that
    // position, so a new entry here changes its numbers too.
    ExpectItems(
        *fileMenu,
        {
            {Frame::ID_MENU_NEW_DATABASE, "New Database...\tCtrl+N", "Create a new observation database", true},
            {Frame::ID_MENU_OPEN_DATABASE, "Open Database...\tCtrl+O", "Open existing observation database",
             true},
            {wxID_SEPARATOR, "", "", true},
            {Frame::ID_MENU_IMPORT, "Import", "", false},
            {Frame::ID_MENU_EXPORT_CHART, "Export Chart...\tCtrl+E",
             "Save the chart as a PNG picture, an SVG drawing or a PDF document", true},
            {Frame::ID_MENU_EXPORT_TABLE, "Export Table...\tCtrl+Shift+E",
             "Save the values on the chart as comma- or tab-separated text", true},
            {wxID_SEPARATOR, "", "", true},
            {Frame::ID_MENU_DATABASE_DETAILS, "Database Details...",
             "Show the open database's file, its stations and the time zone its dates are in", false},
            {Frame::ID_MENU_OPEN_LAST, "Open Last Database at Start",
             "Open the database used last when Tundravik starts", true},
            {wxID_SEPARATOR, "", "", true},
            {Frame::ID_MENU_QUIT, "Quit\tCtrl+Q", "Quit the application", true},
        },
        "File");
    // The configuration file does not exist yet at this point, so the check mark shows the
    // default.
    EXPECT_TRUE(fileMenu->IsChecked(Frame::ID_MENU_OPEN_LAST)) << "on unless turned off";
    const wxMenuItem* import = fileMenu->FindItem(Frame::ID_MENU_IMPORT);
    // Both conditions are needed before the submenu is dereferenced below.
    ASSERT_TRUE(import && import->IsSubMenu());
    // The open-data entries take fresh identifiers; their texts find them.
    const wxMenu& importMenu = *import->GetSubMenu();
    // In a label a single ampersand marks the mnemonic, so "ECA&&D" is displayed as "ECA&D". The
    // help text is no label and has the single form.
    const char* const openData = "Open Data (GHCN-Daily, ECA&&D, MET Norway, NOAA CSV)...";
    const char* const table = "Table with a Date Column...";
    ExpectItems(importMenu,
                {{Frame::ID_MENU_IMPORT_XML, "Obsidra XML...\tCtrl+I", "", true},
                 {importMenu.FindItem(openData), openData,
                  "Import station series of GHCN-Daily, ECA&D, MET Norway's download or NOAA's CSV, and their "
                  "station lists",
                  true},
                 {importMenu.FindItem(table), table,
                  "Import a table of dates and temperatures after choosing its columns", true}},
                "Import");
    // A lookup that finds nothing gives wxNOT_FOUND, which would only look like a wrong identifier
    // in the table above; these two lines name the cause.
    EXPECT_NE(importMenu.FindItem(openData), wxNOT_FOUND);
    EXPECT_NE(importMenu.FindItem(table), wxNOT_FOUND);
    // The commands find the Import entry by its text to enable it.
    EXPECT_EQ(fileMenu->FindItem("Import"), Frame::ID_MENU_IMPORT);

    ExpectItems(*menuBar->GetMenu(1),
                {
                    {wxID_UNDO, "Undo\tCtrl+Z", "Undo the last change of the data sources on the chart", true},
                    {wxID_REDO, "Redo\tCtrl+Shift+Z", "Redo the change just undone", true},
                    {wxID_SEPARATOR, "", "", true},
                    {Frame::ID_MENU_COPY_CHART, "Copy Chart\tCtrl+C", "Copy the chart as a picture", true},
                    {Frame::ID_MENU_COPY_TABLE, "Copy Table\tCtrl+Shift+C",
                     "Copy the values on the chart as a tab-separated table", true},
                },
                "Edit");
    ExpectItems(*menuBar->GetMenu(2),
                {{Frame::ID_MENU_ABOUT, "About Tundravik\tF1", "Show info about this application", true}},
                "Help");

    // Shortcuts that share a letter differ by their flags alone: Ctrl+E exports the chart and
    // Ctrl+Shift+E the table, and Z and C are paired in the same way.
    const struct
    {
        wxWindowID id;
        int flags;
        int key;
    } accelerators[] = {
        {Frame::ID_MENU_NEW_DATABASE, wxACCEL_CTRL, 'N'},
        {Frame::ID_MENU_OPEN_DATABASE, wxACCEL_CTRL, 'O'},
        {Frame::ID_MENU_IMPORT_XML, wxACCEL_CTRL, 'I'},
        {Frame::ID_MENU_EXPORT_CHART, wxACCEL_CTRL, 'E'},
        {Frame::ID_MENU_EXPORT_TABLE, wxACCEL_CTRL | wxACCEL_SHIFT, 'E'},
        {Frame::ID_MENU_QUIT, wxACCEL_CTRL, 'Q'},
        {wxID_UNDO, wxACCEL_CTRL, 'Z'},
        {wxID_REDO, wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'},
        {Frame::ID_MENU_COPY_CHART, wxACCEL_CTRL, 'C'},
        {Frame::ID_MENU_COPY_TABLE, wxACCEL_CTRL | wxACCEL_SHIFT, 'C'},
        {Frame::ID_MENU_ABOUT, wxACCEL_NORMAL, WXK_F1},
    };
    for (const auto& a : accelerators)
    {
        // The menu bar searches submenus as well, so the XML import is found too. GetAccel()
        // parses the label and returns a new object that the caller must delete, hence the
        // unique_ptr.
        std::unique_ptr<wxAcceleratorEntry> accel(menuBar->FindItem(a.id)->GetAccel());
        ASSERT_TRUE(accel);
        EXPECT_EQ(accel->GetFlags(), a.flags) << a.id;
        EXPECT_EQ(accel->GetKeyCode(), a.key) << a.id;
    }
    CloseFrame(frame);
}

// Checks the parts around the chart: title, size, icons, each tool in its place, and the single
// status field.
TEST_F(MainWindowTest, WindowToolbarAndStatusBarAreSetUp)
{
    Frame* frame = OpenFrame();
    EXPECT_EQ(frame->GetTitle(), "Tundravik - Norwegian climate data made easy");
    EXPECT_EQ(frame->GetName(), "id");
    // Masking asks that all bits of the default style are set while leaving the window free to add
    // others.
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, wxDEFAULT_FRAME_STYLE);
    // The bars take their room out of the client area, so only the width is whole.
    EXPECT_EQ(frame->GetClientSize().x, 1200);
    EXPECT_LE(frame->GetClientSize().y, 740);

    const wxIconBundle icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 3u);
    // The shift gives the widths 16, 32 and 64, so the order of the icons in the bundle is checked
    // along with their sizes.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(icons.GetIconByIndex(i).GetWidth(), 16 << i);

    wxToolBar* toolBar = frame->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->GetName(), "ID_TOOLBAR1");
    EXPECT_EQ(toolBar->GetId(), Frame::ID_TOOLBAR1);
    EXPECT_TRUE(toolBar->HasFlag(wxTB_HORIZONTAL));
    // Separators count as tools. The number equals the rows of the table below, which keeps
    // GetToolByPos within range in the loop.
    ASSERT_EQ(toolBar->GetToolsCount(), 9u);
    // Import, the exports, Undo and Redo carry the identifiers of their menu commands, while New
    // and Open have tool identifiers of their own.
    const struct
    {
        wxWindowID id;
        const char* label;
        const char* shortHelp;
        const char* longHelp;
    } tools[] = {
        {Frame::ID_TOOL_NEW_DATABASE, "New Database", "Create new database", "Create new, empty database"},
        {Frame::ID_TOOL_OPEN_DATABASE, "Open Database", "Open Database", "Open existing database"},
        {wxID_SEPARATOR, "", "", ""},
        {Frame::ID_MENU_IMPORT_XML, "Import", "Import reports (Ctrl+I)",
         "Import Obsidra XML reports into the open database"},
        {Frame::ID_MENU_EXPORT_CHART, "Export Chart", "Export the chart (Ctrl+E)",
         "Save the chart as PNG, SVG or PDF"},
        {Frame::ID_MENU_EXPORT_TABLE, "Export Table", "Export the table (Ctrl+Shift+E)",
         "Save the values on the chart as CSV"},
        {wxID_SEPARATOR, "", "", ""},
        {wxID_UNDO, "Undo", "Undo (Ctrl+Z)", "Undo the last change of the data sources on the chart"},
        {wxID_REDO, "Redo", "Redo (Ctrl+Shift+Z)", "Redo the change just undone"},
    };
    for (size_t i = 0; i < std::size(tools); ++i)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
        if (tools[i].id == wxID_SEPARATOR)
        {
            EXPECT_TRUE(tool->IsSeparator()) << i;
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[i].id);
        EXPECT_EQ(tool->GetLabel(), tools[i].label);
        EXPECT_EQ(tool->GetShortHelp(), tools[i].shortHelp);
        EXPECT_EQ(tool->GetLongHelp(), tools[i].longHelp);
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << tools[i].label;
        EXPECT_FALSE(tool->GetShortHelp().empty()) << "every tool has a tooltip";
        // Undo, Redo and the exports wait for something to undo or export.
        if (tools[i].id == Frame::ID_TOOL_NEW_DATABASE || tools[i].id == Frame::ID_TOOL_OPEN_DATABASE)
        {
            EXPECT_TRUE(tool->IsEnabled());
        }
    }

    wxStatusBar* statusBar = frame->GetStatusBar();
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(statusBar->GetName(), "ID_STATUSBAR1");
    EXPECT_EQ(statusBar->GetId(), Frame::ID_STATUSBAR1);
    ASSERT_EQ(statusBar->GetFieldsCount(), 1);
    // A negative width is a proportion and not a number of pixels; for a single field, -1 means
    // the whole bar.
    EXPECT_EQ(statusBar->GetStatusWidth(0), -1);
    EXPECT_EQ(statusBar->GetStatusStyle(0), wxSB_NORMAL);
    CloseFrame(frame);
}

// Comparing neighbours is enough: if each identifier is larger than the one before it, no two can
// be equal. Only the identifiers listed are covered; those for exporting, copying and database
// details are not among them.
TEST_F(MainWindowTest, IdentifiersAreDistinctAndTakenInOrder)
{
    const wxWindowID ids[] = {Frame::ID_PANEL1,
                              Frame::ID_PANEL2,
                              Frame::ID_PANEL3,
                              Frame::ID_NOTEBOOK1,
                              Frame::ID_SPLITTERWINDOW1,
                              Frame::ID_MENU_NEW_DATABASE,
                              Frame::ID_MENU_OPEN_DATABASE,
                              Frame::ID_MENU_IMPORT_XML,
                              Frame::ID_MENU_IMPORT,
                              Frame::ID_MENU_QUIT,
                              Frame::ID_MENU_ABOUT,
                              Frame::ID_STATUSBAR1,
                              Frame::ID_TOOL_NEW_DATABASE,
                              Frame::ID_TOOL_OPEN_DATABASE,
                              Frame::ID_TOOLBAR1};
    // Starts at 1 because each step looks back: "identifier 1" in a message means that ID_PANEL2
    // is not above ID_PANEL1.
    for (size_t i = 1; i < std::size(ids); ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << "identifier " << i;
    // None may fall into the recent-file commands.
    for (wxWindowID id : ids)
        EXPECT_TRUE(id < wxID_FILE1 || id > wxID_FILE9) << id;
}

TEST_F(MainWindowTest, QuitFromTheMenuClosesTheWindowAndSavesTheConfiguration)
{
    Frame* frame = OpenFrame();
    wxWeakRef<Frame> alive(frame);
    // The event goes straight to the window's handler, so the command runs without a menu being
    // opened on screen.
    wxCommandEvent quit(wxEVT_COMMAND_MENU_SELECTED, Frame::ID_MENU_QUIT);
    frame->GetEventHandler()->ProcessEvent(quit);
    test::PumpEvents();
    EXPECT_FALSE(alive);
    // The temporary directory is new and this test writes no file itself, so the file can only
    // come from the window.
    EXPECT_TRUE(std::filesystem::exists(configPath));
}

// With an empty history the separator that would introduce the recent files is left out too, so
// the count stays at the eleven fixed entries.
TEST_F(MainWindowTest, FirstRunFileMenuEndsWithQuit)
{
    Frame* frame = OpenFrame();
    const wxMenuItemList& items = frame->GetMenuBar()->GetMenu(0)->GetMenuItems();
    EXPECT_EQ(items.size(), 11u);
    EXPECT_EQ(items.back()->GetItemLabel(), "Quit\tCtrl+Q");
    EXPECT_EQ(frame->GetFileHistory().GetCount(), 0u);
    CloseFrame(frame);
}

/// The recent-file entries of the File menu: after Quit come a separator and one item per file.
void ExpectRecentFilesInMenu(Frame* frame, const std::vector<std::string>& files)
{
    const wxMenu* fileMenu = frame->GetMenuBar()->GetMenu(0);
    const wxMenuItemList& items = fileMenu->GetMenuItems();
    // Eleven fixed entries and one separator make twelve, so a full list of nine files gives 21
    // items. Not meant for an empty list, where the separator is absent.
    ASSERT_EQ(items.size(), 12 + files.size());
    auto item = items.begin();
    // Ten steps from the first item lead to index 10, which is Quit; the iterator then moves on by
    // one before each further look.
    std::advance(item, 10);
    EXPECT_EQ((*item)->GetId(), Frame::ID_MENU_QUIT);
    EXPECT_TRUE((*++item)->IsSeparator());
    for (size_t i = 0; i < files.size(); ++i)
    {
        ++item;
        // Identifiers follow the position in the list and not the file: the newest file has
        // wxID_FILE1, the ninth wxID_FILE9.
        EXPECT_EQ((*item)->GetId(), wxID_FILE1 + static_cast<int>(i));
        EXPECT_EQ(frame->GetFileHistory().GetHistoryFile(i), files[i]);
        // The full path is compared in the history above. The menu text may carry a number or a
        // shortened path, so here it only has to contain the file name.
        const std::string name = wxFileName(files[i]).GetFullName().utf8_string();
        EXPECT_NE((*item)->GetItemLabelText().utf8_string().find(name), std::string::npos)
            << (*item)->GetItemLabelText() << " should name " << name;
    }
}

// Ten files go into a list that holds nine: db1, the oldest, drops out and db10 stands first.
TEST_F(MainWindowTest, RecentFilesKeepTheNineNewestNewestFirst)
{
    Frame* frame = OpenFrame();
    for (int i = 1; i <= 10; ++i)
        frame->GetFileHistory().AddFileToHistory(Database(i));
    std::vector<std::string> newestFirst;
    for (int i = 10; i >= 2; --i)
        newestFirst.push_back(Database(i));
    ExpectRecentFilesInMenu(frame, newestFirst);
    CloseFrame(frame);
    EXPECT_EQ(SavedRecentFiles(), newestFirst);

    // The next start shows the same list, and it stays disabled for import until a database opens.
    frame = OpenFrame();
    // A second window on the same file shows that the list is also read back at the start, not
    // merely written at the end.
    ExpectRecentFilesInMenu(frame, newestFirst);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(Frame::ID_MENU_IMPORT));
    CloseFrame(frame);
}

// Starts from a full list in which db5 is in the middle. Opening it again must move it and not add
// it, so the other eight keep their order and none drops out.
TEST_F(MainWindowTest, ReopenedFileMovesToTheTopOnce)
{
    std::string stored;
    // Writes file1 as db9 down to file9 as db1, the order a window would have saved, newest first.
    for (int i = 1; i <= 9; ++i)
        stored += "file" + std::to_string(i) + "=" + Database(10 - i) + "\n";
    test::WriteFile(configPath, stored);

    Frame* frame = OpenFrame();
    frame->GetFileHistory().AddFileToHistory(Database(5));
    const std::vector<std::string> expected = {Database(5), Database(9), Database(8),
                                               Database(7), Database(6), Database(4),
                                               Database(3), Database(2), Database(1)};
    ExpectRecentFilesInMenu(frame, expected);
    CloseFrame(frame);
    EXPECT_EQ(SavedRecentFiles(), expected);
}

// Two files fill file1 and file2; file3 to file9 are written without a value, so they read as ""
// and not as "<missing>".
TEST_F(MainWindowTest, ShortListLeavesTheRemainingEntriesEmpty)
{
    Frame* frame = OpenFrame();
    frame->GetFileHistory().AddFileToHistory(Database(1));
    frame->GetFileHistory().AddFileToHistory(Database(2));
    CloseFrame(frame);
    EXPECT_EQ(SavedRecentFiles(),
              std::vector<std::string>({Database(2), Database(1), "", "", "", "", "", "", ""}));
}

// Two windows on one configuration file, as two running programs have it: the one that quits
// last keeps what the other wrote, recent files and workspaces alike.
TEST_F(MainWindowTest, TwoWindowsSharingTheConfigurationBothKeepTheirWork)
{
    // Sets up what neither window makes itself, one recent file and one workspace, to show that
    // both survive the two saves.
    test::WriteFile(configPath, "file1=" + Database(9) + "\n[Workspaces/kept]\nEntryCount=1\nEntry1=A\n");
    // Gives the window a path in place of a ready configuration object, unlike OpenFrame, so that
    // each window opens the file for itself.
    Frame* first = new Frame(nullptr, -1, configPath);
    Frame* second = new Frame(nullptr, -1, configPath);
    first->CreateDatabase(Database(1));
    second->CreateDatabase(Database(2));
    second->GetFileHistory().AddFileToHistory(Database(3));
    // The order matters for the list expected below: the second window saves last, so its db3 and
    // db2 come first, then db1 from the first window, then db9 that was there before.
    CloseFrame(first);
    CloseFrame(second);
    const std::string none = "<missing>";
    EXPECT_EQ(SavedRecentFiles(),
              std::vector<std::string>({Database(3), Database(2), Database(1), Database(9), none, none, none, none, none}));
    wxFileConfig saved("Tundravik", "Varnholt", configPath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_TRUE(saved.HasGroup("/Workspaces/kept")) << test::ReadFile(configPath);
    EXPECT_EQ(saved.Read("/Workspaces/kept/Entry1", ""), "A");
    // Each database must have left a workspace group whose name ends in its file name. Only the
    // ending is compared, so the test does not depend on how the name begins.
    for (int k : {1, 2})
    {
        wxString group;
        long cookie = 0;
        bool found = false;
        // Groups are enumerated below the current path, so the path is set first and put back to
        // the root afterwards.
        saved.SetPath("/Workspaces");
        for (bool more = saved.GetFirstGroup(group, cookie); more; more = saved.GetNextGroup(group, cookie))
            found = found || group.EndsWith("db" + std::to_string(k) + ".clo");
        saved.SetPath("/");
        EXPECT_TRUE(found) << "the workspace of database " << k << "\n" << test::ReadFile(configPath);
    }
}

// A configuration that no longer parses is kept aside, and the window starts clean.
TEST_F(MainWindowTest, AConfigurationThatDoesNotParseIsKeptAside)
{
    // The first line is valid, the second has no name before the equals sign. The valid entry must
    // not reach the recent files either, as the empty history below shows.
    test::WriteFile(configPath, "file1=" + Database(1) + "\n=\n");
    Frame* frame = new Frame(nullptr, -1, configPath);
    EXPECT_EQ(frame->GetFileHistory().GetCount(), 0u);
    EXPECT_NE(frame->GetStatusBar()->GetStatusText().Find("kept as"), wxNOT_FOUND);
    CloseFrame(frame);
    int aside = 0;
    // Counts files that start with the set-aside prefix and still hold exactly the damaged text.
    // It runs after the window has closed, so closing must neither add a second copy nor alter the
    // first.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("tundravik.conf.damaged-", 0) == 0)
            aside += test::ReadFile(entry.path().string()) == "file1=" + Database(1) + "\n=\n" ? 1 : 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(MainWindowTest, UserConfigurationGoesToTheXdgFolderEvenWhenItIsMissing)
{
    const std::string configHome = test::FakeHome() + "/.config";
    // Removing the whole folder forces the window to create it before it can save.
    std::filesystem::remove_all(configHome);
    // Without a configuration or a path the window chooses the place itself, which is what this
    // test is about.
    auto* frame = new Frame(nullptr, -1);
    frame->GetFileHistory().AddFileToHistory(Database(1));
    CloseFrame(frame);
    const std::string userConfig = configHome + "/Tundravik.conf";
    EXPECT_NE(test::ReadFile(userConfig).find("file1=" + Database(1)), std::string::npos) << userConfig;
    // This file lies outside the test's temporary directory, so it has to be deleted by hand or
    // db1 would stay in that home's recent files.
    std::filesystem::remove(userConfig);
}

} // namespace
