#pragma once

#include "DataSources.h"

#include <string>
#include <vector>

namespace test
{

/// The registry's key texts in its own order.
inline std::vector<std::string> RegisteredKeys()
{
    std::vector<std::string> keys;
    for (const auto& entry : DataSources::Get().Sources())
        keys.push_back(entry.first);
    return keys;
}

} // namespace test
