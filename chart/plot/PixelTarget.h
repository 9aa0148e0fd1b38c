#pragma once

#include "LineCoverage.h"

#include <memory>
#include <wx/colour.h>
#include <wx/geometry.h>

class wxGraphicsContext;
typedef struct _cairo cairo_t;

namespace plot
{

/// The image of pixels under a graphics context, where what the context draws lands on
/// pixels as it is: a window's back buffer, a PNG file or a bitmap for the clipboard, not a
/// vector file, which keeps what is drawn as shapes. Lines drawn here through a
/// LineCoverage go straight onto those pixels.
class PixelTarget
{
public:
    /// The image under `gc` when it has one of 32-bit pixels, drawn onto at a scale the same
    /// both ways without turning, clipped to one rectangle, laid over as usual and smoothed;
    /// nothing otherwise.
    static std::unique_ptr<PixelTarget> Of(wxGraphicsContext& gc);

    /// Where a point of the context's coordinates lands, in pixels of the image.
    wxPoint2DDouble ToPixels(const wxPoint2DDouble& point) const
    {
        return wxPoint2DDouble(point.m_x * scale_ + shiftX_, point.m_y * scale_ + shiftY_);
    }
    /// Pixels of the image per unit of the context.
    double Scale() const { return scale_; }

    /// A coverage of the pixels of `area` (in the context's coordinates) inside the clip.
    LineCoverage NewCoverage(const wxRect2DDouble& area) const;

    /// Lays `colour` over the image as `coverage` covers it, and clears that.
    void Blend(LineCoverage& coverage, const wxColour& colour) const;

private:
    PixelTarget() = default;

    cairo_t* cairo_ = nullptr;
    double scale_ = 1, shiftX_ = 0, shiftY_ = 0;
    double clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
};

} // namespace plot
