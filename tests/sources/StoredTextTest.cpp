#include "NorwegianOrder.h"
#include "StoredText.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

struct TextCase
{
    const char* what;
    std::string stored;
    const wchar_t* display;
};

const TextCase cases[] = {
    {"plain ASCII", "OSLO", L"OSLO"},
    {"empty", "", L""},
    {"Latin-1 capital O with stroke", "\xD8STRE", L"\u00D8STRE"},
    {"all three Latin-1 capitals", "\xC6\xD8\xC5", L"\u00C6\u00D8\u00C5"},
    {"lower case stays UTF-8", "\xC3\xB8stre", L"\u00F8stre"},
    {"capital and lower case mixed", "\xD8STRE \xC3\xB8stre", L"\u00D8STRE \u00F8stre"},
    {"three-byte UTF-8", "\xE2\x82\xAC", L"\u20AC"},
    {"capital right before a UTF-8 letter", "\xC5\xC3\xA6", L"\u00C5\u00E6"},
    {"quote", "O'Hara", L"O'Hara"},
};

TEST(StoredText, ShowsEveryStoredTextAndGivesItsBytesBack)
{
    for (const TextCase& c : cases)
    {
        const wxString display = ToDisplay(c.stored);
        EXPECT_EQ(display, wxString(c.display)) << c.what;
        EXPECT_EQ(ToStored(display), c.stored) << c.what;
    }
}

TEST(StoredText, BrokenUtf8ShowsAsLatin1Letters)
{
    // A truncated sequence, an overlong form and a stray continuation byte.
    EXPECT_EQ(ToDisplay("A\xC3"), wxString(L"A\u00C3"));
    EXPECT_EQ(ToDisplay("\xC0\xAF"), wxString(L"\u00C0\u00AF"));
    EXPECT_EQ(ToDisplay("\x80x"), wxString(L"\u0080x"));
    EXPECT_FALSE(ToDisplay("\xD8").empty());
}

TEST(StoredText, DisplayTextRoundTrips)
{
    const wxString texts[] = {L"\u00D8STRE", L"\u00E6\u00F8\u00E5 \u00C6\u00D8\u00C5", L"\u00C5\u0080", L"x\u00C9"};
    for (const wxString& text : texts)
        EXPECT_EQ(ToDisplay(ToStored(text)), text) << text.utf8_string();
}

} // namespace

namespace
{

TEST(NorwegianOrder, LettersAToZThenAeOslashAringWithoutCase)
{
    // Stored bytes: UTF-8, with the three capitals also as single Latin-1 bytes.
    const std::vector<std::string> sorted = {
        "1 FIRST",
        "AKER",
        "aker",                // equal but for case: by bytes, capitals first
        "Bergen",
        "\xC3\xA9TNE",         // É sorts as E
        "ETNEDAL",
        "ZETA",
        "zeta",
        "\xC3\x84R",           // Ä sorts as Æ
        "\xC3\x86RØY",         // Æ (UTF-8)
        "\xC3\xA6r\xC3\xB8y",  // æ
        "\xC6RØY",             // Æ as a Latin-1 byte
        "\xC3\xB8stre",        // ø
        "\xD8STRE",            // Ø as a Latin-1 byte
        "\xC3\x85L",           // Å
        "\xC3\xA5lesund",      // å
    };
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        for (size_t j = 0; j < sorted.size(); ++j)
        {
            const bool before = NorwegianLess(sorted[i], sorted[j]);
            const bool expected = i < j;
            if (before != expected)
                ADD_FAILURE() << "\"" << sorted[i] << "\" before \"" << sorted[j] << "\": " << before;
        }
    }
    // A list sorted in one go comes out the same, from any order it is in.
    std::vector<std::string> shuffled(sorted.rbegin(), sorted.rend());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    SortNorwegian(shuffled);
    EXPECT_EQ(shuffled, sorted);
}

} // namespace
