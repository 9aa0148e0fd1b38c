#pragma once

// The choices an import of open data asks for: whether to keep values that failed the source's
// quality checks and the unit of CSV files (OpenDataDialog), and for a table of no known
// format its columns, separator, decimal mark, date format, station and unit, with the first
// rows in view (TableImportDialog). Nothing is imported on a guess the user has not seen.

#include "OpenDataImport.h"

#include <string>
#include <vector>
#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class OpenDataDialog : public wxDialog
{
public:
    explicit OpenDataDialog(wxWindow* parent);
    OpenImportOptions Options() const;

    wxCheckBox* keepFlagged;
    wxRadioBox* unit;
};

class TableImportDialog : public wxDialog
{
public:
    /// Shows the first rows of the table at `path` as read with the layout found in it.
    TableImportDialog(wxWindow* parent, const std::string& path);
    /// The layout, mapping, station and unit chosen; Mapped() is false until a date column and
    /// a temperature column are chosen.
    OpenImportOptions Options() const;

    wxChoice* separator;
    wxChoice* decimal;
    wxChoice* dateFormat;
    wxSpinCtrl* headerLines;
    wxChoice* columns[4]; ///< date, TAM, TAN, TAX: "(none)" then the columns
    wxTextCtrl* station;
    wxRadioBox* unit;
    wxListCtrl* rows;
    wxStaticText* problem;

private:
    /// Reads the first rows again with the layout the controls show and refills the view.
    void Refresh(bool columnsToo);
    TableLayout LayoutShown() const;

    std::string path_;
    TablePreview preview_;
};

/// The formats' wildcard for the file dialog of File > Import > Open data.
extern const char* const openDataWildcard;
