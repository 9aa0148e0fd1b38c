// The work kept and shared from the main window: exports equal to the exporter's, undo and
// redo, the workspace of a database, dropped files, first-look hints, and a failed Open that
// leaves the current database as it was.

#include "AppFixture.h"
#include "Reports.h"
#include "support/ExecuteSql.h"

#include "ChartExport.h"
#include "FileDrop.h"
#include "MapPage.h"
#include "ViewExport.h"
#include "StripesModel.h"
#include "StripesSources.h"
#include "ViewEntries.h"
#include "YearsModel.h"
#include "wxPanelStripes.h"
#include "wxPanelYears.h"
#include "wxPicturePanel.h"
#include "obStation.h"
#include "sqlDatabase.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelProcessing.h"
#include "wxPanelSelect.h"

#include <cairo.h>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/spinctrl.h>
#include <wx/statusbr.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <cstdio>
#include <unistd.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/filedlg.h>
#include <wx/toolbar.h>

namespace
{

using test::ClipboardText;
using test::ExpectMessage;
using Frame = TundravikFrame;

// This name is plain ASCII, so its stored form and its UTF-8 form are the same bytes and it can be
// compared with exported text directly.
const std::string kOslo = "OSLO - BLINDERN";
// The hex escape ends at S because S is no hex digit. In exported files and on the exporter's
// command line the same letter is the two UTF-8 bytes C3 98, so expectations about those spell it
// out instead of using this constant.
const std::string kToten = "\xd8STRE TOTEN - APELSVOLL"; // as stored: Ø is one Latin-1 byte

// Asks DataSource for the key, so the tests follow its format instead of repeating it. It gives
// the key of a plain entry; running averages and summaries get theirs from the entry that
// WithRunningAverage or WithSummary returns.
std::string Key(const std::string& kind, const std::string& component, const std::string& station)
{
    return DataSource(kind, component, station).Key();
}

// The keys come in the order in which the registry iterates. Tests compare them with sorted or
// hand-ordered lists, so they rely on that order being ascending.
std::vector<std::string> RegistryKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : DataSources::Get().Sources())
        keys.push_back(entry.first);
    return keys;
}

// GoogleTest makes a new object of this class for each test, so the window and the time zone are
// set up afresh, while the registry and obFactory are singletons that outlive a window.
class WorkKeptTest : public test::AppTest
{
protected:
    /// A database with the two stations of a generated daily and monthly report, current.
    std::string Database(const std::string& name)
    {
        // The report files take the database's name as a prefix, as in first.clo.daily.xml, so a
        // test can make several databases in the same folder without one overwriting another's
        // reports.
        const std::string path = dir.file(name);
        // The new database becomes the current one, and that is where both imports below write.
        frame->CreateDatabase(path);
        // One report at a time: the status bar tells of each, without a summary box.
        frame->ImportReports({test::WriteGeneratedReport(dir.file(name + ".daily.xml"), false)});
        // The flag picks the monthly report. Tests need both kinds, because daily and monthly
        // entries read different tables.
        frame->ImportReports({test::WriteGeneratedReport(dir.file(name + ".monthly.xml"), true)});
        return path;
    }

    // Looks the view up through `frame` at every call, because StartAgainWith puts another window
    // there. A reference kept across a restart would point into the closed one.
    wxChartPanelGraph& View() const { return *frame->GetGraphPanel()->chartView; }

    /// The program closed and started again on `database`, with the same configuration.
    void StartAgainWith(const std::string& database)
    {
        // The window is closed while the registry still holds its entries. Clearing first would
        // leave it an empty chart to keep as the workspace.
        frame->Close();
        // wx deletes a closed top-level window later, from the event loop, so the events are run
        // before anything the window uses is taken away.
        test::PumpEvents();
        // The registry and the factory live as long as the process. Emptying them by hand stands
        // for the end of the program: what the new window shows must then come from what was kept
        // on disk.
        DataSources::Get().Clear();
        obFactory::instance().close();
        // The old pointer is no longer valid after the close, so the member has to be replaced
        // before the fixture or a test uses it again.
        frame = OpenFrame();
        frame->OpenDatabase(database);
    }

    // The exporter is run with the same TZ=UTC0, so dates worked out in the two processes can be
    // compared as text.
    test::ScopedTimeZone zone{"UTC0"};
};

TEST_F(WorkKeptTest, WindowAndExporterWriteTheSameTable)
{
    const std::string database = Database("same.clo");
    // One daily and one monthly entry, from different stations, so the table has to merge two
    // series with different dates and a name outside ASCII.
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    DataSources::Get().Add(kMonthlyTemperature, "TAX", {kToten});
    test::PumpEvents();

    const std::string window = dir.file("window.csv");
    ASSERT_TRUE(frame->ExportTable(window));
    const std::string exporter = dir.file("exporter.csv");
    // The exporter runs without a display, which shows that it needs none. The arguments stand in
    // single quotes because the keys hold spaces and the | sign, which the shell would take for a
    // pipe. The second key is written by hand in UTF-8, since the stored Latin-1 name is not what
    // a command line carries.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY TZ=UTC0 ") + TUNDRAVIK_EXPORT_EXE +
                                " '" + database + "' --entry '" + Key(kDailyTemperature, "TAM", kOslo) + "' '" +
                                "MONTHLY_TEMPERATURE-|-TAX-|-\xc3\x98STRE TOTEN - APELSVOLL' --csv '" + exporter + "'";
    // std::system gives 0 when the shell and the exporter both succeed. The test stops here
    // otherwise, as there would be no file worth comparing.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string table = test::ReadFile(window);
    // The whole files are compared byte for byte, including line ends and the form of the numbers.
    EXPECT_EQ(table, test::ReadFile(exporter));
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same idiom is used for the other headers below.
    EXPECT_EQ(table.rfind("date,OSLO - BLINDERN: DAILY_TEMPERATURE--TAM,\xc3\x98STRE TOTEN - APELSVOLL: "
                          "MONTHLY_TEMPERATURE--TAX\r\n2000-01-01,",
                          0),
              0u)
        << table.substr(0, 200);

    // A hidden series stays out of the table; the tab-separated form is the clipboard's.
    View().SetHidden(Key(kMonthlyTemperature, "TAX", kToten), true);
    // The call is the same as for the .csv file; the ending of the path picks the tab-separated
    // form.
    const std::string tabs = dir.file("shown.tsv");
    ASSERT_TRUE(frame->ExportTable(tabs));
    EXPECT_EQ(test::ReadFile(tabs).rfind("OSLO - BLINDERN: DAILY_TEMPERATURE--TAM-JD\t", 0), 0u);
    // The header check alone would pass if the hidden series came in a later column, so the whole
    // text is searched for it.
    EXPECT_EQ(test::ReadFile(tabs).find("MONTHLY"), std::string::npos);
}

TEST_F(WorkKeptTest, ChartFilesAreDrawnAtTheChosenSize)
{
    Database("pictures.clo");
    frame->Show();
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();

    // The on-screen size is taken from the view's client area, so it follows the window, unlike
    // ForPaper.
    const ImageSize onScreen = ViewImageSize(View());
    EXPECT_EQ(onScreen.width, View().GetClientSize().x);
    const std::string png = dir.file("chart.png");
    const std::string print = dir.file("print.png");
    const std::string svg = dir.file("chart.svg");
    ASSERT_TRUE(frame->ExportChart(png, onScreen));
    ASSERT_TRUE(frame->ExportChart(print, ImageSize::ForPaper()));
    ASSERT_TRUE(frame->ExportChart(svg, onScreen));
    struct Case
    {
        std::string path;
        // Pixels expected in the PNG. For print, 16 / 2.54 * 300 = 1889.8 rounds to 1890 and 10 /
        // 2.54 * 300 = 1181.1 rounds to 1181.
        int width, height;
    };
    // For print: a report's 16 x 10 cm at 300 dpi, whatever the window's shape.
    for (const Case& c : {Case{png, View().GetClientSize().x, View().GetClientSize().y}, Case{print, 1890, 1181}})
    {
        // cairo hands back a surface object even when the file cannot be read, so success is asked
        // of its status, and it is destroyed in either case.
        cairo_surface_t* picture = cairo_image_surface_create_from_png(c.path.c_str());
        EXPECT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS) << c.path;
        EXPECT_EQ(cairo_image_surface_get_width(picture), c.width) << c.path;
        EXPECT_EQ(cairo_image_surface_get_height(picture), c.height) << c.path;
        cairo_surface_destroy(picture);
    }
    // --noout makes xmllint parse the file without printing it; the exit status tells whether it
    // is well-formed XML. The tool has to be on the PATH.
    EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0);

    // Nothing on the chart: a message, and no file.
    DataSources::Get().Clear();
    // Lets the window take in the emptied registry before the export asks what there is to draw.
    test::PumpEvents();
    const std::string empty = dir.file("empty.png");
    // wxTEST_DIALOG fails if the expected box does not appear, so this checks both the refusal and
    // that the user is told of it.
    wxTEST_DIALOG(EXPECT_FALSE(frame->ExportChart(empty, onScreen)),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("no chart to export"));
    EXPECT_FALSE(wxFileExists(empty));
}

/// A dialog of class `Dialog`, looked at and answered by `answer`.
template <class Dialog> class ExpectDialog : public wxExpectModalBase<Dialog, ExpectDialog<Dialog>>
{
public:
    // Takes the answer as a function, so one class serves any dialog type: `what` is for failure
    // messages, `answer` does the checks and returns the id of the button pressed.
    ExpectDialog(std::string what, std::function<int(Dialog*)> answer)
        : what_(std::move(what)), answer_(std::move(answer))
    {
    }

protected:
    // wx calls this in place of showing the dialog, and the id returned becomes the result of
    // ShowModal in the code that opened it.
    int OnInvoked(Dialog* dialog) const override { return answer_(dialog); }
    // Used by wx to name the dialog when an expected one did not come.
    wxString GetDefaultDescription() const override { return what_; }

private:
    std::string what_;
    // Runs when the dialog is opened, which is after the function that built this object has
    // returned, so whatever the callable captures must still be alive then.
    std::function<int(Dialog*)> answer_;
};

/// An error box whose text is exactly `text`.
ExpectDialog<wxMessageDialog> ExpectErrorText(const std::string& text)
{
    // The lambda copies `text`, because the returned object is used after this function's
    // parameter may be gone.
    return ExpectDialog<wxMessageDialog>("message box \"" + text + "\"",
                                         [text](wxMessageDialog* box)
                                         {
                                             EXPECT_EQ(box->GetMessage().utf8_string(), text);
                                             return wxID_OK;
                                         });
}

TEST_F(WorkKeptTest, AnEmptyPageSaysWhyExportAndCopyAreNotOffered)
{
    Database("why.clo");
    frame->Show();
    DataSources& registry = DataSources::Get();
    const DataSource oslo(kDailyTemperature, "TAM", kOslo);
    registry.Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();
    // Each case takes the shown page to a state with nothing to export and then back, so the next
    // one starts again from a chart with one visible entry. `why` is the one text expected in the
    // menu help, the toolbar tip and the error box.
    const struct
    {
        const char* what;
        std::function<void()> empty;
        std::function<void()> back;
        std::string why;
    } cases[] = {
        {"no entry", [&] { registry.Clear(); }, [&] { registry.Add(kDailyTemperature, "TAM", {kOslo}); },
         "Nothing to export: pick a station on the left and click Add"},
        {"every entry hidden", [&] { View().SetHidden(oslo.Key(), true); },
         [&] { View().SetHidden(oslo.Key(), false); },
         "Nothing to export: every series is hidden: click a name in the legend to show it again."},
        {"no values between the date limits",
         [&]
         {
             // Both limits are Julian dates about a century before the generated values, which
             // begin in 2000, so the entry stays on the chart while none of its values fall
             // between them.
             View().chartSettings.dateLow = 2415021.5; // 1900-01-01 to 1900-12-31
             View().chartSettings.dateHigh = 2415385.5;
             // Setting the fields does not redraw the chart; the rebuild is what leaves it without
             // values to draw.
             View().RebuildChart();
         },
         [&] { View().ResetView(); },
         "Nothing to export: no values between the date limits: press Home or double-click to see everything."},
        {"stripes without annual means",
         [&]
         {
             registry.Clear();
             // The reason depends on the page shown. The same empty registry that gives "pick a
             // station" on the chart gives the text about annual means on the stripes.
             frame->ShowView(Frame::ShownView::Stripes);
         },
         [&]
         {
             registry.Add(kDailyTemperature, "TAM", {kOslo});
             // Going back to the chart matters as well as the entry, since the help text checked
             // after `back` is the one about saving the chart.
             frame->ShowView(Frame::ShownView::Chart);
         },
         "Nothing to export: the stripes need annual means: add a daily or monthly entry with 12 months in its "
         "years."},
    };
    wxMenuBar& menus = *frame->GetMenuBar();
    wxToolBar& tools = *frame->GetToolBar();
    const std::string path = dir.file("empty.png");
    for (const auto& c : cases)
    {
        c.empty();
        test::PumpEvents();
        // wx normally refreshes menu and toolbar states when idle. Asking for it here makes the
        // enabled flags and help texts current before they are read.
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {int(Frame::ID_MENU_EXPORT_CHART), int(Frame::ID_MENU_EXPORT_TABLE), int(Frame::ID_MENU_COPY_CHART),
                       int(Frame::ID_MENU_COPY_TABLE)})
        {
            EXPECT_FALSE(menus.IsEnabled(id)) << c.what;
            EXPECT_EQ(menus.GetHelpString(id).utf8_string(), c.why) << c.what;
        }
        EXPECT_EQ(tools.GetToolShortHelp(Frame::ID_MENU_EXPORT_CHART).utf8_string(), c.why) << c.what;
        // A disabled menu does not stop a direct call, so the export must refuse by itself and
        // give the same reason.
        wxTEST_DIALOG(EXPECT_FALSE(frame->ExportChart(path, ImageSize())), ExpectErrorText(c.why));
        wxTEST_DIALOG(EXPECT_FALSE(frame->ExportTable(dir.file("empty.csv"))), ExpectErrorText(c.why));
        EXPECT_FALSE(wxFileExists(path)) << c.what;

        c.back();
        test::PumpEvents();
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        // Guards against a reason that sticks: once there is something to draw, the command is
        // offered again with its ordinary help.
        EXPECT_TRUE(menus.IsEnabled(Frame::ID_MENU_EXPORT_CHART)) << c.what;
        EXPECT_EQ(menus.GetHelpString(Frame::ID_MENU_EXPORT_CHART),
                  "Save the chart as a PNG picture, an SVG drawing or a PDF document")
            << c.what;
        EXPECT_EQ(tools.GetToolShortHelp(Frame::ID_MENU_EXPORT_CHART), "Export the chart (Ctrl+E)") << c.what;
    }
}

TEST_F(WorkKeptTest, CopyChartAndCopyTableTakeTheShownPage)
{
    Database("copypage.clo");
    frame->Show();
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();
    const struct
    {
        Frame::ShownView view;
        wxWindow* picture;
        // The expected clipboard text, made from the page's model before the page is shown. This
        // works because reaching the model from code brings a page up to date.
        std::string table;
    } pages[] = {
        {Frame::ShownView::Stripes, frame->GetStripesPanel()->Picture(), StripesTable(frame->GetStripesPanel()->Model())},
        {Frame::ShownView::Years, frame->GetYearsPanel()->Picture(), YearsTable(frame->GetYearsPanel()->Model())},
    };
    for (const auto& page : pages)
    {
        frame->ShowView(page.view);
        test::PumpEvents();
        ASSERT_FALSE(page.table.empty());
        // Sent as a menu event to the frame, so the copy goes through the same handler as the
        // user's command and has to find out by itself which page is shown.
        wxCommandEvent copyTable(wxEVT_MENU, Frame::ID_MENU_COPY_TABLE);
        frame->GetEventHandler()->ProcessEvent(copyTable);
        EXPECT_EQ(ClipboardText(), page.table);
        wxCommandEvent copyChart(wxEVT_MENU, Frame::ID_MENU_COPY_CHART);
        frame->GetEventHandler()->ProcessEvent(copyChart);
        wxBitmapDataObject copied;
        ASSERT_TRUE(wxTheClipboard->Open());
        // The result is kept and asserted only after Close. A failing ASSERT leaves the test at
        // once and would otherwise leave the clipboard open.
        const bool got = wxTheClipboard->GetData(copied);
        wxTheClipboard->Close();
        ASSERT_TRUE(got);
        // The page's picture, not the chart's.
        EXPECT_EQ(copied.GetBitmap().GetSize(), page.picture->GetClientSize());
        // Makes the size check above mean something: if the page's picture and the chart had the
        // same size, copying the wrong one would go unnoticed.
        EXPECT_NE(copied.GetBitmap().GetSize(), View().GetClientSize());
    }
}

TEST_F(WorkKeptTest, TheWindowsPlacePaneAndPageComeBackAfterARestart)
{
    frame->Show();
    test::PumpEvents();
    // Takes the window as a parameter because the test looks in two of them, before and after the
    // restart. The cast gives null both when no window has the name and when it is of another
    // class.
    auto splitter = [](wxWindow* window)
    { return dynamic_cast<wxSplitterWindow*>(wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", window)); };
    auto notebook = [](wxWindow* window)
    { return dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", window)); };
    ASSERT_NE(splitter(frame), nullptr);
    ASSERT_NE(notebook(frame), nullptr);
    const wxRect left(wxPoint(30, 20), wxSize(1010, 700));
    frame->SetSize(left);
    test::PumpEvents();
    splitter(frame)->SetSashPosition(310);
    frame->ShowView(Frame::ShownView::Years);
    const int page = notebook(frame)->GetSelection();
    test::PumpEvents();
    // Read back after the events have run instead of using `left`, since the window manager has
    // the last word on where a window goes and how large it is.
    const wxRect kept = frame->GetRect();

    // Closed and started again with the same configuration file.
    frame->Close();
    test::PumpEvents();
    frame = OpenFrame();
    frame->Show();
    test::PumpEvents();
    const wxRect back = frame->GetRect();
    EXPECT_EQ(back.GetSize(), kept.GetSize());
    // The size must match exactly, but the position is allowed two pixels either way, as the
    // window manager places the new window.
    EXPECT_NEAR(back.x, kept.x, 2);
    EXPECT_NEAR(back.y, kept.y, 2);
    EXPECT_EQ(splitter(frame)->GetSashPosition(), 310);
    // The tab's index and the view it stands for are both checked, so the notebook and the frame's
    // own idea of the shown page must agree.
    EXPECT_EQ(notebook(frame)->GetSelection(), page);
    EXPECT_EQ(frame->GetShownView(), Frame::ShownView::Years);
}

/// Everything written to standard error while it lives, from this process and the libraries.
class CapturedErrors
{
public:
    // Works on the file descriptor, not the C stream, so that messages which libraries write by
    // any route are caught. dup keeps the real standard error for Stop to put back, and tmpfile's
    // file vanishes when closed.
    CapturedErrors() : file_(std::tmpfile()), saved_(dup(2))
    {
        // Text still buffered from before belongs to the real standard error, so it is flushed
        // before descriptor 2 changes.
        std::fflush(stderr);
        dup2(fileno(file_), 2);
    }
    // Gives standard error back even when a failed ASSERT leaves the test before Stop was called.
    ~CapturedErrors() { Stop(); }
    // Ends the capture and returns its text. It may be called again, as the destructor does: a
    // negative `saved_` marks the capture as ended, and the text already read is returned.
    std::string Stop()
    {
        if (saved_ < 0)
            return text_;
        // Anything still buffered was written during the capture, so it must reach the file before
        // descriptor 2 is put back.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
        // Descriptor 2 was a duplicate of the file's own and shares its offset, which now stands
        // after the last message, so reading has to begin with a rewind.
        std::rewind(file_);
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            text_.append(buffer, read);
        std::fclose(file_);
        return text_;
    }

private:
    std::FILE* file_;
    int saved_;
    // Filled by the first Stop and kept, so later calls return the same text although the file is
    // closed.
    std::string text_;
};

TEST_F(WorkKeptTest, TheExportSizeDialogShowsWithoutAToolkitWarningAndOffersThePrintSize)
{
    Database("dialogs.clo");
    frame->Show();
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    // Only the width is changed. The height stays at its default of 10 cm, which is why the button
    // below says 8.5 x 10.
    View().chartSettings.printWidthCm = 8.5;
    test::PumpEvents();
    // Shown as the user sees it, and answered by a click on "For print" a moment later.
    ChartSizeDialog dialog(frame, ViewImageSize(View()), PrintSize(View().chartSettings));
    EXPECT_EQ(dialog.printButton->GetLabel(), "For print: 8.5 x 10 cm at 300 dpi (set in the chart options)");
    EXPECT_TRUE(dialog.screenButton->GetValue()) << "as on screen unless the user says otherwise";
    // ShowModal does not return until the dialog ends, so the answer has to come from inside its
    // event loop; the timer fires there.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER,
                [&](wxTimerEvent&)
                {
                    // Setting the radio button from code stands for the click, and Chosen reads
                    // the choice after the dialog has ended.
                    dialog.printButton->SetValue(true);
                    dialog.EndModal(wxID_OK);
                });
    test::RealDialogs real;
    CapturedErrors errors;
    // Started just before ShowModal, once, so the dialog is on screen for about half a second and
    // GTK has time to lay it out and draw it.
    closer.StartOnce(500);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    const std::string logged = errors.Stop();
    // GTK's messages carry a tag such as Gtk-WARNING or Gtk-CRITICAL, so this prefix finds them
    // whatever else was logged.
    EXPECT_EQ(logged.find("Gtk-"), std::string::npos) << logged;
    // The chosen width counts 96 units to the inch and is turned into pixels at 300 dpi: 8.5 /
    // 2.54 * 300 = 1003.9, which rounds to 1004.
    EXPECT_EQ(std::lround(dialog.Chosen().width * 300 / 96), 1004);
}

// A short window or a narrowed pane: the selection panel scrolls instead of squeezing its
// controls, which hid the county and station lists in a short window and made GTK complain
// in a narrow pane.
TEST_F(WorkKeptTest, TheSelectionScrollsInASmallWindowInsteadOfSqueezingItsControls)
{
    Database("small.clo");
    frame->Show();
    test::PumpEvents();
    auto* splitter = dynamic_cast<wxSplitterWindow*>(wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", frame));
    ASSERT_NE(splitter, nullptr);
    wxPanelSelect* panel = frame->GetSelectPanel();
    CapturedErrors errors;
    // 0 means that the pane keeps the width it has and only the window is short; 60 then narrows
    // the pane to 60 pixels as well.
    for (const int sash : {0, 60})
    {
        frame->SetSize(wxSize(1024, 420));
        if (sash > 0)
            splitter->SetSashPosition(sash);
        test::PumpEvents();
        for (wxWindow* control : std::initializer_list<wxWindow*>{panel->countyChoice, panel->hideNoDataCheck,
                                                                   panel->stationList, panel->removeAllButton})
        {
            // The effective minimum is the one set on the control, with its best size where none
            // was set. A control smaller than that has been squeezed.
            EXPECT_GE(control->GetSize().x, control->GetEffectiveMinSize().x) << control->GetName() << " " << sash;
            EXPECT_GE(control->GetSize().y, control->GetEffectiveMinSize().y) << control->GetName() << " " << sash;
        }
    }
    const std::string logged = errors.Stop();
    EXPECT_EQ(logged.find("Gtk-"), std::string::npos) << logged;
}

TEST_F(WorkKeptTest, EveryKindOfChangeIsUndoneAndRedone)
{
    Database("undo.clo");
    DataSources& registry = DataSources::Get();
    const DataSource oslo(kDailyTemperature, "TAM", kOslo);
    const DataSource toten(kDailyTemperature, "TAM", kToten);
    // A change and the registry expected after it. The steps run in order, each on top of the one
    // before, and the history must treat every one as a single step.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> keys; // after the change
    };
    const Step steps[] = {
        {"Add", [&] { registry.Add(kDailyTemperature, "TAM", {kOslo}); }, {oslo.Key()}},
        {"Add another", [&] { registry.Add(kDailyTemperature, "TAM", {kToten}); }, {oslo.Key(), toten.Key()}},
        {"running average",
         [&]
         {
             // The derived entry is computed from the plain one but stands in the registry by
             // itself. That is why removing the plain entry in a later step leaves the running
             // average in place.
             registry.Insert(*oslo.WithRunningAverage(365.25));
             registry.Recompute();
         },
         {oslo.Key(), oslo.WithRunningAverage(365.25)->Key(), toten.Key()}},
        {"annual means",
         [&]
         {
             registry.Insert(*toten.WithSummary(Summary::Annual));
             registry.Recompute();
         },
         {oslo.Key(), oslo.WithRunningAverage(365.25)->Key(), toten.Key(), toten.WithSummary(Summary::Annual)->Key()}},
        {"Remove", [&] { registry.Remove(kDailyTemperature, "TAM", {kOslo}); },
         {oslo.WithRunningAverage(365.25)->Key(), toten.Key(), toten.WithSummary(Summary::Annual)->Key()}},
        {"double click replacing the chart",
         [&]
         {
             // Two calls with no events run between them make one step: a single Undo must bring
             // back the three entries that were there before, not the empty chart in the middle.
             registry.Clear();
             registry.Toggle(kDailyTemperature, "TAM", {kOslo});
         },
         {oslo.Key()}},
        {"Remove All", [&] { registry.Clear(); }, {}},
    };
    // states[0] is the empty chart and states[i] the registry after steps[i - 1], so seven steps
    // make eight states. The loops below depend on this shift by one.
    std::vector<std::vector<std::string>> states = {RegistryKeys()};
    // Creating a database and importing into it must leave nothing to undo.
    EXPECT_FALSE(frame->CanUndo());
    for (const Step& step : steps)
    {
        step.change();
        test::PumpEvents();
        std::vector<std::string> expected = step.keys;
        // The table lists keys in the order that reads best, while the registry gives them sorted.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(RegistryKeys(), expected) << step.what;
        states.push_back(RegistryKeys());
    }
    // Walks back from the last state; undoing steps[i - 1] must land on states[i - 1]. The index
    // is unsigned, so the loop ends at 1 and does not count below zero.
    for (std::size_t i = states.size() - 1; i > 0; --i)
    {
        ASSERT_TRUE(frame->CanUndo()) << steps[i - 1].what;
        frame->Undo();
        test::PumpEvents();
        EXPECT_EQ(RegistryKeys(), states[i - 1]) << "undoing " << steps[i - 1].what;
    }
    EXPECT_FALSE(frame->CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i)
    {
        ASSERT_TRUE(frame->CanRedo()) << steps[i - 1].what;
        frame->Redo();
        test::PumpEvents();
        EXPECT_EQ(RegistryKeys(), states[i]) << "redoing " << steps[i - 1].what;
    }
    EXPECT_FALSE(frame->CanRedo());

    // The menu command does the same; an import starts a new history.
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    // Undoes the last step, Remove All, so the chart holds the one entry of the state before it.
    // There is now something both to undo and to redo, which gives the two checks after the import
    // their meaning.
    frame->GetEventHandler()->ProcessEvent(undo);
    test::PumpEvents();
    EXPECT_EQ(RegistryKeys(), states[states.size() - 2]);
    frame->ImportReports({test::WriteGeneratedReport(dir.file("more.xml"), false, 2002)});
    test::PumpEvents();
    EXPECT_EQ(RegistryKeys(), states[states.size() - 2]) << "the chart keeps its entries through an import";
    EXPECT_FALSE(frame->CanUndo());
    EXPECT_FALSE(frame->CanRedo());
}

TEST_F(WorkKeptTest, WorkspaceComesBackWithItsDatabaseWithoutWhatVanished)
{
    const std::string first = Database("first.clo");
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo, kToten});
    DataSources::Get().Add(kMonthlyTemperature, "TAN", {kOslo});
    test::PumpEvents();
    View().SetHidden(Key(kDailyTemperature, "TAM", kToten), true);
    View().chartSettings.xLabelCount = 5;
    View().chartSettings.showSymbols = true;
    // The settings were written from code, so the option controls are loaded from them to agree
    // with the chart before the workspace is kept.
    frame->GetGraphPanel()->LoadOptions();
    const std::vector<std::string> keys = RegistryKeys();

    // Another database in between, then the first again: as it was.
    Database("second.clo");
    // A new database must start with an empty chart and not inherit the entries of the one before.
    EXPECT_TRUE(RegistryKeys().empty());
    frame->OpenDatabase(first);
    test::PumpEvents();
    EXPECT_EQ(RegistryKeys(), keys);
    EXPECT_TRUE(View().IsHidden(Key(kDailyTemperature, "TAM", kToten)));
    EXPECT_EQ(View().chartSettings.xLabelCount, 5);
    // The setting and the control that shows it are separate, so both have to come back.
    EXPECT_EQ(frame->GetGraphPanel()->xLabelsSpin->GetValue(), 5);
    EXPECT_TRUE(View().chartSettings.showSymbols);
    EXPECT_FALSE(frame->CanUndo()) << "an opened database starts a new history";

    // Closing the program and starting it again keeps it too.
    StartAgainWith(first);
    test::PumpEvents();
    EXPECT_EQ(RegistryKeys(), keys);

    // A station's daily table gone meanwhile: its entry is left out, with a note, no box.
    frame->CreateDatabase(dir.file("third.clo"));
    // Making a third database has already put `first` aside with its workspace. Closing the
    // factory's database as well leaves none open while the file is changed from outside.
    obFactory::instance().close();
    // The generated report numbers its first station, OSLO - BLINDERN, 18700.
    test::ExecuteSql(first, "DROP TABLE obTempDay_18700");
    // Only the daily table was dropped, so the same station's monthly entry must survive beside
    // the other station's daily one.
    frame->OpenDatabase(first);
    test::PumpEvents();
    EXPECT_EQ(RegistryKeys(), (std::vector<std::string>{Key(kDailyTemperature, "TAM", kToten),
                                                        Key(kMonthlyTemperature, "TAN", kOslo)}));
    EXPECT_NE(frame->GetStatusBar()->GetStatusText().utf8_string().find("OSLO - BLINDERN"), std::string::npos)
        << frame->GetStatusBar()->GetStatusText();
}

// The start makes only what the window shows; each other page is made when first opened and
// shows then what it would have shown at start: the entries of the workspace brought back.
TEST_F(WorkKeptTest, PagesNotShownAtStartAreMadeWhenOpenedWithTheWorkspace)
{
    const std::string database = Database("later.clo");
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo, kToten});
    test::PumpEvents();
    // A restart gives a window that has opened none of its pages yet, with the two entries coming
    // from the kept workspace.
    StartAgainWith(database);
    frame->Show();
    test::PumpEvents();
    ASSERT_EQ(RegistryKeys().size(), 2u);

    wxPanelGraph* chart = frame->GetGraphPanel();
    EXPECT_TRUE(chart->optionsPanel->GetChildren().empty()) << "the folded options were made at start";
    // Looked up by window name, so the check does not depend on the member that would point to the
    // list.
    EXPECT_EQ(chart->FindWindow("ID_LISTCTRL1"), nullptr) << "the folded statistics were made at start";
    wxPanelProcessing* sources = frame->GetProcessingPanel();
    MapPage* map = frame->GetMapPage();
    wxPanelStripes* stripes = frame->GetStripesPanel();
    wxPanelYears* years = frame->GetYearsPanel();
    // The getters above hand out the page objects without filling them, which is why PageMade can
    // still be false here.
    for (const PageOnDemand* page : std::initializer_list<const PageOnDemand*>{sources, map, stripes, years})
        EXPECT_FALSE(page->PageMade());

    // Opened as the user opens them, by their tabs.
    auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", frame));
    ASSERT_NE(notebook, nullptr);
    // A failing ASSERT in here leaves only the lambda, not the test. Selecting the tab through the
    // notebook lets the page be made the way a click does it, with no call to MakePage.
    auto open = [&](wxWindow* page)
    {
        notebook->SetSelection(static_cast<size_t>(notebook->FindPage(page)));
        test::PumpEvents();
        EXPECT_TRUE(dynamic_cast<PageOnDemand*>(page)->PageMade()) << page->GetName();
        // Laid out in the page's room: the first control is inside it.
        ASSERT_FALSE(page->GetChildren().empty()) << page->GetName();
        EXPECT_TRUE(page->GetClientRect().Contains(page->GetChildren().front()->GetRect())) << page->GetName();
    };
    open(sources);
    EXPECT_EQ(sources->sourceList->GetCount(), 2u);
    EXPECT_FALSE(sources->FindWindow("ID_LISTBOX1")->GetToolTipText().empty());
    open(map);
    // The map shows the stations of the database, here two, whether or not they have entries on
    // the chart.
    EXPECT_EQ(map->Scene().stations.size(), 2u);
    open(years);
    EXPECT_FALSE(years->Model().Empty());
    open(stripes);
    // The models are compared by the tables they produce. The expected one is made straight from
    // the registry, so it does not depend on the page.
    EXPECT_EQ(StripesTable(stripes->Model()), StripesTable(MakeStripes(PlainEntries(DataSources::Get()), kStripeDefaultNormal)));

    // The chart's options, unfolded, show the chart's settings and say what they do.
    View().chartSettings.xLabelCount = 7;
    // Called while the strip is still folded and has no controls, so the value must reach the spin
    // control once the strip is made.
    chart->LoadOptions();
    chart->ShowOptions(true);
    EXPECT_EQ(chart->xLabelsSpin->GetValue(), 7);
    EXPECT_FALSE(chart->xLabelsSpin->GetToolTipText().empty());
    chart->ShowStatistics(true);
    // One row for each of the two entries.
    EXPECT_EQ(chart->statisticsList->GetItemCount(), 2);
}

// A page never opened is made when code reaches it: the map of a window that never showed it
// exports its stations.
TEST_F(WorkKeptTest, TheMapOfAPageNeverShownExports)
{
    Database("map.clo");
    // Checked first, because the rest proves something only if the page has not been made yet.
    ASSERT_FALSE(frame->GetMapPage()->PageMade());
    const std::string svg = dir.file("map.svg");
    std::string error;
    // A page that was never laid out has no size of its own to fit the map into, so the export's
    // view is given 800 by 600 here.
    frame->GetMapPage()->Viewport().ShowAll(800, 600);
    ASSERT_TRUE(frame->GetMapPage()->ExportTo(svg, error)) << error;
    EXPECT_EQ(frame->GetMapPage()->Scene().stations.size(), 2u);
    // The size is a rough sign of content: an SVG with little more than its frame would stay well
    // below 10000 bytes.
    EXPECT_GT(test::ReadFile(svg).size(), 10000u) << "a map without its base map or stations";
}

// A page seen once follows the entries only while it is shown: Adds made on another page
// leave it behind, and it reads them when it is shown again or when code reaches it.
TEST_F(WorkKeptTest, APageSeenOnceReadsWhatChangedWhileHiddenWhenShownAgain)
{
    Database("pages.clo");
    auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", frame));
    ASSERT_NE(notebook, nullptr);
    wxPanelStripes* stripes = frame->GetStripesPanel();
    const auto show = [&](wxWindow* page)
    {
        notebook->SetSelection(static_cast<size_t>(notebook->FindPage(page)));
        test::PumpEvents();
    };
    // Works out afresh what the page should show from the registry as it is at the moment of the
    // call.
    const auto current = [&] { return StripesTable(MakeStripes(PlainEntries(DataSources::Get()), kStripeDefaultNormal)); };

    // The page chosen while the window is still hidden, as a page restored at start is, reads
    // the entries restored with it: it is the page the window will show.
    show(stripes);
    DataSources::Get().Add(kMonthlyTemperature, "TAN", {kOslo});
    test::PumpEvents();
    // Asked before Model is read. Reading the model brings the page up to date and would hide that
    // it had fallen behind.
    EXPECT_FALSE(stripes->PageBehind());
    frame->Show();
    test::PumpEvents();
    EXPECT_EQ(StripesTable(stripes->Model()), current());

    show(frame->GetGraphPanel());
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();
    // A hidden page must notice that it is out of date without doing the work, so being behind is
    // the right state here.
    EXPECT_TRUE(stripes->PageBehind());
    show(stripes);
    EXPECT_FALSE(stripes->PageBehind());
    EXPECT_EQ(StripesTable(stripes->Model()), current());

    // Shown, it follows each change at once.
    DataSources::Get().Add(kMonthlyTemperature, "TAX", {kToten});
    test::PumpEvents();
    EXPECT_FALSE(stripes->PageBehind());
    EXPECT_EQ(StripesTable(stripes->Model()), current());

    // Hidden again and reached by code, as an export reaches it.
    show(frame->GetGraphPanel());
    DataSources::Get().Add(kDailyTemperature, "TAM", {kToten});
    test::PumpEvents();
    EXPECT_TRUE(stripes->PageBehind());
    // Reading the model is enough to make the page catch up, although it is still hidden; the next
    // check confirms that it did.
    EXPECT_EQ(StripesTable(stripes->Model()), current());
    EXPECT_FALSE(stripes->PageBehind());

    // The map reads the stations again after an import made while it was hidden.
    MapPage* map = frame->GetMapPage();
    show(map);
    const std::size_t before = map->Scene().stations.size();
    show(frame->GetGraphPanel());
    // The report has four stations, and the first two are those already in the database, so the
    // map must gain two.
    frame->ImportReports({test::WriteGeneratedReport(dir.file("more.xml"), false, 2000, 4)});
    test::PumpEvents();
    EXPECT_TRUE(map->PageBehind());
    show(map);
    EXPECT_FALSE(map->PageBehind());
    EXPECT_EQ(map->Scene().stations.size(), before + 2);
}

/// The New Database file dialog, checked for the name it suggests and cancelled (GTK's dialog
/// gives back no path it was not shown with).
ExpectDialog<wxFileDialog> ExpectNewDatabase(const std::string& suggested)
{
    return ExpectDialog<wxFileDialog>("New Database suggesting " + suggested,
                                      [suggested](wxFileDialog* dialog)
                                      {
                                          // The suggested name is checked while the dialog is
                                          // open, since nothing of it remains after the cancel.
                                          EXPECT_EQ(dialog->GetFilename().utf8_string(), suggested);
                                          return wxID_CANCEL;
                                      });
}

TEST_F(WorkKeptTest, AReportDroppedWithoutADatabaseAsksForANewOneNamedAfterIt)
{
    ASSERT_EQ(obFactory::instance().database(), nullptr);
    // The drop is made by calling the frame's own drop target, as wx does when files are let go
    // over the window.
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxArrayString names;
    // The first file dropped names the database: oslo-2000.xml leads to oslo-2000.clo, whatever
    // comes after it.
    names.Add(test::WriteGeneratedReport(dir.file("oslo-2000.xml"), false));
    names.Add(test::WriteGeneratedReport(dir.file("bergen.xml"), true));
    // Cancelled: no database, and no "Could not import XML, no database open" for each report.
    wxTEST_DIALOG(target->OnDropFiles(10, 10, names), ExpectNewDatabase("oslo-2000.clo"));
    EXPECT_EQ(obFactory::instance().database(), nullptr);
}

TEST_F(WorkKeptTest, DroppedDatabaseOpensAndDroppedReportsAreImported)
{
    const std::string database = dir.file("dropped.clo");
    frame->CreateDatabase(database);
    // A second database is made current, so that the drop has to switch back to the first one.
    frame->CreateDatabase(dir.file("other.clo"));
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
    ASSERT_NE(target, nullptr);

    wxArrayString names;
    names.Add(database);
    EXPECT_TRUE(target->OnDropFiles(10, 10, names));
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + database);

    const std::string broken = dir.file("broken.xml");
    // The text breaks off inside a start tag, which gives the parser's error a fixed wording and
    // line number.
    test::WriteFile(broken, "<report name=\"DAILY_VALUES\"><table");
    names.Clear();
    names.Add(test::WriteGeneratedReport(dir.file("d.xml"), false));
    // The broken report stands between two good ones, so the import must go on after the error for
    // the last file to arrive.
    names.Add(broken);
    names.Add(test::WriteGeneratedReport(dir.file("m.xml"), true, 2000, 3));
    wxTEST_DIALOG(target->OnDropFiles(10, 10, names),
                  ExpectMessage("Could not import XML, XML parsing error: 'Error parsing start element tag' at line 1",
                                broken),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the summary of the three reports"));
    std::vector<sqlRef> stations;
    obStation::select_all(obFactory::instance().database(), stations);
    // The daily report has two stations and the monthly one three, with the first two in common,
    // so three in all shows that both were read. Two would mean that the last was skipped.
    EXPECT_EQ(stations.size(), 3u) << "both good reports are in";
}

TEST_F(WorkKeptTest, FailedOpenKeepsTheCurrentDatabaseOpenAndShown)
{
    const std::string good = Database("good.clo");
    const std::string notes = dir.file("notes.clo");
    // A file without the header that marks an SQLite database, and long enough not to be taken for
    // an empty one.
    test::WriteFile(notes, std::string(4096, 'x'));
    // Cut off after the first bytes of a real database file.
    const std::string cutOff = dir.file("cut.clo");
    test::WriteFile(cutOff, test::ReadFile(good).substr(0, 1500));
    struct Case
    {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {notes, "Could not open database (the file is not a database)"},
        {cutOff, "Could not open database (the file is not a database)"},
    };
    for (const Case& c : cases)
    {
        // Counted before the failing open, to show that the list was not emptied or refilled by
        // it.
        const unsigned stations = frame->GetSelectPanel()->stationList->GetCount();
        wxTEST_DIALOG(frame->OpenDatabase(c.path), ExpectMessage(c.message, c.path));
        EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + good);
        ASSERT_NE(obFactory::instance().database(), nullptr);
        EXPECT_EQ(obFactory::instance().database()->file_name(), good);
        EXPECT_EQ(frame->GetSelectPanel()->stationList->GetCount(), stations);
        // A station of the database on screen has its data, no ghost.
        DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
        EXPECT_EQ(DataSources::Get().SeriesCount(), 1u) << c.path;
        // Leaves the registry empty for the next case, which expects a count of one again.
        DataSources::Get().Clear();
    }
    // A new database where none can be made: the current one stays as well.
    const std::string nowhere = dir.file("no such folder/new.clo");
    wxTEST_DIALOG(frame->CreateDatabase(nowhere), ExpectMessage("Could not create database", nowhere));
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Tundravik - " + good);
    ASSERT_NE(obFactory::instance().database(), nullptr);
    EXPECT_EQ(obFactory::instance().database()->file_name(), good);
}

TEST_F(WorkKeptTest, EmptyChartSaysWhatToDoNext)
{
    test::PumpEvents();
    EXPECT_EQ(View().GetEmptyText(), "Create or open a database (File menu)");
    // With nothing drawn there is nothing to export or copy, and nothing to undo.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The ids come from different enumerations, and a braced list needs a single type, hence the
    // casts to int.
    for (int id : {int(Frame::ID_MENU_EXPORT_CHART), int(Frame::ID_MENU_EXPORT_TABLE), int(wxID_UNDO), int(wxID_REDO)})
    {
        EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(id)) << id;
        EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(id)) << id;
    }
    frame->CreateDatabase(dir.file("hints.clo"));
    // The hint follows the state one step at a time: no database, then a database without data,
    // then data without entries, then no hint once something is drawn.
    EXPECT_EQ(View().GetEmptyText(), "Import a report: File > Import, or drop it here");
    frame->ImportReports({test::WriteGeneratedReport(dir.file("d.xml"), false)});
    test::PumpEvents();
    EXPECT_EQ(View().GetEmptyText(), "Pick a station on the left and click Add");
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();
    EXPECT_EQ(View().GetEmptyText(), "");
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // Redo is left out here, because adding an entry gives something to undo but nothing to redo.
    for (int id : {int(Frame::ID_MENU_EXPORT_CHART), int(Frame::ID_MENU_EXPORT_TABLE), int(wxID_UNDO)})
        EXPECT_TRUE(frame->GetToolBar()->GetToolEnabled(id)) << id;
}

TEST_F(WorkKeptTest, CopyKeysCopyTheTableOrTheTextFieldThatHasTheKeyboard)
{
    Database("copy.clo");
    frame->Show();
    DataSources::Get().Add(kDailyTemperature, "TAM", {kOslo});
    test::PumpEvents();
    wxCommandEvent copyTable(wxEVT_MENU, Frame::ID_MENU_COPY_TABLE);
    frame->GetEventHandler()->ProcessEvent(copyTable);
    // This also puts the table on the clipboard, so finding 730.5 there at the end can only come
    // from the second copy.
    EXPECT_EQ(ClipboardText().rfind("OSLO - BLINDERN: DAILY_TEMPERATURE--TAM-JD\t", 0), 0u);

    // Ctrl+C while a text field has the keyboard copies its selected text, not the chart.
    // The page's controls are made when it is first shown or reached.
    frame->GetProcessingPanel()->MakePage();
    auto* days = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL1", frame));
    ASSERT_NE(days, nullptr);
    // A control can take the keyboard only if its parents are shown, and the page it is on has not
    // been opened.
    days->GetParent()->Show();
    days->SetFocus();
    // ChangeValue sets the text without sending a change event, so no handler reacts to it.
    days->ChangeValue("730.5");
    days->SelectAll();
    test::PumpEvents();
    // Keyboard focus is granted by the window system and may be refused. The rest cannot be judged
    // without it, while the table copy above has already been checked.
    if (wxWindow::FindFocus() != days)
        GTEST_SKIP() << "the virtual display gave the keyboard to no window";
    wxCommandEvent copyChart(wxEVT_MENU, Frame::ID_MENU_COPY_CHART);
    // The command is the chart's, yet it must notice the focused text field and copy the selected
    // text from there.
    frame->GetEventHandler()->ProcessEvent(copyChart);
    EXPECT_EQ(ClipboardText(), "730.5");
}

/// The controls under `window` that a user sets or clicks, with no tooltip.
void ControlsWithoutTooltip(wxWindow* window, std::vector<std::string>& missing)
{
    // Goes down the whole window tree and appends to the one list, so panels inside panels are
    // covered.
    for (wxWindow* child : window->GetChildren())
    {
        // A list by class of what counts as a control to explain. A control of a class not named
        // here is passed over, so a new kind has to be added for the check to see it.
        const bool option = dynamic_cast<wxSpinCtrl*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                            dynamic_cast<wxDatePickerCtrl*>(child) || dynamic_cast<wxButton*>(child) ||
                            dynamic_cast<wxChoice*>(child) || dynamic_cast<wxListBox*>(child) ||
                            dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxSpinCtrlDouble*>(child);
        if (option && child->GetToolTipText().empty())
            missing.push_back(std::string(window->GetName().utf8_string()) + "/" + child->GetName().utf8_string() +
                              " \"" + child->GetLabel().utf8_string() + "\"");
        // Called for the children of every window, controls included, so a composite control's
        // inner parts are looked at too.
        ControlsWithoutTooltip(child, missing);
    }
}

TEST_F(WorkKeptTest, EveryOptionControlSaysWhatItDoes)
{
    // The pages and the chart's folded strips are made when first shown: all of them, first.
    frame->GetGraphPanel()->ShowOptions(true);
    frame->GetGraphPanel()->ShowStatistics(true);
    for (PageOnDemand* page : std::initializer_list<PageOnDemand*>{
             frame->GetProcessingPanel(), frame->GetMapPage(), frame->GetStripesPanel(), frame->GetYearsPanel()})
        page->MakePage();
    std::vector<std::string> missing;
    ControlsWithoutTooltip(frame, missing);
    // Compared with an empty list instead of asking empty(), so that a failure prints which
    // controls have no tooltip.
    EXPECT_EQ(missing, std::vector<std::string>());
}

} // namespace
