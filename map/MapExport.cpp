/*
 * Turns the exporter's command line into a map image and writes a ready scene to PNG, SVG or PDF.
 * RunMapExport parses the arguments, opens the database, loads the base map and then the stations,
 * colours them, and hands the scene with a viewport of the asked size to WriteMapImage, which the
 * map page's own export calls too. WriteMapImage draws onto a cairo surface for the format, passes
 * the bytes through an OutputFile and commits that file once every step has succeeded. For SVG the
 * texts take a path of their own: they are gathered while drawing and inserted into the finished
 * document afterwards.
 */
#include "MapExport.h"

#include "BaseMap.h"
#include "CairoStreams.h"
#include "MapDrawing.h"
#include "MapStations.h"
#include "OutputFile.h"
#include "SvgText.h"
#include "obFactory.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace
{

const char* const kProgram = "tundravik-export";

const char* const kUsage =
    "Usage: tundravik-export DB.clo --view map [--colour-by WHAT] (--png FILE | --svg FILE | --pdf FILE)\n"
    "                        [--size WxH]\n"
    "\n"
    "Writes the map of the stations of DB.clo, as the window's \"Map\" page shows it.\n"
    "\n"
    "  --colour-by WHAT  none (one colour), length (length of record in years), or an entry\n"
    "                    without its station: KIND-|-COMPONENT and a summary's ending, such as\n"
    "                    MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND (trend of annual means, °C/decade);\n"
    "                    stations without a value are drawn hollow\n"
    "  --size WxH        the map's size in pixels (default 800x900)\n";

struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// Draws the scene once onto the surface, with one viewport pixel becoming `scale` units of the
// surface. The context lives only inside this function, so it has let go of the surface before the
// caller finishes it. With `texts` null, as for PNG and PDF, the letters are drawn by cairo as
// usual.
void Draw(const MapScene& scene, const MapViewport& viewport, cairo_surface_t* surface, double scale,
          std::vector<MapText>* texts = nullptr)
{
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface));
    cairo_scale(cr.get(), scale, scale);
    // Has to come before DrawMap, because gathering applies to texts drawn from this call on.
    GatherTexts(cr.get(), texts);
    DrawMap(cr.get(), scene, viewport);
}

std::vector<SvgText> SvgTextsOf(const std::vector<MapText>& placed)
{
    std::vector<SvgText> texts;
    texts.reserve(placed.size());
    for (const MapText& text : placed)
    {
        // Room for '#', six hex digits and the closing zero. The clamp below keeps each part
        // within two digits: 0.5 gives 127.5, rounded to 128 and written as 80, and a part of 1.2
        // is written as ff.
        char fill[8];
        auto byte = [](double part) { return static_cast<int>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0)); };
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", byte(text.colour.red), byte(text.colour.green),
                      byte(text.colour.blue));
        texts.push_back(SvgText{text.text, text.x, text.y, 0.0, text.size, text.width, "sans-serif", false, fill,
                                text.alpha});
    }
    return texts;
}

struct Options
{
    std::string database;
    std::string colourBy;
    std::string output;
    MapFileFormat format = MapFileFormat::Png;
    int width = 800;
    int height = 900;
    bool help = false;
};

// Reads the arguments from left to right and fills `options`; on false, `problem` holds the line
// for the user. A bad argument fails even beside --help, but once all have been read, --help makes
// the database and the output file unnecessary.
bool Parse(const std::vector<std::string>& arguments, Options& options, std::string& problem)
{
    bool haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // Takes the argument after the current one as the option's value and moves `i` past it, so
        // that the loop does not read it again as an option or as the database.
        auto value = [&](std::string& into)
        {
            if (i + 1 >= arguments.size())
            {
                problem = argument + " needs a value";
                return false;
            }
            into = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--view")
        {
            // The word after --view is read past and dropped here; AsksForMap is the function that
            // looks at it.
            if (!value(text))
                return false;
        }
        else if (argument == "--colour-by" || argument == "--color-by")
        {
            if (!value(options.colourBy))
                return false;
        }
        else if (argument == "--png" || argument == "--svg" || argument == "--pdf")
        {
            if (haveOutput)
            {
                problem = "give one output file only (--png, --svg or --pdf)";
                return false;
            }
            if (!value(options.output))
                return false;
            haveOutput = true;
            options.format = argument == "--png"   ? MapFileFormat::Png
                             : argument == "--svg" ? MapFileFormat::Svg
                                                   : MapFileFormat::Pdf;
        }
        else if (argument == "--size")
        {
            // Catches anything left after the height: "800x900" fills two fields and passes,
            // "800x900px" fills a third and is refused, and "800x" fills one. Each side must lie
            // between 16 and 20000, both included.
            char rest = 0;
            if (!value(text) || std::sscanf(text.c_str(), "%dx%d%c", &options.width, &options.height, &rest) != 2 ||
                options.width < 16 || options.height < 16 || options.width > 20000 || options.height > 20000)
            {
                problem = "--size wants WIDTHxHEIGHT in pixels, such as 800x900";
                return false;
            }
        }
        else if (argument.size() > 1 && argument[0] == '-')
        {
            problem = "unknown option " + argument + " for the map";
            return false;
        }
        else if (options.database.empty())
            options.database = argument;
        else
        {
            problem = "one database only: " + options.database + " or " + argument + "?";
            return false;
        }
    }
    if (options.help)
        return true;
    // `problem` is still empty when the loop ends, so what is set here alone decides the result. A
    // missing database is reported before a missing output file.
    if (options.database.empty())
        problem = "name the database DB.clo";
    else if (!haveOutput)
        problem = "name the output file: --png, --svg or --pdf";
    return problem.empty();
}

} // namespace

bool WriteMapImage(const MapScene& scene, const MapViewport& viewport, MapFileFormat format, const std::string& path,
                   std::string& error)
{
    // Declared before the surface, as `svg` is further down, so both outlive it: cairo may call
    // the stream functions for as long as the surface exists.
    OutputFile file(path);
    if (!file.IsOk())
    {
        error = file.Error();
        return false;
    }
    // A vector file's unit is the point, and a pixel is 1/96 inch on paper; a PNG's is the pixel.
    const double scale = format == MapFileFormat::Png ? 1.0 : 72.0 / 96.0;
    // A viewport of 800x900 pixels becomes 600x675 points in an SVG or PDF and stays 800x900 in a
    // PNG.
    const double width = viewport.Width() * scale;
    const double height = viewport.Height() * scale;
    // cairo's create functions return a surface in an error state rather than null, and drawing on
    // such a surface does nothing. That is why the status is not asked here but after the drawing.
    cairo_surface_t* made = nullptr;
    std::string svg;
    switch (format)
    {
    case MapFileFormat::Png:
        made = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
        break;
    case MapFileFormat::Svg:
        // cairo writes letters as outlines: the texts go in as text of the file's own, so
        // that they can be found, copied and edited in a drawing program.
        made = cairo_svg_surface_create_for_stream(AppendToString, &svg, width, height);
        break;
    case MapFileFormat::Pdf:
        made = cairo_pdf_surface_create_for_stream(AppendToFile, &file, width, height);
        break;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(made);
    std::vector<MapText> texts;
    Draw(scene, viewport, surface.get(), scale, format == MapFileFormat::Svg ? &texts : nullptr);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (format == MapFileFormat::Png)
    {
        // The PNG is written before cairo_surface_finish, since a finished surface can no longer
        // be used as a source of pixels.
        cairo_surface_flush(surface.get());
        status = cairo_surface_status(surface.get());
        if (status == CAIRO_STATUS_SUCCESS)
            status = cairo_surface_write_to_png_stream(surface.get(), AppendToFile, &file);
    }
    // SVG and PDF surfaces write the rest of their document when finished, so the status is asked
    // again afterwards to catch a write that failed at the very end.
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface.get());
    // `svg` is a complete document only after the finish above. The gathered texts are inserted
    // into it, and the result goes to the file in one piece.
    if (status == CAIRO_STATUS_SUCCESS && format == MapFileFormat::Svg &&
        (!InsertSvgTexts(svg, SvgTextsOf(texts)) || !file.Append(svg)))
        status = CAIRO_STATUS_WRITE_ERROR;
    // Commit runs only when everything before it went well. If Commit itself fails, `status` is
    // still success, so the error returned below is the one the file holds.
    if (status == CAIRO_STATUS_SUCCESS && file.Commit())
        return true;
    // The file's own reason (a full disk) comes first, before cairo's "error while writing".
    if (status != CAIRO_STATUS_SUCCESS)
        file.Fail(cairo_status_to_string(status));
    error = file.Error();
    return false;
}

// Looks for the two words side by side at any position. Writing the bound as `i + 1 < size()`
// keeps an empty list from wrapping round, as `size() - 1` would.
bool AsksForMap(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--view" && arguments[i + 1] == "map")
            return true;
    return false;
}

// The steps run from cheap to costly: wrong arguments return 2 before any file is touched, and a
// missing database, an unreadable one, a failed base map or a failed write return 1.
int RunMapExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    Options options;
    std::string problem;
    if (!Parse(arguments, options, problem))
    {
        err << kProgram << ": " << problem << "\n" << "Try 'tundravik-export --view map --help'.\n";
        return 2;
    }
    if (options.help)
    {
        out << kUsage;
        return 0;
    }
    ColourChoice choice;
    if (!ColourChoice::Parse(options.colourBy, choice))
    {
        err << kProgram << ": --colour-by " << options.colourBy
            << ": not none, length or an entry such as MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND\n";
        return 2;
    }
    struct stat status;
    // stat also succeeds for a directory, so that case is tested separately.
    if (stat(options.database.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
    {
        err << kProgram << ": " << options.database << ": no such database file\n";
        return 1;
    }
    sqlDatabase* db = obFactory::instance().open(options.database);
    if (!db)
    {
        err << kProgram << ": " << options.database << ": not a database, or it cannot be read\n";
        return 1;
    }
    BaseMap base;
    std::string error;
    if (!LoadBaseMap(BaseMapPath(), base, error))
    {
        err << kProgram << ": base map " << error << "\n";
        return 1;
    }
    MapScene scene;
    scene.SetBaseMap(base);
    int withoutPosition = 0;
    scene.stations = LoadMapStations(db, withoutPosition);
    // Works on the stations already in the scene, so it follows their loading.
    ApplyColouring(db, choice, scene);
    const MapViewport viewport(options.width, options.height);
    if (!WriteMapImage(scene, viewport, options.format, options.output, error))
    {
        err << kProgram << ": " << error << "\n";
        return 1;
    }
    // Reported only after the image is written. It is a notice and not a failure: the exit status
    // stays 0.
    if (withoutPosition > 0)
        err << kProgram << ": " << withoutPosition << (withoutPosition == 1 ? " station has" : " stations have")
            << " no position and is left out\n";
    return 0;
}
