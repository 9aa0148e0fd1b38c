#pragma once

// A climate database whose stations hold chosen points, the registry filled from it, and
// ways to look at what the chart view drew.

#include "ClimateDatabase.h"
#include "DataSources.h"
#include "obFactory.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlTransaction.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"
#include "wxChartPanelGraph.h"

#include <set>
#include <string>
#include <vector>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

namespace test
{

/// Daily rows of station `stno` at the given day numbers, with TAM, TAN and TAX all y.
inline void AddPoints(int stno, const std::vector<obPoint>& points)
{
    sqlDatabase* db = obFactory::instance().database();
    sqlTransaction transaction(db);
    for (const obPoint& point : points)
    {
        obTempDayValues values;
        values.jd = point.x;
        values.tam = values.tan = values.tax = point.y;
        obTempDay day(db, stno);
        ASSERT_TRUE(day.save_values(values, false));
    }
}

/// A station named `name` with those daily points, added to the registry as daily TAM.
/// A value on every day from `first` to `last`: a daily line without a break.
inline std::vector<obPoint> EveryDay(double first, double last, double value)
{
    std::vector<obPoint> points;
    for (double day = first; day <= last; ++day)
        points.push_back(obPoint{day, value});
    return points;
}

inline void AddStationSeries(ClimateDatabase& db, int stno, const std::string& name,
                             const std::vector<obPoint>& points)
{
    db.AddStation(stno, name, "COUNTY");
    AddPoints(stno, points);
    DataSources::Get().Add(kDailyTemperature, "TAM", {name});
}

/// The pixel at which the view drew the value (x, y).
inline wxPoint PixelOf(const wxChartPanelGraph& view, double x, double y)
{
    const XYPlot& plot = view.GetChart()->GetPlot();
    const wxRect2DDouble& area = plot.GetDataArea();
    return wxPoint(static_cast<int>(plot.GetHorizontalAxis()->ToGraphics(x, area)),
                   static_cast<int>(plot.GetVerticalAxis()->ToGraphics(y, area)));
}

inline wxColour ColourAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

/// Whether a pixel of exactly `colour` lies within `reach` rows of `at` in its column.
inline bool ColourNear(const wxImage& image, wxPoint at, const wxColour& colour, int reach = 2)
{
    for (int y = at.y - reach; y <= at.y + reach; ++y)
        if (y >= 0 && y < image.GetHeight() && ColourAt(image, at.x, y) == colour)
            return true;
    return false;
}

/// Whether every pixel within `reach` rows of `at` is a shade of grey (background, grid).
inline bool OnlyGreyNear(const wxImage& image, wxPoint at, int reach = 3)
{
    for (int y = at.y - reach; y <= at.y + reach; ++y)
    {
        wxColour c = ColourAt(image, at.x, y);
        if (c.Red() != c.Green() || c.Green() != c.Blue())
            return false;
    }
    return true;
}

inline std::string ClipboardText()
{
    std::string text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText().utf8_string();
        wxTheClipboard->Close();
    }
    return text;
}

inline void PutClipboardText(const wxString& text)
{
    if (wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

} // namespace test
