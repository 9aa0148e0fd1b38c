/*
 * Reads a typed date by shape: ISO first, then three tokens of which the last is a four-digit
 * year. Each shape that matches ends in Checked, which turns down days the calendar lacks. The
 * month names are handed in, so the parsing itself does not depend on the locale; UserMonthNames
 * supplies them in the order MonthOf counts on.
 */
#include "TypedDate.h"

#include <cstdlib>
#include <wx/arrstr.h>
#include <wx/datetime.h>

namespace
{

// The digit test comes before ToLong so that signs and blanks are refused: "+5" is no number here.
// `value` is left alone when the length or a character fails.
bool IsNumber(const wxString& token, std::size_t minDigits, std::size_t maxDigits, long& value)
{
    if (token.length() < minDigits || token.length() > maxDigits)
        return false;
    for (wxUniChar c : token)
        if (c < '0' || c > '9')
            return false;
    return token.ToLong(&value);
}

/// The month index a name or abbreviation stands for, -1 for none.
int MonthOf(const wxString& token, const std::vector<wxString>& monthNames)
{
    if (token.empty())
        return -1;
    for (std::size_t i = 0; i < monthNames.size(); ++i)
    {
        wxString name = monthNames[i].Lower();
        // The dots of the typed text have already become blanks, so "jan." in the list must lose
        // its dot to equal the token "jan".
        name.Replace(".", "");
        // The remainder by 12 folds the abbreviations onto the full names: entry 13, the second
        // abbreviation, gives 1, as entry 1 does.
        if (!name.empty() && name == token)
            return static_cast<int>(i % 12);
    }
    return -1;
}

// The month index is tested before DaysOfMonth is called with it. A typed month 0 arrives as -1
// and ends here.
std::optional<LocalDate> Checked(long year, int monthIndex, long day)
{
    if (year < 1 || year > 9999 || monthIndex < 0 || monthIndex > 11 || day < 1 ||
        day > DaysOfMonth(monthIndex, static_cast<int>(year)))
        return std::nullopt;
    return LocalDate{static_cast<int>(year), monthIndex, static_cast<int>(day)};
}

} // namespace

std::optional<LocalDate> ParseTypedDate(const wxString& text, const std::vector<wxString>& monthNames)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    long year = 0, month = 0, day = 0;
    // ISO: exactly year-month-day.
    const wxArrayString iso = wxSplit(trimmed, '-', '\0');
    // A text of this shape is settled here, even when the date does not exist. "01-01-2013" fails
    // on its first part, then stays a single token below and gives none.
    if (iso.size() == 3 && IsNumber(iso[0], 4, 4, year) && IsNumber(iso[1], 1, 2, month) &&
        IsNumber(iso[2], 1, 2, day))
        return Checked(year, static_cast<int>(month) - 1, day);

    // Otherwise words and numbers, apart at blanks, dots, commas and slashes.
    wxString spaced = trimmed.Lower();
    for (const char* separator : {".", ",", "/"})
        spaced.Replace(separator, " ");
    wxArrayString tokens;
    // Neighbouring separators leave empty pieces, as the comma and blank in "January 1, 2013" do;
    // dropping them leaves three tokens.
    for (const wxString& token : wxSplit(spaced, ' ', '\0'))
        if (!token.empty())
            tokens.push_back(token);
    if (tokens.size() != 3)
        return std::nullopt;
    long first = 0, second = 0;
    const bool yearLast = IsNumber(tokens[2], 4, 4, year);
    if (!yearLast)
        return std::nullopt;
    // Day, month (name or number), year.
    if (IsNumber(tokens[0], 1, 2, first))
    {
        if (const int named = MonthOf(tokens[1], monthNames); named >= 0)
            return Checked(year, named, first);
        // In digits the day comes first: "1/2/2013" is 1 February.
        if (IsNumber(tokens[1], 1, 2, second))
            return Checked(year, static_cast<int>(second) - 1, first);
        return std::nullopt;
    }
    // Month by name, day, year.
    if (const int named = MonthOf(tokens[0], monthNames); named >= 0 && IsNumber(tokens[1], 1, 2, second))
        return Checked(year, named, second);
    return std::nullopt;
}

std::vector<wxString> UserMonthNames()
{
    std::vector<wxString> names;
    for (wxDateTime::NameFlags flags : {wxDateTime::Name_Full, wxDateTime::Name_Abbr})
        for (int month = 0; month < 12; ++month)
            names.push_back(wxDateTime::GetMonthName(static_cast<wxDateTime::Month>(month), flags));
    return names;
}
