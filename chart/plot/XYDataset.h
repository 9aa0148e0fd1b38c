#pragma once

#include "XYLineRenderer.h"

#include <cstddef>
#include <memory>
#include <wx/string.h>

/// The data of an XY chart as the plot, the axes, the renderer and the legend ask for it.
class XYDataset
{
public:
    virtual ~XYDataset();

    virtual std::size_t GetSerieCount() const = 0;
    virtual std::size_t GetCount(std::size_t serie) const = 0;
    virtual wxString GetSerieName(std::size_t serie) const = 0;
    virtual double GetX(std::size_t serie, std::size_t index) const = 0;
    virtual double GetY(std::size_t serie, std::size_t index) const = 0;

    /// Extremes over every point of every serie; without points both are 0.
    virtual double GetMinX() const = 0;
    virtual double GetMaxX() const = 0;
    virtual double GetMinY() const = 0;
    virtual double GetMaxY() const = 0;

    /// Whether the line of `serie` runs on from point `index` to point `index` + 1.
    virtual bool IsJoinedToNext(std::size_t serie, std::size_t index) const;

    void SetRenderer(std::unique_ptr<XYLineRenderer> renderer) { renderer_ = std::move(renderer); }
    XYLineRenderer* GetRenderer() const { return renderer_.get(); }

private:
    std::unique_ptr<XYLineRenderer> renderer_;
};
