#pragma once

// Lists of names in Norwegian alphabetical order: A to Z, then Æ, Ø and Å, letters compared
// without regard to case. Texts are stored bytes (see StoredText).

#include <string>
#include <vector>

/// True when `a` comes before `b`. Names equal but for case (or for accents that sort as the
/// same letter) are ordered by their bytes, so that the order is total.
bool NorwegianLess(const std::string& a, const std::string& b);

/// NorwegianLess as a comparison object for sorted containers and std::sort.
struct NorwegianOrder
{
    bool operator()(const std::string& a, const std::string& b) const { return NorwegianLess(a, b); }
};

/// Sorts `names` by NorwegianLess, working out each name's letters once rather than at every
/// comparison.
void SortNorwegian(std::vector<std::string>& names);
