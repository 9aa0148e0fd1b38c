#include "LineCoverage.h"

#include <algorithm>
#include <cmath>

namespace plot
{

namespace
{

// A band leaning by more than this within its part of a row is sampled at a few heights.
constexpr double kMostLeanPerSample = 0.25;
constexpr int kLeaningSamples = 4;
// Rows are gone through once per group, each time over all of its pieces.
constexpr std::size_t kMostInGroup = 16;

/// How much of the interval from `low` to `high` lies in the pixel from `at` to `at` + 1.
double Overlap(double low, double high, double at)
{
    return std::max(0.0, std::min(high, at + 1) - std::max(low, at));
}

/// A slice of a disc of radius 1 across, from `top` to `bottom` below its middle, as wide as
/// the disc is halfway down the slice (so that the slices cover as much as the disc).
struct Slab
{
    double top, bottom, half;
};
const Slab kDiscSlabs[] = {
    {-1.0, -0.5, 0.6614}, {-0.5, 0.0, 0.9682}, {0.0, 0.5, 0.9682}, {0.5, 1.0, 0.6614}};

} // namespace

LineCoverage::LineCoverage(double left, double top, double right, double bottom)
    : clipLeft_(left), clipTop_(top), clipRight_(std::max(left, right)), clipBottom_(std::max(top, bottom)),
      left_(static_cast<int>(std::floor(left))), top_(static_cast<int>(std::floor(top))),
      width_(std::max(0, static_cast<int>(std::ceil(clipRight_)) - left_)),
      height_(std::max(0, static_cast<int>(std::ceil(clipBottom_)) - top_)),
      coverage_(static_cast<std::size_t>(width_) * height_), firstRow_(width_, height_), endRow_(width_, 0)
{
    touched_ = Box{width_, height_, 0, 0};
}

bool LineCoverage::Takes(double x0, double y0, double x1, double y1)
{
    const double dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
    return dx <= 0.5 * dy || (dx <= 0.5 && dy <= 0.5);
}

void LineCoverage::Piece::Band(double y, double& left, double& right) const
{
    if (!steep)
    {
        left = std::min(x0, x1) - half;
        right = std::max(x0, x1) + half;
        return;
    }
    const double x = x0 + lean * (std::clamp(y, y0, y1) - y0);
    left = x - half;
    right = x + half;
}

void LineCoverage::AddSegment(double x0, double y0, double x1, double y1, double width)
{
    const Disc start{x0, y0, width / 2}, finish{x1, y1, width / 2};
    const bool goesOn = hasLastEnd_ && lastEnd_.x == x0 && lastEnd_.y == y0 && lastEnd_.radius == start.radius;
    if (y0 > y1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double dx = x1 - x0, dy = y1 - y0;
    Piece piece{x0, y0, x1, y1, 0, width / 2, std::fabs(dx) <= 0.5 * dy && dy > 0};
    if (piece.steep)
    {
        piece.lean = dx / dy;
        piece.half *= std::sqrt(1 + piece.lean * piece.lean);
    }
    // Bands whose middles lie within a pen's width of each other overlap: their union across
    // a row is one band.
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    if (!group_.empty() && (width != groupWidth_ || std::max(right, groupRight_) - std::min(left, groupLeft_) > width ||
                            group_.size() == kMostInGroup))
        CoverGroup();
    if (group_.empty())
    {
        groupLeft_ = left;
        groupRight_ = right;
        groupWidth_ = width;
    }
    groupLeft_ = std::min(groupLeft_, left);
    groupRight_ = std::max(groupRight_, right);
    group_.push_back(piece);
    // The round join where the line goes on was laid with the segment before.
    if (!goesOn)
        discs_.push_back(start);
    discs_.push_back(finish);
    lastEnd_ = finish;
    hasLastEnd_ = true;
}

void LineCoverage::CoverGroup()
{
    if (group_.empty())
        return;
    double top = group_[0].y0, bottom = group_[0].y1, from = groupLeft_, to = groupRight_;
    for (const Piece& piece : group_)
    {
        top = std::min(top, piece.y0);
        bottom = std::max(bottom, piece.y1);
        from = std::min(from, std::min(piece.x0, piece.x1) - piece.half);
        to = std::max(to, std::max(piece.x0, piece.x1) + piece.half);
    }
    for (const Disc& disc : discs_)
    {
        top = std::min(top, disc.y - disc.radius);
        bottom = std::max(bottom, disc.y + disc.radius);
        from = std::min(from, disc.x - disc.radius);
        to = std::max(to, disc.x + disc.radius);
    }
    const int first = std::max(top_, static_cast<int>(std::floor(top)));
    const int end = std::min(top_ + height_, static_cast<int>(std::ceil(bottom)));
    const int firstColumn = std::max(left_, static_cast<int>(std::floor(from)));
    const int endColumn = std::min(left_ + width_, static_cast<int>(std::floor(to)) + 1);
    if (end <= first || endColumn <= firstColumn)
    {
        group_.clear();
        discs_.clear();
        return;
    }
    for (int x = firstColumn - left_; x < endColumn - left_; ++x)
    {
        firstRow_[x] = std::min(firstRow_[x], first - top_);
        endRow_[x] = std::max(endRow_[x], end - top_);
    }
    touched_.left = std::min(touched_.left, firstColumn - left_);
    touched_.right = std::max(touched_.right, endColumn - left_);
    touched_.top = std::min(touched_.top, first - top_);
    touched_.bottom = std::max(touched_.bottom, end - top_);

    // The segments' bodies, row by row.
    for (int row = first; row < end; ++row)
    {
        double low = row + 1, high = row, left = 0, right = 0;
        bool any = false;
        for (const Piece& piece : group_)
        {
            const double pieceLow = std::max<double>(row, piece.y0), pieceHigh = std::min<double>(row + 1, piece.y1);
            if (pieceHigh <= pieceLow)
                continue;
            if (std::fabs(piece.lean) * (pieceHigh - pieceLow) > kMostLeanPerSample)
            {
                CoverRow(piece, row, pieceLow, pieceHigh);
                continue;
            }
            double bandLeft = 0, bandRight = 0;
            piece.Band((pieceLow + pieceHigh) / 2, bandLeft, bandRight);
            left = any ? std::min(left, bandLeft) : bandLeft;
            right = any ? std::max(right, bandRight) : bandRight;
            low = std::min(low, pieceLow);
            high = std::max(high, pieceHigh);
            any = true;
        }
        if (any)
            Lay(row, high - low, left, right);
    }

    // The round ends and joins: discs, each as slabs above and below its middle, where the
    // bodies around it leave the row uncovered.
    for (const Disc& disc : discs_)
        for (const Slab& slab : kDiscSlabs)
        {
            const double slabTop = disc.y + slab.top * disc.radius, slabBottom = disc.y + slab.bottom * disc.radius;
            const double half = slab.half * disc.radius;
            const int slabFirst = std::max(first, static_cast<int>(std::floor(slabTop)));
            const int slabEnd = std::min(end, static_cast<int>(std::ceil(slabBottom)));
            for (int row = slabFirst; row < slabEnd; ++row)
            {
                const double low = std::max<double>(row, slabTop), high = std::min<double>(row + 1, slabBottom);
                double bodyLow = high, bodyHigh = low;
                for (const Piece& piece : group_)
                {
                    const double pieceLow = std::max(low, piece.y0), pieceHigh = std::min(high, piece.y1);
                    double bandLeft = 0, bandRight = 0;
                    piece.Band((pieceLow + pieceHigh) / 2, bandLeft, bandRight);
                    if (pieceHigh <= pieceLow || bandLeft > disc.x - half || bandRight < disc.x + half)
                        continue;
                    bodyLow = std::min(bodyLow, pieceLow);
                    bodyHigh = std::max(bodyHigh, pieceHigh);
                }
                const double open = high - low - std::max(0.0, bodyHigh - bodyLow);
                if (open > 0)
                    Lay(row, open, disc.x - half, disc.x + half);
            }
        }
    group_.clear();
    discs_.clear();
}

void LineCoverage::CoverRow(const Piece& piece, int row, double low, double high)
{
    const double from = std::min(piece.x0, piece.x1) - piece.half, to = std::max(piece.x0, piece.x1) + piece.half;
    const int first = std::max(left_, static_cast<int>(std::floor(from)));
    const int end = std::min(left_ + width_, static_cast<int>(std::floor(to)) + 1);
    if (end <= first)
        return;
    row_.assign(static_cast<std::size_t>(end - first), 0.0);
    const double step = (high - low) / kLeaningSamples;
    for (int sample = 0; sample < kLeaningSamples; ++sample)
    {
        double bandLeft = 0, bandRight = 0;
        piece.Band(low + (sample + 0.5) * step, bandLeft, bandRight);
        const int bandFirst = std::max(first, static_cast<int>(std::floor(bandLeft)));
        const int bandEnd = std::min(end, static_cast<int>(std::floor(bandRight)) + 1);
        for (int column = bandFirst; column < bandEnd; ++column)
            row_[column - first] += step * Overlap(bandLeft, bandRight, column);
    }
    float* cover = &coverage_[static_cast<std::size_t>(first - left_) * height_ + (row - top_)];
    for (int column = first; column < end; ++column, cover += height_)
    {
        const double add = std::min(1.0, row_[column - first]);
        *cover = static_cast<float>(*cover + add - *cover * add);
    }
}

void LineCoverage::Lay(int row, double fraction, double bandLeft, double bandRight)
{
    const int first = std::max(left_, static_cast<int>(std::floor(bandLeft)));
    const int end = std::min(left_ + width_, static_cast<int>(std::floor(bandRight)) + 1);
    float* cover = &coverage_[static_cast<std::size_t>(first - left_) * height_ + (row - top_)];
    for (int column = first; column < end; ++column, cover += height_)
    {
        const double add = fraction * Overlap(bandLeft, bandRight, column);
        *cover = static_cast<float>(*cover + add - *cover * add);
    }
}

LineCoverage::Box LineCoverage::Blend(unsigned char* pixels, int stride, std::uint32_t premultiplied)
{
    CoverGroup();
    hasLastEnd_ = false;
    float source[4], sourceAlpha = (premultiplied >> 24) / 255.0f;
    for (int channel = 0; channel < 4; ++channel)
        source[channel] = static_cast<float>((premultiplied >> (8 * channel)) & 0xff);
    for (int x = touched_.left; x < touched_.right; ++x)
    {
        const float across = static_cast<float>(Overlap(clipLeft_, clipRight_, left_ + x));
        float* cover = &coverage_[static_cast<std::size_t>(x) * height_];
        for (int y = firstRow_[x]; y < endRow_[x]; ++y)
        {
            const float amount = cover[y] * across;
            cover[y] = 0;
            if (amount <= 0)
                continue;
            // Only the clip box's first and last rows are cut.
            const float share = y == 0 || y + 1 == height_
                                    ? amount * static_cast<float>(Overlap(clipTop_, clipBottom_, top_ + y))
                                    : amount;
            auto* pixel = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(top_ + y) * stride) +
                          left_ + x;
            const float keep = 1 - sourceAlpha * share;
            std::uint32_t blended = 0;
            for (int channel = 0; channel < 4; ++channel)
            {
                const float old = static_cast<float>((*pixel >> (8 * channel)) & 0xff);
                blended |= static_cast<std::uint32_t>(source[channel] * share + old * keep + 0.5f) << (8 * channel);
            }
            *pixel = blended;
        }
        firstRow_[x] = height_;
        endRow_[x] = 0;
    }
    Box changed;
    if (!touched_.Empty())
        changed = Box{left_ + touched_.left, top_ + touched_.top, left_ + touched_.right, top_ + touched_.bottom};
    touched_ = Box{width_, height_, 0, 0};
    return changed;
}

} // namespace plot
