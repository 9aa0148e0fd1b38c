// Dates typed into the date limits: ISO everywhere, and day, month and year as a Norwegian (or
// any other) user writes them.

#include "TypedDate.h"
#include "UserLocale.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <gtest/gtest.h>
#include <string>

namespace
{

/// Norwegian for `category` (LC_TIME or LC_ALL), as the build made it beside the tests or as
/// the machine has it; false when neither has it. ~NorwegianLocale puts the C locale back.
class NorwegianLocale
{
public:
    explicit NorwegianLocale(int category) : category_(category)
    {
        setenv("LOCPATH", TUNDRAVIK_TEST_LOCALES, 1);
        if (std::setlocale(category, "nb_NO.UTF-8") != nullptr)
            return;
        unsetenv("LOCPATH");
        std::setlocale(category, "nb_NO.UTF-8");
    }
    ~NorwegianLocale()
    {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    bool IsOk() const
    {
        const char* name = std::setlocale(category_, nullptr);
        return name != nullptr && std::string(name) == "nb_NO.UTF-8";
    }

private:
    int category_;
};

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
    std::optional<LocalDate> date, may;
    {
        NorwegianLocale norwegian(LC_TIME);
        if (!norwegian.IsOk())
            GTEST_SKIP() << "no nb_NO.UTF-8 locale: install Debian's locales package";
        date = ParseTypedDate("01. jan. 2013", UserMonthNames());
        may = ParseTypedDate("17. mai 2014", UserMonthNames());
    }
    EXPECT_EQ(Shown(date), "2013-1-1");
    EXPECT_EQ(Shown(may), "2014-5-17");
}

TEST(UserLocaleTest, ANorwegianUserGetsNorwegianDatesAndOneLanguageInEveryBox)
{
    setenv("LC_ALL", "nb_NO.UTF-8", 1);
    setenv("LANGUAGE", "nb:no", 1);
    NorwegianLocale norwegian(LC_ALL);
    if (!norwegian.IsOk())
        GTEST_SKIP() << "no nb_NO.UTF-8 locale: install Debian's locales package";
    UseUserLocale();
    const std::string time = std::setlocale(LC_TIME, nullptr);
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    const std::string numbers = std::setlocale(LC_NUMERIC, nullptr);
    // The toolkit's own words: the Cancel button of a message box or a file dialog.
    const std::string cancel = dgettext("gtk30", "_Cancel");
    const std::optional<LocalDate> typed = ParseTypedDate("17. mai 2014", UserMonthNames());
    unsetenv("LC_ALL");
    unsetenv("LANGUAGE");
    EXPECT_EQ(time, "nb_NO.UTF-8");
    EXPECT_EQ(Shown(typed), "2014-5-17");
    EXPECT_EQ(numbers, "C");
    EXPECT_EQ(messages, "C");
    EXPECT_EQ(cancel, "_Cancel") << "a box in English with a Norwegian button";
}

} // namespace
