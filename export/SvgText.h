#pragma once

// Texts of a vector drawing written into SVG as text elements of the file's own: cairo writes
// letters as outlines, which cannot be found, copied or edited in a drawing program.

#include <string>
#include <vector>

/// A text as an SVG file keeps it, in the file's units.
struct SvgText
{
    std::string text;   ///< UTF-8
    double x = 0;       ///< where the baseline starts
    double y = 0;
    double angle = 0;   ///< radians, anticlockwise about (x, y)
    double size = 12;   ///< font size
    double width = 0;   ///< the width it was laid out with; 0 leaves it to the reader's font
    std::string family = "sans-serif";
    bool bold = false;
    std::string fill = "#000000"; ///< an HTML colour
    double opacity = 1;
};

/// `text` with XML's special characters written as entities, and the control characters XML
/// cannot hold as the replacement character.
std::string XmlEscaped(const std::string& text);

/// The texts as SVG text elements, a line each. Each is held to the width it was laid out
/// with, so that another font does not run into the rest.
std::string SvgTextElements(const std::vector<SvgText>& texts);

/// Puts `texts` into the SVG document `svg` before its end; false when it has no end.
bool InsertSvgTexts(std::string& svg, const std::vector<SvgText>& texts);
