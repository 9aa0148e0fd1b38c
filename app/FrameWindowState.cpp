// The window as the user left it: its size and position, the width of the selection pane and the
// page shown; and the last database, opened again at start unless the user turned that off.
#include "FrameCommon.h"

#include "wxPanelSelect.h"

#include <algorithm>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

namespace
{

const char* const kOpenLast = "/Start/OpenLastDatabase";

wxSplitterWindow* Splitter(wxWindow* frame)
{
    return dynamic_cast<wxSplitterWindow*>(wxWindow::FindWindowByName("ID_SPLITTERWINDOW1", frame));
}

} // namespace

const wxWindowID TundravikFrame::ID_MENU_OPEN_LAST = wxNewId();

void TundravikFrame::RestoreWindowState()
{
    long width = 0, height = 0, x = 0, y = 0;
    if (config->Read("/Window/Width", &width) && config->Read("/Window/Height", &height) && width > 0 &&
        height > 0)
    {
        // Kept inside a screen that is there now: the one it was on, or the first.
        const bool placed = config->Read("/Window/X", &x) && config->Read("/Window/Y", &y);
        int screen = placed ? wxDisplay::GetFromPoint(wxPoint(static_cast<int>(x), static_cast<int>(y))) : wxNOT_FOUND;
        const wxRect room = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
        const wxSize size(std::clamp(static_cast<int>(width), 400, std::max(400, room.width)),
                          std::clamp(static_cast<int>(height), 300, std::max(300, room.height)));
        SetSize(size);
        if (placed && screen != wxNOT_FOUND)
            Move(std::clamp(static_cast<int>(x), room.x, std::max(room.x, room.GetRight() - size.x)),
                 std::clamp(static_cast<int>(y), room.y, std::max(room.y, room.GetBottom() - size.y)));
    }
    if (config->ReadBool("/Window/Maximized", false))
        Maximize();
    long sash = 0;
    if (wxSplitterWindow* splitter = Splitter(this); splitter && config->Read("/Window/Pane", &sash) && sash >= 10)
        splitter->SetSashPosition(static_cast<int>(std::min<long>(sash, std::max(10, GetClientSize().x - 200))));
    long page = 0;
    if (config->Read("/Window/Page", &page) && page >= 0 && page < static_cast<long>(notebook->GetPageCount()))
        notebook->SetSelection(static_cast<size_t>(page));
    // The keyboard starts in the selection, where the first step is, not in a chart option.
    selectPanel->dataSourceChoice->SetFocus();
}

void TundravikFrame::KeepWindowState()
{
    config->Write("/Window/Maximized", IsMaximized());
    if (!IsMaximized() && !IsIconized())
    {
        const wxRect rect = GetRect();
        config->Write("/Window/X", rect.x);
        config->Write("/Window/Y", rect.y);
        config->Write("/Window/Width", rect.width);
        config->Write("/Window/Height", rect.height);
    }
    if (wxSplitterWindow* splitter = Splitter(this))
        config->Write("/Window/Pane", splitter->GetSashPosition());
    config->Write("/Window/Page", notebook->GetSelection());
}

bool TundravikFrame::OpensLastDatabase() const
{
    return config->ReadBool(kOpenLast, true);
}

void TundravikFrame::SetOpensLastDatabase(bool open)
{
    config->Write(kOpenLast, open);
    if (wxMenuItem* item = GetMenuBar()->FindItem(ID_MENU_OPEN_LAST))
        item->Check(open);
}

std::string TundravikFrame::LastDatabaseToOpen() const
{
    if (!OpensLastDatabase() || fileHistory.GetCount() == 0)
        return {};
    const wxString last = fileHistory.GetHistoryFile(0);
    // One that is gone is left alone at start: Open says so when the user asks for it.
    return wxFileName::FileExists(last) ? FilePathBytes(last) : std::string();
}

void TundravikFrame::BuildStartCommands()
{
    // Above Quit, after the exports.
    size_t quit = 0;
    const wxMenuItemList& items = fileMenu->GetMenuItems();
    for (auto item = items.begin(); item != items.end() && (*item)->GetId() != ID_MENU_QUIT; ++item)
        ++quit;
    fileMenu->InsertCheckItem(quit, ID_MENU_OPEN_LAST, _("Open Last Database at Start"),
                              _("Open the database used last when Tundravik starts"));
    fileMenu->InsertSeparator(quit + 1);
    fileMenu->Check(ID_MENU_OPEN_LAST, OpensLastDatabase());
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { SetOpensLastDatabase(event.IsChecked()); }, ID_MENU_OPEN_LAST);
}
