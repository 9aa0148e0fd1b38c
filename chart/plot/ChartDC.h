#pragma once

#include <cmath>
#include <vector>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/graphics.h>

/// A text as a vector file keeps it: where its baseline starts (in the drawing's pixels, after
/// the context's own transformation), turned by `angle` (radians, anticlockwise), in `font`
/// scaled by `scale`, as wide as `width`.
struct PlacedText
{
    wxString text;
    double x = 0;
    double y = 0;
    double angle = 0;
    double scale = 1;
    double width = 0;
    wxFont font;
    wxColour colour;
};

/// What every part of a chart draws with: an anti-aliased graphics context and the scale
/// from device-independent pixels to the pixels of the target.
struct ChartDC
{
    wxGraphicsContext& gc;
    double dipScale = 1.0;
    /// The font of axis labels; the desktop's own font when not set. Files drawn without a
    /// display (where the desktop cannot be asked) set it, and look the same anywhere.
    wxFont labelFont = wxFont();

    /// When set, texts are gathered here instead of drawn, so that a vector file can keep
    /// them as text rather than as the outlines of their letters.
    std::vector<PlacedText>* texts = nullptr;
    /// The font and colour texts are written in (as last set).
    wxFont textFont = wxFont();
    wxColour textColour = *wxBLACK;

    double Dip(double size) const { return size * dipScale; }

    void SetFont(const wxFont& font, const wxColour& colour)
    {
        gc.SetFont(font, colour);
        textFont = font;
        textColour = colour;
    }

    /// Writes `text` with its top left corner at `x`, `y`, turned by `angle` about that corner.
    void DrawText(const wxString& text, double x, double y, double angle = 0) const
    {
        if (texts == nullptr)
        {
            if (angle == 0)
                gc.DrawText(text, x, y);
            else
                gc.DrawText(text, x, y, angle);
            return;
        }
        double width = 0, height = 0, descent = 0;
        gc.GetTextExtent(text, &width, &height, &descent);
        const double down = height - descent; // from the top to the baseline
        double baseX = x + down * std::sin(angle), baseY = y + down * std::cos(angle);
        const wxGraphicsMatrix matrix = gc.GetTransform();
        matrix.TransformPoint(&baseX, &baseY);
        double a = 1, b = 0, c = 0, d = 1;
        matrix.Get(&a, &b, &c, &d);
        const double scale = std::sqrt(std::fabs(a * d - b * c));
        texts->push_back(PlacedText{text, baseX, baseY, angle, scale, width * scale, textFont, textColour});
    }

    /// The label font of charts drawn into files.
    static wxFont FixedLabelFont()
    {
        return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    }
};

/// A width and a height in pixels.
struct Extent
{
    double width = 0;
    double height = 0;
};

/// `rect` with its edges moved onto pixel centres, so that a one-pixel border is drawn
/// sharp instead of smeared over two pixels by anti-aliasing.
inline wxRect2DDouble PixelAligned(const wxRect2DDouble& rect)
{
    double left = std::floor(rect.GetLeft()) + 0.5;
    double top = std::floor(rect.GetTop()) + 0.5;
    double right = std::floor(rect.GetRight()) - 0.5;
    double bottom = std::floor(rect.GetBottom()) - 0.5;
    return wxRect2DDouble(left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0);
}
