/*
 * Drives the main window's database, import and start-up commands and checks the result in its
 * title, its recent-file list, the registry of data sources and the SQLite file, which is read
 * over a connection of its own. Helpers build databases from generated reports or plant a registry
 * entry whose disappearance shows that the selection panel reloaded. Modal dialogs are answered by
 * expectation objects that have to be in place before the command runs, since a command waits for
 * its dialog. The open database belongs to a process-wide factory and not to a window, so tests
 * that go through several windows close it themselves in between.
 */
#include "AboutInfo.h"
#include "AppFixture.h"
#include "ChartTitle.h"
#include "Reports.h"
#include "TundravikApp.h"
#include "support/ExecuteSql.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>
#include <vector>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/progdlg.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "DataSource.h"
#include "sqlDatabase.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelProcessing.h"
#include "wxPanelSelect.h"

namespace
{

using test::ExpectMessage;
using test::QueryValue;
using Frame = TundravikFrame;

// The title of a window that has opened no database. Tests compare with it to show that a failed
// or cancelled command left the window as it started.
const char* const startTitle = "Tundravik - Norwegian climate data made easy";

// The count comes back as text: "0" is a readable database without tables, while "" means that the
// query itself failed. A comparison with "0" therefore also shows that the file can be read.
std::string TableCount(const std::string& database)
{
    return QueryValue(database, "SELECT count(*) FROM sqlite_master WHERE type='table'");
}

// Each test starts with a new frame, an empty temporary folder and a configuration file inside it,
// so no recent files carry over from one test to the next.
class CommandsTest : public test::AppTest
{
protected:
    // Serves as the sign that the window counts a database as open: false at start, true once one
    // is created or opened.
    bool ImportEnabled() const { return frame->GetMenuBar()->IsEnabled(Frame::ID_MENU_IMPORT); }

    // Newest first, as wxFileHistory keeps them: front() is the file used last. The result is
    // empty before a database has been opened, so front() is only for tests that opened one.
    std::vector<std::string> History() const
    {
        std::vector<std::string> files;
        for (size_t i = 0; i < frame->GetFileHistory().GetCount(); ++i)
            files.push_back(frame->GetFileHistory().GetHistoryFile(i).utf8_string());
        return files;
    }

    /// Whether some item of the File menu names the file `path`.
    bool FileMenuNames(const std::string& path) const
    {
        // Only the last part of the path is looked for, as a recent-file label need not show the
        // folder. The match is by substring, so files told apart this way need names that do not
        // contain each other.
        const std::string name = std::filesystem::path(path).filename().string();
        // The File menu is taken by its position and has to stay the first in the bar.
        for (const wxMenuItem* item : frame->GetMenuBar()->GetMenu(0)->GetMenuItems())
            if (item->GetItemLabelText().utf8_string().find(name) != std::string::npos)
                return true;
        return false;
    }

    /// A database holding the stations and values of a generated daily report.
    std::string ImportedDatabase(const std::string& name)
    {
        // The new database stays open and current when this returns, and it heads the recent
        // files. The report is written beside it, for example good.clo.xml for good.clo.
        const std::string path = dir.file(name);
        frame->CreateDatabase(path);
        frame->ImportXmlFile(test::WriteGeneratedReport(dir.file(name + ".xml"), false));
        return path;
    }

    /// Puts an entry in the registry, so that a reload shows by emptying it.
    static void AddEntry()
    {
        // The name "X" need not belong to any station: the tests ask only whether the registry is
        // empty afterwards.
        DataSources::Get().Insert(DataSource(kDailyTemperature, "TAM", "X", false, 0.0));
    }
};

TEST_F(CommandsTest, PanelAreaIsASplitterWithTheSelectionAndANotebookOfChartAndDataSources)
{
    // The cast gives null both for a missing window and for one of another class, so one assertion
    // covers the two. It has to be an ASSERT because the lines after it use the pointer.
    auto* splitter = dynamic_cast<wxSplitterWindow*>(wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", frame));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetId(), Frame::ID_SPLITTERWINDOW1);
    EXPECT_TRUE(splitter->HasFlag(wxSP_3D));
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 10);
    EXPECT_EQ(splitter->GetMinSize(), wxSize(10, 10));

    auto* select = dynamic_cast<wxPanelSelect*>(splitter->GetWindow1());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select, frame->GetSelectPanel());
    EXPECT_EQ(select->GetId(), Frame::ID_PANEL1);
    auto* notebook = dynamic_cast<wxNotebook*>(splitter->GetWindow2());
    ASSERT_NE(notebook, nullptr);
    EXPECT_EQ(notebook->GetName(), "ID_NOTEBOOK1");
    EXPECT_EQ(notebook->GetId(), Frame::ID_NOTEBOOK1);
    // The chart and the map, the data sources, then the views beside the chart.
    ASSERT_EQ(notebook->GetPageCount(), 5u);
    // The order matters as much as the texts: the casts below take page 0 for the chart and page 2
    // for the data sources.
    EXPECT_EQ(notebook->GetPageText(0), "Chart");
    EXPECT_EQ(notebook->GetPageText(1), "Map");
    EXPECT_EQ(notebook->GetPageText(2), "Active Data Sources");
    EXPECT_EQ(notebook->GetPageText(3), "Stripes");
    EXPECT_EQ(notebook->GetPageText(4), "Years");
    EXPECT_EQ(notebook->GetSelection(), 0);
    auto* graph = dynamic_cast<wxPanelGraph*>(notebook->GetPage(0));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetId(), Frame::ID_PANEL2);
    auto* processing = dynamic_cast<wxPanelProcessing*>(notebook->GetPage(2));
    ASSERT_NE(processing, nullptr);
    EXPECT_EQ(processing->GetId(), Frame::ID_PANEL3);

    // Sash and panel sizes are settled only when the window is laid out, so it is shown and its
    // events are handled before anything is measured.
    frame->Show();
    test::PumpEvents();
    // At least 200 pixels, and wide enough for every control of the selection panel.
    const int sash = splitter->GetSashPosition();
    EXPECT_GE(sash, 200);
    // A selection panel that needs 260 pixels puts the sash at 260; one that needs 150 still gets
    // 200.
    EXPECT_EQ(sash, std::max(200, select->GetBestSize().x));
    EXPECT_EQ(select->GetSize().x, sash);
    // Dragged to the far left, the sash stops at the smallest pane.
    splitter->SetSashPosition(2);
    EXPECT_EQ(splitter->GetSashPosition(), 10);

    // No database: nothing to list and no chart.
    EXPECT_EQ(processing->sourceList->GetCount(), 0u);
    EXPECT_EQ(graph->chartView->GetChart(), nullptr);
    EXPECT_TRUE(select->stationList->IsEmpty());
}

// Both passes run in the same window, so the second also shows that a new database takes over from
// one already open.
TEST_F(CommandsTest, NewDatabaseOpensAnEmptyFileAndMakesItCurrent)
{
    // The second name holds letters outside ASCII: the file, title and list keep them.
    for (const std::string name : {"climate.clo", "Målinger på Ørland.clo"})
    {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        AddEntry();
        frame->CreateDatabase(path);
        // The path is UTF-8. u8path says so explicitly, where a plain path would read the bytes in
        // the platform's own narrow encoding and could miss the second name.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(path)));
        ASSERT_NE(obFactory::instance().database(), nullptr);
        EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + path);
        EXPECT_EQ(History().front(), path);
        EXPECT_TRUE(ImportEnabled());
        EXPECT_TRUE(DataSources::Get().Sources().empty()) << "the selection panel did not reload";
        // A new database has no tables at all; they come with the first import.
        EXPECT_EQ(TableCount(path), "0");
    }
}

// Goes through both answers. Cancel has to leave file, title, list and registry untouched; OK has
// to empty the file and reload the panel.
TEST_F(CommandsTest, NewDatabaseOnAnExistingFileAsksFirst)
{
    const struct
    {
        int answer;
        bool replaced;
    } cases[] = {{wxID_CANCEL, false}, {wxID_OK, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // The file to replace is the database open at the time.
        const std::string path = ImportedDatabase("old" + std::to_string(c.answer) + ".clo");
        // Has to differ from "0", or an emptied file could not be told from one that was kept.
        const std::string tables = TableCount(path);
        ASSERT_NE(tables, "0");
        // The import has already put this path in the title. A marker text is needed to tell a
        // title that was left alone from one set again to the same path.
        frame->SetTitle("before");
        const std::vector<std::string> history = History();
        AddEntry();

        wxTEST_DIALOG(frame->CreateDatabase(path),
                      ExpectMessage("The file already exists, overwrite? ", path, wxOK | wxCANCEL, c.answer));
        ASSERT_NE(obFactory::instance().database(), nullptr);
        EXPECT_EQ(TableCount(path), c.replaced ? "0" : tables);
        // Asks the program's own connection, where TableCount opens another. Both have to agree,
        // or the program would still be holding the old contents after the replacement.
        EXPECT_EQ(obFactory::instance().database()->tables().size(), c.replaced ? 0u : 3u);
        EXPECT_EQ(frame->GetTitle().utf8_string(), c.replaced ? "Tundravik - " + path : "before");
        // The same for both answers: the path already heads the list, so opening it again neither
        // moves nor doubles it.
        EXPECT_EQ(History(), history);
        EXPECT_EQ(DataSources::Get().Sources().empty(), c.replaced);
        // After a cancel the planted entry is still there and would carry over into the next pass.
        DataSources::Get().Clear();
    }
}

TEST_F(CommandsTest, NewDatabaseThatCannotBeCreatedLeavesTitleAndListAlone)
{
    // SQLite creates a missing file but not a missing folder, so creation fails here.
    const std::string path = dir.file("no such folder/new.clo");
    wxTEST_DIALOG(frame->CreateDatabase(path), ExpectMessage("Could not create database", path));
    EXPECT_EQ(frame->GetTitle(), startTitle);
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(ImportEnabled());
}

// Two failures and one success run against the same open database. A failure has to drop its path
// from the list and leave everything else as it was.
TEST_F(CommandsTest, OpenDatabaseMakesTheFileCurrentOrSaysWhyNot)
{
    const std::string good = ImportedDatabase("good.clo");
    const std::string other = dir.file("other.clo");
    frame->CreateDatabase(other);
    const std::string missing = dir.file("missing.clo");
    const std::string notADatabase = dir.file("notes.clo");
    // The bytes lack SQLite's header. An empty file would not do, because SQLite accepts that as
    // an empty database.
    test::WriteFile(notADatabase, std::string(2048, 'x'));

    // The case that opens comes last: it makes another file current, while both failures expect
    // `other` to be open still.
    const struct
    {
        std::string path;
        const char* message; // none when the file opens
    } cases[] = {
        {missing, "The file does not exist: "},
        {notADatabase, "Could not open database (the file is not a database)"},
        {good, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // Removing entry 0 moves the rest up, so the loop runs until the list is empty.
        while (frame->GetFileHistory().GetCount() > 0)
            frame->GetFileHistory().RemoveFileFromHistory(0);
        frame->GetFileHistory().AddFileToHistory(c.path);
        // Added last, `other` comes first. A successful open then has to move its path from second
        // place to the front, and a failed one has to leave `other` alone in the list.
        frame->GetFileHistory().AddFileToHistory(other);
        frame->SetTitle("before");
        AddEntry();
        if (c.message)
        {
            wxTEST_DIALOG(frame->OpenDatabase(c.path), ExpectMessage(c.message, c.path));
            EXPECT_EQ(frame->GetTitle(), "before");
            EXPECT_EQ(History(), std::vector<std::string>{other}) << "the failed path stays listed";
            EXPECT_FALSE(DataSources::Get().Sources().empty());
            // The database open before stays open, as the title and the lists still show it.
            ASSERT_NE(obFactory::instance().database(), nullptr);
            EXPECT_EQ(obFactory::instance().database()->file_name(), other);
            // A failed open does not reload the panel, so the planted entry is removed by hand
            // before the next case.
            DataSources::Get().Clear();
            continue;
        }
        frame->OpenDatabase(c.path);
        EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + c.path);
        EXPECT_EQ(History(), (std::vector<std::string>{c.path, other}));
        EXPECT_TRUE(DataSources::Get().Sources().empty());
        ASSERT_NE(obFactory::instance().database(), nullptr);
        EXPECT_EQ(obFactory::instance().database()->file_name(), c.path);
        // The selection panel shows what the file holds.
        EXPECT_FALSE(frame->GetSelectPanel()->countyChoice->IsEmpty());
    }
}

// Plays two runs of the program with one configuration file: the second window has to find the
// list that the first one left.
TEST_F(CommandsTest, RecentFilesOpenFromTheMenuAndAMissingOneLeavesIt)
{
    const std::string kept = dir.file("kept.clo");
    const std::string deleted = dir.file("deleted.clo");
    frame->CreateDatabase(deleted);
    frame->CreateDatabase(kept);
    frame->Close();
    // wxWidgets destroys a closed top-level window later, from the event loop. Handling the events
    // finishes that before the next window is made; the old pointer is dead from here on.
    test::PumpEvents();
    // A new process would start without a database, but the factory outlives the window. Closing
    // it also lets go of the files, as some platforms refuse to delete an open one.
    obFactory::instance().close();
    std::filesystem::remove(deleted);

    // The next run lists both, newest first, and starts with Import disabled.
    frame = OpenFrame();
    ASSERT_EQ(History(), (std::vector<std::string>{kept, deleted}));
    EXPECT_FALSE(ImportEnabled());

    // Recent files have consecutive command ids from wxID_FILE1, so this one is entry 0, the
    // newest.
    wxCommandEvent first(wxEVT_MENU, wxID_FILE1);
    frame->GetEventHandler()->ProcessEvent(first);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + kept);
    EXPECT_TRUE(ImportEnabled());

    // Entry 1 is still the deleted file, because opening entry 0 did not change the order.
    wxCommandEvent second(wxEVT_MENU, wxID_FILE1 + 1);
    wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(second),
                  ExpectMessage("The file does not exist: ", deleted));
    EXPECT_EQ(History(), std::vector<std::string>{kept});
    EXPECT_FALSE(FileMenuNames(deleted));
    EXPECT_TRUE(FileMenuNames(kept));
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + kept);
    EXPECT_NE(obFactory::instance().database(), nullptr) << "the current database stays open";
}

/// Expects one file dialog, keeps what it was made with and cancels it. (A dialog that is
/// never shown gives no paths back on GTK, so the commands' work after the dialog is tested
/// through the operations that take a path.)
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog>
{
public:
    // What the dialog was made with, copied out while it exists, so that the test can compare it
    // once the command has returned.
    struct Seen
    {
        std::string title, file, wildcard, name;
        long style = 0;
    };
    // Only the address is kept: OnInvoked is const and can hand its findings back only through a
    // pointer. The Seen object has to outlive the expectation.
    explicit ExpectFileDialog(Seen& seen) : seen_(&seen) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        seen_->title = dialog->GetMessage().utf8_string();
        if (!dialog->HasFlag(wxFD_MULTIPLE)) // which has no single default file name to ask for
            seen_->file = dialog->GetFilename().utf8_string();
        seen_->wildcard = dialog->GetWildcard().utf8_string();
        seen_->name = dialog->GetName().utf8_string();
        // The window style also carries bits that have nothing to do with the choice of files. The
        // mask keeps the five that the cases compare.
        seen_->style = dialog->GetWindowStyle() &
                       (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
        return wxID_CANCEL;
    }

private:
    Seen* seen_;
};

TEST_F(CommandsTest, MenuAndToolbarCommandsOpenTheirOwnFileDialogs)
{
    const std::string database = "Climate Observations database (*.clo)|*.clo|All files (*.*)|*.*";
    const std::string report = "Obsidra XML file (*.xml)|*.xml|All files (*.*)|*.*";
    const long open = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    struct Case
    {
        wxWindowID command;
        std::string title;
        std::string file;
        std::string wildcard;
        long style;
    };
    // New uses wxFD_SAVE without wxFD_OVERWRITE_PROMPT because CreateDatabase asks about an
    // existing file itself; with the flag the user would be asked twice.
    const Case cases[] = {
        {Frame::ID_MENU_NEW_DATABASE, "New Climate Observations database", "climate.clo", database, wxFD_SAVE},
        {Frame::ID_TOOL_NEW_DATABASE, "New Climate Observations database", "climate.clo", database, wxFD_SAVE},
        {Frame::ID_MENU_OPEN_DATABASE, "Select Climate Observations database", "", database, open},
        {Frame::ID_TOOL_OPEN_DATABASE, "Select Climate Observations database", "", database, open},
        {Frame::ID_MENU_IMPORT_XML, "Import Obsidra XML file", "", report, open | wxFD_MULTIPLE},
    };
    for (const Case& c : cases)
    {
        ExpectFileDialog::Seen seen;
        // Toolbar ids are sent as menu events too: in wxWidgets, wxEVT_TOOL is the same event type
        // as wxEVT_MENU.
        wxCommandEvent command(wxEVT_MENU, c.command);
        wxTEST_DIALOG(frame->GetEventHandler()->ProcessEvent(command), ExpectFileDialog(seen));
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.file, c.file) << c.title;
        EXPECT_EQ(seen.wildcard, c.wildcard) << c.title;
        // "filedlg" is the name wxWidgets gives a file dialog when none is passed.
        EXPECT_EQ(seen.name, "filedlg") << c.title;
        EXPECT_EQ(seen.style, c.style) << c.title;
        // Cancelled: nothing opened, nothing imported.
        EXPECT_EQ(frame->GetTitle(), startTitle) << c.title;
        EXPECT_EQ(obFactory::instance().database(), nullptr) << c.title;
    }
}

TEST_F(CommandsTest, ImportWithoutADatabaseSaysSo)
{
    // The report itself is sound, so the refusal can only come from the missing database.
    const std::string report = test::WriteGeneratedReport(dir.file("daily.xml"), false);
    wxTEST_DIALOG(frame->ImportXmlFile(report),
                  ExpectMessage("Could not import XML, no database open", report));
}

/// Records, for each error logged while it is the log target, whether a progress dialog
/// whose text begins with `text` was on screen.
class ProgressWatch : public wxLog
{
public:
    // Becomes the log target on construction and remembers the one it replaces. Messages go to
    // this object until it is destroyed, so it belongs in a scope just around the command watched.
    explicit ProgressWatch(const wxString& text) : text_(text), previous_(wxLog::SetActiveTarget(this)) {}
    ~ProgressWatch() override { wxLog::SetActiveTarget(previous_); }

    int errors = 0;
    bool progressShown = false;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString&) override
    {
        // wxLog levels grow as they get less severe: fatal errors and errors pass, warnings and
        // everything milder are ignored.
        if (level > wxLOG_Error)
            return;
        ++errors;
        for (wxWindow* window : wxTopLevelWindows)
        {
            const auto* progress = dynamic_cast<wxGenericProgressDialog*>(window);
            // Once true it stays true, whatever windows follow in the list or errors come later.
            progressShown = progressShown ||
                            (progress && progress->IsShown() && progress->GetMessage().StartsWith(text_));
        }
    }

private:
    wxString text_;
    wxLog* previous_;
};

/// The one box of a report that failed, with its reason, while the run's progress still shows.
class ExpectFailureOverProgress : public wxExpectModalBase<wxMessageDialog, ExpectFailureOverProgress>
{
public:
    ExpectFailureOverProgress(const std::string& text, const std::string& title, const wxString& progress)
        : text_(text), title_(title), progress_(progress)
    {
    }

protected:
    // The look at the progress dialog has to happen here, while the box is being answered; after
    // the command returns the dialog is gone.
    int OnInvoked(wxMessageDialog* box) const override
    {
        EXPECT_EQ(box->GetMessage().utf8_string(), text_);
        EXPECT_EQ(box->GetTitle().utf8_string(), title_);
        bool progressShown = false;
        for (wxWindow* window : wxTopLevelWindows)
        {
            const auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window);
            progressShown = progressShown ||
                            (dialog && dialog->IsShown() && dialog->GetMessage().StartsWith(progress_));
        }
        EXPECT_TRUE(progressShown) << "the progress of the run shows under the box";
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + text_ + "\""; }

private:
    std::string text_;
    std::string title_;
    wxString progress_;
};

// Imports a good daily, a broken and a good monthly report in turn. An entry is planted before
// each, so that every import has to show its own reload, the failed one included.
TEST_F(CommandsTest, EachReportIsImportedAndReportedOnItsOwn)
{
    const std::string database = dir.file("reports.clo");
    frame->CreateDatabase(database);
    const std::string daily = test::WriteGeneratedReport(dir.file("daily.xml"), false);
    const std::string unreadable = dir.file("broken.xml");
    test::WriteFile(unreadable, "<report name=\"DAILY_VALUES\"><table");
    const std::string monthly = test::WriteGeneratedReport(dir.file("monthly.xml"), true);

    AddEntry();
    frame->ImportXmlFile(daily);
    EXPECT_TRUE(DataSources::Get().Sources().empty()) << "no reload after the daily report";
    EXPECT_EQ(QueryValue(database, "SELECT count(*) FROM obStation"), "2");

    AddEntry();
    {
        ProgressWatch watch("Report 1 of 1: broken.xml\n");
        wxTEST_DIALOG(frame->ImportXmlFile(unreadable),
                      ExpectFailureOverProgress("Could not import XML, XML parsing error: 'Error parsing start "
                                                "element tag' at line 1",
                                                unreadable, "Report 1 of 1: broken.xml\n"));
        EXPECT_EQ(watch.errors, 0) << "the reader's complaint goes into the one box, not into a log window";
    }
    // A failed import has to take its progress dialog down as well; one left behind would still be
    // among the top-level windows.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxGenericProgressDialog*>(window), nullptr) << "the progress dialog stayed";
    EXPECT_TRUE(DataSources::Get().Sources().empty()) << "no reload after the failed report";

    AddEntry();
    frame->ImportXmlFile(monthly);
    EXPECT_TRUE(DataSources::Get().Sources().empty());
    // One monthly table for each of the report's two stations. In LIKE the underscore stands for
    // any single character, which matches the real one too.
    EXPECT_EQ(QueryValue(database, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'obTempMon_%'"), "2");

    // The selection panel lists the stations of the open database.
    wxPanelSelect* select = frame->GetSelectPanel();
    EXPECT_FALSE(select->countyChoice->IsEmpty());
}

/// Ways the database refuses an import half-way through. Each leaves the program running,
/// what was committed before intact, and the database usable once the cause is gone.
struct WriteFailure
{
    const char* name;
    std::string message; // what the box titled with the report's path says
    // Brings the failure about. `other` is set when that takes a second connection, which the test
    // then has to release; otherwise it stays null.
    void (*begin)(const std::string& database, sqlite3*& other);
};

void HoldReadLock(const std::string& database, sqlite3*& other)
{
    // A reader in the middle of a transaction keeps its lock: writes go ahead, COMMIT cannot.
    ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
    // BEGIN alone takes no lock. The SELECT takes the shared lock, and the open transaction keeps
    // it after the query has finished.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM obStation;", nullptr, nullptr, nullptr),
              SQLITE_OK);
}

void HoldWriteLock(const std::string& database, sqlite3*& other)
{
    ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without writing anything, so the import is stopped
    // at its first write and not at its COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
}

// The limit belongs to a connection and not to the file, so it has to be set on the program's own
// handle. No second connection is needed.
void LimitPages(const std::string&, sqlite3*&)
{
    // SQLite keeps the limit at the pages the file has: nothing more fits.
    ASSERT_EQ(sqlite3_exec(obFactory::instance().database()->handle(), "PRAGMA max_page_count = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
}

// Each failure gets a database of its own. The import is refused, the rows are counted, and the
// same report is tried again with the cause removed.
TEST_F(CommandsTest, AnImportTheDatabaseRefusesIsShownAndTheProgramGoesOn)
{
    const WriteFailure failures[] = {
        {"COMMIT refused by another program's lock",
         "Another program is writing to the database (database is locked): nothing of the station in hand was "
         "stored; the stations before it are in the database.",
         HoldReadLock},
        {"writes refused by another program's lock",
         "Another program is writing to the database (database is locked): nothing of the station in hand was "
         "stored; the stations before it are in the database.",
         HoldWriteLock},
        {"database full",
         "Could not import XML, Writing the daily values of station 18700 failed: database or disk is full.",
         LimitPages},
    };
    for (const WriteFailure& failure : failures)
    {
        SCOPED_TRACE(failure.name);
        // The first six characters name the file: "COMMIT", "writes" and "databa". A new failure
        // needs a beginning that differs from these.
        const std::string database = ImportedDatabase(std::string(failure.name).substr(0, 6) + ".clo");
        const std::string before = QueryValue(database, "SELECT count(*) FROM obTempDay_18700");
        ASSERT_NE(before, "");
        // The third argument gives the report values that the first import did not store. Without
        // new rows, the rising count at the end could not show that the retry worked.
        const std::string later = test::WriteGeneratedReport(dir.file("later.xml"), false, 2010);

        sqlite3* other = nullptr;
        // Comes only after the database is filled and counted, as the preparation needs to write
        // to it.
        failure.begin(database, other);
        AddEntry();
        wxTEST_DIALOG(frame->ImportXmlFile(later), ExpectMessage(failure.message, later));
        EXPECT_TRUE(DataSources::Get().Sources().empty()) << "the selection panel did not reload";
        if (other)
        {
            // Ending the transaction releases the lock, whether it was for reading or writing.
            // This has to happen before the retry, which would otherwise be refused again.
            EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        EXPECT_EQ(QueryValue(database, "SELECT count(*) FROM obTempDay_18700"), before);

        // Reopened (which also lifts the page limit), the same report goes in.
        frame->OpenDatabase(database);
        frame->ImportXmlFile(later);
        // Compared as numbers, because as text "1000" would sort before "99".
        EXPECT_GT(std::stoi(QueryValue(database, "SELECT count(*) FROM obTempDay_18700")), std::stoi(before));
    }
}

// Checks the description by its fixed beginning and end, then takes the maker's domain from
// between them and compares it with the link and the chart title.
TEST(AboutBox, NamesTheProgramItsVersionAndTheBlessing)
{
    const wxAboutDialogInfo info = MakeAboutInfo();
    EXPECT_EQ(info.GetName(), "Tundravik");
    EXPECT_EQ(info.GetVersion(), "V1.1-04");
    EXPECT_FALSE(info.GetCopyright().empty());
    EXPECT_TRUE(info.HasWebSite());
    const std::string description = info.GetDescription().utf8_string();
    const std::string start = "This software is offered to you as a freedom of information act by\n";
    EXPECT_EQ(description.substr(0, start.size()), start);
    const std::string end = ").\n\nIn place of a legal notice, here is a blessing:"
                            "\n\nMay you do good and not evil."
                            "\nMay you find forgiveness for yourself and forgive others."
                            "\nMay you share freely, never taking more than you give.\n";
    // Guards the subtraction below: sizes are unsigned, so a description shorter than the ending
    // would wrap round to a huge position.
    ASSERT_GT(description.size(), end.size());
    EXPECT_EQ(description.substr(description.size() - end.size()), end);
    const std::size_t affiliation = description.find(" (which is not affiliated with ");
    ASSERT_NE(affiliation, std::string::npos);

    // One maker, one address: the link, every chart's title and the domain named above agree.
    const std::string makerDomain = description.substr(start.size(), affiliation - start.size());
    const wxString webSite = info.GetWebSiteURL();
    EXPECT_EQ(info.GetWebSiteDescription(), webSite);
    EXPECT_EQ(ChartTitle().utf8_string(), "Tundravik - " + webSite.utf8_string());
    // The dot or slash in front makes the domain match as a whole; a longer name that merely ends
    // in the same letters does not pass.
    EXPECT_TRUE(webSite.EndsWith("." + makerDomain) || webSite.EndsWith("/" + makerDomain)) << webSite;
}

// Has no ready-made frame, as making the window is what is tested here. Each test closes its own
// windows; the teardown closes only the database.
class StartTest : public testing::Test
{
protected:
    void TearDown() override { obFactory::instance().close(); }

    // Handles the events after closing, so that the window's delayed destruction is done before
    // another is made. The pointer must not be used afterwards.
    static void Close(Frame* frame)
    {
        frame->Close();
        test::PumpEvents();
    }

    test::TempDir dir;
};

// Starts the main window several times in a row. The order matters: later starts rely on the last
// database and the setting that earlier windows left behind.
TEST_F(StartTest, ADatabaseNamedAtStartOpensAsOpenDatabaseWould)
{
    const std::string database = dir.file("start.clo");
    // SQLite takes a file of no bytes for an empty database, so this one opens.
    test::WriteFile(database, "");

    Frame* frame = ShowMainWindow(*wxTheApp, database);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + database);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(Frame::ID_MENU_IMPORT));
    EXPECT_EQ(frame->GetFileHistory().GetHistoryFile(0).utf8_string(), database);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    Close(frame);

    const std::string missing = dir.file("gone.clo");
    // The window is made inside the expectation, since the message appears during the start. The
    // assignment keeps the window for the checks that follow.
    wxTEST_DIALOG(frame = ShowMainWindow(*wxTheApp, missing),
                  ExpectMessage("The file does not exist: ", missing));
    EXPECT_EQ(frame->GetTitle(), startTitle);
    Close(frame);

    // The file is looked over while the window is built; what the look finds is said as Open says it.
    const std::string shop = dir.file("shop.clo");
    test::ExecuteSql(shop, "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);");
    // Closing a window need not close the database, so the factory is emptied here. The null check
    // below then speaks of this file alone.
    obFactory::instance().close();
    wxTEST_DIALOG(frame = ShowMainWindow(*wxTheApp, shop),
                  ExpectMessage("Could not open database (it is not a climate observations database: its tables "
                                "are another program's: customers)",
                                shop));
    EXPECT_EQ(frame->GetTitle(), startTitle);
    EXPECT_EQ(obFactory::instance().database(), nullptr);
    Close(frame);

    // Without a file named, the last database opens again while it is there, unless turned off.
    obFactory::instance().close();
    // An empty name means that no file was given. The last database is still the first one, as
    // neither failed start took its place.
    frame = ShowMainWindow(*wxTheApp, "");
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + database);
    EXPECT_TRUE(frame->OpensLastDatabase());
    frame->SetOpensLastDatabase(false);
    Close(frame);
    obFactory::instance().close();
    frame = ShowMainWindow(*wxTheApp, "");
    EXPECT_EQ(frame->GetTitle(), startTitle);
    EXPECT_EQ(obFactory::instance().database(), nullptr);
    // Turned on again so that the next start is decided by the missing file and not by the
    // setting.
    frame->SetOpensLastDatabase(true);
    Close(frame);

    std::remove(database.c_str());
    // No message is expected here, unlike for a missing file named at the start: the window simply
    // opens without a database.
    frame = ShowMainWindow(*wxTheApp, "");
    EXPECT_EQ(frame->GetTitle(), startTitle) << "a last database that is gone is left alone";
    Close(frame);
}

} // namespace

namespace
{

// A damaged page in a station's value table: the window says which station cannot be read
// and draws nothing of it, rather than the part before the damage.
TEST_F(CommandsTest, AStationWhoseTableCannotBeReadIsToldAndNotDrawn)
{
    const std::string database = ImportedDatabase("damaged.clo");
    // The name, root page and page size are all read now, while the file is still whole.
    const std::string name = QueryValue(database, "SELECT Name FROM obStation WHERE Stno=18700");
    const long root = std::stol(QueryValue(database, "SELECT rootpage FROM sqlite_master WHERE name='obTempDay_18700'"));
    const long size = std::stol(QueryValue(database, "PRAGMA page_size"));
    // Opening another database makes the program let go of this one before its bytes are changed
    // underneath it.
    frame->CreateDatabase(dir.file("elsewhere.clo"));
    std::string bytes = test::ReadFile(database);
    // SQLite numbers pages from 1, so page 5 of 4096 bytes starts at byte 16384. Only the root
    // page of this one table is overwritten, with bytes that are no valid page; the schema and the
    // station list stay readable and the file still opens.
    bytes.replace((root - 1) * size, size, std::string(size, '\xff'));
    test::WriteFile(database, bytes);
    frame->OpenDatabase(database);
    ASSERT_NE(obFactory::instance().database(), nullptr);

    // The events are handled inside the expectation, so the message is caught whether it comes
    // from Add itself or from work put off until later.
    wxTEST_DIALOG(
        {
            DataSources::Get().Add(kDailyTemperature, "TAM", {name});
            test::PumpEvents();
        },
        ExpectMessage("The values of station " + name +
                          " could not be read: database disk image is malformed. The database file is damaged or "
                          "the disk failed; nothing of this station is shown. Make a copy of the file and check it "
                          "before importing into it again.",
                      database));
    EXPECT_EQ(DataSources::Get().SeriesCount(), 0u);
}

} // namespace
