/*
 * Stores the series and widens the extremes as each one is added, so the getters need no search.
 */
#include "XYSimpleDataset.h"

#include <algorithm>

XYSimpleDataset::XYSimpleDataset() = default;
XYSimpleDataset::~XYSimpleDataset() = default;

void XYSimpleDataset::AddSerie(std::unique_ptr<XYSerie> serie)
{
    for (std::size_t i = 0; i < serie->GetCount(); ++i)
    {
        double x = serie->GetX(i), y = serie->GetY(i);
        if (!hasPoints_)
        {
            // The first point sets all four extremes. Starting from the initial zeros would give x
            // values from 100 to 200 a minimum of 0.
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            hasPoints_ = true;
            continue;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    series_.push_back(std::move(serie));
}

void XYSimpleDataset::SetSerieName(std::size_t serie, const wxString& name)
{
    // An index past the end is ignored.
    if (serie < series_.size())
        series_[serie]->SetName(name);
}

double XYSimpleDataset::GetMinX() const
{
    return minX_;
}
double XYSimpleDataset::GetMaxX() const
{
    return maxX_;
}
double XYSimpleDataset::GetMinY() const
{
    return minY_;
}
double XYSimpleDataset::GetMaxY() const
{
    return maxY_;
}
