#pragma once

#include <cmath>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/graphics.h>

/// What every part of a chart draws with: an anti-aliased graphics context and the scale
/// from device-independent pixels to the pixels of the target.
struct ChartDC
{
    wxGraphicsContext& gc;
    double dipScale = 1.0;
    /// The font of axis labels; the desktop's own font when not set. Files drawn without a
    /// display (where the desktop cannot be asked) set it, and look the same anywhere.
    wxFont labelFont = wxFont();

    double Dip(double size) const { return size * dipScale; }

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
