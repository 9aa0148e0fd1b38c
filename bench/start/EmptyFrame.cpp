// The reference of the start benchmarks: the smallest wx program with a window, an empty frame
// titled with its first argument, shown at once.

#include <wx/app.h>
#include <wx/frame.h>

class EmptyFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, argc > 1 ? argv[1] : wxString("Empty"));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(EmptyFrameApp);
