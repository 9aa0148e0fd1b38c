#pragma once

// The chart drawn into a file by the same drawing code as the window, at a size of its own:
// PNG as pixels, SVG and PDF as vectors.

#include "ChartDC.h"

#include <functional>
#include <optional>
#include <string>

class Chart;

enum class ImageFormat
{
    Png,
    Svg,
    Pdf
};

/// The format a file name asks for by its extension (any case), none for another one.
std::optional<ImageFormat> ImageFormatOfPath(const std::string& path);

/// How big a chart file is. The chart is laid out on `width` x `height` pixels, as the
/// window would show it; `dpi` says how many of the file's pixels (PNG) or how large on
/// paper (SVG, PDF) such a pixel is, at 96 per inch when the file shows it as the screen does.
struct ImageSize
{
    double width = 960;
    double height = 600;
    double dpi = 96;

    /// The size for print: `centimetres` wide at `dpi`, with the height in the proportion
    /// of `layout`, laid out for paper as a 96 dpi screen would show it.
    static ImageSize ForPrint(const ImageSize& layout, double centimetres = 16.0, double dpi = 300.0);
    /// The size of a figure in a report: `widthCm` x `heightCm` at `dpi`, whatever the
    /// window's shape, laid out as a 96 dpi screen would show it.
    static ImageSize ForPaper(double widthCm = 16.0, double heightCm = 10.0, double dpi = 300.0);
};

/// What a view draws into a file: the same function that paints its window.
using ImageDrawing = std::function<void(ChartDC&, const wxRect2DDouble&)>;

/// Draws `drawing` into `path`, as WriteChartImage does a chart.
bool WriteImage(const ImageDrawing& drawing, ImageFormat format, const ImageSize& size, const std::string& path,
                std::string& error);

/// Draws `chart` into `path` (through a temporary file, so that a failure leaves no partial
/// file behind). False, with a line naming the file and the reason in `error`, on failure.
bool WriteChartImage(Chart& chart, ImageFormat format, const ImageSize& size, const std::string& path,
                     std::string& error);
