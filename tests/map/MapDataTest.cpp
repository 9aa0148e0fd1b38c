// The stations the map shows, their colours, and the map written to files.

#include "BaseMap.h"
#include "MapData.h"
#include "MapDrawing.h"
#include "MapExport.h"
#include "MapStations.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>

namespace
{

// Every test of this fixture starts from the same four stations, one of them without a position
// and one without any values.
class MapDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The time zone must be set before the stations are filled in, because the day numbers
        // written there are computed from local dates.
        test::UseOsloTime();
        test::FillMapStations(db);
    }

    // Fills in the stations only; colouring, scale and legend title are left to ApplyColouring,
    // which a test calls on the returned scene.
    MapScene LoadScene(int& withoutPosition)
    {
        MapScene scene;
        scene.stations = LoadMapStations(obFactory::instance().database(), withoutPosition);
        return scene;
    }

    test::ClimateDatabase db;
};

TEST_F(MapDataTest, StationsWithPositionsTheirYearsAndTables)
{
    // Starts at -1, a count the loader cannot give, so a call that never wrote the result would be
    // noticed.
    int withoutPosition = -1;
    const std::vector<MapStation> stations = LoadMapStations(obFactory::instance().database(), withoutPosition);
    EXPECT_EQ(withoutPosition, 1); // NOWHERE at 0/0
    ASSERT_EQ(stations.size(), 3u);
    // The stations come back by ascending number, not in the order they were added. A station
    // without values reports 0 for both years, and one with five days in March 2005 has 2005 as
    // both first and last year.
    const struct
    {
        int stno;
        int firstYear, lastYear;
        bool daily, monthly;
    } expected[] = {{18700, 2005, 2005, true, false}, {90450, 2000, 2011, false, true}, {99840, 0, 0, false, false}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(stations[i].stno, expected[i].stno);
        EXPECT_EQ(stations[i].firstYear, expected[i].firstYear) << stations[i].name;
        EXPECT_EQ(stations[i].lastYear, expected[i].lastYear) << stations[i].name;
        EXPECT_EQ(stations[i].daily, expected[i].daily) << stations[i].name;
        EXPECT_EQ(stations[i].monthly, expected[i].monthly) << stations[i].name;
    }
    EXPECT_TRUE(InsetFrame().Contains(stations[2].place)) << "Longyearbyen is drawn in the inset";
    // Without a database the list is empty and the count is reset to 0, not left at the 1 of the
    // previous call.
    EXPECT_EQ(LoadMapStations(nullptr, withoutPosition).size(), 0u);
    EXPECT_EQ(withoutPosition, 0);
}

TEST_F(MapDataTest, ColourChoicesReadFromText)
{
    // For an entry, the ending is what follows the component, with its leading separator kept:
    // TAM-|-ANNUAL-|-TREND leaves -|-ANNUAL-|-TREND, and a bare TAM leaves nothing. An empty text
    // is accepted and means no colouring.
    const struct
    {
        const char* text;
        bool ok;
        ColourChoice::Kind kind;
        const char* ending;
    } cases[] = {
        {"", true, ColourChoice::Kind::None, ""},
        {"none", true, ColourChoice::Kind::None, ""},
        {"length", true, ColourChoice::Kind::RecordLength, ""},
        {"MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND", true, ColourChoice::Kind::Entry, "-|-ANNUAL-|-TREND"},
        {"DAILY_TEMPERATURE-|-TAN-|-MONTHLY", true, ColourChoice::Kind::Entry, "-|-MONTHLY"},
        {"MONTHLY_TEMPERATURE-|-TAM", true, ColourChoice::Kind::Entry, ""},
        {"MONTHLY_TEMPERATURE-|-TAM-|-TREND", false, ColourChoice::Kind::None, ""}, // a trend is of annual means
        {"DAILY_TEMPERATURE-|-TAMA", false, ColourChoice::Kind::None, ""},          // no such daily component
        {"trend", false, ColourChoice::Kind::None, ""},
    };
    for (const auto& c : cases)
    {
        // A fresh choice for each case keeps the result of one text from showing up in the next.
        ColourChoice choice;
        EXPECT_EQ(ColourChoice::Parse(c.text, choice), c.ok) << c.text;
        EXPECT_EQ(choice.kind, c.kind) << c.text;
        EXPECT_EQ(choice.ending, c.ending) << c.text;
    }
}

TEST_F(MapDataTest, TrendColoursStationsWithValuesAndLeavesTheOthersHollow)
{
    int withoutPosition = 0;
    MapScene scene = LoadScene(withoutPosition);
    ColourChoice choice;
    ASSERT_TRUE(ColourChoice::Parse("MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND", choice));
    // The seasonal part of the test values is the same each year, so the annual means rise by 0.05
    // only through the yearly step, and ten such steps make the 0.5 expected below.
    ApplyColouring(obFactory::instance().database(), choice, scene);
    EXPECT_EQ(scene.colouring, Colouring::Value);
    ASSERT_EQ(scene.stations.size(), 3u);
    EXPECT_FALSE(scene.stations[0].hasValue) << "Oslo has no monthly values";
    ASSERT_TRUE(scene.stations[1].hasValue);
    EXPECT_NEAR(scene.stations[1].value, 0.5, 1e-6) << "0.05 °C a year is 0.5 °C a decade";
    EXPECT_FALSE(scene.stations[2].hasValue);
    EXPECT_NE(scene.legendTitle.find("\u00b0C/decade"), std::string::npos) << scene.legendTitle;
    EXPECT_DOUBLE_EQ(scene.scale.High(), 0.5);

    // The same scene is coloured again without reloading, so the second call must replace the
    // scale of the first. Lengths count both end years: 2000 to 2011 gives 2011 - 2000 + 1 = 12,
    // and Oslo's single year gives the low end of 1.
    ASSERT_TRUE(ColourChoice::Parse("length", choice));
    ApplyColouring(obFactory::instance().database(), choice, scene);
    double years = 0.0;
    EXPECT_TRUE(scene.ColourValue(scene.stations[1], years));
    EXPECT_EQ(years, 12.0);
    EXPECT_FALSE(scene.ColourValue(scene.stations[2], years)) << "no values, no length";
    EXPECT_DOUBLE_EQ(scene.scale.Low(), 1.0);
    EXPECT_DOUBLE_EQ(scene.scale.High(), 12.0);
}

// Returns at most the given number of bytes from the start of a file, read in binary mode.
std::string Head(const std::string& path, std::size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(&head[0], static_cast<std::streamsize>(bytes));
    // Cut to what was really read: a short file gives a shorter string and one that cannot be
    // opened gives an empty string, so a comparison fails instead of matching padding.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

// True for a folder as well as a file, and false whenever stat fails for whatever reason.
bool Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

TEST_F(MapDataTest, ExporterWritesTheMapInEachFormat)
{
    test::TempDir out;
    // Each format is recognised by the first bytes of its file, and only as many bytes are read as
    // the expected head has.
    const struct
    {
        const char* option;
        const char* file;
        std::string head;
    } cases[] = {
        {"--png", "map.png", "\x89PNG"},
        {"--svg", "map.svg", "<?xml"},
        {"--pdf", "map.pdf", "%PDF"},
    };
    for (const auto& c : cases)
    {
        // New streams for each run, since the error text is compared whole: the notice about the
        // station without a position must be its only content, even though the status is 0.
        std::ostringstream stdout_, stderr_;
        const std::string path = out.file(c.file);
        EXPECT_EQ(RunMapExport({db.path(), "--view", "map", "--colour-by", "MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND",
                                c.option, path, "--size", "400x300"},
                               stdout_, stderr_),
                  0)
            << stderr_.str();
        EXPECT_EQ(Head(path, c.head.size()), c.head) << c.file;
        EXPECT_EQ(stderr_.str(), "tundravik-export: 1 station has no position and is left out\n");
    }
    // The PNG has the size asked for.
    const std::string png = Head(out.file("map.png"), 24);
    // The size stands in the PNG header after 8 bytes of signature, 4 of chunk length and 4 of
    // chunk type: width at byte 16, height at byte 20. The highest index used below is 20 + 3 =
    // 23, so all 24 bytes must be there.
    ASSERT_EQ(png.size(), 24u);
    // Joins four bytes, highest first: 400 is stored as 0, 0, 1, 144, and 1 * 256 + 144 = 400. The
    // casts to unsigned char matter, because 144 in a signed char would be negative and spoil the
    // higher bits.
    auto number = [&](int at)
    {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(number(16), 400);
    EXPECT_EQ(number(20), 300);
}

TEST_F(MapDataTest, SvgKeepsTheMapsTextsAsTextInPlace)
{
    test::TempDir out;
    const std::string path = out.file("map.svg");
    std::ostringstream stdout_, stderr_;
    ASSERT_EQ(RunMapExport({db.path(), "--view", "map", "--colour-by", "length", "--svg", path}, stdout_, stderr_), 0)
        << stderr_.str();
    const std::string svg = test::ReadFile(path);
    EXPECT_EQ(svg.find("glyph"), std::string::npos) << "letters drawn as outlines";
    // x, y, font size and the text of each element, in the file's points (800 x 900 pixels
    // are 600 x 675 points).
    struct Text
    {
        double x, y, size;
        std::string text;
    };
    std::vector<Text> texts;
    // Expects x and y first and font-size later in the tag, with plain text inside. An element
    // written otherwise is not matched and would appear below as a missing text.
    const std::regex element("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]* font-size=\"([0-9.]+)\"[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        texts.push_back(Text{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    auto find = [&](const std::string& wanted)
    {
        return std::find_if(texts.begin(), texts.end(), [&](const Text& text) { return text.text == wanted; });
    };
    for (const char* wanted : {"Svalbard", "Length of record (years)"})
        EXPECT_NE(find(wanted), texts.end()) << wanted;
    // The graticule's labels that the map's edge leaves out entirely are left out of the file.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Text& text) { return text.text == "62\u00b0N"; }));
    // The anchor must lie left of the right edge and below the top. The baseline may pass the
    // bottom edge as long as the top of the letters, about one font size higher, is still on the
    // page.
    for (const Text& text : texts)
    {
        EXPECT_LT(text.x, 600.0) << text.text;
        EXPECT_GT(text.y, 0.0) << text.text;
        EXPECT_LT(text.y - text.size, 675.0) << text.text;
    }
    // These stop the test when a text is missing, since the iterators are dereferenced below and
    // the earlier checks let it continue.
    ASSERT_NE(find("Svalbard"), texts.end());
    ASSERT_NE(find("Length of record (years)"), texts.end());
    // 11 pixels at 0.75 points each, that is 8.25 points.
    EXPECT_DOUBLE_EQ(find("Svalbard")->size, 11.0 * 0.75);
    // The legend sits in the bottom right corner, its title above its numbers.
    EXPECT_GT(find("Length of record (years)")->x, 300.0);
    EXPECT_GT(find("Length of record (years)")->y, 500.0);
    // Looks for a distance label, whatever its number. The length is tested first because size() -
    // 3 would wrap around for a shorter text and make substr throw.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const Text& text) { return text.text.size() > 3 && text.text.substr(text.text.size() - 3) == " km"; }));
}

TEST_F(MapDataTest, ExporterRefusesWrongRequestsAndLeavesNoFile)
{
    test::TempDir out;
    const std::string path = out.file("map.png");
    // Status 2 is for a request that is wrong in itself, such as a bad option, no output file or
    // two of them; status 1 is for a proper request that fails on a file, either a missing
    // database or an output folder that does not exist.
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    } cases[] = {
        {{db.path(), "--view", "map", "--colour-by", "trend", "--png", path}, 2, "--colour-by trend: not none"},
        {{db.path(), "--view", "map"}, 2, "name the output file"},
        {{db.path(), "--view", "map", "--png", path, "--svg", path}, 2, "one output file only"},
        {{db.path(), "--view", "map", "--png", path, "--entry", "X"}, 2, "unknown option --entry"},
        {{db.path(), "--view", "map", "--png", path, "--size", "10x10"}, 2, "--size wants"},
        {{out.file("none.clo"), "--view", "map", "--png", path}, 1, "no such database file"},
        {{db.path(), "--view", "map", "--png", out.file("no/such/folder/map.png")}, 1, "no/such/folder/map.png"},
    };
    for (const auto& c : cases)
    {
        std::ostringstream stdout_, stderr_;
        EXPECT_EQ(RunMapExport(c.arguments, stdout_, stderr_), c.status) << c.message;
        EXPECT_NE(stderr_.str().find(c.message), std::string::npos) << stderr_.str();
        // All cases share one folder, so a file left behind by one would also fail those after it.
        EXPECT_FALSE(Exists(path)) << c.message;
    }
}

TEST(MapExportRouting, OnlyViewMapGoesToTheMap)
{
    // The value must directly follow --view, at any position among the arguments. The word map
    // after another option does not count, and a --view that ends the list is answered with false.
    const struct
    {
        std::vector<std::string> arguments;
        bool map;
    } cases[] = {
        {{"db.clo", "--view", "map", "--png", "x.png"}, true},
        {{"db.clo", "--png", "x.png", "--view", "map"}, true},
        {{"db.clo", "--view", "chart", "--png", "x.png"}, false},
        {{"db.clo", "--entry", "map", "--png", "x.png"}, false},
        {{"db.clo", "--view"}, false},
    };
    // Failures are labelled with the second argument, so each case needs at least two.
    for (const auto& c : cases)
        EXPECT_EQ(AsksForMap(c.arguments), c.map) << c.arguments[1];
}

TEST_F(MapDataTest, TheExportProgramDrawsTheMap)
{
    test::TempDir out;
    const std::string path = out.file("map.svg");
    // The command goes through a shell: the single quotes keep paths with spaces in one piece, and
    // the redirection drops the notice about the station without a position.
    const std::string command = std::string("'") + TUNDRAVIK_EXPORT_EXE + "' '" + db.path() +
                                "' --view map --colour-by length --svg '" + path + "' 2>/dev/null";
    // The result is 0 only if the shell could start the program and it ended with status 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Head(path, 5), "<?xml");
}

} // namespace
