#include "obTempMon.h"

double obTempMonValues::*obTempMonTraits::component(int code)
{
    // Codes count the components in the order of the values record after JD.
    if (code < 0 || code >= static_cast<int>(std::size(columns)) - 1)
    {
        return nullptr;
    }
    return columns[code + 1].field;
}

template class obTempRecord<obTempMonTraits>;
