// A reference of the start benchmarks beside the empty frame: a frame with the controls the
// program's window shows at start, made the plainest way and holding nothing of the program
// (no database, no settings, no panels of its own). Titled with its first argument; its
// station list holds as many rows as the second says. What the program takes beyond this is
// its own work; what this takes beyond the empty frame is the toolkit's, for those controls.

#include <string>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace
{

// Builds the tree from the leaves up and returns it unattached. Each append hands a menu to its
// parent, and SetMenuBar in OnInit gives the bar to the frame, so nothing here is deleted by hand.
// No handlers are bound to the items.
wxMenuBar* Menus()
{
    auto* file = new wxMenu;
    file->Append(wxID_NEW, "&New Database...");
    file->Append(wxID_OPEN, "&Open Database...");
    auto* import = new wxMenu;
    import->Append(wxID_ANY, "Report...");
    import->Append(wxID_ANY, "Open data...");
    file->AppendSubMenu(import, "Import");
    file->Append(wxID_ANY, "Export Chart...");
    file->Append(wxID_ANY, "Export Table...");
    file->AppendSeparator();
    file->AppendCheckItem(wxID_ANY, "Open Last Database at Start");
    file->AppendSeparator();
    file->Append(wxID_EXIT, "&Quit");
    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO, "&Undo");
    edit->Append(wxID_REDO, "&Redo");
    edit->Append(wxID_ANY, "Copy Chart");
    edit->Append(wxID_ANY, "Copy Table");
    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "&About...");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(edit, "&Edit");
    bar->Append(help, "&Help");
    return bar;
}

// CreateToolBar both makes the bar and attaches it to the frame, so there is nothing to return.
// The tools carry icons without labels.
void Tools(wxFrame* frame)
{
    wxToolBar* tools = frame->CreateToolBar();
    for (const char* art : {wxART_NEW, wxART_FILE_OPEN})
        tools->AddTool(wxID_ANY, "", wxArtProvider::GetBitmap(art, wxART_TOOLBAR));
    tools->AddSeparator();
    for (const char* art : {wxART_GO_DOWN, wxART_FILE_SAVE_AS, wxART_REPORT_VIEW})
        tools->AddTool(wxID_ANY, "", wxArtProvider::GetBitmap(art, wxART_TOOLBAR));
    tools->AddSeparator();
    for (const char* art : {wxART_UNDO, wxART_REDO})
        tools->AddTool(wxID_ANY, "", wxArtProvider::GetBitmap(art, wxART_TOOLBAR));
    // Must follow the last AddTool: tools added after it do not appear until it is called again.
    tools->Realize();
}

// The returned panel must already have its sizer set, because OnInit reads the sizer's minimum
// width to place the sash. With rows at zero the list stays empty.
wxWindow* Selection(wxWindow* parent, int rows)
{
    auto* panel = new wxScrolledWindow(parent);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // A doubled ampersand shows as one; a single one would mark a keyboard mnemonic. Controls in
    // the group are children of the static box, while the sizer only lays them out.
    auto* source = new wxStaticBoxSizer(wxVERTICAL, panel, "Data source && component");
    const wxString kinds[] = {"MONTHLY_TEMPERATURE", "DAILY_TEMPERATURE"};
    // The count before the array must match its length, here and for the 6 components and 4
    // counties below.
    auto* kind = new wxChoice(source->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, kinds);
    kind->SetSelection(0);
    const wxString components[] = {"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};
    auto* component = new wxChoice(source->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 6, components);
    component->SetSelection(0);
    source->Add(kind, 0, wxEXPAND | wxALL, 4);
    source->Add(component, 0, wxEXPAND | wxALL, 4);
    source->Add(new wxStaticText(source->GetStaticBox(), wxID_ANY, "TAM = mean"), 0, wxALL, 4);
    auto* station = new wxStaticBoxSizer(wxVERTICAL, panel, "County && Station");
    const wxString counties[] = {"INNLANDET", "NORDLAND", "OSLO", "TROMS"};
    auto* county = new wxChoice(station->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, counties);
    county->SetSelection(0);
    auto* hide = new wxCheckBox(station->GetStaticBox(), wxID_ANY, "Hide stations with no data");
    hide->SetValue(true);
    // Starts empty at 160 pixels high, with -1 leaving the width to the default.
    auto* list = new wxListBox(station->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(-1, 160), 0, nullptr,
                               wxLB_EXTENDED);
    // Names are collected first and handed over in one Append, not one call per row. FromUTF8
    // decodes the escaped bytes whatever the locale; with rows = 3 the names end in 0, 1 and 2.
    wxArrayString names;
    for (int row = 0; row < rows; ++row)
        names.Add(wxString::FromUTF8("S\xc3\xa6ter i S\xc3\xb8r-Fron ") + std::to_string(row));
    list->Append(names);
    station->Add(county, 0, wxEXPAND | wxALL, 4);
    station->Add(hide, 0, wxALL, 4);
    station->Add(new wxCheckBox(station->GetStaticBox(), wxID_ANY, "Enable \"sticky\" double clicks"), 0, wxALL, 4);
    station->Add(list, 1, wxEXPAND | wxALL, 4);
    auto* chosen = new wxStaticBoxSizer(wxVERTICAL, panel, "With selection");
    auto* pair = new wxBoxSizer(wxHORIZONTAL);
    pair->Add(new wxButton(chosen->GetStaticBox(), wxID_ANY, "Remove"), 1, wxALL, 4);
    pair->Add(new wxButton(chosen->GetStaticBox(), wxID_ANY, "Add"), 1, wxALL, 4);
    chosen->Add(pair, 0, wxEXPAND);
    chosen->Add(new wxButton(chosen->GetStaticBox(), wxID_ANY, "Add all"), 0, wxEXPAND | wxALL, 4);
    column->Add(source, 0, wxEXPAND | wxALL, 4);
    // The only proportion of 1 in the column, so spare height goes to this group, and inside it to
    // the list.
    column->Add(station, 1, wxEXPAND | wxALL, 4);
    column->Add(chosen, 0, wxEXPAND | wxALL, 4);
    column->Add(new wxButton(panel, wxID_ANY, "Remove All"), 0, wxEXPAND | wxALL, 4);
    panel->SetSizer(column);
    // Without a non-zero rate the window would not scroll when the pane is shorter than the
    // column.
    panel->SetScrollRate(10, 10);
    return panel;
}

// Only the first page has content; being added first, it is also the one selected.
wxWindow* Pages(wxWindow* parent)
{
    auto* pages = new wxNotebook(parent, wxID_ANY);
    auto* chart = new wxPanel(pages);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    strip->Add(new wxButton(chart, wxID_ANY, "Chart options"), 0, wxALL, 2);
    strip->Add(new wxButton(chart, wxID_ANY, "Statistics"), 0, wxALL, 2);
    auto* drawing = new wxPanel(chart);
    drawing->SetBackgroundColour(wxColour(211, 211, 211));
    // The handler is bound to the panel it captures, so the pointer stays valid whenever it runs.
    // The text is centred by halving the spare room: 800 wide with a 240 wide text starts at x =
    // 280.
    drawing->Bind(wxEVT_PAINT,
                  [drawing](wxPaintEvent&)
                  {
                      wxPaintDC dc(drawing);
                      const wxString hint = "Pick a station on the left and click Add";
                      const wxSize text = dc.GetTextExtent(hint);
                      const wxSize room = drawing->GetClientSize();
                      dc.DrawText(hint, (room.x - text.x) / 2, (room.y - text.y) / 2);
                  });
    rows->Add(strip, 0);
    rows->Add(drawing, 1, wxEXPAND | wxALL, 2);
    chart->SetSizer(rows);
    pages->AddPage(chart, "Chart");
    for (const char* name : {"Map", "Active Data Sources", "Stripes", "Years"})
        pages->AddPage(new wxPanel(pages), name);
    return pages;
}

class ControlsFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        // The frame is not deleted here, since a top-level window destroys itself when closed.
        auto* frame = new wxFrame(nullptr, wxID_ANY, argc > 1 ? argv[1] : wxString("Controls"));
        frame->SetClientSize(1200, 740);
        frame->SetMenuBar(Menus());
        Tools(frame);
        frame->CreateStatusBar();
        auto* split = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE);
        long rows = 0;
        if (argc > 2)
            argv[2].ToLong(&rows);
        // Built before the split because the sash position comes from its sizer: a minimum width
        // of 250 puts the sash at 262.
        wxWindow* selection = Selection(split, static_cast<int>(rows));
        split->SplitVertically(selection, Pages(split), selection->GetSizer()->GetMinSize().x + 12);
        // Shown last, so the first paint already includes all the controls.
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(ControlsFrameApp);
