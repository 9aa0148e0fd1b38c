#pragma once

// The colours of the stations' dots: a diverging scale (blue, white, red) centred on zero for
// values that have a sign, such as trends, and a sequential one for lengths of record.

#include <vector>

/// A colour with components in [0, 1].
struct Rgb
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

class ColourScale
{
public:
    /// Symmetric about zero: from -m (blue) through 0 (white) to +m (red), m the largest
    /// magnitude among `values` rounded up to a round number.
    static ColourScale Diverging(const std::vector<double>& values);
    /// From the lowest to the highest of `values`, light to dark.
    static ColourScale Sequential(const std::vector<double>& values);

    /// The colour of `value`; values beyond the ends take the end colours.
    Rgb At(double value) const;

    double Low() const { return low_; }
    double High() const { return high_; }
    bool IsDiverging() const { return diverging_; }

private:
    double low_ = 0.0;
    double high_ = 1.0;
    bool diverging_ = false;
};

/// The one colour of all dots when nothing colours them.
Rgb PlainDotColour();
