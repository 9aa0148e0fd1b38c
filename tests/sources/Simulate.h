#pragma once

// User actions on controls, delivered the way the control itself would send them, so that
// the panel's handlers bound by identifier run.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>

namespace test
{

/// The command event `control` sends after the user changed it to `value`.
inline void Send(wxWindow* control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->ProcessWindowEvent(event);
}

inline void Click(wxButton* button)
{
    Send(button, wxEVT_BUTTON);
}

inline void Choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    Send(choice, wxEVT_CHOICE, index);
}

inline void Toggle(wxCheckBox* check, bool value)
{
    check->SetValue(value);
    Send(check, wxEVT_CHECKBOX, value);
}

/// A double click selects the item first, as the list itself does.
inline void DoubleClick(wxListBox* list, int index)
{
    list->SetSelection(index);
    Send(list, wxEVT_LISTBOX_DCLICK, index);
}

inline void Spin(wxSpinCtrl* spin, int value)
{
    spin->SetValue(value);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(value);
    spin->ProcessWindowEvent(event);
}

} // namespace test
