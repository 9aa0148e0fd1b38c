#pragma once

#include <cstddef>
#include <vector>
#include <wx/string.h>

/// One named line of an XY chart: its points, copied when the serie is made.
class XYSerie
{
public:
    /// The serie of `count` points read from `data`, which holds x0, y0, x1, y1, ...
    XYSerie(const double* data, std::size_t count);

    std::size_t GetCount() const { return points_.size() / 2; }
    double GetX(std::size_t index) const { return points_[2 * index]; }
    double GetY(std::size_t index) const { return points_[2 * index + 1]; }

    const wxString& GetName() const { return name_; }
    void SetName(const wxString& name) { name_ = name; }

private:
    std::vector<double> points_; // interleaved x, y, like the buffer it came from
    wxString name_;
};
