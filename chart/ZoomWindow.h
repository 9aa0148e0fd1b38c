#pragma once

// The arithmetic of zooming and panning, apart from the window that does it: windows of
// values along one axis, grown or shrunk around a fixed value, shifted, and for the time
// axis snapped to whole local days so that the date pickers can show them exactly.

namespace zoom
{

/// A window of values along one axis, `low` < `high` when usable.
struct Span
{
    double low = 0;
    double high = 0;

    double Width() const { return high - low; }
    bool operator==(const Span& other) const { return low == other.low && high == other.high; }
};

/// The value at `pixel` on an axis from `min` (at `pixelAtMin`) to `max` (at `pixelAtMax`):
/// the inverse of plot::ValueToPixel. A zero-length axis in pixels gives `min`.
double PixelToValue(double pixel, double min, double max, double pixelAtMin, double pixelAtMax);

/// `window` scaled by `factor` (below 1 zooms in) so that `anchor` stays where it was.
Span ZoomAround(const Span& window, double anchor, double factor);

/// `window` moved by `delta`.
Span Shift(const Span& window, double delta);

/// The smallest run of whole local days (local midnights, as stored days are numbered)
/// that holds `window`, at least `minDays` long.
Span WholeDays(const Span& window, int minDays = 2);

/// `window`, a run of whole local days, moved by `days` whole days.
Span ShiftDays(const Span& window, int days);

} // namespace zoom
