#pragma once

#include "ChartDC.h"
#include "Observable.h"

#include <cstddef>
#include <vector>
#include <wx/geometry.h>
#include <wx/string.h>

class NumberAxis;
class XYDataset;

/// The side of the plot an axis is drawn on.
enum AxisLocation
{
    AXIS_LEFT = 1,
    AXIS_RIGHT = 2,
    AXIS_TOP = 3,
    AXIS_BOTTOM = 4,
};

class AxisObserver
{
public:
    virtual ~AxisObserver() = default;
    virtual void AxisChanged(NumberAxis& axis) = 0;
};

/// An axis of numbers: `GetLabelCount` labels spread evenly from the lower to the upper
/// bound, which are either fixed or taken from the data. It maps values to pixels and
/// draws its labels, ticks and grid lines.
class NumberAxis : public Observable<AxisObserver>
{
public:
    explicit NumberAxis(AxisLocation location);
    virtual ~NumberAxis();

    AxisLocation GetLocation() const { return location_; }
    bool IsVertical() const { return location_ == AXIS_LEFT || location_ == AXIS_RIGHT; }

    /// Observers hear of it only when the count really changes.
    void SetLabelCount(std::size_t count);
    std::size_t GetLabelCount() const { return labelCount_; }

    /// A caption beside the labels (the unit of the values); none when empty. A vertical
    /// axis writes it upwards, centred along the axis.
    void SetTitle(const wxString& title) { title_ = title; }
    const wxString& GetTitle() const { return title_; }

    /// Bounds that stay whatever the data is.
    void SetFixedBounds(double min, double max);
    bool HasFixedBounds() const { return fixedBounds_; }
    /// Without fixed bounds, takes the data's extent along this axis as the bounds.
    void UpdateBounds(const XYDataset& dataset);
    double GetMinValue() const { return min_; }
    double GetMaxValue() const { return max_; }

    /// The value of label step `step`.
    double GetValue(std::size_t step) const;
    /// The text of label step `step`: the value with two decimals.
    virtual void GetLabel(std::size_t step, wxString& label) const;
    bool IsEnd(std::size_t step) const { return step >= (roundLabels_ ? roundValues_.size() : labelCount_); }

    /// Labels at round values inside the bounds, at most the label count of them (1, 2, 2.5 or
    /// 5 times a power of ten; a time axis whole calendar units), instead of spread evenly from
    /// bound to bound. The bounds stay as they are.
    void SetRoundLabels(bool round);
    bool HasRoundLabels() const { return roundLabels_; }

    /// Where `value` lands inside `area`: an x coordinate for a horizontal axis, a y
    /// coordinate (growing downwards from the upper bound) for a vertical one.
    double ToGraphics(double value, const wxRect2DDouble& area) const;

    /// Room the labels need beside the data area: a width for a vertical axis, a height for
    /// a horizontal one.
    double GetExtent(ChartDC& dc) const;
    /// Room the labels reach beyond the ends of the axis, half a label at each end.
    double GetOverhang(ChartDC& dc) const;
    void DrawGrid(ChartDC& dc, const wxRect2DDouble& area) const;
    void Draw(ChartDC& dc, const wxRect2DDouble& area) const;

protected:
    void FireAxisChanged();
    /// The label values of round labels between the bounds.
    virtual std::vector<double> RoundValues() const;

private:
    void UpdateRoundValues();
    double TitleHeight(ChartDC& dc) const;
    void DrawTitle(ChartDC& dc, const wxRect2DDouble& area) const;

    AxisLocation location_;
    wxString title_;
    std::size_t labelCount_ = 5;
    bool fixedBounds_ = false;
    double min_ = 0;
    double max_ = 1;
    bool roundLabels_ = false;
    std::vector<double> roundValues_;
};
