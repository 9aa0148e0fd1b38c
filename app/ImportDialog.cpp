/*
 * Builds the two dialogs that gather the options for an import and hands them back as
 * OpenImportOptions. The simpler one only reads two controls. The table dialog runs a loop: a
 * changed control leads to Refresh, which reads the controls into a layout, has PreviewTable read
 * the file with it, and writes the resulting layout and rows back into the controls. The preview
 * kept in preview_ is thus the state both directions share. The choices are stored as positions in
 * the constant arrays below, so the order of those arrays matters.
 */
#include "ImportDialog.h"

#include "FilePath.h"
#include "StoredText.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const char* const openDataWildcard =
    "Open station data (*.dly;*.txt;*.csv)|*.dly;*.txt;*.csv|All files (*.*)|*.*";

namespace
{

// Runs parallel to separatorNames: the position chosen in the list picks the character here, so
// both must change together.
const char separators[] = {';', ',', '\t', '|', ' '};
const char* const separatorNames[] = {"; semicolon", ", comma", "Tab", "| bar", "Space"};
// These texts are both what the list shows and what the layout carries, and Refresh finds the
// current one by comparing them.
const char* const dateFormats[] = {"YYYY-MM-DD", "DD.MM.YYYY", "DD/MM/YYYY", "MM/DD/YYYY",
                                   "YYYYMMDD",   "YYYY/MM/DD", "YYYY-MM",    "MM.YYYY"};
// In the order of the columns array and of the mapped pointers in LayoutShown.
const char* const columnNames[] = {"Date", "TAM (mean)", "TAN (lowest)", "TAX (highest)"};

// The second entry is Fahrenheit, and both Options methods test for selection 1, so the order must
// stay.
wxRadioBox* UnitBox(wxWindow* parent, const wxString& caption)
{
    // The literals are split before the letter because C and F are hex digits and would otherwise
    // be taken into the escape.
    const wxString units[] = {wxString::FromUTF8("\xC2\xB0""C"), wxString::FromUTF8("\xC2\xB0""F")};
    return new wxRadioBox(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 2, units, 1,
                          wxRA_SPECIFY_ROWS, wxDefaultValidator, "ID_RADIOBOX_UNIT");
}

} // namespace

OpenDataDialog::OpenDataDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Import open data"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The doubled ampersand shows as one, since a single one in a label marks a shortcut key.
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                _("GHCN-Daily .dly files and ghcnd-stations.txt, ECA&&D series files and stations.txt,\n"
                                  "MET Norway's downloads and NOAA Climate Data Online CSV are read by their content.")),
               0, wxALL, 10);
    keepFlagged = new wxCheckBox(this, wxID_ANY, _("Keep values that failed the source's quality checks"),
                                 wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_KEEP_FLAGGED");
    keepFlagged->SetToolTip(_("GHCN-Daily values with a quality flag and ECA&D values coded suspect are left out "
                              "and counted unless this is ticked"));
    sizer->Add(keepFlagged, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    unit = UnitBox(this, _("Values of NOAA CSV files are in"));
    unit->SetToolTip(_("The CSV file does not say its unit: it is the one chosen when ordering the data"));
    sizer->Add(unit, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);
}

OpenImportOptions OpenDataDialog::Options() const
{
    OpenImportOptions options;
    options.keepFlagged = keepFlagged->GetValue();
    options.fahrenheit = unit->GetSelection() == 1;
    return options;
}

// Creates the controls empty, then previews the file with a default layout and lets Refresh fill
// them from what was found. The handlers are bound last.
TableImportDialog::TableImportDialog(wxWindow* parent, const std::string& path)
    : wxDialog(parent, wxID_ANY, _("Import a table"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      path_(path)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, FilePathText(path)), 0, wxALL, 10);

    // Four grid columns hold two pairs of label and control per row. Only the control columns, 1
    // and 3, grow with the dialog.
    auto* layout = new wxFlexGridSizer(4, 5, 10);
    layout->AddGrowableCol(1);
    layout->AddGrowableCol(3);
    const auto label = [&](const wxString& text) { layout->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL); };
    wxArrayString items;
    for (const char* name : separatorNames)
        items.Add(name);
    label(_("Separator"));
    separator = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, items, 0, wxDefaultValidator,
                             "ID_CHOICE_SEPARATOR");
    layout->Add(separator, 1, wxEXPAND);
    label(_("Decimal mark"));
    decimal = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                           "ID_CHOICE_DECIMAL");
    decimal->Append(". point");
    decimal->Append(", comma");
    layout->Add(decimal, 1, wxEXPAND);
    label(_("Date format"));
    dateFormat = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                              "ID_CHOICE_DATE_FORMAT");
    for (const char* format : dateFormats)
        dateFormat->Append(format);
    layout->Add(dateFormat, 1, wxEXPAND);
    label(_("Lines before the rows"));
    headerLines = new wxSpinCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 0,
                                 "ID_SPINCTRL_HEADER_LINES");
    layout->Add(headerLines, 1, wxEXPAND);
    for (int k = 0; k < 4; ++k)
    {
        label(wxString::Format(_("%s column"), columnNames[k]));
        columns[k] = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                  wxString::Format("ID_CHOICE_COLUMN%d", k + 1));
        layout->Add(columns[k], 1, wxEXPAND);
    }
    label(_("Station"));
    // The file's name is the suggestion, which the user may overwrite.
    station = new wxTextCtrl(this, wxID_ANY, FilePathText(FileNameOf(path)), wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "ID_TEXTCTRL_STATION");
    station->SetToolTip(_("The name the table's station gets; importing the same name again adds to it"));
    layout->Add(station, 1, wxEXPAND);
    unit = UnitBox(this, _("Values are in"));
    // The unit box carries its own caption, so an empty text fills the label's cell and keeps the
    // pairs aligned.
    layout->Add(new wxStaticText(this, wxID_ANY, ""));
    layout->Add(unit, 1, wxEXPAND);
    sizer->Add(layout, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);

    rows = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(640, 200), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES,
                          wxDefaultValidator, "ID_LISTCTRL_ROWS");
    sizer->Add(rows, 1, wxALL | wxEXPAND, 10);
    problem = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "ID_STATICTEXT_PROBLEM");
    sizer->Add(problem, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(sizer);

    // Must come before Refresh(true), which shows preview_ as it stands and does not read the
    // file.
    preview_ = PreviewTable(path_, TableLayout{});
    Refresh(true);
    // Station and unit have no handler here, as they do not change how the rows are split; Options
    // reads them at the end.
    for (wxWindow* control : {static_cast<wxWindow*>(separator), static_cast<wxWindow*>(decimal),
                              static_cast<wxWindow*>(dateFormat)})
        control->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Refresh(false); });
    headerLines->Bind(wxEVT_SPINCTRL, [this](wxCommandEvent&) { Refresh(false); });
    for (wxChoice* column : columns)
        column->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Refresh(false); });
}

TableLayout TableImportDialog::LayoutShown() const
{
    TableLayout layout;
    const int chosen = separator->GetSelection();
    // With nothing selected the separator is 0, not a character of the list.
    layout.separator = chosen >= 0 ? separators[chosen] : 0;
    layout.decimal = decimal->GetSelection() == 1 ? ',' : '.';
    layout.dateFormat = dateFormat->GetSelection() >= 0 ? dateFormats[dateFormat->GetSelection()] : "";
    layout.headerLines = headerLines->GetValue();
    // A position in a column choice is the column number itself, counted from 1, as "(none)" takes
    // position 0. The entry "3: ..." gives 3, and no selection, which is -1, becomes 0.
    int* mapped[] = {&layout.dateColumn, &layout.tamColumn, &layout.tanColumn, &layout.taxColumn};
    for (int k = 0; k < 4; ++k)
        *mapped[k] = std::max(0, columns[k]->GetSelection());
    layout.station = ToStored(station->GetValue());
    return layout;
}

// With columnsToo false the file is read again using the controls; with true the preview already
// in preview_ is shown and its date column is taken over. Setting the controls from code sends no
// choice or spin events, so this does not call itself again.
void TableImportDialog::Refresh(bool columnsToo)
{
    if (!columnsToo)
    {
        // Read before the column choices are cleared below, or the mapping would be lost.
        TableLayout shown = LayoutShown();
        preview_ = PreviewTable(path_, shown);
    }
    const TableLayout& layout = preview_.layout;
    const char* found = std::find(std::begin(separators), std::end(separators), layout.separator);
    // A tab, for example, is found at offset 2 and selects the third entry. A separator not in the
    // list falls back to the first.
    separator->SetSelection(found != std::end(separators) ? static_cast<int>(found - std::begin(separators)) : 0);
    decimal->SetSelection(layout.decimal == ',' ? 1 : 0);
    for (unsigned i = 0; i < dateFormat->GetCount(); ++i)
        if (dateFormat->GetString(i) == layout.dateFormat)
            dateFormat->SetSelection(static_cast<int>(i));
    headerLines->SetValue(std::max(0, layout.headerLines));

    std::size_t width = 0;
    // Rows may differ in length, so the longest decides how many columns are offered.
    for (const auto& row : preview_.rows)
        width = std::max(width, row.size());
    {
        // Column choices: "(none)", then each column by number and the text of its first line;
        // a choice stays while its column is there.
        for (int k = 0; k < 4; ++k)
        {
            // Clear drops the selection, so it is remembered first. If the width falls from 5 to
            // 3, a choice of 3 stays and a choice of 4 goes back to "(none)".
            const int previous = columns[k]->GetSelection();
            columns[k]->Clear();
            columns[k]->Append(_("(none)"));
            for (std::size_t c = 0; c < width; ++c)
            {
                // The first row may be shorter than the widest one, or there may be no rows; the
                // entry then has its number only.
                const std::string head = !preview_.rows.empty() && c < preview_.rows[0].size() ? preview_.rows[0][c] : "";
                columns[k]->Append(wxString::Format("%zu: ", c + 1) + ToDisplay(head.substr(0, 30)));
            }
            columns[k]->SetSelection(previous > 0 && static_cast<std::size_t>(previous) <= width ? previous : 0);
        }
        // Only the date column is preselected from the layout found. The temperature columns are
        // left for the user to choose.
        if (columnsToo && layout.dateColumn > 0 && static_cast<unsigned>(layout.dateColumn) < columns[0]->GetCount())
            columns[0]->SetSelection(layout.dateColumn);
    }
    // Removes the headings as well as the rows, since the number of columns may have changed.
    rows->ClearAll();
    for (std::size_t c = 0; c < width; ++c)
    {
        wxString heading = wxString::Format("%zu", c + 1);
        // One column can be chosen for several roles, and each is added: "2 = TAM (mean) = TAX
        // (highest)".
        for (int k = 0; k < 4; ++k)
            if (columns[k]->GetSelection() == static_cast<int>(c) + 1)
                heading += wxString(" = ") + columnNames[k];
        rows->AppendColumn(heading, wxLIST_FORMAT_LEFT, 120);
    }
    for (std::size_t r = 0; r < preview_.rows.size(); ++r)
    {
        const long item = rows->InsertItem(static_cast<long>(r), "");
        for (std::size_t c = 0; c < preview_.rows[r].size(); ++c)
            rows->SetItem(item, static_cast<int>(c), ToDisplay(preview_.rows[r][c]));
    }
    // Read after the choices are refilled, so that a column dropped above no longer counts as
    // mapped.
    const OpenImportOptions options = Options();
    // An error from reading comes before the hint about missing columns, and the label is emptied
    // when neither applies.
    problem->SetLabel(!preview_.error.empty()           ? ToDisplay(preview_.error)
                      : !options.table.Mapped()         ? _("Choose the date column and at least one of TAM, TAN, TAX.")
                                                        : wxString());
    // OK needs both a complete mapping and a preview without error, so the dialog cannot be
    // accepted with this button before that.
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(options.table.Mapped() && preview_.error.empty());
}

// Takes the layout from the controls at the time of the call, including a station name typed since
// the last Refresh. The choice about flagged values is not asked here and keeps its default.
OpenImportOptions TableImportDialog::Options() const
{
    OpenImportOptions options;
    options.table = LayoutShown();
    options.fahrenheit = unit->GetSelection() == 1;
    return options;
}
