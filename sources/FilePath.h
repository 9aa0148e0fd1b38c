#pragma once

// File names travel as the bytes the file system holds; the dialogs, the recent-file list and
// the window title hold them as text. These convert between the two with the file-name
// encoding, so a name with letters outside ASCII opens the same file it names.

#include <string>
#include <wx/string.h>

/// The bytes of the file that `path` names.
std::string FilePathBytes(const wxString& path);

/// `path` as text for titles, messages and the recent-file list.
wxString FilePathText(const std::string& path);
