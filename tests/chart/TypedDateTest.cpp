// Dates typed into the date limits: ISO everywhere, and day, month and year as a Norwegian (or
// any other) user writes them.

#include "TypedDate.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace
{

std::vector<wxString> Names(std::initializer_list<const char*> utf8)
{
    std::vector<wxString> names;
    for (const char* name : utf8)
        names.push_back(wxString::FromUTF8(name));
    return names;
}

const std::vector<wxString> norwegian =
    Names({"januar", "februar", "mars", "april", "mai", "juni", "juli", "august", "september", "oktober",
           "november", "desember", "jan.", "feb.", "mar.", "apr.", "mai", "jun.", "jul.", "aug.", "sep.", "okt.",
           "nov.", "des."});

std::string Shown(const std::optional<LocalDate>& date)
{
    if (!date)
        return "none";
    return std::to_string(date->year) + "-" + std::to_string(date->monthIndex + 1) + "-" + std::to_string(date->day);
}

TEST(TypedDate, TakesIsoAndTheUsersOwnWriting)
{
    const struct
    {
        const char* typed;
        const char* date;
    } cases[] = {
        {"2013-01-01", "2013-1-1"},
        {" 2013-1-5 ", "2013-1-5"},
        {"01. jan. 2013", "2013-1-1"},
        {"1. januar 2013", "2013-1-1"},
        {"17. MAI 2014", "2014-5-17"},
        {"24. des 2012", "2012-12-24"},
        {"01.07.2013", "2013-7-1"},
        {"1/7/2013", "2013-7-1"},
        {"des. 24, 2012", "2012-12-24"},
        {"2013-02-29", "none"}, // not a leap year
        {"2012-02-29", "2012-2-29"},
        {"31. april 2013", "none"},
        {"13.13.2013", "none"},
        {"01. foo 2013", "none"},
        {"2013", "none"},
        {"", "none"},
        {"01.01.13", "none"}, // a year of four digits only
        {"0000-01-01", "none"},
        {"2013-01-01x", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ParseTypedDate(wxString::FromUTF8(c.typed), norwegian)), c.date) << c.typed;
}

TEST(TypedDate, TheUsersMonthNamesComeFromTheLocale)
{
    const std::string before = std::setlocale(LC_TIME, nullptr);
    if (std::setlocale(LC_TIME, "nb_NO.UTF-8") == nullptr)
        GTEST_SKIP() << "no nb_NO.UTF-8 locale on this machine";
    const std::optional<LocalDate> date = ParseTypedDate("01. jan. 2013", UserMonthNames());
    const std::optional<LocalDate> may = ParseTypedDate("17. mai 2014", UserMonthNames());
    std::setlocale(LC_TIME, before.c_str());
    EXPECT_EQ(Shown(date), "2013-1-1");
    EXPECT_EQ(Shown(may), "2014-5-17");
}

} // namespace
