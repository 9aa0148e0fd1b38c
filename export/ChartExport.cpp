/*
 * Draws a chart or any other view into a PNG, SVG or PDF file through cairo. WriteChartImage wraps
 * the chart in a drawing function and hands it to WriteImage, which opens the output file, makes a
 * surface for the format and lets Draw run the function on it. PNG and PDF bytes stream straight
 * into the file, while an SVG is gathered in a string so that its texts can be inserted first.
 * Cairo's status and the file's own result then decide between committing and reporting an error.
 */
#include "ChartExport.h"

#include "CairoStreams.h"
#include "Chart.h"
#include "ChartDC.h"
#include "OutputFile.h"
#include "SvgText.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cctype>
#include <cmath>
#include <vector>
#include <memory>
#include <wx/graphics.h>

namespace
{

constexpr double kScreenDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

// Drops one reference; the surface is freed once no drawing context holds it either.
struct SurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct CairoDeleter
{
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

// `scale` is the surface's units per layout pixel, so `drawing` always works in layout pixels.
// `texts`, when given, must outlive the call; only the SVG branch passes it.
void Draw(const ImageDrawing& drawing, cairo_surface_t* surface, double scale, double width, double height,
          std::vector<PlacedText>* texts = nullptr)
{
    // Declared before `gc`, which draws through it, so that it is destroyed after it.
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface));
    cairo_scale(cr.get(), scale, scale);
    std::unique_ptr<wxGraphicsContext> gc(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr.get()));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    ChartDC dc{*gc, 1.0, ChartDC::FixedLabelFont()};
    dc.texts = texts;
    drawing(dc, wxRect2DDouble(0, 0, width, height));
}

/// The chart's texts as the SVG file keeps them, in the file's units: `scale` of them a layout
/// pixel. Fonts are sized as the drawing measured them (a point of the font is 96/72 layout
/// pixels).
std::vector<SvgText> SvgTextsOf(const std::vector<PlacedText>& placed, double scale)
{
    std::vector<SvgText> texts;
    texts.reserve(placed.size());
    for (const PlacedText& text : placed)
    {
        const wxFont& font = text.font;
        SvgText svg;
        svg.text = text.text.utf8_string();
        svg.x = text.x * scale;
        svg.y = text.y * scale;
        svg.angle = text.angle;
        svg.width = text.width * scale;
        // A 9 point font at text scale 1 is 12 layout pixels, which at the SVG scale of 0.75 gives
        // 9 file units.
        svg.size = (font.IsOk() ? font.GetFractionalPointSize() : 9.0) * 96.0 / 72.0 * text.scale * scale;
        if (font.IsOk() && !font.GetFaceName().empty())
            svg.family = font.GetFaceName().utf8_string() + ", sans-serif";
        svg.bold = font.IsOk() && font.GetWeight() >= wxFONTWEIGHT_BOLD;
        svg.fill = (text.colour.IsOk() ? text.colour : *wxBLACK).GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
        texts.push_back(std::move(svg));
    }
    return texts;
}


} // namespace

std::optional<ImageFormat> ImageFormatOfPath(const std::string& path)
{
    // Searching for the slash too keeps a dot in a folder name from counting: "out.d/chart" stops
    // at the slash and has no format, while "plot.PNG" gives "png".
    std::string::size_type dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // outside ASCII can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "png")
        return ImageFormat::Png;
    if (extension == "svg")
        return ImageFormat::Svg;
    if (extension == "pdf")
        return ImageFormat::Pdf;
    return std::nullopt;
}

ImageSize ImageSize::ForPrint(const ImageSize& layout, double centimetres, double dpi)
{
    ImageSize print;
    print.width = centimetres / 2.54 * kScreenDpi;
    // 16 cm is about 604.7 layout pixels; a 960 x 600 layout then gives a height of about 378.
    // Without a layout width the result is square.
    print.height = layout.width > 0 ? print.width * layout.height / layout.width : print.width;
    print.dpi = dpi;
    return print;
}

ImageSize ImageSize::ForPaper(double widthCm, double heightCm, double dpi)
{
    ImageSize paper;
    paper.width = widthCm / 2.54 * kScreenDpi;
    paper.height = heightCm / 2.54 * kScreenDpi;
    paper.dpi = dpi;
    return paper;
}

bool WriteChartImage(Chart& chart, ImageFormat format, const ImageSize& size, const std::string& path,
                     std::string& error)
{
    return WriteImage([&chart](ChartDC& dc, const wxRect2DDouble& rect) { chart.Draw(dc, rect); }, format, size, path,
                      error);
}

bool WriteImage(const ImageDrawing& drawing, ImageFormat format, const ImageSize& size, const std::string& path,
                std::string& error)
{
    // Opened before anything is drawn, so a path that can't be written fails at once.
    OutputFile file(path);
    if (!file.IsOk())
    {
        error = file.Error();
        return false;
    }
    const double width = std::max(1.0, size.width);
    const double height = std::max(1.0, size.height);
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (format == ImageFormat::Png)
    {
        // At 300 dpi the scale is 3.125, so a 960 x 600 layout becomes 3000 x 1875 pixels.
        const double scale = size.dpi / kScreenDpi;
        Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width * scale)),
                                                   static_cast<int>(std::lround(height * scale))));
        Draw(drawing, surface.get(), scale, width, height);
        cairo_surface_flush(surface.get());
        status = cairo_surface_status(surface.get());
        if (status == CAIRO_STATUS_SUCCESS)
            status = cairo_surface_write_to_png_stream(surface.get(), AppendToFile, &file);
    }
    else if (format == ImageFormat::Svg)
    {
        // cairo writes letters as outlines: the texts are written as text of the file's own,
        // so that they can be found, copied, and edited in a drawing program.
        const double scale = kPointsPerInch / kScreenDpi;
        // Declared before the surface, which writes into it until finished.
        std::string svg;
        std::vector<PlacedText> texts;
        Surface surface(cairo_svg_surface_create_for_stream(AppendToString, &svg, width * scale, height * scale));
        Draw(drawing, surface.get(), scale, width, height, &texts);
        // Finishing writes out the rest of the document; before that the string is incomplete and
        // InsertSvgTexts can't work on it.
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
        if (status == CAIRO_STATUS_SUCCESS && (!InsertSvgTexts(svg, SvgTextsOf(texts, scale)) || !file.Append(svg)))
            status = CAIRO_STATUS_WRITE_ERROR;
    }
    else
    {
        // A vector file's unit is the point; a layout pixel is 1/96 inch on paper.
        const double scale = kPointsPerInch / kScreenDpi;
        Surface surface(cairo_pdf_surface_create_for_stream(AppendToFile, &file, width * scale, height * scale));
        Draw(drawing, surface.get(), scale, width, height);
        // The remaining PDF bytes reach the file here, so this must come before the status check
        // and Commit.
        cairo_surface_finish(surface.get());
        status = cairo_surface_status(surface.get());
    }
    // The file's own reason (a full disk) before cairo's "error while writing to output stream".
    if (status != CAIRO_STATUS_SUCCESS)
        file.Fail(cairo_status_to_string(status));
    else if (file.Commit())
        return true;
    error = file.Error();
    return false;
}
