#pragma once

// What the benchmarks that need a display share: a bare application, its start and a way to
// let the windows' events run.

#include <cstdio>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace bench
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// Starts the toolkit on the display for benchmark `name`; false, with a note, without one.
inline bool StartGui(int argc, char** argv, const char* name)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "%s needs a display (run it through tools/bench.sh)\n", name);
        return false;
    }
    wxTheApp->CallOnInit();
    return true;
}

/// Lets pending events and painting run.
inline void Pump()
{
    for (int round = 0; round < 5; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

} // namespace bench
