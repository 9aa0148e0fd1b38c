/*
 * Moves texts between stored bytes and characters. StoredCharacters tries DecodeUtf8 at each
 * position and, where that gives 0, takes a single byte as one character, so no byte is dropped;
 * ToDisplay builds on it. ToStored goes the other way.
 */
#include "StoredText.h"

#include "Utf8.h"

namespace
{

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

/// Length of the valid UTF-8 sequence at `i` and its code point, or 0 when the byte there
/// does not start one (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeUtf8(const std::string& text, size_t i, char32_t& codePoint)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t value;
    // The smallest value that needs this length. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum;
    if (lead < 0x80)
    {
        codePoint = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    }
    else
    {
        return 0;
    }
    // A sequence cut short by the end of the text must stop here, before the loop reads past it.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        if (!IsContinuation(byte(i + k)))
            return 0;
        // For C3 A6, 0x03 shifted by 6 bits is 0xC0, and 0x26 from the second byte makes 0xE6, the
        // letter æ.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

bool IsLatinCapital(wxUint32 codePoint) { return codePoint == 0xC6 || codePoint == 0xD8 || codePoint == 0xC5; }

} // namespace

std::u32string StoredCharacters(const std::string& stored)
{
    std::u32string characters;
    characters.reserve(stored.size());
    for (size_t i = 0; i < stored.size();)
    {
        char32_t codePoint;
        const size_t length = DecodeUtf8(stored, i, codePoint);
        if (length == 0)
        {
            // Without the inner cast, a byte such as C6 would be sign-extended where char is
            // signed. Only one byte is passed over, so the next may start a valid sequence.
            characters += static_cast<char32_t>(static_cast<unsigned char>(stored[i]));
            ++i;
        }
        else
        {
            characters += codePoint;
            i += length;
        }
    }
    return characters;
}

wxString ToDisplay(const std::string& stored)
{
    wxString display;
    const std::u32string characters = StoredCharacters(stored);
    display.reserve(characters.size());
    for (char32_t character : characters)
        display += wxUniChar(static_cast<wxUint32>(character));
    return display;
}

std::string ToStored(const wxString& display)
{
    std::string stored;
    stored.reserve(display.length());
    for (wxString::const_iterator it = display.begin(); it != display.end(); ++it)
    {
        const wxUint32 codePoint = static_cast<wxUint32>((*it).GetValue());
        if (IsLatinCapital(codePoint))
            stored += static_cast<char>(codePoint);
        else
            AppendUtf8(stored, codePoint);
    }
    return stored;
}
