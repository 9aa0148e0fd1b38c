#include "wxPicturePanel.h"

#include <memory>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

wxPicturePanel::wxPicturePanel(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxPicturePanel::OnPaint, this);
    Bind(wxEVT_MOTION, &wxPicturePanel::OnMotion, this);
}

void wxPicturePanel::SetDrawing(Drawing drawing)
{
    drawing_ = std::move(drawing);
    Refresh(false);
}

void wxPicturePanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!drawing_)
        return;
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (!gc)
        return;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    ChartDC chartDC{*gc, FromDIP(wxSize(1000, 1000)).x / 1000.0};
    const wxSize size = GetClientSize();
    drawing_(chartDC, wxRect2DDouble(0, 0, size.x, size.y));
}

void wxPicturePanel::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (pointer_)
        pointer_(event.GetPosition());
}
