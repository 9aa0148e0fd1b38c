/*
 * Collects points column by column and writes at most four of them when a column ends. A change of
 * column flushes the pending one, but the end of the line does not, so Finish must follow the last
 * Add.
 */
#include "ColumnReducer.h"

#include <cmath>

namespace plot
{

void ColumnReducer::Add(const wxPoint2DDouble& point)
{
    double column = std::floor(point.m_x);
    if (count_ > 0 && column != column_)
        Finish();
    if (count_ == 0)
    {
        column_ = column;
        first_ = low_ = high_ = point;
        lowAt_ = highAt_ = 0;
    }
    else
    {
        // Screen y grows downwards, but which is which does not matter: both are kept.
        if (point.m_y < low_.m_y)
        {
            low_ = point;
            lowAt_ = count_;
        }
        if (point.m_y > high_.m_y)
        {
            high_ = point;
            highAt_ = count_;
        }
    }
    last_ = point;
    ++count_;
}

void ColumnReducer::Finish()
{
    if (count_ == 0)
        return;
    std::size_t lastAt = count_ - 1;
    out_.push_back(first_);
    bool lowFirst = lowAt_ <= highAt_;
    const wxPoint2DDouble& earlier = lowFirst ? low_ : high_;
    const wxPoint2DDouble& later = lowFirst ? high_ : low_;
    std::size_t earlierAt = lowFirst ? lowAt_ : highAt_;
    std::size_t laterAt = lowFirst ? highAt_ : lowAt_;
    // Index 0 and the last index are written as first_ and last_ anyway, so an extreme there is
    // not repeated. Heights 5, 9, 2, 7, 6 give 5, 9, 2, 6.
    if (earlierAt != 0 && earlierAt != lastAt)
        out_.push_back(earlier);
    if (laterAt != 0 && laterAt != lastAt && laterAt != earlierAt)
        out_.push_back(later);
    if (lastAt != 0)
        out_.push_back(last_);
    count_ = 0;
}

} // namespace plot
