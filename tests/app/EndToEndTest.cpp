// The whole road in the real main window: a new database, two imported reports, a station
// chosen and added, a running average added beside it; then what a person would see.

#include "AppFixture.h"
#include "Reports.h"
#include "Simulate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <sqlite3.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include "DataSources.h"
#include "StoredText.h"
#include "obTimeSeries.h"
#include "wxChartPanelGraph.h"
#include "wxPanelGraph.h"
#include "wxPanelProcessing.h"
#include "wxPanelSelect.h"

namespace
{

const char* const stationName = "ØSTRE TOTEN - APELSVOLL"; // the generator's second station
const int stationNumber = 18800;
const char* const stationStored = "\xD8STRE TOTEN - APELSVOLL";

/// The station's daily TAN values as the file holds them, missing ones left out.
obTimeSeries StoredTan(const std::string& database, const std::string& name)
{
    obTimeSeries series(name);
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open(database.c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    const std::string sql =
        "SELECT JD, TAN FROM obTempDay_" + std::to_string(stationNumber) + " ORDER BY rowid";
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &rows, nullptr), SQLITE_OK);
    while (sqlite3_step(rows) == SQLITE_ROW)
        if (sqlite3_column_double(rows, 1) > -273.15)
            series.append({sqlite3_column_double(rows, 0), sqlite3_column_double(rows, 1)});
    sqlite3_finalize(rows);
    sqlite3_close(handle);
    return series;
}

/// The local date a stored day number stands for: storing cut off less than 0.001 day.
std::string LocalDate(double julianDay)
{
    const std::time_t instant =
        static_cast<std::time_t>(std::floor((julianDay + 0.001 - 2440587.5) * 86400.0));
    std::tm local{};
    localtime_r(&instant, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

/// The table a person expects on the clipboard: three columns per series, rows by index.
std::string ExpectedTable(const std::vector<const obTimeSeries*>& series)
{
    std::string text;
    size_t rows = 0;
    for (const obTimeSeries* one : series)
    {
        text += (text.empty() ? "" : "\t") + one->name() + "-JD\t" + one->name() + "-YYYY-MM-DD\t" +
                one->name() + "-Value";
        rows = std::max(rows, one->size());
    }
    text += "\n";
    char number[64];
    for (size_t row = 0; row < rows; ++row)
    {
        for (size_t s = 0; s < series.size(); ++s)
        {
            if (s > 0)
                text += "\t";
            obPoint point;
            if (!series[s]->point(row, point))
            {
                text += " \t \t ";
                continue;
            }
            std::snprintf(number, sizeof number, "%.3f\t", point.x);
            text += number + LocalDate(point.x);
            std::snprintf(number, sizeof number, "\t%.3f", point.y);
            text += number;
        }
        text += "\n";
    }
    return text;
}

using test::ClipboardText;

wxImage ClipboardImage()
{
    wxBitmapDataObject data;
    EXPECT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    return data.GetBitmap().ConvertToImage();
}

/// Pixels close to `colour`: lines are drawn anti-aliased, so few are exactly the pen's.
int PixelsNear(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += std::abs(image.GetRed(x, y) - colour.Red()) < 60 &&
                     std::abs(image.GetGreen(x, y) - colour.Green()) < 60 &&
                     std::abs(image.GetBlue(x, y) - colour.Blue()) < 60;
    return count;
}

class EndToEndTest : public test::AppTest
{
};

TEST_F(EndToEndTest, FromNewDatabaseToChartAndTable)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    frame->Show();
    const std::string database = dir.file("Tundravik climate.clo");
    frame->CreateDatabase(database);
    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("daily.xml"), false, 2000, 3));
    frame->ImportXmlFile(test::WriteGeneratedReport(dir.file("monthly.xml"), true, 2000, 3));
    test::PumpEvents();

    wxPanelSelect* select = frame->GetSelectPanel();
    test::Choose(select->dataSourceChoice, select->dataSourceChoice->FindString("DAILY_TEMPERATURE"));
    test::Choose(select->componentChoice, select->componentChoice->FindString("TAN"));
    test::Choose(select->countyChoice, select->countyChoice->FindString("INNLANDET"));
    const int station = select->stationList->FindString(wxString::FromUTF8(stationName), true);
    ASSERT_NE(station, wxNOT_FOUND) << "the county lists no station named " << stationName;
    select->stationList->SetSelection(station);
    test::Click(select->addButton);
    test::PumpEvents();

    auto* notebook = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("ID_NOTEBOOK1", frame));
    ASSERT_NE(notebook, nullptr);
    auto* processing = dynamic_cast<wxPanelProcessing*>(notebook->GetPage(2));
    auto* graph = dynamic_cast<wxPanelGraph*>(notebook->GetPage(0));
    ASSERT_TRUE(processing && graph);
    notebook->SetSelection(2);
    test::PumpEvents();
    const std::string key = std::string("DAILY_TEMPERATURE-|-TAN-|-") + stationStored;
    ASSERT_EQ(processing->sourceList->GetCount(), 1u);
    processing->sourceList->SetSelection(0);
    test::Spin(processing->yearsSpin, 1);
    test::Click(processing->addButton);
    notebook->SetSelection(0);
    test::PumpEvents();

    // The registry: the station's TAN and its one-year running average, in key order.
    const DataSources& registry = DataSources::Get();
    std::vector<std::string> keys;
    for (const auto& entry : registry.Sources())
        keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<std::string>{key, key + "-|-RAVG-365.25"}));
    ASSERT_EQ(registry.SeriesCount(), 2u);
    const std::string name = std::string(stationStored) + ": DAILY_TEMPERATURE--TAN";
    EXPECT_EQ(registry.Series()[0]->name(), name);
    EXPECT_EQ(registry.Series()[1]->name(), name + "-RAVG-365.25");
    EXPECT_EQ(processing->sourceList->GetCount(), 2u);

    // The chart shows both: the raw series in blue, its average in a lighter blue.
    test::Click(graph->bitmapButton);
    const wxImage chart = ClipboardImage();
    ASSERT_TRUE(chart.IsOk());
    EXPECT_GT(PixelsNear(chart, wxColour(0, 0, 255)), 1000);
    EXPECT_GT(PixelsNear(chart, wxColour(0, 0, 255).ChangeLightness(160)), 150) << "more than the legend's sample line";

    // The table holds every point of both series, with their dates in Norwegian time.
    const obTimeSeries raw = StoredTan(database, name);
    ASSERT_GT(raw.size(), 700u);
    const std::unique_ptr<obTimeSeries> average = raw.running_average(365.25);
    ASSERT_GT(average->size(), 300u);
    test::Click(graph->tableButton);
    const std::string table = ClipboardText();
    const std::string expected = ExpectedTable({&raw, average.get()});
    // Stored names hold a Latin-1 Ø; the clipboard has the letter.
    std::string expectedShown = expected;
    for (size_t at; (at = expectedShown.find('\xD8')) != std::string::npos;)
        expectedShown.replace(at, 1, "Ø");
    EXPECT_EQ(table.substr(0, table.find('\n')), expectedShown.substr(0, expectedShown.find('\n')));
    EXPECT_EQ(table, expectedShown);

    // For the README: a picture of the window as it stands now.
    if (const char* picture = std::getenv("TUNDRAVIK_SCREENSHOT"))
    {
        // Every station of the county, daily, and one of them monthly beside it; the pointer
        // on the chart, so that the readout shows.
        const char* width = std::getenv("TUNDRAVIK_SCREENSHOT_WIDTH");
        frame->SetSize(width ? std::atoi(width) : 1600, 800);
        std::set<std::string> stations;
        for (unsigned county = 0; county < select->countyChoice->GetCount(); ++county)
        {
            test::Choose(select->countyChoice, static_cast<int>(county));
            for (unsigned i = 0; i < select->stationList->GetCount(); ++i)
                stations.insert(ToStored(select->stationList->GetString(i)));
        }
        DataSources::Get().Add("DAILY_TEMPERATURE", "TAN", stations);
        DataSources::Get().Add("MONTHLY_TEMPERATURE", "TAM", {stationStored});
        test::PumpEvents();
        wxChartPanelGraph* view = graph->chartView;
        const wxRect2DDouble& plotArea = view->GetChart()->GetPlot().GetDataArea();
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(view);
        motion.SetPosition(wxPoint(static_cast<int>(plotArea.m_x + plotArea.m_width * 0.4),
                                   static_cast<int>(plotArea.m_y + plotArea.m_height * 0.5)));
        view->ProcessWindowEvent(motion);
        frame->Raise();
        test::PumpEvents();
        wxMilliSleep(500);
        test::PumpEvents();
        const wxRect area = frame->GetScreenRect();
        wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d %s", area.width, area.height,
                                   area.x, area.y, picture),
                  wxEXEC_SYNC);
    }
}

} // namespace
