#pragma once

// The one place where stored texts meet the screen.
//
// Texts in a climate database are 8-bit bytes: UTF-8, except that the capitals Æ, Ø and
// Å of station texts are single Latin-1 bytes (C6, D8, C5). wxString's default conversion
// gives up on such bytes and returns an empty string, so every text that goes from the
// database to a control, or from a control back to a query, passes through here.

#include <string>
#include <wx/string.h>

/// The characters of stored bytes: valid UTF-8 sequences as their characters, any other byte
/// as its Latin-1 letter.
std::u32string StoredCharacters(const std::string& stored);

/// Stored bytes as display text: valid UTF-8 sequences as their characters, any other
/// byte as its Latin-1 letter.
wxString ToDisplay(const std::string& stored);

/// Display text as stored bytes: Æ, Ø and Å as their single Latin-1 bytes, everything
/// else as UTF-8. ToStored(ToDisplay(s)) == s for every text the station import stores.
std::string ToStored(const wxString& display);
