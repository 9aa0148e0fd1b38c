/*
 * Imports generated reports into a new database and checks what the user is told against what was
 * stored. The reports have no gaps, so expected counts can be worked out exactly, and stored days
 * are counted by querying the database file directly. Cancelling is tested from two sides: a
 * scripted progress object stops a run at a chosen station, and the real progress dialog receives
 * a click on its button. In both, Update returning false is what asks the run to stop. The
 * remaining tests cover the progress text, the summaries and which kind of data the station panel
 * shows afterwards.
 */
#include "ImportRun.h"
#include "AppFixture.h"
#include "ReportGenerator.h"
#include "Simulate.h"

#include <fstream>
#include <sqlite3.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>

#include "wxPanelSelect.h"

namespace
{

using test::ExpectMessage;
using test::QueryValue;

/// Answers like a person who clicks Cancel once report `report` has finished `stations`
/// stations.
class CancelAt : public ImportProgress
{
public:
    // Reports are counted from 1, as in ImportPosition: CancelAt(2, 1) lets the first report
    // through and stops the second after one station.
    CancelAt(int report, int stations) : report_(report), stations_(stations) {}
    bool Update(const ImportPosition& at) override
    {
        ++calls;
        // False means stop. Reading the file (stations is 0) and storing the station list also
        // report positions, and neither counts as finished stations, so both are let through.
        return !(at.report == report_ && !at.stationList && at.stations > 0 && at.station >= stations_);
    }
    int calls = 0;

private:
    int report_;
    int stations_;
};

class ImportRunTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        frame->Show();
        frame->CreateDatabase(database);
    }

    /// A report of three stations over two years from `firstYear`, every cell with a value.
    std::string Report(const std::string& name, int firstYear, bool monthly = false)
    {
        ReportOptions options;
        options.monthly = monthly;
        options.stations = 3;
        options.years = 2;
        options.firstYear = firstYear;
        // Without gaps each station has a value for every day: two years with one leap year give
        // 731 days, and three stations 2193 values, the figure in the summaries below.
        options.nanShare = options.missingShare = 0;
        const std::string path = dir.file(name);
        // The stream closes when the function returns, so the file is complete before a caller
        // imports it.
        std::ofstream out(path, std::ios::binary);
        WriteReport(out, options);
        return path;
    }

    std::string Status() const { return frame->GetStatusBar()->GetStatusText().utf8_string(); }

    /// The days station `station` has stored in the two years from 1 January `year`.
    std::string Days(int station, int year) const
    {
        // The integer division counts the leap days before `year`: for 2000 it is 30 * 365 + 31 /
        // 4 = 10957 days after 1970, so `first` is 2451544.5.
        const double first = 2440587.5 + (year - 1970) * 365 + (year - 1969) / 4; // in UTC
        const std::string table = "obTempDay_" + std::to_string(GeneratedStationNumber(station));
        // A station never reached has no table, which is told apart from a table without rows in
        // these years; counting in a missing table would be an SQL error.
        if (QueryValue(database, "SELECT count(*) FROM sqlite_master WHERE name = '" + table + "'") == "0")
            return "no table";
        return QueryValue(database, "SELECT count(*) FROM " + table + " WHERE JD >= " +
                                        std::to_string(first) + " AND JD < " + std::to_string(first + 731));
    }

    // Days works out its limits in UTC, so the reports must be stored in UTC as well.
    test::ScopedTimeZone zone{"UTC"};
    std::string database = dir.file("run.clo");
};

TEST(ProgressText, SaysTheReportTheStageAndTheValues)
{
    // `station` is the number already finished, while the text names the one in hand: 22 finished
    // shows as 23. At 50 of 50 it stays at 50 rather than going one past the end.
    const struct
    {
        bool stationList;
        int station;
        int stations;
        const char* second;
    } cases[] = {
        {false, 0, 0, "Reading the file"},
        {true, 0, 12, "Storing the station list: 1 of 12"},
        {false, 22, 50, "Storing station 23 of 50"},
        {false, 50, 50, "Storing station 50 of 50"},
    };
    for (const auto& c : cases)
    {
        ImportPosition at;
        at.report = 2;
        at.reports = 3;
        at.path = "/data/reports/daily.xml";
        at.stationList = c.stationList;
        at.station = c.station;
        at.stations = c.stations;
        at.rows = 1234;
        EXPECT_EQ(ProgressText(at),
                  std::string("Report 2 of 3: daily.xml\n") + c.second + "\n1234 values stored");
    }
}

TEST_F(ImportRunTest, TheDialogShowsWhereTheRunIsAndItsCancelStopsIt)
{
    ProgressDialogSink sink(frame, {"/data/daily.xml", "/data/a report with a much longer name.xml"});
    wxProgressDialog* dialog = sink.Dialog();
    ImportPosition at;
    at.report = 1;
    at.reports = 2;
    at.path = "/data/daily.xml";
    at.stations = 50;
    at.station = 22;
    at.rows = 1234;
    EXPECT_TRUE(sink.Update(at));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetMessage().utf8_string(),
              "Report 1 of 2: daily.xml\nStoring station 23 of 50\n1234 values stored");
    // 22 of 50 is 0.44 of the first report, and half of that, 0.22, of the whole run: 220 on a
    // scale of 1000.
    EXPECT_EQ(dialog->GetValue(), 220) << "22 of 50 stations of the first of two reports";
    EXPECT_TRUE(frame->IsShown());

    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    // The event goes straight to the button's handlers, with the id and source a real click would
    // carry; the sink reports it at its next Update.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->ProcessWindowEvent(click);
    at.report = 2;
    at.path = "/data/a report with a much longer name.xml";
    EXPECT_FALSE(sink.Update(at));
    EXPECT_FALSE(sink.Update(at)) << "cancelled stays cancelled";
}

TEST_F(ImportRunTest, CancelKeepsWhatWasStoredSkipsTheRestAndSaysHowFarItGot)
{
    // Each report has years of its own, so the days stored in a period show which report they came
    // from.
    const std::vector<std::string> reports = {Report("a.xml", 2000), Report("b.xml", 2003),
                                              Report("c.xml", 2006)};
    CancelAt person(2, 1);
    int reloads = 0;
    const std::string summary = "Imported a.xml: 3 new stations, 2193 values from 2000-01-01 to 2001-12-31\n"
                                "Imported 1 of 3 stations from b.xml; stopped by the user\n"
                                "Not started: c.xml\n";
    wxTEST_DIALOG(RunImports(
                      frame, reports, [&] { ++reloads; }, &person),
                  ExpectMessage(summary, "Import"));
    EXPECT_EQ(Status(), "Imported 1 of 3 reports; stopped by the user");
    // The cancelled report counts as tried, since one of its stations was stored and has to be
    // shown; the third was never started.
    EXPECT_EQ(reloads, 2) << "after each report tried";
    EXPECT_GT(person.calls, 0);
    EXPECT_EQ(Days(0, 2000), "731");
    EXPECT_EQ(Days(0, 2003), "731");
    EXPECT_EQ(Days(1, 2003), "0");
    EXPECT_EQ(Days(2, 2006), "0") << "the table was made by the first report";
    // Stopping in the middle of a report must leave a sound database file.
    EXPECT_EQ(QueryValue(database, "PRAGMA integrity_check"), "ok");
}

TEST_F(ImportRunTest, ASingleCancelledReportSaysSoInABox)
{
    const std::string report = Report("daily.xml", 2000);
    CancelAt person(1, 2);
    wxTEST_DIALOG(RunImports(
                      frame, {report}, [] {}, &person),
                  ExpectMessage("Imported 2 of 3 stations from daily.xml; stopped by the user", report));
    EXPECT_EQ(Status(), "Imported 2 of 3 stations from daily.xml; stopped by the user");
    EXPECT_EQ(Days(1, 2000), "731");
    // Here no earlier report made the third station's table, so it is missing rather than empty.
    EXPECT_EQ(Days(2, 2000), "no table");
}

TEST_F(ImportRunTest, OneReportIsSummedUpInTheStatusBarAndItsStationsAreShown)
{
    // A new database shows monthly data first; after a daily import that would be an empty list.
    wxPanelSelect* select = frame->GetSelectPanel();
    ASSERT_EQ(select->dataSourceChoice->GetSelection(), 0);
    frame->ImportXmlFile(Report("daily.xml", 2000));
    EXPECT_EQ(Status(), "Imported daily.xml: 3 new stations, 2193 values from 2000-01-01 to 2001-12-31");
    EXPECT_EQ(select->dataSourceChoice->GetStringSelection(), "DAILY_TEMPERATURE");
    EXPECT_EQ(select->componentChoice->GetCount(), 3u);
    EXPECT_FALSE(select->stationList->IsEmpty());

    // The kind the user chose stays while it has data.
    frame->ImportXmlFile(Report("monthly.xml", 2000, true));
    // The monthly import does not switch the panel, because the daily kind on show still has
    // stations to list.
    EXPECT_EQ(select->dataSourceChoice->GetStringSelection(), "DAILY_TEMPERATURE");
    test::Choose(select->dataSourceChoice, 0);
    frame->ImportXmlFile(Report("later.xml", 2002));
    EXPECT_EQ(select->dataSourceChoice->GetStringSelection(), "MONTHLY_TEMPERATURE");
    EXPECT_FALSE(select->stationList->IsEmpty());
}

TEST_F(ImportRunTest, SeveralReportsAreSummedUpInABoxAfterTheFailuresWereShown)
{
    const std::string daily = Report("daily.xml", 2000);
    const std::string broken = dir.file("broken.xml");
    // The file ends inside the start tag on its second line, which is the place the error message
    // has to name.
    test::WriteFile(broken, "<report name=\"DAILY_VALUES\">\n<table");
    const std::string again = Report("again.xml", 2000);
    // The boxes must come in this order: the failure when it happens, the summary after the last
    // report. The third report repeats the stations and years of the first, so all its 2193 values
    // are refused, yet it still counts as imported in the status bar.
    wxTEST_DIALOG(frame->ImportXmlFiles({daily, broken, again}),
                  ExpectMessage("Could not import XML, XML parsing error: 'Error parsing start element tag' at line 2",
                                broken),
                  ExpectMessage("Imported daily.xml: 3 new stations, 2193 values from 2000-01-01 to 2001-12-31\n"
                                "Could not import broken.xml\n"
                                "Imported again.xml: 0 new stations, 0 values, 2193 duplicates refused\n",
                                "Import"));
    EXPECT_EQ(Status(), "Imported 2 of 3 reports");
}

} // namespace
