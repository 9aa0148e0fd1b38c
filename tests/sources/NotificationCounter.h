#pragma once

#include "DataSources.h"
#include "support/GuiTest.h"

#include <wx/window.h>

namespace test
{

/// A window that counts the registry's notifications: paint events with identifier 0 (the
/// windowing system's own paint events carry the window's identifier).
class NotificationCounter : public wxWindow
{
public:
    explicit NotificationCounter(wxWindow* parent) : wxWindow(parent, wxID_ANY)
    {
        Bind(wxEVT_PAINT,
             [this](wxPaintEvent& event)
             {
                 if (event.GetId() == 0)
                     ++count_;
                 event.Skip();
             });
        DataSources::Get().AddListener(this);
    }
    ~NotificationCounter() override { DataSources::Get().RemoveListener(this); }

    /// The notifications delivered since the last call (pending events are delivered first).
    int Delivered()
    {
        PumpEvents();
        const int count = count_;
        count_ = 0;
        return count;
    }
    /// The notifications delivered so far, without delivering pending ones.
    int Seen() const { return count_; }

private:
    int count_ = 0;
};

} // namespace test
