/*
 * Finds the cairo image beneath a graphics context and maps the context's coordinates onto its
 * pixels. Of returns null for whatever one scale, a shift and a clip box cannot describe, and the
 * renderer then strokes its lines instead. NewCoverage uses that mapping to bound a coverage, and
 * Blend writes the result into the image's memory. The mapping and clip are read once, in Of, so a
 * target holds good only while the context lives and keeps its transformation and clip.
 */
#include "PixelTarget.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <wx/graphics.h>

namespace plot
{

namespace
{

// Relative, so that rounding in the multiplied scales does not count as a difference.
constexpr double kSameScale = 1e-9;

} // namespace

std::unique_ptr<PixelTarget> PixelTarget::Of(wxGraphicsContext& gc)
{
    wxGraphicsRenderer* renderer = gc.GetRenderer();
    if (renderer == nullptr || renderer->GetName() != "cairo")
        return nullptr;
    // The native context is an untyped pointer; the renderer's name checked above is what makes
    // this cast valid.
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_t* surface = cairo_get_target(cr);
    // Within a pushed group, drawing goes to a temporary surface, so pixels written to the target
    // would miss the group.
    if (cairo_get_group_target(cr) != surface ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return nullptr;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE)
        return nullptr;

    // The context's transformation, then the image's own (a window's scale and offset).
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double imageScaleX = 1, imageScaleY = 1, imageShiftX = 0, imageShiftY = 0;
    cairo_surface_get_device_scale(surface, &imageScaleX, &imageScaleY);
    cairo_surface_get_device_offset(surface, &imageShiftX, &imageShiftY);
    const double scaleX = matrix.xx * imageScaleX, scaleY = matrix.yy * imageScaleY;
    if (matrix.xy != 0 || matrix.yx != 0 || scaleX <= 0 || std::fabs(scaleX - scaleY) > kSameScale * scaleX)
        return nullptr;

    std::unique_ptr<PixelTarget> target(new PixelTarget);
    target->cairo_ = cr;
    target->scale_ = scaleX;
    // The image's offset is already in pixels, so only the context's shift is scaled: 10 at image
    // scale 2 with offset 5 gives 25.
    target->shiftX_ = matrix.x0 * imageScaleX + imageShiftX;
    target->shiftY_ = matrix.y0 * imageScaleY + imageShiftY;
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // Clip extents come in the context's coordinates, so scale and shift must be set before this.
    const wxPoint2DDouble from = target->ToPixels(wxPoint2DDouble(left, top));
    const wxPoint2DDouble to = target->ToPixels(wxPoint2DDouble(right, bottom));
    target->clipLeft_ = std::max(0.0, from.m_x);
    target->clipTop_ = std::max(0.0, from.m_y);
    target->clipRight_ = std::min<double>(cairo_image_surface_get_width(surface), to.m_x);
    target->clipBottom_ = std::min<double>(cairo_image_surface_get_height(surface), to.m_y);
    return target;
}

LineCoverage PixelTarget::NewCoverage(const wxRect2DDouble& area) const
{
    const wxPoint2DDouble from = ToPixels(area.GetLeftTop()), to = ToPixels(area.GetRightBottom());
    return LineCoverage(std::max(clipLeft_, from.m_x), std::max(clipTop_, from.m_y),
                        std::min(clipRight_, to.m_x), std::min(clipBottom_, to.m_y));
}

void PixelTarget::Blend(LineCoverage& coverage, const wxColour& colour) const
{
    cairo_surface_t* surface = cairo_get_target(cairo_);
    // Cairo must finish pending drawing before its memory is touched directly, and be told
    // afterwards what changed.
    cairo_surface_flush(surface);
    const unsigned alpha = colour.Alpha();
    // Adding 127 rounds to nearest: channel 3 at alpha 128 gives 511 / 255 = 2, where plain
    // division gives 1.
    auto premultiply = [alpha](unsigned channel) { return (channel * alpha + 127) / 255; };
    const std::uint32_t premultiplied = alpha << 24 | premultiply(colour.Red()) << 16 |
                                        premultiply(colour.Green()) << 8 | premultiply(colour.Blue());
    if (coverage.Blend(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface),
                       premultiplied))
        cairo_surface_mark_dirty(surface);
}

} // namespace plot
