#pragma once

#include <cstdint>
#include <vector>

namespace plot
{

/// How much of every pixel of an image a set of line segments drawn with one round pen
/// covers, found row by row, for the segments that a dense chart is mostly made of: steep
/// ones and ones shorter than a pixel. A general stroker works out every segment's outline
/// and fills it in fine sub-rows; here each row of a segment is a band as wide as the pen,
/// so that decades of daily values are drawn in a fraction of the time and look the same.
/// Segments that follow each other within a pen's width across (the zigzag of a pixel
/// column) are covered as one shape, as a stroke covers them; others are laid over each
/// other as if each were drawn on its own.
class LineCoverage
{
public:
    /// Coverage of the pixels of the clip box from `left`, `top` to `right`, `bottom`; pixels
    /// the box cuts through are covered in proportion.
    LineCoverage(double left, double top, double right, double bottom);

    /// Whether the segment from (x0, y0) to (x1, y1) is drawn well enough here: one leaning at
    /// most half a pixel per row, or one within half a pixel each way (and not far outside
    /// any image).
    static bool Takes(double x0, double y0, double x1, double y1);

    /// Covers what a pen `width` pixels wide with round ends covers along the segment; only
    /// for segments that Takes. Covered once Blend is called.
    void AddSegment(double x0, double y0, double x1, double y1, double width);

    /// Lays a colour over the covered pixels in proportion to their coverage and clears it;
    /// whether any pixel was covered. `pixels` is the image's pixel (0, 0), rows `stride`
    /// bytes apart, each pixel 32 bits of alpha, red, green and blue premultiplied by alpha,
    /// as `premultiplied` is.
    bool Blend(unsigned char* pixels, int stride, std::uint32_t premultiplied);

private:
    /// Rows from `top` up to (not including) `bottom`, columns likewise.
    struct Box
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const { return right <= left || bottom <= top; }
    };

    /// A segment as covered: from its top to its bottom end.
    struct Piece
    {
        double x0, y0, x1, y1;
        double lean; // pixels across per row down; 0 for a segment within a pixel
        double half; // half the band's width across a row
        bool steep;
        /// The band across the row at height `y`.
        void Band(double y, double& left, double& right) const;
    };

    /// A round end or join: a disc as wide as the pen.
    struct Disc
    {
        double x, y, radius;
    };

    void CoverGroup();
    /// Lays the part of `row` from `low` to `high` of `piece` on its own, sampled at a few
    /// heights where it leans across.
    void CoverRow(const Piece& piece, int row, double low, double high);
    /// Lays `fraction` of a row of the band from `bandLeft` to `bandRight` over the coverage.
    void Lay(int row, double fraction, double bandLeft, double bandRight);

    double clipLeft_, clipTop_, clipRight_, clipBottom_;
    int left_, top_, width_, height_;   // the pixels the clip box touches
    int rowLength_;                     // of a row of the coverage: a little longer than the image's, so
                                        // that going down a column does not meet the same cache sets
    int blockWords_;                    // per row, of blocks_
    std::vector<float> coverage_;       // row after row
    std::vector<std::uint64_t> blocks_; // per row: which blocks of it are covered since the last Blend
    std::vector<double> row_;           // a row of one segment, before it is laid over the rest
    std::vector<Piece> group_;          // segments waiting to be covered as one shape
    std::vector<Disc> discs_;           // their ends
    /// What the bodies of a group cover of a row: from `low` to `high` down, `left` to `right` across.
    struct Gathered
    {
        unsigned mark = 0; // the group's
        double low = 0, high = 0, left = 0, right = 0;
    };
    std::vector<Gathered> gathered_; // per row
    unsigned groupMark_ = 0;
    Disc lastEnd_{};
    bool hasLastEnd_ = false;
    double groupLeft_ = 0, groupRight_ = 0, groupWidth_ = 0;
    Box touched_;
};

} // namespace plot
