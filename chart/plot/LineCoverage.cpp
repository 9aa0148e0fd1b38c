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
// What is covered is kept track of in blocks of this many pixels of a row, a cache line of
// coverage.
constexpr int kBlock = 16;
constexpr double kFarthest = 1e7;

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
const Slab kDiscSlabs[] = {{-1.0, -0.5, 0.6614}, {-0.5, 0.0, 0.9682}, {0.0, 0.5, 0.9682}, {0.5, 1.0, 0.6614}};

} // namespace

LineCoverage::LineCoverage(double left, double top, double right, double bottom)
    : clipLeft_(left), clipTop_(top), clipRight_(std::max(left, right)), clipBottom_(std::max(top, bottom)),
      left_(static_cast<int>(std::floor(left))), top_(static_cast<int>(std::floor(top))),
      width_(std::max(0, static_cast<int>(std::ceil(clipRight_)) - left_)),
      height_(std::max(0, static_cast<int>(std::ceil(clipBottom_)) - top_)),
      rowLength_((width_ + kBlock - 1) / kBlock * kBlock + kBlock),
      blockWords_((width_ + 64 * kBlock - 1) / (64 * kBlock)),
      coverage_(static_cast<std::size_t>(rowLength_) * height_),
      blocks_(static_cast<std::size_t>(blockWords_) * height_), gathered_(static_cast<std::size_t>(height_))
{
    touched_ = Box{width_, height_, 0, 0};
}

bool LineCoverage::Takes(double x0, double y0, double x1, double y1)
{
    // Rows and columns are counted in ints; a stroke is clipped however far out it reaches.
    if (!(std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}) < kFarthest))
        return false;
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
    const bool goesOn =
        hasLastEnd_ && lastEnd_.x == x0 && lastEnd_.y == y0 && lastEnd_.radius == start.radius;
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
    if (!group_.empty() &&
        (width != groupWidth_ || std::max(right, groupRight_) - std::min(left, groupLeft_) > width ||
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

void LineCoverage::Lay(int row, double fraction, double bandLeft, double bandRight)
{
    const int first = std::max(left_, static_cast<int>(std::floor(bandLeft)));
    const int end = std::min(left_ + width_, static_cast<int>(std::floor(bandRight)) + 1);
    const float part = static_cast<float>(fraction), from = static_cast<float>(bandLeft),
                to = static_cast<float>(bandRight);
    float* cover = &coverage_[static_cast<std::size_t>(row - top_) * rowLength_ + (first - left_)];
    for (int column = first; column < end; ++column, ++cover)
    {
        const float add = part * (std::min(to, static_cast<float>(column + 1)) -
                                  std::max(from, static_cast<float>(column)));
        *cover += add - *cover * add;
    }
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
    for (int block = (firstColumn - left_) / kBlock; block <= (endColumn - 1 - left_) / kBlock; ++block)
        for (int y = first - top_; y < end - top_; ++y)
            blocks_[static_cast<std::size_t>(y) * blockWords_ + block / 64] |= std::uint64_t{1}
                                                                               << (block % 64);
    touched_.left = std::min(touched_.left, firstColumn - left_);
    touched_.right = std::max(touched_.right, endColumn - left_);
    touched_.top = std::min(touched_.top, first - top_);
    touched_.bottom = std::max(touched_.bottom, end - top_);

    // The segments' bodies: each piece's rows gathered into the group's, then laid a row at a time.
    // Rows gathered for an earlier group are told apart by their mark, so that none need clearing.
    ++groupMark_;
    auto gather = [this](int row, double low, double high, double left, double right)
    {
        Gathered& gathered = gathered_[static_cast<std::size_t>(row - top_)];
        if (gathered.mark != groupMark_)
        {
            gathered = Gathered{groupMark_, low, high, left, right};
            return;
        }
        gathered.low = std::min(gathered.low, low);
        gathered.high = std::max(gathered.high, high);
        gathered.left = std::min(gathered.left, left);
        gathered.right = std::max(gathered.right, right);
    };
    for (const Piece& piece : group_)
    {
        const int pieceFirst = std::max(first, static_cast<int>(std::floor(piece.y0)));
        const int pieceEnd = std::min(end, static_cast<int>(std::ceil(piece.y1)));
        // Rows the piece crosses from top to bottom, where it leans little: a band a row.
        int wholeFirst = std::max(pieceFirst, static_cast<int>(std::ceil(piece.y0)));
        int wholeEnd = std::max(wholeFirst, std::min(pieceEnd, static_cast<int>(std::floor(piece.y1))));
        if (!piece.steep || std::fabs(piece.lean) > kMostLeanPerSample)
            wholeFirst = wholeEnd = pieceEnd;
        double x = piece.x0 + piece.lean * (wholeFirst + 0.5 - piece.y0);
        for (int row = wholeFirst; row < wholeEnd; ++row, x += piece.lean)
            gather(row, row, row + 1, x - piece.half, x + piece.half);
        for (int row = pieceFirst; row < pieceEnd; ++row)
        {
            if (row == wholeFirst)
                row = wholeEnd;
            if (row >= pieceEnd)
                break;
            const double low = std::max<double>(row, piece.y0), high = std::min<double>(row + 1, piece.y1);
            if (high <= low)
                continue;
            if (std::fabs(piece.lean) * (high - low) > kMostLeanPerSample)
            {
                CoverRow(piece, row, low, high);
                continue;
            }
            double bandLeft = 0, bandRight = 0;
            piece.Band((low + high) / 2, bandLeft, bandRight);
            gather(row, low, high, bandLeft, bandRight);
        }
    }
    for (int row = first; row < end; ++row)
    {
        const Gathered& gathered = gathered_[static_cast<std::size_t>(row - top_)];
        if (gathered.mark == groupMark_)
            Lay(row, gathered.high - gathered.low, gathered.left, gathered.right);
    }

    // The round ends and joins: discs, each as slabs above and below its middle, where the
    // bodies around it leave the row uncovered.
    for (const Disc& disc : discs_)
        for (const Slab& slab : kDiscSlabs)
        {
            const double slabTop = disc.y + slab.top * disc.radius,
                         slabBottom = disc.y + slab.bottom * disc.radius;
            const double half = slab.half * disc.radius;
            const int slabFirst = std::max(first, static_cast<int>(std::floor(slabTop)));
            const int slabEnd = std::min(end, static_cast<int>(std::ceil(slabBottom)));
            for (int row = slabFirst; row < slabEnd; ++row)
            {
                const double low = std::max<double>(row, slabTop),
                             high = std::min<double>(row + 1, slabBottom);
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
    const double from = std::min(piece.x0, piece.x1) - piece.half,
                 to = std::max(piece.x0, piece.x1) + piece.half;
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
    float* cover = &coverage_[static_cast<std::size_t>(row - top_) * rowLength_ + (first - left_)];
    for (int column = first; column < end; ++column, ++cover)
    {
        const double add = std::min(1.0, row_[column - first]);
        *cover = static_cast<float>(*cover + add - *cover * add);
    }
}

bool LineCoverage::Blend(unsigned char* pixels, int stride, std::uint32_t premultiplied)
{
    CoverGroup();
    hasLastEnd_ = false;
    // Two channels at a time, in 8.8 fixed point: red and blue, then alpha and green.
    const std::uint32_t alpha = premultiplied >> 24;
    const std::uint32_t sourceRedBlue = premultiplied & 0xff00ff,
                        sourceAlphaGreen = premultiplied >> 8 & 0xff00ff;
    // Only the clip box's first and last rows and columns are cut.
    const float leftCut = static_cast<float>(Overlap(clipLeft_, clipRight_, left_));
    const float rightCut = static_cast<float>(Overlap(clipLeft_, clipRight_, left_ + width_ - 1));
    for (int y = touched_.top; y < touched_.bottom; ++y)
    {
        float* cover = &coverage_[static_cast<std::size_t>(y) * rowLength_];
        cover[0] *= leftCut;
        cover[width_ - 1] *= rightCut;
        const float down =
            (y == 0 || y + 1 == height_ ? static_cast<float>(Overlap(clipTop_, clipBottom_, top_ + y))
                                        : 1.0f) *
            256;
        auto* pixel =
            reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(top_ + y) * stride) + left_;
        for (int word = 0; word < blockWords_; ++word)
        {
            std::uint64_t& bits = blocks_[static_cast<std::size_t>(y) * blockWords_ + word];
            for (; bits != 0; bits &= bits - 1)
            {
                const int from = (word * 64 + __builtin_ctzll(bits)) * kBlock,
                          to = std::min(width_, from + kBlock);
                for (int x = from; x < to; ++x)
                {
                    const std::uint32_t amount = static_cast<std::uint32_t>(cover[x] * down + 0.5f);
                    cover[x] = 0;
                    if (amount == 0)
                        continue;
                    const std::uint32_t keep = 256 - (alpha == 255 ? amount : (alpha * amount + 127) / 255);
                    const std::uint32_t old = pixel[x];
                    pixel[x] =
                        ((sourceRedBlue * amount + (old & 0xff00ff) * keep + 0x800080) >> 8 & 0xff00ff) |
                        ((sourceAlphaGreen * amount + (old >> 8 & 0xff00ff) * keep + 0x800080) & 0xff00ff00);
                }
            }
        }
    }
    const bool changed = !touched_.Empty();
    touched_ = Box{width_, height_, 0, 0};
    return changed;
}

} // namespace plot
