#pragma once

#include "XYDataset.h"
#include "XYSerie.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

/// A dataset that holds its series itself.
class XYSimpleDataset : public XYDataset
{
public:
    XYSimpleDataset();
    ~XYSimpleDataset() override;

    void AddSerie(std::unique_ptr<XYSerie> serie);
    void SetSerieName(std::size_t serie, const wxString& name);
    /// Ends the line of `serie` at point `index`; it starts again at the next point.
    void BreakAfter(std::size_t serie, std::size_t index) { breaks_.insert({serie, index}); }
    const XYSerie& GetSerie(std::size_t serie) const { return *series_[serie]; }

    std::size_t GetSerieCount() const override { return series_.size(); }
    std::size_t GetCount(std::size_t serie) const override { return series_[serie]->GetCount(); }
    wxString GetSerieName(std::size_t serie) const override { return series_[serie]->GetName(); }
    double GetX(std::size_t serie, std::size_t index) const override { return series_[serie]->GetX(index); }
    double GetY(std::size_t serie, std::size_t index) const override { return series_[serie]->GetY(index); }

    double GetMinX() const override;
    double GetMaxX() const override;
    double GetMinY() const override;
    double GetMaxY() const override;

    bool IsJoinedToNext(std::size_t serie, std::size_t index) const override
    {
        return breaks_.count({serie, index}) == 0;
    }

private:
    std::vector<std::unique_ptr<XYSerie>> series_;
    std::set<std::pair<std::size_t, std::size_t>> breaks_; // (serie, index) of the last point before a break
    // Extremes kept up to date as series come in; the plot asks for them on every paint.
    bool hasPoints_ = false;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};
