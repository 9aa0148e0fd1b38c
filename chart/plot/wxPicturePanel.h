#pragma once

// A window that shows a picture drawn by a function, the same function a file is drawn with,
// and tells where the mouse is so that a view can name what lies under it.

#include "ChartDC.h"

#include <functional>
#include <wx/bitmap.h>
#include <wx/window.h>

class wxPicturePanel : public wxWindow
{
public:
    using Drawing = std::function<void(ChartDC&, const wxRect2DDouble&)>;
    using Pointer = std::function<void(const wxPoint&)>;

    wxPicturePanel(wxWindow* parent, wxWindowID id, const wxString& name);

    /// What the window shows; painted again at once.
    void SetDrawing(Drawing drawing);
    /// Called with the mouse position when the mouse moves over the window.
    void SetPointer(Pointer pointer) { pointer_ = std::move(pointer); }
    bool HasDrawing() const { return static_cast<bool>(drawing_); }
    /// The picture as the window shows it, drawn now if it is not yet at the window's size.
    const wxBitmap& Picture();
    /// Runs `measure` with a context of this window and its whole area, as a paint lays the
    /// picture out: a pointer's position can then be looked up in what is drawn there.
    void Measure(const Drawing& measure);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);

    Drawing drawing_;
    wxBitmap buffer_; ///< the picture as last drawn; invalid until drawn again
    Pointer pointer_;
};
