#include "NorwegianOrder.h"

#include "StoredText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

constexpr int kLetters = 1000; // weights of A to Z start here; signs and digits come before
constexpr int kAe = kLetters + 26;
constexpr int kOslash = kLetters + 27;
constexpr int kAring = kLetters + 28;
constexpr int kOther = 2000; // characters that are neither come after every letter

/// The letter an accented Latin-1 capital sorts as in Norwegian ('A'..'Z' or one of the three).
int LatinCapitalWeight(char32_t capital)
{
    // From U+00C0 to U+00DE.
    static const char sortsAs[] = "AAAAZQXCEEEEIIIIDNOOOOZ*ZUUUYYT";
    switch (capital)
    {
    case 0xC4: // Ä
    case 0xC6: // Æ
        return kAe;
    case 0xD6: // Ö
    case 0xD8: // Ø
        return kOslash;
    case 0xC5: // Å
        return kAring;
    case 0xD7: // the multiplication sign
        return kOther + static_cast<int>(capital);
    default:
        return kLetters + (sortsAs[capital - 0xC0] - 'A');
    }
}

int Weight(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return kLetters + static_cast<int>(c - 'a');
    if (c >= 'A' && c <= 'Z')
        return kLetters + static_cast<int>(c - 'A');
    if (c < 'A')
        return static_cast<int>(c);
    if (c >= 0xC0 && c <= 0xDE)
        return LatinCapitalWeight(c);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return LatinCapitalWeight(c - 0x20);
    if (c == 0xDF) // ß
        return kLetters + ('S' - 'A');
    if (c == 0xFF) // ÿ
        return kLetters + ('Y' - 'A');
    return kOther + static_cast<int>(c);
}

std::vector<int> Weights(const std::string& stored)
{
    std::vector<int> weights;
    for (char32_t c : StoredCharacters(stored))
        weights.push_back(Weight(c));
    return weights;
}

} // namespace

bool NorwegianLess(const std::string& a, const std::string& b)
{
    const std::vector<int> left = Weights(a);
    const std::vector<int> right = Weights(b);
    if (left != right)
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    return a < b;
}

void SortNorwegian(std::vector<std::string>& names)
{
    // Ordered as NorwegianLess orders: by the weights, then by the bytes.
    std::vector<std::pair<std::vector<int>, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
    {
        std::vector<int> weights = Weights(name);
        keyed.emplace_back(std::move(weights), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}
