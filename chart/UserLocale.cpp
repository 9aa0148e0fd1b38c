#include "UserLocale.h"

#include <clocale>

void UseUserLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}
