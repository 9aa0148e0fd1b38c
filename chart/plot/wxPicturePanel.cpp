/*
 * Shows what a drawing function paints, by way of a bitmap made on demand. SetDrawing drops the
 * bitmap, and Picture makes it again when it is invalid or no longer fits the window, for OnPaint
 * and outside callers alike. Mouse moves are handed to the pointer function, if one is set.
 */
#include "wxPicturePanel.h"

#include <algorithm>
#include <memory>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

wxPicturePanel::wxPicturePanel(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxPicturePanel::OnPaint, this);
    Bind(wxEVT_MOTION, &wxPicturePanel::OnMotion, this);
}

void wxPicturePanel::Measure(const Drawing& measure)
{
    wxClientDC client(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(client));
    if (!gc)
        return;
    // The same scale and client size as in Picture, so that both lay out alike.
    ChartDC dc{*gc, FromDIP(wxSize(1000, 1000)).x / 1000.0};
    const wxSize size = GetClientSize();
    measure(dc, wxRect2DDouble(0, 0, size.x, size.y));
}

void wxPicturePanel::SetDrawing(Drawing drawing)
{
    drawing_ = std::move(drawing);
    // An invalid bitmap makes Picture draw again although the size is unchanged.
    buffer_ = wxBitmap();
    Refresh(false);
}

const wxBitmap& wxPicturePanel::Picture()
{
    const wxSize size(std::max(1, GetClientSize().x), std::max(1, GetClientSize().y));
    // The picture is drawn once per drawing and size; uncovering the window only copies it.
    if (!buffer_.IsOk() || buffer_.GetSize() != size)
    {
        // Without a drawing the buffer stays white but valid, so it is not rebuilt on each paint.
        buffer_ = wxBitmap(size);
        wxMemoryDC memory(buffer_);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        if (drawing_)
        {
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(memory));
            if (gc)
            {
                gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
                ChartDC chartDC{*gc, FromDIP(wxSize(1000, 1000)).x / 1000.0};
                drawing_(chartDC, wxRect2DDouble(0, 0, size.x, size.y));
            }
        }
    }
    return buffer_;
}

void wxPicturePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.DrawBitmap(Picture(), 0, 0);
}

void wxPicturePanel::OnMotion(wxMouseEvent& event)
{
    // Skipped first, so that other handlers get the event whether or not a pointer function is
    // set.
    event.Skip();
    if (pointer_)
        pointer_(event.GetPosition());
}
