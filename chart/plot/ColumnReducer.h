#pragma once

#include <cstddef>
#include <vector>
#include <wx/geometry.h>

namespace plot
{

/// Thins a polyline for drawing: of the points that fall into one pixel column it keeps
/// the first, the lowest, the highest and the last, in their order. The line drawn through
/// what is kept covers the same pixels, as every segment inside a column lies between
/// those extremes, while decades of daily values shrink to a few points per column.
class ColumnReducer
{
public:
    /// Appends the kept points to `out`.
    explicit ColumnReducer(std::vector<wxPoint2DDouble>& out) : out_(out) {}

    void Add(const wxPoint2DDouble& point);
    /// Writes what is pending; the next point starts a new column.
    void Finish();

private:
    std::vector<wxPoint2DDouble>& out_;
    std::size_t count_ = 0; // points in the current column
    double column_ = 0;
    wxPoint2DDouble first_, last_, low_, high_;
    std::size_t lowAt_ = 0, highAt_ = 0;
};

} // namespace plot
